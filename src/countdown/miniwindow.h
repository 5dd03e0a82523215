// SPDX-License-Identifier: MIT
#pragma once

#include "form17.h"
#include "toolkit/minilayout.h"

#include <QObject>
#include <QPoint>

namespace mainwindow
{
class MainContext;
}

namespace countdown
{

// The mini countdown window's behaviour: opened when the main window is
// minimised, fed the time left on every tick, closed on the restore. Its
// layout: under the main window's icon, or (the icon hidden or parked off
// the screen, as X11 always does) at the place the user dragged it to,
// which is kept in WIN.INI. A left click on the time changes the wallpaper
// at once, a right click puts up the emergency wallpaper and Shift with it
// brings the real one back; the title strip drags the window, and a double
// click or a right press on it restores the main window. Files dropped on
// it go to the main program's drop handling.
class MiniWindow final : public QObject
{
    Q_OBJECT
public:
    explicit MiniWindow(mainwindow::MainContext& context);

    Form17 form17;

    void open();
    void close();
    void update(const QString& text);

    void Label1_MouseDown(int button, int shift, double x, double y);
    void Label2_MouseDown(int button, int shift, double x, double y);
    void Label2_MouseMove(int button, int shift, double x, double y);
    void Label2_MouseUp(int button, int shift, double x, double y);
    void Label2_DblClick();

private:
    toolkit::MiniLayout layout() const;
    void applyLayout(toolkit::MiniLayout layout, bool widenTime);
    void acceptDropsAsWatched();
    void restoreMainWindow();

    mainwindow::MainContext& m_context;
    // A drag by the title strip: where the pointer and the window were when
    // the button went down (pixels on the screen, twips).
    bool m_dragging = false;
    QPoint m_pressPointer;
    double m_pressLeft = 0;
    double m_pressTop = 0;
};

} // namespace countdown
