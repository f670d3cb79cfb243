// Reads the number typed into an entry field.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Converts an entry's text to a signed 32-bit integer, or nothing when it does not have the form
//   [spaces and tabs] [+ or -] [$ x X 0x 0X hex | % binary | & octal] digits
// with at least one digit valid in the base, nothing after the last digit, and at most 255
// characters in all. Decimal values must lie in [-2^63, 2^63 - 1], other bases up to 2^64 - 1;
// the result is the low 32 bits of the (signed) value, read as a signed integer.
// Only the ASCII characters named above count: any other character fails the conversion.
std::optional<std::int32_t> StrToInt(std::u16string_view text);
