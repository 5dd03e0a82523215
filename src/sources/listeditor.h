// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

namespace mainwindow
{
class MainContext;
}

namespace sources
{

// The wallpaper list as the main window shows it in list mode: one row per
// entry. Its selection handler loads the row into the edit line and the
// tile box and, for an archive entry, lists the archive's members over the
// list.
class ListEditor final : public QObject
{
    Q_OBJECT
public:
    explicit ListEditor(mainwindow::MainContext& context);

    void List1_Click();
    // 確認: the settings file as last saved, not the unsaved edits of the
    // list, in the file viewer.
    void Command15_Click();

private:
    void selectRow(int index);
    void listArchive(int index, const QString& archive);

    mainwindow::MainContext& m_context;
};

} // namespace sources
