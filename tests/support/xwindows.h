// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace testsupport
{

// What an end-to-end test needs to see and press on a real X display: the
// windows of the programs under test and their message boxes.
//
// Message boxes are found by their exact title, their window class (the
// class part of WM_CLASS) and the window they belong to (WM_TRANSIENT_FOR),
// never by a partial title. Their text and buttons are read from the
// properties the programs publish on every dialog (_VMX_DIALOG_TEXT,
// _VMX_DIALOG_BUTTONS); a button is pressed with a real pointer click
// through the XTEST extension.
class XWindows
{
public:
    explicit XWindows(const QString& display);
    ~XWindows();
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    bool connected() const;

    // Every window with exactly this title and class, hidden ones included.
    QList<unsigned long> find(const QString& title, const QString& windowClass) const;
    // Waits up to timeoutMs for one mapped window with this title, class and
    // owner (0: a window without owner). 0 when none appeared.
    unsigned long waitFor(const QString& title, const QString& windowClass, unsigned long owner, int timeoutMs) const;

    struct Button {
        int code;
        QRect rect;
    };
    struct DialogInfo {
        QString text;
        QList<Button> buttons;
    };
    std::optional<DialogInfo> dialog(unsigned long window) const;
    // Clicks the button that gives `code`. False when the box has none.
    bool press(unsigned long window, int code) const;
    // A real left click at a point of a window (pixels from its top left).
    void click(unsigned long window, QPoint point) const;
    // A real left-button drag: pressed at a point of the window, moved by
    // `by` pixels in a few steps, held still for restMs, released.
    void drag(unsigned long window, QPoint point, QPoint by, int restMs) const;
    // Real key strokes to the focused window: a key by its X name ("Return",
    // "Down", "Alt_L"), and plain ASCII text.
    void key(const char* keyName) const;
    void type(const QString& text) const;

    QString title(unsigned long window) const;
    // The window's size in pixels (empty when it is gone).
    QSize size(unsigned long window) const;
    QString windowClass(unsigned long window) const;
    unsigned long owner(unsigned long window) const;
    bool isMapped(unsigned long window) const;
    // Waits until the mapped window shows a settled picture: two grabs 50 ms
    // apart alike and not of one colour. For a window that has just been
    // mapped or has just changed, before it is looked at or clicked; 0 is
    // the whole screen. False when it has not settled within the time.
    bool waitUntilDrawn(unsigned long window, int timeoutMs = 10000) const;
    // The window's _NET_WM_STATE as atom names ("_NET_WM_STATE_SKIP_PAGER").
    QStringList states(unsigned long window) const;
    // An atom-list property as atom names (_NET_WM_ALLOWED_ACTIONS,
    // _NET_WM_WINDOW_TYPE).
    QStringList atoms(unsigned long window, const char* property) const;
    // WM_HINTS' input field; true when the window sets none.
    bool acceptsInput(unsigned long window) const;
    // The window's top left corner on the screen.
    QPoint position(unsigned long window) const;
    // _NET_ACTIVE_WINDOW of the root window (0 for none).
    unsigned long activeWindow() const;
    // Mapped icons of this class docked in a notification area: inside a
    // panel (a window of the dock type).
    QList<unsigned long> dockedIcons(const QString& windowClass) const;
    // Mapped popups (menus) of this class: override-redirect windows
    // straight on the root window.
    QList<unsigned long> popups(const QString& windowClass) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Finds the message box with this exact title, class and owner (waiting up
// to timeoutMs), checks that it shows `expectedText` when that is given,
// presses the button with `answerCode`, and returns the text it showed.
// std::nullopt when no such box appeared or the button is missing.
std::optional<QString> answerMessageBox(const XWindows& x, const QString& title, const QString& windowClass,
    unsigned long owner, int answerCode, int timeoutMs = 15000);

} // namespace testsupport
