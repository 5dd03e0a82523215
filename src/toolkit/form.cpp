// SPDX-License-Identifier: MIT
#include "form.h"

#include "firing.h"
#include "platform/x11/dialogtag.h"
#include "platform/x11/x11windowservice.h"
#include "twips.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace toolkit
{

namespace
{

WindowState fromQt(Qt::WindowStates states)
{
    // Minimised takes precedence over maximised, and full screen counts as maximised.
    if (states & Qt::WindowMinimized)
        return WindowState::Minimized;
    if (states & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return WindowState::Maximized;
    return WindowState::Normal;
}

} // namespace

Form::Form(Ui& ui, const QString& name)
    : m_ui(ui)
    , m_name(name)
{
    // A parentless top-level window that is not deleted on close, so closing only hides it through
    // unload. The client fills the zero-margin layout below a menu bar added later. Mouse tracking
    // lets MouseMove arrive with no button held.
    m_window = new QWidget(nullptr, Qt::Window);
    m_window->setObjectName(name);
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_client = new QWidget(m_window);
    m_client->setObjectName(name + QStringLiteral("_client"));
    m_client->setMouseTracking(true);
    layout->addWidget(m_client, 1);
    m_window->installEventFilter(this);
    m_client->installEventFilter(this);
}

Form::~Form()
{
    // Menus and controls are released before the window their widgets live in is deleted.
    m_menus.clear();
    m_controls.clear();
    delete m_window.data();
}

QMenuBar* Form::menuBar()
{
    // The menu bar is created on first use. It is non-native, so it is drawn inside the window,
    // above the client in the layout.
    if (!m_menuBar) {
        m_menuBar = new QMenuBar(m_window);
        m_menuBar->setNativeMenuBar(false);
        static_cast<QVBoxLayout*>(m_window->layout())->setMenuBar(m_menuBar);
    }
    return m_menuBar;
}

void Form::updateMenuBar()
{
    if (!m_menuBar)
        return;
    bool any = false;
    // The bar shows only while at least one top-level menu is visible.
    for (const auto& m : m_menus)
        any = any || (m->parentMenu() == nullptr && m->visible());
    m_menuBar->setVisible(any);
}

Menu* Form::makeMenu(const QString& name, const QString& caption, Menu* parent, bool holdsItems)
{
    // Menus live on the heap, owned by m_menus, so the returned pointer stays valid as the vector
    // grows.
    m_menus.push_back(std::make_unique<Menu>(*this, name, caption, parent, holdsItems));
    updateMenuBar();
    return m_menus.back().get();
}

Menu* Form::addMenu(const QString& name, const QString& caption) { return makeMenu(name, caption, nullptr, true); }

Menu* Form::addMenuItem(Menu* parent, const QString& name, const QString& caption)
{
    return makeMenu(name, caption, parent, false);
}

Menu* Form::addSubmenu(Menu* parent, const QString& name, const QString& caption)
{
    return makeMenu(name, caption, parent, true);
}

Control* Form::control(const QString& name, int index) const
{
    // Linear search on name and index; the first match wins and none gives nullptr.
    for (const auto& c : m_controls) {
        if (c->name() == name && c->index() == index)
            return c.get();
    }
    return nullptr;
}

Menu* Form::menu(const QString& name, int index) const
{
    for (const auto& m : m_menus) {
        if (m->name() == name && m->index() == index)
            return m.get();
    }
    return nullptr;
}

QString Form::caption() const { return m_window->windowTitle(); }
void Form::setCaption(const QString& caption) { m_window->setWindowTitle(caption); }
QIcon Form::icon() const { return m_window->windowIcon(); }
void Form::setIcon(const QIcon& icon) { m_window->setWindowIcon(icon); }

// The outer frame as a Windows 95 window draws it: a 3-pixel border and an
// 18-pixel caption (15 for a tool window). Fixed values keep the designed
// sizes the same whatever the window manager draws.
QMargins Form::frameMargins() const
{
    switch (m_border) {
    case BorderStyle::None:
        return {};
    case BorderStyle::FixedToolWindow:
        return { 3, 3 + 15, 3, 3 };
    default:
        return { 3, 3 + 18, 3, 3 };
    }
}

// Windows 95 parks a minimised window at (-32000, -32000) pixels, and the
// programs tell a minimised window by that position.
constexpr int kParkedPixels = -32000;

double Form::left() const
{
    // A minimised form reports the parked position converted to twips instead of its real one.
    return pixelsToTwips(m_state == WindowState::Minimized ? kParkedPixels : m_window->pos().x());
}

double Form::top() const
{
    return pixelsToTwips(m_state == WindowState::Minimized ? kParkedPixels : m_window->pos().y());
}

double Form::width() const
{
    const QMargins m = frameMargins();
    // The outer size is the window's size plus the fixed frame: a 400-pixel-wide window with a
    // default border reports 406 pixels in twips.
    return pixelsToTwips(m_window->width() + m.left() + m.right());
}

double Form::height() const
{
    const QMargins m = frameMargins();
    return pixelsToTwips(m_window->height() + m.top() + m.bottom());
}

double Form::scaleWidth() const { return pixelsToTwips(m_client->width()); }
double Form::scaleHeight() const { return pixelsToTwips(m_client->height()); }

void Form::move(double left, double top) { m_window->move(twipsToPixels(left), twipsToPixels(top)); }

void Form::move(double left, double top, double width, double height)
{
    const QMargins m = frameMargins();
    // The margins are removed from the outer size and each side is kept at least 1 pixel. With a
    // default border, 300 pixels of height leaves 276. m_codeSize remembers this size so the
    // Resize event it causes is not taken for a user resize.
    const QSize size(std::max(1, twipsToPixels(width) - m.left() - m.right()),
        std::max(1, twipsToPixels(height) - m.top() - m.bottom()));
    m_codeSize = size;
    m_window->move(twipsToPixels(left), twipsToPixels(top));
    // Only a sizable form stays resizable; any other border pins the window to the size given.
    if (m_border == BorderStyle::Sizable)
        m_window->resize(size);
    else
        m_window->setFixedSize(size);
}

void Form::sizeToClient(double clientWidth, double clientHeight)
{
    const QMargins m = frameMargins();
    const int menuPixels = m_menuBar ? m_menuBar->sizeHint().height() : 0;
    // The frame and any menu bar are added so the client area gets the size requested; the
    // position is kept.
    move(left(), top(), clientWidth + pixelsToTwips(m.left() + m.right()),
        clientHeight + pixelsToTwips(menuPixels + m.top() + m.bottom()));
}

void Form::setBorderStyle(BorderStyle style)
{
    m_border = style;
    applyFlags();
}

void Form::setMinButton(bool on)
{
    m_minButton = on;
    applyFlags();
}

void Form::setMaxButton(bool on)
{
    m_maxButton = on;
    applyFlags();
}

void Form::setShowInTaskbar(bool on)
{
    m_taskbar = on;
    applyFlags();
}

void Form::setFloating(bool on)
{
    m_floating = on;
    // Floating forces a borderless frame. The window neither takes activation when shown nor
    // accepts focus.
    if (on)
        m_border = BorderStyle::None;
    m_window->setAttribute(Qt::WA_ShowWithoutActivating, on);
    m_window->setAttribute(Qt::WA_X11DoNotAcceptFocus, on);
    applyFlags();
}

void Form::applyFlags()
{
    // A form kept off the taskbar is made a tool window.
    Qt::WindowFlags flags = m_taskbar ? Qt::Window : Qt::Tool;
    if (m_floating) {
        // A top-level of its own (not a tool window, which window managers
        // hide or iconify together with the program's main window).
        flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    } else if (m_border == BorderStyle::None) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // The minimise button needs a border other than a fixed tool window; the maximise button
        // needs a sizable border.
        if (m_minButton && m_border != BorderStyle::FixedToolWindow)
            flags |= Qt::WindowMinimizeButtonHint;
        if (m_maxButton && m_border == BorderStyle::Sizable)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    const bool wasVisible = m_window->isVisible();
    // Changing the flags hides a visible widget, so the window is shown again afterwards.
    m_window->setWindowFlags(flags);
    if (m_border != BorderStyle::Sizable) {
        // A fixed border pins the current size; a sizable one lifts any earlier pin.
        m_window->setFixedSize(m_window->size());
    } else {
        m_window->setMinimumSize(0, 0);
        m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (wasVisible)
        m_window->show();
}

bool Form::visible() const { return m_window->isVisible(); }

void Form::load()
{
    // Load runs only once per loaded period; unload clears the flag so a later show loads again.
    if (m_loaded)
        return;
    m_loaded = true;
    Control::run(onLoad);
}

void Form::applyState()
{
    // While the counter is non-zero, eventFilter ignores the state and resize events this call
    // itself causes. Other state bits such as full screen are kept.
    ++m_applyingState;
    Qt::WindowStates states = m_window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (m_state == WindowState::Minimized)
        states |= Qt::WindowMinimized;
    else if (m_state == WindowState::Maximized)
        states |= Qt::WindowMaximized;
    m_window->setWindowState(states);
    --m_applyingState;
}

void Form::show()
{
    load();
    if (!m_loaded)
        return; // Load unloaded it again
    // The state is applied before show, so the window appears already minimised or maximised. The
    // resize handler runs on the first show only.
    applyState();
    m_window->show();
    if (!m_shown) {
        m_shown = true;
        Control::run(onResize);
    }
}

void Form::hide() { m_window->hide(); }

void Form::setOwner(const Form& owner)
{
    // winId forces both native windows to exist, so windowHandle is non-null when the transient
    // parent is set.
    owner.window()->winId();
    window()->winId();
    QWindow* theirs = owner.window()->windowHandle();
    QWindow* mine = window()->windowHandle();
    if (theirs != nullptr && mine != nullptr)
        mine->setTransientParent(theirs);
}

void Form::showModal()
{
    load();
    if (!m_loaded)
        return;
    m_ui.runModal(*this);
}

bool Form::unload()
{
    if (!m_loaded)
        return true;
    // onUnload may set cancel to keep the form loaded. A form that is not loaded counts as
    // unloaded.
    bool cancel = false;
    if (onUnload)
        onUnload(cancel);
    if (cancel)
        return false;
    m_loaded = false;
    m_shown = false;
    // Unloading hides the window rather than deleting it, then announces it through unloaded.
    m_window->hide();
    emit unloaded();
    return true;
}

void Form::setWindowState(WindowState state)
{
    // Setting the state it already has does nothing. Before the first show the state is only
    // stored.
    if (firedBy(ControlKind::Form, Edit::WindowState, state != m_state) == Event::None)
        return;
    m_state = state;
    if (!m_shown)
        return; // the first show applies it and runs the resize handling
    applyState();
    Control::run(onResize);
}

int Form::MsgBox(const QString& prompt, int style, const QString& title)
{
    return toolkit::MsgBox(m_ui, m_window, prompt, style, title);
}

double Form::screenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the size is 0.
    return screen ? pixelsToTwips(screen->geometry().width()) : 0;
}

double Form::screenHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? pixelsToTwips(screen->geometry().height()) : 0;
}

void Form::popupMenu(Menu& menu) { m_ui.popupMenu(menu); }

void Form::setAcceptFiles(bool on)
{
    m_acceptFiles = on;
    if (m_window)
        m_window->setAcceptDrops(on);
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Close: {
            // The close is refused to Qt and left to unload, so an onUnload that cancels keeps the
            // window open.
            event->ignore();
            unload();
            return true;
        }
        case QEvent::WindowStateChange: {
            const WindowState reported = fromQt(m_window->windowState());
            // Only changes the window manager made count: not those applied by code, not before
            // the first show, and not ones that match the known state.
            if (m_applyingState == 0 && reported != m_state && m_shown) {
                m_state = reported;
                Control::run(onResize);
            }
            break;
        }
        case QEvent::Resize:
            // A user resize runs Resize only for a sizable, shown, normal form whose size differs
            // from the last one recorded. Storing the new size makes repeated events of that size
            // run it once.
            if (m_border == BorderStyle::Sizable && m_shown && m_applyingState == 0 && m_window->size() != m_codeSize
                && m_state == WindowState::Normal) {
                m_codeSize = m_window->size();
                Control::run(onResize);
            }
            break;
        case QEvent::WindowActivate:
            Control::run(onActivate);
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            // Drags are taken only when files are accepted and the data carries URLs; returning
            // true keeps the window from handling them too.
            if (m_acceptFiles && drag->mimeData()->hasUrls())
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!m_acceptFiles || !drop->mimeData()->hasUrls()) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            // The URLs are copied into the lambda and the handler runs later from the event loop,
            // after the drop event has returned.
            QTimer::singleShot(0, this, [this, urls = drop->mimeData()->urls()] {
                if (onDropFiles)
                    onDropFiles(urls);
            });
            return true;
        }
        case QEvent::Show:
            // Sent before the window is mapped: the last moment to state
            // its wishes in the property itself.
            if (m_floating)
                platform::keepOffTaskbarAndPager(m_window);
            // The frame offers what the form's border allows, and the window
            // manager is told so in both of the ways it may read (a fixed
            // dialog is never minimised or maximised on its own). Qt writes
            // its own hints when it maps the window; these follow them.
            if (!m_floating && m_border != BorderStyle::None) {
                QTimer::singleShot(0, this, [this] {
                    // By the time this runs the window may be gone or hidden; then nothing is
                    // written.
                    if (m_window == nullptr || !m_window->isVisible())
                        return;
                    platform::FrameActions actions;
                    actions.minimise = m_minButton && m_border != BorderStyle::FixedToolWindow;
                    actions.maximise = m_maxButton && m_border == BorderStyle::Sizable;
                    actions.resize = m_border == BorderStyle::Sizable;
                    platform::setFrameActions(m_window, actions);
                });
            }
            break;
        default:
            break;
        }
    } else if (watched == m_client
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
            || event->type() == QEvent::MouseMove)) {
        auto* me = static_cast<QMouseEvent*>(event);
        // Handlers get the button code, a shift value of 0 and the position in twips.
        const auto fire = [&](const MouseHandler& h, int button) {
            if (h)
                h(button, 0, pixelsToTwips(static_cast<int>(me->position().x())),
                    pixelsToTwips(static_cast<int>(me->position().y())));
        };
        const auto code = [](Qt::MouseButtons b) {
            return ((b & Qt::LeftButton) ? kLeftButton : 0) | ((b & Qt::RightButton) ? kRightButton : 0)
                | ((b & Qt::MiddleButton) ? kMiddleButton : 0);
        };
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Press and release report the one button that changed; a move reports every button
            // held.
            fire(onMouseDown, code(me->button()));
            break;
        case QEvent::MouseButtonRelease:
            fire(onMouseUp, code(me->button()));
            break;
        case QEvent::MouseMove:
            fire(onMouseMove, code(me->buttons()));
            break;
        default:
            break;
        }
    }
    // Events not consumed above pass on to the default handling.
    return QObject::eventFilter(watched, event);
}

} // namespace toolkit
