// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>
#include <cstdint>

namespace platform
{

// "The number at the start of the text", the one rule every numeric field of
// the programs uses.
//
// Contract: blanks, tabs and line feeds are skipped wherever they stand while
// the number is read ("  1 2" is 12); then an optional sign, digits, an
// optional decimal fraction and an optional exponent ("E" or "D", as the
// classic rule accepts); or "&H"/"&O" followed by hexadecimal or octal
// digits. Reading stops at the first other character. Text that does not
// begin with a number gives 0. Never fails: an exponent beyond the range of a
// double gives the largest finite value of that sign. No state.
double leadingNumber(QStringView text);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2), clamped to [lo, hi]; NaN gives 0 clamped.
std::int64_t roundHalfEven(double value, std::int64_t lo = INT64_MIN, std::int64_t hi = INT64_MAX);

// The leading number rounded half to even and clamped to [lo, hi].
std::int64_t leadingInteger(QStringView text, std::int64_t lo = INT64_MIN, std::int64_t hi = INT64_MAX);

} // namespace platform
