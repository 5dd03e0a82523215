// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace platform
{
class Clock;
class Desktop;
class DosFiles;
class DosWorld;
class Environment;
class ExtractionRecord;
class FontCatalog;
class Launcher;
class LibraryLoader;
class ProcessService;
class Profile;
class Registry;
class ScreenService;
class SoundService;
class TrayService;
class WindowService;
class WindowShell;
} // namespace platform

namespace toolkit
{
class Ui;
}

namespace mainwindow
{

// The services of the host the main program runs on, built once by main
// (or by a test, with fakes where the host cannot be controlled).
struct Services {
    platform::DosWorld& world;
    platform::DosFiles& files;
    const platform::Environment& env;
    platform::Clock& clock;
    platform::Profile& profile;
    platform::Registry& registry;
    platform::Desktop& desktop;
    platform::WindowService& windows;
    platform::WindowShell& windowShell;
    platform::TrayService& tray;
    platform::SoundService& sound;
    platform::FontCatalog& fonts;
    platform::LibraryLoader& libraries;
    platform::ProcessService& processes;
    toolkit::Ui& ui;
    // Tells whether another process runs this program; the host asks /proc.
    std::function<bool()> anotherInstanceRunning;
    // Starts the programs the settings name; none: every start fails.
    platform::Launcher* launcher = nullptr;
    // The screen the capture takes; none: a capture finds no screen.
    platform::ScreenService* screen = nullptr;
    // Where extractions are written down before they run, so that the next
    // run removes what a killed one left; none: nothing is written down.
    platform::ExtractionRecord* extractions = nullptr;
};

} // namespace mainwindow
