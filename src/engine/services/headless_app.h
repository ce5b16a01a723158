#pragma once
// Application services without a device: links go to the log.
#include "host/app.h"
#include "host/log.h"

#include <string>

namespace engine {

class HeadlessApplication final : public host::Application {
public:
    void openUrl(std::string_view url) override { host::logInfo("open url: " + std::string(url)); }
};

} // namespace engine
