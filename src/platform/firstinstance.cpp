// SPDX-License-Identifier: MIT
#include "firstinstance.h"

#include "windowservice.h"

namespace platform
{

bool handOverToFirstInstance(
    WindowService& windows, const QString& windowClass, const QString& normalCaption, const QString& minimisedCaption)
{
    // With the normal-caption window already in front, this branch is skipped and the minimised
    // caption is tried next; false comes only when that finds nothing either.
    if (const Hwnd w = windows.FindWindowA(windowClass, normalCaption); w != 0 && w != windows.GetForegroundWindow()) {
        windows.SetForegroundWindow(w);
        return true;
    }
    if (const Hwnd w = windows.FindWindowA(windowClass, minimisedCaption); w != 0) {
        // Restored before it is brought forward, so the window comes forward shown rather than
        // minimised.
        windows.ShowWindow(w, SW_SHOWNORMAL);
        windows.SetForegroundWindow(w);
        return true;
    }
    return false;
}

} // namespace platform
