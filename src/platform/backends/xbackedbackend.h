// SPDX-License-Identifier: MIT
#pragma once

#include "platform/desktopbackend.h"
#include "platform/x11/x11root.h"

#include <QList>
#include <QString>
#include <optional>

// What the backends share: the X display behind every desktop, the time
// limit of the desktops' tools, and the pieces for desktops that draw a
// wallpaper per monitor.
namespace platform::backends
{

inline constexpr int kToolTimeoutMs = 10000;

// A host path as a file URI, every byte outside the URI alphabet encoded.
QString fileUri(const QString& hostPath);

// One monitor's piece of the picture and the file that holds it.
struct Piece {
    DesktopMonitor monitor;
    QString path;
};

// Each monitor's piece of the composed picture, written beside the fresh
// file; the fresh file itself when one monitor covers the whole screen.
Result<QList<Piece>> writePieces(const DesktopPicture& picture);

// Screen size, monitors and screen saver through the X display, shared by
// every backend.
class XBackedBackend : public DesktopBackend
{
public:
    explicit XBackedBackend(QString display);
    QSize screenSize() const override;
    QList<DesktopMonitor> monitors() const override;
    Status setScreenSaver(int timeoutSeconds) override;

protected:
    // One connection, opened on first use and kept: a change asks for the
    // screen, its monitors and sets the picture, and a connection each
    // cost time and could be refused by a busy server.
    Result<X11Root*> root() const;

    QString m_display;

private:
    mutable std::optional<X11Root> m_root;
};

} // namespace platform::backends
