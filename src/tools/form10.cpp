// SPDX-License-Identifier: MIT
#include "form10.h"

#include "documentviewer.h"
#include "mainwindow/context.h"
#include "toolkit/ui.h"

#include <algorithm>

namespace tools
{

namespace
{
const QString kSearchTitle = QStringLiteral("検索");
} // namespace

Form10::Form10(mainwindow::MainContext& context)
    : ViewerForm(context, QStringLiteral("Form10"))
{
    setCaption(QStringLiteral("Vellumator  ' VELLUMAX.DOC '"));
    Label1 = add<toolkit::Label>(QStringLiteral("Label1"), QStringLiteral("検索文字"));
    // Positions are in twips, on the row starting at kRowTop.
    Label1->move(kMargin, kRowTop + 75, 960, 220);
    Text1 = add<toolkit::TextBox>(QStringLiteral("Text1"));
    Text1->move(1140, kRowTop + 45, 3300, 285);
    Command2 = add<toolkit::CommandButton>(QStringLiteral("Command2"), QStringLiteral("検　索"));
    Command2->move(4560, kRowTop, 975, kButtonHeight);
    Command3 = add<toolkit::CommandButton>(QStringLiteral("Command3"), QStringLiteral("次"));
    Command3->move(5655, kRowTop, 735, kButtonHeight);
    // Loading, and both button clicks, run the methods below.
    onLoad = [this] { Form_Load(); };
    Command2->onClick = [this] { Command2_Click(); };
    Command3->onClick = [this] { Command3_Click(); };
}

void Form10::Form_Load()
{
    centre();
    // Next stays hidden until the first hit.
    Command3->setVisible(false);
    // List1 is filled with the document's lines, one row each, and is searched row by row.
    readIntoList(kDocumentFile, QStringLiteral("Document File"));
    applyDisplayFont();
}

void Form10::Command2_Click() { search(); }

// Both buttons run the same search. The position to continue from is kept in the shared state, so
// a later Form10 resumes after the last hit.
void Form10::Command3_Click() { search(); }

void Form10::search()
{
    const QString wanted = Text1->text();
    // Empty search text shows a box and leaves the position untouched.
    if (wanted.isEmpty()) {
        boxShifted(QStringLiteral("検索文字を入力して下さい。"));
        return;
    }
    settings::AppState& state = m_context.state;
    // Characters compare exactly: case, full-width and half-width forms
    // differ. A position past the end (a shorter document since the last
    // hit) finds nothing.
    for (int row = std::max(0, state.SearchPosition); row < List1->listCount(); ++row) {
        // A hit at row 12 stores 13, so the next search starts below it and does not find row 12
        // again.
        if (List1->list(row).contains(wanted, Qt::CaseSensitive)) {
            List1->setListIndex(row);
            Command3->setVisible(true);
            state.SearchPosition = row + 1;
            // After a hit, Search is disabled and only Next continues; a miss enables Search
            // again.
            Command2->setEnabled(false);
            return;
        }
    }
    // A miss resets the position to 0, so the next search starts from the top, and it clears the
    // list selection.
    state.SearchPosition = 0;
    Command3->setVisible(false);
    boxShifted(QStringLiteral("見つかりません！"));
    Command2->setEnabled(true);
    List1->setListIndex(-1);
}

void Form10::boxShifted(const QString& prompt)
{
    // The second is read before the modal box opens and handed to ShiftStartTime after the box
    // closes.
    const int opened = m_context.nowSecond();
    MsgBox(prompt, toolkit::kMsgExclamation, kSearchTitle);
    m_context.ShiftStartTime(opened);
}

} // namespace tools
