// pipster: a window that fills with dice, one a second, until the requested number stands.
#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <optional>

#include "qt/application_identity.h"
#include "qt/command_line.h"
#include "qt/display.h"
#include "qt/on_screen.h"
#include "unit1.h"

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = AnswerHelpOrVersion(argc, argv)) return *status;
    if (!DisplayExpected(argc, argv)) {
        std::fputs(kNoDisplayMessage, stderr);
        return 1;
    }
    // A fractional scale factor (125 %, 150 %) rounds down to a whole one: each canvas pixel stays
    // a crisp block of whole screen pixels, and the window fits the laptop screens those factors
    // are Windows' default for (at 150 % it would be 1538 x 858). 175 % and above round up.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    DisplayStartWatch watch;
    QApplication application(argc, argv);
    watch.End();
    SetApplicationIdentity();
    TForm1 Form1;
    Form1.show();
    // Its place, (268, 261), on a screen too small for the window there, would cut off the
    // buttons and entries at its right edge.
    KeepOnScreen(Form1);
    return QApplication::exec();
}
