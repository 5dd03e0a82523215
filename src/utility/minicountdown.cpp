// SPDX-License-Identifier: MIT
#include "minicountdown.h"

#include "countdown.h"
#include "platform/desktop.h"
#include "platform/dosfiles.h"
#include "platform/emergencywallpaper.h"
#include "platform/profile.h"
#include "toolkit/ui.h"
#include "utilitycontext.h"
#include "utilitysettings.h"

namespace utility
{

namespace
{

const QString kDesktopSection = QStringLiteral("Desktop");
constexpr std::uint32_t kProfileBuffer = 256;

QString decimal(double twips) { return QString::number(twips, 'g', 15); }

} // namespace

MiniCountdown::MiniCountdown(UtilityContext& context, Countdown& countdown)
    : form4(context.services.ui)
    , m_context(context)
    , m_countdown(countdown)
{
    form4.Label2->onMouseDown = [this](int b, int s, double x, double y) { Label2_MouseDown(b, s, x, y); };
    form4.Label2->onMouseMove = [this](int b, int s, double x, double y) { Label2_MouseMove(b, s, x, y); };
    form4.Label2->onMouseUp = [this](int b, int s, double x, double y) { Label2_MouseUp(b, s, x, y); };
    form4.Label2->onDblClick = [this] { Label2_DblClick(); };
    form4.Label1->onMouseDown = [this](int b, int s, double x, double y) { Label1_MouseDown(b, s, x, y); };
}

MiniCountdown::~MiniCountdown() = default;

toolkit::MiniLayout MiniCountdown::layout() const
{
    const Form1& icon = m_context.form1;
    return toolkit::chooseMiniLayout(m_context.state.HideIco == kOn,
        { icon.left(), icon.top(), icon.width(), icon.height() }, toolkit::Form::screenWidth(),
        toolkit::Form::screenHeight());
}

void MiniCountdown::applyLayout(toolkit::MiniLayout layout, bool widenTime)
{
    toolkit::Label& title = *form4.Label2;
    toolkit::Label& time = *form4.Label1;
    if (layout == toolkit::MiniLayout::Free) {
        title.setVisible(true);
        title.move(0, 0);
        time.move(0, title.height(), widenTime ? title.width() : time.width(), time.height());
        form4.move(form4.left(), form4.top(), title.width(), time.height() + title.height());
    } else {
        title.setVisible(false);
        time.move(0, 0);
        form4.move(form4.left(), form4.top(), time.width(), time.height());
    }
}

void MiniCountdown::open()
{
    const toolkit::MiniLayout chosen = layout();
    // Placed before it is first mapped, so the window manager puts it there.
    if (chosen == toolkit::MiniLayout::Free)
        form4.move(m_context.state.MiniLeft, m_context.state.MiniTop);
    applyLayout(chosen, true);
    form4.show();
}

void MiniCountdown::close() { form4.unload(); }

void MiniCountdown::update(const QString& text)
{
    const UtilityState& state = m_context.state;
    toolkit::Label& time = *form4.Label1;
    time.setCaption(text);
    form4.setWidth(time.width());
    const toolkit::MiniLayout chosen = layout();
    applyLayout(chosen, false);
    double targetLeft = state.MiniLeft;
    double targetTop = state.MiniTop;
    if (chosen == toolkit::MiniLayout::Icon) {
        const Form1& icon = m_context.form1;
        const toolkit::TwipsRect place = toolkit::underIcon(
            { icon.left(), icon.top(), icon.width(), icon.height() }, form4.width(), form4.height());
        targetLeft = place.left;
        targetTop = place.top;
    }
    targetLeft = toolkit::clampMiniLeft(targetLeft, time.width(), toolkit::Form::screenWidth());
    if (form4.top() != targetTop) {
        form4.move(form4.left(), targetTop);
        form4.show();
    }
    if (form4.left() != targetLeft) {
        form4.move(targetLeft, form4.top());
        form4.show();
    }
}

void MiniCountdown::restoreMainWindow()
{
    Form1& main = m_context.form1;
    main.setWindowState(toolkit::WindowState::Normal);
    main.show();
}

void MiniCountdown::Label2_MouseDown(int button, int, double x, double y)
{
    m_context.state.DragAnchorX = x;
    m_context.state.DragAnchorY = y;
    if (button & toolkit::kRightButton)
        restoreMainWindow();
}

void MiniCountdown::Label2_MouseMove(int button, int, double x, double y)
{
    if (button == 0)
        return;
    const UtilityState& state = m_context.state;
    form4.move(form4.left() + x - state.DragAnchorX, form4.top() + y - state.DragAnchorY);
}

void MiniCountdown::Label2_MouseUp(int, int, double, double)
{
    UtilityState& state = m_context.state;
    state.MiniTop = form4.top();
    state.MiniLeft = form4.left();
    // Kept at once, whether or not the other settings are saved.
    const platform::Profile& profile = m_context.services.profile;
    const QString file = m_context.settingsPath();
    (void)profile.WritePrivateProfileStringA(
        kPreferenceSection, QStringLiteral("Ico_top"), decimal(state.MiniTop), file);
    (void)profile.WritePrivateProfileStringA(
        kPreferenceSection, QStringLiteral("Ico_lft"), decimal(state.MiniLeft), file);
}

void MiniCountdown::Label2_DblClick() { restoreMainWindow(); }

void MiniCountdown::Label1_MouseDown(int button, int shift, double, double)
{
    if (button & toolkit::kRightButton)
        putUpEmergencyWallpaper((shift & toolkit::kShiftMask) != 0);
    if (button & toolkit::kLeftButton) {
        m_countdown.InvokeMainProgram();
        m_context.state.StartTime = m_context.nowSecond();
    }
}

QString MiniCountdown::readWinIni(const QString& section, const QString& key) const
{
    QString value;
    m_context.services.profile.GetProfileStringA(section, key, QString(), value, kProfileBuffer);
    return value.section(QChar(0), 0, 0);
}

// The emergency wallpaper (previous = false) or the one it replaced.
void MiniCountdown::putUpEmergencyWallpaper(bool previous)
{
    UtilityState& state = m_context.state;
    const Services& services = m_context.services;
    if (!previous) {
        // While the emergency wallpaper put up here is still on the desktop,
        // the desktop's values are our own: remembering them would lose the
        // wallpaper to go back to.
        const QString current = readWinIni(kDesktopSection, QStringLiteral("WallPaper"));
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
    m_putUp = previous ? QString() : emergency.path;

    state.CountdownHold = kOn;
    services.ui.setMousePointer(toolkit::kPointerHourglass);
    services.desktop.SystemParametersInfoA(
        platform::SPI_SETDESKWALLPAPER, 0, path, platform::SPIF_UPDATEINIFILE | platform::SPIF_SENDCHANGE);
    services.ui.setMousePointer(toolkit::kPointerDefault);
    state.CountdownHold = kOff;
    state.StartTime = m_context.nowSecond();
}

} // namespace utility
