// SPDX-License-Identifier: MIT
#include "scriptedui.h"

#include <gtest/gtest.h>

namespace fakes
{

// Runs when the test's ScriptedUi is destroyed, so leftover answers or modal scripts fail that
// test; leftover popup scripts are not checked.
ScriptedUi::~ScriptedUi()
{
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " scripted message box answer(s) never used";
    EXPECT_TRUE(m_modals.empty()) << m_modals.size() << " scripted modal form(s) never shown";
}

ScriptedUi& ScriptedUi::answer(int code, std::function<void()> whileOpen)
{
    m_answers.push_back(Answer { code, std::move(whileOpen) });
    return *this;
}

QStringList ScriptedUi::prompts() const
{
    QStringList out;
    for (const Shown& s : m_shown)
        out << s.prompt;
    return out;
}

ScriptedUi& ScriptedUi::modal(std::function<void(toolkit::Form&)> script)
{
    m_modals.push_back(std::move(script));
    return *this;
}

ScriptedUi& ScriptedUi::popup(std::function<void(toolkit::Menu&)> script)
{
    m_popupScripts.push_back(std::move(script));
    return *this;
}

int ScriptedUi::messageBox(const toolkit::MessageBoxRequest& request)
{
    // Recorded before an answer is taken, so shown() also lists boxes nobody scripted.
    m_shown.append(Shown { request.prompt, request.style, request.title, request.owner.data() });
    if (m_answers.empty()) {
        ADD_FAILURE() << "unscripted message box: \"" << request.title.toStdString()
                      << "\": " << request.prompt.toStdString();
        // After reporting the failure it still answers with the style's first button, so the code
        // under test can carry on.
        return toolkit::messageBoxButtons(request.style).constFirst();
    }
    Answer a = std::move(m_answers.front());
    m_answers.pop_front();
    // A mismatch is only reported; the scripted code is still returned.
    if (!toolkit::messageBoxButtons(request.style).contains(a.code))
        ADD_FAILURE() << "message box style " << request.style << " has no button for answer " << a.code << ": "
                      << request.prompt.toStdString();
    // whileOpen runs after the box is recorded and before its answer returns, so clock moves or
    // timers fire as if during the modal box.
    if (a.whileOpen)
        a.whileOpen();
    return a.code;
}

void ScriptedUi::runModal(toolkit::Form& form)
{
    // The form is recorded and shown before any script is looked for, so an unscripted form still
    // appears in modalForms().
    m_modalForms << form.name();
    form.show();
    if (m_modals.empty()) {
        ADD_FAILURE() << "unscripted modal form " << form.name().toStdString();
    } else {
        auto script = std::move(m_modals.front());
        m_modals.pop_front();
        // A form no longer loaded after show() gets no script run, yet its script is still used
        // up.
        if (form.loaded())
            script(form);
    }
    // Unloading stands in for the close box; a form its script already unloaded is left alone, and
    // a refusal to unload fails the test.
    if (form.loaded() && !form.unload())
        ADD_FAILURE() << "modal form " << form.name().toStdString() << " refused to close after its script";
}

void ScriptedUi::popupMenu(toolkit::Menu& menu)
{
    m_popups << menu.name();
    // With no script queued the menu closes without a choice, and unlike boxes and forms this is
    // not a failure.
    if (m_popupScripts.empty())
        return; // the user closed it without choosing
    auto script = std::move(m_popupScripts.front());
    m_popupScripts.pop_front();
    script(menu);
}

// Keeps both the current pointer and every value set; the history starts empty, not with the
// default pointer.
void ScriptedUi::setMousePointer(int pointer)
{
    m_pointer = pointer;
    m_pointers << pointer;
}

} // namespace fakes
