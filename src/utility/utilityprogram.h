// SPDX-License-Identifier: MIT
#pragma once

#include "minicountdown.h"
#include "utilitycontext.h"
#include "utilitycountdown.h"
#include "utilityservices.h"
#include "utilitystate.h"
#include "utilitywindow.h"

#include <QObject>
#include <QString>
#include <functional>

namespace utility
{

// The companion program: its state, main window, context and countdown, and
// the handlers of the main window (start-up, settings, menus, tray icon,
// minimising and restoring, exit).
class UtilityProgram final : public QObject
{
    Q_OBJECT
public:
    explicit UtilityProgram(Services& services);
    ~UtilityProgram() override;

    UtilityState state;
    Form1 form1;
    UtilityContext context;
    Countdown countdown;
    MiniCountdown miniCountdown;

    // Loads and shows the main window: the whole start-up. Afterwards
    // ended() tells whether the program ends here (a second instance, the
    // main program not found), with exitCode().
    void start();
    bool ended() const { return m_ended; }
    int exitCode() const { return m_exitCode; }
    // Called when the program ends after start-up (the main window closed).
    std::function<void(int exitCode)> onEnd;

    // Writes the settings file and confirms it unless QuietSave.
    void SaveUtilitySettings();
    // Takes the interval from Text1 into TimeGap, within 1 .. IntervalMax.
    void ValidateInterval();

    // Handlers of the main window.
    void Form_Load();
    void Form_Resize();
    void Form_Unload(bool& cancel);
    void Form_MouseMove(int button, int shift, double x, double y);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Check1_Click();
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void Text1_Change();
    void Text1_GotFocus();
    void VScroll1_Change();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void ICONST_Click();
    void HIDEICO_Click();
    void MAXWIN_Click();
    void JIKAN_Click();
    void wintask_Click();
    void popresize_Click();
    void popexit_Click();
    void STPWIN_Click();
    void VER_Click();

private:
    void wire();
    void end(int code);
    QString read(const QString& key) const;

    // Start-up, in the order it runs.
    void placeWindow();
    bool handleSecondInstance();
    void locateMainProgram();
    void readCountdownSettings();
    void readWindowSettings();
    void readDisplaySettings();
    bool saveAndFinish();

    void switchUnit(const QString& unit, int intervalMax);
    void toggle(QString& flag, toolkit::Menu* item);
    void addTrayIcon();
    void removeTrayIcon();
    QString trayTip() const;

    Services& m_services;
    bool m_ended = false;
    int m_exitCode = 0;
    bool m_started = false;
    bool m_mainProgramMissing = false;
    bool m_popupOpen = false;
};

} // namespace utility
