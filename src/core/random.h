// The program's one source of randomness: positions, side lengths and colours all come from it.
#pragma once

#include <cstdint>

// Draws the next number from the process-wide MT19937 generator, seeded with 0 on the first
// call and never again, so every run of the program sees the same sequence.
// Returns floor(u * n / 2^32) for the next 32-bit output u, after moving a negative n one step
// towards zero: 0..n-1 for n >= 1, always 0 for n = 0 or -1, n+1..0 for n <= -2.
// Every call consumes exactly one output, whatever n is.
std::int32_t Random(std::int32_t n);
