#pragma once
// Application services: quit, open a link, identifiers from the content.
// Store-page links start with the saved setting `kStoreLinkPrefix`
// (host/service_settings.h).
#include <string>
#include <string_view>

namespace host {

class Application {
public:
    virtual ~Application() = default;
    virtual void quit() { quitRequested_ = true; }
    // Headless hosts write the link to the log.
    virtual void openUrl(std::string_view url) = 0;
    bool quitRequested() const { return quitRequested_; }

    std::string identifier; // this application's own store identifier
    std::string rateUsIdentifier;

private:
    bool quitRequested_ = false;
};

} // namespace host
