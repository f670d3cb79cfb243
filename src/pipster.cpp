// pipster: a window that fills with dice, one a second, until the requested number stands.
#include <QApplication>
#include <cstdio>
#include <optional>

#include "qt/application_identity.h"
#include "qt/command_line.h"
#include "qt/display.h"
#include "qt/on_screen.h"
#include "qt/screen_scale.h"
#include "unit1.h"

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = AnswerHelpOrVersion(argc, argv)) return *status;
    if (!DisplayExpected(argc, argv)) {
        std::fputs(kNoDisplayMessage, stderr);
        return 1;
    }
    // A whole scale factor, so that each canvas pixel is a crisp block of screen pixels: a
    // fractional one (125 %, 150 %) rounds down, 175 % and above up, and where the window would
    // not fit its screen at that factor (2 on 1920 x 1080), the factor is lowered until it does.
    ChooseScale();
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
