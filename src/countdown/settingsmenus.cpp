// SPDX-License-Identifier: MIT
#include "settingsmenus.h"

#include "form14.h"
#include "form16.h"
#include "form18.h"
#include "mainwindow/context.h"

namespace countdown
{

SettingsMenus::SettingsMenus(mainwindow::MainContext& context)
    : m_context(context)
{
    context.form1.SIZESET->onClick = [this] { SIZESET_Click(); };
    context.form1.STPWIN->onClick = [this] { STPWIN_Click(); };
    context.form1.WPORIGIN->onClick = [this] { WPORIGIN_Click(); };
}

template <class Dialog> void SettingsMenus::runHeld(bool hourglass)
{
    m_context.state.CountdownHold = QStringLiteral("ON");
    if (hourglass)
        m_context.services.ui.setMousePointer(toolkit::kPointerHourglass);
    {
        Dialog dialog(m_context);
        dialog.showModal();
    }
    m_context.state.CountdownHold = QStringLiteral("OFF");
}

void SettingsMenus::SIZESET_Click() { runHeld<Form14>(false); }

// The stop dialog's load takes a moment (it is the biggest); its load puts
// the pointer back.
void SettingsMenus::STPWIN_Click() { runHeld<Form16>(true); }

void SettingsMenus::WPORIGIN_Click() { runHeld<Form18>(false); }

} // namespace countdown
