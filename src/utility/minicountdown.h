// SPDX-License-Identifier: MIT
#pragma once

#include "form4.h"
#include "miniwindow.h"
#include "toolkit/minilayout.h"

#include <QString>

namespace utility
{

class Countdown;
class UtilityContext;

// The mini window's behaviour: its layout at opening and at every tick, the
// drag by its title strip (the place written to the settings file at once),
// restoring the main window, and the time label's buttons: the left one
// starts the main program's change-once run, the right one puts up the
// emergency wallpaper, Shift with the right one puts the remembered
// wallpaper back.
class MiniCountdown final : public MiniWindow
{
public:
    MiniCountdown(UtilityContext& context, Countdown& countdown);
    ~MiniCountdown() override;

    void open() override;
    void close() override;
    void update(const QString& text) override;

    Form4 form4;

    // Handlers of Form4.
    void Label2_MouseDown(int button, int shift, double x, double y);
    void Label2_MouseMove(int button, int shift, double x, double y);
    void Label2_MouseUp(int button, int shift, double x, double y);
    void Label2_DblClick();
    void Label1_MouseDown(int button, int shift, double x, double y);

private:
    toolkit::MiniLayout layout() const;
    // Shows or hides the title strip and sizes the window to its labels.
    void applyLayout(toolkit::MiniLayout layout, bool widenTime);
    void restoreMainWindow();
    void putUpEmergencyWallpaper(bool previous);
    QString readWinIni(const QString& section, const QString& key) const;

    UtilityContext& m_context;
    Countdown& m_countdown;
    // The emergency wallpaper this run put on the desktop last.
    QString m_putUp;
};

} // namespace utility
