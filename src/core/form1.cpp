/*
 * Works out where labels go and how many ticks are owed, and drives a run by passing the canvas,
 * entries and shared counters to Tick. PlaceLabel relies on LabelIndent and LabelRoom, with text
 * sizes measured by the caller. The run's handlers switch the timer and leave one pending piece of
 * news, which newer news overwrites.
 */
#include "form1.h"

#include <algorithm>
#include <cmath>

// Label1 gets 35 + 845 + 4 - 872 = 12; Label2 starts at 904, already past the gap, so it gets 0.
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
    // Measured against the widened window, so the room holds at least the indent plus the widest
    // word.
    const std::int32_t room = LabelRoom(label, placed.windowWidth);
    placed.wrap = placed.indent + text.width > room;
    placed.place.width = placed.wrap ? room : placed.indent + text.width;
    placed.place.height = std::max(
        designed.height, placed.wrap ? text.heightWrappedTo(room - placed.indent) : text.height);
    return placed;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a time and a count, a double and an integer
std::int64_t TicksDue(double elapsedMs, std::int64_t ticksRun) {
    // A clock read wrong (negative, not a number) owes nothing.
    if (!(elapsedMs >= 0)) return 0;
    // At 1500 ms this gives 2, at 1499 ms still 1.
    const double due = std::floor(elapsedMs / form1::kTimer1Interval + 0.5);
    constexpr double kMost = 1e15;  // thirty million years of ticks: any clock beyond is wrong
    // The cap must precede the cast: converting a double beyond the 64-bit range is undefined.
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(std::min(due, kMost)) - ticksRun);
}

RunNews::RunNews(std::string_view text) : length_(std::min(text.size(), text_.size())) {
    std::copy_n(text.begin(), length_, text_.begin());
}

RunNews::RunNews(std::string_view text, std::int32_t count) : RunNews(text) {
    std::array<char, 12> digits{};
    auto* first = digits.end();
    // Widened before negating, so -2147483648 becomes 2147483648 without overflow.
    auto rest = static_cast<std::uint32_t>(count < 0 ? -static_cast<std::int64_t>(count) : count);
    // Runs at least once, so a count of zero still yields a digit.
    do {
        *--first = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (count < 0) *--first = '-';
    const auto size =
        std::min(static_cast<std::size_t>(digits.end() - first), text_.size() - length_);
    std::copy_n(first, size, text_.begin() + static_cast<std::ptrdiff_t>(length_));
    length_ += size;
}

void Form1Run::Button1Click() {
    Timer1_.SetEnabled(true);
    P_ = 0;
    news_ = RunNews(news::kStarted);
}

void Form1Run::Button2Click(Canvas& canvas) { Clear(canvas); }

void Form1Run::Timer1Timer(Canvas& canvas, const Entries& entries, const RandomSource& random) {
    const TickResult result = Tick(canvas, entries, P_, N_, random);
    if (result == TickResult::kRunComplete) {
        Timer1_.SetEnabled(false);
        news_ = RunNews(news::kEnded, P_);
    } else if (result == TickResult::kDrawn && P_ % kNewsEvery == 0) {
        // Requiring kDrawn keeps a die that did not fit from repeating the news while P_ stays at
        // 10.
        news_ = RunNews(news::kDrawn, P_);
    }
}
