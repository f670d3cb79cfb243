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

// The platforms Qt will try, in its order.
QList<QByteArray> RequestedPlatforms(QByteArray named) {
    if (named.isEmpty()) named = qgetenv("QT_QPA_PLATFORM");
    if (named.isEmpty()) return {"xcb", "wayland"};
    QList<QByteArray> platforms = named.split(';');
    for (QByteArray& platform : platforms) {
        if (const qsizetype options = platform.indexOf(':'); options >= 0)
            platform.truncate(options);
        platform = platform.trimmed();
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

void HoldOrRefuse(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // A platform that cannot start is fatal to Qt, which would abort right after this returns.
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplayMessage, stderr);
        std::_Exit(1);
    }
    held.push_back({type, context.file, context.line, context.function, context.category, text});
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
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& message : std::exchange(held, {})) {
        const QMessageLogContext context(message.file, message.line, message.function,
                                         message.category);
        qt_message_output(message.type, context, message.text);
    }
}
