// SPDX-License-Identifier: MIT
#pragma once

#include "clock.h"
#include "desktop.h"
#include "desktopbackend.h"
#include "dosfiles.h"
#include "dosworld.h"
#include "environment.h"
#include "launcher.h"
#include "processes.h"
#include "profile.h"
#include "registry.h"
#include "result.h"
#include "trayservice.h"
#include "x11/x11windowservice.h"

#include <QString>
#include <memory>

namespace platform
{

// The user's prefix as both programs run in it, laid out on first use; the
// error a user is shown when it cannot be.
Result<QString> preparedPrefixRoot();

// The host services both programs build at start, each over the ones it
// needs, for one prefix. A program adds what only it uses.
struct HostServices {
    // program names the desktop backend's messages.
    HostServices(const QString& prefixRoot, const QString& commandLine, const char* program);
    HostServices(const HostServices&) = delete;
    HostServices& operator=(const HostServices&) = delete;

    DosWorld world;
    DosFiles files;
    HostEnvironment env;
    HostClock clock;
    Profile profile;
    Registry registry;
    std::unique_ptr<DesktopBackend> backend;
    HostDesktop desktop;
    X11WindowService windows;
    X11WindowShell windowShell;
    QtTrayService tray;
    HostProcessService processes;
    HostLauncher launcher;
};

} // namespace platform
