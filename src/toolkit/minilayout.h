// SPDX-License-Identifier: MIT
#pragma once

namespace toolkit
{

// The two programs' mini countdown windows share their layout rule. Two
// layouts: with its title strip at the place the user
// dragged it to, or as a bare time label under the main window's icon.
enum class MiniLayout { Free, Icon };

// A window's place and size in twips.
struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The free layout when the icon is hidden or lies off the screen (a
// minimised window parked outside it), else the icon layout.
MiniLayout chooseMiniLayout(bool iconHidden, const TwipsRect& icon, double screenWidth, double screenHeight);

// The icon layout's place for a window of this size: centred under the
// icon, 150 twips lower than its middle.
TwipsRect underIcon(const TwipsRect& icon, double width, double height);

// The target left kept on the screen: the time label's right edge at most
// at the screen's right edge, and never left of 0. The top is not limited.
double clampMiniLeft(double left, double labelWidth, double screenWidth);

} // namespace toolkit
