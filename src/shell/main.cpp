// SPDX-License-Identifier: MIT
// vellumax: the main program. Builds the host services once and hands them
// down; the main window's load is the start-up.
#include "mainprogram.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/desktopbackend.h"
#include "platform/displaysession.h"
#include "platform/dosfiles.h"
#include "platform/dosworld.h"
#include "platform/environment.h"
#include "platform/extractionrecord.h"
#include "platform/fontaliases.h"
#include "platform/launcher.h"
#include "platform/prefix.h"
#include "platform/processes.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/residentsession.h"
#include "platform/screen.h"
#include "platform/sharedlibrary.h"
#include "platform/soundservice.h"
#include "platform/trayservice.h"
#include "platform/x11/x11windowservice.h"
#include "toolkit/qtui.h"

#include <QMessageBox>
#include <cstdio>

int main(int argc, char** argv)
{
    // The switches come from the raw command line: Qt takes some of its own
    // options out of argv.
    const QString commandLine = platform::joinCommandLine(argc, argv);
    // The change-once run ("/C" or "-C" anywhere, as the run mode reads it)
    // can change the wallpaper of some desktops with no X display.
    const QString upper = commandLine.toUpper();
    const bool changeOnce = upper.contains(QStringLiteral("/C")) || upper.contains(QStringLiteral("-C"));
    if (const std::optional<int> status = platform::settleDisplay(
            changeOnce ? platform::DisplayUse::DesktopOnly : platform::DisplayUse::Required, "vellumax"))
        return *status;
    platform::HostApplication app(argc, argv, mainwindow::kWindowClass);

    const platform::Result<QString> prefixRoot = platform::defaultPrefixRoot();
    const platform::Status laidOut
        = prefixRoot ? platform::ensurePrefixLayout(*prefixRoot) : platform::Status(platform::fail(prefixRoot.error()));
    if (!laidOut) {
        QMessageBox::critical(nullptr, QStringLiteral("Vellumator"), laidOut.error());
        return 1;
    }
    platform::DosWorld world(*prefixRoot);
    platform::DosFiles files(world);
    platform::HostEnvironment env(world, commandLine, platform::hostProgramDirectory());
    // Extractions killed before their rename leave their temporary files in
    // the temporary directory.
    for (const QString& name : { QStringLiteral("TMP"), QStringLiteral("TEMP") }) {
        if (const std::optional<QString> dir = env.variable(name))
            files.removeStaleTemporaryFiles(*dir);
    }
    // Members a killed run had extracted and not yet removed.
    platform::ExtractionRecord extractions(world);
    extractions.removeLeftovers();
    platform::HostClock clock(platform::HostClock::rateFromEnvironment());
    platform::Profile profile(world, env);
    platform::Registry registry(world, env);
    std::unique_ptr<platform::DesktopBackend> backend = platform::makeDesktopBackendOrNone("vellumax");
    platform::HostDesktop desktop(world, profile, registry, *backend);
    platform::X11WindowService windows;
    platform::X11WindowShell windowShell;
    platform::QtTrayService tray;
    platform::PlayerSoundService sound(world);
    platform::FontconfigCatalog fonts;
    platform::HostLibraryLoader libraries(world);
    platform::HostProcessService processes(files);
    toolkit::QtUi ui;
    ui.setBoxesStandAlone(changeOnce);
    mainwindow::Services services { world, files, env, clock, profile, registry, desktop, windows, windowShell, tray,
        sound, fonts, libraries, processes, ui, [] { return platform::anotherInstanceRunning(); } };
    platform::HostLauncher launcher(files);
    services.launcher = &launcher;
    services.extractions = &extractions;
    platform::HostScreenService screen;
    services.screen = &screen;

    shell::MainProgram program(services);
    program.onEnd = [](int code) { QCoreApplication::exit(code); };
    // A change-once run tells whoever started it whether the desktop shows
    // the picture: its errors go to a log nobody reads.
    auto status = [&](int code) {
        return code == 0 && program.state.CommandMode == QStringLiteral("C") ? desktop.showing() : code;
    };
    program.start();
    if (program.ended())
        return status(program.exitCode());
    platform::ResidentSession session(desktop, [&program] { return program.changeRunning(); });
    session.start();
    // A change leaves decoded pictures behind: trimmed once it has settled.
    program.context.hooks.ChangeWallpaper = [&session, change = program.context.hooks.ChangeWallpaper] {
        change();
        session.changeEnded();
    };
    return status(app.exec());
}
