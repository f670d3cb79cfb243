// pipster: a window that fills with dice, one a second, until the requested number stands.
#include <QApplication>
#include <cstdio>

#include "qt/application_identity.h"
#include "qt/display.h"
#include "unit1.h"

int main(int argc, char* argv[]) {
    if (!DisplayExpected(argc, argv)) {
        std::fputs(kNoDisplayMessage, stderr);
        return 1;
    }
    QApplication application(argc, argv);
    SetApplicationIdentity();
    TForm1 Form1;
    Form1.show();
    return application.exec();
}
