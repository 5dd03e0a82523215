// SPDX-License-Identifier: MIT
#pragma once

#include "control.h"
#include "platform/dosfiles.h"

#include <QIcon>
#include <QStringList>

namespace toolkit
{

class ListWidget;

// The directory list: the path from the drive's root down to the current
// directory, then its subdirectories; a double click (or Enter) on one opens
// it. path() is absolute ("C:\WINDOWS", "C:\" at a root), its names as the
// file system spells them. A different path, opened by the user or set by
// code, runs Change, and becomes its drive's current directory, so that
// setPath("D:") returns to where the list last was on D:. A path that
// cannot be opened (drive not ready, no such directory) fails and changes
// nothing.
class DirListBox : public Control
{
    Q_OBJECT
public:
    DirListBox(Form& form, const QString& name, QWidget* parent, platform::DosFiles& files);

    const QString& path() const { return m_path; }
    platform::Status setPath(const QString& dosPath);
    // The subdirectories shown: list(-1) is path(), list(0) .. list(listCount()
    // - 1) the subdirectories as full paths.
    int listCount() const;
    QString list(int index) const;
    // Reads the directory afresh.
    void refresh();

    std::function<void()> onChange;

protected:
    int shownHeight(int pixels) const override;
    const std::function<void()>* handler(Event event) override { return event == Event::Change ? &onChange : nullptr; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::Result<QString> resolve(const QString& dosPath) const;
    void rebuild();
    void rebuildWhenSeen();
    void builtNow() const;

    ListWidget* m_list;
    platform::DosFiles& m_files;
    QString m_path;
    QStringList m_subdirs;
    bool m_stale = false; // the list shows an earlier path: rebuilt before it is seen or asked
    QIcon m_openIcon;
    QIcon m_closedIcon;
};

} // namespace toolkit
