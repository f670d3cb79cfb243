// A timer switched on and off like a property: switching it on while it runs changes nothing.
#pragma once

#include <QTimer>

#include "core/form1.h"

class Timer final : public QTimer, public TimerSwitch {
    Q_OBJECT

public:
    // Off, with the form's period kept to the millisecond.
    explicit Timer(QObject* parent = nullptr);

    bool Enabled() const override { return isActive(); }
    // QTimer::start() would restart a running timer and so break its rhythm; this does not.
    void SetEnabled(bool enabled) override;
};
