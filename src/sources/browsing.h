// SPDX-License-Identifier: MIT
#pragma once

#include "mainwindow/bitmapsize.h"

#include <QObject>
#include <QString>

namespace mainwindow
{
class MainContext;
}

namespace sources
{

// The browser of the two directory modes: drive, directory and file lists,
// the member list of the archive picked, the path and file boxes, and the
// enabled states of the buttons that act on the picked picture.
class Browsing final : public QObject
{
    Q_OBJECT
public:
    explicit Browsing(mainwindow::MainContext& context);

    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void File1_MouseDown();
    void File1_MouseUp();
    void List2_Click();
    void Text3_Change();
    void TextBox_GotFocus();

private:
    void pickNothing();

    mainwindow::MainContext& m_context;
    // Label4's caption while the size peek shows instead; null when none.
    QString m_keptLabel4;
    bool m_peeking = false;
};

using mainwindow::sizePeekText;

} // namespace sources
