// SPDX-License-Identifier: MIT
#include "platform/x11/x11windowservice.h"
#include "support/eventually.h"
#include "support/qtgtest.h"
#include "support/x11session.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace
{

using testsupport::eventually;

class WindowServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!session.start())
            GTEST_SKIP() << session.error().toStdString();
        windows = std::make_unique<platform::X11WindowService>(session.display().toLatin1());
    }
    void TearDown() override
    {
        for (auto& p : probes) {
            p->kill();
            p->waitForFinished();
        }
    }
    platform::Hwnd startProbe(const QString& title)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(session.environment());
        p->start(QStringLiteral(VELLUMAX_BIN_DIR "/vmx_window_probe"), { title });
        EXPECT_TRUE(p->waitForStarted());
        probes.push_back(std::move(p));
        platform::Hwnd w = 0;
        eventually([&] {
            w = windows->FindWindowA(QStringLiteral("VmxProbe"), title);
            return w != 0 && windows->GetForegroundWindow() == w;
        });
        return w;
    }

    testsupport::X11Session session;
    std::unique_ptr<platform::X11WindowService> windows;
    std::vector<std::unique_ptr<QProcess>> probes;
};

TEST_F(WindowServiceTest, FindsByClassAndExactCaption)
{
    const platform::Hwnd a = startProbe(QStringLiteral("Vellumator 32"));
    ASSERT_NE(a, 0u);
    EXPECT_EQ(windows->FindWindowA(QStringLiteral("VmxProbe"), std::nullopt), a);
    EXPECT_EQ(windows->FindWindowA(QStringLiteral("VmxProbe"), QStringLiteral("Vellumator")), 0u);
    EXPECT_EQ(windows->FindWindowA(QStringLiteral("Other"), QStringLiteral("Vellumator 32")), 0u);
    EXPECT_EQ(windows->GetWindowTextA(a), QStringLiteral("Vellumator 32"));
    EXPECT_EQ(windows->GetClassNameA(a), QStringLiteral("VmxProbe"));
    EXPECT_EQ(windows->GetWindowThreadProcessId(a), static_cast<std::uint32_t>(probes.front()->processId()));
}

TEST_F(WindowServiceTest, ForegroundMinimiseRestoreHide)
{
    const platform::Hwnd a = startProbe(QStringLiteral("A"));
    const platform::Hwnd b = startProbe(QStringLiteral("B"));
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(windows->GetForegroundWindow(), b);
    EXPECT_TRUE(windows->SetForegroundWindow(a));
    EXPECT_TRUE(eventually([&] { return windows->GetForegroundWindow() == a; }));

    EXPECT_TRUE(windows->ShowWindow(a, platform::SW_MINIMIZE));
    EXPECT_TRUE(eventually([&] { return windows->IsIconic(a); }));
    EXPECT_TRUE(windows->ShowWindow(a, platform::SW_SHOWNORMAL));
    EXPECT_TRUE(eventually([&] { return !windows->IsIconic(a); }));

    // A hidden window is still found, and showing it brings it back.
    EXPECT_TRUE(windows->ShowWindow(b, platform::SW_HIDE));
    EXPECT_TRUE(eventually([&] { return windows->FindWindowA(QStringLiteral("VmxProbe"), QStringLiteral("B")) == b; }));
    EXPECT_TRUE(windows->ShowWindow(b, platform::SW_SHOWNORMAL));
    EXPECT_TRUE(windows->SetForegroundWindow(b));
    EXPECT_TRUE(eventually([&] { return windows->GetForegroundWindow() == b; }));
    EXPECT_FALSE(windows->IsZoomed(b));
}

// Old toolkits set no _NET_WM_PID; the X server still knows which local
// client made the window, so a stop entry naming the program matches.
TEST_F(WindowServiceTest, AWindowWithoutThePidPropertyBelongsToItsClientsProcess)
{
    const QString xmessage = QStandardPaths::findExecutable(QStringLiteral("xmessage"));
    if (xmessage.isEmpty())
        GTEST_SKIP() << "xmessage is not installed (x11-utils)";
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(session.environment());
    p->start(xmessage, { QStringLiteral("-name"), QStringLiteral("stopper"), QStringLiteral("止めて") });
    ASSERT_TRUE(p->waitForStarted());
    const auto pid = static_cast<std::uint32_t>(p->processId());
    probes.push_back(std::move(p));
    platform::Hwnd w = 0;
    ASSERT_TRUE(eventually([&] { return (w = windows->FindWindowA(QStringLiteral("Xmessage"), std::nullopt)) != 0; }));
    QProcess xprop;
    xprop.setProcessEnvironment(session.environment());
    xprop.start(QStringLiteral("xprop"), { QStringLiteral("-id"), QString::number(w), QStringLiteral("_NET_WM_PID") });
    if (xprop.waitForFinished()) {
        EXPECT_TRUE(xprop.readAllStandardOutput().contains("not found")) << "the window sets no _NET_WM_PID";
    }
    EXPECT_EQ(windows->GetWindowThreadProcessId(w), pid);
}

TEST(WindowServiceWithoutDisplay, AnswersNone)
{
    platform::X11WindowService windows(":999");
    EXPECT_EQ(windows.FindWindowA(std::nullopt, QStringLiteral("x")), 0u);
    EXPECT_EQ(windows.GetForegroundWindow(), 0u);
    EXPECT_FALSE(windows.ShowWindow(1, platform::SW_SHOWNORMAL));
    EXPECT_EQ(windows.GetClassNameA(platform::kScreenSaverWindow), QStringLiteral("WindowsScreenSaverClass"));
}

} // namespace
