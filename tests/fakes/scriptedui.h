// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/form.h"
#include "toolkit/ui.h"

#include <QList>
#include <QString>
#include <deque>
#include <functional>

namespace fakes
{

// The toolkit's Ui as tests script it. A test queues the answer of each
// message box it expects, optionally with something to do while the box is
// "open" (move the fake clock, fire a timer); reads what each box showed;
// scripts modal forms and context menus the same way; and reads the mouse
// pointer's history. A box or modal form nobody scripted fails the test (a
// context menu nobody scripted just closes), and so does an answer the box
// has no button for or one left unused at the end.
class ScriptedUi final : public toolkit::Ui
{
public:
    struct Shown {
        QString prompt;
        int style = 0;
        QString title;
        QWidget* owner = nullptr;
    };

    ScriptedUi() = default;
    ~ScriptedUi() override;

    // The next box gets this answer, after running whileOpen.
    ScriptedUi& answer(int code, std::function<void()> whileOpen = {});
    const QList<Shown>& shown() const { return m_shown; }
    // Prompts shown, in order.
    QStringList prompts() const;
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }

    // The next modal form gets this script; the form is unloaded (as by its
    // close box) after the script unless the script unloaded it.
    ScriptedUi& modal(std::function<void(toolkit::Form&)> script);
    const QStringList& modalForms() const { return m_modalForms; }

    // The next context menu runs this script (choosing an item, say).
    ScriptedUi& popup(std::function<void(toolkit::Menu&)> script);
    const QStringList& popups() const { return m_popups; }

    const QList<int>& pointerHistory() const { return m_pointers; }

    int messageBox(const toolkit::MessageBoxRequest& request) override;
    void runModal(toolkit::Form& form) override;
    void popupMenu(toolkit::Menu& menu) override;
    void setMousePointer(int pointer) override;
    int mousePointer() const override { return m_pointer; }

private:
    struct Answer {
        int code;
        std::function<void()> whileOpen;
    };
    std::deque<Answer> m_answers;
    QList<Shown> m_shown;
    std::deque<std::function<void(toolkit::Form&)>> m_modals;
    QStringList m_modalForms;
    std::deque<std::function<void(toolkit::Menu&)>> m_popupScripts;
    QStringList m_popups;
    QList<int> m_pointers;
    int m_pointer = toolkit::kPointerDefault;
};

} // namespace fakes
