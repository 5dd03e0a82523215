// SPDX-License-Identifier: MIT
#include "clip.h"

#include "mainwindow/context.h"
#include "platform/sharedkeys.h"
#include "toolkit/clipboard.h"
#include "toolkit/ui.h"

namespace tools
{

namespace
{
using platform::kOn;
const QString kClipTitle = QStringLiteral("Ｃｌｉｐ機能");
} // namespace

bool putPreviewOnClipboard(mainwindow::MainContext& context)
{
    mainwindow::Form1& form1 = context.form1;
    // For a capture, Picture2's full-size drawing is taken; otherwise it is the picture Image1
    // holds.
    const bool capture = context.state.PreviewIsCapture == kOn;
    const QImage picture = capture ? form1.Picture2->image() : form1.Image1->picture();
    // This return comes before clear(), so an empty pane leaves the clipboard as it was.
    if (picture.isNull())
        return false;
    toolkit::Ui& ui = context.services.ui;
    ui.setMousePointer(toolkit::kPointerHourglass);
    // The clipboard is cleared before the put, so a failed put leaves it empty rather than holding
    // old data.
    toolkit::Clipboard::clear();
    bool placed = false;
    if (capture) {
        const QList<QRgb>& colours = form1.Picture2->paletteColours();
        placed = toolkit::Clipboard::putPicture(
            picture, colours.isEmpty() ? QByteArray() : toolkit::Clipboard::paletteRecord(colours));
        // The full capture is set into Image1 again after it has been copied.
        form1.Image1->setPicture(picture);
    } else {
        placed = toolkit::Clipboard::putPicture(picture);
    }
    // The pointer is reset on success and on failure alike.
    ui.setMousePointer(toolkit::kPointerDefault);
    return placed;
}

void Command19_Click(mainwindow::MainContext& context)
{
    settings::AppState& state = context.state;
    // The outer test needs a capture or a previewed path; the inner test then checks that a
    // picture actually exists, since a failed preview leaves none.
    if (state.PreviewIsCapture == kOn || !state.PreviewPath.isEmpty()) {
        // The countdown is held while the boxes are open; the last line sets it off on every path.
        state.CountdownHold = kOn;
        const bool hasPicture
            = !(state.PreviewIsCapture == kOn ? context.form1.Picture2->image() : context.form1.Image1->picture())
                   .isNull();
        if (!hasPicture) {
            // A preview that failed leaves nothing to copy.
            context.MsgBoxShifted(kPreviewFirst, toolkit::kMsgExclamation, kClipTitle);
        } else if (putPreviewOnClipboard(context)) {
            context.MsgBoxShifted(QStringLiteral("表示されている画像データを\r\nｸﾘｯﾌﾟﾎﾞｰﾄﾞ へコピーしました。"),
                toolkit::kMsgExclamation, kClipTitle);
        } else {
            context.MsgBoxShifted(kClipboardUnavailable, toolkit::kMsgExclamation, kClipTitle);
        }
    } else {
        context.MsgBoxShifted(kPreviewFirst, toolkit::kMsgExclamation, kClipTitle);
    }
    state.CountdownHold = platform::kOff;
}

} // namespace tools
