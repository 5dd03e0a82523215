// SPDX-License-Identifier: MIT
#pragma once

#include <QSizeF>

namespace tools
{

// The largest size with the picture's proportions that fits the preview
// pane's box, in twips (a 640 x 480 picture: 2373.3 x 1780). Empty for an
// empty picture.
QSizeF PreviewFit(int width, int height);

// The file chooser's fit: a picture lower than it is wide takes the box's
// whole width (so a nearly square one is taller than the box), any other
// the box's whole height (640 x 480: 2390 x 1792.5). Empty for an empty
// picture.
QSizeF ChooserFit(int width, int height);

} // namespace tools
