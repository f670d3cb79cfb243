#include "form1.h"

#include <algorithm>

std::int32_t LabelIndent(const Control& label) {
    return std::max(0, form1::kImage1.place.Right() + kLabelGap - label.place.left);
}

std::int32_t LabelRoom(const Control& label, std::int32_t windowWidth) {
    return windowWidth - kLabelGap - label.place.left;
}

LabelPlacement PlaceLabel(const Control& label, std::int32_t windowWidth, const LabelText& text) {
    const Place& designed = label.place;
    LabelPlacement placed{designed, LabelIndent(label), false, windowWidth};
    if (placed.indent + text.width <= designed.width && text.height <= designed.height) {
        return placed;
    }
    placed.windowWidth =
        std::max(windowWidth, designed.left + placed.indent + text.widestWord + kLabelGap);
    const std::int32_t room = LabelRoom(label, placed.windowWidth);
    placed.wrap = placed.indent + text.width > room;
    placed.place.width = placed.wrap ? room : placed.indent + text.width;
    placed.place.height = std::max(
        designed.height, placed.wrap ? text.heightWrappedTo(room - placed.indent) : text.height);
    return placed;
}

void Form1Run::Button1Click() {
    Timer1_.SetEnabled(true);
    P_ = 0;
}

void Form1Run::Button2Click(Canvas& canvas) { Clear(canvas); }

void Form1Run::Timer1Timer(Canvas& canvas, const Entries& entries, const RandomSource& random) {
    if (Tick(canvas, entries, P_, N_, random) == TickResult::kRunComplete)
        Timer1_.SetEnabled(false);
}
