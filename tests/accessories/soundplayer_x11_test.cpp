// SPDX-License-Identifier: MIT
// The sound player as a user meets it: the built program in a temporary
// program directory and prefix, on a private X server with openbox, driven
// by real clicks; a double-clicked file plays in a player process of ours.
#include "mainwindow/context.h"
#include "support/eventually.h"
#include "support/programruns.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"
#include "support/x11session.h"
#include "support/xwindows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace
{

// A menu bar of about this height: near enough to hit a button's middle.
constexpr int kMenuBarGuess = 22;

// A minute of 8-bit silence.
QByteArray silence()
{
    const QByteArray data(8000 * 60, char(128));
    QByteArray wave = "RIFF";
    auto put32 = [&wave](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wave.append(char((v >> (8 * i)) & 0xff));
    };
    put32(36 + quint32(data.size()));
    wave += "WAVEfmt ";
    put32(16);
    wave += QByteArray::fromHex("0100"
                                "0100"
                                "401f0000"
                                "401f0000"
                                "0100"
                                "0800");
    wave += "data";
    put32(quint32(data.size()));
    return wave + data;
}

// The players the process runs, by host process id.
QList<qint64> playersOf(qint64 parent)
{
    QList<qint64> players;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QByteArray stat = testsupport::readFile(QStringLiteral("/proc/%1/stat").arg(pid));
        const qsizetype close = stat.lastIndexOf(')');
        if (close < 0 || stat.mid(stat.indexOf('(') + 1, close - stat.indexOf('(') - 1) != "vellumax-play")
            continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields[0] != "Z" && fields[1].toLongLong() == parent)
            players << pid;
    }
    return players;
}

class SoundPlayerOnX : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!session.start())
            GTEST_SKIP() << session.error().toStdString();
        x = std::make_unique<testsupport::XWindows>(session.display());
        programDir = prefix.driveC() + QStringLiteral("/VELLUMAX");
        QDir().mkpath(programDir);
        for (const char* name : { "vellumax", "vellumax-play" })
            ASSERT_TRUE(QFile::copy(
                QStringLiteral(VELLUMAX_BIN_DIR "/") + QLatin1String(name), programDir + u'/' + QLatin1String(name)));
        prefix.writeFile(QStringLiteral("prefix/drive_c/SOUNDS/CHIME.WAV"), silence());
        // The main window's directory list goes there, and with it the
        // current directory, where the dialog's lists start.
        prefix.writeFile(
            QStringLiteral("prefix/drive_c/VELLUMAX/VELLUMAX.INI"), "[TIMEGAP]=0\r\n[READDIR]=C:\\SOUNDS\r\n");
    }

    testsupport::TempPrefix prefix;
    testsupport::X11Session session;
    std::unique_ptr<testsupport::XWindows> x;
    std::unique_ptr<testsupport::ProgramRuns> runs = std::make_unique<testsupport::ProgramRuns>(session);
    QString programDir;
};

TEST_F(SoundPlayerOnX, ADoubleClickedFilePlaysInAPlayerOfItsOwn)
{
    QProcess* program = runs->start(programDir + QStringLiteral("/vellumax"));
    const unsigned long main
        = testsupport::waitForWindow(*x, QStringLiteral("Vellumator 32"), mainwindow::kWindowClass);
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(testsupport::eventually([&] { return x->isMapped(main); }, 20000));
    ASSERT_TRUE(x->waitUntilDrawn(main));
    const qint64 pid = program->processId();
    EXPECT_TRUE(playersOf(pid).isEmpty());

    x->click(main, QPoint((6360 + 405) / 15, (3495 + 137) / 15 + kMenuBarGuess)); // Wav再生
    const unsigned long dialog = x->waitFor(QStringLiteral("WAVﾌｧｲﾙ 簡易再生"), mainwindow::kWindowClass, main, 20000);
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(testsupport::eventually([&] { return x->isMapped(dialog); }, 20000));
    ASSERT_TRUE(x->waitUntilDrawn(dialog));

    // The first (only) file of the list, double-clicked.
    const QPoint first((2760 + 600) / 15, 360 / 15 + 8);
    x->click(dialog, first);
    x->click(dialog, first);
    ASSERT_TRUE(testsupport::eventually([&] { return playersOf(pid).size() == 1; }, 10000)) << "no player started";
    const qint64 player = playersOf(pid).first();
    // The media framework stays in the player: the program's memory does not
    // grow with it.
    const QByteArray maps = testsupport::readFile(QStringLiteral("/proc/%1/maps").arg(pid));
    ASSERT_FALSE(maps.isEmpty());
    EXPECT_FALSE(maps.contains("libQt6Multimedia"));
    EXPECT_FALSE(maps.contains("libgst"));

    if (!QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty()) {
        const QString shots = QStringLiteral(VELLUMAX_BIN_DIR "/../screenshots");
        QDir().mkpath(shots);
        QProcess import;
        import.setProcessEnvironment(session.environment());
        import.start(QStringLiteral("import"),
            { QStringLiteral("-window"), QStringLiteral("root"), shots + QStringLiteral("/soundplayer.png") });
        import.waitForFinished(20000);
    }

    // Played again: the first player makes way for the second.
    x->click(dialog, first);
    x->click(dialog, first);
    ASSERT_TRUE(testsupport::eventually(
        [&] {
            const QList<qint64> now = playersOf(pid);
            return now.size() == 1 && now.first() != player;
        },
        10000));

    // The player ends with the program.
    const qint64 second = playersOf(pid).first();
    program->kill();
    program->waitForFinished(10000);
    EXPECT_TRUE(testsupport::eventually(
        [&] {
            const QByteArray stat = testsupport::readFile(QStringLiteral("/proc/%1/stat").arg(second));
            return stat.isEmpty() || stat.contains(") Z ");
        },
        10000));
}

} // namespace
