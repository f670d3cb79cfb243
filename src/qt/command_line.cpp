#include "command_line.h"

#include <QByteArray>
#include <QChar>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <string>

#include "core/answer_delivery.h"

#ifdef Q_OS_WIN
#include "qt/windows_console.h"
#endif

namespace {

// Writes text on standard output, in text mode (line ends CR LF on Windows), and flushes it;
// false unless all of it got there.
bool WriteToStandardOutput(const std::string& text) {
    const QByteArray bytes = QString::fromStdString(text).toLocal8Bit();
    const auto size = static_cast<std::size_t>(bytes.size());
    return std::fwrite(bytes.constData(), 1, size, stdout) == size && std::fflush(stdout) == 0;
}

// The answer reaches the user where they asked: on standard output, and on Windows, where a window
// program has none unless it is redirected, in the console it was started from or a message box.
int Give(const Answer& answer) {
#ifdef Q_OS_WIN
    WindowsChannels channels(WriteToStandardOutput);
    const bool delivered = DeliverAnswer(channels, answer);
#else
    const bool delivered = WriteToStandardOutput(answer.text);
#endif
    if (delivered) return 0;
    std::fputs("pipster: cannot write the answer to standard output\n", stderr);
    return 1;
}

const QString kDescription = QStringLiteral(
    "A window that fills with dice, one a second, until the number asked for is drawn.");

// The program's own options, then Qt's standard options that mean something where the program
// runs, listed for the reader; Qt itself reads them.
QList<QCommandLineOption> Options() {
    QList<QCommandLineOption> options{
        {{QStringLiteral("h"), QStringLiteral("help")},
         QStringLiteral("Shows this help and exits.")},
        {{QStringLiteral("v"), QStringLiteral("version")},
         QStringLiteral("Shows the version and exits.")},
    };
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    options << QCommandLineOption(QStringLiteral("platform"),
                                  QStringLiteral("Qt: the windowing system, xcb (X11) or wayland."),
                                  QStringLiteral("name"))
            << QCommandLineOption(QStringLiteral("display"),
                                  QStringLiteral("Qt: the X display to open (xcb only)."),
                                  QStringLiteral("display"))
            << QCommandLineOption(QStringLiteral("platformtheme"),
                                  QStringLiteral("Qt: the desktop theme to follow."),
                                  QStringLiteral("theme"));
#endif
    options << QCommandLineOption(QStringLiteral("style"),
                                  QStringLiteral("Qt: the widget style, for instance Fusion."),
                                  QStringLiteral("style"))
            << QCommandLineOption(QStringLiteral("reverse"),
                                  QStringLiteral("Qt: lays the window out right to left."));
    return options;
}

}  // namespace

QString MessageBoxHelp() {
    // The description broken at blanks into lines of at most kWidth characters.
    constexpr qsizetype kWidth = 60;
    QString description = kDescription;
    for (qsizetype start = 0; description.size() - start > kWidth;) {
        const qsizetype blank = description.lastIndexOf(QLatin1Char(' '), start + kWidth);
        if (blank < start) break;  // a word longer than a line stays whole
        description[blank] = QLatin1Char('\n');
        start = blank + 1;
    }
    QString text =
        QStringLiteral("Usage: pipster [options]\n") + description + QStringLiteral("\n\nOptions:");
    for (const QCommandLineOption& option : Options()) {
        QStringList names;
        for (const QString& name : option.names()) {
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        }
        QString line = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty()) line += QStringLiteral(" <%1>").arg(option.valueName());
        text += QStringLiteral("\n") + line + QStringLiteral("\n    ") + option.description();
    }
    return text;
}

std::optional<int> AnswerHelpOrVersion(int argc, char* argv[]) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(kDescription);
    const QList<QCommandLineOption> options = Options();
    parser.addOptions(options);
    const QCommandLineOption& help = options[0];  // Options() lists the program's own first
    const QCommandLineOption& version = options[1];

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
        const QString help = parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                       QStringLiteral("pipster"));
        return Give({help.toStdString(), MessageBoxHelp().toStdString()});
    }
    if (parser.isSet(version))
        return Give({"pipster " PIPSTER_VERSION "\n", "pipster " PIPSTER_VERSION});
    return std::nullopt;
}
