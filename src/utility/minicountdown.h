// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/minicountdownwindow.h"
#include "utilityminiwindow.h"

#include <QString>

namespace utility
{

class Countdown;
class UtilityContext;

// The companion's mini window (the shared window in its own look): its free
// place is kept in the settings file at once, whether or not the other
// settings are saved; the time label's left button starts the main
// program's change-once run, the right one puts up the emergency wallpaper,
// Shift with the right one puts the remembered wallpaper back.
class MiniCountdown final : public toolkit::MiniCountdownWindow, public MiniWindow
{
    Q_OBJECT
public:
    MiniCountdown(UtilityContext& context, Countdown& countdown);
    ~MiniCountdown() override;

    void open() override { MiniCountdownWindow::open(); }
    void close() override { MiniCountdownWindow::close(); }
    void update(const QString& text) override { MiniCountdownWindow::update(text); }

private:
    void putUpEmergencyWallpaper(bool previous);
    QString readWinIni(const QString& section, const QString& key) const;

    UtilityContext& m_context;
    // The emergency wallpaper this run put on the desktop last.
    QString m_putUp;
};

} // namespace utility
