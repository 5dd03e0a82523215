// SPDX-License-Identifier: MIT
#pragma once

#include "platform/windowservice.h"
#include "platform/windowshell.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <memory>

class QWidget;

namespace platform
{

// WindowService over the X server the application runs on (its own
// connection, opened from $DISPLAY).
class X11WindowService final : public WindowService
{
public:
    // displayName: empty for $DISPLAY.
    explicit X11WindowService(const QByteArray& displayName = {});
    ~X11WindowService() override;

    Hwnd FindWindowA(const std::optional<QString>& className, const std::optional<QString>& caption) const override;
    Hwnd GetForegroundWindow() const override;
    bool SetForegroundWindow(Hwnd window) override;
    bool ShowWindow(Hwnd window, int command) override;
    bool IsIconic(Hwnd window) const override;
    bool IsZoomed(Hwnd window) const override;
    QString GetWindowTextA(Hwnd window) const override;
    QString GetClassNameA(Hwnd window) const override;
    std::uint32_t GetWindowThreadProcessId(Hwnd window) const override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The receiving side of the show protocol: marks a top-level widget of this
// program as taking show requests (_VMX_SHOW_PROTOCOL) and carries them out
// on it (show normal, minimise, hide), as ShowWindow does on Windows. Install
// one per application; does nothing off X11.
class ShowWindowReceiver final : public QAbstractNativeEventFilter
{
public:
    ShowWindowReceiver();
    ~ShowWindowReceiver() override;
    void accept(QWidget* window);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    unsigned int m_atom = 0;
};

// WindowShell over the X server the application itself is connected to:
// the show protocol's receiver is installed into the application on the
// first window that accepts requests.
class X11WindowShell final : public WindowShell
{
public:
    X11WindowShell();
    ~X11WindowShell() override;
    void acceptShowRequests(QWidget* window) override;
    void setTaskbarEntryVisible(QWidget* window, bool visible) override;
    bool taskbarEntryVisible(QWidget* window) const override;

private:
    std::unique_ptr<ShowWindowReceiver> m_receiver;
};

// Shows or hides the taskbar entry of one of this program's top-level
// windows (_NET_WM_STATE_SKIP_TASKBAR), mapped or not. Does nothing off X11.
void setTaskbarEntryVisible(QWidget* window, bool visible);
bool taskbarEntryVisible(QWidget* window);
// Asks, on a window about to be mapped, for no taskbar and no pager entry
// (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER added to the states it already
// asks for). A window manager drops the states of a withdrawn window, so
// this is repeated before every map. Does nothing off X11.
void keepOffTaskbarAndPager(QWidget* window);

} // namespace platform
