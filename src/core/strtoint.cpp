#include "strtoint.h"

#include <cstddef>
#include <limits>

namespace {

constexpr std::size_t kMaxLength = 255;

// The value of a digit character in any base up to 16; 16 for a character that is no digit.
unsigned DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return static_cast<unsigned>(c - u'0');
    if (c >= u'A' && c <= u'F') return static_cast<unsigned>(c - u'A' + 10);
    if (c >= u'a' && c <= u'f') return static_cast<unsigned>(c - u'a' + 10);
    return 16;
}

// Consumes a base prefix at the front of text and returns the base it names (10 when none).
unsigned TakeBasePrefix(std::u16string_view& text) {
    if (text.starts_with(u"0x") || text.starts_with(u"0X")) {
        text.remove_prefix(2);
        return 16;
    }
    if (text.empty()) return 10;
    unsigned base = 10;
    switch (text.front()) {
        case u'$':
        case u'x':
        case u'X':
            base = 16;
            break;
        case u'%':
            base = 2;
            break;
        case u'&':
            base = 8;
            break;
        default:
            return 10;
    }
    text.remove_prefix(1);
    return base;
}

}  // namespace

std::optional<std::int32_t> StrToInt(std::u16string_view text) {
    if (text.size() > kMaxLength) return std::nullopt;

    const std::size_t firstNonBlank = text.find_first_not_of(u" \t");
    if (firstNonBlank == std::u16string_view::npos) return std::nullopt;
    text.remove_prefix(firstNonBlank);

    bool negative = false;
    if (text.front() == u'+' || text.front() == u'-') {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    const unsigned base = TakeBasePrefix(text);
    if (text.empty()) return std::nullopt;

    // Decimal is bounded by the signed 64-bit range, the other bases by the unsigned one.
    constexpr std::uint64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
    const std::uint64_t limit = base != 10 ? std::numeric_limits<std::uint64_t>::max()
                                : negative ? kInt64Max + 1
                                           : kInt64Max;
    std::uint64_t magnitude = 0;
    for (const char16_t c : text) {
        const unsigned digit = DigitValue(c);
        if (digit >= base) return std::nullopt;
        if (magnitude > (limit - digit) / base) return std::nullopt;
        magnitude = magnitude * base + digit;
    }
    // Unsigned arithmetic wraps, so negating and keeping the low 32 bits is well defined.
    const std::uint64_t value = negative ? 0 - magnitude : magnitude;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}
