// SPDX-License-Identifier: MIT
#pragma once

#include "settings/appstate.h"

#include <QObject>
#include <QString>
#include <vector>

namespace mainwindow
{
class MainContext;
}

namespace toolkit
{
class Menu;
}

namespace shell
{

// One on/off switch of the state menu: the flag it flips, what it says when
// switched on and off, and the box's title for each.
struct SwitchEntry {
    const char* item;
    QString settings::AppState::*flag;
    const char* onMessage;
    const char* offMessage;
    const char* onTitle;
    const char* offTitle;
};

// The switches kept in the settings file, in menu order.
const std::vector<SwitchEntry>& settingsToggles();

// The state menu's switches. Each click flips the check mark and the flag
// and says in a box what now happens; the countdown does not count the time
// the box stayed open. The settings-file switches mark the settings
// changed; the stretched-wallpaper switch writes the registry and the
// extraction-dialog and all-formats switches WIN.INI at once, and a write that fails is
// reported and the switch put back.
class OptionToggles final : public QObject
{
    Q_OBJECT
public:
    explicit OptionToggles(mainwindow::MainContext& context);

    void Toggle_Click(const SwitchEntry& entry);
    void PAPERFIT_Click();
    void ARCDISP_Click();
    void ALLFMT_Click();

private:
    // Flips the item, shows its message; true when it is now checked.
    bool flip(toolkit::Menu& item, const char* onMessage, const char* offMessage, const QString& onTitle,
        const QString& offTitle);
    void reportWriteFailure(toolkit::Menu& item, const QString& title, const QString& reason);

    mainwindow::MainContext& m_context;
};

} // namespace shell
