// SPDX-License-Identifier: MIT
#include "dirlistbox.h"

#include "listwidget.h"

#include <QApplication>
#include <QEvent>
#include <QSignalBlocker>
#include <QStyle>

namespace toolkit
{

namespace
{
// Each row stores the full DOS path it opens under this role. rebuild writes it and the activation
// handler reads it back, so the indented display text never has to be parsed.
constexpr int kPathRole = Qt::UserRole + 1;

QString joinPath(const QString& dir, const QString& name)
{
    // Adds exactly one backslash: a root already ends in one, so "C:\" + "DOS" gives "C:\DOS",
    // while "C:\DOS" + "BIN" gives "C:\DOS\BIN".
    return dir.endsWith(u'\\') ? dir + name : dir + u'\\' + name;
}
} // namespace

DirListBox::DirListBox(Form& form, const QString& name, QWidget* parent, platform::DosFiles& files)
    : Control(form, name, new ListWidget(this, parent))
    , m_list(static_cast<ListWidget*>(widget()))
    , m_files(files)
{
    reportMouseItself();
    // Starts at the current directory of the current drive; if resolving it fails, that unresolved
    // path is kept as it is.
    m_path = files.world().currentDirectory(files.world().currentDrive());
    if (platform::Result<QString> start = resolve(m_path))
        m_path = start.value();
    rebuildWhenSeen();
    // A double click or Enter opens the row's stored path. If that fails (drive not ready,
    // directory gone), refresh rereads the unchanged m_path, so the rows match what is on disk
    // again.
    connect(m_list, &ListWidget::userActivated, this, [this](int row) {
        const QString target = m_list->item(row)->data(kPathRole).toString();
        if (!setPath(target).ok())
            refresh();
    });
}

platform::Result<QString> DirListBox::resolve(const QString& dosPath) const
{
    platform::DosWorld& world = m_files.world();
    // Order matters: the path is made absolute first, then checked against the host, then checked
    // for being a directory. Any failure returns before m_path is touched.
    platform::Result<QString> abs = world.absolute(dosPath.trimmed());
    if (!abs)
        return abs;
    platform::Result<QString> host = world.toHost(abs.value());
    if (!host)
        return platform::fail(host.error());
    if (!m_files.isDirectory(abs.value()))
        return platform::fail(QStringLiteral("%1: no such directory").arg(abs.value()));
    // The names as the file system spells them: the tail of the host path.
    const QStringList parts = abs.value().mid(3).split(u'\\', Qt::SkipEmptyParts);
    const QStringList hostParts = host.value().split(u'/', Qt::SkipEmptyParts);
    QStringList spelled;
    for (qsizetype i = 0; i < parts.size(); ++i)
        spelled << hostParts.value(hostParts.size() - parts.size() + i, parts.at(i));
    // The drive prefix, such as "C:\", is the first three characters of the DOS form and is kept
    // as is.
    return abs.value().left(3) + spelled.join(u'\\');
}

platform::Status DirListBox::setPath(const QString& dosPath)
{
    platform::Result<QString> resolved = resolve(dosPath);
    if (!resolved)
        return platform::fail(resolved.error());
    const bool changed = resolved.value() != m_path;
    m_path = resolved.value();
    // The directory becomes its drive's current one even when unchanged. Change fires only when it
    // differs, since the table's rule for this kind does not fire when the value is the same.
    m_files.world().setCurrentDirectory(m_path);
    if (changed)
        rebuildWhenSeen();
    fire(ControlKind::DirListBox, Edit::Value, changed);
    return {};
}

int DirListBox::listCount() const
{
    // A stale list is built before counting, so the count always belongs to m_path.
    builtNow();
    return static_cast<int>(m_subdirs.size());
}

QString DirListBox::list(int index) const
{
    // -1 returns the path itself without building anything; any other index out of range yields an
    // empty string.
    if (index == -1)
        return m_path;
    builtNow();
    return index >= 0 && index < m_subdirs.size() ? joinPath(m_path, m_subdirs.at(index)) : QString();
}

void DirListBox::refresh() { rebuild(); }

// A run that never shows the list (a quiet run) never reads the folders
// or draws their icons.
void DirListBox::rebuildWhenSeen()
{
    if (m_list->isVisible())
        rebuild();
    else
        m_stale = true;
}

void DirListBox::builtNow() const
{
    if (m_stale)
        const_cast<DirListBox*>(this)->rebuild();
}

// A list nobody has seen yet is built when it is about to show.
bool DirListBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::Show)
        builtNow();
    return Control::eventFilter(watched, event);
}

void DirListBox::rebuild()
{
    // A failed listing leaves no subdirectories rather than the previous ones. The signal blocker
    // keeps clear and addItem from reaching the list's handlers.
    m_stale = false;
    platform::Result<QStringList> subdirs = m_files.listDirectories(m_path);
    m_subdirs = subdirs.ok() ? subdirs.value() : QStringList();
    const QSignalBlocker block(m_list);
    m_list->clear();
    if (m_openIcon.isNull()) {
        m_openIcon = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
        m_closedIcon = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
    }
    const QIcon& open = m_openIcon;
    const QIcon& closed = m_closedIcon;
    QString walked = m_path.left(3);
    const QStringList parts = m_path.mid(3).split(u'\\', Qt::SkipEmptyParts);
    const auto addRow = [&](const QString& text, const QString& path, int level, const QIcon& icon) {
        auto* item = new QListWidgetItem(icon, QString(level * 2, u' ') + text);
        item->setData(kPathRole, path);
        m_list->addItem(item);
    };
    // For "C:\DOS\BIN" the rows are "c:\" at level 0, "  DOS" at 1 and "    BIN" at 2, all with
    // the open icon. The subdirectories follow at level 3 with the closed icon.
    addRow(walked.toLower(), walked, 0, open);
    int level = 1;
    for (const QString& part : parts) {
        walked = joinPath(walked, part);
        addRow(part, walked, level++, open);
    }
    // The last path row is the current directory; it is selected without signals.
    const int current = m_list->count() - 1;
    for (const QString& sub : m_subdirs)
        addRow(sub, joinPath(m_path, sub), level, closed);
    m_list->setRowQuietly(current);
}

int DirListBox::shownHeight(int pixels) const { return m_list->wholeRowsHeight(pixels); }

} // namespace toolkit
