// SPDX-License-Identifier: MIT
#pragma once

#include "platform/registry.h"

#include <QString>

namespace settings
{

// The three routines every registry access of the main program goes through,
// always under HKEY_CURRENT_USER; each closes the handles it opens.

// True when the key can be opened.
bool RegKeyExists(platform::Registry& registry, const QString& keyPath);

// The value's text; "" when the key cannot be opened, the value is missing,
// it is not REG_SZ (a number reads as ""), or the read fails.
QString RegReadString(platform::Registry& registry, const QString& keyPath, const QString& valueName);

// Creates the key when missing and sets the value as REG_SZ; true on success.
bool RegWriteString(
    platform::Registry& registry, const QString& keyPath, const QString& valueName, const QString& text);

} // namespace settings
