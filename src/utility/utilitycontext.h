// SPDX-License-Identifier: MIT
#pragma once

#include "utilityservices.h"
#include "utilitystate.h"
#include "utilitywindow.h"

#include <QString>

namespace utility
{

class MiniWindow;

// Everything the companion's handlers share: the state, the main window,
// the services and the mini window (none until one is attached). One per
// program.
class UtilityContext
{
public:
    UtilityContext(UtilityState& state, Form1& form1, Services& services);
    UtilityContext(const UtilityContext&) = delete;
    UtilityContext& operator=(const UtilityContext&) = delete;

    UtilityState& state;
    Form1& form1;
    Services& services;
    MiniWindow* miniWindow = nullptr;

    // OwnDir + "VMX_UTY.INI".
    QString settingsPath() const;
    // The second of the day now, 0 to 86399.
    int nowSecond() const;
    // The countdown loses no time to a message: StartTime moves on by the
    // seconds since openedSecond.
    void ShiftStartTime(int openedSecond);
    // A message box over the main window.
    int MsgBox(const QString& prompt, int style, const QString& title);
};

} // namespace utility
