// SPDX-License-Identifier: MIT
#include "support/eventually.h"
#include "support/x11session.h"
#include "support/xwindows.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace
{

// A floating strip under a real window manager: no taskbar or pager entry
// (asked again when it is mapped a second time), no focus, the other window
// still active, not kept above, at the place given before it was shown.
TEST(FloatingForm, StaysOffTaskbarAndPagerAndLeavesTheFocus)
{
    testsupport::X11Session session;
    if (!session.start())
        GTEST_SKIP() << session.error().toStdString();
    testsupport::XWindows x(session.display());
    ASSERT_TRUE(x.connected());
    QProcess probe;
    QProcessEnvironment env = session.environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(VELLUMAX_BIN_DIR "/vmx_toolkit_probe"), { QStringLiteral("floating") });
    ASSERT_TRUE(probe.waitForStarted());

    const QString cls = QStringLiteral("VmxToolkitProbe");
    const unsigned long owner = x.waitFor(QStringLiteral("Toolkit Owner"), cls, 0, 15000);
    ASSERT_NE(owner, 0u);
    ASSERT_TRUE(testsupport::eventually([&] { return x.activeWindow() == owner; }, 10000));
    const unsigned long strip = x.waitFor(QStringLiteral("Toolkit Strip"), cls, 0, 15000);
    ASSERT_NE(strip, 0u);

    const auto check = [&] {
        EXPECT_TRUE(testsupport::eventually(
            [&] {
                const QStringList states = x.states(strip);
                return states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))
                    && states.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER"));
            },
            5000))
            << x.states(strip).join(u' ').toStdString();
        EXPECT_FALSE(x.states(strip).contains(QStringLiteral("_NET_WM_STATE_ABOVE")));
        EXPECT_FALSE(x.acceptsInput(strip));
        EXPECT_EQ(x.position(strip), QPoint(300, 200));
        EXPECT_EQ(x.size(strip), QSize(100, 30));
        EXPECT_EQ(x.activeWindow(), owner);
    };
    check();
    ASSERT_TRUE(probe.waitForReadyRead(15000));
    EXPECT_EQ(probe.readAll().trimmed(), QByteArray("remapped"));
    ASSERT_TRUE(testsupport::eventually([&] { return x.isMapped(strip); }, 5000));
    check();
    probe.kill();
    probe.waitForFinished();
}

} // namespace
