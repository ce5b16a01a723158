#include "flow/menu/rate_us_panel.h"

#include "host/app.h"
#include "host/log.h"
#include "host/service_settings.h"
#include "host/world.h"

void RateUsPanel::start() {
    if (world().settings().getInt("rate") > 0) return;
    host::logInfo("rate case is true");
    if (world().random().range(0, 3) != 1 && Rate) Rate->setActive(true);
}

void RateUsPanel::RateGame() {
    // Saved first, so the prompt stays away even if the store link fails.
    world().settings().setInt("rate", 1);
    host::Application& app = world().app();
    app.openUrl(host::serviceSetting(world().settings(), host::kStoreLinkPrefix) + app.rateUsIdentifier);
}

TRIFORM_COMPONENT(RateUsPanel)
