// A window's place on a screen too small for it: moved back in only as far as it sticks out.
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "qt/on_screen.h"

class OnScreenTest : public QObject {
    Q_OBJECT

private slots:
    void placesWithinTheFreeArea_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("place");
        // The form with a frame of 8 and a title bar of 31 pixels, at (268, 261).
        const QRect form(268, 261, 1041, 611);
        QTest::newRow("fits") << form << QRect(0, 0, 1920, 1040) << QPoint(268, 261);
        QTest::newRow("fits exactly") << form << QRect(0, 0, 1309, 872) << QPoint(268, 261);
        QTest::newRow("one pixel too narrow") << form << QRect(0, 0, 1308, 872) << QPoint(267, 261);
        QTest::newRow("1280 x 900 less a task bar")
            << form << QRect(0, 0, 1280, 860) << QPoint(239, 249);
        QTest::newRow("screen right of another")
            << QRect(1920 + 268, 261, 1041, 611) << QRect(1920, 0, 1280, 860)
            << QPoint(1920 + 239, 249);
        QTest::newRow("larger than the screen")
            << QRect(268, 261, 1541, 897) << QRect(0, 40, 1366, 728) << QPoint(0, 40);
    }

    void placesWithinTheFreeArea() {
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        QFETCH(QPoint, place);
        QCOMPARE(PlaceOnScreen(frame, available), place);
    }

    // A shown window is kept on screen by its frame, title bar and borders included, not by its
    // client area, which would leave the frame's right and bottom edges outside.
    void keepsTheFrameOnScreen() {
        QWidget window;
        const QRect available = window.screen()->availableGeometry();
        window.resize(available.width() - 100, available.height() - 100);
        window.move(available.topLeft() + QPoint(268, 261));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect frame = window.frameGeometry();
        QVERIFY2(frame != window.geometry(), "this platform gives windows no frame to test with");
        KeepOnScreen(window);
        QTRY_COMPARE(window.frameGeometry().right(), available.right());
        QCOMPARE(window.frameGeometry().bottom(), available.bottom());
        QVERIFY(available.contains(window.frameGeometry()));
    }
};

QTEST_MAIN(OnScreenTest)
#include "on_screen_test.moc"
