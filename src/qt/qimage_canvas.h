// The dice run's canvas, drawing straight into a QImage's pixels.
#pragma once

#include <QImage>
#include <QRect>

#include "core/raster_canvas.h"

// The image owns the pixels, so a copy of Image() stays valid after the canvas is gone; while the
// canvas lives, such a copy shows its later drawing too (copy() keeps a picture as it is).
class QImageCanvas final : public RasterCanvas {
public:
    QImageCanvas(std::int32_t width, std::int32_t height);

    // The picture as drawn so far.
    const QImage& Image() const { return image_; }
    // The part of the image drawn on since the last call; then forgets it.
    QRect TakeChangedRect();

private:
    explicit QImageCanvas(QImage image);

    QImage image_;
};
