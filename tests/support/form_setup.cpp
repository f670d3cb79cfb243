#include "form_setup.h"

#include <QTest>

#include "unit1.h"

void TypeEntries(TForm1& form, const QString& maxExtraSide, const QString& diceCount) {
    form.Edit1.setText(maxExtraSide);
    form.Edit2.setText(diceCount);
}

bool ShowWithEntries(TForm1& form, const QString& maxExtraSide, const QString& diceCount) {
    TypeEntries(form, maxExtraSide, diceCount);
    form.show();
    return QTest::qWaitForWindowExposed(&form);
}

int TickUntilStopped(TForm1& form, int limit) {
    int ticks = 0;
    while (form.Timer1.Enabled() && ticks < limit) {
        form.Timer1Timer();
        ++ticks;
    }
    return ticks;
}
