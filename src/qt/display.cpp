#include "display.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Only X11 and Wayland need a display that the environment or the command line names.
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)

// What the command line names, as Qt reads it: the last -platform and -display given count.
struct Named {
    QByteArray platform;
    QByteArray display;
};
Named NamedOnCommandLine(int argc, char* argv[]) {
    Named named;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform") named.platform = argv[++i];
        if (argument == "-display" || argument == "--display") named.display = argv[++i];
    }
    return named;
}

// The platforms Qt will try, in its order, read as Qt reads them: separated by ';', each name
// before its options after ':', empty parts skipped, the name in lower case and not trimmed.
QList<QByteArray> RequestedPlatforms(QByteArray named) {
    if (named.isEmpty()) named = qgetenv("QT_QPA_PLATFORM");
    if (named.isEmpty()) return {"xcb", "wayland"};
    QList<QByteArray> platforms;
    for (const QByteArray& platform : named.split(';')) {
        for (const QByteArray& part : platform.split(':')) {
            if (part.isEmpty()) continue;
            platforms.append(part.toLower());
            break;
        }
    }
    return platforms;
}

bool CanHaveDisplay(const QByteArray& platform, const Named& named) {
    if (platform == "xcb")
        return !named.display.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY");
    if (platform.startsWith("wayland")) return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    return !platform.isEmpty();
}

#endif

// Qt's messages while the platform starts, and the context each came with (its strings are
// Qt's own, which live as long as the program).
struct HeldMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};
std::vector<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;

// Hands what Qt said to the handler it would have gone to; or, from inside a handler, where Qt
// would not call another, writes it to stderr as Qt's own handler does.
void PassOnHeld(bool insideHandler) {
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& message : std::exchange(held, {})) {
        const QMessageLogContext context(message.file, message.line, message.function,
                                         message.category);
        if (insideHandler) {
            std::fputs(qPrintable(qFormatLogMessage(message.type, context, message.text) + u'\n'),
                       stderr);
        } else {
            qt_message_output(message.type, context, message.text);
        }
    }
}

// Whether every platform Qt tried failed for want of its display (an X server or Wayland
// compositor that is named but not there), going by what Qt said of each: rather than, say, a
// platform that is not installed or misspelt, which Qt explains itself.
bool EveryPlatformLackedItsDisplay() {
    int failed = 0;
    int unreachable = 0;
    for (const HeldMessage& message : held) {
        if (message.text.startsWith(u"Could not find the Qt platform plugin") ||
            message.text.startsWith(u"Could not load the Qt platform plugin"))
            ++failed;
        if (message.text.startsWith(u"could not connect to display") ||
            message.text.startsWith(u"Failed to create wl_display"))
            ++unreachable;
    }
    return failed > 0 && unreachable == failed;
}

void HoldOrRefuse(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    held.push_back({type, context.file, context.line, context.function, context.category, text});
    if (type != QtFatalMsg) return;
    // A platform that cannot start is fatal to Qt, which would abort right after this returns:
    // end with status 1 instead, in the program's words where the display is missing, else in
    // Qt's, which list the platforms there are.
    if (EveryPlatformLackedItsDisplay()) {
        std::fputs(kNoDisplayMessage, stderr);
    } else {
        PassOnHeld(true);
    }
    std::_Exit(1);
}

}  // namespace

bool DisplayExpected(int argc, char* argv[]) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    const Named named = NamedOnCommandLine(argc, argv);
    return std::ranges::any_of(RequestedPlatforms(named.platform), [&](const QByteArray& platform) {
        return CanHaveDisplay(platform, named);
    });
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return true;
#endif
}

DisplayStartWatch::DisplayStartWatch() { previousHandler = qInstallMessageHandler(HoldOrRefuse); }

DisplayStartWatch::~DisplayStartWatch() { End(); }

void DisplayStartWatch::End() {
    if (!watching_) return;
    watching_ = false;
    PassOnHeld(false);
}
