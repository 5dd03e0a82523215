// SPDX-License-Identifier: MIT
#include "sourcemodes.h"

#include "mainwindow/context.h"
#include "platform/leadingnumber.h"
#include "platform/registrystrings.h"
#include "platform/sharedkeys.h"
#include "toolkit/ui.h"
#include "wallpaperengine.h"

namespace engine
{

namespace
{

using platform::kDesktopKey;

using platform::kOff;
using platform::kOn;

// The first member of List2 whose name, lower-cased, occurs in `applied`.
int memberShowing(const toolkit::ListBox& members, const QString& applied)
{
    for (int i = 0; i < members.listCount(); ++i) {
        if (applied.contains(members.list(i).toLower()))
            return i;
    }
    return -1;
}

} // namespace

SourceModes::SourceModes(mainwindow::MainContext& context, WallpaperEngine& wallpapers)
    : m_context(context)
    , m_wallpapers(wallpapers)
{
}

void SourceModes::Option1_Click(int index)
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    if (!form1.Option1[0]->value() && !form1.Option1[1]->value() && !form1.Option1[2]->value())
        return;
    state.SettingsChanged = kOn;
    state.StartTime = m_context.nowSecond();
    platform::Registry& registry = m_context.services.registry;
    state.LastAppliedPath = !state.ArchiveTempPath.isEmpty()
        ? state.ArchiveTempPath
        : platform::RegReadString(registry, kDesktopKey, QStringLiteral("Wallpaper"));
    const QString tile = platform::RegReadString(registry, kDesktopKey, QStringLiteral("TileWallPaper"));
    // A tile choice waiting for the next change belongs to the source it was
    // made in; the new source decides afresh (a list entry by its flag).
    state.PendingTile.clear();
    switch (index) {
    case 1:
        switchToList();
        return; // the list selection sets the tile box from the entry
    case 2:
        switchToArchives(tile);
        break;
    default:
        switchToDirectory(tile);
        break;
    }
    form1.Check1->setValue(platform::leadingNumber(tile) == 1 ? 1 : 0);
}

void SourceModes::switchToList()
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    state.AppliedTileValue = form1.Check1->value();
    form1.List2->clear();
    form1.List2->setVisible(false);
    (void)form1.File1->setListIndex(-1);
    state.FileMode = kOff;
    state.LzhMode = kOff;
    form1.applyLayout(mainwindow::sourceModeChanges(mainwindow::SourceMode::List));
    // The old rows go first: an edit line cleared under a selected row would
    // count as a damaged key.
    form1.List1->clear();
    form1.Text4->setText(QString());

    if (state.Wallpapers.isEmpty()) {
        form1.MsgBox(QStringLiteral("壁紙ファイルが設定されていません！\r\n行追加で壁紙設定を行って下さい。"),
            toolkit::kMsgExclamation, QStringLiteral("設定ファイル切替え"));
        return;
    }
    for (const settings::WallpaperEntry& entry : state.Wallpapers.entries())
        form1.List1->addItem(entry.text());

    // The entry showing the wallpaper now: the last whose path holds it; an
    // archive entry is listed and searched member by member until a match
    // is found.
    const QString applied = state.LastAppliedPath.toLower();
    int found = -1;
    for (int i = 0; i < form1.List1->listCount(); ++i) {
        const settings::WallpaperEntry row(form1.List1->list(i));
        if (!row.hasFlag())
            continue;
        if (row.path().toLower().contains(applied)) {
            found = i;
            continue;
        }
        if (found >= 0 || !row.isArchive() || !form1.Option1[2]->enabled())
            continue;
        (void)form1.List1->setListIndex(i);
        if (memberShowing(*form1.List2, applied) >= 0) {
            found = i;
        } else {
            (void)form1.List1->setListIndex(-1);
            form1.List2->setVisible(false);
        }
    }
    if (found >= 0) {
        (void)form1.List1->setListIndex(found);
        restoreAtStartup();
    } else if (form1.List1->listCount() < 2) {
        (void)form1.List1->setListIndex(0);
    }
}

void SourceModes::switchToArchives(const QString& tile)
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    state.AppliedTileValue = static_cast<int>(platform::leadingInteger(tile, INT32_MIN, INT32_MAX));
    form1.List2->clear();
    (void)form1.List1->setListIndex(-1);
    state.FileMode = kOn;
    state.LzhMode = kOn;
    form1.applyLayout(mainwindow::sourceModeChanges(mainwindow::SourceMode::ArchiveDirectory));
    form1.List2->setHeight(mainwindow::archiveList2Height(
        static_cast<int>(form1.List2->top()), static_cast<int>(form1.Option1[0]->top())));

    // Every archive is listed once; the last member that the desktop shows
    // wins.
    const QString applied = state.LastAppliedPath.toLower();
    int archive = -1;
    int member = -1;
    for (int i = 0; i < form1.File1->listCount(); ++i) {
        (void)form1.File1->setListIndex(i);
        for (int m = 0; m < form1.List2->listCount(); ++m) {
            if (applied.contains(form1.List2->list(m).toLower())) {
                archive = i;
                member = m;
            }
        }
    }
    if (archive >= 0) {
        if (form1.File1->listIndex() != archive)
            (void)form1.File1->setListIndex(archive);
        (void)form1.List2->setListIndex(member);
        restoreAtStartup();
    } else if (form1.File1->listCount() > 0) {
        (void)form1.File1->setListIndex(0);
    }
}

void SourceModes::switchToDirectory(const QString& tile)
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    state.AppliedTileValue = static_cast<int>(platform::leadingInteger(tile, INT32_MIN, INT32_MAX));
    form1.Text1->setText(form1.Dir1->path());
    form1.List2->setVisible(false);
    (void)form1.List1->setListIndex(-1);
    state.FileMode = kOn;
    state.LzhMode = kOff;
    form1.applyLayout(mainwindow::sourceModeChanges(mainwindow::SourceMode::Directory));

    // The last file whose name occurs in the path of the desktop's picture
    // (EA.BMP matches a desktop showing SEA.BMP, too).
    const QString applied = state.LastAppliedPath.toLower();
    int found = -1;
    for (int i = 0; i < form1.File1->listCount(); ++i) {
        if (applied.contains(form1.File1->list(i).toLower()))
            found = i;
    }
    if (found >= 0)
        (void)form1.File1->setListIndex(found);
}

void SourceModes::restoreAtStartup()
{
    mainwindow::Form1& form1 = m_context.form1;
    if (form1.tag() == QStringLiteral("START") && m_context.state.WinIniOnArchive == kOn) {
        m_wallpapers.Command1_Click();
        form1.setTag(QString());
    }
}

} // namespace engine
