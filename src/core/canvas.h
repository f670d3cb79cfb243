// What the dice run needs of a drawing surface, so the run can be tested without a window.
#pragma once

#include <cstdint>

// A 24-bit RGB colour: red in the low byte, green in the middle byte, blue in the high byte.
using Color = std::int32_t;
inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;

// A bitmap with a pen (colour, width; solid, round caps and joins) and a brush (colour; solid).
// Pen and brush keep their settings from one drawing call to the next. Corners may come in
// either order, and whatever falls outside the bitmap is clipped.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;

    virtual void SetBrushColor(Color color) = 0;
    virtual void SetPenColor(Color color) = 0;
    virtual void SetPenWidth(std::int32_t width) = 0;

    // Outlines the rectangle between the corners with the pen and fills it with the brush.
    virtual void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    // Outlines the ellipse inscribed in the box with the pen and fills it with the brush.
    virtual void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    // Fills the rectangle from (x1, y1) up to, not including, (x2, y2) with the brush alone.
    virtual void FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
};
