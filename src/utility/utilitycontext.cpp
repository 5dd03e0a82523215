// SPDX-License-Identifier: MIT
#include "utilitycontext.h"

#include "platform/dayseconds.h"
#include "utilitysettings.h"

namespace utility
{

UtilityContext::UtilityContext(UtilityState& utilityState, Form1& mainWindow, Services& hostServices)
    : state(utilityState)
    , form1(mainWindow)
    , services(hostServices)
{
}

// OwnDir is stored with a trailing backslash by Form_Load, so plain concatenation gives the file's
// path.
QString UtilityContext::settingsPath() const { return state.OwnDir + kSettingsFileName; }

int UtilityContext::nowSecond() const { return platform::secondOfDay(services.clock); }

void UtilityContext::ShiftStartTime(int openedSecond)
{
    // The shifted value replaces StartTime, so callers take openedSecond before showing their
    // message.
    state.StartTime = platform::ShiftStartTime(state.StartTime, openedSecond, nowSecond());
}

int UtilityContext::MsgBox(const QString& prompt, int style, const QString& title)
{
    // Handlers can ask the user through the context without holding the window themselves.
    return form1.MsgBox(prompt, style, title);
}

} // namespace utility
