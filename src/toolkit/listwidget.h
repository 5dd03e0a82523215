// SPDX-License-Identifier: MIT
#pragma once

#include <QListWidget>

namespace toolkit
{

class Control;

// The list under the list-type controls. It reports mouse events to its
// control after handling them itself, so a MouseDown handler already sees
// the item pressed as the selection; the click a user makes is reported as
// `userPicked` (keyboard moves as well), never what code does.
class ListWidget : public QListWidget
{
    Q_OBJECT
public:
    ListWidget(Control* owner, QWidget* parent);

    // Sets the current row without any signal and without an item scrolled
    // out of view staying current (-1 clears).
    void setRowQuietly(int row);
    // The tallest height up to `pixels` that shows whole rows only, as a
    // list box of whole rows does; a list too low for one row keeps its
    // height.
    int wholeRowsHeight(int pixels) const;

signals:
    void userPicked(int row);
    void userActivated(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void checkPick();
    int rowHeight() const;

    Control* m_owner;
    int m_before = -1;
    bool m_scrollWhenShown = false;
    mutable int m_rowHeight = 0; // 0: not measured for this font yet
    mutable bool m_rowHeightGuessed = false; // measured on an empty list
};

} // namespace toolkit
