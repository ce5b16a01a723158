#pragma once
// A loading cover that goes away after 2 real seconds, paused or not.
#include "host/reflect.h"

class loadingfalse : public host::Component {
public:
    host::Ref<host::GameObject> loading;
    void start() override;
    static void reflect(host::TypeBuilder<loadingfalse>& t) { t.field("loading", &loadingfalse::loading); }

private:
    host::Routine hide();
};
