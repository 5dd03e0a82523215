// SPDX-License-Identifier: MIT
#include "desktopscreenwatcher.h"

namespace platform
{

namespace
{
// Tools such as xrandr change a monitor in several requests; one redraw
// follows the last of them.
constexpr int kSettleMs = 100;
// How often a waiting redraw asks again whether the change is over.
constexpr int kBusyRetryMs = 200;
} // namespace

DesktopScreenWatcher::DesktopScreenWatcher(std::function<void()> changed, std::function<bool()> busy)
    : m_changed(std::move(changed))
    , m_busy(std::move(busy))
{
    m_settle.setSingleShot(true);
    QObject::connect(&m_settle, &QTimer::timeout, [this] { settle(); });
}

DesktopScreenWatcher::~DesktopScreenWatcher() = default;

Status DesktopScreenWatcher::start(const QString& display)
{
    Result<X11Root> root = X11Root::open(display);
    if (!root)
        return fail(root.error());
    if (Status watched = root.value().watchScreenChanges(); !watched)
        return watched;
    m_root.emplace(std::move(root.value()));
    m_shape = currentShape();
    (void)m_root->takeScreenChanges();
    m_notifier = std::make_unique<QSocketNotifier>(m_root->connectionNumber(), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readEvents(); });
    return {};
}

DesktopScreenWatcher::Shape DesktopScreenWatcher::currentShape() const
{
    return Shape { m_root->screenSize(), m_root->monitors() };
}

void DesktopScreenWatcher::readEvents()
{
    if (m_root->takeScreenChanges())
        m_settle.start(kSettleMs);
}

void DesktopScreenWatcher::settle()
{
    if (m_busy && m_busy()) {
        m_settle.start(kBusyRetryMs);
        return;
    }
    (void)m_root->takeScreenChanges();
    const Shape now = currentShape();
    // Events that came in while the monitors were read are a change after it.
    if (m_root->takeScreenChanges())
        m_settle.start(kSettleMs);
    if (now == m_shape)
        return;
    m_shape = now;
    m_changed();
}

} // namespace platform
