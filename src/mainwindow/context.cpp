// SPDX-License-Identifier: MIT
#include "context.h"

#include "archiver.h"
#include "platform/dayseconds.h"
#include "platform/dosfiles.h"
#include "platform/dospath.h"
#include "platform/environment.h"
#include "platform/picturenames.h"
#include "platform/sharedkeys.h"
#include "toolkit/ui.h"

#include <cstdio>
#include <optional>
#include <utility>

namespace mainwindow
{

MainContext::MainContext(settings::AppState& appState, Form1& mainWindow, Services& hostServices)
    : state(appState)
    , form1(mainWindow)
    , services(hostServices)
{
}

MainContext::~MainContext() = default;

int MainContext::nowSecond() const { return platform::secondOfDay(services.clock); }

void MainContext::ShiftStartTime(int openedSecond)
{
    // The new StartTime comes from the shared helper, which is given the old value, the opening
    // second and the second now.
    state.StartTime = platform::ShiftStartTime(state.StartTime, openedSecond, nowSecond());
}

int MainContext::MsgBoxShifted(const QString& prompt, int style, const QString& title)
{
    // The second is read before the box opens, so the whole time the box stays up is taken out of
    // the countdown.
    const int opened = nowSecond();
    const int answer = form1.MsgBox(prompt, style, title);
    ShiftStartTime(opened);
    return answer;
}

Archiver* MainContext::archiver()
{
    // The flag is set before loading, so a failed load is tried only once and its error is kept.
    // An empty library path leaves the flag unset, so a path set later can still be loaded.
    if (!m_archiverTried && !archiverLibrary.isEmpty()) {
        m_archiverTried = true;
        if (auto loaded = Archiver::load(services.libraries, archiverLibrary))
            m_archiver = std::move(loaded.value());
        else
            m_archiverError = loaded.error();
    }
    return m_archiver.get();
}

const MemberListing& MainContext::listMembers(const QString& archive, ListedArchive kind)
{
    const bool changing = state.ChangeInProgress == platform::kOn;
    // A listing is reused only while a change runs, only when a change made it, and only for the
    // same archive compared without case. Every other call lists anew.
    if (changing && memberListing.byThisChange && memberListing.archive.compare(archive, Qt::CaseInsensitive) == 0)
        return memberListing;
    // The listing is reset before any check, so a missing archive or a failed listing leaves
    // members empty and listed false.
    memberListing = MemberListing { archive, {}, false, changing };
    // Only a list entry's archive is checked for existence first. A directory file goes straight
    // to the library, which reports its own failures.
    if (kind == ListedArchive::ListEntry && !services.files.exists(archive)) {
        form1.MsgBox(archive + QStringLiteral(" が見つかりません！\r\n設定ファイルを確認して下さい。"),
            toolkit::kMsgExclamation, QStringLiteral("LZH 解凍"));
        return memberListing;
    }
    // The access is built on each call, so the first listing is what loads the archiver.
    ArchiveAccess access = archiveAccess();
    if (std::optional<QStringList> names = ArchiveMemberNames(access, archive)) {
        memberListing.members = std::move(*names);
        memberListing.listed = true;
    }
    return memberListing;
}

ArchiveAccess MainContext::archiveAccess()
{
    // The message box captures this context, so the access must not outlive it. Its box is not
    // shifted: StartTime stays as it is.
    return ArchiveAccess { state, archiver(), services.env, services.ui,
        [this](const QString& prompt, int style, const QString& title) { return form1.MsgBox(prompt, style, title); },
        form1.window(), services.extractions };
}

void MainContext::ChangeWallpaper()
{
    if (hooks.ChangeWallpaper)
        hooks.ChangeWallpaper();
}

void MainContext::ApplyEmergencyWallpaper(bool restore)
{
    if (hooks.ApplyEmergencyWallpaper)
        hooks.ApplyEmergencyWallpaper(restore);
}

void warn(const QString& text) { std::fprintf(stderr, "vellumax: %s\n", text.toLocal8Bit().constData()); }

QString MainContext::tempDir() const
{
    // A TempDir of the state gets a trailing backslash; the environment's directory is used as
    // returned.
    return state.TempDir.isEmpty() ? services.env.temporaryDirectory() : platform::withBackslash(state.TempDir);
}

bool MainContext::takesPicture(const QString& name) const
{
    return platform::isPictureName(name, state.AllFormats == platform::kOn);
}

SelectedPicture MainContext::selectedPicture() const
{
    // `ready` is set only at the very end, so every early return reports nothing selected.
    SelectedPicture selected;
    if (state.FileMode != platform::kOn) {
        const int index = form1.List1->listIndex();
        if (index < 0)
            return selected;
        // List1's row 0 maps to Wallpapers.at(1); a row past the count leaves the entry empty.
        if (index < state.Wallpapers.count())
            selected.entry = state.Wallpapers.at(index + 1);
        if (selected.entry.isArchive()) {
            if (form1.List2->listIndex() < 0)
                return selected;
            selected.archive = selected.entry.archive();
            selected.member = form1.List2->text();
        } else {
            // An entry without a path names no picture.
            if (!selected.entry.hasPicture())
                return selected;
            selected.path = selected.entry.path();
        }
    } else if (state.LzhMode != platform::kOff) {
        if (form1.File1->listIndex() < 0 || form1.List2->listIndex() < 0)
            return selected;
        selected.archive = platform::withBackslash(form1.Dir1->path()) + form1.File1->fileName();
        selected.member = form1.List2->text();
    } else {
        // In directory mode with archives off, the picture path is Text1 joined with Text3.
        selected.path = platform::withBackslash(form1.Text1->text()) + form1.Text3->text();
    }
    selected.ready = true;
    return selected;
}

bool MainContext::applyPicture(const Picture& picture, ApplyCaller caller)
{
    // An empty hook counts as nothing put up.
    return hooks.applyPicture && hooks.applyPicture(picture, caller);
}

void MainContext::openViewer(const QString& document)
{
    if (hooks.openViewer)
        hooks.openViewer(document);
}

void MainContext::showPreview(const QString& path, PreviewBox box, const QString& extractedMember)
{
    if (hooks.showPreview)
        hooks.showPreview(path, box, extractedMember);
}

} // namespace mainwindow
