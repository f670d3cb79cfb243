#include "command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The answer reaches the user where they asked. On Windows pipster is a window program without
// a console of its own: output redirected to a file, a pipe or NUL takes it as it is; started from
// a console, it is written to that console; started from Explorer or the Start menu, a message
// box shows it.
void Show(const QString& answer) {
#ifdef Q_OS_WIN
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const DWORD type =
        out == nullptr || out == INVALID_HANDLE_VALUE ? FILE_TYPE_UNKNOWN : GetFileType(out);
    DWORD mode = 0;
    const bool redirected = type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE ||
                            (type == FILE_TYPE_CHAR && !GetConsoleMode(out, &mode));
    if (!redirected) {
        if (!AttachConsole(ATTACH_PARENT_PROCESS) ||
            std::freopen("CONOUT$", "w", stdout) == nullptr) {
            MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(answer.utf16()), L"pipster",
                        MB_OK | MB_ICONINFORMATION);
            return;
        }
    }
#endif
    std::fputs(answer.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

}  // namespace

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
    // Qt's standard options that mean something where the program runs, listed for the reader;
    // Qt itself reads them.
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    parser.addOptions({
        {QStringLiteral("platform"),
         QStringLiteral("Qt: the windowing system, xcb (X11) or wayland."), QStringLiteral("name")},
        {QStringLiteral("display"), QStringLiteral("Qt: the X display to open (xcb only)."),
         QStringLiteral("display")},
        {QStringLiteral("platformtheme"), QStringLiteral("Qt: the desktop theme to follow."),
         QStringLiteral("theme")},
    });
#endif
    parser.addOptions({
        {QStringLiteral("style"), QStringLiteral("Qt: the widget style, for instance Fusion."),
         QStringLiteral("style")},
        {QStringLiteral("reverse"), QStringLiteral("Qt: lays the window out right to left.")},
    });

    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // Options of Qt's not listed above are not errors here: they are Qt's to read.
    parser.parse(arguments);
    bool helpAsked = parser.isSet(help);
#ifdef Q_OS_WIN
    helpAsked = helpAsked || arguments.contains(QStringLiteral("/?"));  // Windows' own way to ask
#endif
    if (helpAsked) {
        // No application object exists yet (a QApplication would need the display), so Qt does
        // not know the program's name for the usage line.
        Show(parser.helpText().replace(QStringLiteral("<executable_name>"),
                                       QStringLiteral("pipster")));
    } else if (parser.isSet(version)) {
        Show(QStringLiteral("pipster " PIPSTER_VERSION "\n"));
    } else {
        return std::nullopt;
    }
    return 0;
}
