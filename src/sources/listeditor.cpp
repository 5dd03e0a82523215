// SPDX-License-Identifier: MIT
#include "listeditor.h"

#include "browsing.h"
#include "mainwindow/archiveaccess.h"
#include "mainwindow/bitmapsize.h"
#include "mainwindow/context.h"
#include "platform/dosfiles.h"
#include "platform/sharedkeys.h"
#include "settings/wallpaperentry.h"
#include "toolkit/ui.h"

namespace sources
{

namespace
{

using platform::kOff;
using platform::kOn;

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
    // The row is read into the controls only when the pick changed; callers set LastListClick to
    // -1 to force a re-read of the same row.
    if (index != state.LastListClick) {
        state.LastListClick = index;
        // Changing rows also drops the archive source and the member list of the row before.
        state.FromArchive = kOff;
        form1.List2->clear();
        // No rows or no pick: the member list is hidden, and every row button and the edit line
        // are turned off.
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
    // An archive row whose member list is not showing cannot be applied yet.
    if (index >= 0 && settings::WallpaperEntry(row).isArchive() && !form1.List2->visible())
        form1.Command1->setEnabled(false);
    // Bringing the window forward never shows a window that is not shown: a
    // quiet run stays unseen.
    if (form1.windowState() == toolkit::WindowState::Minimized || state.CountdownHold != kOff || !form1.visible())
        return;
    // Raised and focused, then the edit line takes the focus when it can.
    form1.window()->activateWindow();
    form1.window()->raise();
    form1.List1->setFocus();
    if (form1.Text4->enabled())
        form1.Text4->setFocus();
}

void ListEditor::List1_MouseDown()
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    const QString row = form1.List1->text();
    // Empty rows and archive rows have no single picture to measure.
    if (row.isEmpty() || settings::WallpaperEntry(row).isArchive())
        return;
    // Saved only on the first press of a peek, so the peek text is never saved as the caption to
    // restore.
    if (!m_peeking)
        m_keptLabel11 = form1.Label11->caption();
    m_peeking = true;
    (void)mainwindow::ReadBitmapSize(m_context.services.files, settings::WallpaperEntry(row).path(), state.BitmapWidth,
        state.BitmapHeight, state.AllFormats == platform::kOn);
    // The size follows the list's caption after ten spaces; the read's result is ignored and the
    // state's width and height are shown as they are.
    form1.Label11->setCaption(
        QStringLiteral("設定ﾌｧｲﾙﾘｽﾄ") + QString(10, u' ') + sizePeekText(state.BitmapWidth, state.BitmapHeight));
}

void ListEditor::List1_MouseUp()
{
    if (!m_peeking)
        return;
    m_peeking = false;
    m_context.form1.Label11->setCaption(m_keptLabel11);
}

void ListEditor::Text4_Change()
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    // Text set while minimised is not taken as an edit.
    if (minimised())
        return;
    state.SettingsChanged = kOn;
    const int index = form1.List1->listIndex();
    if (index < 0) {
        form1.Command7->setEnabled(false);
        form1.Command9->setEnabled(false);
        return;
    }
    form1.Command7->setEnabled(true);
    form1.Command9->setEnabled(true);

    // The edit line keeps "[PAPERnn]=": the "=" ends the key, and the two
    // digits are the number the next start files the line under (a letter
    // there would lose the line or let it replace another).
    const QString text = form1.Text4->text();
    const settings::WallpaperEntry edited(text);
    if (!edited.keyIntact()) {
        m_context.MsgBoxShifted(QStringLiteral("それ以上は変更しないで下さい！"), toolkit::kMsgExclamation,
            QStringLiteral("設定ファイル変更"));
        // Key and flag of the line as it was; a row whose own key is damaged
        // (a hand-edited file) falls back to the key its place gives it.
        settings::WallpaperEntry restored(settings::WallpaperEntry(form1.List1->list(index)).keyAndFlag());
        // For the third row, a damaged key becomes the key of number 3.
        if (!restored.keyIntact())
            restored = restored.withKey(index + 1);
        form1.Text4->setText(restored.text());
        // The caret goes back past the first 11 characters with nothing selected.
        form1.Text4->setSelection(11, 0);
        return;
    }

    // Wallpapers counts from 1, so list row i is entry i + 1; a row past the stored count changes
    // on screen only.
    if (index < state.Wallpapers.count())
        state.Wallpapers.set(index + 1, edited);
    form1.List1->setList(index, text);
    // A row that is no longer an archive hides its member list.
    if (!edited.isArchive())
        form1.List2->setVisible(false);
    // The main window's tile box follows the edited line's flag.
    form1.Check1->setValue(edited.tiled() ? 1 : 0);
}

void ListEditor::Text4_GotFocus()
{
    mainwindow::Form1& form1 = m_context.form1;
    // An empty line hands the focus to Command2, which adds a row.
    if (form1.Text4->text().isEmpty())
        form1.Command2->setFocus();
    if (minimised())
        return;
    const int length = static_cast<int>(form1.Text4->text().size());
    // Everything after the first 11 characters is selected: a 19-character line selects its last
    // 8, and a line of 11 or fewer selects nothing.
    form1.Text4->setSelection(11, length >= 12 ? length - 11 : 0);
}

void ListEditor::Text4_KeyDown(int& keyCode, int)
{
    mainwindow::Form1& form1 = m_context.form1;
    // Only up and down are handled; they move the list pick instead of the caret.
    if (keyCode != toolkit::kKeyDown && keyCode != toolkit::kKeyUp)
        return;
    const int count = form1.List1->listCount();
    if (count == 0)
        return;
    const int index = form1.List1->listIndex();
    form1.List1->setFocus();
    if (keyCode == toolkit::kKeyDown) {
        // At either end the row is deselected and picked again rather than moved past the end.
        if (index >= count - 1)
            reselect(count - 1);
        else
            (void)form1.List1->setListIndex(index + 1);
    } else {
        if (index <= 0)
            reselect(0);
        else
            (void)form1.List1->setListIndex(index - 1);
    }
    // Zeroing the key code keeps the text box from acting on the key as well.
    keyCode = 0;
}

void ListEditor::Command2_Click()
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    if (state.Wallpapers.count() >= settings::WallpaperList::kMaxEntries) {
        // The key has two digits: a hundredth entry could not be numbered.
        m_context.MsgBoxShifted(QStringLiteral("壁紙は99件までしか設定できません！\r\n"
                                               "不要な行を削除してから追加して下さい。"),
            toolkit::kMsgExclamation, QStringLiteral("行追加"));
        return;
    }
    state.SettingsChanged = kOn;
    // The new entry is numbered after the last, e.g. 3 entries give number 4 at row index 3,
    // flagged + or - by TileChecked.
    const int n = state.Wallpapers.count() + 1;
    const settings::WallpaperEntry entry(
        settings::WallpaperEntry::prefix(n) + (state.TileChecked == kOn ? u'+' : u'-'));
    (void)state.Wallpapers.append(entry);
    form1.List1->addItem(entry.text());
    (void)form1.List1->setListIndex(n - 1);
    // Reset so the new row is read into the controls after browse.
    state.LastListClick = -1;
    browse();
}

void ListEditor::Command7_Click() { browse(); }

void ListEditor::Command8_Click() { moveRow(-1); }

void ListEditor::Command13_Click() { moveRow(1); }

void ListEditor::Command9_Click()
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    state.SettingsChanged = kOn;
    int k = form1.List1->listIndex();
    if (k < 0)
        return;
    form1.List1->removeItem(k);
    // The stored entry is removed only when the row has one; Wallpapers counts from 1.
    if (k < state.Wallpapers.count())
        state.Wallpapers.removeAt(k + 1);
    const int rows = form1.List1->listCount();
    // With the last row gone, the list, entries, position, pick and edit line are all reset and
    // the member list hidden.
    if (rows == 0) {
        form1.List1->clear();
        state.Wallpapers.clear();
        state.ListPosition = -1;
        (void)form1.List1->setListIndex(-1);
        state.LastListClick = -1;
        form1.Text4->setText(QString());
        form1.Command9->setEnabled(false);
        if (form1.List2->visible()) {
            form1.List2->clear();
            form1.List2->setVisible(false);
        }
        return;
    }
    // Each row takes its place's number; the rest of the line stays as it
    // stands, a hand-typed "]" included.
    for (int i = 0; i < rows && i < state.Wallpapers.count(); ++i) {
        const settings::WallpaperEntry renumbered = state.Wallpapers.at(i + 1).withNumber(i + 1);
        state.Wallpapers.set(i + 1, renumbered);
        form1.List1->setList(i, renumbered.text());
    }
    // Deleting the last of five rows leaves k = 4 with 4 rows, so the pick moves up to row 3.
    if (k > rows - 1)
        k = rows - 1;
    // Reset so the new pick is read in afresh even at the same index.
    state.LastListClick = -1;
    (void)form1.List1->setListIndex(k);
}

void ListEditor::Command15_Click() { m_context.openViewer(QStringLiteral("VELLUMAX.INI")); }

void ListEditor::browse()
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    QString picked;
    {
        // The countdown is held only while the chooser is open; the end of the block releases it.
        mainwindow::HeldCountdown held(state);
        // With no chooser set, the pick is empty and the line stays unchanged.
        picked = chooseFile ? chooseFile() : QString();
    }
    if (!picked.isEmpty())
        form1.Text4->setText(settings::WallpaperEntry(form1.Text4->text()).withPath(picked).text());
    if (minimised())
        return;
    // The click handler is run by hand with LastListClick reset, so the row is read into the
    // controls again.
    state.LastListClick = -1;
    form1.List1->setFocus();
    toolkit::Control::run(form1.List1->onClick);
}

void ListEditor::moveRow(int step)
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    state.SettingsChanged = kOn;
    const int k = form1.List1->listIndex();
    const int j = k + step;
    // Moving past either end or beyond the stored entries only returns the focus to the edit line:
    // row 0 moving up gives j = -1.
    if (k < 0 || j < 0 || j >= form1.List1->listCount() || j >= state.Wallpapers.count()) {
        if (!minimised())
            form1.Text4->setFocus();
        return;
    }
    // The keys stay with their places; flag and path change places.
    const settings::WallpaperEntry mine = state.Wallpapers.at(k + 1);
    const settings::WallpaperEntry theirs = state.Wallpapers.at(j + 1);
    const settings::WallpaperEntry atK = mine.withPictureOf(theirs);
    const settings::WallpaperEntry atJ = theirs.withPictureOf(mine);
    state.Wallpapers.set(k + 1, atK);
    state.Wallpapers.set(j + 1, atJ);
    form1.List1->setList(k, atK.text());
    form1.List1->setList(j, atJ.text());
    (void)form1.List1->setListIndex(j);
}

// Deselecting first makes the same index a change of pick.
void ListEditor::reselect(int index)
{
    mainwindow::Form1& form1 = m_context.form1;
    (void)form1.List1->setListIndex(-1);
    (void)form1.List1->setListIndex(index);
}

bool ListEditor::minimised() const { return m_context.form1.windowState() == toolkit::WindowState::Minimized; }

void ListEditor::selectRow(int index)
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    const int last = form1.List1->listCount() - 1;
    form1.Command7->setEnabled(true);
    form1.Command9->setEnabled(true);
    form1.Command4->setEnabled(index != 0);
    form1.Command8->setEnabled(index != 0);
    form1.Command5->setEnabled(index != last);
    form1.Command13->setEnabled(index != last);

    const QString row = form1.List1->list(index);
    const settings::WallpaperEntry entry(row);
    // A single space, which Browsing::Text3_Change counts as a picture.
    form1.Text3->setText(QStringLiteral(" "));
    form1.Text4->setEnabled(true);
    form1.Text4->setText(row);
    form1.Check1->setValue(entry.tiled() ? 1 : 0);
    state.ListPosition = index;

    // A row without a flag gets "-" appended on screen, cannot be applied, and releases the
    // countdown.
    if (entry.hasFlag()) {
        form1.Command1->setEnabled(true);
    } else {
        form1.Command1->setEnabled(false);
        form1.List1->setList(index, row + u'-');
        state.CountdownHold = kOff;
    }

    // Archive rows need a member before they can be applied or stepped through; members are listed
    // only where the main window's LZH option is enabled.
    if (entry.isArchive()) {
        state.FromArchive = kOn;
        state.ListPosition = index;
        for (toolkit::Control* c :
            std::initializer_list<toolkit::Control*> { form1.Command1, form1.Command4, form1.Command5, form1.Command6 })
            c->setEnabled(false);
        if (form1.Option1[2]->enabled())
            listArchive(index, entry.path());
    } else {
        form1.List2->setVisible(false);
        // A non-archive row puts the member list back at kList2Top.
        form1.List2->setTop(mainwindow::kList2Top);
    }
}

void ListEditor::listArchive(int index, const QString& archive)
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    // The member list is laid over the wallpaper list at the row's place before it is filled.
    form1.rearrange([index](mainwindow::Layout& layout) { mainwindow::overlayList2(layout, index); });
    const mainwindow::MemberListing& listing = m_context.listMembers(archive, mainwindow::ListedArchive::ListEntry);
    if (!listing.listed)
        return;
    for (const QString& member : listing.members)
        form1.List2->addItem(member);
    if (!state.ArchiveTempPath.isEmpty())
        state.LastAppliedPath = state.ArchiveTempPath;
    // During a change in progress no member is preselected.
    if (state.ChangeInProgress == kOn)
        return;
    // The first member whose lower-cased name appears in the lower-cased applied path is selected;
    // ListPosition stays as selectRow set it.
    const QString applied = state.LastAppliedPath.toLower();
    for (int i = 0; i < form1.List2->listCount(); ++i) {
        if (applied.contains(form1.List2->list(i).toLower())) {
            (void)form1.List2->setListIndex(i);
            break;
        }
    }
}

} // namespace sources
