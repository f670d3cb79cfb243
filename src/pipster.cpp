// pipster: a window that fills with dice, one a second, until the requested number stands.
#include <QApplication>
#include <cstdio>
#include <optional>

#include "qt/application_identity.h"
#include "qt/command_line.h"
#include "qt/display.h"
#include "unit1.h"

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = AnswerHelpOrVersion(argc, argv)) return *status;
    if (!DisplayExpected(argc, argv)) {
        std::fputs(kNoDisplayMessage, stderr);
        return 1;
    }
    DisplayStartWatch watch;
    QApplication application(argc, argv);
    watch.End();
    SetApplicationIdentity();
    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
