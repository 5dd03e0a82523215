// SPDX-License-Identifier: MIT
#include "miniwindow.h"

#include "mainwindow/context.h"
#include "platform/profile.h"
#include "settings/profilestrings.h"
#include "toolkit/twips.h"

#include <QCursor>
#include <algorithm>
#include <cmath>

namespace countdown
{

namespace
{
// X keeps window positions in 16 bits; a place beyond would wrap around.
constexpr double kLowestPlace = -32768.0 * toolkit::kTwipsPerPixel;
constexpr double kHighestPlace = 32767.0 * toolkit::kTwipsPerPixel;

QString plainNumber(double twips) { return QString::number(twips, 'g', 15); }
} // namespace

MiniWindow::MiniWindow(mainwindow::MainContext& context)
    : form17(context.form1.ui())
    , m_context(context)
{
    form17.Label1->onMouseDown = [this](int b, int s, double x, double y) { Label1_MouseDown(b, s, x, y); };
    form17.Label2->onMouseDown = [this](int b, int s, double x, double y) { Label2_MouseDown(b, s, x, y); };
    form17.Label2->onMouseMove = [this](int b, int s, double x, double y) { Label2_MouseMove(b, s, x, y); };
    form17.Label2->onMouseUp = [this](int b, int s, double x, double y) { Label2_MouseUp(b, s, x, y); };
    form17.Label2->onDblClick = [this] { Label2_DblClick(); };
    form17.onDropFiles = [this](const QList<QUrl>& urls) {
        if (m_context.hooks.handleDroppedFiles)
            m_context.hooks.handleDroppedFiles(urls);
    };
}

// The main window's place as the toolkit reports it: a minimised window is
// parked off the screen, whatever geometry Qt and X still keep for it.
toolkit::MiniLayout MiniWindow::layout() const
{
    const mainwindow::Form1& main = m_context.form1;
    return toolkit::chooseMiniLayout(m_context.state.HideIcon == QStringLiteral("ON"),
        { main.left(), main.top(), main.width(), main.height() }, toolkit::Form::screenWidth(),
        toolkit::Form::screenHeight());
}

void MiniWindow::applyLayout(toolkit::MiniLayout layout, bool widenTime)
{
    toolkit::Label& title = *form17.Label2;
    toolkit::Label& time = *form17.Label1;
    if (layout == toolkit::MiniLayout::Free) {
        title.setVisible(true);
        title.move(0, 0);
        time.move(0, title.height(), widenTime ? title.width() : time.width(), time.height());
        form17.move(form17.left(), form17.top(), title.width(), title.height() + time.height());
    } else {
        title.setVisible(false);
        time.move(0, 0);
        form17.move(form17.left(), form17.top(), time.width(), time.height());
    }
}

void MiniWindow::acceptDropsAsWatched()
{
    const bool take = m_context.hooks.dropsWatched && m_context.hooks.dropsWatched();
    if (form17.acceptFiles() != take)
        form17.setAcceptFiles(take);
}

void MiniWindow::open()
{
    const toolkit::MiniLayout chosen = layout();
    // Placed before it is first mapped, so that the window manager puts it
    // there.
    if (chosen == toolkit::MiniLayout::Free)
        form17.move(m_context.state.MiniLeft, m_context.state.MiniTop);
    applyLayout(chosen, true);
    acceptDropsAsWatched();
    form17.show();
}

void MiniWindow::close()
{
    m_dragging = false;
    form17.unload();
}

void MiniWindow::update(const QString& text)
{
    if (!form17.loaded())
        open();
    const settings::AppState& state = m_context.state;
    toolkit::Label& time = *form17.Label1;
    time.setCaption(text);
    acceptDropsAsWatched();
    // A drag under way stays where the pointer has it until the release
    // keeps the new place.
    if (m_dragging)
        return;
    const toolkit::MiniLayout chosen = layout();
    applyLayout(chosen, false);
    double left = std::round(state.MiniLeft);
    double top = std::round(state.MiniTop);
    if (chosen == toolkit::MiniLayout::Icon) {
        const mainwindow::Form1& main = m_context.form1;
        const toolkit::TwipsRect place = toolkit::underIcon(
            { main.left(), main.top(), main.width(), main.height() }, form17.width(), form17.height());
        left = place.left;
        top = place.top;
    }
    left = toolkit::clampMiniLeft(left, time.width(), toolkit::Form::screenWidth());
    top = std::clamp(top, kLowestPlace, kHighestPlace);
    // Compared in pixels: twips that round to the same pixel are no move.
    if (toolkit::twipsToPixels(form17.left()) != toolkit::twipsToPixels(left)
        || toolkit::twipsToPixels(form17.top()) != toolkit::twipsToPixels(top)) {
        form17.move(left, top);
        form17.show();
    } else if (!form17.visible()) {
        form17.show();
    }
}

void MiniWindow::restoreMainWindow()
{
    mainwindow::Form1& main = m_context.form1;
    main.setWindowState(toolkit::WindowState::Normal);
    main.show();
}

void MiniWindow::Label1_MouseDown(int button, int shift, double, double)
{
    if (button & toolkit::kRightButton)
        m_context.ApplyEmergencyWallpaper((shift & toolkit::kShiftMask) != 0);
    if (button & toolkit::kLeftButton)
        m_context.ChangeWallpaper();
}

void MiniWindow::Label2_MouseDown(int button, int, double, double)
{
    // The drag follows the pointer on the screen: positions within the
    // label lag behind a window that is moving under them.
    m_dragging = true;
    m_pressPointer = QCursor::pos();
    m_pressLeft = form17.left();
    m_pressTop = form17.top();
    if (button & toolkit::kRightButton) {
        m_dragging = false;
        restoreMainWindow();
    }
}

void MiniWindow::Label2_MouseMove(int button, int, double, double)
{
    if (button == 0 || !m_dragging)
        return;
    const QPoint moved = QCursor::pos() - m_pressPointer;
    form17.move(m_pressLeft + toolkit::pixelsToTwips(moved.x()), m_pressTop + toolkit::pixelsToTwips(moved.y()));
}

void MiniWindow::Label2_MouseUp(int, int, double, double)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    settings::AppState& state = m_context.state;
    state.MiniTop = std::clamp(form17.top(), kLowestPlace, kHighestPlace);
    state.MiniLeft = std::clamp(form17.left(), kLowestPlace, kHighestPlace);
    const platform::Profile& profile = m_context.services.profile;
    (void)settings::WriteVellumaxKey(profile, settings::kIcoTop, plainNumber(state.MiniTop));
    (void)settings::WriteVellumaxKey(profile, settings::kIcoLft, plainNumber(state.MiniLeft));
}

void MiniWindow::Label2_DblClick() { restoreMainWindow(); }

} // namespace countdown
