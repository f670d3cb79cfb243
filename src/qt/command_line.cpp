#include "command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <cstdio>

std::optional<int> AnswerHelpOrVersion(int argc, char* argv[]) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "A window that fills with dice, one a second, until the number asked for is drawn."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and exits."));
    parser.addOptions({help, version});
    // Qt's standard options, listed for the reader; Qt itself reads them.
    parser.addOptions({
        {QStringLiteral("platform"),
         QStringLiteral("Qt: the windowing system, xcb (X11) or wayland."), QStringLiteral("name")},
        {QStringLiteral("display"), QStringLiteral("Qt: the X display to open (xcb only)."),
         QStringLiteral("display")},
        {QStringLiteral("style"), QStringLiteral("Qt: the widget style, for instance Fusion."),
         QStringLiteral("style")},
        {QStringLiteral("platformtheme"), QStringLiteral("Qt: the desktop theme to follow."),
         QStringLiteral("theme")},
        {QStringLiteral("reverse"), QStringLiteral("Qt: lays the window out right to left.")},
    });

    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // Options of Qt's not listed above are not errors here: they are Qt's to read.
    parser.parse(arguments);
    QString answer;
    if (parser.isSet(help)) {
        // No application object exists yet (a QApplication would need the display), so Qt does
        // not know the program's name for the usage line.
        answer = parser.helpText().replace(QStringLiteral("<executable_name>"),
                                           QStringLiteral("pipster"));
    } else if (parser.isSet(version)) {
        answer = QStringLiteral("pipster " PIPSTER_VERSION "\n");
    } else {
        return std::nullopt;
    }
    std::fputs(answer.toLocal8Bit().constData(), stdout);
    return 0;
}
