// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace toolkit
{

class Form;
class Menu;

// Message box styles the programs use: the buttons plus the icon.
inline constexpr int kMsgOkOnly = 0;
inline constexpr int kMsgOkCancel = 1;
inline constexpr int kMsgYesNoCancel = 3;
inline constexpr int kMsgYesNo = 4;
inline constexpr int kMsgCritical = 16;
inline constexpr int kMsgQuestion = 32;
inline constexpr int kMsgExclamation = 48;
inline constexpr int kMsgInformation = 64;

// Answer codes.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// Mouse pointers.
inline constexpr int kPointerDefault = 0;
inline constexpr int kPointerArrow = 1; // shown as the default pointer
inline constexpr int kPointerHourglass = 11;

struct MessageBoxRequest {
    QString prompt; // lines separated by CR LF
    int style = 0;
    QString title;
    QPointer<QWidget> owner; // the window the box belongs to; may be null
};

// The answer codes of a style's buttons, left to right (the first is the
// default button). Unknown button bits count as OK only.
QList<int> messageBoxButtons(int style);
// The answer a box gives when closed without a button (Escape, close box):
// Cancel where there is one, OK for an OK-only box, none (0) for Yes/No.
int messageBoxEscapeAnswer(int style);

// The user-facing part of the toolkit that tests script: message boxes,
// modal forms, context menus and the application-wide mouse pointer.
//
// Contract: UI thread only. messageBox() shows the box modally over its
// owner and returns one of the style's answer codes; events (timers
// included) keep running while it is open. runModal() shows a loaded form
// modally and returns when the form is unloaded. popupMenu() opens a menu as
// a context menu at the mouse pointer and returns when it closes.
// setMousePointer() sets the pointer of the whole application: 11 is the
// hourglass, any other value the default. Nothing here fails or ends the
// process. Owned by main and handed down by reference.
class Ui
{
public:
    virtual ~Ui() = default;
    virtual int messageBox(const MessageBoxRequest& request) = 0;
    virtual void runModal(Form& form) = 0;
    virtual void popupMenu(Menu& menu) = 0;
    virtual void setMousePointer(int pointer) = 0;
    virtual int mousePointer() const = 0;
};

// MsgBox(prompt, style, title) as the programs call it.
int MsgBox(Ui& ui, QWidget* owner, const QString& prompt, int style, const QString& title);

} // namespace toolkit
