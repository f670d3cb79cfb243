// The canvas in memory: its pixel layout, what it reports changed, and ellipses so large that
// their test needs more than 64 bits. What dice look like is tested through the Qt view.
#include "core/raster_canvas.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The four bytes of one pixel, in memory order.
std::string BytesAt(const RasterCanvas& canvas, std::int32_t x, std::int32_t y) {
    std::string bytes(4, '\0');
    const auto index = static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.Width()) +
                       static_cast<std::size_t>(x);
    std::memcpy(bytes.data(), canvas.Pixels() + index, 4);
    return bytes;
}

struct Box {
    std::int32_t x1, y1, x2, y2;
};

constexpr std::int32_t kWidth = 64;
constexpr std::int32_t kHeight = 48;

// Draws the ellipse in the box on white with a black pen of width 3 and a blue brush, and checks
// each pixel against exact arithmetic: the pen's band where the pixel's centre lies inside the
// grown ellipse but not the shrunk one. Returns how many pixels of each kind there are, so a test
// can tell that the edges do cross the canvas.
std::array<int, 3> ExpectExactEllipse(const Box& box) {
    __extension__ using Wide = __int128;
    RasterCanvas canvas(kWidth, kHeight);
    canvas.SetBrushColor(kWhite);
    canvas.FillRect(0, 0, kWidth, kHeight);
    canvas.SetPenWidth(3);
    canvas.SetBrushColor(0xFF0000);
    canvas.Ellipse(box.x1, box.y1, box.x2, box.y2);
    enum Kind { kFace, kPen, kOutside };
    const std::array<std::string, 3> bytes = {
        std::string("\x00\x00\xFF\xFF", 4), std::string("\x00\x00\x00\xFF", 4), "\xFF\xFF\xFF\xFF"};
    const Wide width = box.x2 > box.x1 ? Wide{box.x2} - box.x1 : Wide{box.x1} - box.x2;
    const Wide height = box.y2 > box.y1 ? Wide{box.y2} - box.y1 : Wide{box.y1} - box.y2;
    std::array<int, 3> counts{};
    for (std::int32_t y = 0; y < kHeight; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
            const Wide dx = 2 * Wide{x} - box.x1 - box.x2;
            const Wide dy = 2 * Wide{y} - box.y1 - box.y2;
            const auto inside = [&](std::int64_t grow) {
                const Wide a = width + grow;
                const Wide b = height + grow;
                return a > 0 && b > 0 && dx * dx * b * b + dy * dy * a * a < a * a * b * b;
            };
            const Kind kind = inside(-3) ? kFace : inside(3) ? kPen : kOutside;
            ++counts.at(kind);
            const std::string& expected = bytes.at(kind);
            EXPECT_EQ(BytesAt(canvas, x, y), expected)
                << "ellipse " << box.x1 << "," << box.y1 << " " << box.x2 << "," << box.y2
                << ": pixel " << x << "," << y;
            if (BytesAt(canvas, x, y) != expected) return counts;  // one report an ellipse
        }
    }
    return counts;
}

}  // namespace

TEST(RasterCanvas, HoldsRedGreenBlueAndAnOpaqueByteAndSaysWhatChanged) {
    RasterCanvas canvas(4, 3);
    EXPECT_EQ(BytesAt(canvas, 3, 2), std::string("\x00\x00\x00\xFF", 4));
    EXPECT_EQ(canvas.TakeChangedArea(), (PixelRect{0, 0, 4, 3}));  // new, so all of it
    EXPECT_TRUE(canvas.TakeChangedArea().IsEmpty());

    canvas.SetBrushColor(0x123456);
    canvas.FillRect(3, 2, 1, 1);  // corners in either order, the larger one left out
    EXPECT_EQ(BytesAt(canvas, 1, 1), "\x56\x34\x12\xFF");
    EXPECT_EQ(BytesAt(canvas, 2, 1), "\x56\x34\x12\xFF");
    EXPECT_EQ(BytesAt(canvas, 3, 1), std::string("\x00\x00\x00\xFF", 4));
    EXPECT_EQ(BytesAt(canvas, 1, 2), std::string("\x00\x00\x00\xFF", 4));
    EXPECT_EQ(canvas.TakeChangedArea(), (PixelRect{1, 1, 2, 1}));

    canvas.FillRect(-5, -5, 0, 10);  // wholly off the canvas
    EXPECT_TRUE(canvas.TakeChangedArea().IsEmpty());
}

// Every box up to 40 pixels a side, flat, upright, empty or inverted.
TEST(RasterCanvas, SmallEllipsesCoverExactlyThePixelsWhoseCentresTheyHold) {
    for (std::int32_t width = -3; width <= 40; ++width) {
        for (std::int32_t height = -3; height <= 40; ++height) {
            ExpectExactEllipse({10, 4, 10 + width, 4 + height});
        }
    }
}

// Boxes millions of pixels across, whose tests need more than 64 bits.
TEST(RasterCanvas, HugeEllipseEdgesLieExactlyWhereTheyFall) {
    // Edges crossing the canvas upright, level, and on the diagonal, corners in either order.
    for (const Box box :
         {Box{20, -3000000, 8000020, 3000048}, Box{-4000000, 30, 4000064, -7999971},
          Box{-4828449, -4828449, 828449, 828449}, Box{828449, 828449, -4828449, -4828449}}) {
        const auto [face, pen, outside] = ExpectExactEllipse(box);
        EXPECT_GT(face, 0);
        EXPECT_GT(pen, 0);
        EXPECT_GT(outside, 0);
    }
}
