// SPDX-License-Identifier: MIT
#pragma once

#include "platform/desktopbackend.h"

#include <QString>
#include <memory>

// The desktop backends, one file each; desktopbackend.cpp chooses among
// them. `display` is the X display for the screen's size, its monitors and
// the screen saver ("" = none).
namespace platform::backends
{

std::unique_ptr<DesktopBackend> makeNoneBackend(const QString& display);
// Needs a display.
std::unique_ptr<DesktopBackend> makeX11Backend(const QString& display);
// "gnome", "mate" or "cinnamon"; null for any other name.
std::unique_ptr<DesktopBackend> makeGsettingsBackend(const QString& name, const QString& display);
std::unique_ptr<DesktopBackend> makeKdeBackend(const QString& display);
std::unique_ptr<DesktopBackend> makeXfceBackend(const QString& display);

} // namespace platform::backends
