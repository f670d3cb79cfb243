// The floor for start-up: a bare Qt window with the same controls in the same places as
// pipster's, and none of pipster's code.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.move(268, 261);
    window.resize(1025, 572);
    QPushButton button1(QStringLiteral("kocka"), &window);
    button1.setGeometry(898, 56, 107, 38);
    QPushButton button2(QStringLiteral("zmaz"), &window);
    button2.setGeometry(898, 112, 106, 36);
    QLineEdit edit1(&window);
    edit1.setGeometry(904, 180, 98, 23);
    QLineEdit edit2(&window);
    edit2.setGeometry(904, 258, 96, 23);
    QWidget image(&window);
    image.setGeometry(35, 56, 845, 480);
    QLabel label1(QStringLiteral("najvacsia mozna dlzka strany"), &window);
    label1.move(872, 208);
    QLabel label2(QStringLiteral("pocet kociek"), &window);
    label2.move(904, 288);
    QTimer timer;
    window.show();
    return application.exec();
}
