// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform
{

class WindowService;

// A second start of a program hands over to the first one, found by the
// captions of its main window: a window with the normal caption that is
// not in front is brought to the front; otherwise a window with the
// minimised caption is restored (ShowWindow SW_SHOWNORMAL) and brought to
// the front. True when it handed over; false when the first instance is in
// front already or was not found, and the caller asks the user.
bool handOverToFirstInstance(
    WindowService& windows, const QString& windowClass, const QString& normalCaption, const QString& minimisedCaption);

} // namespace platform
