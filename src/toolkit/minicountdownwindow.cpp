// SPDX-License-Identifier: MIT
#include "minicountdownwindow.h"

#include "twips.h"

#include <QCursor>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace toolkit
{

namespace
{
// X keeps window positions in 16 bits; a place beyond would wrap around.
constexpr double kLowestPlace = -32768.0 * kTwipsPerPixel;
constexpr double kHighestPlace = 32767.0 * kTwipsPerPixel;
} // namespace

MiniCountdownWindow::MiniCountdownWindow(Ui& ui, Form& mainWindow, const MiniWindowLook& look, MiniWindowHooks hooks)
    : Form(ui, look.formName)
    , m_main(mainWindow)
    , m_hooks(std::move(hooks))
{
    setCaption(look.caption);
    setFloating(true);
    QPalette palette = window()->palette();
    palette.setColor(QPalette::Window, look.background);
    window()->setPalette(palette);
    window()->setAutoFillBackground(true);

    Label2 = add<Label>(QStringLiteral("Label2"), look.title);
    Label2->setFont(look.fontName, look.titlePoints);
    Label2->setForeColor(Qt::blue);
    Label2->setBackColor(look.background);
    Label2->setAutoSize(true);
    Label1 = add<Label>(QStringLiteral("Label1"), QStringLiteral("00:00:00"));
    Label1->setFont(look.fontName, 7.5);
    Label1->setForeColor(Qt::red);
    Label1->setBackColor(look.background);
    Label1->setAlignment(2);
    if (look.timeWidth > 0) {
        Label1->move(0, Label2->height(), look.timeWidth, look.timeHeight);
    } else {
        // Sized once to its widest text, so that the window keeps its width
        // while the time runs down.
        Label1->setAutoSize(true);
        Label1->setAutoSize(false);
        Label1->move(0, Label2->height(), Label1->width(), Label1->height());
    }
    move(0, 0, Label2->width(), Label2->height() + Label1->height());

    Label1->onMouseDown = [this](int b, int s, double x, double y) { Label1_MouseDown(b, s, x, y); };
    Label2->onMouseDown = [this](int b, int s, double x, double y) { Label2_MouseDown(b, s, x, y); };
    Label2->onMouseMove = [this](int b, int s, double x, double y) { Label2_MouseMove(b, s, x, y); };
    Label2->onMouseUp = [this](int b, int s, double x, double y) { Label2_MouseUp(b, s, x, y); };
    Label2->onDblClick = [this] { Label2_DblClick(); };
    onDropFiles = [this](const QList<QUrl>& urls) {
        if (m_hooks.dropped)
            m_hooks.dropped(urls);
    };
}

// The main window's place as the toolkit reports it: a minimised window is
// parked off the screen, whatever geometry Qt and X still keep for it.
TwipsRect MiniCountdownWindow::icon() const { return { m_main.left(), m_main.top(), m_main.width(), m_main.height() }; }

MiniLayout MiniCountdownWindow::layout() const
{
    return chooseMiniLayout(m_hooks.iconHidden && m_hooks.iconHidden(), icon(), screenWidth(), screenHeight());
}

void MiniCountdownWindow::applyLayout(MiniLayout layout, bool widenTime)
{
    if (layout == MiniLayout::Free) {
        Label2->setVisible(true);
        Label2->move(0, 0);
        Label1->move(0, Label2->height(), widenTime ? Label2->width() : Label1->width(), Label1->height());
        move(left(), top(), Label2->width(), Label2->height() + Label1->height());
    } else {
        Label2->setVisible(false);
        Label1->move(0, 0);
        move(left(), top(), Label1->width(), Label1->height());
    }
}

void MiniCountdownWindow::acceptDropsAsWatched()
{
    const bool take = m_hooks.dropsWatched && m_hooks.dropsWatched();
    if (acceptFiles() != take)
        setAcceptFiles(take);
}

void MiniCountdownWindow::open()
{
    const MiniLayout chosen = layout();
    // Placed before it is first mapped, so that the window manager puts it
    // there.
    if (chosen == MiniLayout::Free) {
        const QPointF kept = m_hooks.keptPlace();
        move(kept.x(), kept.y());
    }
    applyLayout(chosen, true);
    acceptDropsAsWatched();
    show();
}

void MiniCountdownWindow::close()
{
    m_dragging = false;
    unload();
}

void MiniCountdownWindow::update(const QString& text)
{
    if (!loaded())
        open();
    Label1->setCaption(text);
    acceptDropsAsWatched();
    // A drag under way stays where the pointer has it until the release
    // keeps the new place.
    if (m_dragging)
        return;
    const MiniLayout chosen = layout();
    applyLayout(chosen, false);
    const QPointF kept = m_hooks.keptPlace();
    double targetLeft = std::round(kept.x());
    double targetTop = std::round(kept.y());
    if (chosen == MiniLayout::Icon) {
        const TwipsRect place = underIcon(icon(), width(), height());
        targetLeft = place.left;
        targetTop = place.top;
    }
    targetLeft = clampMiniLeft(targetLeft, Label1->width(), screenWidth());
    targetTop = std::clamp(targetTop, kLowestPlace, kHighestPlace);
    // Compared in pixels: twips that round to the same pixel are no move.
    if (twipsToPixels(left()) != twipsToPixels(targetLeft) || twipsToPixels(top()) != twipsToPixels(targetTop)) {
        move(targetLeft, targetTop);
        show();
    } else if (!visible()) {
        show();
    }
}

void MiniCountdownWindow::restoreMainWindow()
{
    m_main.setWindowState(WindowState::Normal);
    m_main.show();
}

void MiniCountdownWindow::Label1_MouseDown(int button, int shift, double, double)
{
    if ((button & kRightButton) && m_hooks.emergencyWallpaper)
        m_hooks.emergencyWallpaper((shift & kShiftMask) != 0);
    if ((button & kLeftButton) && m_hooks.changeNow)
        m_hooks.changeNow();
}

void MiniCountdownWindow::Label2_MouseDown(int button, int, double, double)
{
    if (button & kRightButton) {
        m_dragging = false;
        restoreMainWindow();
        return;
    }
    // The drag follows the pointer on the screen: positions within the
    // label lag behind a window that is moving under them.
    m_dragging = true;
    m_pressPointer = QCursor::pos();
    m_pressLeft = left();
    m_pressTop = top();
}

void MiniCountdownWindow::Label2_MouseMove(int button, int, double, double)
{
    if (button == 0 || !m_dragging)
        return;
    const QPoint moved = QCursor::pos() - m_pressPointer;
    move(m_pressLeft + pixelsToTwips(moved.x()), m_pressTop + pixelsToTwips(moved.y()));
}

void MiniCountdownWindow::Label2_MouseUp(int, int, double, double)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (m_hooks.keepPlace)
        m_hooks.keepPlace(
            std::clamp(left(), kLowestPlace, kHighestPlace), std::clamp(top(), kLowestPlace, kHighestPlace));
}

void MiniCountdownWindow::Label2_DblClick() { restoreMainWindow(); }

} // namespace toolkit
