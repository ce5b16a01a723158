#pragma once
// Shows the saved coin balance on its object's text, refreshed every 0.2 s.
#include "host/reflect.h"

class ShowCoins : public host::Component {
public:
    void start() override;

private:
    host::Routine refresh();
};
