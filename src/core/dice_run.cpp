#include "dice_run.h"

#include <cmath>
#include <optional>

#include "strtoint.h"

namespace {

constexpr std::int32_t kMinSide = 20;
constexpr std::int32_t kColorCount = 1 << 24;
constexpr std::int32_t kOutlineWidth = 3;

// 32-bit arithmetic that wraps on overflow instead of being undefined.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t WrappingSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// A drawn die has a side of at most 845 and at least -2^31 + 18, which keeps every pip
// coordinate well inside the 32-bit range.
std::int32_t Truncate(double value) { return static_cast<std::int32_t>(std::trunc(value)); }

void DrawPip(Canvas& canvas, double cx, double cy, double r) {
    canvas.Ellipse(Truncate(cx - r), Truncate(cy - r), Truncate(cx + r), Truncate(cy + r));
}

}  // namespace

TickResult Tick(Canvas& canvas, const Entries& entries, std::int32_t& P, std::int32_t& N,
                const RandomSource& random) {
    const std::int32_t W = canvas.Width();
    const std::int32_t H = canvas.Height();
    const std::int32_t X = random(W);
    const std::int32_t Y = random(H);  // the square's bottom edge

    const std::optional<std::int32_t> maxExtraSide = StrToInt(entries.maxExtraSide);
    if (!maxExtraSide) return TickResult::kEntryFailed;
    const std::int32_t A = WrappingAdd(random(*maxExtraSide), kMinSide);

    const std::optional<std::int32_t> count = StrToInt(entries.diceCount);
    if (!count) return TickResult::kEntryFailed;
    N = *count;

    // In 64 bits neither test can overflow. A side of zero or less always fits.
    if (std::int64_t{X} + A > W || std::int64_t{Y} - A < 0) return TickResult::kDidNotFit;

    canvas.SetBrushColor(random(kColorCount));
    canvas.SetPenWidth(kOutlineWidth);
    canvas.Rectangle(X, Y, WrappingAdd(X, A), WrappingSub(Y, A));
    canvas.SetPenColor(kBlack);
    canvas.SetBrushColor(kWhite);
    P = WrappingAdd(P, 1);

    // Three pips on the diagonal from the upper-left to the lower-right corner.
    const double r = A / 10.0;
    DrawPip(canvas, X + A * 0.5, Y - A * 0.5, r);
    DrawPip(canvas, X + A * 0.25, Y - (A * 0.25) * 3, r);
    DrawPip(canvas, X + (A * 0.25) * 3, Y - A * 0.25, r);

    return P == N ? TickResult::kRunComplete : TickResult::kDrawn;
}

void Clear(Canvas& canvas) {
    canvas.SetBrushColor(kWhite);
    canvas.FillRect(0, 0, canvas.Width(), canvas.Height());
}
