// SPDX-License-Identifier: MIT
#include "residentsession.h"

#include "desktop.h"
#include "fontaliases.h"
#include "sessionbus.h"

namespace platform
{

// m_before is declared before m_app, so this runs, installing the font aliases and choosing the
// bus, before the QApplication is constructed.
HostApplication::Before::Before()
{
    installFontAliases();
    chooseSessionBus();
}

HostApplication::HostApplication(int& argc, char** argv, const QString& windowClass)
    : m_app(argc, argv)
{
    // This runs after m_app exists, as the bus choice requires.
    settleSessionBus();
    QApplication::setApplicationName(windowClass);
    QApplication::setQuitOnLastWindowClosed(false);
}

// The desktop is captured by reference and must outlive the session. The redraw's result is
// ignored.
ResidentSession::ResidentSession(HostDesktop& desktop, std::function<bool()> changeRunning)
    : m_watcher([&desktop] { (void)desktop.redrawCurrent(); }, std::move(changeRunning))
{
}

void ResidentSession::start()
{
    // Without a DISPLAY the screen is not watched, but trimming starts either way.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        (void)m_watcher.start();
    m_trimmer.start();
}

} // namespace platform
