// SPDX-License-Identifier: MIT
#include "context.h"

#include "archiver.h"
#include "platform/dayseconds.h"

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
    state.StartTime = platform::ShiftStartTime(state.StartTime, openedSecond, nowSecond());
}

int MainContext::MsgBoxShifted(const QString& prompt, int style, const QString& title)
{
    const int opened = nowSecond();
    const int answer = form1.MsgBox(prompt, style, title);
    ShiftStartTime(opened);
    return answer;
}

Archiver* MainContext::archiver()
{
    if (!m_archiverTried && !archiverLibrary.isEmpty()) {
        m_archiverTried = true;
        if (auto loaded = Archiver::load(services.libraries, archiverLibrary))
            m_archiver = std::move(loaded.value());
        else
            m_archiverError = loaded.error();
    }
    return m_archiver.get();
}

ArchiveAccess MainContext::archiveAccess()
{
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
