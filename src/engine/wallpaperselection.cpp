// SPDX-License-Identifier: MIT
// The automatic change: which picture comes next in each source.
#include "mainwindow/archiver.h"
#include "mainwindow/context.h"
#include "platform/clock.h"
#include "platform/dosfiles.h"
#include "platform/dospath.h"
#include "platform/environment.h"
#include "platform/registrystrings.h"
#include "platform/sharedkeys.h"
#include "settings/profilestrings.h"
#include "toolkit/ui.h"
#include "wallpaperengine.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace engine
{

namespace
{

using platform::kOff;
using platform::kOn;

// The remembered place of a failed pick: the source mode ("L" list, "A"
// archives of a directory), the entry's path or the archive's name, and the
// member ("" for none). '|' never occurs in a DOS path.
const QChar kPlaceSeparator = u'|';

// The last row of `box` whose text, as `key` gives it, is `wanted` in any case.
template <typename Box, typename Key> int lastRowNamed(const Box& box, const QString& wanted, Key key)
{
    int found = -1;
    for (int i = 0; i < box.listCount(); ++i) {
        if (key(box.list(i)).compare(wanted, Qt::CaseInsensitive) == 0)
            found = i;
    }
    return found;
}

void warn(const QString& text) { std::fprintf(stderr, "vellumax: %s\n", text.toLocal8Bit().constData()); }

} // namespace

void WallpaperEngine::Check2_Click()
{
    settings::AppState& state = m_context.state;
    state.SettingsChanged = kOn;
    state.RandomMode = m_context.form1.Check2->value() != 0 ? kOn : kOff;
}

int WallpaperEngine::randomIndex(int n)
{
    if (n <= 0)
        return 0;
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    return std::min(n - 1, static_cast<int>(std::floor(n * uniform(m_random))));
}

bool WallpaperEngine::archiverBusy()
{
    mainwindow::Archiver* archiver = m_context.archiver();
    return archiver != nullptr && archiver->UnlhaGetRunning() != 0;
}

void WallpaperEngine::ChangeWallpaper()
{
    settings::AppState& state = m_context.state;
    if (state.ChangeInProgress == kOn)
        return;
    state.ChangeInProgress = kOn;
    m_context.memberListing.byThisChange = false;
    if (state.StartupState != QStringLiteral("OK"))
        resumePastFailedPick();
    // Seeded from the time of day on every change, so a test's clock makes
    // a walk repeatable.
    m_random.seed(static_cast<std::uint32_t>(std::llround(m_context.services.clock.secondsOfDay() * 1000.0)));

    mainwindow::Picture picture;
    bool picked = false;
    if (state.FileMode != kOn) {
        picked = pickFromList(picture);
    } else {
        picked = state.LzhMode != kOff ? pickFromArchives(picture) : pickFromDirectory(picture);
        if (picked && state.SizeCheck == kOn)
            (void)runSizeRule(picture.path);
    }
    if (picked && applyPicture(picture, ApplyCaller::ChangeWallpaper))
        forgetFailedPick();
    m_context.services.ui.setMousePointer(toolkit::kPointerArrow);
    state.ChangeInProgress = kOff;
}

settings::WallpaperEntry WallpaperEngine::listRow(int row) const
{
    // The row's text is the entry's line (an empty one may show a mark).
    const settings::AppState& state = m_context.state;
    return row >= 0 && row < state.Wallpapers.count() ? state.Wallpapers.at(row + 1)
                                                      : settings::WallpaperEntry(m_context.form1.List1->list(row));
}

QString WallpaperEngine::directoryArchive(int file) const
{
    const mainwindow::Form1& form1 = m_context.form1;
    return platform::withBackslash(form1.Dir1->path()) + form1.File1->list(file);
}

QStringList WallpaperEngine::membersOf(const QString& archive, mainwindow::ListedArchive kind, bool asShown)
{
    const mainwindow::MemberListing& shown = m_context.memberListing;
    const mainwindow::MemberListing& listing = asShown && shown.archive.compare(archive, Qt::CaseInsensitive) == 0
        ? shown
        : m_context.listMembers(archive, kind);
    return listing.listed ? listing.members : QStringList();
}

QStringList WallpaperEngine::listRowMembers(int row, bool asShown)
{
    const settings::WallpaperEntry entry = listRow(row);
    // Without the archiver the list shows an archive's row like any other.
    if (row < 0 || !entry.isArchive() || !m_context.form1.Option1[2]->enabled())
        return {};
    return membersOf(entry.path(), mainwindow::ListedArchive::ListEntry, asShown);
}

QStringList WallpaperEngine::directoryArchiveMembers(int file, bool asShown)
{
    if (file < 0 || file >= m_context.form1.File1->listCount())
        return {};
    return membersOf(directoryArchive(file), mainwindow::ListedArchive::DirectoryFile, asShown);
}

std::optional<WalkPick> WallpaperEngine::nextListPick(WalkPlace from, bool random)
{
    const int count = m_context.form1.List1->listCount();
    if (count == 0)
        return std::nullopt;
    // The row the walk stands at, or the first when it stands before them.
    QStringList members = listRowMembers(std::max(from.entry, 0), true);
    if (count == 1 && members.size() <= 1)
        return std::nullopt;
    bool hasPath = false;
    for (int i = 0; i < count && !hasPath; ++i)
        hasPath = listRow(i).hasPicture();

    WalkPick pick;
    pick.place = from;
    bool nextEntry = random || members.isEmpty();
    if (!nextEntry && pick.place.entry == -1)
        pick.place.entry = 0;
    for (;;) {
        if (nextEntry) {
            // A list in which no entry names a picture has nothing to show:
            // one pass, then the change ends.
            if (!hasPath)
                return std::nullopt;
            int& entry = pick.place.entry;
            do {
                m_context.services.clock.processEvents();
                entry = random ? randomIndex(count) : (entry + 1) % count;
            } while (!listRow(entry).hasPicture());
            members = listRowMembers(entry, false);
            pick.place.member = -1;
            pick.enteredEntry = true;
        }
        nextEntry = true;
        const settings::WallpaperEntry entry = listRow(pick.place.entry);
        if (members.isEmpty()) {
            pick.place.member = -1;
            pick.path = entry.path();
            return pick;
        }
        const int memberCount = static_cast<int>(members.size());
        int& member = pick.place.member;
        member = random ? randomIndex(memberCount) : count == 1 ? (member + 1) % memberCount : member + 1;
        // The archive is used up: on to the next entry.
        if (member > memberCount - 1)
            continue;
        pick.archive = entry.path();
        pick.member = members.at(member);
        pick.path = m_context.tempDir() + pick.member;
        return pick;
    }
}

bool WallpaperEngine::pickFromList(mainwindow::Picture& picture)
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    toolkit::ListBox& rows = *form1.List1;
    toolkit::ListBox& members = *form1.List2;
    const int count = rows.listCount();
    // The walk goes on from the row and member the user sees selected. With
    // no row selected the first is shown selected, but the walk starts
    // before it, so that the next row in order is row 0.
    if (count == 1)
        (void)rows.setListIndex(0);
    WalkPlace from { rows.listIndex(), -1 };
    if (from.entry == -1 && count > 0)
        (void)rows.setListIndex(0);
    // The only archive of a list walks round from the member it last gave,
    // unless a change-once or start-up run goes on from the member selected.
    const bool fromSelection
        = count != 1 || state.CommandMode == QStringLiteral("C") || state.CommandMode == QStringLiteral("S");
    from.member = fromSelection ? members.listIndex() : state.MemberPosition;
    state.ListPosition = from.entry;

    const std::optional<WalkPick> found = nextListPick(from, form1.Check2->value() != 0);
    if (!found)
        return false;
    const WalkPick& pick = *found;
    state.ListPosition = pick.place.entry;
    state.MemberPosition = pick.place.member;
    // The panes show the pick as a click on it would: the row selected, with
    // its archive's members and the one picked.
    if (pick.enteredEntry)
        (void)rows.setListIndex(pick.place.entry);
    if (pick.place.member >= 0) {
        if (members.listCount() <= pick.place.member) {
            // The row stayed selected while its members left the pane: shown
            // anew.
            state.LastListClick = -1;
            (void)rows.setListIndex(pick.place.entry);
        }
        (void)members.setListIndex(pick.place.member);
    }

    const settings::WallpaperEntry entry = listRow(pick.place.entry);
    QString& path = picture.path;
    QString& member = picture.member;
    path = pick.path;
    if (pick.place.member < 0) {
        writeLastLzhWall(QString());
    } else {
        if (archiverBusy())
            return false;
        member = pick.member;
        if (extract(pick.archive, member) == -1) {
            rememberFailedPick(entry.path(), member);
            return false;
        }
        state.FromArchive = kOn;
        writeLastLzhWall(path);
    }

    if (!m_context.takesPicture(path)) {
        // Not a picture: skipped, with the countdown started again. A file
        // extracted for it is not left behind.
        state.LastAppliedPath = path;
        state.StartTime = m_context.nowSecond();
        rememberFailedPick(entry.path(), member);
        if (!member.isEmpty())
            removeExtracted(path, member, ApplyCaller::ChangeWallpaper);
        return false;
    }
    if (!m_context.services.files.exists(path)) {
        rememberFailedPick(entry.path(), member);
        form1.MsgBox(path + QStringLiteral(" がありません！\r\n設定ファイルを確認して下さい。"),
            toolkit::kMsgExclamation, QStringLiteral("壁紙変更"));
        return false;
    }
    // A line too short for a flag tiles.
    state.CurrentTile = !entry.hasFlag() || entry.tiled() ? QStringLiteral("1") : QStringLiteral("0");
    picture.tile = state.CurrentTile;
    return true;
}

WalkPick WallpaperEngine::nextArchivePick(WalkPlace from, bool random)
{
    const int count = m_context.form1.File1->listCount();
    WalkPick pick;
    pick.place = from;
    if (count == 0) {
        pick.place.member = -1;
        return pick;
    }
    QStringList members;
    if (random) {
        pick.place.entry = randomIndex(count);
        members = directoryArchiveMembers(pick.place.entry, false);
        pick.place.member = randomIndex(static_cast<int>(members.size()));
        pick.enteredEntry = true;
    } else {
        members = directoryArchiveMembers(from.entry, true);
        if (from.member + 1 > members.size() - 1) {
            // This archive's members are used up: on to the next archive.
            pick.place.entry = (from.entry + 1) % count;
            members = directoryArchiveMembers(pick.place.entry, false);
            pick.place.member = pick.place.entry == from.entry
                ? (from.member + 1) % std::max(1, static_cast<int>(members.size()))
                : 0;
            pick.enteredEntry = true;
        } else {
            pick.place.member = from.member + 1;
        }
    }
    pick.archive = directoryArchive(pick.place.entry);
    if (members.isEmpty()) {
        pick.place.member = -1;
        return pick;
    }
    pick.member = members.at(pick.place.member);
    pick.path = m_context.tempDir() + pick.member;
    return pick;
}

bool WallpaperEngine::pickFromArchives(mainwindow::Picture& picture)
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    toolkit::FileListBox& archives = *form1.File1;
    toolkit::ListBox& members = *form1.List2;
    if (archiverBusy() || archives.listCount() == 0)
        return false;
    state.TempDir = m_context.services.env.temporaryDirectory();
    const WalkPick pick
        = nextArchivePick(WalkPlace { archives.listIndex(), members.listIndex() }, form1.Check2->value() != 0);
    state.ListPosition = pick.place.member;
    // The panes show the pick as a click on it would.
    if (pick.enteredEntry)
        (void)archives.setListIndex(pick.place.entry);
    if (pick.place.member < 0) {
        rememberFailedPick(archives.fileName(), QString());
        return false;
    }
    (void)members.setListIndex(pick.place.member);

    QString& member = picture.member;
    member = pick.member;
    if (!m_context.takesPicture(member)) {
        // Not a picture (a text beside the pictures): skipped unextracted,
        // with the countdown started again, as the list skips such entries.
        state.LastAppliedPath = pick.path;
        state.StartTime = m_context.nowSecond();
        rememberFailedPick(archives.fileName(), member);
        return false;
    }
    if (extract(pick.archive, member) == -1) {
        rememberFailedPick(archives.fileName(), member);
        return false;
    }
    picture.path = pick.path;
    writeLastLzhWall(picture.path);
    return true;
}

QString WallpaperEngine::walkAnchor() const
{
    // What a start-up takes for the desktop's picture.
    const QString archivePicture = settings::ReadLastLzhWall(m_context.services.profile);
    return !archivePicture.isEmpty()
        ? archivePicture
        : platform::RegReadString(m_context.services.registry, platform::kDesktopKey, QStringLiteral("Wallpaper"));
}

void WallpaperEngine::rememberFailedPick(const QString& source, const QString& member)
{
    const platform::Profile& profile = m_context.services.profile;
    const QString mode = m_context.state.FileMode != kOn ? QStringLiteral("L") : QStringLiteral("A");
    const QString place = mode + kPlaceSeparator + source.trimmed() + kPlaceSeparator + member;
    for (const auto& [key, value] :
        { std::pair { settings::kWalkFrom, walkAnchor() }, std::pair { settings::kWalkPast, place } }) {
        if (platform::Status written = settings::WriteVellumaxKey(profile, key, value); !written)
            warn(written.error());
    }
}

void WallpaperEngine::forgetFailedPick()
{
    const platform::Profile& profile = m_context.services.profile;
    if (settings::ReadVellumaxKey(profile, settings::kWalkPast).isEmpty())
        return;
    for (const QString& key : { settings::kWalkPast, settings::kWalkFrom }) {
        if (platform::Status written = settings::WriteVellumaxKey(profile, key, QString()); !written)
            warn(written.error());
    }
}

void WallpaperEngine::resumePastFailedPick()
{
    const platform::Profile& profile = m_context.services.profile;
    const QStringList place = settings::ReadVellumaxKey(profile, settings::kWalkPast).split(kPlaceSeparator);
    if (place.size() != 3 || settings::ReadVellumaxKey(profile, settings::kWalkFrom) != walkAnchor())
        return;
    const settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    const QString& source = place[1];
    const QString& member = place[2];
    const auto asIs = [](const QString& text) { return text; };
    if (state.FileMode != kOn && place[0] == QStringLiteral("L")) {
        const int entry = lastRowNamed(
            *form1.List1, source, [](const QString& row) { return settings::WallpaperEntry(row).archive(); });
        if (entry < 0)
            return;
        (void)form1.List1->setListIndex(entry);
        if (!member.isEmpty())
            (void)form1.List2->setListIndex(lastRowNamed(*form1.List2, member, asIs));
    } else if (state.FileMode == kOn && state.LzhMode != kOff && place[0] == QStringLiteral("A")) {
        toolkit::FileListBox& archives = *form1.File1;
        const int archive = lastRowNamed(archives, source, asIs);
        if (archive < 0)
            return;
        if (member.isEmpty()) {
            // An archive that listed no member: its listing is not asked for
            // again; the walk starts at the next archive's first member.
            const int next = (archive + 1) % archives.listCount();
            if (next == archive)
                return;
            if (archives.listIndex() != next)
                (void)archives.setListIndex(next);
            (void)form1.List2->setListIndex(-1);
            return;
        }
        if (archives.listIndex() != archive)
            (void)archives.setListIndex(archive);
        const int at = lastRowNamed(*form1.List2, member, asIs);
        if (at >= 0)
            (void)form1.List2->setListIndex(at);
    }
}

bool WallpaperEngine::pickFromDirectory(mainwindow::Picture& picture)
{
    QString& path = picture.path;
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    toolkit::FileListBox& files = *form1.File1;
    const int count = files.listCount();
    if (count < 2)
        return false;
    state.ListPosition = files.listIndex();
    state.ListPosition = form1.Check2->value() != 0 ? randomIndex(count) : (state.ListPosition + 1) % count;
    (void)files.setListIndex(state.ListPosition);
    path = platform::withBackslash(form1.Dir1->path()) + files.fileName();
    writeLastLzhWall(QString());
    return true;
}

} // namespace engine
