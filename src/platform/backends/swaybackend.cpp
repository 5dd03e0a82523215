// SPDX-License-Identifier: MIT
#include "backends.h"
#include "platform/externalcommand.h"
#include "xbackedbackend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform::backends
{

namespace
{

// sway: its outputs and their backgrounds through swaymsg, with no X display
// needed (Xwayland's root is never shown under sway). Each output gets its
// own piece of the picture, filled to the output's pixels; sway has no
// query for the background, so its answer to the command is the read-back.
class SwayBackend final : public XBackedBackend
{
public:
    using XBackedBackend::XBackedBackend;
    QString name() const override { return QStringLiteral("sway"); }
    bool readsFile() const override { return true; }

    // The outputs in sway's layout coordinates (scaled outputs count their
    // logical size).
    QList<DesktopMonitor> monitors() const override
    {
        Result<QString> listed = runCommand(QStringLiteral("swaymsg"),
            { QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_outputs") }, kToolTimeoutMs);
        QList<DesktopMonitor> found;
        if (!listed)
            return found;
        const QJsonArray outputs = QJsonDocument::fromJson(listed->toUtf8()).array();
        for (const QJsonValue& v : outputs) {
            const QJsonObject o = v.toObject();
            if (!o[QStringLiteral("active")].toBool())
                continue;
            const QJsonObject r = o[QStringLiteral("rect")].toObject();
            const QRect rect(r[QStringLiteral("x")].toInt(), r[QStringLiteral("y")].toInt(),
                r[QStringLiteral("width")].toInt(), r[QStringLiteral("height")].toInt());
            if (!rect.isEmpty())
                found.append({ o[QStringLiteral("name")].toString(), rect });
        }
        return found;
    }
    QSize screenSize() const override
    {
        QRect all;
        for (const DesktopMonitor& m : monitors())
            all |= m.rect;
        return all.isEmpty() ? QSize() : QSize(all.right() + 1, all.bottom() + 1);
    }

    Status show(const DesktopPicture& picture) override
    {
        Result<QList<Piece>> pieces = writePieces(picture);
        if (!pieces)
            return fail(pieces.error());
        for (const Piece& piece : *pieces) {
            // sway reads the command as words; quoted, a path may hold blanks
            // and the separators ";" and ",", but not a quote or backslash.
            for (const QString& word : { piece.monitor.name, piece.path })
                if (word.contains(u'"') || word.contains(u'\\') || word.contains(u'\n'))
                    return fail(QStringLiteral("sway's commands cannot carry \"%1\"").arg(word));
            const QString output = piece.monitor.name.isEmpty() || pieces->size() == 1
                ? QStringLiteral("*")
                : QStringLiteral("\"%1\"").arg(piece.monitor.name);
            const QString command = QStringLiteral("output %1 bg \"%2\" fill").arg(output, piece.path);
            // Without -r, swaymsg says why on standard error and ends with
            // a status other than 0 when sway refuses the command.
            Result<QString> answer = runCommand(QStringLiteral("swaymsg"), { command }, kToolTimeoutMs);
            if (!answer)
                return fail(answer.error());
        }
        return {};
    }
};

} // namespace

std::unique_ptr<DesktopBackend> makeSwayBackend(const QString& display)
{
    return std::make_unique<SwayBackend>(display);
}

} // namespace platform::backends
