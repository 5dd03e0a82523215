// SPDX-License-Identifier: MIT
#include "dropwatch.h"

#include "mainwindow/context.h"
#include "platform/dosfiles.h"
#include "platform/dosworld.h"
#include "platform/droppedfiles.h"
#include "platform/picturedecoder.h"
#include "platform/sharedkeys.h"

#include <QImage>

namespace shell
{

namespace
{
using mainwindow::kDropTitle;
using platform::kOff;
using platform::kOn;
} // namespace

DropWatch::DropWatch(mainwindow::MainContext& context)
    : m_context(context)
{
    // The main form's own drops and the drops other windows pass to the hook both go through
    // handle, so every drop meets the same checks.
    context.form1.onDropFiles = [this](const QList<QUrl>& urls) { handle(urls); };
    context.hooks.handleDroppedFiles = [this](const QList<QUrl>& urls) { handle(urls); };
    // Other windows ask through this hook whether a drop would be taken now.
    context.hooks.dropsWatched = [this] { return m_watching; };
}

void DropWatch::WatchDroppedFiles()
{
    m_watching = true;
    m_context.form1.setAcceptFiles(true);
}

void DropWatch::stop()
{
    m_watching = false;
    // handle also tests m_watching, so a drop that arrives after the watch ends does nothing.
    m_context.form1.setAcceptFiles(false);
}

void DropWatch::refuse(const QString& message)
{
    m_context.MsgBoxShifted(message, toolkit::kMsgExclamation, kDropTitle);
}

// The desktop would record a file it cannot show; so the picture is read
// first, and a damaged one leaves the desktop as it is.
bool DropWatch::readableBitmap(const QString& path, QString& reason) const
{
    // The dropped path is mapped to a host path before decoding; if the mapping fails, its error
    // becomes the reason.
    platform::Result<QString> host = m_context.services.world.toHost(path);
    if (!host) {
        reason = host.error();
        return false;
    }
    platform::PictureDecoder decoder;
    // The decoder accepts every format only when the AllFormats setting is "ON".
    decoder.setAllFormats(m_context.state.AllFormats == kOn);
    QImage picture;
    platform::Status decoded = decoder.decodeFile(host.value(), picture);
    if (!decoded)
        reason = decoded.error();
    return decoded.ok();
}

void DropWatch::handle(const QList<QUrl>& urls)
{
    settings::AppState& state = m_context.state;
    // A held countdown or a running change makes the drop do nothing, not even the SettingsChanged
    // reset at the end.
    if (!m_watching || state.CountdownHold == kOn || state.ChangeInProgress == kOn)
        return;
    // Only the first dropped file is examined. One without a DOS path is refused before any other
    // test.
    const QList<platform::DroppedFile> dropped = platform::droppedFiles(m_context.services.world, urls);
    if (dropped.isEmpty())
        return;
    const platform::DroppedFile& first = dropped.first();
    const QString path = first.dosPath.value_or(QString());
    platform::DosFiles& files = m_context.services.files;
    QString reason;
    if (!first.dosPath) {
        refuse(first.name + QStringLiteral(" は、ドライブ上のファイルではないため壁紙にはできません！"));
    } else if (!m_context.takesPicture(path) || !files.exists(path) || files.isDirectory(path)) {
        refuse(path + QStringLiteral(" は、壁紙にはできません！"));
    } else if (!readableBitmap(path, reason)) {
        // The decoder's reason goes only to the log; the user sees the damaged-file message.
        qWarning("vellumax: %s", qUtf8Printable(reason));
        refuse(path + QStringLiteral(" がこわれている可能性があります。\r\nファイルを確認して下さい。"));
    } else {
        int answer = toolkit::kAnswerCancel;
        {
            // The countdown is held only while the question is open; the guard ends before the
            // wallpaper is applied.
            mainwindow::HeldCountdown held(state);
            answer = m_context.MsgBoxShifted(
                path + QStringLiteral(" を壁紙として表示します。\r\n\r\n壁紙表示の際、タイル表示にしますか？"),
                toolkit::kMsgYesNoCancel | toolkit::kMsgQuestion, QStringLiteral("壁紙切り替え"));
        }
        // Yes means tiled and No centred; Cancel leaves the desktop as it is.
        if (answer != toolkit::kAnswerCancel)
            apply(path, answer == toolkit::kAnswerYes);
    }
    // A drop counts as nothing changed, like every change while minimised.
    state.SettingsChanged = kOff;
}

void DropWatch::apply(const QString& path, bool tiled)
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    // CurrentTile is set to "1" or "0" before it is passed in the apply request.
    state.CurrentTile = tiled ? QStringLiteral("1") : QStringLiteral("0");
    m_context.applyPicture({ path, QString(), state.CurrentTile }, mainwindow::ApplyCaller::Drop);
    // Mode 1 is used unless FileMode is "ON"; then a checked Option1[2] gives 2, otherwise 0. The
    // option's click handler, if one is set, runs with that mode as if the user had chosen it.
    int mode = 1;
    if (state.FileMode == kOn)
        mode = form1.Option1[2]->value() ? 2 : 0;
    if (form1.Option1.onClick)
        form1.Option1.onClick(mode);
}

} // namespace shell
