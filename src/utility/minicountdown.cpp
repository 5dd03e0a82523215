// SPDX-License-Identifier: MIT
#include "minicountdown.h"

#include "platform/desktop.h"
#include "platform/dosfiles.h"
#include "platform/emergencywallpaper.h"
#include "platform/profile.h"
#include "platform/sharedkeys.h"
#include "toolkit/ui.h"
#include "utilitycontext.h"
#include "utilitycountdown.h"
#include "utilitysettings.h"

namespace utility
{

namespace
{

const QString kDesktopSection = QStringLiteral("Desktop");
constexpr std::uint32_t kProfileBuffer = 256;

// Up to 15 significant digits, so a fractional position such as 1234.5 is written as 1234.5 rather
// than rounded.
QString decimal(double twips) { return QString::number(twips, 'g', 15); }

// The same caption, title, font, colours and time-label size that Form4 sets up.
toolkit::MiniWindowLook look()
{
    toolkit::MiniWindowLook look;
    look.formName = QStringLiteral("Form4");
    look.caption = QStringLiteral("VMX Utility");
    look.title = QStringLiteral("VMX_UTY");
    look.fontName = kDefaultFontName;
    look.titlePoints = 9;
    // The window-background colour of the classic scheme.
    look.background = QColor(255, 255, 255);
    // Enough for "00:00:00" at 7.5 points.
    look.timeWidth = 690;
    look.timeHeight = 180;
    return look;
}

} // namespace

MiniCountdown::MiniCountdown(UtilityContext& context, Countdown& countdown)
    : toolkit::MiniCountdownWindow(context.services.ui, context.form1, look(), {})
    , m_context(context)
{
    // The hooks tie the window to shared state: its place is read from and kept in MiniLeft and
    // MiniTop, and each move is also written to the settings file under kIcoTop and kIcoLft, with
    // write failures ignored.
    toolkit::MiniWindowHooks& hooks = this->hooks();
    hooks.iconHidden = [&context] { return context.state.HideIco == kOn; };
    hooks.keptPlace = [&context] { return QPointF(context.state.MiniLeft, context.state.MiniTop); };
    hooks.keepPlace = [&context](double left, double top) {
        UtilityState& state = context.state;
        state.MiniLeft = left;
        state.MiniTop = top;
        const platform::Profile& profile = context.services.profile;
        const QString file = context.settingsPath();
        (void)profile.WritePrivateProfileStringA(kPreferenceSection, platform::kIcoTop, decimal(top), file);
        (void)profile.WritePrivateProfileStringA(kPreferenceSection, platform::kIcoLft, decimal(left), file);
    };
    // Changing now runs the main program and then restarts the countdown from the current second.
    hooks.changeNow = [&context, &countdown] {
        countdown.InvokeMainProgram();
        context.state.StartTime = context.nowSecond();
    };
    hooks.emergencyWallpaper = [this](bool previous) { putUpEmergencyWallpaper(previous); };
}

MiniCountdown::~MiniCountdown() = default;

QString MiniCountdown::readWinIni(const QString& section, const QString& key) const
{
    QString value;
    m_context.services.profile.GetProfileStringA(section, key, QString(), value, kProfileBuffer);
    // Only the text before the first NUL is kept; a missing key gives the empty default.
    return value.section(QChar(0), 0, 0);
}

// The emergency wallpaper (previous = false) or the one it replaced.
void MiniCountdown::putUpEmergencyWallpaper(bool previous)
{
    UtilityState& state = m_context.state;
    const Services& services = m_context.services;
    // Only putting the emergency wallpaper up records the desktop's values; going back needs a
    // saved wallpaper that still exists, otherwise nothing changes.
    if (!previous) {
        // While the emergency wallpaper put up here is still on the desktop,
        // the desktop's values are our own: remembering them would lose the
        // wallpaper to go back to.
        const QString current = readWinIni(kDesktopSection, QStringLiteral("WallPaper"));
        // On a second emergency request while our own wallpaper is shown, current equals m_putUp,
        // so the saved pair is kept unless nothing was saved yet.
        const bool ownStillUp = !m_putUp.isEmpty() && current.compare(m_putUp, Qt::CaseInsensitive) == 0;
        if (!ownStillUp || state.SavedWallpaper.isEmpty()) {
            state.SavedTile = readWinIni(kDesktopSection, QStringLiteral("TileWallPaper"));
            state.SavedWallpaper = current;
        }
    } else if (state.SavedWallpaper.isEmpty() || !services.files.exists(state.SavedWallpaper)) {
        return;
    }

    const platform::EmergencyWallpaper emergency
        = platform::emergencyWallpaper(services.profile, services.files, state.MainDir);
    const QString tile = previous ? state.SavedTile : emergency.tile;
    (void)services.profile.WriteProfileStringA(kDesktopSection, QStringLiteral("TileWallPaper"), tile);
    const QString path = previous ? state.SavedWallpaper : emergency.path;
    // Going back clears m_putUp, so the next emergency request records the desktop again.
    m_putUp = previous ? QString() : emergency.path;

    // CountdownHold is on only around the wallpaper call, and StartTime is set afterwards, so the
    // countdown starts over from when the change ended.
    state.CountdownHold = kOn;
    services.ui.setMousePointer(toolkit::kPointerHourglass);
    services.desktop.SystemParametersInfoA(
        platform::SPI_SETDESKWALLPAPER, 0, path, platform::SPIF_UPDATEINIFILE | platform::SPIF_SENDCHANGE);
    services.ui.setMousePointer(toolkit::kPointerDefault);
    state.CountdownHold = kOff;
    state.StartTime = m_context.nowSecond();
}

} // namespace utility
