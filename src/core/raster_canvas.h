// The dice run's canvas as plain pixels in memory, drawn without any toolkit, so every platform
// shows the very same picture.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"

// A rectangle of pixels: its top-left pixel and its size. Empty when either side is 0.
struct PixelRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Starts all black, with a black pen of width 1 and a white brush. Each pixel holds the bytes
// red, green, blue and 255 in that order in memory, as a browser's canvas and QImage's RGBX8888
// take them. Shapes are aliased: a pixel is the shape's when its centre lies inside the shape,
// so shapes are exactly symmetric. Remembers the bounding rectangle of what it has drawn until
// TakeChangedArea(), so a view repaints only that; a new canvas counts as changed all over.
class RasterCanvas : public Canvas {
public:
    RasterCanvas(std::int32_t width, std::int32_t height);
    // A copy would draw on the same pixels where they are someone else's.
    RasterCanvas(const RasterCanvas&) = delete;
    RasterCanvas(RasterCanvas&&) = delete;
    RasterCanvas& operator=(const RasterCanvas&) = delete;
    RasterCanvas& operator=(RasterCanvas&&) = delete;
    ~RasterCanvas() override = default;

    std::int32_t Width() const override { return width_; }
    std::int32_t Height() const override { return height_; }

    void SetBrushColor(Color color) override;
    void SetPenColor(Color color) override;
    void SetPenWidth(std::int32_t width) override;

    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;

    // Row after row from the top, Width() pixels a row, no padding.
    const std::uint32_t* Pixels() const { return pixels_; }
    // The part drawn on since the last call, within the canvas; then forgets it.
    PixelRect TakeChangedArea();

protected:
    // Draws on width × height pixels that the caller owns and keeps while the canvas lives,
    // filling them black first; on pixels of its own where `pixels` is null.
    RasterCanvas(std::int32_t width, std::int32_t height, std::uint32_t* pixels);

private:
    // Coordinates doubled, so that the centre of a box and its half sides are whole numbers.
    struct Shape {
        std::int64_t centreX = 0;    // x1 + x2
        std::int64_t centreY = 0;    // y1 + y2
        std::int64_t halfWidth = 0;  // |x2 - x1|
        std::int64_t halfHeight = 0;
    };
    // The box between two corners.
    static Shape Between(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    // The shape grown (or, for a negative `by`, shrunk) by `by` / 2 on every side.
    static Shape Grown(Shape shape, std::int64_t by);
    // Fills each row the shape reaches: `reach(dy)` gives, for a row at doubled distance dy from
    // the centre, the largest doubled distance from the centre that a pixel of it may have, or -1.
    template <class Reach>
    void FillRows(const Shape& shape, std::uint32_t pixel, Reach reach);
    void FillEllipse(const Shape& shape, std::uint32_t pixel);
    void FillRoundedRect(const Shape& shape, std::int64_t radius, std::uint32_t pixel);
    std::uint32_t* At(std::int64_t x, std::int64_t y);
    void MarkChanged(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    std::int64_t PenWidth() const;

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<std::uint32_t> ownPixels_;  // unless the pixels are the caller's
    std::uint32_t* pixels_ = nullptr;
    std::uint32_t pen_ = 0;
    std::uint32_t brush_ = 0;
    std::int32_t penWidth_ = 1;
    // Corners of the changed part, inclusive; left > right when nothing changed.
    std::int32_t changedLeft_ = 0;
    std::int32_t changedTop_ = 0;
    std::int32_t changedRight_ = -1;
    std::int32_t changedBottom_ = -1;
};
