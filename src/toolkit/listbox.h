// SPDX-License-Identifier: MIT
#pragma once

#include "control.h"

#include <QStringList>

namespace toolkit
{

class ListWidget;

// A list box. listIndex() is the selected row, -1 for none. Selecting a
// different row (user or code, -1 included) runs Click; selecting the same
// row again by code runs nothing (clear, then set, to run it again).
// Removing or clearing items, and refilling, leaves nothing selected and
// runs nothing; adding or replacing items keeps the selected item selected
// and runs nothing. DblClick runs when the user double-clicks an item.
class ListBox : public Control
{
    Q_OBJECT
public:
    ListBox(Form& form, const QString& name, QWidget* parent);

    int listCount() const;
    // The row's text; "" outside the list.
    QString list(int index) const;
    // Replaces a row's text.
    void setList(int index, const QString& text);
    // Adds a row at the end, or before `index`; kept in order when sorted.
    void addItem(const QString& text, int index = -1);
    void removeItem(int index);
    void clear();
    // Replaces every row.
    void setItems(const QStringList& items);
    QStringList items() const;

    int listIndex() const { return m_index; }
    // Out-of-range indexes (below -1, past the end) change nothing and
    // return false.
    bool setListIndex(int index);
    // The selected row's text, "" with none.
    QString text() const;

    bool sorted() const { return m_sorted; }
    void setSorted(bool sorted) { m_sorted = sorted; }
    // Rows wider than the list scroll sideways instead of being cut short
    // (off by default: every row is then as wide as the first).
    void setScrollsSideways(bool on);

    std::function<void()> onClick;

protected:
    int shownHeight(int pixels) const override;
    const std::function<void()>* handler(Event event) override { return event == Event::Click ? &onClick : nullptr; }

private:
    void userPicked(int row);
    void selectQuietly(int index);

    ListWidget* m_list;
    int m_index = -1;
    bool m_sorted = false;
};

} // namespace toolkit
