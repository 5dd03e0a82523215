// SPDX-License-Identifier: MIT
#include "listwidget.h"

#include "control.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace toolkit
{

ListWidget::ListWidget(Control* owner, QWidget* parent)
    : QListWidget(parent)
    , m_owner(owner)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // The first rows can be taller than an empty list's guess (icons).
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_owner && m_rowHeightGuessed) {
            m_rowHeight = 0;
            m_owner->refit();
        }
    });
}

// Measured once per font: lists filled and emptied by the thousand (an
// archive folder walked at start) must not measure a row each time.
int ListWidget::rowHeight() const
{
    if (m_rowHeight > 0)
        return m_rowHeight;
    m_rowHeightGuessed = count() == 0;
    if (!m_rowHeightGuessed)
        m_rowHeight = sizeHintForRow(0);
    if (m_rowHeight <= 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.text = QStringLiteral("Ag");
        option.features |= QStyleOptionViewItem::HasDisplay;
        m_rowHeight = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
    }
    return m_rowHeight;
}

int ListWidget::wholeRowsHeight(int pixels) const
{
    const int chrome = 2 * frameWidth();
    const int row = rowHeight();
    if (row <= 0 || pixels - chrome < row)
        return pixels;
    return chrome + (pixels - chrome) / row * row;
}

void ListWidget::changeEvent(QEvent* event)
{
    QListWidget::changeEvent(event);
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && m_owner) {
        m_rowHeight = 0;
        m_owner->refit();
    }
}

void ListWidget::setRowQuietly(int row)
{
    const QSignalBlocker block(this);
    const QSignalBlocker blockModel(selectionModel());
    if (row < 0) {
        setCurrentRow(-1);
        clearSelection();
    } else {
        setCurrentRow(row);
        // A list not seen yet is laid out when it shows, not for every row
        // code selects meanwhile (a quiet run selects hundreds unseen).
        if (isVisible())
            scrollToItem(item(row));
        else
            m_scrollWhenShown = true;
    }
    viewport()->update();
}

void ListWidget::showEvent(QShowEvent* event)
{
    QListWidget::showEvent(event);
    if (m_scrollWhenShown && currentItem())
        scrollToItem(currentItem());
    m_scrollWhenShown = false;
}

void ListWidget::checkPick()
{
    const int row = currentItem() && currentItem()->isSelected() ? currentRow() : -1;
    if (row >= 0)
        emit userPicked(row);
}

void ListWidget::mousePressEvent(QMouseEvent* event)
{
    {
        const QSignalBlocker block(this);
        QListWidget::mousePressEvent(event);
    }
    // A press on an item selects it (and runs Click); a press on the empty
    // part below the items keeps the selection, as on Windows.
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        checkPick();
    m_owner->dispatchMouse(event, viewport());
}

void ListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    {
        const QSignalBlocker block(this);
        QListWidget::mouseReleaseEvent(event);
    }
    m_owner->dispatchMouse(event, viewport());
}

void ListWidget::mouseMoveEvent(QMouseEvent* event)
{
    const int before = currentRow();
    {
        const QSignalBlocker block(this);
        QListWidget::mouseMoveEvent(event);
    }
    // Dragging over the items moves the selection, as a Windows list does.
    if ((event->buttons() & Qt::LeftButton) && currentRow() != before)
        checkPick();
    m_owner->dispatchMouse(event, viewport());
}

void ListWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    {
        const QSignalBlocker block(this);
        QListWidget::mouseDoubleClickEvent(event);
    }
    const QListWidgetItem* hit = itemAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && hit)
        emit userActivated(row(hit));
}

void ListWidget::keyPressEvent(QKeyEvent* event)
{
    const int before = currentRow();
    {
        const QSignalBlocker block(this);
        QListWidget::keyPressEvent(event);
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (currentRow() >= 0)
            emit userActivated(currentRow());
        return;
    }
    if (currentRow() != before)
        checkPick();
}

} // namespace toolkit
