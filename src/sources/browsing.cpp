// SPDX-License-Identifier: MIT
#include "browsing.h"

#include "mainwindow/archiveaccess.h"
#include "mainwindow/bitmapsize.h"
#include "mainwindow/context.h"
#include "mainwindow/drives.h"
#include "platform/dospath.h"
#include "platform/sharedkeys.h"

#include <QImage>

namespace sources
{

namespace
{

using platform::kOff;
using platform::kOn;

} // namespace

Browsing::Browsing(mainwindow::MainContext& context)
    : m_context(context)
{
}

// Settings are marked changed first, so a drive that turns out not ready still counts as a change.
// On failure the report gets the drive box and whatever path the directory list holds after the
// attempt.
void Browsing::Drive1_Change()
{
    mainwindow::Form1& form1 = m_context.form1;
    m_context.state.SettingsChanged = kOn;
    if (!form1.Dir1->setPath(form1.Drive1->drive()).ok())
        mainwindow::reportDriveNotReady(m_context, *form1.Drive1, form1.Dir1->path(), form1);
}

void Browsing::Dir1_Change()
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    state.SettingsChanged = kOn;
    // A directory that cannot be read shows no files, never the files of the
    // one shown before under the new path.
    const bool listed = form1.File1->setPath(form1.Dir1->path()).ok();
    // Cleared only on failure; on success the file list holds what setPath gave it.
    if (!listed)
        form1.File1->clear();
    // The path box follows the directory, while the file box and the preview are emptied because
    // no file of the new directory is picked yet.
    form1.Text1->setText(form1.Dir1->path());
    form1.Text3->setText(QString());
    form1.Image1->setPicture(QImage());
    // With no file picked, previous and next have nothing to step from.
    if (form1.File1->listIndex() < 0) {
        form1.Command4->setEnabled(false);
        form1.Command5->setEnabled(false);
    }
    // Reported only after the lists and boxes show the new, empty state.
    if (!listed)
        mainwindow::reportDirectoryUnreadable(m_context, form1.Dir1->path(), form1);
    if (state.FileMode != kOn)
        return;
    // The LZH directory mode needs the archiver library; without it the
    // directory mode lists the new directory, as start-up chooses.
    if (state.LzhMode != kOff && form1.Option1[2]->enabled())
        form1.Option1[2]->setValue(true);
    else
        form1.Option1[0]->setValue(true);
}

void Browsing::File1_Click()
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    if (form1.Option1[1]->value())
        return;
    form1.List2->clear();
    const int index = form1.File1->listIndex();
    if (state.LzhMode != kOff) {
        if (index < 0) {
            form1.Text1->setText(form1.Dir1->path());
            return;
        }
        // The path box shows the archive in brackets after its directory: directory C:\PIC and
        // file A.LZH give "C:\PIC(A.LZH)".
        form1.Text1->setText(form1.Dir1->path() + u'(' + form1.File1->fileName() + u')');
        const QString archive = platform::withBackslash(form1.Dir1->path()) + form1.File1->fileName();
        const mainwindow::MemberListing& listing
            = m_context.listMembers(archive, mainwindow::ListedArchive::DirectoryFile);
        if (!listing.listed)
            return;
        for (const QString& member : listing.members)
            form1.List2->addItem(member);
        // An archive with a temp path makes that the path its members are matched against.
        if (!state.ArchiveTempPath.isEmpty())
            state.LastAppliedPath = state.ArchiveTempPath;
        if (state.ChangeInProgress != kOn) {
            // The member the desktop shows now, when this archive holds it.
            state.ListPosition = -1;
            // Matching is by lower-cased substring, and the first member in list order wins: an
            // applied path "C:\TEMP\SEA.BMP" selects member "sea.bmp". With no match ListPosition
            // stays -1 and nothing is selected.
            const QString applied = state.LastAppliedPath.toLower();
            for (int i = 0; i < form1.List2->listCount(); ++i) {
                if (applied.contains(form1.List2->list(i).toLower())) {
                    state.ListPosition = i;
                    (void)form1.List2->setListIndex(i);
                    break;
                }
            }
        }
        // A selected member leaves the buttons as they are; an empty listing or no match falls
        // through to turning them off.
        if (form1.List2->listCount() > 0 && form1.List2->listIndex() >= 0)
            return;
        pickNothing();
        return;
    }
    // Previous is off on the first file and next on the last: with five files and index 4, only
    // previous stays on.
    if (form1.File1->listCount() > 0 && index >= 0) {
        form1.Command4->setEnabled(index != 0);
        form1.Command5->setEnabled(index != form1.File1->listCount() - 1);
        form1.Text3->setText(form1.File1->fileName());
        state.ListPosition = index;
        return;
    }
    pickNothing();
}

void Browsing::pickNothing()
{
    mainwindow::Form1& form1 = m_context.form1;
    form1.Command4->setEnabled(false);
    form1.Command5->setEnabled(false);
    form1.Command6->setEnabled(false);
    form1.Text3->setText(QString());
}

void Browsing::File1_MouseDown()
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    if (state.LzhMode == kOn || form1.File1->listIndex() < 0)
        return;
    form1.Text3->setText(form1.File1->fileName());
    // Saved only on the first press of a peek, so a second press before the release cannot save
    // the peek text as the caption to restore.
    if (!m_peeking)
        m_keptLabel4 = form1.Label4->caption();
    m_peeking = true;
    (void)mainwindow::ReadBitmapSize(m_context.services.files,
        platform::withBackslash(form1.Dir1->path()) + form1.File1->fileName(), state.BitmapWidth, state.BitmapHeight,
        state.AllFormats == kOn);
    // The result of the read is ignored; the caption shows whatever width and height are left in
    // the state.
    form1.Label4->setCaption(sizePeekText(state.BitmapWidth, state.BitmapHeight));
}

void Browsing::File1_MouseUp()
{
    // A release without a peek showing changes nothing.
    if (!m_peeking)
        return;
    m_peeking = false;
    m_context.form1.Label4->setCaption(m_keptLabel4);
}

void Browsing::List2_Click()
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    const int index = form1.List2->listIndex();
    const int count = form1.List2->listCount();
    if (count == 0 || index < 0) {
        form1.Command1->setEnabled(false);
        pickNothing();
        form1.Command6->setEnabled(false);
        return;
    }
    form1.Command1->setEnabled(true);
    form1.Command6->setEnabled(true);
    form1.Command4->setEnabled(index != 0);
    form1.Command5->setEnabled(index != count - 1);
    form1.Text3->setText(form1.List2->text());
    if (state.LzhMode == kOn)
        state.ListPosition = index;
}

void Browsing::Text3_Change()
{
    mainwindow::Form1& form1 = m_context.form1;
    const QString text = form1.Text3->text();
    // A single space counts as a picture; ListEditor::selectRow puts one there for a row picked in
    // the wallpaper list.
    const bool picture = text == QStringLiteral(" ") || m_context.takesPicture(text);
    form1.Command1->setEnabled(picture);
    form1.Command6->setEnabled(picture);
}

void Browsing::TextBox_GotFocus()
{
    mainwindow::Form1& form1 = m_context.form1;
    // Focus goes back to the file list unless the window is minimised.
    if (form1.windowState() != toolkit::WindowState::Minimized)
        form1.File1->setFocus();
}

} // namespace sources
