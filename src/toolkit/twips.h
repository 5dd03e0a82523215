// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>

namespace toolkit
{

// Form geometry is designed in twips; a normal display has 15 twips per pixel
// (96 dots per inch), and that is what the programs assume.
inline constexpr int kTwipsPerPixel = 15;

// Nearest whole pixel; halves go away from zero, as the designer rounded.
inline int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline constexpr double pixelsToTwips(int pixels) { return static_cast<double>(pixels) * kTwipsPerPixel; }

} // namespace toolkit
