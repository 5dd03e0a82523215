// SPDX-License-Identifier: MIT
#pragma once

#include "platform/desktopcomposer.h"
#include "platform/result.h"
#include "x11root.h"

#include <QList>
#include <QSize>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace platform
{

// Tells a running program that the X screen changed shape: a monitor added,
// removed, moved, resized or rotated, or the screen resized.
//
// Contract: start() opens a connection of its own to the display ("" =
// $DISPLAY) and watches it from the Qt event loop; it fails with the
// display's name when there is no X display. `changed` is called from the
// event loop once for a burst of changes, after they settle, and only when
// the screen's size or its monitors differ from the last time (so a change
// that is undone at once calls nothing). While `busy` answers true the call
// waits, and follows as soon as it answers false. Not thread-safe.
class DesktopScreenWatcher
{
public:
    DesktopScreenWatcher(std::function<void()> changed, std::function<bool()> busy = {});
    ~DesktopScreenWatcher();
    DesktopScreenWatcher(const DesktopScreenWatcher&) = delete;
    DesktopScreenWatcher& operator=(const DesktopScreenWatcher&) = delete;

    Status start(const QString& display = QString());

private:
    struct Shape {
        QSize size;
        QList<DesktopMonitor> monitors;
        bool operator==(const Shape&) const = default;
    };
    Shape currentShape() const;
    void readEvents();
    void settle();

    std::function<void()> m_changed;
    std::function<bool()> m_busy;
    std::optional<X11Root> m_root;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_settle;
    Shape m_shape;
};

} // namespace platform
