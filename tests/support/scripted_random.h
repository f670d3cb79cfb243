// A random source for tests and benchmarks that hands out given numbers instead of drawing them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/dice_run.h"

// Hands out its results in order, starting over once they are used up, and notes the argument
// of every draw. Source() refers to this object, which must outlive the ticks that use it.
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::vector<std::int32_t> results = {})
        : results_(std::move(results)) {}

    // New results from the start, and no draws noted yet.
    void Script(std::vector<std::int32_t> results) {
        results_ = std::move(results);
        next_ = 0;
        arguments_.clear();
    }

    RandomSource Source() {
        return [this](std::int32_t n) {
            arguments_.push_back(n);
            // A mistake in the test itself; it ends the test program, which also builds where
            // there are no exceptions (WebAssembly).
            if (results_.empty()) {
                std::fputs("ScriptedRandom: a draw with no results scripted\n", stderr);
                std::abort();
            }
            return results_[next_++ % results_.size()];
        };
    }

    const std::vector<std::int32_t>& Arguments() const { return arguments_; }

private:
    std::vector<std::int32_t> results_;
    std::size_t next_ = 0;
    std::vector<std::int32_t> arguments_;
};
