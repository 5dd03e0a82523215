// SPDX-License-Identifier: MIT
// A real drag over X: files dragged from another program onto a form that
// takes files arrive as DOS paths, blanks and Japanese names whole.
#include "support/eventually.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"
#include "support/x11session.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace
{

// Runs xdotool in the test's X session and returns its trimmed output. A run that has not finished
// within 20 seconds gives an empty string, which the window searches below then fail on.
QString xdotool(const testsupport::X11Session& session, const QStringList& arguments)
{
    QProcess p;
    p.setProcessEnvironment(session.environment());
    p.start(QStringLiteral("xdotool"), arguments);
    if (!p.waitForFinished(20000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST(RealDrag, DroppedFilesArriveAsDosPaths)
{
    testsupport::X11Session session;
    // Without a usable X server the test is skipped, not failed, and the session's reason is
    // reported.
    if (!session.start())
        GTEST_SKIP() << session.error().toStdString();
    testsupport::TempPrefix prefix;
    prefix.world();
    // One name has a blank and a Japanese character and the other is a plain upper-case name. The
    // target must report both of them whole, as DOS paths under C:.
    prefix.writeFile(QStringLiteral("prefix/drive_c/My Pictures/海 1.BMP"), "BM");
    prefix.writeFile(QStringLiteral("prefix/drive_c/B.RLE"), "BM");
    const QString probe = QStringLiteral(VELLUMAX_BIN_DIR "/vmx_drop_probe");

    QProcess target, source;
    for (QProcess* p : { &target, &source })
        p->setProcessEnvironment(session.environment());
    // Both probes run in the session's environment. xdotool search --sync below waits until each
    // titled window is visible, so starting them needs no extra wait.
    target.start(probe, { QStringLiteral("target"), prefix.prefix() });
    source.start(probe,
        { QStringLiteral("source"), prefix.driveC() + QStringLiteral("/My Pictures/海 1.BMP"),
            prefix.driveC() + QStringLiteral("/B.RLE") });
    // The anchored pattern matches only a window whose title is exactly "Drop Target", not one
    // that merely contains it.
    const QString to = xdotool(session,
        { QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
            QStringLiteral("^Drop Target$") });
    const QString from = xdotool(session,
        { QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
            QStringLiteral("^Drop Source$") });
    ASSERT_FALSE(to.isEmpty());
    ASSERT_FALSE(from.isEmpty());

    // Press on the source, move over the target in steps, release there.
    QStringList drag { QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), from,
        QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("mousedown"), QStringLiteral("1") };
    // The pointer reaches the target in four moves with pauses between them, so the drag sees the
    // pointer enter the target and move over it before the button is released there.
    for (int step : { 20, 60, 100, 140 })
        drag << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mousemove")
             << QStringLiteral("--window") << to << QString::number(step) << QString::number(step);
    drag << QStringLiteral("sleep") << QStringLiteral("0.4") << QStringLiteral("mouseup") << QStringLiteral("1");
    xdotool(session, drag);

    // The target probe ends after its first drop, so its exit shows that a drop arrived. Its
    // output lines are the DOS paths, expected in the order the files were dragged.
    ASSERT_TRUE(target.waitForFinished(20000)) << "no drop arrived";
    EXPECT_EQ(QString::fromUtf8(target.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
        (QStringList { QStringLiteral("C:\\My Pictures\\海 1.BMP"), QStringLiteral("C:\\B.RLE") }));
    // The source stays open after its drag, so it is killed and reaped here.
    source.kill();
    source.waitForFinished();
}

} // namespace
