// SPDX-License-Identifier: MIT
// The pause conditions on a real X server with a real window manager: the
// countdown reads the foreground through the host window service.
#include "countdown/countdown.h"
#include "mainwindow/contextfixture.h"
#include "platform/x11/x11windowservice.h"
#include "support/eventually.h"
#include "support/x11session.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

// Label10's text while the countdown is paused.
const QString kPaused = QStringLiteral("タイムカウントダウン停止中！");

class CountdownOnX : public ContextFixture
{
protected:
    void SetUp() override
    {
        // The tests change window and screen saver state with these tools, so without them nothing
        // here can run.
        for (const char* tool : { "wmctrl", "xset" }) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        }
        if (!session.start())
            GTEST_SKIP() << session.error().toStdString();
        // The window service talks to the session's display, and build hands it to the fixture, so
        // the countdown reads the real foreground window.
        x11 = std::make_unique<platform::X11WindowService>(session.display().toLatin1());
        build(x11.get());
        countdown::connect(context());
        for (const char* name : { "A.BMP", "B.BMP" })
            prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/") + QLatin1String(name), "BM");
        ASSERT_TRUE(form1->File1->setPath(QStringLiteral("C:\\PICS")).ok());
        form1->Option1[0]->setValue(true);
        form1->Text2->setText(QStringLiteral("15"));
        // Program entries are only checked with OsKind 95, as the unit cases show.
        state.OsKind = QStringLiteral("95");
    }
    // Kills every probe started by front so no window outlives its test.
    void TearDown() override
    {
        for (auto& p : probes) {
            p->kill();
            p->waitForFinished();
        }
    }
    // A window in front, titled and classed as asked.
    platform::Hwnd front(const QString& title, const QString& windowClass = QStringLiteral("VmxProbe"))
    {
        // The probe process runs under the session's environment so its window opens on the
        // private display.
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(session.environment());
        p->start(QStringLiteral(VELLUMAX_BIN_DIR "/vmx_window_probe"), { title, windowClass });
        EXPECT_TRUE(p->waitForStarted());
        probes.push_back(std::move(p));
        platform::Hwnd w = 0;
        // Waits until the window exists and the window manager has put it in front; on timeout the
        // last handle found, possibly 0, is returned.
        testsupport::eventually([&] {
            w = x11->FindWindowA(windowClass, title);
            return w != 0 && x11->GetForegroundWindow() == w;
        });
        return w;
    }
    // Waits up to 10 s and returns the exit code, which the tests require to be 0.
    int run(const QString& program, const QStringList& arguments)
    {
        QProcess p;
        p.setProcessEnvironment(session.environment());
        p.start(program, arguments);
        p.waitForFinished(10000);
        return p.exitCode();
    }
    // The window manager acts in its own time, so the timer is fired again and again until the
    // pause state matches or the wait runs out.
    bool pausedSoon(bool expected)
    {
        return testsupport::eventually([&] {
            form1->Timer2->onTimer();
            return (form1->Label10->caption() == kPaused) == expected;
        });
    }

    testsupport::X11Session session;
    std::unique_ptr<platform::X11WindowService> x11;
    std::vector<std::unique_ptr<QProcess>> probes;
};

TEST_F(CountdownOnX, AStopEntryInTheTitlePausesInItsOwnCaseOnly)
{
    state.StopWindows[1] = QStringLiteral("Secret Plan");
    ASSERT_NE(front(QStringLiteral("Secret Plan - notes")), 0u);
    EXPECT_TRUE(pausedSoon(true));
    // The title is unchanged, so only the entry's case now differs and the countdown must resume.
    state.StopWindows[1] = QStringLiteral("secret plan");
    EXPECT_TRUE(pausedSoon(false));
}

TEST_F(CountdownOnX, AMaximisedWindowPausesUnlessAllowed)
{
    const platform::Hwnd w = front(QStringLiteral("Big"));
    ASSERT_NE(w, 0u);
    EXPECT_TRUE(pausedSoon(false));
    // The window handle is passed as a numeric window id, as wmctrl -i expects.
    ASSERT_EQ(run(QStringLiteral("wmctrl"),
                  { QStringLiteral("-i"), QStringLiteral("-r"), QString::number(w), QStringLiteral("-b"),
                      QStringLiteral("add,maximized_vert,maximized_horz") }),
        0);
    EXPECT_TRUE(pausedSoon(true));
    state.ChangeWhenMaximized = QStringLiteral("ON");
    EXPECT_TRUE(pausedSoon(false));
}

TEST_F(CountdownOnX, TheScreenSaverPauses)
{
    EXPECT_TRUE(pausedSoon(false));
    // activate starts the screen saver at once; reset ends it.
    ASSERT_EQ(run(QStringLiteral("xset"), { QStringLiteral("s"), QStringLiteral("activate") }), 0);
    EXPECT_TRUE(pausedSoon(true));
    ASSERT_EQ(run(QStringLiteral("xset"), { QStringLiteral("s"), QStringLiteral("reset") }), 0);
    EXPECT_TRUE(pausedSoon(false));
}

TEST_F(CountdownOnX, AFullScreenTerminalPauses)
{
    const platform::Hwnd w = front(QStringLiteral("bash"), QStringLiteral("XTerm"));
    ASSERT_NE(w, 0u);
    EXPECT_TRUE(pausedSoon(false));
    ASSERT_EQ(run(QStringLiteral("wmctrl"),
                  { QStringLiteral("-i"), QStringLiteral("-r"), QString::number(w), QStringLiteral("-b"),
                      QStringLiteral("add,fullscreen") }),
        0);
    EXPECT_TRUE(pausedSoon(true));
    // The full-screen xterm is reported under the kFullScreenTerminal handle with class "tty", and
    // as iconic.
    EXPECT_EQ(x11->FindWindowA(QStringLiteral("tty"), std::nullopt), platform::kFullScreenTerminal);
    EXPECT_TRUE(x11->IsIconic(platform::kFullScreenTerminal));
}

} // namespace
