// SPDX-License-Identifier: MIT
// vellumax: the main program. Builds the host services once and hands them
// down; the main window's load is the start-up.
#include "mainprogram.h"
#include "platform/displaysession.h"
#include "platform/dosfiles.h"
#include "platform/environment.h"
#include "platform/extractionrecord.h"
#include "platform/fontaliases.h"
#include "platform/hostservices.h"
#include "platform/processes.h"
#include "platform/residentsession.h"
#include "platform/screen.h"
#include "platform/sharedkeys.h"
#include "platform/sharedlibrary.h"
#include "platform/soundservice.h"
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
    const bool changeOnce = upper.contains(platform::kChangeOnceSwitch) || upper.contains(QStringLiteral("-C"));
    if (const std::optional<int> status = platform::settleDisplay(
            changeOnce ? platform::DisplayUse::DesktopOnly : platform::DisplayUse::Required, "vellumax"))
        return *status;
    platform::HostApplication app(argc, argv, mainwindow::kWindowClass);

    const platform::Result<QString> prefixRoot = platform::preparedPrefixRoot();
    if (!prefixRoot) {
        QMessageBox::critical(nullptr, QStringLiteral("Vellumator"), prefixRoot.error());
        return 1;
    }
    platform::HostServices host(*prefixRoot, commandLine, "vellumax");
    const platform::DosWorld& world = host.world;
    platform::DosFiles& files = host.files;
    // Extractions killed before their rename leave their temporary files in
    // the temporary directory.
    for (const QString& name : { QStringLiteral("TMP"), QStringLiteral("TEMP") }) {
        if (const std::optional<QString> dir = host.env.variable(name))
            files.removeStaleTemporaryFiles(*dir);
    }
    // Members a killed run had extracted and not yet removed.
    platform::ExtractionRecord extractions(world);
    extractions.removeLeftovers();
    platform::PlayerSoundService sound(world);
    platform::FontconfigCatalog fonts;
    platform::HostLibraryLoader libraries(world);
    toolkit::QtUi ui;
    ui.setBoxesStandAlone(changeOnce);
    mainwindow::Services services { host.world, host.files, host.env, host.clock, host.profile, host.registry,
        host.desktop, host.windows, host.windowShell, host.tray, sound, fonts, libraries, host.processes, ui,
        [] { return platform::anotherInstanceRunning(); } };
    services.launcher = &host.launcher;
    services.extractions = &extractions;
    platform::HostScreenService screen;
    services.screen = &screen;

    shell::MainProgram program(services);
    program.onEnd = [](int code) { QCoreApplication::exit(code); };
    // A change-once run tells whoever started it whether the desktop shows
    // the picture: its errors go to a log nobody reads.
    auto status = [&](int code) {
        return code == 0 && program.state.CommandMode == QStringLiteral("C") ? host.desktop.showing() : code;
    };
    program.start();
    if (program.ended())
        return status(program.exitCode());
    platform::ResidentSession session(host.desktop, [&program] { return program.changeRunning(); });
    session.start();
    // A change leaves decoded pictures behind: trimmed once it has settled.
    program.context.hooks.ChangeWallpaper = [&session, change = program.context.hooks.ChangeWallpaper] {
        change();
        session.changeEnded();
    };
    return status(app.exec());
}
