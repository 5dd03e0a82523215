// SPDX-License-Identifier: MIT
#include "viewerform.h"

#include "mainwindow/applyformfont.h"
#include "mainwindow/artwork.h"
#include "mainwindow/context.h"
#include "platform/dosfiles.h"
#include "toolkit/ui.h"

namespace tools
{

namespace
{
// The outer frame of a fixed dialog around the designed client area.
constexpr double kFrameWidth = 6 * 15;
constexpr double kFrameHeight = 24 * 15;
// Rows up to which each row's own width is measured. Measuring shapes the
// text of every row (about a second per ten thousand rows); a file far
// longer than any document of ours keeps rows of one width instead, where a
// long row may be cut short, so that the window still opens at once.
constexpr qsizetype kMeasuredRows = 20000;
// A list box holds at most this many rows, as the system's own list boxes
// did; the rest of a longer file is neither read into rows nor shown.
constexpr qsizetype kMaxRows = 32767;
} // namespace

ViewerForm::ViewerForm(mainwindow::MainContext& context, const QString& name)
    : toolkit::Form(context.form1.ui(), name)
    , m_context(context)
{
    setBorderStyle(toolkit::BorderStyle::FixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setIcon(programIcon());
    List1 = add<toolkit::ListBox>(QStringLiteral("List1"));
    List1->move(kMargin, kMargin, kListWidth, kListHeight);
    Command1 = add<toolkit::CommandButton>(QStringLiteral("Command1"), QStringLiteral("閉じる"));
    Command1->move(kMargin + kListWidth - kCloseWidth, kRowTop, kCloseWidth, kButtonHeight);
    Command1->onClick = [this] { Command1_Click(); };
    move(0, 0, kMargin + kListWidth + kMargin + kFrameWidth, kRowTop + kButtonHeight + kMargin + kFrameHeight);
}

void ViewerForm::Command1_Click() { unload(); }

void ViewerForm::centre() { move((screenWidth() - width()) / 2, (screenHeight() - height()) / 2); }

void ViewerForm::readIntoList(const QString& fileName, const QString& title)
{
    List1->clear();
    bool cut = false;
    const platform::Result<QStringList> lines
        = m_context.services.files.readLines(m_context.state.ProgramDir + fileName, kMaxRows, &cut);
    if (!lines) {
        m_context.MsgBoxShifted(fileName + QStringLiteral(" ﾌｧｲﾙ が見つかりません！"), toolkit::kMsgExclamation, title);
        return;
    }
    List1->setScrollsSideways(lines->size() <= kMeasuredRows);
    List1->setItems(lines.value());
    if (cut)
        m_context.MsgBoxShifted(QStringLiteral("%1 ﾌｧｲﾙ は %2 行を超えています！\r\n先頭の %2 行だけを表示します。")
                                    .arg(fileName)
                                    .arg(kMaxRows),
            toolkit::kMsgExclamation, title);
}

void ViewerForm::applyDisplayFont()
{
    mainwindow::ApplyFormFont(*this, m_context.state.FontName, m_context.state.FontSize);
}

} // namespace tools
