// The dice run's canvas, its pixels seen through a QImage without being copied.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include "core/raster_canvas.h"

class QImageCanvas final : public RasterCanvas {
public:
    QImageCanvas(std::int32_t width, std::int32_t height);
    // The image shows this canvas's own pixels, which a copy would not share.
    QImageCanvas(const QImageCanvas&) = delete;
    QImageCanvas(QImageCanvas&&) = delete;
    QImageCanvas& operator=(const QImageCanvas&) = delete;
    QImageCanvas& operator=(QImageCanvas&&) = delete;
    ~QImageCanvas() override = default;

    // The picture as drawn so far; it follows every later drawing call.
    const QImage& Image() const { return image_; }
    // The part of the image drawn on since the last call; then forgets it.
    QRect TakeChangedRect();

    static QColor ToQColor(Color color);

private:
    QImage image_;
};
