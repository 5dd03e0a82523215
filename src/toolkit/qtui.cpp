// SPDX-License-Identifier: MIT
#include "qtui.h"

#include "form.h"
#include "menu.h"
#include "platform/displaysession.h"
#include "platform/x11/dialogtag.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <cstdio>

namespace toolkit
{

namespace
{

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case kMsgCritical:
        return QMessageBox::Critical;
    case kMsgQuestion:
        return QMessageBox::Question;
    case kMsgExclamation:
        return QMessageBox::Warning;
    case kMsgInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::ButtonRole roleOf(int answer)
{
    switch (answer) {
    case kAnswerCancel:
        return QMessageBox::RejectRole;
    case kAnswerYes:
        return QMessageBox::YesRole;
    case kAnswerNo:
        return QMessageBox::NoRole;
    default:
        return QMessageBox::AcceptRole;
    }
}

// Keeps a box without Cancel from being escaped: QMessageBox would otherwise
// make its No button the escape button.
class NoEscape final : public QObject
{
public:
    explicit NoEscape(QObject* box)
        : QObject(box)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return false;
    }
};

// Publishes the box's prompt and buttons once it is laid out, and again
// whenever it is resized, with the frame actions a box allows.
class BoxTagger final : public QObject
{
public:
    BoxTagger(QMessageBox* box, QString text, QList<platform::DialogButton> buttons, bool closable)
        : QObject(box)
        , m_box(box)
        , m_text(std::move(text))
        , m_buttons(std::move(buttons))
        , m_closable(closable)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only an X11 session has windows to tag (offscreen tests have none).
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return false;
        if (watched == m_box && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
            QTimer::singleShot(0, this, [this] {
                platform::tagDialogWindow(m_box, m_text, m_buttons);
                // A box is moved and answered, never minimised, maximised or
                // resized; closed only where it can be escaped.
                platform::FrameActions actions;
                actions.close = m_closable;
                platform::setFrameActions(m_box, actions);
            });
        return false;
    }

private:
    QMessageBox* m_box;
    QString m_text;
    QList<platform::DialogButton> m_buttons;
    bool m_closable;
};

} // namespace

QtUi::~QtUi()
{
    if (m_overridden)
        QApplication::restoreOverrideCursor();
}

QString QtUi::buttonText(int answer)
{
    switch (answer) {
    case kAnswerCancel:
        return QStringLiteral("キャンセル");
    case kAnswerYes:
        return QStringLiteral("はい(&Y)");
    case kAnswerNo:
        return QStringLiteral("いいえ(&N)");
    default:
        return QStringLiteral("OK");
    }
}

int QtUi::messageBox(const MessageBoxRequest& request)
{
    if (platform::runsWithoutDisplay()) {
        // Nobody could see the box or answer it: its text goes where the
        // run's output goes, and its first button answers.
        std::fprintf(stderr, "%s: %s\n", qPrintable(request.title), qPrintable(request.prompt));
        const QList<int> answers = messageBoxButtons(request.style);
        return answers.isEmpty() ? kAnswerOk : answers.front();
    }
    QWidget* owner = request.owner ? request.owner->window() : nullptr;
    // In a run without a window (the change-once run) a box whose owner is
    // not on screen stands on its own: window managers hide dialogs
    // of hidden windows from the taskbar, and nothing else would show that
    // the run waits for an answer.
    const bool alone = m_boxesStandAlone && (owner == nullptr || !owner->isVisible());
    QMessageBox box(alone ? nullptr : owner);
    if (alone)
        box.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    box.setWindowTitle(request.title);
    QString text = request.prompt;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(iconOf(request.style));
    box.setWindowModality(Qt::ApplicationModal);

    const QList<int> answers = messageBoxButtons(request.style);
    QHash<QAbstractButton*, int> codes;
    QPushButton* first = nullptr;
    QPushButton* escape = nullptr;
    QList<platform::DialogButton> tagged;
    for (int answer : answers) {
        QPushButton* b = box.addButton(buttonText(answer), roleOf(answer));
        codes.insert(b, answer);
        if (!first)
            first = b;
        if (answer == messageBoxEscapeAnswer(request.style))
            escape = b;
        tagged.append(platform::DialogButton { answer, b });
    }
    box.setDefaultButton(first);
    // A Yes/No box cannot be escaped, as on Windows; QMessageBox then also
    // ignores its close box.
    box.setEscapeButton(escape);
    if (!escape) {
        new NoEscape(&box);
        box.setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
    new BoxTagger(&box, request.prompt, tagged, escape != nullptr);
    box.exec();
    const int answer = codes.value(box.clickedButton(), 0);
    return answer != 0 ? answer : messageBoxEscapeAnswer(request.style);
}

// The window a modal form belongs to when its code named none: the active
// window, else the program's main window.
static QWidget* modalOwner(QWidget* window)
{
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active != window && active->isVisible())
        return active;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != window && top->isVisible() && top->objectName() == QStringLiteral("Form1"))
            return top;
    }
    return nullptr;
}

void QtUi::runModal(Form& form)
{
    QWidget* window = form.window();
    window->setWindowModality(Qt::ApplicationModal);
    // A modal form is a dialog of its owner's: kept above it, minimised and
    // restored with it, never lost behind it.
    if (!window->isVisible() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        window->winId();
        QWindow* handle = window->windowHandle();
        if (handle != nullptr && handle->transientParent() == nullptr) {
            if (QWidget* owner = modalOwner(window)) {
                owner->winId();
                handle->setTransientParent(owner->windowHandle());
            }
        }
        platform::setDialogType(window);
    }
    form.show();
    if (form.loaded()) {
        QEventLoop loop;
        QObject::connect(&form, &Form::unloaded, &loop, &QEventLoop::quit);
        loop.exec();
    }
    window->setWindowModality(Qt::NonModal);
}

void QtUi::popupMenu(Menu& menu)
{
    if (menu.qmenu())
        menu.qmenu()->exec(QCursor::pos());
}

void QtUi::setMousePointer(int pointer)
{
    m_pointer = pointer;
    const bool hourglass = pointer == kPointerHourglass;
    if (hourglass && !m_overridden) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_overridden = true;
    } else if (!hourglass && m_overridden) {
        QApplication::restoreOverrideCursor();
        m_overridden = false;
    }
}

} // namespace toolkit
