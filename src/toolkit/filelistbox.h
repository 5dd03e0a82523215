// SPDX-License-Identifier: MIT
#pragma once

#include "control.h"
#include "platform/dosfiles.h"

#include <QStringList>

namespace toolkit
{

class ListWidget;

// The file list: the files of path() matching pattern() ("*.BMP;*.RLE",
// compared ignoring case), sorted by name. Setting a different path or
// pattern refreshes the list with nothing selected; a different path runs
// PathChange, a pattern nothing.
// Selection works as in a list box: a different index (user or code, -1
// included) runs Click, the same index set again runs nothing. A path that
// names no directory fails and changes nothing; a directory that cannot be
// read fails too, but becomes the path, with no files.
class FileListBox : public Control
{
    Q_OBJECT
public:
    FileListBox(Form& form, const QString& name, QWidget* parent, platform::DosFiles& files);

    const QString& path() const { return m_path; }
    platform::Status setPath(const QString& dosPath);
    const QString& pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    // Reads the directory afresh; the selection is kept when its file is
    // still there.
    void refresh();
    // Shows no files and selects none; runs nothing. For a directory that
    // cannot be read, whose files must not be mistaken for another's.
    void clear();

    int listCount() const { return static_cast<int>(m_names.size()); }
    QString list(int index) const { return m_names.value(index); }
    int listIndex() const { return m_index; }
    bool setListIndex(int index);
    // The selected file's name, "" with none.
    QString fileName() const { return m_names.value(m_index); }

    std::function<void()> onClick;
    std::function<void()> onPathChange;

protected:
    int shownHeight(int pixels) const override;
    const std::function<void()>* handler(Event event) override
    {
        return event == Event::Click ? &onClick : event == Event::PathChange ? &onPathChange : nullptr;
    }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(const QStringList& names, int selected);
    void fillRows();

    ListWidget* m_list;
    platform::DosFiles& m_files;
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
    QStringList m_names;
    int m_index = -1;
    bool m_rowsStale = false; // the rows show an earlier listing: filled before they are seen
};

} // namespace toolkit
