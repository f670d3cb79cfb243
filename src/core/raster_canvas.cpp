#include "raster_canvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

// A shape's outline is two fills: the shape grown by half the pen's width in the pen's colour,
// then the shape shrunk by as much in the brush's colour. A round pen grown around a rectangle
// gives it round corners; around an empty box it leaves the pen's dot.

static_assert(std::endian::native == std::endian::little,
              "pixels are laid out as red, green, blue, 255 in memory");

namespace {

// No shape drawn further out than this comes back onto a canvas of any usable size, and up to
// it the exact tests below never overflow.
constexpr std::int64_t kFar = std::int64_t{1} << 24;

std::uint32_t ToPixel(Color color) {
    return 0xFF000000U | (static_cast<std::uint32_t>(color) & 0xFFFFFFU);
}

std::int64_t FloorHalf(std::int64_t v) { return v >> 1; }
std::int64_t CeilHalf(std::int64_t v) { return -(-v >> 1); }

// Whether a·b < c·d, exactly, for factors that are not negative. Every compiler pipster is built
// with (gcc, clang, mingw-w64) has 128-bit integers.
bool ProductLess(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
    __extension__ using Wide = unsigned __int128;
    return Wide(a) * Wide(b) < Wide(c) * Wide(d);
}

// The largest e with e² < n, for 0 < n < 2^62.
std::int64_t RootBelow(std::int64_t n) {
    auto e = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
    while (e > 0 && e * e >= n) --e;
    while ((e + 1) * (e + 1) < n) ++e;
    return e;
}

}  // namespace

RasterCanvas::RasterCanvas(std::int32_t width, std::int32_t height)
    : RasterCanvas(width, height, nullptr) {}

RasterCanvas::RasterCanvas(std::int32_t width, std::int32_t height, std::uint32_t* pixels)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      ownPixels_(pixels != nullptr
                     ? 0
                     : static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)),
      pixels_(pixels != nullptr ? pixels : ownPixels_.data()),
      pen_(ToPixel(kBlack)),
      brush_(ToPixel(kWhite)) {
    std::fill(pixels_, At(0, height_), ToPixel(kBlack));
    MarkChanged(0, 0, width_ - 1, height_ - 1);
}

void RasterCanvas::SetBrushColor(Color color) { brush_ = ToPixel(color); }
void RasterCanvas::SetPenColor(Color color) { pen_ = ToPixel(color); }
void RasterCanvas::SetPenWidth(std::int32_t width) { penWidth_ = width; }

void RasterCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const std::int64_t pen = PenWidth();
    // Pulling far corners in to just beyond the canvas leaves every pixel on it as it was.
    const std::int64_t margin = pen + 2;
    const auto x = [&](std::int32_t v) {
        return std::clamp<std::int64_t>(v, -margin, width_ + margin);
    };
    const auto y = [&](std::int32_t v) {
        return std::clamp<std::int64_t>(v, -margin, height_ + margin);
    };
    const Shape box = Between(x(x1), y(y1), x(x2), y(y2));
    FillRoundedRect(Grown(box, pen), pen, pen_);
    FillRoundedRect(Grown(box, -pen), 0, brush_);
}

void RasterCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const std::int64_t pen = PenWidth();
    const std::int64_t margin = pen + 2;
    if (std::max(x1, x2) < -margin || std::max(y1, y2) < -margin ||
        std::min(x1, x2) > width_ + margin || std::min(y1, y2) > height_ + margin) {
        return;  // nothing of it would show
    }
    // Only a box far larger than any pip gets pulled in.
    const auto far = [](std::int32_t v) { return std::clamp<std::int64_t>(v, -kFar, kFar); };
    const Shape box = Between(far(x1), far(y1), far(x2), far(y2));
    FillEllipse(Grown(box, pen), pen_);
    FillEllipse(Grown(box, -pen), brush_);
}

void RasterCanvas::FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const Shape box = Between(x1, y1, x2, y2);
    // Up to, not including, the larger corner: doubled, the corners lie a half side either way.
    const std::int64_t left = std::max<std::int64_t>((box.centreX - box.halfWidth) / 2, 0);
    const std::int64_t top = std::max<std::int64_t>((box.centreY - box.halfHeight) / 2, 0);
    const std::int64_t right = std::min<std::int64_t>((box.centreX + box.halfWidth) / 2, width_);
    const std::int64_t bottom = std::min<std::int64_t>((box.centreY + box.halfHeight) / 2, height_);
    if (left >= right || top >= bottom) return;
    for (std::int64_t row = top; row < bottom; ++row)
        std::fill(At(left, row), At(right, row), brush_);
    MarkChanged(static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                static_cast<std::int32_t>(right - 1), static_cast<std::int32_t>(bottom - 1));
}

PixelRect RasterCanvas::TakeChangedArea() {
    PixelRect area;
    if (changedLeft_ <= changedRight_) {
        area = {changedLeft_, changedTop_, changedRight_ - changedLeft_ + 1,
                changedBottom_ - changedTop_ + 1};
    }
    changedLeft_ = changedTop_ = 0;
    changedRight_ = changedBottom_ = -1;
    return area;
}

RasterCanvas::Shape RasterCanvas::Between(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                          std::int64_t y2) {
    return {x1 + x2, y1 + y2, std::abs(x2 - x1), std::abs(y2 - y1)};
}

RasterCanvas::Shape RasterCanvas::Grown(Shape shape, std::int64_t by) {
    shape.halfWidth += by;
    shape.halfHeight += by;
    return shape;
}

template <class Reach>
void RasterCanvas::FillRows(const Shape& shape, std::uint32_t pixel, Reach reach) {
    // A pixel whose centre lies on the shape's edge is left out, on every side alike.
    const std::int64_t rowReach = shape.halfHeight - 1;
    if (rowReach < 0 || shape.halfWidth <= 0) return;
    const std::int64_t top = std::max<std::int64_t>(CeilHalf(shape.centreY - rowReach), 0);
    const std::int64_t bottom =
        std::min<std::int64_t>(FloorHalf(shape.centreY + rowReach), height_ - 1);
    std::int64_t left = width_;
    std::int64_t right = -1;
    std::int64_t firstRow = height_;
    std::int64_t lastRow = -1;
    for (std::int64_t row = top; row <= bottom; ++row) {
        const std::int64_t across = reach(std::abs(2 * row - shape.centreY));
        if (across < 0) continue;
        const std::int64_t from = std::max<std::int64_t>(CeilHalf(shape.centreX - across), 0);
        const std::int64_t to =
            std::min<std::int64_t>(FloorHalf(shape.centreX + across), width_ - 1);
        if (from > to) continue;
        std::fill(At(from, row), At(to + 1, row), pixel);
        left = std::min(left, from);
        right = std::max(right, to);
        firstRow = std::min(firstRow, row);
        lastRow = std::max(lastRow, row);
    }
    if (left <= right) {
        MarkChanged(static_cast<std::int32_t>(left), static_cast<std::int32_t>(firstRow),
                    static_cast<std::int32_t>(right), static_cast<std::int32_t>(lastRow));
    }
}

void RasterCanvas::FillEllipse(const Shape& shape, std::uint32_t pixel) {
    const std::int64_t a = shape.halfWidth;
    const std::int64_t b = shape.halfHeight;
    // A row at dy holds the pixels at dx with dx²/a² + dy²/b² < 1, that is dx²·b² < a²·(b² - dy²).
    FillRows(shape, pixel, [a, b](std::int64_t dy) {
        const std::int64_t rest = b * b - dy * dy;
        if (rest <= 0) return std::int64_t{-1};
        const double estimate =
            static_cast<double>(a) * std::sqrt(static_cast<double>(rest)) / static_cast<double>(b);
        auto dx = std::clamp<std::int64_t>(static_cast<std::int64_t>(estimate), 0, a - 1);
        while (dx > 0 && !ProductLess(dx * dx, b * b, a * a, rest)) --dx;
        while (dx + 1 < a && ProductLess((dx + 1) * (dx + 1), b * b, a * a, rest)) ++dx;
        return dx;
    });
}

void RasterCanvas::FillRoundedRect(const Shape& shape, std::int64_t radius, std::uint32_t pixel) {
    FillRows(shape, pixel, [&shape, radius](std::int64_t dy) {
        // How far the row lies into the band of the rounded corners.
        const std::int64_t intoCorner = dy - (shape.halfHeight - radius);
        if (intoCorner <= 0) return shape.halfWidth - 1;
        return shape.halfWidth - radius + RootBelow(radius * radius - intoCorner * intoCorner);
    });
}

std::uint32_t* RasterCanvas::At(std::int64_t x, std::int64_t y) {
    // (x, y) lies on the canvas, or just past the end of its row, so every value fits size_t.
    return pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
}

void RasterCanvas::MarkChanged(std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t bottom) {
    if (left > right || top > bottom) return;
    if (changedLeft_ > changedRight_) {
        changedLeft_ = left;
        changedTop_ = top;
        changedRight_ = right;
        changedBottom_ = bottom;
        return;
    }
    changedLeft_ = std::min(changedLeft_, left);
    changedTop_ = std::min(changedTop_, top);
    changedRight_ = std::max(changedRight_, right);
    changedBottom_ = std::max(changedBottom_, bottom);
}

std::int64_t RasterCanvas::PenWidth() const { return std::clamp<std::int64_t>(penWidth_, 1, kFar); }
