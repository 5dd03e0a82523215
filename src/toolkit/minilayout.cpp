// SPDX-License-Identifier: MIT
#include "minilayout.h"

namespace toolkit
{

MiniLayout chooseMiniLayout(bool iconHidden, const TwipsRect& icon, double screenWidth, double screenHeight)
{
    // A minimised window parked at, say, left -32000 counts as off the screen and gets the free
    // layout.
    const bool offScreen = icon.top < 0 || icon.top > screenHeight || icon.left < 0 || icon.left > screenWidth;
    return iconHidden || offScreen ? MiniLayout::Free : MiniLayout::Icon;
}

TwipsRect underIcon(const TwipsRect& icon, double width, double height)
{
    // For example, a 480 by 480 icon at (1000, 2000) and a 1200 by 600 window give left 1000 - 360
    // = 640 and top 2000 - 60 + 150 = 2090.
    return { icon.left + (icon.width - width) / 2, icon.top + (icon.height - height) / 2 + 150, width, height };
}

double clampMiniLeft(double left, double labelWidth, double screenWidth)
{
    // For example, left 9000 with a 1500-wide label on a 9600-wide screen moves to 8100. A label
    // wider than the screen ends at 0.
    if (labelWidth + left > screenWidth)
        left = screenWidth - labelWidth;
    return left < 0 ? 0 : left;
}

} // namespace toolkit
