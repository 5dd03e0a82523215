// SPDX-License-Identifier: MIT
#pragma once

#include "platform/screen.h"

#include <functional>

namespace fakes
{

// A screen a test paints: its picture, its palette (which Qt cannot show on
// a real palette display), and what happens at the moment of the grab.
class FakeScreen final : public platform::ScreenService
{
public:
    QSize size() override { return picture.size(); }
    QList<QRgb> palette() override { return colours; }
    QImage grab() override
    {
        ++grabs;
        if (onGrab)
            onGrab();
        return picture;
    }

    QImage picture;
    QList<QRgb> colours;
    std::function<void()> onGrab;
    int grabs = 0;
};

} // namespace fakes
