// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include <QAction>
#include <QMenu>

namespace toolkit
{

class Form;

// A menu or menu item of a form: caption ("-" for a separator), check mark,
// enabled state and visibility. A menu that holds items can also be opened
// as a context menu (Form::popupMenu), even when it is hidden from the menu
// bar. Choosing an item runs its Click; the check mark changes only when code
// sets it. Opening a menu that holds items runs its Click first, so its
// handler can update the items.
class Menu : public QObject
{
    Q_OBJECT
public:
    // A menu with items (a menu-bar entry or a submenu) or a plain item.
    Menu(Form& form, const QString& name, const QString& caption, Menu* parent, bool holdsItems);
    ~Menu() override;

    const QString& name() const { return m_name; }
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    Menu* parentMenu() const { return m_parent; }
    bool holdsItems() const { return m_menu != nullptr; }

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    bool checked() const { return m_checked; }
    void setChecked(bool checked);
    bool enabled() const;
    void setEnabled(bool enabled);
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    const QString& tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    // As if the user chose the item: runs Click when the item is enabled.
    void choose();
    // Closes the menu when it is open as a context menu.
    void closePopup();
    bool popupOpen() const;

    std::function<void()> onClick;

    QAction* action() const { return m_action; }
    QMenu* qmenu() const { return m_menu; }

private:
    void applyCaption();

    Form& m_form;
    QString m_name;
    QString m_caption;
    QString m_tag;
    Menu* m_parent;
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
    int m_index = -1;
    bool m_checked = false;
    bool m_visible = true;
};

} // namespace toolkit
