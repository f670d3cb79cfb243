#include "qimage_canvas.h"

namespace {

// The canvas's own bytes, red, green, blue and 255, are what QImage calls RGBX8888.
QImage View(const RasterCanvas& canvas) {
    return {static_cast<const uchar*>(static_cast<const void*>(canvas.Pixels())), canvas.Width(),
            canvas.Height(), qsizetype{canvas.Width()} * 4, QImage::Format_RGBX8888};
}

}  // namespace

QImageCanvas::QImageCanvas(std::int32_t width, std::int32_t height)
    : RasterCanvas(width, height), image_(View(*this)) {}

QRect QImageCanvas::TakeChangedRect() {
    const PixelRect area = TakeChangedArea();
    return area.IsEmpty() ? QRect() : QRect(area.x, area.y, area.width, area.height);
}

QColor QImageCanvas::ToQColor(Color color) {
    return {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
}
