// SPDX-License-Identifier: MIT
// The sound call and its player process, with no sound device: the player's
// --probe mode says whether the media framework took a file.
#include "platform/soundservice.h"
#include "support/eventually.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

// The player executable named by the build as VMX_PLAYER.
const QString kPlayer = QStringLiteral(VMX_PLAYER);

// The field order differs from the file's: writeWave writes tag, channels, rate, bytesPerSecond,
// blockAlign, bits, then extra.
struct WaveFormat {
    quint16 tag;
    quint16 channels;
    quint32 rate;
    quint16 bits;
    quint16 blockAlign;
    quint32 bytesPerSecond;
    QByteArray extra;
};

// Little-endian, low byte first: 0x1234 becomes the bytes 0x34, 0x12.
void put16(QByteArray& out, quint16 v) { out.append(char(v & 0xff)).append(char(v >> 8)); }

void put32(QByteArray& out, quint32 v)
{
    put16(out, quint16(v & 0xffff));
    put16(out, quint16(v >> 16));
}

// A RIFF WAVE file whose data chunk says `dataBytes`; the data is silence
// (zeros; 8-bit PCM centres on 128), written sparse past the header.
void writeWave(const QString& path, const WaveFormat& f, qint64 dataBytes)
{
    QByteArray fmt;
    put16(fmt, f.tag);
    put16(fmt, f.channels);
    put32(fmt, f.rate);
    put32(fmt, f.bytesPerSecond);
    put16(fmt, f.blockAlign);
    put16(fmt, f.bits);
    fmt += f.extra;
    // The RIFF size counts everything after its own 8 bytes. For plain PCM the fmt body is 16
    // bytes, so head is 4+8+16+8 = 36 bytes and the file header is 44 bytes.
    QByteArray head = "WAVEfmt ";
    put32(head, quint32(fmt.size()));
    head += fmt;
    head += "data";
    put32(head, quint32(dataBytes));
    QByteArray riff = "RIFF";
    put32(riff, quint32(head.size() + dataBytes));
    riff += head;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(riff);
    // Only 8-bit data gets explicit 128s, capped at 1 MiB; the rest, and all data of other depths,
    // is the zero fill from resize.
    if (f.bits == 8)
        file.write(QByteArray(static_cast<int>(qMin<qint64>(dataBytes, 1 << 20)), char(128)));
    ASSERT_TRUE(file.resize(riff.size() + dataBytes));
}

WaveFormat pcm(quint16 channels, quint32 rate, quint16 bits)
{
    // For example, pcm(2, 48000, 24) gives a 6-byte block and 288000 bytes per second, so 6 *
    // 24000 data bytes last 500 ms.
    const quint16 align = quint16(channels * bits / 8);
    return { 1, channels, rate, bits, align, rate * align, {} };
}

// IMA ADPCM, 256-byte blocks of 505 samples.
WaveFormat imaAdpcm()
{
    // The extra bytes are a size of 2 followed by 505 samples per block; bytesPerSecond is 8000 *
    // 256 / 505 = 4055 in integer arithmetic.
    QByteArray extra;
    put16(extra, 2);
    put16(extra, 505);
    return { 0x11, 1, 8000, 4, 256, 8000 * 256 / 505, extra };
}

struct Probe {
    int exitCode;
    QString output;
};

// Waits up to 30 s, then kills the player and reports exit code -1; stderr is dropped and stdout
// trimmed.
Probe probe(const QString& file)
{
    QProcess player;
    player.setStandardErrorFile(QProcess::nullDevice());
    player.start(kPlayer, { QStringLiteral("--probe"), file });
    if (!player.waitForFinished(30000)) {
        player.kill();
        player.waitForFinished();
        return { -1, QStringLiteral("timed out") };
    }
    return { player.exitCode(), QString::fromUtf8(player.readAllStandardOutput()).trimmed() };
}

// A missing /proc entry counts as gone, and so does a zombie.
bool processGone(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return true;
    // An orphan that was killed stays a zombie until its new parent reaps it.
    return status.readAll().contains("State:\tZ");
}

struct PlayerCase {
    const char* name;
    WaveFormat format;
    qint64 dataBytes;
    qint64 durationMs; // 0: any length the decoder makes of it
};
VMX_PRINTS_AS_NAME(PlayerCase)

class PlayerTakes : public ::testing::TestWithParam<PlayerCase>
{
};

TEST_P(PlayerTakes, EveryKindOfWave)
{
    const PlayerCase& c = GetParam();
    testsupport::TempPrefix prefix;
    const QString path = prefix.root() + QStringLiteral("/sound.wav");
    writeWave(path, c.format, c.dataBytes);
    const Probe result = probe(path);
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    ASSERT_TRUE(result.output.startsWith(QStringLiteral("playing "))) << result.output.toStdString();
    // "playing " is 8 characters; the rest is read as milliseconds.
    const qint64 duration = result.output.mid(8).toLongLong();
    if (c.durationMs == 0)
        EXPECT_GT(duration, 0);
    else
        EXPECT_NEAR(duration, c.durationMs, c.durationMs / 50 + 2);
}

// sparse70MiB: 73400320 bytes at 176400 bytes per second is 416101 ms. over2GiB: 2147483647 - 44 =
// 2147483603, rounded down to a 4-byte block gives 2147483600 bytes, or 12173943 ms.
INSTANTIATE_TEST_SUITE_P(SoundPlayer, PlayerTakes,
    ::testing::Values(PlayerCase { "pcm8", pcm(1, 8000, 8), 8000, 1000 },
        PlayerCase { "pcm24", pcm(2, 48000, 24), 6 * 24000, 500 }, PlayerCase { "imaAdpcm", imaAdpcm(), 256 * 16, 0 },
        // Larger than a 32-bit player's 64 MiB limit; sparse, so cheap.
        PlayerCase { "sparse70MiB", pcm(2, 44100, 16), 70LL << 20, (70LL << 20) * 1000 / (44100 * 4) },
        // Data over 2 GiB once kept the framework walking the file for many
        // minutes: the first 2 GiB play (the whole blocks that fit beside
        // the 44-byte header).
        PlayerCase { "over2GiB", pcm(2, 44100, 16), 0x90000000LL, ((0x7fffffffLL - 44) & ~3LL) * 1000 / (44100 * 4) }),
    [](const auto& info) { return std::string(info.param.name); });

// Text named .wav makes the probe exit with 1 and a line starting "refused".
TEST(SoundPlayer, RefusesWhatIsNotSound)
{
    testsupport::TempPrefix prefix;
    prefix.writeFile(QStringLiteral("text.wav"), QByteArray("not a sound\r\n").repeated(20));
    const Probe result = probe(prefix.root() + QStringLiteral("/text.wav"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.output.startsWith(QStringLiteral("refused"))) << result.output.toStdString();
}

class SoundServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        prefix.world();
        dir = prefix.driveC() + QStringLiteral("/SOUNDS/");
        // writeWave's QFile does not create directories, so SOUNDS has to exist before the waves
        // are written.
        prefix.writeFile(QStringLiteral("prefix/drive_c/SOUNDS/.keep"), {});
        // LONG lasts 60 s (8000 bytes per second); SHORT is 1600 bytes, so 200 ms.
        writeWave(dir + QStringLiteral("LONG.WAV"), pcm(1, 8000, 8), 8000 * 60);
        writeWave(dir + QStringLiteral("SHORT.WAV"), pcm(1, 8000, 8), 1600);
    }

    testsupport::TempPrefix prefix;
    QString dir;
};

TEST_F(SoundServiceTest, AsyncReturnsAtOnceAndANewSoundOrNothingEndsTheOld)
{
    platform::PlayerSoundService sound(prefix.world(), kPlayer);
    // No player runs before the first call.
    EXPECT_EQ(sound.playerProcessId(), 0);
    ASSERT_TRUE(sound.sndPlaySoundA(QStringLiteral("C:\\SOUNDS\\LONG.WAV"), platform::SND_ASYNC));
    const qint64 first = sound.playerProcessId();
    ASSERT_NE(first, 0);

    // The same file named in other letter case starts a new player, and the earlier one must be
    // gone.
    ASSERT_TRUE(sound.sndPlaySoundA(QStringLiteral("c:\\sounds\\long.wav"), platform::SND_ASYNC));
    const qint64 second = sound.playerProcessId();
    EXPECT_NE(second, 0);
    EXPECT_NE(second, first);
    EXPECT_TRUE(processGone(first));

    // An empty name stops playback, succeeds and leaves no player.
    EXPECT_TRUE(sound.sndPlaySoundA(QString(), platform::SND_ASYNC));
    EXPECT_EQ(sound.playerProcessId(), 0);
    EXPECT_TRUE(processGone(second));
}

TEST_F(SoundServiceTest, SyncWaitsForTheEnd)
{
    platform::PlayerSoundService sound(prefix.world(), kPlayer);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(sound.sndPlaySoundA(QStringLiteral("C:\\SOUNDS\\SHORT.WAV"), platform::SND_SYNC));
    EXPECT_EQ(sound.playerProcessId(), 0);
    // SHORT lasts 200 ms, so a sync call that waited for the end takes at least 150 ms.
    EXPECT_GE(timer.elapsed(), 150);
    prefix.writeFile(QStringLiteral("prefix/drive_c/SOUNDS/TEXT.WAV"), "plain text");
    EXPECT_FALSE(sound.sndPlaySoundA(QStringLiteral("C:\\SOUNDS\\TEXT.WAV"), platform::SND_SYNC));
}

TEST_F(SoundServiceTest, MissingOrNotARegularFileIsRefused)
{
    platform::PlayerSoundService sound(prefix.world(), kPlayer);
    ASSERT_EQ(mkfifo(QFile::encodeName(dir + QStringLiteral("PIPE.WAV")).constData(), 0600), 0);
    // A missing file, an unknown drive, a FIFO and a directory are each refused in both modes,
    // with no player left behind.
    for (const char* path : { "C:\\SOUNDS\\MISSING.WAV", "Q:\\X.WAV", "C:\\SOUNDS\\PIPE.WAV", "C:\\SOUNDS" }) {
        for (unsigned int flags : { platform::SND_ASYNC, platform::SND_SYNC }) {
            EXPECT_FALSE(sound.sndPlaySoundA(QString::fromUtf8(path), flags)) << path;
            EXPECT_EQ(sound.playerProcessId(), 0) << path;
        }
    }
    // A player path that does not exist makes even a valid file fail.
    platform::PlayerSoundService noPlayer(prefix.world(), prefix.root() + QStringLiteral("/no-such-player"));
    EXPECT_FALSE(noPlayer.sndPlaySoundA(QStringLiteral("C:\\SOUNDS\\SHORT.WAV"), platform::SND_ASYNC));
}

// A process that starts a player and dies without any clean-up: its player
// ends with it.
TEST_F(SoundServiceTest, PlayerEndsWithItsParent)
{
    QProcess parent;
    parent.setStandardErrorFile(QProcess::nullDevice());
    parent.start(QStringLiteral(VELLUMAX_BIN_DIR "/vmx_sound_child"), { kPlayer, dir + QStringLiteral("LONG.WAV") });
    ASSERT_TRUE(parent.waitForFinished(30000));
    ASSERT_EQ(parent.exitCode(), 0);
    const QString output = QString::fromUtf8(parent.readAllStandardOutput());
    const qsizetype at = output.indexOf(QStringLiteral("player="));
    ASSERT_GE(at, 0) << output.toStdString();
    // "player=" is 7 characters; the process id runs up to the end of that line.
    const qint64 player = output.mid(at + 7).section(u'\n', 0, 0).toLongLong();
    ASSERT_GT(player, 0);
    // Allows up to 5000 ms for the orphaned player to end; a survivor is killed so that it does
    // not outlive the test.
    EXPECT_TRUE(testsupport::eventually([&] { return processGone(player); }, 5000));
    if (!processGone(player))
        kill(static_cast<pid_t>(player), SIGKILL);
}

} // namespace
