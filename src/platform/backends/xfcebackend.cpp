// SPDX-License-Identifier: MIT
#include "backends.h"
#include "platform/externalcommand.h"
#include "xbackedbackend.h"

#include <QStringList>

namespace platform::backends
{

namespace
{

// Xfce: xfconf's xfce4-desktop channel, one property set per monitor and
// workspace.
class XfceBackend final : public XBackedBackend
{
public:
    using XBackedBackend::XBackedBackend;
    QString name() const override { return QStringLiteral("xfce"); }
    bool readsFile() const override { return true; }

    // The window manager's workspaces; one when it tells none or there is
    // no display to ask.
    int workspaceCount() const
    {
        // No display to ask: a single workspace is assumed and no X connection is tried.
        if (m_display.isEmpty())
            return 1;
        Result<X11Root*> x = root();
        // A display that cannot be opened counts like a window manager that reports no workspaces,
        // giving 1.
        const int n = x ? x.value()->workspaceCount() : 0;
        return n > 0 ? n : 1;
    }

    Status show(const DesktopPicture& picture) override
    {
        const QString channel = QStringLiteral("xfce4-desktop");
        // Lists every property of the channel, one per output line.
        Result<QString> listed = runCommand(
            QStringLiteral("xfconf-query"), { QStringLiteral("-c"), channel, QStringLiteral("-l") }, kToolTimeoutMs);
        if (!listed)
            return fail(listed.error());
        // Blank lines are dropped and each name trimmed, so the later contains() checks compare
        // bare property paths.
        QStringList properties = listed->split(u'\n', Qt::SkipEmptyParts);
        for (QString& p : properties)
            p = p.trimmed();
        QStringList images;
        // Only the last-image properties mark a monitor and workspace slot, as in
        // "/backdrop/screen0/monitorHDMI-1/workspace0/last-image".
        for (const QString& p : properties)
            if (p.startsWith(QStringLiteral("/backdrop/")) && p.endsWith(QStringLiteral("/last-image")))
                images.append(p);
        if (images.isEmpty())
            return fail(
                QStringLiteral("xfconf-query: the xfce4-desktop channel names no monitor (is xfdesktop running?)"));
        // xfdesktop makes a monitor's properties only when it gets round to
        // it (a new monitor, a new workspace may wait long): every
        // connected monitor gets them on every workspace now.
        QStringList created;
        // The leading slash makes field 0 empty, so field 2 is the screen part; every created slot
        // goes under the screen of the first listed property.
        const QString screen = images.front().section(u'/', 2, 2); // "screen0"
        const int workspaces = workspaceCount();
        for (const DesktopMonitor& m : picture.monitors) {
            // "screen" stands for a server without RandR, where monitors
            // have no names to give.
            if (m.name.isEmpty() || m.name == QStringLiteral("screen") || m.name.contains(u'/'))
                continue;
            for (int w = 0; w < workspaces; ++w) {
                const QString image
                    = QStringLiteral("/backdrop/%1/monitor%2/workspace%3/last-image").arg(screen, m.name).arg(w);
                // Only slots not yet listed are added; these are remembered because xfconf-query
                // must create them with their type rather than merely set them.
                if (!images.contains(image)) {
                    images.append(image);
                    created.append(image);
                }
            }
        }

        // args is taken by value, so prepending "-c xfce4-desktop" leaves the caller's list
        // untouched.
        auto query = [&](QStringList args) {
            args.prepend(channel);
            args.prepend(QStringLiteral("-c"));
            return runCommand(QStringLiteral("xfconf-query"), args, kToolTimeoutMs);
        };
        Result<QList<Piece>> pieces = writePieces(picture);
        if (!pieces)
            return fail(pieces.error());
        // The property names the monitor by its RandR name (older versions:
        // by its number).
        auto pieceFor = [&](const QString& property) {
            // The part after "monitor" is matched first against the pieces' monitor names, then as
            // an index: "monitor1" with no piece named "1" takes the second piece.
            for (const QString& part : property.split(u'/')) {
                if (!part.startsWith(QStringLiteral("monitor")))
                    continue;
                const QString name = part.mid(int(qstrlen("monitor")));
                for (const Piece& p : *pieces)
                    if (p.monitor.name == name)
                        return p.path;
                bool number = false;
                const int index = name.toInt(&number);
                if (number && index >= 0 && index < pieces->size())
                    return (*pieces)[index].path;
            }
            // With no monitor part matched, a single piece is used, else the whole fresh picture.
            return pieces->size() == 1 ? pieces->front().path : picture.freshPath;
        };
        for (const QString& image : images) {
            const QString base = image.chopped(int(qstrlen("/last-image")));
            const QString style = base + QStringLiteral("/image-style");
            const QString cycle = base + QStringLiteral("/backdrop-cycle-enable");
            // Every slot gets image-style 3; the property is created as an int where the listing
            // lacked it.
            Result<QString> r = properties.contains(style)
                ? query({ QStringLiteral("-p"), style, QStringLiteral("-s"), QStringLiteral("3") })
                : query({ QStringLiteral("-p"), style, QStringLiteral("-n"), QStringLiteral("-t"),
                    QStringLiteral("int"), QStringLiteral("-s"), QStringLiteral("3") });
            if (!r)
                return fail(r.error());
            // Cycling is turned off only where the property already exists; none is created for
            // it.
            if (properties.contains(cycle)) {
                r = query({ QStringLiteral("-p"), cycle, QStringLiteral("-s"), QStringLiteral("false") });
                if (!r)
                    return fail(r.error());
            }
            // Slots added above need "-n -t string" to come into being; existing ones are only
            // set.
            r = created.contains(image) ? query({ QStringLiteral("-p"), image, QStringLiteral("-n"),
                    QStringLiteral("-t"), QStringLiteral("string"), QStringLiteral("-s"), pieceFor(image) })
                                        : query({ QStringLiteral("-p"), image, QStringLiteral("-s"), pieceFor(image) });
            if (!r)
                return fail(r.error());
        }
        // A second pass, after every write is done, reads each slot back; the first one that
        // differs from its piece fails the whole show with its property named.
        for (const QString& image : images) {
            Result<QString> got = query({ QStringLiteral("-p"), image });
            if (!got)
                return fail(got.error());
            if (const QString wanted = pieceFor(image); *got != wanted)
                return fail(
                    QStringLiteral("xfconf-query: %1 reads back \"%2\" instead of \"%3\"").arg(image, *got, wanted));
        }
        return {};
    }
};

} // namespace

std::unique_ptr<DesktopBackend> makeXfceBackend(const QString& display)
{
    return std::make_unique<XfceBackend>(display);
}

} // namespace platform::backends
