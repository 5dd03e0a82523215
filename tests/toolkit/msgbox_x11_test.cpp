// SPDX-License-Identifier: MIT
#include "support/eventually.h"
#include "support/qtgtest.h"
#include "support/x11session.h"
#include "support/xwindows.h"

#include <QProcess>
#include <QStandardPaths>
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
    EXPECT_EQ(probe.readAllStandardOutput().trimmed().toInt(), c.press);
}

INSTANTIATE_TEST_SUITE_P(Styles, RealBoxOverX,
    ::testing::Values(XBoxCase { "Exclamation48", 48, "1", 1 }, XBoxCase { "OkCancel33", 33, "1,2", 2 },
        XBoxCase { "YesNoCancel35", 35, "6,7,2", 6 }, XBoxCase { "YesNo36", 36, "6,7", 7 }),
    [](const auto& info) { return std::string(info.param.name); });

// The Motif hints' functions field (the second of five longs), as xprop
// prints the property; -1 when the window has none.
long motifFunctions(const QProcessEnvironment& env, unsigned long window)
{
    QProcess xprop;
    xprop.setProcessEnvironment(env);
    xprop.start(
        QStringLiteral("xprop"), { QStringLiteral("-id"), QString::number(window), QStringLiteral("_MOTIF_WM_HINTS") });
    if (!xprop.waitForFinished())
        return -1;
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    const qsizetype eq = out.indexOf(u'=');
    const QStringList fields = eq < 0 ? QStringList() : out.mid(eq + 1).split(u',');
    bool ok = false;
    const long functions = fields.size() >= 2 ? fields[1].trimmed().toLong(&ok, 0) : -1;
    return ok ? functions : -1;
}

// Dialogs under a real window manager: transient for their owner, of the
// dialog type, never maximised, and with Motif hints that offer no minimise.
// Openbox offers minimise on every dialog whatever the hints say; it then
// minimises the owner with it, and the dialog comes back with the owner, so
// a modal dialog is never lost.
TEST(RealDialogOverX, BelongsToItsOwnerAndIsNeverLost)
{
    struct Case {
        QStringList arguments;
        QString title;
    };
    const Case cases[] = {
        { { QStringLiteral("dialog") }, QStringLiteral("Toolkit Dialog") },
        { { QStringLiteral("36"), QStringLiteral("はい いいえ"), QStringLiteral("続けますか？") },
            QStringLiteral("はい いいえ") },
        { { QStringLiteral("48"), QStringLiteral("注意"), QStringLiteral("一行") }, QStringLiteral("注意") },
    };
    testsupport::X11Session session;
    if (!session.start())
        GTEST_SKIP() << session.error().toStdString();
    testsupport::XWindows x(session.display());
    ASSERT_TRUE(x.connected());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        QProcess probe;
        QProcessEnvironment env = session.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(VELLUMAX_BIN_DIR "/vmx_toolkit_probe"), c.arguments);
        ASSERT_TRUE(probe.waitForStarted());
        const QString cls = QStringLiteral("VmxToolkitProbe");
        const unsigned long owner = x.waitFor(QStringLiteral("Toolkit Owner"), cls, 0, 15000);
        ASSERT_NE(owner, 0u);
        const unsigned long dialog = x.waitFor(c.title, cls, owner, 15000);
        ASSERT_NE(dialog, 0u) << "transient for the owner";
        EXPECT_TRUE(x.atoms(dialog, "_NET_WM_WINDOW_TYPE").contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG")))
            << x.atoms(dialog, "_NET_WM_WINDOW_TYPE").join(u' ').toStdString();
        long functions = -1;
        EXPECT_TRUE(testsupport::eventually(
            [&] {
                functions = motifFunctions(session.environment(), dialog);
                return functions > 0 && !(functions & (8 | 16)) && (functions & 4);
            },
            5000))
            << "Motif functions " << functions;
        QStringList allowed;
        EXPECT_TRUE(testsupport::eventually(
            [&] {
                allowed = x.atoms(dialog, "_NET_WM_ALLOWED_ACTIONS");
                return allowed.contains(QStringLiteral("_NET_WM_ACTION_MOVE"))
                    && !allowed.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ"))
                    && !allowed.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_VERT"));
            },
            5000))
            << allowed.join(u' ').toStdString();

        // Minimised anyhow (by the window manager's own means): the owner
        // goes with it, and comes back with it.
        const QString wmctrl = QStandardPaths::findExecutable(QStringLiteral("wmctrl"));
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (!wmctrl.isEmpty() && !xdotool.isEmpty()) {
            QProcess minimise;
            minimise.setProcessEnvironment(session.environment());
            minimise.start(xdotool, { QStringLiteral("windowminimize"), QString::number(dialog) });
            minimise.waitForFinished();
            EXPECT_TRUE(testsupport::eventually([&] { return !x.isMapped(dialog) && !x.isMapped(owner); }, 5000))
                << "the owner is minimised with its dialog";
            QProcess restore;
            restore.setProcessEnvironment(session.environment());
            restore.start(wmctrl, { QStringLiteral("-i"), QStringLiteral("-a"), QString::number(owner) });
            restore.waitForFinished();
            EXPECT_TRUE(testsupport::eventually([&] { return x.isMapped(dialog) && x.isMapped(owner); }, 5000))
                << "the dialog comes back with its owner";
        }
        probe.kill();
        probe.waitForFinished();
    }
}

} // namespace
