// SPDX-License-Identifier: MIT
#pragma once

#include "firing.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace toolkit
{

class Form;

// Mouse buttons and shift state as the handlers receive them.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

// Windows key codes of the keys handlers look at.
inline constexpr int kKeyBack = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyPageUp = 33;
inline constexpr int kKeyPageDown = 34;
inline constexpr int kKeyEnd = 35;
inline constexpr int kKeyHome = 36;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyInsert = 45;
inline constexpr int kKeyDelete = 46;

// The Windows key code of a Qt key: letters and digits as their upper-case
// character, F1 to F12 as 112 to 123, the keys above as named; 0 for a key
// without one.
int keyCodeOf(int qtKey);

using MouseHandler = std::function<void(int button, int shift, double x, double y)>;

// What every control has: a name, a place in twips inside its container,
// visibility, enabled state, a tag, a font, and the mouse, focus and key
// events. The Qt widget underneath belongs to the control (and is a child of
// its container); handlers run only as the toolkit decides, never straight
// from a Qt signal.
class Control : public QObject
{
    Q_OBJECT
public:
    Control(Form& form, const QString& name, QWidget* widget);
    ~Control() override;

    const QString& name() const { return m_name; }
    // The index inside a control array; -1 for a control on its own.
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    Form& form() const { return m_form; }
    QWidget* widget() const { return m_widget; }

    // Place and size in twips, relative to the container.
    double left() const { return m_left; }
    double top() const { return m_top; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    void move(double left, double top);
    void move(double left, double top, double width, double height);
    void setLeft(double left) { move(left, m_top, m_width, m_height); }
    void setTop(double top) { move(m_left, top, m_width, m_height); }
    void setWidth(double width) { move(m_left, m_top, width, m_height); }
    void setHeight(double height) { move(m_left, m_top, m_width, height); }
    // Places the widget again, for a control whose shown height depends on
    // something that changed (a list's font).
    void refit() { move(m_left, m_top, m_width, m_height); }

    // The control's own visibility (a control inside a hidden form stays
    // "visible").
    virtual bool visible() const;
    virtual void setVisible(bool visible);
    virtual bool enabled() const;
    virtual void setEnabled(bool enabled);

    const QString& tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    QString fontName() const;
    double fontSize() const;
    bool fontBold() const;
    void setFont(const QString& name, double size, bool bold = false);
    void setFontBold(bool bold);
    void setForeColor(const QColor& color);
    void setBackColor(const QColor& color);

    void setFocus();

    MouseHandler onMouseDown;
    MouseHandler onMouseUp;
    MouseHandler onMouseMove;
    std::function<void()> onDblClick;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    // A key pressed, as its Windows key code (keyCodeOf) with the shift
    // state; runs before onKeyPress. Set the code to 0 to swallow the key.
    std::function<void(int& keyCode, int shift)> onKeyDown;
    // The typed character's code; set it to 0 to swallow the key.
    std::function<void(int& keyAscii)> onKeyPress;

    // Runs a handler if one is set. For the toolkit's controls and tests.
    static void run(const std::function<void()>& handler)
    {
        if (handler)
            handler();
    }

    // The mouse events as a widget reports them (for widgets that must
    // report them after handling the press themselves).
    void dispatchMouse(QEvent* event, QWidget* source);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Runs the handler the firing table names for a change made to this
    // control (nothing when it names none).
    void fire(ControlKind kind, Edit edit, bool changed);
    // The handler for an event; null when the control has none.
    virtual const std::function<void()>* handler(Event event);
    // Mouse events of this widget are dispatched by the filter unless a
    // subclass reports them itself.
    void reportMouseItself() { m_filterMouse = false; }
    void watch(QWidget* widget);
    // The height in pixels the widget takes for a given height; the height
    // property keeps what was asked, as layouts count with it.
    virtual int shownHeight(int pixels) const { return pixels; }

private:
    Form& m_form;
    QString m_name;
    QPointer<QWidget> m_widget;
    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_height = 0;
    QString m_tag;
    int m_index = -1;
    bool m_filterMouse = true;
};

} // namespace toolkit
