// SPDX-License-Identifier: MIT
#include "control.h"

#include "twips.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

namespace toolkit
{

namespace
{

// Qt's buttons become bits 1, 2 and 4, and other buttons contribute nothing. During a move several
// buttons can be held at once, so left plus right gives 3.
int buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= kLeftButton;
    if (buttons & Qt::RightButton)
        code |= kRightButton;
    if (buttons & Qt::MiddleButton)
        code |= kMiddleButton;
    return code;
}

// Shift, Ctrl and Alt become bits 1, 2 and 4, so Shift with Ctrl gives 3. Meta is not reported.
int shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= kShiftMask;
    if (modifiers & Qt::ControlModifier)
        code |= kCtrlMask;
    if (modifiers & Qt::AltModifier)
        code |= kAltMask;
    return code;
}

} // namespace

// The widget's existing geometry is read back in twips, so the place properties match the widget
// before any move. The event filter sends the widget's mouse, focus and key events through
// eventFilter.
Control::Control(Form& form, const QString& name, QWidget* widget)
    : m_form(form)
    , m_name(name)
    , m_widget(widget)
{
    widget->setObjectName(name);
    const QRect g = widget->geometry();
    m_left = pixelsToTwips(g.x());
    m_top = pixelsToTwips(g.y());
    m_width = pixelsToTwips(g.width());
    m_height = pixelsToTwips(g.height());
    watch(widget);
}

// The QPointer turns null when the container has already destroyed the widget, so the widget is
// deleted here only if it still exists.
Control::~Control()
{
    if (m_widget)
        delete m_widget.data();
}

void Control::watch(QWidget* widget) { widget->installEventFilter(this); }

void Control::move(double left, double top) { move(left, top, m_width, m_height); }

// Negative sizes are clamped to 0. Place and size are stored in twips and converted to pixels only
// for the widget. The height passes through shownHeight, so a subclass can show another pixel
// height while m_height keeps the height that was asked for.
void Control::move(double left, double top, double width, double height)
{
    m_left = left;
    m_top = top;
    m_width = width < 0 ? 0 : width;
    m_height = height < 0 ? 0 : height;
    if (m_widget)
        m_widget->setGeometry(
            twipsToPixels(m_left), twipsToPixels(m_top), twipsToPixels(m_width), shownHeight(twipsToPixels(m_height)));
}

// isHidden reads the widget's own flag. isVisible would be false whenever an ancestor is hidden.
bool Control::visible() const { return m_widget && !m_widget->isHidden(); }

void Control::setVisible(bool visible)
{
    if (m_widget)
        m_widget->setVisible(visible);
}

// isEnabledTo the parent ignores whether the container itself is disabled.
bool Control::enabled() const { return m_widget && m_widget->isEnabledTo(m_widget->parentWidget()); }

void Control::setEnabled(bool enabled)
{
    if (m_widget)
        m_widget->setEnabled(enabled);
}

QString Control::fontName() const { return m_widget ? m_widget->font().family() : QString(); }
double Control::fontSize() const { return m_widget ? m_widget->font().pointSizeF() : 0; }
bool Control::fontBold() const { return m_widget && m_widget->font().bold(); }

// A size of 0 or less keeps the current point size. The family and boldness are always replaced.
void Control::setFont(const QString& name, double size, bool bold)
{
    if (!m_widget)
        return;
    QFont font = m_widget->font();
    font.setFamily(name);
    if (size > 0)
        font.setPointSizeF(size);
    font.setBold(bold);
    m_widget->setFont(font);
}

void Control::setFontBold(bool bold)
{
    if (!m_widget)
        return;
    QFont font = m_widget->font();
    font.setBold(bold);
    m_widget->setFont(font);
}

// Setting all three roles makes labels, text fields and buttons all take the colour.
void Control::setForeColor(const QColor& color)
{
    if (!m_widget)
        return;
    QPalette p = m_widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    m_widget->setPalette(p);
}

// Without auto-fill, many widgets never paint the Window role, and the colour would not show.
void Control::setBackColor(const QColor& color)
{
    if (!m_widget)
        return;
    QPalette p = m_widget->palette();
    p.setColor(QPalette::Window, color);
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    m_widget->setPalette(p);
    m_widget->setAutoFillBackground(true);
}

void Control::setFocus()
{
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}

// firedBy turns the kind of edit and `changed` into an event. The subclass's handler() then
// supplies the function to run, and the base version supplies none, so the event is ignored.
void Control::fire(ControlKind kind, Edit edit, bool changed)
{
    const Event event = firedBy(kind, edit, changed);
    if (event == Event::None)
        return;
    if (const std::function<void()>* h = handler(event))
        run(*h);
}

const std::function<void()>* Control::handler(Event) { return nullptr; }

// Qt numbers letters and digits by their upper-case ASCII codes, so A stays 65. F-keys count up
// from 112, so F5 gives 112 + 4 = 116.
int keyCodeOf(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // Qt numbers these as their upper-case characters
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return kKeyBack;
    case Qt::Key_Tab:
        return kKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kKeyReturn;
    case Qt::Key_Escape:
        return kKeyEscape;
    case Qt::Key_Space:
        return kKeySpace;
    case Qt::Key_PageUp:
        return kKeyPageUp;
    case Qt::Key_PageDown:
        return kKeyPageDown;
    case Qt::Key_End:
        return kKeyEnd;
    case Qt::Key_Home:
        return kKeyHome;
    case Qt::Key_Left:
        return kKeyLeft;
    case Qt::Key_Up:
        return kKeyUp;
    case Qt::Key_Right:
        return kKeyRight;
    case Qt::Key_Down:
        return kKeyDown;
    case Qt::Key_Insert:
        return kKeyInsert;
    case Qt::Key_Delete:
        return kKeyDelete;
    default:
        return 0;
    }
}

// A press or release reports only the one button that changed, while a move reports every button
// held. A position from a child widget, such as a viewport, is mapped into the control's own
// widget and then converted to twips. A double click runs onDblClick with no position.
void Control::dispatchMouse(QEvent* event, QWidget* source)
{
    auto* me = static_cast<QMouseEvent*>(event);
    const QPoint p = source && m_widget && source != m_widget ? source->mapTo(m_widget, me->position().toPoint())
                                                              : me->position().toPoint();
    const double x = pixelsToTwips(p.x());
    const double y = pixelsToTwips(p.y());
    const int shift = shiftCode(me->modifiers());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (onMouseDown)
            onMouseDown(buttonCode(me->button()), shift, x, y);
        break;
    case QEvent::MouseButtonRelease:
        if (onMouseUp)
            onMouseUp(buttonCode(me->button()), shift, x, y);
        break;
    case QEvent::MouseMove:
        if (onMouseMove)
            onMouseMove(buttonCode(me->buttons()), shift, x, y);
        break;
    case QEvent::MouseButtonDblClick:
        run(onDblClick);
        break;
    default:
        break;
    }
}

// Focus and key events count only when the watched object is the control's own widget, not a child
// it also watches.
bool Control::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick:
        if (m_filterMouse)
            dispatchMouse(event, qobject_cast<QWidget*>(watched));
        break;
    case QEvent::FocusIn:
        if (watched == m_widget)
            run(onGotFocus);
        break;
    case QEvent::FocusOut:
        if (watched == m_widget)
            run(onLostFocus);
        break;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Keys without a code never reach onKeyDown. The code is passed by reference; if the
        // handler sets it to 0, the event is consumed here, and neither onKeyPress nor the widget
        // sees it.
        if (onKeyDown && watched == m_widget) {
            int code = keyCodeOf(ke->key());
            if (code != 0) {
                onKeyDown(code, shiftCode(ke->modifiers()));
                if (code == 0)
                    return true; // swallowed
            }
        }
        // Return, Escape and Backspace get 13, 27 and 8 outright. Other keys pass on the first
        // character of their text, so keys without text, such as arrows, never reach onKeyPress.
        if (onKeyPress && watched == m_widget) {
            int key = 0;
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
                key = 13;
            else if (ke->key() == Qt::Key_Escape)
                key = 27;
            else if (ke->key() == Qt::Key_Backspace)
                key = 8;
            else if (!ke->text().isEmpty())
                key = ke->text().at(0).unicode();
            if (key != 0) {
                onKeyPress(key);
                if (key == 0)
                    return true; // swallowed
            }
        }
        break;
    }
    default:
        break;
    }
    // An event that no handler swallowed goes on to the widget as usual.
    return QObject::eventFilter(watched, event);
}

} // namespace toolkit
