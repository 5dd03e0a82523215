// SPDX-License-Identifier: MIT
#include "xbackedbackend.h"

#include "platform/fastpng.h"

#include <QFile>
#include <QUrl>

namespace platform::backends
{

QString fileUri(const QString& hostPath) { return QUrl::fromLocalFile(hostPath).toString(QUrl::FullyEncoded); }

Result<QList<Piece>> writePieces(const DesktopPicture& picture)
{
    const QList<DesktopMonitor>& monitors = picture.monitors;
    // One piece holding the fresh file when there is no composed screen, no monitor (value(0) then
    // gives a default monitor with an empty name), or a single monitor whose rect equals the
    // screen's.
    if (picture.screen == nullptr || monitors.isEmpty()
        || (monitors.size() == 1 && monitors.front().rect == picture.screen->rect()))
        return QList<Piece> { { monitors.value(0), picture.freshPath } };
    // "/x/pic.png" gives the pieces "/x/pic-m0.png", "/x/pic-m1.png"; a path without ".png" gets
    // the suffix after its whole name.
    const QString stem
        = picture.freshPath.endsWith(QStringLiteral(".png")) ? picture.freshPath.chopped(4) : picture.freshPath;
    QList<Piece> pieces;
    for (qsizetype i = 0; i < monitors.size(); ++i) {
        const QString path = stem + QStringLiteral("-m%1.png").arg(i);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
        // The monitor's rect is clipped to the screen image, so a monitor reaching past it gets a
        // smaller piece; pieces already written stay on disk when a later one fails.
        Status written = writeFastPng(picture.screen->copy(monitors[i].rect & picture.screen->rect()), file);
        if (!written)
            return fail(QStringLiteral("%1: %2").arg(path, written.error()));
        pieces.append({ monitors[i], path });
    }
    return pieces;
}

XBackedBackend::XBackedBackend(QString display)
    : m_display(std::move(display))
{
}

QSize XBackedBackend::screenSize() const
{
    // Without a display no connection is tried and the size is left empty; monitors and
    // setScreenSaver follow the same rule.
    if (m_display.isEmpty())
        return {};
    Result<X11Root*> x = root();
    return x ? x.value()->screenSize() : QSize();
}

QList<DesktopMonitor> XBackedBackend::monitors() const
{
    if (m_display.isEmpty())
        return {};
    Result<X11Root*> x = root();
    return x ? x.value()->monitors() : QList<DesktopMonitor>();
}

Status XBackedBackend::setScreenSaver(int timeoutSeconds)
{
    if (m_display.isEmpty())
        return {};
    Result<X11Root*> x = root();
    if (!x)
        return fail(x.error());
    return x.value()->setScreenSaver(timeoutSeconds);
}

Result<X11Root*> XBackedBackend::root() const
{
    // m_root is mutable so these const methods can open it lazily; a failed open leaves it empty,
    // so the next call tries again.
    if (!m_root) {
        Result<X11Root> opened = X11Root::open(m_display);
        if (!opened)
            return fail(opened.error());
        m_root.emplace(std::move(opened.value()));
    }
    return &*m_root;
}

} // namespace platform::backends
