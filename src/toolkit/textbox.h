// SPDX-License-Identifier: MIT
#pragma once

#include "control.h"

class QLineEdit;
class QPlainTextEdit;

namespace toolkit
{

// A text box, single line or multi-line (with scroll bars). Change runs on
// every change of the text, typed or set by code; setting the same text runs
// nothing.
class TextBox : public Control
{
    Q_OBJECT
public:
    TextBox(Form& form, const QString& name, QWidget* parent, bool multiLine = false);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    bool locked() const;
    void setLocked(bool locked);
    void setMaxLength(int length);
    int selStart() const;
    int selLength() const;
    // Selects `length` characters from `start` (0 puts the caret there);
    // both are held inside the text.
    void setSelection(int start, int length);
    void selectAll();

    std::function<void()> onChange;

protected:
    const std::function<void()>* handler(Event event) override { return event == Event::Change ? &onChange : nullptr; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typed(const QString& text);
    // Puts a text set while the line was hidden into it.
    void showPending() const;

    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    QString m_text;
    mutable bool m_linePending = false;
};

} // namespace toolkit
