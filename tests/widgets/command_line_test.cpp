// The help as a message box shows it: a proportional font lines up no columns, and a box as wide
// as its longest line runs off a small screen.
#include <QString>
#include <QStringList>
#include <QTest>

#include "qt/command_line.h"

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void messageBoxHelpHasNoColumnsAndShortLines() {
        const QStringList lines = MessageBoxHelp().split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), QStringLiteral("Usage: pipster [options]"));
        for (const QString& line : lines) {
            QVERIFY2(line.size() <= 60, qPrintable(line));
            QVERIFY2(!line.trimmed().contains(QStringLiteral("  ")), qPrintable(line));
            QVERIFY2(!line.endsWith(QLatin1Char(' ')), qPrintable(line));
        }
        QVERIFY(!MessageBoxHelp().endsWith(QLatin1Char('\n')));
        // Each option on a line of its own, its description indented on the next.
        for (const QString& option :
             {QStringLiteral("-h, --help"), QStringLiteral("-v, --version"),
              QStringLiteral("--style <style>"), QStringLiteral("--reverse")}) {
            const auto at = lines.indexOf(option);
            QVERIFY2(at > 0 && at + 1 < lines.size(), qPrintable(option));
            QVERIFY2(lines[at + 1].startsWith(QStringLiteral("    ")) &&
                         !lines[at + 1].trimmed().isEmpty(),
                     qPrintable(option));
        }
    }
};

QTEST_APPLESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
