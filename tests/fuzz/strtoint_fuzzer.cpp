// Fuzzes the entry conversion two ways: raw UTF-16 text, which must never crash, hang or read
// out of bounds, and texts assembled from the grammar's parts, whose result is known in advance.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/strtoint.h"

namespace {

// Hands out the fuzzer's bytes one at a time; zeros once they run out.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Next() { return position_ < size_ ? data_[position_++] : 0; }
    std::size_t Left() const { return size_ - position_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

std::string Printable(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
            out += escape;
        }
    }
    return out;
}

void Expect(bool holds, const char* property, std::u16string_view text) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\ntext (%zu units): \"%s\"\n", property, text.size(),
                 Printable(text).c_str());
    std::abort();
}

std::optional<std::int32_t> Convert(const std::u16string& text) {
    // A buffer of exactly the text's size, so any read past its end is caught.
    const std::vector<char16_t> exact(text.begin(), text.end());
    return StrToInt(std::u16string_view(exact.data(), exact.size()));
}

// Arbitrary code units. Beyond not failing, a converted text fails with a blank after it, and
// converts to the same value with a blank before it while it stays within the length limit.
void FuzzRawText(Bytes& bytes) {
    std::u16string text;
    while (bytes.Left() >= 2) {
        const auto low = bytes.Next();
        text += static_cast<char16_t>(low | (bytes.Next() << 8));
    }
    const std::optional<std::int32_t> value = Convert(text);
    if (!value) return;
    Expect(text.size() <= 255, "a text over 255 units converted", text);
    Expect(!Convert(text + u' '), "a blank after the digits was accepted", text);
    if (text.size() < 255) {
        Expect(Convert(u'\t' + text) == value, "a leading blank changed the value", text);
    }
}

constexpr std::u16string_view kPrefixes[] = {u"", u"$", u"x", u"X", u"0x", u"0X", u"%", u"&"};

int BaseOf(std::u16string_view prefix) {
    if (prefix.empty()) return 10;
    if (prefix == u"%") return 2;
    if (prefix == u"&") return 8;
    return 16;
}

// Characters that can stand nowhere in a number, whatever the base: no digit, sign, blank or
// prefix, ASCII or not (Arabic-Indic three, fullwidth one, a right-to-left mark, NUL).
constexpr char16_t kStrays[] = {u'g',      u'G',      u'z',      u'.',      u',',
                                u'_',      u'\0',     u'\u0663', u'\uFF11', u'\u200F',
                                u'\u00A0', u'\u0130', u'\uFFFF'};

// The first character that is no digit in the base.
char16_t DigitBeyond(int base) {
    if (base == 16) return u'g';
    if (base == 10) return u'a';
    return static_cast<char16_t>(u'0' + base);
}

enum class Fault { None, Stray, DigitBeyondBase, TrailingBlank, NoDigits, ZeroPadding, WrongBlank };

// Whitespace that is not a blank to the conversion: only spaces and tabs are.
constexpr char16_t kWrongBlanks[] = {u'\n', u'\r', u'\v', u'\f', u'\u00A0', u'\u3000', u'\u2003'};

// Digits of a magnitude near a limit the conversion must get exactly right: 2^k + delta for
// k of 31, 32, 63 or 64 and delta from -3 to 3.
std::string DigitsNearALimit(Bytes& bytes, int base) {
    __extension__ using Wide = unsigned __int128;  // 2^64 + 3 needs more than 64 bits
    constexpr int kPowers[] = {31, 32, 63, 64};
    Wide magnitude = Wide{1} << kPowers[bytes.Next() % 4];
    magnitude = magnitude + bytes.Next() % 7 - 3;
    const auto wideBase = static_cast<Wide>(base);
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[static_cast<int>(magnitude % wideBase)]);
        magnitude /= wideBase;
    } while (magnitude != 0);
    return digits;
}

// A text built from blanks, a sign, a prefix and digits of the prefix's base, maybe with one
// fault; the standard library's from_chars, on the digits alone, gives the expected magnitude.
void FuzzAssembledText(Bytes& bytes) {
    std::u16string text;
    const int blanks = bytes.Next() % 4;
    for (int i = 0; i < blanks; ++i) text += (bytes.Next() & 1) ? u' ' : u'\t';
    const int signChoice = bytes.Next() % 3;
    const bool negative = signChoice == 2;
    if (signChoice != 0) text += negative ? u'-' : u'+';
    const std::u16string_view prefix = kPrefixes[bytes.Next() % std::size(kPrefixes)];
    text += prefix;
    const int base = BaseOf(prefix);

    const auto fault = static_cast<Fault>(bytes.Next() % 8 < 3 ? 0 : bytes.Next() % 7);
    if (fault == Fault::WrongBlank) {
        text.insert(bytes.Next() % (blanks + 1), 1,
                    kWrongBlanks[bytes.Next() % std::size(kWrongBlanks)]);
    }
    std::string digits;  // ASCII, for from_chars
    if (fault == Fault::NoDigits) {
        // the text ends after the sign or the prefix
    } else if (bytes.Next() % 4 == 0) {
        digits = DigitsNearALimit(bytes, base);
    } else {
        const std::size_t count = 1 + bytes.Next() % 70;
        constexpr char kDigits[] = "0123456789abcdef";
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t b = bytes.Next();
            const char digit = kDigits[b % base];
            digits += (b & 0x80) && digit >= 'a' ? static_cast<char>(digit - 'a' + 'A') : digit;
        }
    }
    if (fault == Fault::ZeroPadding) {
        // Up to a few units either side of the 255-unit limit.
        const std::size_t target = 250 + bytes.Next() % 10;
        const std::size_t used = text.size() + digits.size();
        if (used < target) digits.insert(0, target - used, '0');
    }
    std::u16string body(digits.begin(), digits.end());
    const std::size_t at = body.empty() ? 0 : bytes.Next() % (body.size() + 1);
    if (fault == Fault::Stray) body.insert(at, 1, kStrays[bytes.Next() % std::size(kStrays)]);
    if (fault == Fault::DigitBeyondBase) body.insert(at, 1, DigitBeyond(base));
    if (fault == Fault::TrailingBlank) body += (bytes.Next() & 1) ? u' ' : u'\t';
    text += body;

    std::optional<std::int32_t> expected;
    const bool wellFormed = fault == Fault::None || fault == Fault::ZeroPadding;
    if (wellFormed && !digits.empty() && text.size() <= 255) {
        std::uint64_t magnitude = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
        Expect(end == digits.data() + digits.size(), "test fault: digits not all read", text);
        constexpr std::uint64_t kInt64Max = 0x7FFF'FFFF'FFFF'FFFF;
        const bool inRange =
            error == std::errc() && (base != 10 || magnitude <= kInt64Max + (negative ? 1 : 0));
        if (inRange) {
            const std::uint64_t value = negative ? 0 - magnitude : magnitude;
            expected = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        }
    }
    const std::optional<std::int32_t> actual = Convert(text);
    Expect(actual.has_value() == expected.has_value(),
           expected ? "a well-formed text in range failed" : "a text that must fail converted",
           text);
    Expect(actual == expected, "converted to the wrong value", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, size);
    if (bytes.Next() & 1) {
        FuzzAssembledText(bytes);
    } else {
        FuzzRawText(bytes);
    }
    return 0;
}
