// The canvas over QImage: what a die and a clear look like in pixels.
#include <QColor>
#include <QImage>
#include <QTest>
#include <deque>

#include "core/dice_run.h"
#include "qt/qimage_canvas.h"

namespace {

QRgb Pixel(const QImageCanvas& canvas, int x, int y) { return canvas.Image().pixel(x, y); }

// A tick whose draws are given: X, Y, the random part of the side, and the colour.
TickResult TickWith(QImageCanvas& canvas, std::u16string_view maxExtraSide,
                    std::deque<std::int32_t> draws) {
    std::int32_t P = 0;
    std::int32_t N = 0;
    return Tick(canvas, {maxExtraSide, u"100"}, P, N, [&draws](std::int32_t) {
        const std::int32_t next = draws.front();
        draws.pop_front();
        return next;
    });
}

}  // namespace

class CanvasTest : public QObject {
    Q_OBJECT

private slots:
    void startsBlackAtTheSizeItIsGiven() {
        const QImageCanvas canvas(845, 480);
        QCOMPARE(canvas.Width(), 845);
        QCOMPARE(canvas.Height(), 480);
        QCOMPARE(canvas.Image().size(), QSize(845, 480));
        for (const QPoint p : {QPoint(0, 0), QPoint(844, 479), QPoint(422, 240)}) {
            QCOMPARE(canvas.Image().pixel(p), qRgb(0, 0, 0));
        }
    }

    void colourKeepsRedInTheLowByte() {
        QCOMPARE(QImageCanvas::ToQColor(0x123456), QColor(0x56, 0x34, 0x12));
        QCOMPARE(QImageCanvas::ToQColor(kWhite), QColor(Qt::white));
        QCOMPARE(QImageCanvas::ToQColor(kBlack), QColor(Qt::black));
    }

    void dieHasColouredFaceBlackOutlineAndThreeWhitePips() {
        QImageCanvas canvas(845, 480);
        Clear(canvas);  // on white, so the black outline stands out
        canvas.TakeChangedRect();
        QCOMPARE(TickWith(canvas, u"30", {100, 200, 7, 0x123456}), TickResult::Drawn);

        const QRgb face = qRgb(0x56, 0x34, 0x12);
        const QRgb white = qRgb(255, 255, 255);
        const QRgb black = qRgb(0, 0, 0);
        // The square runs from (100, 173) to (127, 200), its outline 3 pixels wide on the edges.
        QCOMPARE(Pixel(canvas, 105, 195), face);  // lower left, clear of the pips
        QCOMPARE(Pixel(canvas, 121, 178), face);  // upper right
        for (const QPoint edge : {QPoint(100, 186), QPoint(127, 186), QPoint(113, 173),
                                  QPoint(113, 200), QPoint(99, 186), QPoint(101, 186)}) {
            QCOMPARE(canvas.Image().pixel(edge), black);
        }
        QCOMPARE(Pixel(canvas, 97, 186), white);
        QCOMPARE(Pixel(canvas, 130, 186), white);
        // Pip centres are white, each ringed in black.
        for (const QPoint centre : {QPoint(113, 186), QPoint(106, 179), QPoint(119, 192)}) {
            QCOMPARE(canvas.Image().pixel(centre), white);
        }
        QCOMPARE(Pixel(canvas, 110, 186), black);  // pip 1's left edge
    }

    void changedRectHoldsEveryChangedPixelAndLittleMore() {
        QImageCanvas canvas(845, 480);
        QCOMPARE(canvas.TakeChangedRect(), QRect(0, 0, 845, 480));  // new, so all changed
        const QImage before = canvas.Image().copy();
        TickWith(canvas, u"30", {100, 200, 7, 0x123456});
        const QRect changed = canvas.TakeChangedRect();

        QRect differing;
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x) {
                if (before.pixel(x, y) != canvas.Image().pixel(x, y))
                    differing |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY(!differing.isEmpty());
        QVERIFY2(changed.contains(differing), "a changed pixel lies outside the changed rect");
        // The square plus its outline, a pixel or two to spare on each side.
        QVERIFY(QRect(100, 173, 28, 28).adjusted(-4, -4, 4, 4).contains(changed));
        QVERIFY(canvas.TakeChangedRect().isNull());
    }

    void hugeNegativeSideFillsWhatItCoversOnTheCanvas() {
        // 2147483640 + 20 wraps to a side of -2147483636: the square reaches far to the left and,
        // its top corner wrapping too, far above, so it covers the canvas left of and above (844,
        // 479).
        QImageCanvas canvas(845, 480);
        QCOMPARE(TickWith(canvas, u"2147483647", {844, 479, 2147483640, 0x00FF00}),
                 TickResult::Drawn);
        QCOMPARE(Pixel(canvas, 10, 10), qRgb(0, 0xFF, 0));
        QCOMPARE(Pixel(canvas, 800, 400), qRgb(0, 0xFF, 0));
        QCOMPARE(Pixel(canvas, 844, 200), qRgb(0, 0, 0));  // the outline along x = 844
        QCOMPARE(canvas.TakeChangedRect(), QRect(0, 0, 845, 480));
    }

    void fillRectIsClippedToTheCanvas() {
        QImageCanvas canvas(845, 480);
        canvas.SetBrushColor(kWhite);
        canvas.FillRect(5000, 5000, -100, -100);
        QCOMPARE(Pixel(canvas, 0, 0), qRgb(255, 255, 255));
        QCOMPARE(Pixel(canvas, 844, 479), qRgb(255, 255, 255));
        QCOMPARE(canvas.TakeChangedRect(), QRect(0, 0, 845, 480));

        canvas.SetBrushColor(kBlack);
        canvas.FillRect(0, 0, 10, 5);  // up to, not including, the second corner
        QCOMPARE(Pixel(canvas, 9, 4), qRgb(0, 0, 0));
        QCOMPARE(Pixel(canvas, 10, 4), qRgb(255, 255, 255));
        QCOMPARE(Pixel(canvas, 9, 5), qRgb(255, 255, 255));
    }
};

QTEST_MAIN(CanvasTest)
#include "canvas_test.moc"
