// SPDX-License-Identifier: MIT
#pragma once

#include "desktopcomposer.h"
#include "picturedecoder.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>
#include <thread>

namespace platform
{

class DesktopBackend;
class DosWorld;
class Profile;
class Registry;

inline constexpr std::uint32_t SPI_SETSCREENSAVETIMEOUT = 15;
inline constexpr std::uint32_t SPI_SETSCREENSAVEACTIVE = 17;
inline constexpr std::uint32_t SPI_SETDESKWALLPAPER = 20;
inline constexpr std::uint32_t SPI_SETDESKPATTERN = 21;
inline constexpr std::uint32_t SPIF_UPDATEINIFILE = 1;
inline constexpr std::uint32_t SPIF_SENDCHANGE = 2;

// The desktop-settings call.
//
// Contract:
// - SPI_SETDESKWALLPAPER (text: a DOS bitmap path, or with WIN.INI
//   [VELLUMAX] AllFormats other than "OFF" a JPEG, PNG, GIF, WebP or TIFF
//   picture, told by its content; "(なし)", "(None)" or "" for none) and SPI_SETDESKPATTERN (text: eight numbers, or
//   "(なし)" /
//   "(None)" for none) redraw the desktop at once. SPI_SETSCREENSAVETIMEOUT
//   (param: seconds) and SPI_SETSCREENSAVEACTIVE (param: 0 off, anything
//   else on) set the screen saver; text is unused for them.
// - With SPIF_UPDATEINIFILE the value is recorded: Wallpaper and Pattern in
//   WIN.INI [Desktop] (which is one store with HKEY_CURRENT_USER\Control
//   Panel\desktop), ScreenSaveTimeOut and ScreenSaveActive ("1"/"0") under
//   Control Panel\desktop. Without it nothing is recorded; the change holds
//   for this desktop session (this object). SPIF_SENDCHANGE needs nothing
//   more: every change is shown at once.
// - The picture: TileWallPaper "1" tiles (the grid starting at the screen's
//   top left moved by WallpaperOriginX/Y), else WallpaperStyle "2" stretches
//   it over the screen, else it is centred (an origin of 0 centres on that
//   axis, another value places the picture's left or top edge there); all
//   read from Control Panel\desktop at each change. Under it the
//   background colour of WIN.INI [colors] Background and the pattern.
//   The composed picture is written to <prefix>/desktop.png (temporary name,
//   then renamed) and handed to the desktop backend. A backend that shows
//   the pixels itself (showsWithoutFile()) gets them first and the call
//   returns while desktop.png is still being written; the file is finished
//   before the next call goes on and before the object is destroyed, a
//   reader sees the old file or the new one, and a failure writing it is
//   reported by the next call.
// - Returns true on success. False, with lastError() saying why, for an
//   unknown action, a bitmap that cannot be read (the desktop then shows no
//   wallpaper, as the system does), a value that cannot be recorded, or a
//   backend that failed. lastFailure() tells the first of these, which
//   callers may take as the system's ordinary answer, and a value that could
//   not be recorded although the desktop shows the change, from the others,
//   where the desktop service itself failed. Nothing is printed, no UI.
// - Not thread-safe. The object keeps the decoded picture and the screen
//   buffer between calls, so repeated changes reuse their memory.
// What made the last desktop call fail.
enum class DesktopFailure {
    None,
    Picture, // only the bitmap could not be read; the rest was done
    Record, // shown as asked, but a value could not be recorded in its store
    Service, // an unknown action, a value not recorded, desktop.png or the backend failed
};

// How a change-once run ("vellumax /C") ends, for the program that started
// it: the picture is on the desktop (0), the run could not start (1), the
// desktop did not take the picture (3), it took it but another program's
// desktop window hides it (4), or there is no display to run on (5).
inline constexpr int kChangeShown = 0;
inline constexpr int kChangeNotStarted = 1;
inline constexpr int kChangeRefused = 3;
inline constexpr int kChangeHidden = 4;
inline constexpr int kChangeNoDisplay = 5;

class Desktop
{
public:
    virtual ~Desktop() = default;
    virtual bool SystemParametersInfoA(std::uint32_t action, std::uint32_t param, const QString& text,
        std::uint32_t flags = SPIF_UPDATEINIFILE | SPIF_SENDCHANGE)
        = 0;
    virtual QString lastError() const = 0;
    virtual DesktopFailure lastFailure() const = 0;
};

// The host implementation. The world, stores and backend must outlive it.
class HostDesktop final : public Desktop
{
public:
    HostDesktop(const DosWorld& world, const Profile& profile, Registry& registry, DesktopBackend& backend);

    bool SystemParametersInfoA(std::uint32_t action, std::uint32_t param, const QString& text,
        std::uint32_t flags = SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) override;
    QString lastError() const override { return m_lastError; }
    DesktopFailure lastFailure() const override { return m_lastFailure; }

    // Finishes desktop.png.
    ~HostDesktop() override;
    HostDesktop(const HostDesktop&) = delete;
    HostDesktop& operator=(const HostDesktop&) = delete;

    // Draws the current desktop again, as for a changed screen: nothing is
    // recorded. A value this object set without recording it stays; the
    // others are read from the store again, where another program may have
    // changed them. True on success, else lastError() says why.
    bool redrawCurrent();

    // Whether the desktop shows the picture of the last change or redraw:
    // kChangeShown, kChangeRefused (the backend failed, or desktop.png could
    // not be written for a backend that reads it) or kChangeHidden. Before
    // any change: kChangeShown.
    int showing() const { return m_showing; }

    // Host path of the current picture, <prefix>/desktop.png.
    QString picturePath() const;
    // Waits until desktop.png holds the last change's picture and tells
    // whether it was written (a failure told here is not told again).
    Status finishPictureFile();

private:
    bool setWallpaper(const QString& path, std::uint32_t flags);
    bool setPattern(const QString& pattern, std::uint32_t flags);
    bool setScreenSaverTimeout(int seconds, std::uint32_t flags);
    bool setScreenSaverActive(bool active, std::uint32_t flags);
    bool redraw();
    bool failWith(const QString& message, DesktopFailure failure = DesktopFailure::Service);
    QString readDesktopValue(const QString& name) const;
    bool writeDesktopValue(const QString& name, const QString& value);
    QString readProfile(const QString& section, const QString& key) const;
    Status writePicture();

    QString freshPictureName();

    const DosWorld& m_world;
    const Profile& m_profile;
    Registry& m_registry;
    DesktopBackend& m_backend;
    std::optional<QString> m_wallpaper; // for this session; read from the store on first use
    std::optional<QString> m_pattern;
    // Set by a change that was not recorded: only this object knows it.
    bool m_wallpaperUnrecorded = false;
    bool m_patternUnrecorded = false;
    std::optional<int> m_saverTimeout;
    std::optional<bool> m_saverActive;
    PictureDecoder m_decoder;
    QImage m_picture;
    QImage m_screen;
    // Writes desktop.png from m_screen while it runs; nothing touches the
    // picture or the screen until it is joined.
    std::thread m_fileWriter;
    Status m_fileWritten;
    QString m_lastError;
    DesktopFailure m_lastFailure = DesktopFailure::None;
    int m_showing = kChangeShown;
};

} // namespace platform
