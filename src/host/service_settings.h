#pragma once
// Identifiers the platform services are reached with. Each is a saved
// setting; until its key is written, our own value answers.
#include "host/settings.h"

#include <string>
#include <string_view>

namespace host {

struct ServiceSetting {
    std::string_view key;
    std::string_view fallback;
};

inline constexpr ServiceSetting kStoreLinkPrefix{"storeLinkPrefix", "market://details?id="};
inline constexpr ServiceSetting kAdvertApplicationId{"advertApplicationId", "triform-adverts-app"};
inline constexpr ServiceSetting kBannerUnitId{"bannerUnitId", "triform-banner"};
inline constexpr ServiceSetting kInterstitialUnitId{"interstitialUnitId", "triform-interstitial"};
inline constexpr ServiceSetting kVideoGameId{"videoGameId", "triform-video"};

inline std::string serviceSetting(const Settings& settings, ServiceSetting s) {
    return settings.getString(s.key, s.fallback);
}

} // namespace host
