// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QList>
#include <QSize>

namespace platform
{

// The whole screen as the capture takes it.
//
// Contract: size() is the X screen's size in pixels (every monitor), empty
// without a display. palette() is the colours of the default visual's
// colormap when that visual has a palette (PseudoColor, GrayScale), in
// colormap order; empty for true colour, direct colour and static visuals.
// grab() first waits until the X server has carried out what this program
// asked of it (windows hidden, boxes closed) and a compositor had a frame to
// redraw, then returns the whole screen in 32-bit colour; a null image when
// the screen cannot be read (no X access). UI thread only; shows nothing.
class ScreenService
{
public:
    virtual ~ScreenService() = default;
    virtual QSize size() = 0;
    virtual QList<QRgb> palette() = 0;
    virtual QImage grab() = 0;
};

class HostScreenService final : public ScreenService
{
public:
    QSize size() override;
    QList<QRgb> palette() override;
    QImage grab() override;
};

} // namespace platform
