// SPDX-License-Identifier: MIT
#pragma once

#include "dropwatch.h"
#include "form6.h"
#include "mainwindow/context.h"
#include "mainwindow/form1.h"
#include "optiontoggles.h"
#include "settings/appstate.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace shell
{

using mainwindow::Form1;
using mainwindow::Services;

// The main program: AppState, the main window and the splash, the context
// its handlers share, and the shell's own handlers (start-up, resize,
// closing, the save button, the tray icon). Every subsystem connects its
// handlers to form1's controls through the context before start-up.
class MainProgram final : public QObject
{
    Q_OBJECT
public:
    explicit MainProgram(Services& services);
    ~MainProgram() override;

    settings::AppState state;
    Form1 form1;
    mainwindow::MainContext context;

    // Loads the main window: the whole start-up. Afterwards ended() tells
    // whether the program ends here (a change-once run, a quiet end, a
    // second instance), with exitCode().
    void start();
    bool ended() const { return m_ended; }
    int exitCode() const { return m_exitCode; }
    // Called when the program ends after start-up (the main window closed).
    std::function<void(int exitCode)> onEnd;
    // Whether a wallpaper change is running (it lets events through while
    // it walks a list or waits for the archiver).
    bool changeRunning() const;

    // Handlers of this subsystem.
    void Form_Load();
    void Form_Resize();
    void Form_Unload(bool& cancel);
    void Command3_Click();
    void wintask_Click();
    void Form_MouseMove(int button, int shift, double x, double y);
    void Timer3_Timer();
    void VERSION_Click();
    void FONT_Click();

private:
    bool normalRun() const;
    void end(int code);

    // Start-up, in the order it runs.
    void identifyRun();
    bool handleSecondInstance();
    void readProgramKeys();
    void prepareWorkingPlaces();
    void installFromProgramDirectory(const QString& name, const QString& targetDirectory);
    void readDesktopNow();
    void placeWindow();
    bool firstStart();
    bool loadExisting();
    bool saveAndFinish();
    void finishWindow();

    void fontAdvice();
    bool saveSettingsReporting();
    void addTrayIcon();
    void removeTrayIcon();
    void applyTrayIcon(bool readFromFile);
    void applyTaskbarEntry();
    void openTrayMenu(toolkit::Menu& menu);
    // The splash, made when a normal run shows it; unloads what is there.
    void unloadSplash();

    Services& m_services;
    // Only a normal run shows the splash: a quiet one never makes it.
    std::unique_ptr<Form6> m_splash;
    OptionToggles m_toggles;
    DropWatch m_drops;
    bool m_ended = false;
    int m_exitCode = 0;
    bool m_started = false;
};

} // namespace shell
