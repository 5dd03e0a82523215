// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

namespace mainwindow
{
class MainContext;
}

namespace countdown
{

// The option menu's countdown settings: each opens its dialog modally with
// the countdown held, so that it does not run out behind the dialog.
class SettingsMenus final : public QObject
{
    Q_OBJECT
public:
    explicit SettingsMenus(mainwindow::MainContext& context);

    void SIZESET_Click();
    void STPWIN_Click();
    void WPORIGIN_Click();

private:
    mainwindow::MainContext& m_context;
};

} // namespace countdown
