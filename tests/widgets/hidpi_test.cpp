// The window at twice the size on a high-density screen (run with QT_SCALE_FACTOR=2): it scales
// as a whole, and the 845 x 480 canvas is shown with every pixel a sharp 2 x 2 block.
#include <QTest>

#include "form_setup.h"
#include "unit1.h"

class HiDpiTest : public QObject {
    Q_OBJECT

private slots:
    void windowScalesAsAWhole() {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.devicePixelRatio(), 2.0);
        QCOMPARE(form.size(), QSize(1025, 572));
        QCOMPARE(form.Image1.geometry(), QRect(35, 56, 845, 480));
        const QString problem = LabelTextProblem(form);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void canvasIsShownCrisp() {
        TForm1 form;
        QVERIFY(ShowWithEntries(form, QStringLiteral("60"), QStringLiteral("1000")));
        form.Button2Click();
        QVERIFY(TickUntilDrawn(form, 20, 1000));  // edges of every colour against white
        QCOMPARE(form.Image1.Canvas().Image().size(), QSize(845, 480));

        const QImage canvas = form.Image1.Canvas().Image();
        const QImage shown = form.Image1.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(1690, 960));
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const QRgb expected = canvas.pixel(x, y);
                for (const QPoint device :
                     {QPoint(2 * x, 2 * y), QPoint(2 * x + 1, 2 * y), QPoint(2 * x, 2 * y + 1),
                      QPoint(2 * x + 1, 2 * y + 1)}) {
                    if (shown.pixel(device) != expected) {
                        QFAIL(qPrintable(
                            QStringLiteral("canvas pixel %1,%2 blurred on screen").arg(x).arg(y)));
                    }
                }
            }
        }
    }
};

QTEST_MAIN(HiDpiTest)
#include "hidpi_test.moc"
