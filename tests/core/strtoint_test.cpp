/*
 * These tables pin down how StrToInt turns UTF-16 text into a 32-bit number or into nothing. Rows
 * of text and expected result go through ExpectConversions, which calls StrToInt once for each.
 * Together they fix the grammar: blanks, then a sign, then a base prefix, then digits up to the
 * very end. They also fix the two range rules, a 64-bit limit on the value read and a cut to its
 * low 32 bits.
 */
#include "core/strtoint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

using namespace std::string_literals;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct Case {
    std::u16string text;
    std::optional<std::int32_t> expected;  // nothing: the conversion fails
};

void ExpectConversions(const std::initializer_list<Case>& cases) {
    for (const Case& c : cases) {
        // The size is printed because blanks and NULs are hard to see in the message. Narrowing to
        // char garbles characters outside ASCII, which affects only this trace.
        SCOPED_TRACE(::testing::Message() << "text of " << c.text.size() << " chars: \""
                                          << std::string(c.text.begin(), c.text.end()) << '"');
        EXPECT_EQ(StrToInt(c.text), c.expected);
    }
}

// Blanks here are spaces and tabs in any mix, and they come before the sign.
TEST(StrToInt, ReadsDecimalWithLeadingBlanksAndSign) {
    ExpectConversions({
        {u"0", 0},
        {u"12", 12},
        {u" 12", 12},
        {u"\t \t12", 12},
        {u"+12", 12},
        {u"-12", -12},
        {u"  -7", -7},
        {u"-0", 0},
        {u"08", 8},  // a leading zero does not mean octal
        {u"000000000000000000000000000000042", 42},
    });
}

// $, x and 0x mean hexadecimal, % binary and & octal. The sign stands before the prefix, so "-$10"
// is -16.
TEST(StrToInt, ReadsEveryBasePrefix) {
    ExpectConversions({
        {u"$1F", 31},
        {u"x1F", 31},
        {u"X1F", 31},
        {u"0x1F", 31},
        {u"0X1F", 31},
        {u"$1f", 31},
        {u"$aBc", 0xABC},
        {u"-$10", -16},
        {u"+x10", 16},
        {u" \t0x10", 16},
        {u"%101", 5},
        {u"-%1", -1},
        {u"&17", 15},
        {u"&0", 0},
    });
}

// Decimals must fit a signed 64-bit value, while the other bases may use all 64 bits before the
// sign is applied. So -(2^64 - 1) leaves 1 in the low 32 bits. Leading zeros do not count towards
// overflow.
TEST(StrToInt, KeepsTheLow32BitsOfAny64BitValue) {
    ExpectConversions({
        {u"2147483647", 2147483647},
        {u"-2147483648", kMin},
        {u"2147483648", kMin},
        {u"4294967295", -1},
        {u"4294967296", 0},
        {u"4294967316", 20},  // 2^32 + 20
        {u"-4294967316", -20},
        {u"9223372036854775807", -1},  // 2^63 - 1, the largest decimal
        {u"-9223372036854775808", 0},  // -2^63, the smallest decimal
        {u"$FFFFFFFFFFFFFFFF", -1},    // 2^64 - 1, the largest in the other bases
        {u"-$FFFFFFFFFFFFFFFF", 1},
        {u"$8000000000000000", 0},  // 2^63 is fine in hexadecimal
        {u"$0000000000000000000000000000000000000000000000000000001", 1},
        {u"%" + std::u16string(64, u'1'), -1},
        {u"&1777777777777777777777", -1},
    });
}

// The limits are tight: most rows lie just one past the largest or smallest value accepted above,
// such as 2^64 written in binary and octal.
TEST(StrToInt, FailsOnValuesBeyondTheirRange) {
    ExpectConversions({
        {u"9223372036854775808", std::nullopt},
        {u"-9223372036854775809", std::nullopt},
        {u"99999999999999999999999", std::nullopt},
        {u"$10000000000000000", std::nullopt},  // 2^64
        {u"-$10000000000000000", std::nullopt},
        {u"%1" + std::u16string(64, u'0'), std::nullopt},
        {u"&2000000000000000000000", std::nullopt},
    });
}

// A prefix without digits fails, so "0x" is not read as a zero. Only a single zero may stand
// before the x, and blanks are allowed in front but not behind.
TEST(StrToInt, FailsWithoutDigitsOrWithAnythingAfterThem) {
    ExpectConversions({
        {u"", std::nullopt},     {u" ", std::nullopt},    {u" \t ", std::nullopt},
        {u"+", std::nullopt},    {u"-", std::nullopt},    {u"$", std::nullopt},
        {u"x", std::nullopt},    {u"0x", std::nullopt},   {u"-0X", std::nullopt},
        {u"%", std::nullopt},    {u"&", std::nullopt},    {u"12 ", std::nullopt},
        {u"12\t", std::nullopt}, {u"1 2", std::nullopt},  {u"- 1", std::nullopt},
        {u"+-1", std::nullopt},  {u"--1", std::nullopt},  {u"$-1", std::nullopt},
        {u"0x$1", std::nullopt}, {u"00x1", std::nullopt}, {u"12a", std::nullopt},
        {u"1.5", std::nullopt},  {u"1e3", std::nullopt},  {u"$G", std::nullopt},
        {u"%2", std::nullopt},   {u"&8", std::nullopt},   {u"abc", std::nullopt},
    });
}

TEST(StrToInt, CountsOnlyAsciiBlanksSignsPrefixesAndDigits) {
    // The s suffix keeps an embedded NUL in the string; without it the text would end there and
    // "12" would convert. The literals are split after \0 because a digit right behind it would
    // join the octal escape, turning \012 into a newline.
    ExpectConversions({
        {u"\n12", std::nullopt},
        {u"\r12", std::nullopt},
        {u"\u00A012", std::nullopt},      // no-break space
        {u"\u200F12", std::nullopt},      // right-to-left mark
        {u"12\u200E", std::nullopt},      // left-to-right mark
        {u"\u0663", std::nullopt},        // Arabic-Indic three
        {u"\uFF11\uFF12", std::nullopt},  // fullwidth 12
        {u"\uFF0B1", std::nullopt},       // fullwidth plus
        {u"12\0"s, std::nullopt},
        {u"\0"s
         u"12",
         std::nullopt},
        {u"1\0"s
         u"2",
         std::nullopt},
    });
}

// Blanks and leading zeros count towards the length: 253 zeros and "42" make 255 and pass, while
// one more zero fails although the value is still 42.
TEST(StrToInt, AcceptsAtMost255Characters) {
    ExpectConversions({
        {std::u16string(253, u'0') + u"42", 42},
        {std::u16string(254, u' ') + u"7", 7},
        {std::u16string(254, u'0') + u"42", std::nullopt},
        {std::u16string(255, u' ') + u"7", std::nullopt},
        {std::u16string(32767, u'9'), std::nullopt},
    });
}

}  // namespace
