// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

namespace mainwindow
{
class MainContext;
}

namespace countdown
{

// Connects the countdown to the main window: Timer2's tick, the interval
// box Text2 and its scroll bar VScroll1, and the hooks the shell calls (one
// tick when the window is restored). Called once, before start-up.
void connect(mainwindow::MainContext& context);

// The countdown to the next automatic change, held while the user is busy.
// Lives as long as the main window (it is the window's child).
class Countdown final : public QObject
{
    Q_OBJECT
public:
    explicit Countdown(mainwindow::MainContext& context);

    void Timer2_Timer();
    void Text2_Change();
    void VScroll1_Change();
    void Text2_GotFocus();

    // The texts the tick shows.
    static QString dateTimeText(int month, int day, int year, int secondsOfDay);

private:
    bool userIsBusy();
    int candidateCount();

    mainwindow::MainContext& m_context;
};

} // namespace countdown
