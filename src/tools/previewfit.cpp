// SPDX-License-Identifier: MIT
#include "previewfit.h"

#include "mainwindow/form1layout.h"

namespace tools
{

namespace
{
constexpr double kBoxWidth = mainwindow::kPreviewBoxWidth;
constexpr double kBoxHeight = mainwindow::kPreviewBoxHeight;
} // namespace

QSizeF PreviewFit(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    // Compared crosswise in whole numbers, so a picture of exactly the box's
    // proportions fills it.
    if (double(width) * kBoxHeight > kBoxWidth * double(height))
        return { kBoxWidth, kBoxWidth * height / width };
    return { kBoxHeight * width / height, kBoxHeight };
}

QSizeF ChooserFit(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    if (height < width)
        return { kBoxWidth, kBoxWidth * height / width };
    return { kBoxHeight * width / height, kBoxHeight };
}

} // namespace tools
