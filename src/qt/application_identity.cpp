#include "application_identity.h"

#include <QApplication>
#include <QIcon>
#include <QString>

void SetApplicationIdentity() {
    QGuiApplication::setDesktopFileName(QStringLiteral(PIPSTER_APP_ID));
    // One size only: each further one costs memory at start-up, and desktops take larger icons
    // from the installed theme anyway.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/" PIPSTER_APP_ID "-48.png")));
}
