// SPDX-License-Identifier: MIT
// Putting pictures on the desktop through the main window: the 壁紙変更
// button in its source modes with the size rule, archive pictures and what
// stays of them, the tile box, erase and the emergency wallpaper. The real
// desktop service draws over a fake backend; the archiver is the built one.
#include "engine/wallpaperengine.h"
#include "platform/bitmapdecoder.h"
#include "platform/bmpbuilder.h"
#include "platform/desktopbackend.h"
#include "platform/registrystrings.h"
#include "settings/profilestrings.h"
#include "shell/programfixture.h"
#include "support/lzhbuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

namespace
{

// This is the pixel the tests expect wherever no wallpaper covers the desktop.
constexpr QRgb kTeal = 0xff008080;
// Two distinct colours let one pixel tell which of the two pictures is on the desktop.
const QRgb kSea = qRgb(20, 60, 200);
const QRgb kSun = qRgb(250, 160, 20);
const QString kPics = QStringLiteral("C:\\PICS");
const QString kSeaPath = QStringLiteral("C:\\PICS\\SEA.BMP");
const QString kTemp = QStringLiteral("C:\\WINDOWS\\TEMP\\");
// LastAppliedPath and the WIN.INI Wallpaper hold this value when no plain picture is applied.
const QString kNone = QStringLiteral("(なし)");
const QString kApplyTitle = QStringLiteral("壁紙表示切り替え");
const QString kTileTitle = QStringLiteral("タイル表示設定");
const QString kNextChange = QStringLiteral("この設定は次回壁紙変更時より有効です。");

// Builds a complete bitmap file of one colour from a QImage.
QByteArray bitmap(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return testsupport::BmpBuilder::fromImage(image);
}

// An archive of stored (-lh0-) members with level-0 headers.
QByteArray storedArchive(const QList<QPair<QByteArray, QByteArray>>& members)
{
    // This is the reflected CRC-16 that the LHA format stores for each member, computed bit by bit
    // over the member's data.
    const auto crc16 = [](const QByteArray& data) {
        quint16 crc = 0;
        for (const char c : data) {
            crc ^= static_cast<quint8>(c);
            for (int i = 0; i < 8; ++i)
                crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        }
        return crc;
    };
    // Appends the low `bytes` bytes of the value, little-endian.
    const auto put = [](QByteArray& out, quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(char((value >> (8 * i)) & 0xff));
    };
    QByteArray archive;
    // Stored members are not compressed. The packed and original sizes are the same, and the data
    // follows its header unchanged.
    for (const auto& [name, data] : members) {
        QByteArray body("-lh0-");
        put(body, quint32(data.size()), 4);
        put(body, quint32(data.size()), 4);
        // The upper half carries a DOS-format date (years counted from 1980 at bit 25, month at
        // bit 21, day at bit 16). The time of day in the lower half is zero.
        put(body, (18u << 25) | (1u << 21) | (2u << 16), 4); // 1998-01-02
        // Attribute 0x20 and header level 0 come first, then the name's length byte and the name.
        // Names longer than 255 bytes would not fit that byte.
        body.append(char(0x20)).append(char(0)).append(char(name.size())).append(name);
        put(body, crc16(data), 2);
        // The level-0 checksum is the low byte of the sum of the header bytes after the two
        // leading bytes. The first byte is the header's size, body.size().
        int sum = 0;
        for (const char c : body)
            sum += static_cast<quint8>(c);
        archive.append(char(body.size())).append(char(sum & 0xff)).append(body).append(data);
    }
    // A header size of zero ends the archive.
    return archive.append('\0');
}

// A returning user's settings in directory mode, unless `extra` says
// otherwise.
QByteArray normalSettings(const QByteArray& extra)
{
    // FILEMOD=ON is added only when `extra` names no FILEMOD of its own. With extra
    // "[FILEMOD]=OFF\r\n[PAPER01]=…" no ON line is written, and the run starts in list mode.
    return QByteArray("[FONTSET]=09\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF\r\n"
                      "[TIMEGAP]=5\r\n[READDIR]=C:\\WINDOWS\r\n")
        + (extra.contains("[FILEMOD]=") ? QByteArray() : QByteArray("[FILEMOD]=ON\r\n")) + extra;
}

class WallpaperTest : public ProgramFixture
{
protected:
    // sea.bmp is 10×6 and sun.bmp is 8×4. Both are smaller than the 64×48 minimum used below and
    // than the backend's screen, so a centred picture leaves the corner uncovered.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/sea.bmp"), bitmap(10, 6, kSea));
        prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/sun.bmp"), bitmap(8, 4, kSun));
    }

    // Starts a normal run on settings with these lines.
    mainwindow::Form1& start(const QByteArray& extra = {})
    {
        writeSettings(normalSettings(extra));
        program().start();
        // A start that did not finish as "OK" is reported here, while the form is still returned.
        EXPECT_EQ(program().state.StartupState, QStringLiteral("OK"));
        return program().form1;
    }
    // The same in the LZH directory mode, with the built archiver and
    // C:\ARC\PICS.LZH holding sea.bmp and sun.bmp.
    mainwindow::Form1& startWithArchive(const QByteArray& extra = {})
    {
        QFile built(QStringLiteral(VELLUMAX_BIN_DIR "/UNLHA32.DLL"));
        // EXPECT rather than ASSERT: a missing library leaves an empty copy, and the checks that
        // follow report the failure.
        EXPECT_TRUE(built.open(QIODevice::ReadOnly)) << "UNLHA32.DLL is not built";
        prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/SYSTEM32/UNLHA32.DLL"), built.readAll());
        prefix.writeFile(QStringLiteral("prefix/drive_c/ARC/PICS.LZH"),
            storedArchive({ { "sea.bmp", bitmap(10, 6, kSea) }, { "sun.bmp", bitmap(8, 4, kSun) } }));
        mainwindow::Form1& form1 = start("[LZHMODE]=ON\r\n" + extra);
        EXPECT_TRUE(form1.Option1[2]->value());
        (void)form1.Dir1->setPath(QStringLiteral("C:\\ARC"));
        form1.File1->setPattern(QStringLiteral("*.LZH"));
        (void)form1.File1->setPath(QStringLiteral("C:\\ARC"));
        form1.File1->setListIndex(0);
        // The names are listed in archive order, so pickMember(1) is sun.bmp.
        form1.List2->setItems({ QStringLiteral("sea.bmp"), QStringLiteral("sun.bmp") });
        return form1;
    }

    // What the browsing panes leave after the user picks a file or member.
    void pickFile(const QString& name)
    {
        // Text1 carries the directory and Text3 the name, as a click in the file pane leaves them.
        // Command1 is enabled because a pick enables it.
        mainwindow::Form1& form1 = program().form1;
        form1.Text1->setText(kPics);
        form1.Text3->setText(name);
        form1.Command1->setEnabled(true);
    }
    void pickMember(int index)
    {
        program().form1.List2->setListIndex(index);
        program().form1.Command1->setEnabled(true);
    }

    // The program's clock in seconds, which is the unit StartTime holds.
    int now() { return program().context.nowSecond(); }
    // The engine is found among form1's child objects.
    engine::WallpaperEngine& wallpapers() { return *program().form1.findChild<engine::WallpaperEngine*>(); }
    QString tile() const
    {
        return platform::RegReadString(
            *registry, QStringLiteral("Control Panel\\desktop"), QStringLiteral("TileWallPaper"));
    }
    QString winIniWallpaper() const
    {
        return settings::ReadProfileStringCut(*profile, QStringLiteral("Desktop"), QStringLiteral("Wallpaper"));
    }
    bool tempFileExists(const QString& name) const
    {
        return QFileInfo::exists(prefix.driveC() + QStringLiteral("/WINDOWS/TEMP/") + name);
    }
    // The desktop's pixel at a point of the last picture handed over.
    QRgb shownAt(int x, int y) const { return backend.shown.last().screen.pixel(x, y); }
    // A small centred picture covers the centre but not the corner. A corner pixel therefore tells
    // tiled from centred.
    QRgb shownCentre() const { return shownAt(backend.size.width() / 2, backend.size.height() / 2); }

    std::unique_ptr<platform::DesktopBackend> otherBackend;
};

TEST_F(WallpaperTest, DirectoryPictureByTheButtonWithTheSizeRule)
{
    prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/tall.bmp"), bitmap(10, 60, kSun));
    prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/broken.bmp"), "BM too short");
    // sea.bmp is 10×6 against the 64×48 minimum, short on both sides, so it tiles under either
    // rule.
    mainwindow::Form1& form1 = start("[SIZECHK]=ON\r\n[TILECHK]=OR\r\n[MIN_WID]=64\r\n[MIN_HEI]=48\r\n");
    settings::AppState& state = program().state;
    // StartTime at 0 with the clock 100 seconds on shows that the press restarts the countdown at
    // now().
    state.StartTime = 0;
    clock.advance(100);

    pickFile(QStringLiteral("SEA.BMP"));
    // Only the pointer shapes set by this press are compared: the hourglass and then the default.
    const qsizetype pointers = ui.pointerHistory().size();
    form1.Command1->press();
    ASSERT_EQ(backend.shown.size(), 1);
    EXPECT_TRUE(backend.shown.last().tiled);
    EXPECT_EQ(shownAt(0, 0), kSea);
    EXPECT_EQ(form1.Check1->value(), 1);
    EXPECT_EQ(tile(), QStringLiteral("1"));
    EXPECT_EQ(state.PendingTile, QStringLiteral("1"));
    EXPECT_EQ(state.AppliedTileValue, 1);
    EXPECT_EQ(state.PersistedTile, QStringLiteral("1"));
    EXPECT_EQ(state.LastAppliedPath, kSeaPath);
    EXPECT_EQ(winIniWallpaper(), kSeaPath);
    EXPECT_EQ(vellumaxKey("LastLzhWall"), QString());
    EXPECT_EQ(state.SettingsChanged, QStringLiteral("OFF")) << "the size rule's clicks change no setting";
    EXPECT_EQ(form1.tag(), QString());
    EXPECT_EQ(state.CountdownHold, QStringLiteral("OFF"));
    EXPECT_EQ(state.StartTime, now());
    EXPECT_EQ(ui.pointerHistory().mid(pointers), (QList<int> { toolkit::kPointerHourglass, toolkit::kPointerDefault }));

    // The tall picture is as wide as the minimum is not: tiled under OR.
    pickFile(QStringLiteral("tall.bmp"));
    form1.Command1->press();
    EXPECT_TRUE(backend.shown.last().tiled);

    // An unreadable picture is judged by the size read before.
    state.TileRule = QStringLiteral("AND");
    pickFile(QStringLiteral("broken.bmp"));
    form1.Command1->press();
    EXPECT_EQ(state.BitmapWidth, 10);
    EXPECT_EQ(state.BitmapHeight, 60);
    EXPECT_EQ(tile(), QStringLiteral("0"));
    EXPECT_EQ(form1.Check1->value(), 0);
    EXPECT_EQ(shownCentre(), kTeal) << "a bitmap the desktop cannot read leaves no wallpaper";
    EXPECT_TRUE(ui.shown().isEmpty()) << "and no message, as on Windows";
}

TEST_F(WallpaperTest, ListEntryAppliesItsOwnFlagAndPathUntrimmed)
{
    // PAPER01 is tiled and its path ends in two blanks. PAPER02 has only a flag.
    mainwindow::Form1& form1 = start("[FILEMOD]=OFF\r\n[PAPER01]=+C:\\PICS\\sun.bmp  \r\n[PAPER02]=-\r\n");
    settings::AppState& state = program().state;
    form1.List1->setItems({ state.Wallpapers.at(1).text(), state.Wallpapers.at(2).text() });
    form1.List1->setListIndex(0);
    form1.Command1->setEnabled(true);
    // The press applies the selected row 0.
    form1.Command1->press();
    ASSERT_EQ(backend.shown.size(), 1);
    EXPECT_EQ(shownAt(0, 0), kSun) << "tiled, and found although the path ends in blanks";
    EXPECT_EQ(tile(), QStringLiteral("1"));
    // The blanks stay part of the recorded path.
    EXPECT_EQ(state.LastAppliedPath, QStringLiteral("C:\\PICS\\sun.bmp  "));
    EXPECT_EQ(state.PersistedTile, QStringLiteral("1"));

    // An entry without a path names nothing to apply.
    form1.List1->setListIndex(1);
    form1.Command1->press();
    // The count of pictures handed over is still one.
    EXPECT_EQ(backend.shown.size(), 1);
}

// user.reg cannot be replaced (immutable, which holds for root too): the
// picture is still placed as its entry says, and what failed is the store,
// said so once, naming the file, never blamed on the picture.
TEST_F(WallpaperTest, AStoreThatCannotBeWrittenIsReportedAsSuchAndThePicturePlacedAsChosen)
{
    // The registry is set to "1" before the start, so placing the "-" entry centred requires a
    // write to the store that cannot be made.
    ASSERT_TRUE(platform::RegWriteString(
        *registry, QStringLiteral("Control Panel\\desktop"), QStringLiteral("TileWallPaper"), QStringLiteral("1")));
    mainwindow::Form1& form1
        = start("[FILEMOD]=OFF\r\n[PAPER01]=-C:\\PICS\\sea.bmp\r\n[PAPER02]=-C:\\PICS\\sun.bmp\r\n");
    const QString userReg = prefix.prefix() + QStringLiteral("/user.reg");
    QProcess chattr;
    chattr.start(QStringLiteral("chattr"), { QStringLiteral("+i"), userReg });
    // chattr exits non-zero without the rights or on a file system without the flag, and the test
    // is skipped there.
    if (!chattr.waitForFinished() || chattr.exitCode() != 0)
        GTEST_SKIP() << "chattr +i is not available here (needs root and a file system that has it)";
    // The destructor clears the flag again however the test ends, including a fatal assertion
    // returning early.
    struct Writable {
        QString path;
        ~Writable() { QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("-i"), path }); }
    } writable { userReg };

    // With row 1 selected the change goes on to row 0, sea.bmp.
    form1.List1->setListIndex(1);
    ui.answer(toolkit::kAnswerOk);
    program().context.ChangeWallpaper();
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.shown()[0].prompt.startsWith(QStringLiteral("壁紙の設定を保存できませんでした。\r\n")))
        << ui.shown()[0].prompt.toStdString();
    EXPECT_TRUE(ui.shown()[0].prompt.contains(QStringLiteral("user.reg"))) << ui.shown()[0].prompt.toStdString();
    EXPECT_FALSE(ui.shown()[0].prompt.contains(QStringLiteral("こわれている")));
    ASSERT_FALSE(backend.shown.isEmpty());
    EXPECT_EQ(shownAt(0, 0), kTeal) << "centred as the entry's flag says, not tiled";
    // kSeaPath.left(8) is "C:\PICS\", so the expected path keeps the entry's lower-case "sea.bmp".
    EXPECT_EQ(program().state.LastAppliedPath, kSeaPath.left(8) + QStringLiteral("sea.bmp"));

    // The next change fails the same way: told once per run.
    program().context.ChangeWallpaper();
    // The second failure adds no box.
    EXPECT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(shownAt(0, 0), kTeal);
}

struct WinIniCase {
    const char* name;
    const char* winIniOnArchive;
};
VMX_PRINTS_AS_NAME(WinIniCase)

class ArchivePicture : public WallpaperTest, public ::testing::WithParamInterface<WinIniCase>
{
};

TEST_P(ArchivePicture, IsShownAndItsTemporaryFileDeleted)
{
    // Only the "ON" case expects WIN.INI and the registry to follow the archive picture.
    const bool throughWinIni = QByteArray(GetParam().winIniOnArchive) == "ON";
    mainwindow::Form1& form1 = startWithArchive(QByteArray("[WIN_CHG]=") + GetParam().winIniOnArchive + "\r\n");
    settings::AppState& state = program().state;
    // The registry holds "0" when the start-up completes.
    ASSERT_EQ(tile(), QStringLiteral("0"));
    // Tiled from the next change on: the box's choice waits for the button.
    ui.answer(toolkit::kAnswerOk);
    // Ticking the box in the archive mode shows the box and stores the choice in PendingTile, but
    // draws nothing.
    form1.Check1->setValue(1);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().last().prompt, kNextChange);
    EXPECT_EQ(ui.shown().last().style, 64);
    EXPECT_EQ(ui.shown().last().title, kTileTitle);
    EXPECT_EQ(state.PendingTile, QStringLiteral("1"));
    EXPECT_TRUE(backend.shown.isEmpty());

    // Row 1 is sun.bmp.
    pickMember(1);
    form1.Command1->press();
    const QString extracted = kTemp + QStringLiteral("sun.bmp");
    ASSERT_EQ(backend.shown.size(), 1);
    EXPECT_TRUE(backend.shown.last().tiled);
    EXPECT_EQ(shownAt(0, 0), kSun);
    // The extracted file is deleted once it has been handed over. Its path remains in LastLzhWall
    // and ArchiveTempPath.
    EXPECT_FALSE(tempFileExists(QStringLiteral("sun.bmp")));
    EXPECT_EQ(vellumaxKey("LastLzhWall"), extracted);
    EXPECT_EQ(state.ArchiveTempPath, extracted);
    EXPECT_EQ(state.LastAppliedPath, kNone) << "only a plain picture is the last one applied";
    EXPECT_EQ(state.FromArchive, QStringLiteral("OFF"));
    EXPECT_EQ(state.AppliedTileValue, 1);
    if (throughWinIni) {
        EXPECT_EQ(winIniWallpaper(), extracted) << "a file that no longer exists, restored at the next start";
        EXPECT_EQ(tile(), QStringLiteral("1"));
    } else {
        EXPECT_EQ(winIniWallpaper(), kNone) << "WIN.INI keeps describing the last plain picture";
        EXPECT_EQ(tile(), state.PersistedTile);
        EXPECT_EQ(tile(), QStringLiteral("0"));
    }
}

INSTANTIATE_TEST_SUITE_P(WinIniOnArchive, ArchivePicture,
    ::testing::Values(WinIniCase { "Off", "OFF" }, WinIniCase { "On", "ON" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WallpaperTest, InTheArchiveModeTheTileBoxWaitsForTheStartUpToComplete)
{
    ASSERT_TRUE(platform::RegWriteString(
        *registry, QStringLiteral("Control Panel\\desktop"), QStringLiteral("TileWallPaper"), QStringLiteral("1")));
    // The registry's "1" is read during start-up. The box therefore ends ticked, with CurrentTile
    // "1", no pending value, no box shown and nothing drawn.
    mainwindow::Form1& form1 = startWithArchive();
    EXPECT_EQ(form1.Check1->value(), 1);
    EXPECT_EQ(program().state.CurrentTile, QStringLiteral("1"));
    EXPECT_EQ(program().state.PendingTile, QString()) << "set while the start-up ran: nothing pending";
    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_TRUE(backend.shown.isEmpty());
}

TEST_F(WallpaperTest, TheApplyStepDeletesOnlyWhatItExtracted)
{
    // keep.bmp sits in C:\WINDOWS, one level above the TEMP directory where members are extracted.
    prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/keep.bmp"), bitmap(4, 4, kSun));
    const QString keep = prefix.driveC() + QStringLiteral("/WINDOWS/keep.bmp");
    mainwindow::Form1& form1 = startWithArchive();

    // A member name that climbs out of TempDir: the archiver refuses it.
    form1.List2->setItems({ QStringLiteral("..\\keep.bmp") });
    pickMember(0);
    ui.answer(toolkit::kAnswerOk);
    form1.Command1->press();
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.shown().last().prompt.startsWith(QStringLiteral("書庫内ファイルの解凍に失敗しました。")));
    EXPECT_TRUE(QFileInfo::exists(keep));

    // Nor does the apply step itself delete it, whoever hands it over.
    const QString outside = kTemp + QStringLiteral("..\\keep.bmp");
    testing::internal::CaptureStderr();
    // Both callers are handed the climbing path directly. Each only prints a line naming keep.bmp
    // to stderr, and the file survives.
    for (const engine::ApplyCaller caller : { engine::ApplyCaller::Command1, engine::ApplyCaller::ChangeWallpaper })
        wallpapers().applyPicture({ outside, QStringLiteral("..\\keep.bmp") }, caller);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("keep.bmp"), std::string::npos);
    EXPECT_TRUE(QFileInfo::exists(keep));
    EXPECT_EQ(ui.shown().size(), 1) << "no message: nothing failed";

    // A directory picture is the user's, whatever an earlier list selection
    // left in FromArchive.
    program().state.FileMode = QStringLiteral("ON");
    program().state.LzhMode = QStringLiteral("OFF");
    program().state.FromArchive = QStringLiteral("ON");
    pickFile(QStringLiteral("SEA.BMP"));
    form1.Command1->press();
    EXPECT_EQ(shownCentre(), kSea);
    // The user's own picture stays after being applied.
    EXPECT_TRUE(QFileInfo::exists(prefix.driveC() + QStringLiteral("/PICS/sea.bmp")));
}

// A small archive whose member expands to more than any picture: the
// extraction's message at once, nothing shown, TEMP as it was (it once
// filled TEMP with gigabytes first).
TEST_F(WallpaperTest, AnArchiveBombIsRefusedBeforeItFillsTemp)
{
    // The member is 257 bytes over BitmapDecoder::kMaxFileBytes.
    prefix.writeFile(QStringLiteral("prefix/drive_c/ARC/BOMB.LZH"),
        testsupport::lzhBomb("bomb.bmp", quint32(platform::BitmapDecoder::kMaxFileBytes) + 257));
    // mine.txt is a file already in TEMP. The listing below, which includes hidden and system
    // entries, must find it alone.
    prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/TEMP/mine.txt"), "mine");
    mainwindow::Form1& form1 = startWithArchive();
    // BOMB.LZH sorts before PICS.LZH, so startWithArchive's row 0 is the bomb.
    ASSERT_EQ(form1.File1->fileName(), QStringLiteral("BOMB.LZH"));
    form1.List2->setItems({ QStringLiteral("bomb.bmp") });
    pickMember(0);
    ui.answer(toolkit::kAnswerOk);
    form1.Command1->press();
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().last().prompt,
        QStringLiteral("書庫内ファイルの解凍に失敗しました。\r\n環境変数 TMP or TEMP を確認して下さい。"));
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("LZH 表示"));
    EXPECT_TRUE(backend.shown.isEmpty());
    EXPECT_EQ(QDir(prefix.driveC() + QStringLiteral("/WINDOWS/TEMP"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("mine.txt") });
}

TEST_F(WallpaperTest, TheAutomaticChangesColumnOfTheApplyStep)
{
    start();
    settings::AppState& state = program().state;
    engine::WallpaperEngine& engine = wallpapers();
    // StartTime 0 with the clock 50 seconds on shows the restart at now().
    state.StartTime = 0;
    clock.advance(50);
    // For this caller, true means a picture was applied, and the pointer ends as the arrow.
    EXPECT_TRUE(engine.applyPicture({ kSeaPath }, engine::ApplyCaller::ChangeWallpaper));
    EXPECT_EQ(shownCentre(), kSea);
    EXPECT_EQ(state.LastAppliedPath, kSeaPath);
    EXPECT_EQ(state.StartTime, now());
    EXPECT_EQ(ui.pointerHistory().last(), toolkit::kPointerArrow);

    // The same path again: nothing, and the countdown is not restarted.
    clock.advance(50);
    // A repeated path returns false and draws nothing. StartTime stays 50 seconds behind now().
    EXPECT_FALSE(engine.applyPicture({ kSeaPath }, engine::ApplyCaller::ChangeWallpaper));
    EXPECT_EQ(backend.shown.size(), 1);
    EXPECT_EQ(state.StartTime, now() - 50);

    // An archive picture whose file the extraction did not leave: the
    // deletion fails, the change reports it and goes on.
    const QString gone = kTemp + QStringLiteral("gone.bmp");
    // The box's callback moves the clock 30 seconds. StartTime still equals now() afterwards, so
    // the restart comes after the box is answered.
    ui.answer(toolkit::kAnswerOk, [this] { clock.advance(30); });
    testing::internal::CaptureStderr();
    EXPECT_TRUE(engine.applyPicture({ gone, QStringLiteral("gone.bmp") }, engine::ApplyCaller::ChangeWallpaper));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("gone.bmp"), std::string::npos);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().last().prompt,
        gone + QStringLiteral(" がこわれている可能性があります。\r\nファイルを確認して下さい。"));
    EXPECT_EQ(ui.shown().last().style, 48);
    EXPECT_EQ(ui.shown().last().title, kApplyTitle);
    EXPECT_EQ(state.LastAppliedPath, gone) << "the automatic change records every path";
    EXPECT_EQ(state.ArchiveTempPath, gone);
    EXPECT_EQ(state.StartTime, now());
    EXPECT_EQ(ui.pointerHistory().last(), toolkit::kPointerArrow);

    // The button has no failure path of its own: it carries on quietly.
    testing::internal::CaptureStderr();
    // The same call from Command1 prints to stderr, shows no box, and leaves the default pointer.
    engine.applyPicture({ gone, QStringLiteral("gone.bmp") }, engine::ApplyCaller::Command1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("gone.bmp"), std::string::npos);
    EXPECT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.pointerHistory().last(), toolkit::kPointerDefault);
}

TEST_F(WallpaperTest, TileBoxInDirectoryModeRedrawsAtOnce)
{
    mainwindow::Form1& form1 = start();
    settings::AppState& state = program().state;
    pickFile(QStringLiteral("SEA.BMP"));
    form1.Command1->press();
    ASSERT_EQ(backend.shown.size(), 1);
    // A 10×6 picture with no size rule is centred.
    EXPECT_FALSE(backend.shown.last().tiled);

    // Each click redraws the wallpaper once, tiled or centred.
    for (const int box : { 1, 0, 1 }) {
        const qsizetype before = backend.shown.size();
        form1.Check1->setValue(box);
        ASSERT_EQ(backend.shown.size(), before + 1) << box;
        EXPECT_EQ(backend.shown.last().tiled, box == 1);
        EXPECT_EQ(tile(), QString::number(box));
        EXPECT_EQ(state.AppliedTileValue, box);
        EXPECT_EQ(state.CurrentTile, QString::number(box));
    }
    EXPECT_EQ(state.TileChecked, QStringLiteral("ON"));
    EXPECT_EQ(state.SettingsChanged, QStringLiteral("ON"));
    EXPECT_EQ(winIniWallpaper(), kSeaPath);

    // Clicked while minimised: only the flags follow.
    form1.setWindowState(toolkit::WindowState::Minimized);
    form1.Check1->setValue(0);
    EXPECT_EQ(state.CurrentTile, QStringLiteral("0"));
    form1.setWindowState(toolkit::WindowState::Normal);
    const qsizetype drawn = backend.shown.size();
    // Set by code back to its state at the last application: no redraw.
    form1.Check1->setValue(1);
    EXPECT_EQ(backend.shown.size(), drawn);
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(WallpaperTest, TileBoxWhileAnArchivePictureIsShownWaitsForTheButton)
{
    // A stored LastLzhWall makes the start treat an archive picture as shown, which
    // ArchiveTempPath reflects.
    ASSERT_TRUE(settings::WriteVellumaxKey(*profile, settings::kLastLzhWall, kTemp + QStringLiteral("old.bmp")).ok());
    mainwindow::Form1& form1 = start();
    settings::AppState& state = program().state;
    ASSERT_EQ(state.ArchiveTempPath, kTemp + QStringLiteral("old.bmp"));

    // The box's callback moves the clock 20 seconds. StartTime equal to now() afterwards shows the
    // countdown restarted after the box closed.
    ui.answer(toolkit::kAnswerOk, [this] { clock.advance(20); });
    state.StartTime = now();
    form1.Check1->setValue(1);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().last().prompt, QStringLiteral("ＬＺＨファイルが表示された状態の場合\r\n") + kNextChange);
    EXPECT_EQ(ui.shown().last().style, 64);
    EXPECT_EQ(ui.shown().last().title, kTileTitle);
    EXPECT_EQ(state.StartTime, now()) << "the time the box was open does not count";
    EXPECT_EQ(state.PendingTile, QStringLiteral("1"));
    EXPECT_TRUE(backend.shown.isEmpty());
    EXPECT_EQ(tile(), QStringLiteral("0"));

    // The next picture the button applies is tiled.
    pickFile(QStringLiteral("SEA.BMP"));
    // The button takes the pending "1" and clears the archive path.
    form1.Command1->press();
    EXPECT_TRUE(backend.shown.last().tiled);
    EXPECT_EQ(tile(), QStringLiteral("1"));
    EXPECT_EQ(state.ArchiveTempPath, QString());
}

TEST_F(WallpaperTest, EraseAsksAndForgetsTheArchivePicture)
{
    mainwindow::Form1& form1 = startWithArchive("[WIN_CHG]=ON\r\n");
    settings::AppState& state = program().state;
    pickMember(0);
    form1.Command1->press();
    ASSERT_EQ(vellumaxKey("LastLzhWall"), kTemp + QStringLiteral("sea.bmp"));
    const qsizetype drawn = backend.shown.size();

    // Cancel leaves the picture, the enabled button and the member selection as they were.
    ui.answer(toolkit::kAnswerCancel);
    form1.Command14->press();
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().last().prompt, QStringLiteral("現在表示されている壁紙を消去します。\r\nよろしいですか？"));
    EXPECT_EQ(ui.shown().last().style, 33);
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("壁紙消去"));
    EXPECT_EQ(backend.shown.size(), drawn);
    EXPECT_TRUE(form1.Command1->enabled());
    EXPECT_EQ(form1.List2->listIndex(), 0);

    // OK draws the desktop without a picture and resets the selection and the button. It also
    // clears both records of the archive picture.
    ui.answer(toolkit::kAnswerOk);
    form1.Command14->press();
    EXPECT_EQ(backend.shown.size(), drawn + 1);
    EXPECT_EQ(shownCentre(), kTeal);
    EXPECT_EQ(state.LastAppliedPath, kNone);
    EXPECT_EQ(winIniWallpaper(), kNone);
    EXPECT_FALSE(form1.Command1->enabled());
    EXPECT_EQ(form1.List2->listIndex(), -1);
    EXPECT_EQ(state.CountdownHold, QStringLiteral("OFF"));
    // Nothing left for the next start to put back.
    EXPECT_EQ(state.ArchiveTempPath, QString());
    EXPECT_EQ(vellumaxKey("LastLzhWall"), QString());
}

TEST_F(WallpaperTest, EmergencyWallpaperAndBack)
{
    mainwindow::Form1& form1 = start();
    settings::AppState& state = program().state;
    (void)form1.File1->setPath(kPics);
    pickFile(QStringLiteral("SEA.BMP"));
    form1.Command1->press();
    // File1 row 0 is selected so the emergency change can be seen clearing it to -1.
    form1.File1->setListIndex(0);

    // Neither Wall_Emg nor vmx_emg.bmp: no wallpaper, tiled.
    program().context.ApplyEmergencyWallpaper(false);
    EXPECT_EQ(shownCentre(), kTeal);
    EXPECT_EQ(winIniWallpaper(), kNone);
    EXPECT_EQ(tile(), QStringLiteral("1"));
    EXPECT_EQ(vellumaxKey("Emg_Tile"), QStringLiteral("1"));
    EXPECT_EQ(state.LastAppliedPath, kSeaPath);
    EXPECT_EQ(form1.File1->listIndex(), -1);

    // Back to the picture the user chose, as the tile box says.
    program().context.ApplyEmergencyWallpaper(true);
    EXPECT_EQ(shownCentre(), kSea);
    EXPECT_FALSE(backend.shown.last().tiled);
    EXPECT_EQ(tile(), QStringLiteral("0"));
    EXPECT_EQ(winIniWallpaper(), kSeaPath);
    EXPECT_EQ(form1.File1->fileName(), QStringLiteral("sea.bmp"));
    EXPECT_EQ(state.CountdownHold, QStringLiteral("OFF"));

    // The shipped vmx_emg.bmp beside the program, centred as Emg_Tile says.
    QFile shipped(QStringLiteral(VELLUMAX_BIN_DIR "/vmx_emg.bmp"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << "vmx_emg.bmp is not in the build";
    const QByteArray emergency = shipped.readAll();
    prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/vmx_emg.bmp"), emergency);
    // Emg_Tile "0" centres the emergency picture.
    ASSERT_TRUE(settings::WriteVellumaxKey(*profile, settings::kEmgTile, QStringLiteral("0")).ok());
    program().context.ApplyEmergencyWallpaper(false);
    EXPECT_EQ(winIniWallpaper(), QStringLiteral("C:\\VELLUMAX\\vmx_emg.bmp"));
    EXPECT_FALSE(backend.shown.last().tiled);
    // The shipped picture is decoded here, so the check does not rely on what it looks like.
    const QImage expected = QImage::fromData(emergency, "BMP");
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(shownCentre(), expected.pixel(expected.width() / 2, expected.height() / 2));
    EXPECT_EQ(vellumaxKey("Emg_Tile"), QStringLiteral("0"));

    // Wall_Emg is taken as it is; a picture the desktop cannot read is no
    // wallpaper, without a message.
    ASSERT_TRUE(settings::WriteVellumaxKey(*profile, settings::kWallEmg, QStringLiteral("C:\\NOWHERE.BMP")).ok());
    // The Wall_Emg path is written to WIN.INI as given, although no such file exists.
    program().context.ApplyEmergencyWallpaper(false);
    EXPECT_EQ(winIniWallpaper(), QStringLiteral("C:\\NOWHERE.BMP"));
    EXPECT_EQ(shownCentre(), kTeal);
    EXPECT_TRUE(ui.shown().isEmpty());

    // In the LZH directory mode there is nothing to restore.
    state.LzhMode = QStringLiteral("ON");
    const qsizetype drawn = backend.shown.size();
    program().context.ApplyEmergencyWallpaper(true);
    EXPECT_EQ(backend.shown.size(), drawn);
}

TEST_F(WallpaperTest, AFailingDesktopIsReportedOncePerRunAndNeverInAQuietOne)
{
    backend.failure = QStringLiteral("xfconf-query: exit status 1: no channel");
    mainwindow::Form1& form1 = start();
    pickFile(QStringLiteral("SEA.BMP"));
    // One OK is queued. Two presses each print the backend's failure, but only the first shows a
    // box.
    ui.answer(toolkit::kAnswerOk);
    testing::internal::CaptureStderr();
    form1.Command1->press();
    form1.Command1->press();
    const QString printed = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(printed.count(QStringLiteral("no channel")), 2) << printed.toStdString();
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.shown().last().prompt.contains(QStringLiteral("no channel")));
    EXPECT_EQ(ui.shown().last().style, 48);
    EXPECT_EQ(ui.shown().last().title, kApplyTitle);
    EXPECT_EQ(program().state.LastAppliedPath, kSeaPath) << "the program goes on";

    // A second program started with /S prints the failure to stderr but shows no box, so the count
    // stays at one.
    env.line = QStringLiteral("/S");
    shell::MainProgram silent(*services);
    silent.start();
    ASSERT_FALSE(silent.ended());
    silent.form1.Text1->setText(kPics);
    silent.form1.Text3->setText(QStringLiteral("SEA.BMP"));
    silent.form1.Command1->setEnabled(true);
    testing::internal::CaptureStderr();
    silent.form1.Command1->press();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no channel"), std::string::npos);
    EXPECT_EQ(ui.shown().size(), 1);
}

TEST_F(WallpaperTest, TheNoneDesktopLeavesThePictureInDesktopPng)
{
    // The "none" backend writes the desktop to desktop.png in the prefix, where the test reads it
    // back. The centre holds sea.bmp, the corner has no picture, and no box is shown.
    auto made = platform::makeDesktopBackend(QStringLiteral("none"), QString());
    ASSERT_TRUE(made.ok()) << made.error().toStdString();
    otherBackend = std::move(made.value());
    useDesktopBackend(*otherBackend);
    mainwindow::Form1& form1 = start();
    pickFile(QStringLiteral("SEA.BMP"));
    form1.Command1->press();
    const QImage png(prefix.prefix() + QStringLiteral("/desktop.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.pixel(png.width() / 2, png.height() / 2), kSea);
    EXPECT_EQ(png.pixel(0, 0), kTeal);
    EXPECT_TRUE(ui.shown().isEmpty());
}

} // namespace
