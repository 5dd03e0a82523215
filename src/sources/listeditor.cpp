// SPDX-License-Identifier: MIT
#include "listeditor.h"

#include "mainwindow/archiveaccess.h"
#include "mainwindow/context.h"
#include "platform/dosfiles.h"

namespace sources
{

namespace
{

const QString kOn = QStringLiteral("ON");
const QString kOff = QStringLiteral("OFF");

// A row's path names an archive: its last three characters, blanks around
// the path removed, are "lzh" in any case.
bool namesArchive(const QString& row) { return row.mid(11).trimmed().right(3).toLower() == QStringLiteral("lzh"); }

} // namespace

ListEditor::ListEditor(mainwindow::MainContext& context)
    : m_context(context)
{
}

void ListEditor::List1_Click()
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    const int index = form1.List1->listIndex();
    if (index != state.LastListClick) {
        state.LastListClick = index;
        state.FromArchive = kOff;
        form1.List2->clear();
        if (form1.List1->listCount() == 0 || index < 0) {
            form1.List2->setVisible(false);
            for (toolkit::Control* c : std::initializer_list<toolkit::Control*> { form1.Command4, form1.Command5,
                     form1.Command6, form1.Command7, form1.Command8, form1.Command9, form1.Command13, form1.Text4 })
                c->setEnabled(false);
            form1.Text3->setText(QString());
            return;
        }
        selectRow(index);
    }

    const QString row = form1.List1->list(index);
    if (index >= 0 && namesArchive(row) && !form1.List2->visible())
        form1.Command1->setEnabled(false);
    // Bringing the window forward never shows a window that is not shown: a
    // quiet run stays unseen.
    if (form1.windowState() == toolkit::WindowState::Minimized || state.CountdownHold != kOff || !form1.visible())
        return;
    form1.window()->activateWindow();
    form1.window()->raise();
    form1.List1->setFocus();
    if (form1.Text4->enabled())
        form1.Text4->setFocus();
}

void ListEditor::Command15_Click() { m_context.openViewer(QStringLiteral("VELLUMAX.INI")); }

void ListEditor::selectRow(int index)
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    const int last = form1.List1->listCount() - 1;
    // 参 照 waits for the archive file chooser; it stays disabled until then.
    form1.Command9->setEnabled(true);
    form1.Command4->setEnabled(index != 0);
    form1.Command8->setEnabled(index != 0);
    form1.Command5->setEnabled(index != last);
    form1.Command13->setEnabled(index != last);

    const QString row = form1.List1->list(index);
    form1.Text3->setText(QStringLiteral(" "));
    form1.Text4->setEnabled(true);
    form1.Text4->setText(row);
    form1.Check1->setValue(row.mid(10, 1) == QStringLiteral("+") ? 1 : 0);
    state.ListPosition = index;

    if (row.size() > 10) {
        form1.Command1->setEnabled(true);
    } else {
        form1.Command1->setEnabled(false);
        form1.List1->setList(index, row + u'-');
        state.CountdownHold = kOff;
    }

    if (namesArchive(row)) {
        state.FromArchive = kOn;
        state.ListPosition = index;
        for (toolkit::Control* c :
            std::initializer_list<toolkit::Control*> { form1.Command1, form1.Command4, form1.Command5, form1.Command6 })
            c->setEnabled(false);
        if (form1.Option1[2]->enabled())
            listArchive(index, row.mid(11));
    } else {
        form1.List2->setVisible(false);
        form1.List2->setTop(mainwindow::kList2Top);
    }
}

void ListEditor::listArchive(int index, const QString& archive)
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    const int top = mainwindow::list2TopOverList1(index, static_cast<int>(form1.List1->top()),
        static_cast<int>(form1.List1->height()), mainwindow::kList2OverlayHeight);
    form1.List2->move(form1.List2->left(), top, form1.List2->width(), mainwindow::kList2OverlayHeight);
    form1.List2->setVisible(true);
    if (!m_context.services.files.exists(archive)) {
        form1.MsgBox(archive + QStringLiteral(" が見つかりません！\r\n設定ファイルを確認して下さい。"), 48,
            QStringLiteral("LZH 解凍"));
        return;
    }
    mainwindow::ArchiveAccess access = m_context.archiveAccess();
    if (mainwindow::ListArchiveMembers(access, archive, *form1.List2) == -1)
        return;
    if (!state.ArchiveTempPath.isEmpty())
        state.LastAppliedPath = state.ArchiveTempPath;
    if (state.ChangeInProgress == kOn)
        return;
    const QString applied = state.LastAppliedPath.toLower();
    for (int i = 0; i < form1.List2->listCount(); ++i) {
        if (applied.contains(form1.List2->list(i).toLower())) {
            (void)form1.List2->setListIndex(i);
            break;
        }
    }
}

} // namespace sources
