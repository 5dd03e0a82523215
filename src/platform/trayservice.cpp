// SPDX-License-Identifier: MIT
#include "trayservice.h"

#include <QSystemTrayIcon>
#include <map>

namespace platform
{

// Icons keyed by uID, each owned here, so erasing an entry destroys its QSystemTrayIcon. The
// callback is read at each click, so one set after an icon was added still applies.
struct QtTrayService::Impl {
    std::map<unsigned int, std::unique_ptr<QSystemTrayIcon>> icons;
    std::function<void(unsigned int, int)> callback;
};

QtTrayService::QtTrayService()
    : d(std::make_unique<Impl>())
{
}

QtTrayService::~QtTrayService() = default;

bool QtTrayService::Shell_NotifyIconA(int message, const NotifyIconData& data)
{
    auto it = d->icons.find(data.uID);
    // Cut to 63 characters for every message, so NIM_MODIFY trims the tip the same way NIM_ADD
    // does.
    const QString tip = data.szTip.left(63);
    switch (message) {
    case NIM_ADD: {
        if (it != d->icons.end())
            return false;
        auto icon = std::make_unique<QSystemTrayIcon>(data.hIcon);
        icon->setToolTip(tip);
        const unsigned int id = data.uID;
        // The icon is the connection's context, so the connection ends when the icon is destroyed
        // and the lambda never runs for an icon that is gone.
        QObject::connect(
            icon.get(), &QSystemTrayIcon::activated, icon.get(), [this, id](QSystemTrayIcon::ActivationReason reason) {
                int m = 0;
                switch (reason) {
                case QSystemTrayIcon::Trigger:
                    m = WM_LBUTTONDOWN;
                    break;
                case QSystemTrayIcon::Context:
                    m = WM_RBUTTONDOWN;
                    break;
                case QSystemTrayIcon::DoubleClick:
                    m = WM_LBUTTONDBLCLK;
                    break;
                case QSystemTrayIcon::MiddleClick:
                    m = WM_MBUTTONDOWN;
                    break;
                // Other activation reasons reach no callback.
                default:
                    return;
                }
                if (d->callback)
                    d->callback(id, m);
            });
        icon->show();
        // Inserted only after show(); the find above has already ruled out a duplicate uID.
        d->icons.emplace(data.uID, std::move(icon));
        return true;
    }
    case NIM_MODIFY:
        if (it == d->icons.end())
            return false;
        it->second->setIcon(data.hIcon);
        it->second->setToolTip(tip);
        return true;
    case NIM_DELETE:
        if (it == d->icons.end())
            return false;
        // Hidden first, then destroyed by the erase, which also ends its activated connection.
        it->second->hide();
        d->icons.erase(it);
        return true;
    default:
        return false;
    }
}

bool QtTrayService::hasIcon(unsigned int uID) const { return d->icons.count(uID) != 0; }

// May be set to an empty function; clicks are then dropped.
void QtTrayService::setMouseCallback(std::function<void(unsigned int, int)> callback)
{
    d->callback = std::move(callback);
}

QSystemTrayIcon* QtTrayService::icon(unsigned int uID) const
{
    auto it = d->icons.find(uID);
    return it == d->icons.end() ? nullptr : it->second.get();
}

} // namespace platform
