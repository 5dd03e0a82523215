// SPDX-License-Identifier: MIT
// vmx_uty: the companion. Builds the host services once and hands them down;
// the main window's load is the start-up.
#include "platform/displaysession.h"
#include "platform/environment.h"
#include "platform/hostservices.h"
#include "platform/processes.h"
#include "platform/residentsession.h"
#include "toolkit/qtui.h"
#include "utilityprogram.h"
#include "utilitywindow.h"

#include <QMessageBox>
#include <cstdio>

int main(int argc, char** argv)
{
    const QString commandLine = platform::joinCommandLine(argc, argv);
    if (const std::optional<int> status = platform::settleDisplay(platform::DisplayUse::Required, "vmx_uty"))
        return *status;
    platform::HostApplication app(argc, argv, utility::kWindowClass);

    const platform::Result<QString> prefixRoot = platform::preparedPrefixRoot();
    if (!prefixRoot) {
        QMessageBox::critical(nullptr, QStringLiteral("VELLUMAX Utility"), prefixRoot.error());
        return 1;
    }
    platform::HostServices host(*prefixRoot, commandLine, "vmx_uty");
    toolkit::QtUi ui;
    utility::Services services { host.files, host.env, host.clock, host.profile, host.desktop, host.windows,
        host.windowShell, host.tray, host.processes, host.launcher, ui,
        [] { return platform::anotherInstanceRunning(); } };

    utility::UtilityProgram program(services);
    program.onEnd = [](int code) { QCoreApplication::exit(code); };
    program.start();
    if (program.ended())
        return program.exitCode();
    // The main program's change-once run draws the picture it leaves; a
    // changed screen is redrawn after it.
    platform::ResidentSession session(host.desktop, [&program] { return program.countdown.changeRunning(); });
    session.start();
    return app.exec();
}
