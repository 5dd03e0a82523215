// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QString>
#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace platform
{

constexpr int NIM_ADD = 0;
constexpr int NIM_MODIFY = 1;
constexpr int NIM_DELETE = 2;

// The mouse messages a notification icon reports.
constexpr int WM_MOUSEMOVE = 512;
constexpr int WM_LBUTTONDOWN = 513;
constexpr int WM_LBUTTONDBLCLK = 515;
constexpr int WM_RBUTTONDOWN = 516;
constexpr int WM_MBUTTONDOWN = 519;

// What the programs fill in for Shell_NotifyIconA; uID tells icons apart.
struct NotifyIconData {
    unsigned int uID = 1;
    QIcon hIcon;
    QString szTip;
};

// The notification-area icons of one program.
//
// Contract: Shell_NotifyIconA(NIM_ADD) adds the icon with its tip (at most
// 63 characters are kept, as the 64-byte record holds), NIM_MODIFY changes
// icon and tip, NIM_DELETE removes it; true on success. Adding an icon
// twice, or removing or modifying one that is not there, fails. A desktop
// without a notification area is no error: the icon is kept and appears
// when an area starts. Mouse presses on an icon reach the callback as
// the message numbers above. UI thread only; owns its icons.
class TrayService
{
public:
    virtual ~TrayService() = default;
    virtual bool Shell_NotifyIconA(int message, const NotifyIconData& data) = 0;
    virtual bool hasIcon(unsigned int uID) const = 0;
    virtual void setMouseCallback(std::function<void(unsigned int uID, int mouseMessage)> callback) = 0;
};

class QtTrayService final : public TrayService
{
public:
    QtTrayService();
    ~QtTrayService() override;
    bool Shell_NotifyIconA(int message, const NotifyIconData& data) override;
    bool hasIcon(unsigned int uID) const override;
    void setMouseCallback(std::function<void(unsigned int uID, int mouseMessage)> callback) override;

    // The Qt icon of uID, for tests; nullptr when absent.
    QSystemTrayIcon* icon(unsigned int uID) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform
