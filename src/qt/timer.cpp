#include "timer.h"

Timer::Timer(QObject* parent) : QTimer(parent) {
    setInterval(1000);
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
