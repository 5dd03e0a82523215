// SPDX-License-Identifier: MIT
#include "textbox.h"

#include "firing.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTextCursor>
#include <algorithm>

namespace toolkit
{

namespace
{
QWidget* makeEdit(QWidget* parent, bool multiLine)
{
    if (multiLine)
        return new QPlainTextEdit(parent);
    return new QLineEdit(parent);
}
} // namespace

TextBox::TextBox(Form& form, const QString& name, QWidget* parent, bool multiLine)
    : Control(form, name, makeEdit(parent, multiLine))
{
    if (multiLine) {
        m_multi = static_cast<QPlainTextEdit*>(widget());
        m_multi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_multi->setLineWrapMode(QPlainTextEdit::NoWrap);
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] { typed(m_multi->toPlainText()); });
        watch(m_multi->viewport());
    } else {
        m_line = static_cast<QLineEdit*>(widget());
        connect(m_line, &QLineEdit::textEdited, this, [this](const QString& t) { typed(t); });
    }
}

void TextBox::typed(const QString& input)
{
    QString text = input;
    if (m_line) {
        // One line keeps what stands before a pasted line break, as such a
        // box always did: the break must never reach a line of a file.
        const qsizetype cut = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        if (cut >= 0) {
            text.truncate(cut);
            const QSignalBlocker block(m_line);
            m_line->setText(text);
        }
    }
    const bool changed = text != m_text;
    m_text = text;
    fire(ControlKind::TextBox, Edit::Value, changed);
}

void TextBox::setText(const QString& text)
{
    const bool changed = text != m_text;
    m_text = text;
    if (m_line) {
        // A line not on screen lays its text out when it shows: a hidden
        // window's boxes can be set thousands of times (an archive folder
        // walked at start) and never seen.
        m_linePending = !m_line->isVisible();
        if (!m_linePending) {
            const QSignalBlocker block(m_line);
            m_line->setText(text);
        }
    } else {
        const QSignalBlocker block(m_multi);
        m_multi->setPlainText(text);
    }
    fire(ControlKind::TextBox, Edit::Value, changed);
}

void TextBox::showPending() const
{
    if (!m_linePending)
        return;
    m_linePending = false;
    const QSignalBlocker block(m_line);
    m_line->setText(m_text);
}

bool TextBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_line && event->type() == QEvent::Show)
        showPending();
    return Control::eventFilter(watched, event);
}

bool TextBox::locked() const { return m_line ? m_line->isReadOnly() : m_multi->isReadOnly(); }

void TextBox::setLocked(bool locked)
{
    if (m_line)
        m_line->setReadOnly(locked);
    else
        m_multi->setReadOnly(locked);
}

void TextBox::setMaxLength(int length)
{
    showPending();
    if (m_line)
        m_line->setMaxLength(length > 0 ? length : 32767);
}

int TextBox::selStart() const
{
    showPending();
    if (m_line)
        return m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
    return m_multi->textCursor().selectionStart();
}

int TextBox::selLength() const
{
    showPending();
    if (m_line)
        return static_cast<int>(m_line->selectedText().size());
    const QTextCursor c = m_multi->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TextBox::setSelection(int start, int length)
{
    // Past the end means at the end, as a caret can go no further.
    const int size = static_cast<int>(m_text.size());
    start = std::clamp(start, 0, size);
    length = std::clamp(length, 0, size - start);
    showPending();
    if (m_line) {
        m_line->setSelection(start, length);
        return;
    }
    QTextCursor c = m_multi->textCursor();
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    m_multi->setTextCursor(c);
}

void TextBox::selectAll()
{
    showPending();
    if (m_line)
        m_line->selectAll();
    else
        m_multi->selectAll();
}

} // namespace toolkit
