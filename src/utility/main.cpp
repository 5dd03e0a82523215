// SPDX-License-Identifier: MIT
// vmx_uty: the companion. Builds the host services once and hands them down;
// the main window's load is the start-up.
#include "form1.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/desktopbackend.h"
#include "platform/displaysession.h"
#include "platform/dosfiles.h"
#include "platform/dosworld.h"
#include "platform/environment.h"
#include "platform/launcher.h"
#include "platform/prefix.h"
#include "platform/processes.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/residentsession.h"
#include "platform/trayservice.h"
#include "platform/x11/x11windowservice.h"
#include "toolkit/qtui.h"
#include "utilityprogram.h"

#include <QMessageBox>
#include <cstdio>

int main(int argc, char** argv)
{
    const QString commandLine = platform::joinCommandLine(argc, argv);
    if (const std::optional<int> status = platform::settleDisplay(platform::DisplayUse::Required, "vmx_uty"))
        return *status;
    platform::HostApplication app(argc, argv, utility::kWindowClass);

    const platform::Result<QString> prefixRoot = platform::defaultPrefixRoot();
    const platform::Status laidOut
        = prefixRoot ? platform::ensurePrefixLayout(*prefixRoot) : platform::Status(platform::fail(prefixRoot.error()));
    if (!laidOut) {
        QMessageBox::critical(nullptr, QStringLiteral("VELLUMAX Utility"), laidOut.error());
        return 1;
    }
    platform::DosWorld world(*prefixRoot);
    platform::DosFiles files(world);
    platform::HostEnvironment env(world, commandLine, platform::hostProgramDirectory());
    platform::HostClock clock(platform::HostClock::rateFromEnvironment());
    platform::Profile profile(world, env);
    platform::Registry registry(world, env);
    std::unique_ptr<platform::DesktopBackend> backend = platform::makeDesktopBackendOrNone("vmx_uty");
    platform::HostDesktop desktop(world, profile, registry, *backend);
    platform::X11WindowService windows;
    platform::X11WindowShell windowShell;
    platform::QtTrayService tray;
    platform::HostProcessService processes(files);
    platform::HostLauncher launcher(files);
    toolkit::QtUi ui;
    utility::Services services { files, env, clock, profile, desktop, windows, windowShell, tray, processes, launcher,
        ui, [] { return platform::anotherInstanceRunning(); } };

    utility::UtilityProgram program(services);
    program.onEnd = [](int code) { QCoreApplication::exit(code); };
    program.start();
    if (program.ended())
        return program.exitCode();
    // The main program's change-once run draws the picture it leaves; a
    // changed screen is redrawn after it.
    platform::ResidentSession session(desktop, [&program] { return program.countdown.changeRunning(); });
    session.start();
    return app.exec();
}
