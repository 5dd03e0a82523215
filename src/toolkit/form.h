// SPDX-License-Identifier: MIT
#pragma once

#include "control.h"
#include "menu.h"
#include "ui.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

class QMenuBar;

namespace toolkit
{

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };
enum class BorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3, FixedToolWindow = 4 };

// A window of the programs. Subclasses (Form1, Form4 ...) create their
// controls with add() in the constructor and set the handlers:
//
//   class Form14 : public toolkit::Form {
//   public:
//       Form14(toolkit::Ui& ui) : Form(ui, QStringLiteral("Form14"))
//       {
//           Text1 = add<toolkit::TextBox>(QStringLiteral("Text1"));
//           Text1->move(1200, 600, 735, 285);
//           Text1->onChange = [this] { Text1_Change(); };
//           for (int i = 0; i < 3; ++i)
//               Option1.add(i, add<toolkit::OptionButton>(QStringLiteral("Option1")));
//           Option1.onClick = [this](int index) { Option1_Click(index); };
//       }
//       toolkit::TextBox* Text1;
//       toolkit::ControlArray<toolkit::OptionButton> Option1;
//   };
//
// Controls inside a frame or picture box are made with addIn(container, ...).
// Handlers run at once when code changes a control, as the firing table
// (firing.h) says; a handler changing another control runs that one's
// handler nested.
//
// Life: a form is loaded by load(), show() or showModal() (Load runs once),
// and unloaded by unload() or by the user closing it (Unload runs and may
// cancel). The first show runs the resize handling once. Setting the window
// state runs the resize handling at once when the state changes; the window
// manager's later report of the same state runs nothing more, while a state
// the user gives the window (minimising it from the title bar) runs it once.
// Sizes set by code never run it; a user resizing a sizable form does.
// Geometry is in twips: left, top, width and height are the outer frame,
// scaleWidth and scaleHeight the client area below the menu bar. A minimised
// form reports the position Windows 95 parks it at, off the screen.
class Form : public QObject
{
    Q_OBJECT
public:
    Form(Ui& ui, const QString& name);
    ~Form() override;

    const QString& name() const { return m_name; }
    Ui& ui() const { return m_ui; }
    QWidget* window() const { return m_window; }
    QWidget* client() const { return m_client; }
    QMenuBar* menuBar();

    // Creates a control on the form (or inside a frame or picture box).
    template <class T, class... Args> T* add(const QString& name, Args&&... args)
    {
        return keep(std::make_unique<T>(*this, name, m_client, std::forward<Args>(args)...));
    }
    template <class T, class... Args> T* addIn(Control* container, const QString& name, Args&&... args)
    {
        return keep(std::make_unique<T>(
            *this, name, container ? container->widget() : m_client.data(), std::forward<Args>(args)...));
    }
    // A menu-bar entry, an item of a menu, a submenu.
    Menu* addMenu(const QString& name, const QString& caption);
    Menu* addMenuItem(Menu* parent, const QString& name, const QString& caption);
    Menu* addSubmenu(Menu* parent, const QString& name, const QString& caption);
    Control* control(const QString& name, int index = -1) const;
    Menu* menu(const QString& name, int index = -1) const;
    const std::vector<std::unique_ptr<Control>>& controls() const { return m_controls; }

    QString caption() const;
    void setCaption(const QString& caption);
    const QString& tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    QIcon icon() const;
    void setIcon(const QIcon& icon);

    double left() const;
    double top() const;
    double width() const;
    double height() const;
    void move(double left, double top);
    void move(double left, double top, double width, double height);
    // Puts this form's centre on owner's centre (a dialog over its window).
    void centreOver(const Form& owner)
    {
        move(owner.left() + (owner.width() - width()) / 2, owner.top() + (owner.height() - height()) / 2);
    }
    // A dialog of owner's window: the window manager keeps it above that
    // window and gives it no taskbar entry of its own.
    void setOwner(const Form& owner);
    // Sizes the window around a client area of this size below its menu
    // bar: the frame's borders and caption and the menu bar's height added.
    void sizeToClient(double clientWidth, double clientHeight);
    void setWidth(double width) { move(left(), top(), width, height()); }
    void setHeight(double height) { move(left(), top(), width(), height); }
    double scaleWidth() const;
    double scaleHeight() const;

    WindowState windowState() const { return m_state; }
    void setWindowState(WindowState state);

    // Window decorations; applied before the form is first shown.
    void setBorderStyle(BorderStyle style);
    void setMinButton(bool on);
    void setMaxButton(bool on);
    void setShowInTaskbar(bool on);
    // A floating strip: a plain frameless top-level window that never
    // appears in a taskbar or pager (asked again before every map, since a
    // window manager forgets it when the window is withdrawn), never takes
    // the input focus, is shown without activating and is not kept above
    // other windows; its border style becomes None. Place it with move()
    // before its first show. Unlike a form without a taskbar entry it is
    // not hidden or minimised with another window of the program.
    void setFloating(bool on);
    bool floating() const { return m_floating; }

    bool loaded() const { return m_loaded; }
    bool visible() const;
    void load();
    void show();
    void hide();
    // Shows the form modally; returns once it is unloaded.
    void showModal();
    // Runs Unload; false when its handler cancelled.
    bool unload();

    int MsgBox(const QString& prompt, int style, const QString& title);
    // The primary screen's size in twips.
    static double screenWidth();
    static double screenHeight();
    void popupMenu(Menu& menu);

    // Files dragged onto the window are taken while acceptFiles is on and
    // shown refused otherwise. onDropFiles runs once the drop has finished,
    // so that a box it opens never stalls the program the files came from.
    void setAcceptFiles(bool on);
    bool acceptFiles() const { return m_acceptFiles; }
    std::function<void(const QList<QUrl>& urls)> onDropFiles;

    std::function<void()> onLoad;
    std::function<void(bool& cancel)> onUnload;
    std::function<void()> onResize;
    std::function<void()> onActivate;
    MouseHandler onMouseDown;
    MouseHandler onMouseUp;
    MouseHandler onMouseMove;

    void updateMenuBar();

signals:
    void unloaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class T> T* keep(std::unique_ptr<T> control)
    {
        T* raw = control.get();
        m_controls.push_back(std::move(control));
        return raw;
    }
    Menu* makeMenu(const QString& name, const QString& caption, Menu* parent, bool holdsItems);
    void applyFlags();
    void applyState();
    QMargins frameMargins() const;

    Ui& m_ui;
    QString m_name;
    QString m_tag;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_client;
    QPointer<QMenuBar> m_menuBar;
    std::vector<std::unique_ptr<Control>> m_controls;
    std::vector<std::unique_ptr<Menu>> m_menus;
    WindowState m_state = WindowState::Normal;
    BorderStyle m_border = BorderStyle::Sizable;
    QSize m_codeSize;
    bool m_minButton = true;
    bool m_maxButton = true;
    bool m_taskbar = true;
    bool m_acceptFiles = false;
    bool m_floating = false;
    bool m_loaded = false;
    bool m_shown = false;
    int m_applyingState = 0;
};

} // namespace toolkit
