#include "qimage_canvas.h"

#include <QBrush>
#include <QPen>
#include <algorithm>
#include <utility>

namespace {

// Far enough beyond the image that no outline drawn there reaches back into it.
std::int64_t Margin(std::int32_t penWidth) { return std::int64_t{std::max(penWidth, 0)} + 2; }

constexpr std::int64_t kFar = std::int64_t{1} << 24;

}  // namespace

QImageCanvas::QImageCanvas(std::int32_t width, std::int32_t height)
    : image_(width, height, QImage::Format_RGB32), changed_(image_.rect()) {
    image_.fill(Qt::black);
}

std::int32_t QImageCanvas::Width() const { return image_.width(); }
std::int32_t QImageCanvas::Height() const { return image_.height(); }

void QImageCanvas::SetBrushColor(Color color) { brushColor_ = ToQColor(color); }
void QImageCanvas::SetPenColor(Color color) { penColor_ = ToQColor(color); }
void QImageCanvas::SetPenWidth(std::int32_t width) { penWidth_ = width; }

void QImageCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const QRect box = Clamped(x1, y1, x2, y2);
    Painter().drawRect(box);
    MarkChanged(box);
}

void QImageCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const std::int64_t margin = Margin(penWidth_);
    const std::int64_t left = std::min(x1, x2);
    const std::int64_t right = std::max(x1, x2);
    const std::int64_t top = std::min(y1, y2);
    const std::int64_t bottom = std::max(y1, y2);
    if (right < -margin || bottom < -margin || left > Width() + margin || top > Height() + margin) {
        return;  // nothing of it would show
    }
    // Only a box far larger than any pip gets clamped, which keeps QRect from overflowing.
    const auto far = [](std::int64_t v) { return std::clamp(v, -kFar, kFar); };
    const QRect box = Between(far(left), far(top), far(right), far(bottom));
    Painter().drawEllipse(box);
    MarkChanged(box);
}

void QImageCanvas::FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const QRect area = Clamped(x1, y1, x2, y2).intersected(image_.rect());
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
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QPainter& QImageCanvas::Painter() {
    if (!painter_.isActive()) painter_.begin(&image_);
    painter_.setPen(QPen(penColor_, penWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.setBrush(brushColor_);
    return painter_;
}

void QImageCanvas::ClosePainter() const {
    if (painter_.isActive()) painter_.end();
}

QRect QImageCanvas::Clamped(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                            std::int64_t y2) const {
    const std::int64_t margin = Margin(penWidth_);
    const auto clampX = [&](std::int64_t x) { return std::clamp(x, -margin, Width() + margin); };
    const auto clampY = [&](std::int64_t y) { return std::clamp(y, -margin, Height() + margin); };
    return Between(clampX(std::min(x1, x2)), clampY(std::min(y1, y2)), clampX(std::max(x1, x2)),
                   clampY(std::max(y1, y2)));
}

QRect QImageCanvas::Between(std::int64_t left, std::int64_t top, std::int64_t right,
                            std::int64_t bottom) {
    // QPainter outlines a QRect along its left and top edges and one past its right and bottom
    // ones, and fills from the first up to the second: edges at left, right, top and bottom.
    return QRect(QPoint(static_cast<int>(left), static_cast<int>(top)),
                 QPoint(static_cast<int>(right - 1), static_cast<int>(bottom - 1)));
}

void QImageCanvas::MarkChanged(const QRect& shape) {
    const int reach = penWidth_ / 2 + 1;
    changed_ |= shape.adjusted(-reach, -reach, reach + 1, reach + 1).intersected(image_.rect());
}
