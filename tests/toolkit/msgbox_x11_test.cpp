// SPDX-License-Identifier: MIT
#include "support/qtgtest.h"
#include "support/x11session.h"
#include "support/xwindows.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace
{

// The real box over X, as the end-to-end tests meet it: found by its exact
// title, the program's window class and its owner; its prompt and buttons
// published; the pressed button's classic answer code returned.
struct XBoxCase {
    const char* name;
    int style;
    const char* codes; // the published buttons' codes, left to right
    int press;
};
VMX_PRINTS_AS_NAME(XBoxCase)

class RealBoxOverX : public ::testing::TestWithParam<XBoxCase>
{
};

TEST_P(RealBoxOverX, IsFoundReadAndAnswered)
{
    const XBoxCase& c = GetParam();
    testsupport::X11Session session;
    if (!session.start())
        GTEST_SKIP() << session.error().toStdString();
    testsupport::XWindows x(session.display());
    ASSERT_TRUE(x.connected());

    const QString title = QStringLiteral("ドライブ選択");
    const QString prompt = QStringLiteral("一行目\r\n二行目");
    QProcess probe;
    QProcessEnvironment env = session.environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(VELLUMAX_BIN_DIR "/vmx_toolkit_probe"), { QString::number(c.style), title, prompt });
    ASSERT_TRUE(probe.waitForStarted());

    const QString cls = QStringLiteral("VmxToolkitProbe");
    const unsigned long owner = x.waitFor(QStringLiteral("Toolkit Owner"), cls, 0, 15000);
    ASSERT_NE(owner, 0u);
    const unsigned long box = x.waitFor(title, cls, owner, 15000);
    ASSERT_NE(box, 0u);
    std::optional<testsupport::XWindows::DialogInfo> info;
    for (int i = 0; i < 100 && !(info = x.dialog(box)); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->text, prompt);
    QStringList codes;
    for (const auto& b : info->buttons)
        codes << QString::number(b.code);
    EXPECT_EQ(codes.join(u','), QString::fromUtf8(c.codes));

    ASSERT_TRUE(x.press(box, c.press));
    ASSERT_TRUE(probe.waitForFinished(15000));
    EXPECT_EQ(probe.exitCode(), c.press);
}

INSTANTIATE_TEST_SUITE_P(Styles, RealBoxOverX,
    ::testing::Values(XBoxCase { "Exclamation48", 48, "1", 1 }, XBoxCase { "OkCancel33", 33, "1,2", 2 },
        XBoxCase { "YesNoCancel35", 35, "6,7,2", 6 }, XBoxCase { "YesNo36", 36, "6,7", 7 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
