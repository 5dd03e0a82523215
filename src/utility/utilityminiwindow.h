// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace utility
{

// The small countdown window shown while the main window is minimised:
// opened by the minimise handling, closed by the restore handling, and given
// the time left (hh:mm:ss) at every tick while the main window is minimised.
class MiniWindow
{
public:
    virtual ~MiniWindow() = default;
    virtual void open() = 0;
    virtual void close() = 0;
    virtual void update(const QString& text) = 0;
};

} // namespace utility
