// SPDX-License-Identifier: MIT
#include "filelistbox.h"

#include "listwidget.h"

#include <QEvent>
#include <QSignalBlocker>

namespace toolkit
{

FileListBox::FileListBox(Form& form, const QString& name, QWidget* parent, platform::DosFiles& files)
    : Control(form, name, new ListWidget(this, parent))
    , m_list(static_cast<ListWidget*>(widget()))
    , m_files(files)
{
    reportMouseItself();
    // Starts at the current drive's current directory with the "*.*" pattern.
    m_path = files.world().currentDirectory(files.world().currentDrive());
    refresh();
    // A user pick records the row and runs Click directly, without asking the firing table. A
    // double click runs DblClick.
    connect(m_list, &ListWidget::userPicked, this, [this](int row) {
        m_index = row;
        run(onClick);
    });
    connect(m_list, &ListWidget::userActivated, this, [this](int) { run(onDblClick); });
}

void FileListBox::fill(const QStringList& names, int selected)
{
    // Names and selection are stored at once, so listCount, list and fileName answer correctly
    // even while the rows are stale.
    m_names = names;
    m_index = selected;
    // A list not seen yet (a quiet run never shows it) gets its rows when it
    // is about to show.
    if (m_list->isVisible())
        fillRows();
    else
        m_rowsStale = true;
}

void FileListBox::fillRows()
{
    m_rowsStale = false;
    {
        // Signals are blocked only while the rows are replaced; the selection is then set quietly
        // after the blocker ends.
        const QSignalBlocker block(m_list);
        m_list->clear();
        m_list->addItems(m_names);
    }
    m_list->setRowQuietly(m_index);
}

bool FileListBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::Show && m_rowsStale)
        fillRows();
    return Control::eventFilter(watched, event);
}

platform::Status FileListBox::setPath(const QString& dosPath)
{
    platform::Result<QString> abs = m_files.world().absolute(dosPath.trimmed());
    // A path that cannot be made absolute fails before anything changes.
    if (!abs)
        return platform::fail(abs.error());
    platform::Result<QStringList> names = m_files.listFiles(abs.value(), m_pattern);
    if (!names) {
        // A directory that is there but cannot be read is shown, empty, so
        // that a later refresh lists it and never the one before.
        if (m_files.isDirectory(abs.value())) {
            // changed is computed before m_path is overwritten; PathChange then runs only for a
            // different directory.
            const bool changed = abs.value() != m_path;
            m_path = abs.value();
            fill(QStringList(), -1);
            fire(ControlKind::FileListBox, Edit::Path, changed);
        }
        return platform::fail(names.error());
    }
    const bool changed = abs.value() != m_path;
    m_path = abs.value();
    fill(names.value(), -1);
    fire(ControlKind::FileListBox, Edit::Path, changed);
    return {};
}

void FileListBox::setPattern(const QString& pattern)
{
    const bool changed = pattern != m_pattern;
    m_pattern = pattern;
    platform::Result<QStringList> names = m_files.listFiles(m_path, m_pattern);
    // A listing failure shows no files. The Pattern rule maps to no event, so no handler runs
    // either way.
    fill(names.ok() ? names.value() : QStringList(), -1);
    fire(ControlKind::FileListBox, Edit::Pattern, changed);
}

void FileListBox::refresh()
{
    const QString selected = fileName();
    platform::Result<QStringList> names = m_files.listFiles(m_path, m_pattern);
    const QStringList list = names.ok() ? names.value() : QStringList();
    // The selection is kept by name: if "B.BMP" was selected and the new list is "A.BMP",
    // "AA.BMP", "B.BMP", it moves to index 2. A vanished file gives -1. Nothing fires.
    fill(list, selected.isEmpty() ? -1 : static_cast<int>(list.indexOf(selected)));
}

void FileListBox::clear() { fill(QStringList(), -1); }

bool FileListBox::setListIndex(int index)
{
    // Valid indexes are -1 through listCount() - 1; anything else returns false and changes
    // nothing.
    if (index < -1 || index >= m_names.size())
        return false;
    const bool changed = index != m_index;
    m_index = index;
    // While rows are stale, the selection reaches the widget later, from m_index in fillRows.
    if (!m_rowsStale)
        m_list->setRowQuietly(index);
    fire(ControlKind::FileListBox, Edit::Value, changed);
    return true;
}

int FileListBox::shownHeight(int pixels) const { return m_list->wholeRowsHeight(pixels); }

} // namespace toolkit
