// SPDX-License-Identifier: MIT
#include "listbox.h"

#include "firing.h"
#include "listwidget.h"

#include <QSignalBlocker>

namespace toolkit
{

ListBox::ListBox(Form& form, const QString& name, QWidget* parent)
    : Control(form, name, new ListWidget(this, parent))
    , m_list(static_cast<ListWidget*>(widget()))
{
    reportMouseItself();
    // userPicked comes only from user clicks, drags and arrow keys. userActivated comes from a
    // double-click or Enter and runs DblClick.
    connect(m_list, &ListWidget::userPicked, this, [this](int row) { userPicked(row); });
    connect(m_list, &ListWidget::userActivated, this, [this](int) { run(onDblClick); });
}

void ListBox::userPicked(int row)
{
    // A user's click on an item always counts, as the Windows list box
    // reports every click; arrow keys that do not move report nothing.
    m_index = row;
    // m_index is set first, so Click's handler reads the new listIndex() and text().
    run(onClick);
}

// Keeps m_index and the widget's current row in step without any signal. Every selection change
// made by code goes through here.
void ListBox::selectQuietly(int index)
{
    m_index = index;
    m_list->setRowQuietly(index);
}

int ListBox::listCount() const { return m_list->count(); }

QString ListBox::list(int index) const
{
    const QListWidgetItem* item = m_list->item(index);
    return item ? item->text() : QString();
}

void ListBox::setList(int index, const QString& text)
{
    QListWidgetItem* item = m_list->item(index);
    if (!item)
        return;
    // The blocker keeps the text change from emitting list signals. It is reported to fire as an
    // AddItems edit.
    const QSignalBlocker block(m_list);
    item->setText(text);
    fire(ControlKind::ListBox, Edit::AddItems, true);
}

void ListBox::addItem(const QString& text, int index)
{
    // An index outside 0..count appends. When sorted, the row goes after every item that compares
    // less or equal case-insensitively, so equal texts keep their insertion order. Example:
    // "apple","Banana" plus "banana" goes to row 2.
    int row = (index < 0 || index > m_list->count()) ? m_list->count() : index;
    if (m_sorted) {
        row = 0;
        while (row < m_list->count() && QString::compare(m_list->item(row)->text(), text, Qt::CaseInsensitive) <= 0)
            ++row;
    }
    {
        // Inserting at or before the selected row shifts it down: with row 3 selected, an insert
        // at row 1 gives selectQuietly(4).
        const QSignalBlocker block(m_list);
        m_list->insertItem(row, text);
    }
    // The selected item stays selected (its index moves with it).
    if (m_index >= row)
        selectQuietly(m_index + 1);
    fire(ControlKind::ListBox, Edit::AddItems, true);
}

void ListBox::removeItem(int index)
{
    // Out-of-range indexes change nothing and fire nothing.
    if (index < 0 || index >= m_list->count())
        return;
    {
        const QSignalBlocker block(m_list);
        delete m_list->takeItem(index);
    }
    // Any removal clears the selection, even removing a row that was not selected.
    selectQuietly(-1);
    fire(ControlKind::ListBox, Edit::RemoveItems, true);
}

void ListBox::clear()
{
    {
        const QSignalBlocker block(m_list);
        m_list->clear();
    }
    selectQuietly(-1);
    fire(ControlKind::ListBox, Edit::RemoveItems, true);
}

void ListBox::setItems(const QStringList& items)
{
    {
        const QSignalBlocker block(m_list);
        m_list->clear();
        // Sorts a copy with a stable case-insensitive sort, so equal texts keep their given order.
        QStringList rows = items;
        if (m_sorted)
            std::stable_sort(rows.begin(), rows.end(),
                [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
        m_list->addItems(rows);
    }
    selectQuietly(-1);
    fire(ControlKind::ListBox, Edit::RemoveItems, true);
}

QStringList ListBox::items() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

bool ListBox::setListIndex(int index)
{
    if (index < -1 || index >= m_list->count())
        return false;
    // Computed before selectQuietly overwrites m_index. -1 is accepted and means none.
    const bool changed = index != m_index;
    selectQuietly(index);
    fire(ControlKind::ListBox, Edit::Value, changed);
    return true;
}

// list() returns an empty string for -1, so no selection gives "".
QString ListBox::text() const { return list(m_index); }

void ListBox::setScrollsSideways(bool on)
{
    // A list of uniform rows takes every row's width from the first, so a
    // longer row further down would be elided.
    m_list->setUniformItemSizes(!on);
    m_list->setTextElideMode(on ? Qt::ElideNone : Qt::ElideRight);
}

// Trims the height to whole rows through ListWidget::wholeRowsHeight.
int ListBox::shownHeight(int pixels) const { return m_list->wholeRowsHeight(pixels); }

} // namespace toolkit
