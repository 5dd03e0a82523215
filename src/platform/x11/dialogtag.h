// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace platform
{

struct DialogButton {
    int code; // the answer the button gives (1 OK, 2 Cancel, 6 Yes, 7 No)
    QWidget* widget;
};

// Publishes what a dialog shows on its X window, so that a test driving the
// real program over X can read the text and press a button without guessing
// at pixels: _VMX_DIALOG_TEXT (UTF8_STRING, the text) and _VMX_DIALOG_BUTTONS
// (UTF8_STRING, one line "code x y width height" per button, in the
// window's coordinates).
//
// Contract: call once the dialog is laid out (when it is shown); the window
// gets a native handle if it has none. Does nothing when the application
// does not run on X11 (offscreen tests). Never fails, never shows anything.
// UI thread only.
void tagDialogWindow(QWidget* window, const QString& text, const QList<DialogButton>& buttons);

} // namespace platform

namespace platform
{

// What the window manager may offer on a window's frame.
struct FrameActions {
    bool minimise = false;
    bool maximise = false;
    bool resize = false;
    bool close = true;
};

// Sets the window's Motif hints, functions and decorations both, to exactly
// `actions` (moving is always allowed), so that a window manager that offers
// every action by default (openbox does, for a window that forbids closing)
// offers no minimise or maximise on a fixed dialog. Contract as
// tagDialogWindow: call once the window is shown; nothing off X11; never
// fails; UI thread only.
void setFrameActions(QWidget* window, const FrameActions& actions);

// Gives a window that is not shown yet the dialog window type
// (_NET_WM_WINDOW_TYPE_DIALOG), which window managers read when it is
// mapped. Contract as above.
void setDialogType(QWidget* window);

} // namespace platform
