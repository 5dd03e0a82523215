// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform
{

// The path with one backslash at its end: "C:\WINDOWS" and "C:\WINDOWS\"
// both give "C:\WINDOWS\".
inline QString withBackslash(QString path)
{
    if (!path.endsWith(u'\\'))
        path += u'\\';
    return path;
}

} // namespace platform
