// The dice run: one die per timer tick until the requested number stands, and the clear command.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "canvas.h"
#include "random.h"

using RandomSource = std::function<std::int32_t(std::int32_t)>;

// The entry texts as they stand when a tick reads them.
struct Entries {
    std::u16string_view maxExtraSide;  // a die's side is 20 plus a random amount below this
    std::u16string_view diceCount;     // the run stops when this many dice have been drawn
};

enum class TickResult {
    kEntryFailed,  // an entry did not convert: the tick ended there, nothing else changed
    kDidNotFit,    // the square would leave the canvas: nothing drawn, P unchanged
    kDrawn,        // one more die
    kRunComplete,  // one more die, and P now equals N: the run stops
};

// One tick of a run. Draws X, Y and the side from `random`, re-reads N from the count entry,
// and draws a die showing three when the square fits the canvas, counting it in P.
// An entry that does not convert ends the tick where it is read; draws made before it stay
// consumed. P and N are the run's shared counters (dice drawn, dice requested).
TickResult Tick(Canvas& canvas, const Entries& entries, std::int32_t& P, std::int32_t& N,
                const RandomSource& random = Random);

// Paints the whole canvas white. Leaves the brush white, as any later drawing will expect.
void Clear(Canvas& canvas);
