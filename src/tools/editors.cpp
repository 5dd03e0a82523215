// SPDX-License-Identifier: MIT
#include "editors.h"

#include "clip.h"
#include "form8.h"
#include "mainwindow/context.h"
#include "mainwindow/helddialog.h"
#include "mainwindow/startcommand.h"
#include "platform/dosfiles.h"
#include "platform/dosworld.h"
#include "platform/sharedkeys.h"
#include "toolkit/ui.h"

namespace tools
{

namespace
{

using platform::kOff;
using platform::kOn;
const QString kEditTitle = QStringLiteral("LZH ﾌｧｲﾙ ｴﾃﾞｨｯﾄ");
const QString kPasteLines = QStringLiteral("\r\nｸﾘｯﾌﾟﾎﾞｰﾄﾞ へ ﾃﾞｰﾀ を ｺﾋﾟｰ しますので\r\n"
                                           "ｴﾃﾞｨﾀ 起動後、編集・貼付け により\r\nﾃﾞｰﾀ を取り出して下さい。");
const QString kNotFound = QStringLiteral("が見つかりません！\r\nファイル設定を確認して下さい。");

void editorNotFound(mainwindow::MainContext& context)
{
    // The message is the configured editor command line followed by the not-found text.
    context.MsgBoxShifted(
        context.state.BitmapEditor + kNotFound, toolkit::kMsgExclamation, mainwindow::kBitmapEditorTitle);
}

// The editor's own command line, then the picture as one argument, so an
// editor with options and a path with blanks both come out right.
bool startEditor(mainwindow::MainContext& context, const QString& picture)
{
    // With no picture, the editor starts with its configured command line alone.
    if (picture.isEmpty())
        return mainwindow::startCommandLine(context, context.state.BitmapEditor);
    // If the path cannot be turned into a host path, nothing starts and false is returned, so the
    // caller shows the not-found box.
    const platform::Result<QString> host = context.services.world.toHost(picture);
    return host && mainwindow::startCommandLine(context, context.state.BitmapEditor, { host.value() });
}

} // namespace

void Image1_DblClick(mainwindow::MainContext& context)
{
    settings::AppState& state = context.state;
    mainwindow::Form1& form1 = context.form1;
    mainwindow::HeldCountdown held(state);
    // There are three cases: a previewed file, a capture, or nothing previewed.
    if (state.PreviewIsCapture != kOn && !state.PreviewPath.isEmpty()) {
        // An archive member is gone once previewed; so is any file deleted
        // since: only the pane still has the picture.
        const bool member = form1.List2->visible() && form1.List2->listIndex() >= 0;
        // A member or a missing file goes over the clipboard, and the editor then starts without
        // an argument.
        if (member || !context.services.files.exists(state.PreviewPath)) {
            context.MsgBoxShifted(
                QStringLiteral("LZH ﾌｧｲﾙ は、ｴﾃﾞｨｯﾄ できません！") + kPasteLines, toolkit::kMsgExclamation, kEditTitle);
            // A failed clipboard put shows the same not-found box as a failed start, so both
            // failures can show it, one after the other.
            if (!putPreviewOnClipboard(context))
                editorNotFound(context);
            if (!startEditor(context, QString()))
                editorNotFound(context);
        } else if (!startEditor(context, state.PreviewPath)) {
            editorNotFound(context);
        }
    } else if (state.PreviewIsCapture == kOn) {
        context.MsgBoxShifted(
            QStringLiteral("ｷｬﾌﾟﾁｬｰﾃﾞｰﾀ は、ｴﾃﾞｨｯﾄ できません！") + kPasteLines, toolkit::kMsgExclamation, kEditTitle);
        if (!putPreviewOnClipboard(context))
            editorNotFound(context);
        if (!startEditor(context, QString()))
            editorNotFound(context);
    } else {
        // With nothing previewed, only a box is shown and no editor starts.
        context.MsgBoxShifted(QStringLiteral("プレビューしてからダブルクリックして下さい。"), toolkit::kMsgExclamation,
            QStringLiteral("画像エディタ起動"));
    }
}

void OPTMENU_Click(mainwindow::MainContext& context, int index)
{
    settings::AppState& state = context.state;
    mainwindow::HeldCountdown held(state);
    // The item's index selects the stored command line directly.
    const QString& line = state.OptionFiles.at(static_cast<size_t>(index));
    const QString title = QStringLiteral("オプションボタン");
    // An empty line asks for the option settings instead of starting anything.
    if (line.isEmpty()) {
        context.MsgBoxShifted(QStringLiteral("起動ファイルが設定されていません！\r\nオプション設定を行って下さい。"),
            toolkit::kMsgExclamation, title);
    } else if (!mainwindow::startCommandLine(context, line)) {
        // A failed start names the command line itself in the box.
        context.MsgBoxShifted(line + kNotFound, toolkit::kMsgExclamation, title);
    }
}

void OPT_Click(mainwindow::MainContext& context) { mainwindow::showHeld<Form8>(context, true); }

} // namespace tools
