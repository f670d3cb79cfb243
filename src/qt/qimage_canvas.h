// The dice run's canvas over a QImage, drawn with QPainter, aliased, colours put down as they are.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include "core/canvas.h"

// Starts all black, with a black pen of width 1 and a white brush. Remembers the bounding
// rectangle of what it has drawn until TakeChangedRect(), so a view repaints only that; a new
// canvas counts as changed all over. The shapes of one handler share one open painter, which
// TakeChangedRect() and Image() close.
class QImageCanvas final : public Canvas {
public:
    QImageCanvas(std::int32_t width, std::int32_t height);

    std::int32_t Width() const override;
    std::int32_t Height() const override;

    void SetBrushColor(Color color) override;
    void SetPenColor(Color color) override;
    void SetPenWidth(std::int32_t width) override;

    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;

    // The picture as drawn so far.
    const QImage& Image() const;
    // The part of the image drawn on since the last call, clipped to the image; then forgets it.
    QRect TakeChangedRect();

    static QColor ToQColor(Color color);

private:
    // The painter, open on the image, with the current pen and brush.
    QPainter& Painter();
    void ClosePainter() const;
    // The rectangle between two corners, its edges pushed no further than just beyond the
    // image, so huge shapes keep the same visible part and never overflow QRect.
    QRect Clamped(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) const;
    static QRect Between(std::int64_t left, std::int64_t top, std::int64_t right,
                         std::int64_t bottom);
    void MarkChanged(const QRect& shape);

    QImage image_;
    QColor penColor_ = Qt::black;
    QColor brushColor_ = Qt::white;
    std::int32_t penWidth_ = 1;
    QRect changed_;
    // Opening a painter costs about as much as drawing a pip, so it stays open between shapes.
    // Declared after the image, so it closes before the image goes.
    mutable QPainter painter_;
};
