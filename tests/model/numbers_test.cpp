/*
 * Tests how texts become numbers and numbers become texts. readLenient() takes whatever number a
 * text begins with and falls back to 0, while readStrict() and readWhole() return no value when
 * the text does not qualify. nearestFloat() brings a double into a float's range, and numberText()
 * writes either type with as many digits as that type can carry. The tables compare exactly,
 * without a tolerance, and none of this may depend on the process locale.
 */
#include "model/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace grhw {
namespace {

struct LenientCase
{
    const char *text;
    double value;
};

TEST(LenientReading, ReadsTheNumberTheTextBeginsWith)
{
    // Spaces, tabs and line feeds are skipped even between digits, so "1 2" is 12, but a carriage
    // return ends the number. An exponent without digits is ignored: "1e+" is 1. &H and &O start
    // hexadecimal and octal numbers, so "&O17" is 8 + 7 = 15, and "&O8" is 0 because 8 is no octal
    // digit.
    const LenientCase cases[] = {
        {"", 0},        {" 12", 12},      {"1 2", 12},     {"1\t2\n3", 123}, {"12abc", 12},
        {"-5", -5},     {"2.5", 2.5},     {"1e4", 10000},  {"1E4", 10000},   {"5e3", 5000},
        {"1e-2", 0.01}, {"1e+2", 100},    {"1e", 1},       {"1e+", 1},       {"1ex", 1},
        {"abc", 0},     {"-", 0},         {".", 0},        {"+", 0},         {".5", 0.5},
        {"-.5", -0.5},  {"+7", 7},        {"1.5.3", 1.5},  {"1,000", 1},     {"&H10", 16},
        {"&HFF", 255},  {"&hff", 255},    {"&O17", 15},    {"&o17", 15},     {"&H", 0},
        {"&O8", 0},     {"&Hzz", 0},      {"& H 1 0", 16}, {"Text1", 0},     {"01", 1},
        {"0abc", 0},    {"20000", 20000}, {"1\r2", 1},     {"--5", 0},       {"5-", 5},
    };
    for (const LenientCase &c : cases) {
        EXPECT_EQ(readLenient(c.text), c.value) << "text '" << c.text << "'";
    }
}

TEST(LenientReading, NegativeZeroAndValuesBeyondADoubleStayNumbers)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(readLenient("-0"), 0.0);
    // -0.0 == 0.0 holds, so the comparison above cannot see the sign; signbit can.
    EXPECT_TRUE(std::signbit(readLenient("-0")));
    // Too large gives infinity and too small gives 0, judged on the whole value and not on the
    // exponent alone: "123.4e307" is 1.234e309, beyond a double, though 1e307 is not. "1e-310" is
    // below the normal range but still representable, so it must not be flushed to 0.
    const struct
    {
        std::string text;
        double value;
    } cases[] = {
        {"1e999", kInfinity},     {"-1e999", -kInfinity},    {std::string(400, '9'), kInfinity},
        {"0.00001e-999", 0.0},    {"1e-0000000000400", 0.0}, {"1e0000000000400", kInfinity},
        {"123.4e307", kInfinity}, {"0.000123e-320", 0.0},    {"1e-310", 1e-310},
        {"+2.5e3", 2500},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(readLenient(c.text), c.value) << "text '" << c.text << "'";
    }
}

// A level's or the clipboard's text may hold any number; a marker's coordinate is a float.
TEST(NearestFloat, ValuesBeyondAFloatBecomeItsLargestOfTheirSign)
{
    constexpr float kLargest = std::numeric_limits<float>::max();
    // Converting a double beyond a float's range directly is undefined behaviour, so the value is
    // limited first. Infinity is limited in the same way two lines below.
    EXPECT_EQ(nearestFloat(readLenient("1e39")), kLargest);
    EXPECT_EQ(nearestFloat(10000.0 - readLenient("1e300")), -kLargest);
    EXPECT_EQ(nearestFloat(readLenient("1e999")), kLargest);
    EXPECT_EQ(nearestFloat(1500.25), 1500.25F);
    EXPECT_EQ(nearestFloat(0.1), 0.1F);
}

// The windows take the user's locale from the environment; a comma as its decimal point must not
// change how a level's numbers are read or written.
TEST(NumberReadingsAndTexts, IgnoreTheUsersLocale)
{
    // Copied into a string because the next setlocale() call may overwrite the buffer this one
    // points to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    }
    EXPECT_EQ(readLenient("2.5"), 2.5);
    // The comma ends the number even where the locale uses it as the decimal point.
    EXPECT_EQ(readLenient("2,5"), 2.0);
    EXPECT_EQ(readStrict("0.25"), 0.25);
    EXPECT_EQ(readWhole("2.5"), 2);
    EXPECT_EQ(numberText(20.0 / 6), "3.33333333333333");
    EXPECT_EQ(numberText(1.0F / 3.0F), "0.3333333");
    EXPECT_EQ(numberText(1e20), "1E+20");
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // checks above are EXPECTs, which do not return early, so this line is reached even when one
    // fails.
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(StrictReading, AcceptsOnlyAWholeNumberText)
{
    // Spaces are allowed around the number but not inside it, and a tab not even there. Exponents
    // and the & prefixes are refused, unlike in the lenient reading. A decimal point needs a digit
    // on at least one side.
    const struct
    {
        const char *text;
        std::optional<double> value;
    } cases[] = {
        {"1", 1},
        {" 99 ", 99},
        {"-150", -150},
        {"+3", 3},
        {"2.5", 2.5},
        {".5", 0.5},
        {"5.", 5},
        {"3.33333333333333", 3.33333333333333},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {".", std::nullopt},
        {"1 2", std::nullopt},
        {"1e4", std::nullopt},
        {"12abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {"&H10", std::nullopt},
        {"\t1", std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(readStrict(c.text), c.value) << "text '" << c.text << "'";
    }
}

TEST(WholeNumberReading, RoundsHalfToEvenWithinSixteenBits)
{
    // A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 2.5000001 is past
    // the half and gives 3. The range is checked after rounding: 32767.5 would become 32768, which
    // no longer fits, so there is no value.
    const struct
    {
        const char *text;
        std::optional<std::int16_t> value;
    } cases[] = {
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"-3.5", -4},
        {"3.33333333333333", 3},
        {"2.5000001", 3},
        {"0.5", 0},
        {"1.5", 2},
        {"32767", 32767},
        {"-32768", -32768},
        {"32767.5", std::nullopt},
        {"32768", std::nullopt},
        {"-32769", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(readWhole(c.text), c.value) << "text '" << c.text << "'";
    }
    // NaN compares false with every bound, so it needs its own way to "no value".
    EXPECT_EQ(toEntryNumber(std::nan("")), std::nullopt);
}

TEST(NumberText, WritesDoublesWithFifteenSignificantDigits)
{
    // Fifteen digits hide binary rounding: 0.1 + 0.2 is slightly more than 0.3 but is written as
    // 0.3. A whole part of 15 digits is still written out, and 1e15, with 16, switches to an
    // exponent. Negative zero loses its sign.
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {1, "1"},
        {99.0 + 1, "100"},
        {10000.0 - 4500, "5500"},
        {20.0 / 6, "3.33333333333333"},
        {0.5, "0.5"},
        {-150, "-150"},
        {-0.0, "0"},
        {0, "0"},
        {-0.25, "-0.25"},
        {2.0 / 3, "0.666666666666667"},
        {1e14, "100000000000000"},
        {1e15 - 1, "999999999999999"},
        {1e15, "1E+15"},
        {-1e15 - 2, "-1E+15"},
        {0.1 + 0.2, "0.3"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(numberText(c.value), c.text) << "value " << c.value;
    }
}

TEST(NumberText, WritesSinglesWithSevenSignificantDigits)
{
    // The argument's type decides the digits: the same third passed as a double would show the
    // float's error, 0.333333343267441. Seven whole digits are written out, while eight switch to
    // an exponent of at least two digits, so 12345678 is rounded to 1.234568E+07.
    const struct
    {
        float value;
        const char *text;
    } cases[] = {
        {1.0F / 3.0F, "0.3333333"},
        {1500.0F, "1500"},
        {10000.0F - 2000.0F, "8000"},
        {1999.99995F, "2000"},
        {1234.567F, "1234.567"},
        {9885.0F, "9885"},
        {0.0F, "0"},
        {-0.0F, "0"},
        {2.0F / 3.0F, "0.6666667"},
        {9999999.0F, "9999999"},
        {-9999999.0F, "-9999999"},
        {10000000.0F, "1E+07"},
        {12345678.0F, "1.234568E+07"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(numberText(c.value), c.text) << "value " << c.value;
    }
}

} // namespace
} // namespace grhw
