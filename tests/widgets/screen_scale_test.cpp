// The whole factor the window is drawn at: the desktop's scale as Qt rounds it, lowered until the
// window fits its screen's free area, and how Qt is told of it.
#include <QTest>

#include "qt/screen_scale.h"

namespace {
// The designed client area, and the frame Windows 11 draws around it at each scale.
constexpr QSize kClient(1025, 572);
QSize Frame(double scale) { return QSize(16, 39) * scale; }
// A screen less its task bar, 48 pixels at 100 %.
QSize WorkArea(int width, int height, double scale) {
    return {width, height - static_cast<int>(48 * scale)};
}
}  // namespace

class ScreenScaleTest : public QObject {
    Q_OBJECT

private slots:
    void fitsTheScreen_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("workArea");
        QTest::addColumn<int>("factor");
        const auto row = [](const char* name, double scale, int width, int height, int factor) {
            QTest::newRow(name) << scale << Frame(scale) << WorkArea(width, height, scale)
                                << factor;
        };
        row("100 % on 1366 x 768", 1.0, 1366, 768, 1);
        row("125 % on 1920 x 1080", 1.25, 1920, 1080, 1);
        row("150 % on 1920 x 1080", 1.5, 1920, 1080, 1);
        row("175 % on 1920 x 1080: 2 would not fit", 1.75, 1920, 1080, 1);
        row("200 % on 1920 x 1080", 2.0, 1920, 1080, 1);
        row("175 % on 2560 x 1440", 1.75, 2560, 1440, 2);
        row("200 % on 2560 x 1440", 2.0, 2560, 1440, 2);
        row("225 % on 2560 x 1440", 2.25, 2560, 1440, 2);
        row("250 % on 3840 x 2160", 2.5, 3840, 2160, 2);
        row("300 % on 3840 x 2160", 3.0, 3840, 2160, 3);
        row("375 % on 3840 x 2160: 4 would not fit", 3.75, 3840, 2160, 3);
        row("a scale below 1", 0.75, 1920, 1080, 1);
        // Exactly the room 2 takes, and one pixel less.
        QTest::newRow("fits exactly") << 2.0 << QSize(16, 39) << QSize(2066, 1183) << 2;
        QTest::newRow("one pixel too narrow") << 2.0 << QSize(16, 39) << QSize(2065, 1183) << 1;
        QTest::newRow("one pixel too low") << 2.0 << QSize(16, 39) << QSize(2066, 1182) << 1;
    }

    void fitsTheScreen() {
        QFETCH(double, scale);
        QFETCH(QSize, frame);
        QFETCH(QSize, workArea);
        QFETCH(int, factor);
        QCOMPARE(WholeScale(scale, kClient, frame, workArea), factor);
    }

    // Qt's own rounding where it gives the factor, so that text keeps the desktop's size; else a
    // variable of Qt's.
    void tellsQt_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("factor");
        QTest::addColumn<Qt::HighDpiScaleFactorRoundingPolicy>("rounding");
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        using enum Qt::HighDpiScaleFactorRoundingPolicy;
        QTest::newRow("150 %, 1") << 1.5 << 1 << RoundPreferFloor << QByteArray() << QByteArray();
        QTest::newRow("175 %, 2") << 1.75 << 2 << RoundPreferFloor << QByteArray() << QByteArray();
        QTest::newRow("175 %, 1") << 1.75 << 1 << Floor << QByteArray() << QByteArray();
        QTest::newRow("250 %, 2") << 2.5 << 2 << RoundPreferFloor << QByteArray() << QByteArray();
        QTest::newRow("200 %, 1") << 2.0 << 1 << Floor << QByteArray("QT_ENABLE_HIGHDPI_SCALING")
                                  << QByteArray("0");
        QTest::newRow("400 %, 3") << 4.0 << 3 << Floor << QByteArray("QT_SCREEN_SCALE_FACTORS")
                                  << QByteArray("3");
    }

    void tellsQt() {
        QFETCH(double, scale);
        QFETCH(int, factor);
        QFETCH(Qt::HighDpiScaleFactorRoundingPolicy, rounding);
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        const ScaleSetting setting = SettingFor(scale, factor);
        QCOMPARE(setting.rounding, rounding);
        QCOMPARE(setting.variable, variable);
        QCOMPARE(setting.value, value);
    }
};

QTEST_MAIN(ScreenScaleTest)
#include "screen_scale_test.moc"
