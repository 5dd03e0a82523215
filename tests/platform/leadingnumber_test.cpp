// SPDX-License-Identifier: MIT
#include "platform/leadingnumber.h"

#include "support/qtgtest.h"
#include <cfloat>

#include <gtest/gtest.h>

namespace
{

// One row: the test name, the input text, the expected leadingNumber result and the expected
// leadingInteger result after rounding.
struct NumberCase {
    const char* name;
    const char16_t* text;
    double value;
    std::int64_t rounded;
};

VMX_PRINTS_AS_NAME(NumberCase)

class LeadingNumber : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(LeadingNumber, ReadsTheNumberAtTheStart)
{
    const NumberCase& c = GetParam();
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so the 23-nine input compares equal
    // to 1e23.
    EXPECT_DOUBLE_EQ(platform::leadingNumber(QStringView(c.text)), c.value);
    EXPECT_EQ(platform::leadingInteger(QStringView(c.text)), c.rounded);
}

// Blanks, tabs and line feeds are skipped anywhere among the digits (" 1 2 3" gives 123); D works
// as an exponent letter like E; &H and &O read hex and octal, with &HFFFF taken as a 16-bit value,
// -1; reading stops at the first character that cannot continue the number (12:30 gives 12);
// halves round to even (2.5 gives 2, 3.5 gives 4); overflow saturates at DBL_MAX and the int64
// limits.
INSTANTIATE_TEST_SUITE_P(Table, LeadingNumber,
    ::testing::Values(NumberCase { "Plain", u"15", 15, 15 }, NumberCase { "Empty", u"", 0, 0 },
        NumberCase { "NoNumber", u"abc", 0, 0 }, NumberCase { "LeadingBlanks", u"   42abc", 42, 42 },
        NumberCase { "BlanksInside", u" 1 2 3", 123, 123 }, NumberCase { "TabsAndLineFeeds", u"\t1\n0", 10, 10 },
        NumberCase { "Negative", u"-7", -7, -7 }, NumberCase { "PlusSign", u"+8", 8, 8 },
        NumberCase { "SignOnly", u"-", 0, 0 }, NumberCase { "Fraction", u"1.25x", 1.25, 1 },
        NumberCase { "HalfDownToEven", u"2.5", 2.5, 2 }, NumberCase { "HalfUpToEven", u"3.5", 3.5, 4 },
        NumberCase { "NegativeHalf", u"-2.5", -2.5, -2 }, NumberCase { "LeadingDot", u".5", 0.5, 0 },
        NumberCase { "TrailingDot", u"7.", 7, 7 }, NumberCase { "Exponent", u"1E3", 1000, 1000 },
        NumberCase { "ExponentD", u"2d2", 200, 200 }, NumberCase { "NegativeExponent", u"25e-1", 2.5, 2 },
        NumberCase { "ExponentWithoutDigits", u"5e", 5, 5 }, NumberCase { "Hex", u"&H1F", 31, 31 },
        NumberCase { "HexNegative16Bit", u"&HFFFF", -1, -1 }, NumberCase { "Octal", u"&O17", 15, 15 },
        NumberCase { "AmpersandAlone", u"&x", 0, 0 }, NumberCase { "SecondNumberIgnored", u"12:30", 12, 12 },
        NumberCase { "FullWidthDigitsAreNotDigits", u"１２", 0, 0 },
        NumberCase { "HugeExponent", u"1e999", DBL_MAX, INT64_MAX },
        NumberCase { "HugeNegativeExponent", u"-1e999", -DBL_MAX, INT64_MIN },
        NumberCase { "ManyDigits", u"99999999999999999999999", 1e23, INT64_MAX }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoundHalfEven, ClampsToTheRange)
{
    // 1e30 clamps down to the upper bound 1439, and -5 clamps up to the lower bound 0.
    EXPECT_EQ(platform::roundHalfEven(1e30, 0, 1439), 1439);
    EXPECT_EQ(platform::roundHalfEven(-5, 0, 1439), 0);
    // NaN has no order, so it yields the lower bound, 1.
    EXPECT_EQ(platform::roundHalfEven(0.0 / 0.0, 1, 10), 1);
    // 86399.5 rounds to the even 86400 first, then clamps to 86399.
    EXPECT_EQ(platform::leadingInteger(u"86399.5", 0, 86399), 86399);
}

} // namespace
