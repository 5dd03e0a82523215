// SPDX-License-Identifier: MIT
// The automatic change: which picture comes next in each source.
#include "mainwindow/archiver.h"
#include "mainwindow/context.h"
#include "platform/clock.h"
#include "platform/dosfiles.h"
#include "platform/dospath.h"
#include "platform/environment.h"
#include "platform/registrystrings.h"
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

const QString kOn = QStringLiteral("ON");
const QString kOff = QStringLiteral("OFF");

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

bool WallpaperEngine::pickFromList(mainwindow::Picture& picture)
{
    QString& path = picture.path;
    QString& member = picture.member;
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    toolkit::ListBox& entries = *form1.List1;
    toolkit::ListBox& members = *form1.List2;
    const bool random = form1.Check2->value() != 0;
    const int count = entries.listCount();
    if (count == 1)
        (void)entries.setListIndex(0);
    if (count <= 1 && members.listCount() <= 1)
        return false;
    state.ListPosition = entries.listIndex();
    if (state.ListPosition == -1 && count > 0) {
        // The first entry is selected, but the walk starts before it, so that
        // the next entry in order is entry 0.
        (void)entries.setListIndex(0);
        state.ListPosition = -1;
    }

    // The row's text is the entry's line (an empty one may show a mark).
    auto entryAt = [&](int index) {
        return index >= 0 && index < state.Wallpapers.count() ? state.Wallpapers.at(index + 1)
                                                              : settings::WallpaperEntry(entries.list(index));
    };
    bool hasPath = false;
    for (int i = 0; i < count && !hasPath; ++i)
        hasPath = entryAt(i).hasPicture();

    bool nextEntry = random || members.listCount() == 0;
    if (!nextEntry && state.ListPosition == -1)
        state.ListPosition = 0;
    for (;;) {
        if (nextEntry) {
            // A list in which no entry names a picture has nothing to show:
            // one pass, then the change ends.
            if (!hasPath)
                return false;
            do {
                m_context.services.clock.processEvents();
                state.ListPosition = random ? randomIndex(count) : (state.ListPosition + 1) % count;
            } while (!entryAt(state.ListPosition).hasPicture());
            (void)entries.setListIndex(state.ListPosition);
        }
        nextEntry = true;
        if (members.listCount() == 0) {
            path = entryAt(state.ListPosition).path();
            writeLastLzhWall(QString());
            break;
        }
        const int memberCount = members.listCount();
        if (random) {
            state.MemberPosition = randomIndex(memberCount);
            (void)members.setListIndex(state.MemberPosition);
        } else if (count == 1) {
            if (state.CommandMode == QStringLiteral("C") || state.CommandMode == QStringLiteral("S"))
                state.MemberPosition = members.listIndex();
            state.MemberPosition = (state.MemberPosition + 1) % memberCount;
        } else {
            state.MemberPosition = members.listIndex() + 1;
        }
        if (state.MemberPosition > memberCount - 1) {
            // The archive is used up: on to the next entry.
            state.MemberPosition = -1;
            if (count > 1)
                members.clear();
            (void)members.setListIndex(-1);
            members.setVisible(false);
            continue;
        }
        (void)members.setListIndex(state.MemberPosition);
        if (archiverBusy())
            return false;
        member = members.text();
        if (extract(entryAt(state.ListPosition).path(), member) == -1) {
            rememberFailedPick(entryAt(state.ListPosition).path(), member);
            return false;
        }
        path = m_context.tempDir() + member;
        state.FromArchive = kOn;
        writeLastLzhWall(path);
        break;
    }

    if (!m_context.takesPicture(path)) {
        // Not a picture: skipped, with the countdown started again. A file
        // extracted for it is not left behind.
        state.LastAppliedPath = path;
        state.StartTime = m_context.nowSecond();
        rememberFailedPick(entryAt(state.ListPosition).path(), member);
        if (!member.isEmpty())
            removeExtracted(path, member, ApplyCaller::ChangeWallpaper);
        return false;
    }
    if (!m_context.services.files.exists(path)) {
        rememberFailedPick(entryAt(state.ListPosition).path(), member);
        form1.MsgBox(
            path + QStringLiteral(" がありません！\r\n設定ファイルを確認して下さい。"), 48, QStringLiteral("壁紙変更"));
        return false;
    }
    // A line too short for a flag tiles.
    const settings::WallpaperEntry entry = entryAt(state.ListPosition);
    state.CurrentTile = !entry.hasFlag() || entry.tiled() ? QStringLiteral("1") : QStringLiteral("0");
    picture.tile = state.CurrentTile;
    return true;
}

bool WallpaperEngine::pickFromArchives(mainwindow::Picture& picture)
{
    QString& path = picture.path;
    QString& member = picture.member;
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    toolkit::FileListBox& archives = *form1.File1;
    toolkit::ListBox& members = *form1.List2;
    if (archiverBusy() || archives.listCount() == 0)
        return false;
    const int archive = archives.listIndex();
    state.ListPosition = members.listIndex();
    if (form1.Check2->value() != 0) {
        (void)archives.setListIndex(randomIndex(archives.listCount()));
        state.ListPosition = randomIndex(members.listCount());
    } else if (state.ListPosition + 1 > members.listCount() - 1) {
        // This archive's members are used up: on to the next archive.
        if (archives.listCount() < 2)
            (void)members.setListIndex(-1);
        else
            members.clear();
        const int next = (archive + 1) % archives.listCount();
        (void)archives.setListIndex(next);
        state.ListPosition = next == archive ? (state.ListPosition + 1) % std::max(1, members.listCount()) : 0;
    } else {
        state.ListPosition += 1;
    }
    if (members.listCount() == 0) {
        rememberFailedPick(archives.fileName(), QString());
        return false;
    }
    (void)members.setListIndex(state.ListPosition);

    state.TempDir = m_context.services.env.temporaryDirectory();
    member = members.text();
    if (!m_context.takesPicture(member)) {
        // Not a picture (a text beside the pictures): skipped unextracted,
        // with the countdown started again, as the list skips such entries.
        state.LastAppliedPath = m_context.tempDir() + member;
        state.StartTime = m_context.nowSecond();
        rememberFailedPick(archives.fileName(), member);
        return false;
    }
    if (extract(platform::withBackslash(form1.Dir1->path()) + archives.fileName(), member) == -1) {
        rememberFailedPick(archives.fileName(), member);
        return false;
    }
    path = m_context.tempDir() + member;
    writeLastLzhWall(path);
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
