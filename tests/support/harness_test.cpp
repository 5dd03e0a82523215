// SPDX-License-Identifier: MIT
// The harness itself: a private X session with a window manager, and a real
// message box found by title, class and owner, read and answered.
#include "support/qtgtest.h"
#include "support/x11session.h"
#include "support/xwindows.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace
{

TEST(Harness, AnswersARealMessageBoxOverX)
{
    testsupport::X11Session session;
    if (!session.start())
        GTEST_SKIP() << session.error().toStdString();
    testsupport::XWindows x(session.display());
    ASSERT_TRUE(x.connected());

    QProcess probe;
    probe.setProcessEnvironment(session.environment());
    probe.start(QStringLiteral(VELLUMAX_BIN_DIR "/vmx_msgbox_probe"), {});
    ASSERT_TRUE(probe.waitForStarted());

    const unsigned long owner = x.waitFor(QStringLiteral("Probe Owner"), QStringLiteral("VmxProbe"), 0, 15000);
    ASSERT_NE(owner, 0u);
    // A box with the right title but another owner is not the one.
    EXPECT_EQ(x.waitFor(QStringLiteral("確認"), QStringLiteral("VmxProbe"), 12345, 300), 0u);

    std::optional<QString> text
        = testsupport::answerMessageBox(x, QStringLiteral("確認"), QStringLiteral("VmxProbe"), owner, 7);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QStringLiteral("保存しますか？\r\n二行目"));
    ASSERT_TRUE(probe.waitForFinished(15000));
    EXPECT_EQ(probe.exitCode(), 7);
}

TEST(Harness, SessionsArePrivateAndStopCleanly)
{
    testsupport::X11Session a;
    testsupport::X11Session b(testsupport::X11Session::Options { QSize(640, 480), false, false });
    if (!a.start() || !b.start())
        GTEST_SKIP() << (a.error() + b.error()).toStdString();
    EXPECT_NE(a.display(), b.display());
    const QString display = b.display();
    b.stop();
    testsupport::XWindows gone(display);
    EXPECT_FALSE(gone.connected());
}

} // namespace
