// The dice run's canvas over a QImage, drawn with QPainter, aliased, colours put down as they are.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>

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
    // A rectangle by its corners, wide enough for any sum of two coordinates.
    struct Box {
        std::int64_t left = 0;
        std::int64_t top = 0;
        std::int64_t right = 0;
        std::int64_t bottom = 0;
    };
    static Box Ordered(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    // A corner (x, y) is the centre of pixel (x, y); to QPainter that is (x + 0.5, y + 0.5).
    static QRectF Between(const Box& box);

    QPainter& Painter();
    void ClosePainter() const;
    void FillEllipse(const QRectF& box, const QColor& color);
    // Half the pen's width: how far its band reaches to either side of a shape's edge.
    double PenReach() const;
    // The box between two corners, its edges pushed no further than just beyond the image, so
    // huge shapes keep the same visible part and never overflow QRect.
    Box Clamped(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const;
    void MarkChanged(const QRectF& area);

    QImage image_;
    QColor penColor_ = Qt::black;
    QColor brushColor_ = Qt::white;
    std::int32_t penWidth_ = 1;
    QRect changed_;
    // Opening a painter costs about as much as drawing a pip, so it stays open between shapes.
    // Declared after the image, so it closes before the image goes.
    mutable QPainter painter_;
};
