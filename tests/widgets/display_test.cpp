// The check for a screen before Qt starts: which platform is asked for, and whether its display
// is named; and the watch that turns Qt's start-up messages into the program's own.
#include <QByteArray>
#include <QLoggingCategory>
#include <QStringList>
#include <QTest>
#include <string>
#include <vector>

#include "qt/display.h"

namespace {

// Tests isNull() rather than isEmpty(), because an empty value has to reach the environment as a
// variable that exists but holds nothing; isEmpty() would merge the two cases the table keeps
// apart.
void SetOrUnset(const char* variable, const QByteArray& value) {
    if (value.isNull()) {
        qunsetenv(variable);
    } else {
        qputenv(variable, value);
    }
}

struct Caught {
    QtMsgType type;
    QString category;
    QString text;
};
// Filled by Catch in order of arrival. Nothing empties it, so the counts of 1 and 2 in the watch
// test hold only while that test is the sole one installing Catch.
std::vector<Caught> caught;

// A message handler is a plain function with no object to write to, hence the list at namespace
// scope. The category is copied into a QString, so the record doesn't depend on the context's
// pointer after the call.
void Catch(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    caught.push_back({type, QString::fromUtf8(context.category), text});
}

// No minimum severity is given, so informational messages are enabled as well as warnings; the
// test needs both to get through.
Q_LOGGING_CATEGORY(lcStartup, "pipster.test.startup")

}  // namespace

class DisplayTest : public QObject {
    Q_OBJECT

private slots:
    // A null value leaves the variable unset; an empty one sets it to nothing.
    void displayIsExpectedOnlyWhereAPlatformCanFindOne_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<bool>("expected");
        // A default-constructed QByteArray is null, while one built from "" is empty but not null.
        // SetOrUnset relies on that difference.
        const QByteArray unset;
        const QByteArray empty("");
        // Values must be streamed in the order of the addColumn calls. The three QByteArray
        // columns share a type, so swapping two of them would go unnoticed by Qt Test's type
        // check.
        const auto row = [&](const char* name, const QStringList& arguments,
                             const QByteArray& display, const QByteArray& waylandDisplay,
                             const QByteArray& platform, bool expected) {
            QTest::newRow(name) << arguments << display << waylandDisplay << platform << expected;
        };
        row("nothing", {}, unset, unset, unset, false);
        row("DISPLAY", {}, ":0", unset, unset, true);
        row("WAYLAND_DISPLAY alone", {}, unset, "wayland-0", unset, true);
        row("DISPLAY empty", {}, empty, unset, unset, false);
        row("WAYLAND_DISPLAY empty", {}, unset, empty, unset, false);
        row("QT_QPA_PLATFORM empty", {}, unset, unset, empty, false);
        row("an unrelated option", {"-style", "fusion"}, unset, unset, unset, false);
        row("-platform offscreen", {"-platform", "offscreen"}, unset, unset, unset, true);
        row("--platform offscreen", {"--platform", "offscreen"}, unset, unset, unset, true);
        row("-platform with no name", {"-platform"}, unset, unset, unset, false);
        row("-platform xcb, no DISPLAY", {"-platform", "xcb"}, unset, "wayland-0", unset, false);
        row("-platform xcb, DISPLAY", {"-platform", "xcb"}, ":0", unset, unset, true);
        row("-display names the X display", {"-display", ":0"}, unset, unset, unset, true);
        row("--display names the X display", {"--display", ":0"}, unset, unset, "xcb", true);
        // The option stands in for DISPLAY only: the same arguments give true with xcb and false
        // here.
        row("-display is not Wayland's", {"-display", ":0"}, unset, unset, "wayland", false);
        row("-platform wayland, no WAYLAND_DISPLAY", {"-platform", "wayland"}, ":0", unset, unset,
            false);
        row("--platform wayland-egl, WAYLAND_DISPLAY", {"--platform", "wayland-egl"}, unset,
            "wayland-0", unset, true);
        // Every one of Qt's Wayland platforms (wayland-egl, wayland-brcm, ...) needs a Wayland
        // display, whatever X display there is.
        row("-platform wayland-egl, no WAYLAND_DISPLAY", {"-platform", "wayland-egl"}, ":0", unset,
            unset, false);
        row("QT_QPA_PLATFORM=wayland-brcm, no WAYLAND_DISPLAY", {}, ":0", empty, "wayland-brcm",
            false);
        row("QT_QPA_PLATFORM=xcb, no DISPLAY", {}, empty, "wayland-0", "xcb", false);
        // What follows the colon is options, so the platform is still xcb and DISPLAY satisfies
        // it.
        row("QT_QPA_PLATFORM=xcb with options, DISPLAY", {}, ":0", unset, "xcb:nograb", true);
        row("QT_QPA_PLATFORM=offscreen", {}, unset, unset, "offscreen", true);
        // One usable entry in the list is enough: wayland has no display here, but xcb has ":0".
        row("QT_QPA_PLATFORM lists wayland then xcb, DISPLAY", {}, ":0", unset, "wayland;xcb",
            true);
        row("QT_QPA_PLATFORM lists wayland then xcb, neither", {}, unset, unset, "wayland;xcb",
            false);
        // Read as Qt reads them: names in lower case, empty parts skipped, blanks kept (Qt knows no
        // platform " xcb", and says so itself).
        row("QT_QPA_PLATFORM=XCB, no DISPLAY", {}, unset, "wayland-0", "XCB", false);
        row("QT_QPA_PLATFORM=:xcb, no DISPLAY", {}, unset, "wayland-0", ":xcb", false);
        row("QT_QPA_PLATFORM=:xcb, DISPLAY", {}, ":0", unset, ":xcb", true);
        // Without the blank this list gives false, as in the row above for "wayland;xcb". The
        // unknown name " xcb" isn't held to need a display, which turns the answer to true.
        row("QT_QPA_PLATFORM=wayland; xcb, neither display", {}, unset, unset, "wayland; xcb",
            true);
        // The variable alone would give true, so false shows that the option was the one read.
        row("-platform wins over QT_QPA_PLATFORM", {"-platform", "xcb"}, unset, unset, "offscreen",
            false);
        // The first option alone would give false for want of DISPLAY; true shows that the later
        // one replaced it.
        row("the last -platform counts", {"-platform", "xcb", "-platform", "offscreen"}, unset,
            unset, unset, true);
    }
    void displayIsExpectedOnlyWhereAPlatformCanFindOne() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, platform);
        QFETCH(bool, expected);
        // All three variables are written for each row, so neither the desktop running the test
        // nor the row before can leak into the result.
        SetOrUnset("DISPLAY", display);
        SetOrUnset("WAYLAND_DISPLAY", waylandDisplay);
        SetOrUnset("QT_QPA_PLATFORM", platform);

        // The program's name takes argv[0], as in a real command line; the row's arguments start
        // at index 1.
        std::vector<std::string> storage = {"pipster"};
        for (const QString& argument : arguments) storage.push_back(argument.toStdString());
        // Pointers are taken only once storage is complete: a later push_back could reallocate it
        // and leave them dangling.
        std::vector<char*> argv;
        argv.reserve(storage.size());
        for (std::string& argument : storage) argv.push_back(argument.data());
        QCOMPARE(DisplayExpected(static_cast<int>(argv.size()), argv.data()), expected);
    }

    // What Qt says while its platform starts comes out once the start has worked, as it was said.
    void watchPassesOnWhatQtSaidOnceTheStartWorked() {
        // Catch goes in before the watch is made, so whatever the watch lets through lands in
        // caught.
        const QtMessageHandler original = qInstallMessageHandler(Catch);
        {
            DisplayStartWatch watch;
            qCWarning(lcStartup, "XDG_RUNTIME_DIR not set");
            // The warning is held back while the start is being watched; End() then delivers it,
            // exactly once.
            QVERIFY(caught.empty());
            watch.End();
            QCOMPARE(caught.size(), std::size_t{1});
            // After End() messages are no longer held, so this one arrives behind the replayed
            // warning.
            qCInfo(lcStartup, "after the start");
        }
        // The block above has closed, so the watch is destroyed while Catch is still installed,
        // and the count of 2 below also shows that its destruction added no message.
        qInstallMessageHandler(original);
        QCOMPARE(caught.size(), std::size_t{2});
        // The replayed message keeps its severity and category as well as its text, so filters on
        // either still work.
        QCOMPARE(caught[0].type, QtWarningMsg);
        QCOMPARE(caught[0].category, QStringLiteral("pipster.test.startup"));
        QCOMPARE(caught[0].text, QStringLiteral("XDG_RUNTIME_DIR not set"));
        QCOMPARE(caught[1].text, QStringLiteral("after the start"));
    }
};

// Creates a QCoreApplication only, so no platform plugin is loaded and the test runs without a
// screen, whatever the rows put in the environment.
QTEST_GUILESS_MAIN(DisplayTest)
#include "display_test.moc"
