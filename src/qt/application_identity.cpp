#include "application_identity.h"

#include <QApplication>
#include <QIcon>
#include <QString>

void SetApplicationIdentity() {
    QGuiApplication::setDesktopFileName(QStringLiteral(PIPSTER_APP_ID));
    // 48 pixels, and 96 for a task bar at twice the scale, so the window shows a sharp icon even
    // when nothing is installed; larger ones come from the installed theme.
    QIcon icon(QStringLiteral(":/icons/" PIPSTER_APP_ID "-48.png"));
    icon.addFile(QStringLiteral(":/icons/" PIPSTER_APP_ID "-96.png"));
    QApplication::setWindowIcon(icon);
}
