// A long run of ticks on the real canvas with hostile entries, checking after every tick that P
// and N are what the rules make them, and that memory stays flat.
// Usage: soak [TICKS [ALLOWED_GROWTH_KIB]]   (defaults: 1000000 ticks, 4096 KiB)
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/dice_run.h"
#include "core/random.h"
#include "qt/qimage_canvas.h"

namespace {

// One text that either entry may hold. An empty value means that the conversion must fail, so the
// tick has to end at that entry.
struct HostileEntry {
    std::u16string text;
    std::optional<std::int32_t> value;  // what the entry converts to, worked out by hand
};

constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();

// A decimal number must fit a signed 64-bit integer, and its low 32 bits are the result:
// 4294967316 is 2^32 + 20 and gives 20, while the low half of -9223372036854775808 is all zeros
// and gives 0. The other bases may fill all 64 bits, so $FFFFFFFFFFFFFFFF gives -1 where
// 18446744073709551615 fails. The text with a NUL inside is built with its length, 3, because a
// bare literal would end at the NUL.
std::vector<HostileEntry> HostileEntries() {
    return {
        {u"", {}},
        {u"   ", {}},
        {u" \t ", {}},
        {std::u16string(253, u'0') + u"30", 30},  // 255 units: the longest that converts
        {std::u16string(254, u'0') + u"30", {}},
        {std::u16string(32767, u'9'), {}},  // as long as an entry can hold
        {u"\u0663", {}},                    // Arabic-Indic three
        {u"\uFF11\uFF12", {}},              // fullwidth 12
        {std::u16string(u"1\0"
                        "2",
                        3),
         {}},
        {u"\u200F12", {}},
        {u"12\u200E", {}},
        {u"\u202E21", {}},
        {u"$", {}},
        {u"x", {}},
        {u"X", {}},
        {u"0x", {}},
        {u"0X", {}},
        {u"%", {}},
        {u"&", {}},
        {u"-", {}},
        {u"+$", {}},
        {u"$1F", 31},
        {u"x1f", 31},
        {u"X1F", 31},
        {u"0x1F", 31},
        {u"0X1f", 31},
        {u"%11001", 25},
        {u"&17", 15},
        {u"-$10", -16},
        {u" 12", 12},
        {u"12 ", {}},
        {u"08", 8},
        {u"0", 0},
        {u"-1", -1},
        {u"-2", -2},
        {u"-21", -21},
        {u"-100000", -100000},
        {u"30", 30},
        {u"845", 845},
        {u"2147483647", 2147483647},
        {u"2147483648", kMin32},
        {u"-2147483648", kMin32},
        {u"-2147483649", 2147483647},
        {u"9223372036854775807", -1},
        {u"9223372036854775808", {}},
        {u"-9223372036854775808", 0},
        {u"-9223372036854775809", {}},
        {u"18446744073709551615", {}},
        {u"18446744073709551616", {}},
        {u"$FFFFFFFFFFFFFFFF", -1},
        {u"$10000000000000000", {}},
        {u"4294967316", 20},
        {u"%" + std::u16string(64, u'1'), -1},
        {u"%1" + std::u16string(64, u'0'), {}},
        // Small counts, so that runs keep completing and the stop rule is exercised.
        {u"1", 1},
        {u"2", 2},
        {u"3", 3},
        {u"5", 5},
        {u"10", 10},
    };
}

// The highest resident size so far, which Linux reports in KiB. It never falls, so two readings
// differ only if the peak rose between them.
long PeakRssKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One call to the random source: the range the tick asked for and the number it got back.
struct Draw {
    std::int32_t range;
    std::int32_t value;
};

// Ends the program at the first broken rule, so code after a check may index the draws that the
// check has counted. It prints the entries' lengths, not their texts, which run to 32767 units.
[[noreturn]] void Fail(long tick, const char* what, const HostileEntry& side,
                       const HostileEntry& count) {
    std::fprintf(stderr, "tick %ld: %s (side entry of %zu units, count entry of %zu units)\n", tick,
                 what, side.text.size(), count.text.size());
    std::exit(1);
}

}  // namespace

int main(int argc, char* argv[]) {
    const long ticks = argc > 1 ? std::atol(argv[1]) : 1000000;
    const long allowedGrowthKib = argc > 2 ? std::atol(argv[2]) : 4096;
    const std::vector<HostileEntry> entries = HostileEntries();

    QImageCanvas canvas(845, 480);
    std::vector<Draw> draws;
    // A tick that passes the checks makes at most four draws, and clear() keeps the capacity, so
    // recording them allocates nothing inside the measured loop.
    draws.reserve(8);
    const RandomSource recordingRandom = [&draws](std::int32_t range) {
        const std::int32_t value = Random(range);
        draws.push_back({range, value});
        return value;
    };
    std::mt19937 chooser(20261216);  // picks entries and clicks; apart from the program's source
    std::uniform_int_distribution<std::size_t> pick(0, entries.size() - 1);
    std::int32_t P = 0;
    std::int32_t N = 0;
    long drawn = 0;
    long completed = 0;
    long failed = 0;
    long startRss = 0;
    // The baseline is read after a tenth of the run, but no later than tick 10000, so memory taken
    // on first use does not count as growth. The default 1000000 ticks read it at tick 10000.
    const long warmUp = std::min(ticks / 10, 10000L);

    for (long tick = 0; tick < ticks; ++tick) {
        if (tick == warmUp) startRss = PeakRssKib();
        const HostileEntry& side = entries[pick(chooser)];
        const HostileEntry& count = entries[pick(chooser)];
        if (chooser() % 1000 == 0) Clear(canvas);
        if (chooser() % 100 == 0) P = 0;  // a click on "kocka" between ticks
        // Drops what Clear or the canvas's creation marked as changed, so that the rectangle read
        // after the tick tells of the tick alone.
        canvas.TakeChangedRect();

        const std::int32_t oldP = P;
        const std::int32_t oldN = N;
        draws.clear();
        const TickResult result = Tick(canvas, {side.text, count.text}, P, N, recordingRandom);
        const bool changed = !canvas.TakeChangedRect().isEmpty();

        if (draws.size() < 2 || draws[0].range != 845 || draws[1].range != 480) {
            Fail(tick, "X and Y not drawn from the canvas size", side, count);
        }
        // N is left out: a failing entry must keep the old N, but a die that does not fit is found
        // only after N has taken the count entry's value.
        const auto unchanged = [&](std::size_t expectedDraws) {
            return result != TickResult::kDrawn && result != TickResult::kRunComplete &&
                   draws.size() == expectedDraws && P == oldP && !changed;
        };
        if (!side.value) {
            if (result != TickResult::kEntryFailed || !unchanged(2) || N != oldN) {
                Fail(tick, "a failing side entry did more than draw X and Y", side, count);
            }
            ++failed;
            continue;
        }
        if (draws.size() < 3 || draws[2].range != *side.value) {
            Fail(tick, "the side was not drawn from the side entry", side, count);
        }
        if (!count.value) {
            if (result != TickResult::kEntryFailed || !unchanged(3) || N != oldN) {
                Fail(tick, "a failing count entry did more than draw the side", side, count);
            }
            ++failed;
            continue;
        }
        if (N != *count.value) Fail(tick, "N is not the count entry", side, count);
        const std::int32_t X = draws[0].value;
        const std::int32_t Y = draws[1].value;
        const std::int64_t A = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(draws[2].value) + 20U);  // wraps, as the rules say
        // A is 64 bits wide, so neither sum can overflow. With X = 100, Y = 200 and a draw of 7, A
        // is 27 and the far edges are 127 and 173, which fit. A negative A, such as -2147483636
        // after wrapping, fits as well, since it moves both sums away from their limits.
        if (X + A > 845 || Y - A < 0) {
            if (result != TickResult::kDidNotFit || !unchanged(3)) {
                Fail(tick, "a square that does not fit changed something", side, count);
            }
            continue;
        }
        if (draws.size() != 4 || draws[3].range != (1 << 24) || !changed || P != oldP + 1) {
            Fail(tick, "a square that fits was not drawn and counted", side, count);
        }
        ++drawn;
        // Only equality ends a run. N changes with the count entry from tick to tick, so P can
        // pass it: with P at 2 after this die, a count of 2 completes the run and a count of 1
        // does not.
        if ((P == N) != (result == TickResult::kRunComplete)) {
            Fail(tick, "the stop rule did not follow P = N", side, count);
        }
        if (result == TickResult::kRunComplete) {
            ++completed;
            P = 0;  // the timer is off now; "kocka" starts the next run
        }
    }

    const long endRss = PeakRssKib();
    std::printf("%ld ticks: %ld dice drawn, %ld runs completed, %ld ticks ended by an entry\n",
                ticks, drawn, completed, failed);
    std::printf("peak RSS after %ld ticks: %ld KiB; at the end: %ld KiB\n", warmUp, startRss,
                endRss);
    if (endRss - startRss > allowedGrowthKib) {
        std::fprintf(stderr, "memory grew by %ld KiB, more than %ld KiB\n", endRss - startRss,
                     allowedGrowthKib);
        return 1;
    }
    return 0;
}
