#pragma once
// Application services: quit, open a link, identifiers from the content.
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

    std::string identifier;      // this application's own store identifier
    std::string storeLinkPrefix; // a store-page link to which an identifier is appended
    std::string rateUsIdentifier;

private:
    bool quitRequested_ = false;
};

} // namespace host
