// SPDX-License-Identifier: MIT
#include "preview.h"

#include "mainwindow/archiveaccess.h"
#include "mainwindow/bitmapsize.h"
#include "mainwindow/stepselection.h"
#include "platform/dosfiles.h"
#include "platform/dospath.h"
#include "platform/environment.h"
#include "platform/sharedkeys.h"
#include "previewfit.h"

namespace tools
{

namespace
{

using platform::kOff;
using platform::kOn;

using mainwindow::warn;

} // namespace

Preview::Preview(mainwindow::MainContext& context)
    : QObject(&context.form1)
    , m_context(context)
{
}

void Preview::Command6_Click()
{
    settings::AppState& state = m_context.state;
    const mainwindow::SelectedPicture selected = m_context.selectedPicture();
    if (state.FileMode != kOn && selected.entry.isArchive())
        state.FromArchive = kOn;
    if (!selected.ready)
        return;
    QString path = selected.path;
    if (!selected.archive.isEmpty()) {
        mainwindow::ArchiveAccess access = m_context.archiveAccess();
        if (mainwindow::ExtractArchiveMember(access, selected.archive, m_context.tempDir(), selected.member) == -1)
            return;
        path = m_context.tempDir() + selected.member;
    }
    show(path, mainwindow::PreviewBox::Pane, selected.member);
    if (!selected.member.isEmpty())
        state.FromArchive = kOff;
}

void Preview::show(const QString& path, mainwindow::PreviewBox box, const QString& extractedMember)
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    toolkit::Ui& ui = m_context.services.ui;
    state.PreviewPath = path;
    ui.setMousePointer(toolkit::kPointerHourglass);
    (void)mainwindow::ReadBitmapSize(
        m_context.services.files, path, state.BitmapWidth, state.BitmapHeight, state.AllFormats == platform::kOn);
    form1.Image1->setVisible(false);

    // Taken out of the pane, the picture before is the only user of its
    // memory, which the decoder then reuses for a picture of the same size.
    QImage picture = form1.Image1->takePicture();
    m_decoder.setAllFormats(state.AllFormats == kOn);
    if (platform::Status decoded = m_context.services.files.decodePicture(path, m_decoder, picture); !decoded) {
        warn(decoded.error());
        picture = QImage();
        m_context.MsgBoxShifted(QStringLiteral("ピクチャーが読み出せません！\r\nファイルを確認して下さい。"),
            toolkit::kMsgExclamation, QStringLiteral("プレビュー"));
    } else {
        // The size the picture really has: a header's fields may be negative
        // (top-down rows) or not where a core header keeps them.
        const QSizeF fit = box == mainwindow::PreviewBox::Pane ? PreviewFit(picture.width(), picture.height())
                                                               : ChooserFit(picture.width(), picture.height());
        form1.Image1->move(form1.Image1->left(), form1.Image1->top(), fit.width(), fit.height());
    }
    state.PreviewIsCapture = kOff;
    form1.Image1->setPicture(picture);
    form1.Image1->setVisible(true);
    ui.setMousePointer(toolkit::kPointerDefault);

    if (extractedMember.isEmpty())
        return;
    // Only the file extracted here goes: the member, by its bare name,
    // inside TempDir.
    if (!mainwindow::isBareMemberName(extractedMember) || path != m_context.tempDir() + extractedMember) {
        warn(QStringLiteral("%1 is kept: the member \"%2\" does not name a file inside %3")
                 .arg(path, extractedMember, m_context.tempDir()));
        return;
    }
    if (platform::Status removed = m_context.services.files.remove(path); !removed)
        warn(removed.error());
}

void Preview::Command4_Click() { step(-1); }

void Preview::Command5_Click() { step(1); }

void Preview::step(int direction)
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    if (state.FileMode != kOn && !form1.List2->visible())
        mainwindow::stepSelection(*form1.List1, direction);
    else if (state.FileMode == kOn && state.LzhMode == kOff)
        mainwindow::stepSelection(*form1.File1, direction);
    else
        mainwindow::stepSelection(*form1.List2, direction);
    Command6_Click();
}

void Preview::Command12_Click()
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    form1.Image1->setPicture(QImage());
    form1.Picture2->setPicture(QImage());
    state.PreviewIsCapture = kOff;
    state.PreviewPath = QString();
}

void Preview::Image1_MouseDown()
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    if (state.PreviewIsCapture != kOn && state.PreviewPath.isEmpty())
        return;
    // The size of the picture the pane shows, not of a file looked at or
    // applied since; an empty pane (a capture) tells the size last read.
    const QImage& picture = form1.Image1->picture();
    const int width = picture.isNull() ? state.BitmapWidth : picture.width();
    const int height = picture.isNull() ? state.BitmapHeight : picture.height();
    toolkit::Label* label = form1.Label4;
    QString text = mainwindow::sizePeekText(width, height);
    if (form1.List1->visible()) {
        label = form1.Label11;
        text = QStringLiteral("設定ﾌｧｲﾙﾘｽﾄ") + QString(10, u' ') + text;
    } else if (form1.List2->visible()) {
        label = form1.Label12;
    }
    // A second button pressed while the first is held writes into the same
    // label and keeps the caption from before the first.
    if (m_peekLabel == nullptr) {
        m_peekLabel = label;
        m_keptCaption = label->caption();
    }
    m_peekLabel->setCaption(text);
}

void Preview::Image1_MouseUp()
{
    if (m_peekLabel == nullptr)
        return;
    m_peekLabel->setCaption(m_keptCaption);
    m_peekLabel = nullptr;
}

void Preview::File1_DblClick()
{
    if (m_context.form1.Option1[0]->value())
        Command6_Click();
}

void Preview::List1_DblClick()
{
    if (!settings::WallpaperEntry(m_context.form1.List1->text()).isArchive())
        Command6_Click();
}

void Preview::List2_DblClick() { Command6_Click(); }

} // namespace tools
