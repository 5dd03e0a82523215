// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <functional>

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
    // The size peek: while the button is held on a picture row, the list's
    // title shows the picture's width and height.
    void List1_MouseDown();
    void List1_MouseUp();
    // The edit line: every change is stored as the selected entry at once;
    // a damaged key is refused and the line falls back to key and flag.
    void Text4_Change();
    void Text4_GotFocus();
    // Up and down arrows move the selection through the list.
    void Text4_KeyDown(int& keyCode, int shift);
    // 行追加, 参 照, 行 Up, 行削除, 行 Down.
    void Command2_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command13_Click();
    // The file picked for a row's path; "" when cancelled. The file chooser
    // (Form4) by default; a test may put another picker here.
    std::function<QString()> chooseFile;

    // 確認: the settings file as last saved, not the unsaved edits of the
    // list, in the file viewer.
    void Command15_Click();

private:
    void selectRow(int index);
    void listArchive(int index, const QString& archive);
    // 参 照's work: pick a path for the selected row and reselect it.
    void browse();
    // Exchanges flag and path of the selected row with the row `step` away.
    void moveRow(int step);
    // Clears the selection and selects `index`, so the selection handler
    // runs even for the row already selected.
    void reselect(int index);
    bool minimised() const;

    mainwindow::MainContext& m_context;
    QString m_keptLabel11;
    bool m_peeking = false;
};

} // namespace sources
