// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace platform
{
class Clock;
class Desktop;
class DosFiles;
class Environment;
class Launcher;
class ProcessService;
class Profile;
class TrayService;
class WindowService;
class WindowShell;
} // namespace platform

namespace toolkit
{
class Ui;
}

namespace utility
{

// The host services the companion uses, built once by main (or by a test,
// with fakes where the host cannot be controlled).
struct Services {
    platform::DosFiles& files;
    const platform::Environment& env;
    platform::Clock& clock;
    platform::Profile& profile;
    platform::Desktop& desktop;
    platform::WindowService& windows;
    platform::WindowShell& windowShell;
    platform::TrayService& tray;
    platform::ProcessService& processes;
    platform::Launcher& launcher;
    toolkit::Ui& ui;
    // Tells whether another process runs this program.
    std::function<bool()> anotherInstanceRunning;
};

} // namespace utility
