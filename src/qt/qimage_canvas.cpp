#include "qimage_canvas.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <utility>

// Shapes are not stroked with a QPen: QPainter draws nothing for an empty box, where a round pen
// leaves its dot, and its aliased wide-pen ellipses lean right and down and leave spurs. Instead
// the pen's band is two fills: the shape grown by half the pen's width in the pen's colour, then
// the shape shrunk by as much in the brush's colour. That is also a fraction of a stroke's cost.

namespace {

// Far enough beyond the image that no outline drawn there reaches back into it.
std::int64_t Margin(std::int32_t penWidth) { return std::int64_t{std::max(penWidth, 0)} + 2; }

constexpr std::int64_t kFar = std::int64_t{1} << 24;

QRectF Grown(const QRectF& box, double by) { return box.adjusted(-by, -by, by, by); }

}  // namespace

QImageCanvas::QImageCanvas(std::int32_t width, std::int32_t height)
    : image_(width, height, QImage::Format_RGB32), changed_(image_.rect()) {
    image_.fill(Qt::black);
}

QImageCanvas::Box QImageCanvas::Ordered(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                        std::int32_t y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

QRectF QImageCanvas::Between(const Box& box) {
    return QRectF(QPointF(static_cast<double>(box.left), static_cast<double>(box.top)),
                  QPointF(static_cast<double>(box.right), static_cast<double>(box.bottom)))
        .translated(0.5, 0.5);
}

std::int32_t QImageCanvas::Width() const { return image_.width(); }
std::int32_t QImageCanvas::Height() const { return image_.height(); }

void QImageCanvas::SetBrushColor(Color color) { brushColor_ = ToQColor(color); }
void QImageCanvas::SetPenColor(Color color) { penColor_ = ToQColor(color); }
void QImageCanvas::SetPenWidth(std::int32_t width) { penWidth_ = width; }

void QImageCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const QRectF box = Between(Clamped(x1, y1, x2, y2));
    const double reach = PenReach();
    const QRectF outer = Grown(box, reach);
    QPainter& painter = Painter();
    // The pen's round joins. Up to the program's width of 3 their disc still covers each corner
    // pixel whole, so the outline is the plain rectangle, far cheaper to fill than a path.
    if (const double corner = std::floor(reach); 2 * corner * corner <= reach * reach) {
        painter.fillRect(outer, penColor_);
    } else {
        QPainterPath outline;
        outline.addRoundedRect(outer, reach, reach);
        painter.fillPath(outline, penColor_);
    }
    if (const QRectF face = Grown(box, -reach); face.isValid()) painter.fillRect(face, brushColor_);
    MarkChanged(outer);
}

void QImageCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const std::int64_t margin = Margin(penWidth_);
    const Box corners = Ordered(x1, y1, x2, y2);
    if (corners.right < -margin || corners.bottom < -margin || corners.left > Width() + margin ||
        corners.top > Height() + margin) {
        return;  // nothing of it would show
    }
    // Only a box far larger than any pip gets clamped, which keeps the path's numbers small.
    const auto far = [](std::int64_t v) { return std::clamp(v, -kFar, kFar); };
    const QRectF box =
        Between({far(corners.left), far(corners.top), far(corners.right), far(corners.bottom)});
    const double reach = PenReach();
    const QRectF outer = Grown(box, reach);
    FillEllipse(outer, penColor_);
    if (const QRectF face = Grown(box, -reach); face.isValid()) FillEllipse(face, brushColor_);
    MarkChanged(outer);
}

void QImageCanvas::FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    // Up to, not including, the second corner: pixels x1 to x2 - 1 and y1 to y2 - 1.
    const Box box = Clamped(x1, y1, x2, y2);
    const QRect area =
        QRect(QPoint(static_cast<int>(box.left), static_cast<int>(box.top)),
              QPoint(static_cast<int>(box.right - 1), static_cast<int>(box.bottom - 1)))
            .intersected(image_.rect());
    if (area.isEmpty()) return;
    Painter().fillRect(area, brushColor_);
    changed_ |= area;
}

const QImage& QImageCanvas::Image() const {
    ClosePainter();
    return image_;
}

QRect QImageCanvas::TakeChangedRect() {
    ClosePainter();
    return std::exchange(changed_, QRect());
}

QColor QImageCanvas::ToQColor(Color color) {
    return {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
}

QPainter& QImageCanvas::Painter() {
    if (!painter_.isActive()) painter_.begin(&image_);
    return painter_;
}

void QImageCanvas::ClosePainter() const {
    if (painter_.isActive()) painter_.end();
}

void QImageCanvas::FillEllipse(const QRectF& box, const QColor& color) {
    QPainterPath ellipse;
    ellipse.addEllipse(box);
    Painter().fillPath(ellipse, color);
}

double QImageCanvas::PenReach() const { return std::max(penWidth_, 1) / 2.0; }

QImageCanvas::Box QImageCanvas::Clamped(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                        std::int32_t y2) const {
    const std::int64_t margin = Margin(penWidth_);
    const auto clampX = [&](std::int64_t x) { return std::clamp(x, -margin, Width() + margin); };
    const auto clampY = [&](std::int64_t y) { return std::clamp(y, -margin, Height() + margin); };
    const Box box = Ordered(x1, y1, x2, y2);
    return {clampX(box.left), clampY(box.top), clampX(box.right), clampY(box.bottom)};
}

void QImageCanvas::MarkChanged(const QRectF& area) {
    changed_ |= area.toAlignedRect().intersected(image_.rect());
}
