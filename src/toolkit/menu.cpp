// SPDX-License-Identifier: MIT
#include "menu.h"

#include "form.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>

namespace toolkit
{

// With holdsItems the entry is a QMenu, and its menuAction() stands for it in the parent or the
// menu bar; otherwise it is a bare QAction. Either way m_action is what gets captions, check
// marks, enabled state and visibility.
Menu::Menu(Form& form, const QString& name, const QString& caption, Menu* parent, bool holdsItems)
    : m_form(form)
    , m_name(name)
    , m_caption(caption)
    , m_parent(parent)
{
    // A submenu or item belongs to its parent's QMenu, and a top-level entry belongs to the form's
    // window, so Qt deletes them along with their owner.
    QWidget* owner = parent ? static_cast<QWidget*>(parent->m_menu.data()) : form.window();
    if (holdsItems) {
        m_menu = new QMenu(owner);
        m_menu->setObjectName(name);
        m_action = m_menu->menuAction();
        // aboutToShow comes before the popup is drawn, so the Click handler can still change the
        // items it shows.
        connect(m_menu, &QMenu::aboutToShow, this, [this] { Control::run(onClick); });
    } else {
        m_action = new QAction(owner);
        m_action->setObjectName(name);
        connect(m_action, &QAction::triggered, this, [this] {
            // Qt flips a checkable action by itself; the check mark is the
            // program's to set.
            {
                // The blocker keeps the reset from emitting toggled again. Putting m_checked back
                // undoes Qt's own flip before Click runs.
                const QSignalBlocker block(m_action);
                m_action->setChecked(m_checked);
            }
            Control::run(onClick);
        });
    }
    // An entry without a parent goes straight onto the form's menu bar.
    if (parent)
        parent->m_menu->addAction(m_action);
    else
        form.menuBar()->addAction(m_action);
    applyCaption();
}

// The QPointers are null once Qt has deleted the object with its owner, so only a menu or action
// that still exists gets deleted here.
Menu::~Menu()
{
    if (m_menu)
        delete m_menu.data();
    else if (m_action)
        delete m_action.data();
}

void Menu::applyCaption()
{
    // Only a plain item captioned "-" becomes a separator; a menu that holds items keeps "-" as
    // its text.
    const bool separator = m_caption == QStringLiteral("-") && !m_menu;
    m_action->setSeparator(separator);
    // A separator with a text is drawn as a titled section.
    m_action->setText(separator ? QString() : m_caption);
}

void Menu::setCaption(const QString& caption)
{
    m_caption = caption;
    applyCaption();
}

void Menu::setChecked(bool checked)
{
    m_checked = checked;
    const QSignalBlocker block(m_action);
    // Only a checked item draws a check box; an unchecked one draws nothing.
    m_action->setCheckable(checked);
    m_action->setChecked(checked);
}

bool Menu::enabled() const { return m_action->isEnabled(); }
void Menu::setEnabled(bool enabled) { m_action->setEnabled(enabled); }

void Menu::setVisible(bool visible)
{
    m_visible = visible;
    m_action->setVisible(visible);
    // Showing or hiding a menu-bar entry is passed to the form's updateMenuBar.
    if (!m_parent)
        m_form.updateMenuBar();
}

void Menu::choose()
{
    if (!enabled())
        return;
    Control::run(onClick);
}

void Menu::closePopup()
{
    if (m_menu && m_menu->isVisible())
        m_menu->close();
}

bool Menu::popupOpen() const { return m_menu && m_menu->isVisible(); }

} // namespace toolkit
