// A timer switched on and off like a property: switching it on while it runs changes nothing.
#pragma once

#include <QTimer>

class Timer final : public QTimer {
    Q_OBJECT

public:
    // Off, with a period of one second kept to the millisecond.
    explicit Timer(QObject* parent = nullptr);

    bool Enabled() const { return isActive(); }
    // QTimer::start() would restart a running timer and so break its rhythm; this does not.
    void SetEnabled(bool enabled);
};
