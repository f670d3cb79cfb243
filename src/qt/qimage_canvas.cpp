#include "qimage_canvas.h"

#include <utility>

namespace {

// The canvas's bytes, red, green, blue and 255, are what QImage calls RGBX8888; its rows of
// 32-bit pixels need no padding.
std::uint32_t* PixelsOf(QImage& image) {
    return static_cast<std::uint32_t*>(static_cast<void*>(image.bits()));
}

}  // namespace

QImageCanvas::QImageCanvas(std::int32_t width, std::int32_t height)
    : QImageCanvas(QImage(width, height, QImage::Format_RGBX8888)) {}

// The image is new and not shared, so bits() hands over its own pixels, which moving the image
// into image_ keeps.
QImageCanvas::QImageCanvas(QImage image)
    : RasterCanvas(image.width(), image.height(), PixelsOf(image)), image_(std::move(image)) {}

QRect QImageCanvas::TakeChangedRect() {
    const PixelRect area = TakeChangedArea();
    return area.IsEmpty() ? QRect() : QRect(area.x, area.y, area.width, area.height);
}
