/*
 * Fixes the period once and uses QTimer's own active state as the switch, with no second flag.
 */
#include "timer.h"

Timer::Timer(QObject* parent) : QTimer(parent) {
    setInterval(form1::kTimer1Interval);
    setTimerType(Qt::PreciseTimer);
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == isActive()) return;
    if (enabled) {
        start();
    } else {
        stop();
    }
}
