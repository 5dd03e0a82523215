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
// Writes desktop.png and fails every show with `reason`.
std::unique_ptr<DesktopBackend> makeUnusableBackend(const QString& reason, const QString& display);
// Needs a display.
std::unique_ptr<DesktopBackend> makeX11Backend(const QString& display);
// "gnome", "mate" or "cinnamon"; null for any other name.
std::unique_ptr<DesktopBackend> makeGsettingsBackend(const QString& name, const QString& display);
std::unique_ptr<DesktopBackend> makeKdeBackend(const QString& display);
std::unique_ptr<DesktopBackend> makeXfceBackend(const QString& display);
// "lxqt" (pcmanfm-qt) or "lxde" (pcmanfm); null for any other name.
std::unique_ptr<DesktopBackend> makePcmanfmBackend(const QString& name, const QString& display);
// Needs no display: sway answers for its outputs.
std::unique_ptr<DesktopBackend> makeSwayBackend(const QString& display);
// The user's setter: `commandLine` split into words as QProcess::splitCommand
// does (blanks separate, double quotes group, never a shell), %f in a word
// replaced by the picture's host path (%% by %). An error for an empty line,
// one without %f, or a relative program path.
Result<std::unique_ptr<DesktopBackend>> makeCommandBackend(const QString& commandLine, const QString& display);

} // namespace platform::backends
