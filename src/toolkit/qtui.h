// SPDX-License-Identifier: MIT
#pragma once

#include "ui.h"

namespace toolkit
{

// The Ui of the running programs: real message boxes with the button texts
// of a Japanese Windows 95 (OK, キャンセル, はい(&Y), いいえ(&N)), modal
// forms, context menus at the pointer and the application's override cursor.
// Each message box publishes its prompt and buttons on its X window, so that
// end-to-end tests can read and press them.
class QtUi final : public Ui
{
public:
    QtUi() = default;
    ~QtUi() override;

    int messageBox(const MessageBoxRequest& request) override;
    void runModal(Form& form) override;
    void popupMenu(Menu& menu) override;
    void setMousePointer(int pointer) override;
    int mousePointer() const override { return m_pointer; }

    // The caption of an answer's button.
    static QString buttonText(int answer);

    // In a run that never shows its windows (the change-once run), a box
    // stands on its own instead of under its hidden owner.
    void setBoxesStandAlone(bool alone) { m_boxesStandAlone = alone; }

private:
    bool m_boxesStandAlone = false;
    int m_pointer = kPointerDefault;
    bool m_overridden = false;
};

} // namespace toolkit
