// SPDX-License-Identifier: MIT
#pragma once

#include "form.h"
#include "label.h"
#include "minilayout.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QUrl>
#include <functional>

namespace toolkit
{

// How one program's mini countdown window looks.
struct MiniWindowLook {
    QString formName;
    QString caption;
    // The title strip's text, blue in fontName at titlePoints.
    QString title;
    QString fontName;
    double titlePoints = 9;
    // Behind both labels and the window.
    QColor background = Qt::white;
    // The time label's fixed size in twips; 0 sizes it once to its widest
    // text, "00:00:00".
    double timeWidth = 0;
    double timeHeight = 0;
};

// What the window asks of its program.
struct MiniWindowHooks {
    // Whether the program keeps its main window's icon hidden.
    std::function<bool()> iconHidden;
    // The free layout's place as the program keeps it (twips).
    std::function<QPointF()> keptPlace;
    // A drag ended here (twips, within what X can hold): remember it and
    // write it to the settings at once.
    std::function<void(double left, double top)> keepPlace;
    // The time label's left button: change the wallpaper now.
    std::function<void()> changeNow;
    // Its right button: the emergency wallpaper, or with Shift
    // (previous = true) the one it replaced.
    std::function<void(bool previous)> emergencyWallpaper;
    // Files dropped on the window; taken only while dropsWatched says so
    // (never when it is not set).
    std::function<bool()> dropsWatched;
    std::function<void(const QList<QUrl>& urls)> dropped;
};

// The mini countdown window both programs show while their main window is
// minimised: a floating strip (no frame, no taskbar entry, never takes the
// focus) with the title Label2, its drag handle, over the time left in
// Label1. It keeps its own small fonts; the display font never reaches it.
//
// Its layout: under the main window's icon, or (the icon hidden or parked
// off the screen, as X11 always does) at the place the user dragged it to.
// open() places it before it is first mapped; update() shows the time and
// puts it back in place at every tick, except while a drag is under way: a
// drag by the title strip follows the pointer on the screen for as long as
// the button is held, however long it rests, and the release keeps the new
// place. A double click or a right press on the title strip restores the
// main window.
class MiniCountdownWindow : public Form
{
    Q_OBJECT
public:
    MiniCountdownWindow(Ui& ui, Form& mainWindow, const MiniWindowLook& look, MiniWindowHooks hooks);

    Label* Label2 = nullptr;
    Label* Label1 = nullptr;

    void open();
    void close();
    // A tick while the main window is minimised: opens the window when it
    // is not (a window minimised during start-up gets it this way).
    void update(const QString& text);

    void Label1_MouseDown(int button, int shift, double x, double y);
    void Label2_MouseDown(int button, int shift, double x, double y);
    void Label2_MouseMove(int button, int shift, double x, double y);
    void Label2_MouseUp(int button, int shift, double x, double y);
    void Label2_DblClick();

protected:
    // For a program that fills in hooks needing itself after construction.
    MiniWindowHooks& hooks() { return m_hooks; }

private:
    MiniLayout layout() const;
    TwipsRect icon() const;
    // Shows or hides the title strip and sizes the window to its labels.
    void applyLayout(MiniLayout layout, bool widenTime);
    void acceptDropsAsWatched();
    void restoreMainWindow();

    Form& m_main;
    MiniWindowHooks m_hooks;
    // A drag by the title strip: where the pointer and the window were when
    // the button went down (pixels on the screen, twips).
    bool m_dragging = false;
    QPoint m_pressPointer;
    double m_pressLeft = 0;
    double m_pressTop = 0;
};

} // namespace toolkit
