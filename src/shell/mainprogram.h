// SPDX-License-Identifier: MIT
#pragma once

#include "form1.h"
#include "form6.h"
#include "settings/appstate.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace platform
{
class Clock;
class DosFiles;
class DosWorld;
class Environment;
class Profile;
class Registry;
class SoundService;
class TrayService;
class WindowService;
class ShowWindowReceiver;
} // namespace platform

namespace toolkit
{
class Ui;
}

namespace engine
{
class Archiver;
}

namespace shell
{

// The services of the host the main program runs on, built once by main
// (or by a test, with fakes where the host cannot be controlled).
struct Services {
    platform::DosWorld& world;
    platform::DosFiles& files;
    const platform::Environment& env;
    platform::Clock& clock;
    platform::Profile& profile;
    platform::Registry& registry;
    platform::WindowService& windows;
    platform::TrayService& tray;
    platform::SoundService& sound;
    toolkit::Ui& ui;
    // Tells whether another process runs this program; the host asks /proc.
    std::function<bool()> anotherInstanceRunning;
};

// The class of every window of the main program, by which a second
// instance finds the first.
inline const QString kWindowClass = QStringLiteral("Vellumax");

// The main program: AppState, the main window and the splash, and the shell's
// own handlers (start-up, resize, closing, the save button, the tray icon).
// Other subsystems wire their handlers to form1's controls.
class MainProgram final : public QObject
{
    Q_OBJECT
public:
    explicit MainProgram(Services& services);
    ~MainProgram() override;

    settings::AppState state;
    // The archiver library start-up found (a DOS path), "" when none.
    QString archiverLibrary;
    // That library, loaded on first use; null when none was found or it
    // cannot be loaded (archiverError() says why).
    engine::Archiver* archiver();
    const QString& archiverError() const { return m_archiverError; }
    Form1 form1;
    Form6 form6;

    // Loads the main window: the whole start-up. Afterwards ended() tells
    // whether the program ends here (a change-once run, a quiet end, a
    // second instance), with exitCode().
    void start();
    bool ended() const { return m_ended; }
    int exitCode() const { return m_exitCode; }
    // Called when the program ends after start-up (the main window closed).
    std::function<void(int exitCode)> onEnd;

    // Handlers of this subsystem.
    void Form_Load();
    void Form_Resize();
    void Form_Unload(bool& cancel);
    void Command3_Click();
    void wintask_Click();

    // A message box over the main window; StartTime moves on by the time
    // it stayed open.
    int MsgBoxShifted(const QString& prompt, int style, const QString& title);

private:
    int nowSecond() const;
    void end(int code);
    void installArchiverLibrary();
    void addTrayIcon();
    void removeTrayIcon();
    void applyTrayIcon(bool readFromFile);
    bool firstStart();
    bool loadExisting();
    void fontAdvice();
    bool saveAndFinish(); // steps 28 to 35; false when the program ended
    void guardedSteps();
    bool saveSettingsReporting();

    Services& m_services;
    std::unique_ptr<platform::ShowWindowReceiver> m_receiver;
    bool m_ended = false;
    int m_exitCode = 0;
    bool m_started = false;
    std::unique_ptr<engine::Archiver> m_archiver;
    bool m_archiverTried = false;
    QString m_archiverError;
};

} // namespace shell
