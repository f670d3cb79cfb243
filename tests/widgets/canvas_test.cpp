// The canvas over QImage: what a die and a clear look like in pixels.
#include <QImage>
#include <QTest>
#include <cmath>
#include <utility>
#include <vector>

#include "core/dice_run.h"
#include "pixels.h"
#include "qt/qimage_canvas.h"
#include "scripted_random.h"

namespace {

QRgb Pixel(const QImageCanvas& canvas, int x, int y) { return canvas.Image().pixel(x, y); }

// A tick whose draws are given: X, Y, the random part of the side, and the colour.
TickResult TickWith(QImageCanvas& canvas, std::u16string_view maxExtraSide,
                    std::vector<std::int32_t> draws) {
    std::int32_t P = 0;
    std::int32_t N = 0;
    ScriptedRandom random(std::move(draws));
    return Tick(canvas, {maxExtraSide, u"100"}, P, N, random.Source());
}

constexpr QRgb kPen = qRgb(0, 0, 0);
constexpr QRgb kBrush = qRgb(0xFF, 0, 0);
constexpr QRgb kBackground = qRgb(255, 255, 255);

enum class Shape { kRectangle, kEllipse };

struct Drawn {
    QImage image;
    QRect changed;  // what the canvas says it changed
};

// A white canvas that then gets one shape, outlined by a black pen of width 3 and filled red.
Drawn WithOneShape(Shape shape, int x1, int y1, int x2, int y2, QSize size = {200, 200}) {
    QImageCanvas canvas(size.width(), size.height());
    Clear(canvas);
    canvas.TakeChangedRect();
    canvas.SetPenWidth(3);
    canvas.SetPenColor(kBlack);
    canvas.SetBrushColor(0x0000FF);
    if (shape == Shape::kRectangle) {
        canvas.Rectangle(x1, y1, x2, y2);
    } else {
        canvas.Ellipse(x1, y1, x2, y2);
    }
    const QRect changed = canvas.TakeChangedRect();
    return {canvas.Image(), changed};
}

// The colours along one row or column of the image, from `from` to `to` inclusive.
QString Run(const QImage& image, QPoint from, QPoint to) {
    QString run;
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                      (to.y() > from.y()) - (to.y() < from.y()));
    for (QPoint p = from;; p += step) {
        const QRgb c = image.pixel(p);
        run += c == kPen ? u'#' : c == kBrush ? u'o' : c == kBackground ? u'.' : u'?';
        if (p == to) break;
    }
    return run;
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

    // A copy of the picture keeps its pixels once the canvas is gone, as a QImage does.
    void pictureOutlivesItsCanvas() {
        QImage kept;
        {
            QImageCanvas canvas(64, 48);
            Clear(canvas);
            kept = canvas.Image();
        }
        QImageCanvas next(64, 48);  // were the first canvas's pixels freed, likely where they were
        next.SetBrushColor(0x0000FF);
        next.FillRect(0, 0, 64, 48);
        QVERIFY(AllPixels(kept, {0, 0, 64, 48}, qRgb(255, 255, 255)));
    }

    void dieHasColouredFaceBlackOutlineAndThreeWhitePips() {
        QImageCanvas canvas(845, 480);
        Clear(canvas);  // on white, so the black outline stands out
        canvas.TakeChangedRect();
        QCOMPARE(TickWith(canvas, u"30", {100, 200, 7, 0x123456}), TickResult::kDrawn);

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

        const QRect differing = DifferingArea(before, canvas.Image());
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
                 TickResult::kDrawn);
        QCOMPARE(Pixel(canvas, 10, 10), qRgb(0, 0xFF, 0));
        QCOMPARE(Pixel(canvas, 800, 400), qRgb(0, 0xFF, 0));
        QCOMPARE(Pixel(canvas, 844, 200), qRgb(0, 0, 0));  // the outline along x = 844
        QCOMPARE(canvas.TakeChangedRect(), QRect(0, 0, 845, 480));
    }

    // Every box a tick can hand over, from inverted and empty ones to pips: the outline is a band
    // 3 pixels wide centred on the box's edges, the same on every side, the inside in the brush's
    // colour, and the changed rectangle is exactly what the shape covers.
    void outlineIsABandCentredOnTheEdges_data() {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // Squares of the sides a die can have near zero, and the boxes of pips of sides 20 to 50.
        const std::vector<QSize> boxes = {
            {-2, -2}, {-1, -1}, {0, 0}, {1, 1},   {2, 2}, {3, 3}, {20, 20}, {4, 4}, {5, 5}, {6, 6},
            {7, 7},   {8, 8},   {9, 9}, {10, 10}, {5, 4}, {6, 5}, {9, 10},  {0, 3}, {-3, 1}};
        for (const Shape shape : {Shape::kRectangle, Shape::kEllipse}) {
            for (const QSize box : boxes) {
                QTest::addRow("%s %dx%d", shape == Shape::kRectangle ? "rectangle" : "ellipse",
                              box.width(), box.height())
                    << shape << box.width() << box.height();
            }
        }
    }
    void outlineIsABandCentredOnTheEdges() {
        QFETCH(Shape, shape);
        QFETCH(int, width);
        QFETCH(int, height);
        // Corners as a tick passes them: (X, Y) and (X + A, Y - A).
        const auto [image, changed] = WithOneShape(shape, 100, 100, 100 + width, 100 - height);
        const int left = std::min(100, 100 + width);
        const int right = std::max(100, 100 + width);
        const int top = std::min(100, 100 - height);
        const int bottom = std::max(100, 100 - height);

        // The mark reaches one pixel beyond the box on every side, and no further.
        QCOMPARE(AreaNotOf(image, kBackground),
                 QRect(QPoint(left - 1, top - 1), QPoint(right + 1, bottom + 1)));
        QCOMPARE(changed, AreaNotOf(image, kBackground));
        // The same after half a turn about the box's centre.
        for (int y = top - 2; y <= bottom + 2; ++y) {
            for (int x = left - 2; x <= right + 2; ++x) {
                if (image.pixel(x, y) != image.pixel(left + right - x, top + bottom - y)) {
                    QFAIL(qPrintable(
                        QStringLiteral("%1,%2 differs from its half-turn image").arg(x).arg(y)));
                }
            }
        }
        // Across the middle, 3 pen pixels at each edge, brush between, or pen all through where
        // the bands meet.
        const auto across = [](int from, int to) {
            const int inside = to - from - 3;
            return inside > 0
                       ? QStringLiteral("###") + QString(inside, u'o') + QStringLiteral("###")
                       : QString(to - from + 3, u'#');
        };
        const int middleY = (top + bottom) / 2;
        const int middleX = (left + right) / 2;
        QCOMPARE(Run(image, {left - 2, middleY}, {right + 2, middleY}),
                 u'.' + across(left, right) + u'.');
        QCOMPARE(Run(image, {middleX, top - 2}, {middleX, bottom + 2}),
                 u'.' + across(top, bottom) + u'.');
    }

    // A ring is a clean band: no pen pixel outside it and no brush pixel within it, for the box of
    // every radius a pip can have on the canvas (sides 20 to 480 give boxes up to 96 pixels).
    void pipRingsHaveNoSpurOrSeam() {
        for (int size = 0; size <= 100; ++size) {
            const QImage image = WithOneShape(Shape::kEllipse, 40, 40, 40 + size, 40 + size).image;
            const double centre = 40 + size / 2.0;
            const double radius = size / 2.0;
            constexpr double kGrid = 0.25;  // how far the pixel grid may move an edge
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const double distance = std::hypot(x - centre, y - centre);
                    QRgb expected = 0;
                    if (distance < radius - 1.5 - kGrid) {
                        expected = kBrush;
                    } else if (distance > radius - 1.5 + kGrid && distance < radius + 1.5 - kGrid) {
                        expected = kPen;
                    } else if (distance > radius + 1.5 + kGrid) {
                        expected = kBackground;
                    } else {
                        continue;  // on the band's edge: either side is right
                    }
                    if (image.pixel(x, y) != expected) {
                        QFAIL(qPrintable(QStringLiteral("box %1: pixel %2,%3 at %4 from the "
                                                        "centre has the wrong colour")
                                             .arg(size)
                                             .arg(x)
                                             .arg(y)
                                             .arg(distance)));
                    }
                }
            }
        }
    }

    // A shape far larger than the canvas shows only its inside: its outline lies beyond the edges.
    void outlineOfAShapeBeyondTheCanvasStaysOffIt() {
        for (const Shape shape : {Shape::kRectangle, Shape::kEllipse}) {
            const QImage image = WithOneShape(shape, -1000000, -1000000, 1000000, 1000000).image;
            QVERIFY(AreaNotOf(image, kBrush).isNull());
        }
        // Corners at the limits of 32 bits: the canvas must still say what it changed.
        const Drawn hugeSquare = WithOneShape(Shape::kRectangle, -2147483647 - 1, -2147483647 - 1,
                                              2147483647, 2147483647);
        QVERIFY(AreaNotOf(hugeSquare.image, kBrush).isNull());
        QCOMPARE(hugeSquare.changed, QRect(0, 0, 200, 200));
    }

    // A shape at or just beyond an edge shows exactly the part of it that lies on the canvas: the
    // same pixels as the shape drawn whole on a larger canvas and seen through a window of this
    // one's size; and the changed rectangle holds just the pixels that show.
    void shapeAtAnEdgeShowsWhatLiesOnTheCanvas() {
        const QSize size(60, 40);
        constexpr int kMargin = 30;  // room for the whole shape on the larger canvas
        const QSize larger = size + QSize(2 * kMargin, 2 * kMargin);
        const QRect window(QPoint(kMargin, kMargin), size);
        for (const Shape shape : {Shape::kRectangle, Shape::kEllipse}) {
            for (const int side : {4, 5, 20}) {
                // `t` runs the shape's nearer side from 6 pixels beyond an edge to 2 inside it.
                for (int t = -6; t <= 2; ++t) {
                    const std::vector<QRect> boxes = {
                        {t - side, 15, side, side},                // at the left edge
                        {size.width() - 1 - t, 15, side, side},    // at the right edge
                        {25, t - side, side, side},                // at the top edge
                        {25, size.height() - 1 - t, side, side}};  // at the bottom edge
                    for (const QRect& box : boxes) {
                        const int x1 = box.x();
                        const int y1 = box.y();
                        const int x2 = x1 + box.width();
                        const int y2 = y1 + box.height();
                        const Drawn atEdge = WithOneShape(shape, x1, y1, x2, y2, size);
                        const Drawn whole = WithOneShape(shape, x1 + kMargin, y1 + kMargin,
                                                         x2 + kMargin, y2 + kMargin, larger);
                        const QString where =
                            QStringLiteral("%1 between %2,%3 and %4,%5")
                                .arg(shape == Shape::kRectangle ? "rectangle" : "ellipse")
                                .arg(x1)
                                .arg(y1)
                                .arg(x2)
                                .arg(y2);
                        QVERIFY2(atEdge.image == whole.image.copy(window),
                                 qPrintable(where + QStringLiteral(": pixels differ")));
                        const QRect seen = AreaNotOf(atEdge.image, kBackground);
                        QVERIFY2(
                            atEdge.changed == seen,
                            qPrintable(where + QStringLiteral(": changed %1, seen %2")
                                                   .arg(Describe(atEdge.changed), Describe(seen))));
                    }
                }
            }
        }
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
