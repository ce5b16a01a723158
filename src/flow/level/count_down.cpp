/*
 * Runs a countdown as a single routine, launched by start. Each pass lowers totalTime, refreshes
 * the text and both fill images, and may set off the one-time warning. The first negative value
 * ends the loop, which then shows the failure panel and stops the ticking source.
 */
#include "flow/level/count_down.h"

#include "host/animation.h"
#include "host/log.h"

#include <cstdio>

void CountDown::reflect(host::TypeBuilder<CountDown>& t) {
    t.field("totalTime", &CountDown::totalTime)
        .field("Imagefill", &CountDown::Imagefill)
        .field("Timer", &CountDown::Timer)
        .field("border", &CountDown::border)
        .field("Circle", &CountDown::Circle)
        .field("Tick", &CountDown::Tick)
        .field("Siren", &CountDown::Siren)
        .field("warning", &CountDown::warning)
        .field("failPAnel", &CountDown::failPAnel);
}

void CountDown::start() {
    // Taken before the routine lowers totalTime, as the divisor for the fills: with a start of 60,
    // a remaining 45 fills 45 / 60 = 0.75.
    Imagefill = totalTime;
    startRoutine(countdown(), "countdown");
}

namespace {
void enableAnimator(host::Component* widget) {
    if (!widget) return;
    if (auto* animator = widget->getComponent<host::Animator>()) animator->setEnabled(true);
}
} // namespace

void CountDown::warn() {
    enableAnimator(border.get());
    enableAnimator(Timer.get());
    if (Tick) {
        Tick->clip = Siren;
        Tick->playOneShot(Siren);
    }
    warning = true;
}

host::Routine CountDown::countdown() {
    while (true) {
        // In effect one step a frame; a paused game holds the timer.
        co_await host::seconds(0.001f);
        // A fixed step per pass, not measured time: a start of 60 takes about 3000 passes.
        totalTime -= 0.02f;
        if (Timer) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", static_cast<double>(totalTime));
            Timer->text = text;
        }
        // A start value of 0 would divide by zero, so the fill is then 0.
        const float fill = Imagefill != 0 ? totalTime / Imagefill : 0.0f;
        if (border) border->setFillAmount(fill);
        if (Circle) Circle->setFillAmount(fill);
        // The flag limits this to one call; a start value of 20 or less warns on the first pass.
        if (totalTime <= 20 && !warning) warn();
        if (totalTime < 0) break;
    }
    host::logInfo("fail");
    if (failPAnel) failPAnel->setActive(true);
    if (Tick) Tick->stop();
}

TRIFORM_COMPONENT(CountDown)
