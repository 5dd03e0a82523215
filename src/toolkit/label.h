// SPDX-License-Identifier: MIT
#pragma once

#include "control.h"

class QLabel;

namespace toolkit
{

// A caption. Setting a different caption runs Change.
class Label : public Control
{
    Q_OBJECT
public:
    Label(Form& form, const QString& name, QWidget* parent, const QString& caption = QString());

    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // 0 left, 1 right, 2 centre.
    void setAlignment(int alignment);
    void setWordWrap(bool on);
    void setTransparent(bool on);
    // A thin single line around the caption.
    void setBorder(bool on);
    // With auto size on, the label takes the size of its caption (on one
    // line per line of text) before Change runs.
    void setAutoSize(bool on);

    std::function<void()> onChange;
    std::function<void()> onClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    const std::function<void()>* handler(Event event) override { return event == Event::Change ? &onChange : nullptr; }

private:
    void fit();

    QLabel* m_label;
    QString m_caption;
    bool m_autoSize = false;
};

} // namespace toolkit
