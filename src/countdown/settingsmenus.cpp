// SPDX-License-Identifier: MIT
#include "settingsmenus.h"

#include "form14.h"
#include "form16.h"
#include "form18.h"
#include "mainwindow/helddialog.h"

namespace countdown
{

SettingsMenus::SettingsMenus(mainwindow::MainContext& context)
    : m_context(context)
{
    context.form1.SIZESET->onClick = [this] { SIZESET_Click(); };
    context.form1.STPWIN->onClick = [this] { STPWIN_Click(); };
    context.form1.WPORIGIN->onClick = [this] { WPORIGIN_Click(); };
}

void SettingsMenus::SIZESET_Click() { mainwindow::showHeld<Form14>(m_context); }

// The stop dialog's load takes a moment (it is the biggest); its load puts
// the pointer back.
void SettingsMenus::STPWIN_Click() { mainwindow::showHeld<Form16>(m_context, true); }

void SettingsMenus::WPORIGIN_Click() { mainwindow::showHeld<Form18>(m_context); }

} // namespace countdown
