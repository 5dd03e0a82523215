// SPDX-License-Identifier: MIT
#include "platform/textcodec.h"
#include "settings/settingsfile.h"
#include "settings/wallpaperentry.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace
{

using settings::AppState;
using settings::SettingsMarks;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class SettingsTest : public ::testing::Test
{
protected:
    // Members are built in declaration order: path, prefix, files. The prefix therefore exists
    // before files takes its world.
    SettingsTest()
        : files(prefix.world())
    {
    }
    // This is the host path of the same file that path names in DOS form.
    QString hostPath() const { return prefix.driveC() + QStringLiteral("/VELLUMAX/VELLUMAX.INI"); }
    void writeSettings(const QByteArray& bytes) const
    {
        prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/VELLUMAX.INI"), bytes);
    }
    const QString path = QStringLiteral("C:\\VELLUMAX\\VELLUMAX.INI");
    testsupport::TempPrefix prefix;
    platform::DosFiles files;
};

// A field of the state (or the marks) as text, for the table below.
QString field(const AppState& s, const SettingsMarks& m, const QString& name)
{
    auto join = [](const auto& list) {
        QStringList out;
        for (const QString& t : list)
            out << t;
        return out.join(u'|');
    };
    if (name == u"FontName")
        return s.FontName;
    if (name == u"FontSize")
        return QString::number(s.FontSize);
    if (name == u"ChangeInterval")
        return QString::number(s.ChangeInterval);
    if (name == u"CaptureDelay")
        return QString::number(s.CaptureDelay);
    if (name == u"MinWidth")
        return QString::number(s.MinWidth);
    if (name == u"FileMode")
        return s.FileMode;
    if (name == u"LzhMode")
        return s.LzhMode;
    if (name == u"RandomMode")
        return s.RandomMode;
    if (name == u"StartupChange")
        return s.StartupChange;
    if (name == u"StartIconized")
        return s.StartIconized;
    if (name == u"HideIcon")
        return s.HideIcon;
    if (name == u"DropEnabled")
        return s.DropEnabled;
    if (name == u"CountdownOnIcon")
        return s.CountdownOnIcon;
    if (name == u"TrayIcon")
        return s.TrayIcon;
    if (name == u"TileRule")
        return s.TileRule;
    if (name == u"ReadDir")
        return s.ReadDir;
    // This gives the length rather than the text, so the megabyte case compares a short number.
    if (name == u"ReadDirLength")
        return QString::number(s.ReadDir.size());
    if (name == u"BitmapEditor")
        return s.BitmapEditor;
    if (name == u"WaveEditor")
        return s.WaveEditor;
    if (name == u"OptionNames")
        return join(s.OptionNames);
    if (name == u"OptionFiles")
        return join(s.OptionFiles);
    if (name == u"StopWindows")
        return join(s.StopWindows);
    if (name == u"WallpaperCount")
        return QString::number(s.Wallpapers.count());
    if (name == u"Wallpapers") {
        QStringList out;
        for (const auto& e : s.Wallpapers.entries())
            out << e.text();
        return out.join(u'|');
    }
    if (name == u"LastWallpaper")
        return s.Wallpapers.isEmpty() ? QString() : s.Wallpapers.at(s.Wallpapers.count()).text();
    if (name == u"Marks") {
        QStringList out;
        // The marks are listed in this fixed order, and only those that are set appear.
        const std::pair<const char*, bool> all[]
            = { { "ICONST", m.ICONST }, { "DROPOK", m.DROPOK }, { "WINCHG", m.WINCHG }, { "HIDEICON", m.HIDEICON },
                  { "SIZECHECK", m.SIZECHECK }, { "MAXCHG", m.MAXCHG }, { "JIKAN", m.JIKAN },
                  { "STCHANGE", m.STCHANGE }, { "wintask", m.wintask }, { "applyTrayIcon", m.applyTrayIcon } };
        for (const auto& [n, on] : all) {
            if (on)
                out << QString::fromLatin1(n);
        }
        return out.join(u',');
    }
    return u"<unknown field "_qs + name + u'>';
}

struct LoadCase {
    const char* name;
    QByteArray file;
    std::vector<std::pair<const char*, QString>> expected;
};
VMX_PRINTS_AS_NAME(LoadCase)

class LoadRules : public SettingsTest, public ::testing::WithParamInterface<LoadCase>
{
};

// Only the fields a case lists are compared, and the load itself must succeed.
TEST_P(LoadRules, LinesToFields)
{
    writeSettings(GetParam().file);
    AppState state;
    platform::Result<SettingsMarks> marks = settings::LoadSettings(files, path, state);
    ASSERT_TRUE(marks.ok()) << marks.error().toStdString();
    for (const auto& [name, value] : GetParam().expected)
        EXPECT_EQ(field(state, marks.value(), QString::fromLatin1(name)), value) << name;
}

const QString kMsGothic = u"ＭＳ ゴシック"_qs;
const QString kDefaultOptions = u"ｵﾌﾟｼｮﾝ1|ｵﾌﾟｼｮﾝ2|ｵﾌﾟｼｮﾝ3|ｵﾌﾟｼｮﾝ4|ｵﾌﾟｼｮﾝ5"_qs;

// Worked examples from the table: "[FONTSET]=20Arial" keeps Arial but resets the size to 9.
// PAPER01 and PAPER03 produce a filled [PAPER02]=+ whatever their order. Numbers round half to
// even: 2.5 gives 2 and 3.5 gives 4, while "abc" gives 0. A value too large is ignored, keeping
// the earlier 5. TIMEGAP -1 becomes 0 and forces ST_CHNG to ON. Keys in another case are ignored.
// Invalid UTF-8 is read as code page 932.
INSTANTIATE_TEST_SUITE_P(Table, LoadRules,
    ::testing::Values(LoadCase { "FontSizeAndName", "[FONTSET]=12Arial\r\n",
                          { { "FontSize", u"12"_qs }, { "FontName", u"Arial"_qs } } },
        LoadCase {
            "FontSizeOutOfRange", "[FONTSET]=20Arial\r\n", { { "FontSize", u"9"_qs }, { "FontName", u"Arial"_qs } } },
        LoadCase { "FontSizeAlone", "[FONTSET]=09\r\n", { { "FontSize", u"9"_qs }, { "FontName", kMsGothic } } },
        LoadCase { "PaperGapFilled", "[PAPER01]=+C:\\A.BMP\r\n[PAPER03]=-C:\\B.BMP\r\n",
            { { "Wallpapers", u"[PAPER01]=+C:\\A.BMP|[PAPER02]=+|[PAPER03]=-C:\\B.BMP"_qs } } },
        LoadCase { "PaperGapReversed", "[PAPER03]=-C:\\B.BMP\r\n[PAPER01]=+C:\\A.BMP\r\n",
            { { "Wallpapers", u"[PAPER01]=+C:\\A.BMP|[PAPER02]=+|[PAPER03]=-C:\\B.BMP"_qs } } },
        LoadCase { "Paper00AndPaper1", "[PAPER00]=+C:\\A.BMP\r\n[PAPER1]=+C:\\A.BMP\r\n",
            { { "Wallpapers", u"[PAPER01]=+"_qs } } },
        LoadCase { "Paper99Alone", "[PAPER99]=-C:\\Z.BMP\r\n",
            { { "WallpaperCount", u"99"_qs }, { "LastWallpaper", u"[PAPER99]=-C:\\Z.BMP"_qs } } },
        LoadCase { "PaperBeyond99Ignored", "[PAPER-1]=+A\r\n[PAPERAB]=+B\r\n", { { "WallpaperCount", u"0"_qs } } },
        LoadCase { "CommaPathWhole", "[PAPER01]=+C:\\My,Pics\\a.bmp\r\n",
            { { "Wallpapers", u"[PAPER01]=+C:\\My,Pics\\a.bmp"_qs } } },
        LoadCase { "LaterLineWins", "[TIMEGAP]=5\r\n[PAPER01]=+A\r\n[TIMEGAP]=7\r\n[PAPER01]=-B\r\n",
            { { "ChangeInterval", u"7"_qs }, { "Wallpapers", u"[PAPER01]=-B"_qs } } },
        LoadCase { "StartupChangeEmptyIsOn", "[ST_CHNG]=\r\n",
            { { "StartupChange", u"ON"_qs }, { "Marks", u"STCHANGE"_qs } } },
        LoadCase { "StartupChangeCompareIsExact", "[ST_CHNG]=off\r\n", { { "StartupChange", u"ON"_qs } } },
        LoadCase { "StartupChangeOff", "[ST_CHNG]=OFF\r\n", { { "StartupChange", u"OFF"_qs }, { "Marks", u""_qs } } },
        LoadCase { "TileRuleLowerAndIsOr", "[TILECHK]=and\r\n", { { "TileRule", u"OR"_qs } } },
        LoadCase { "TileRuleAnd", "[TILECHK]=AND\r\n", { { "TileRule", u"AND"_qs } } },
        LoadCase { "Option0NameIsOption1", "[OP0NAME]=Editor\r\n[OP2NAME]=Paint\r\n[OP7NAME]=Seven\r\n",
            { { "OptionNames", u"ｵﾌﾟｼｮﾝ1|Paint|ｵﾌﾟｼｮﾝ3|ｵﾌﾟｼｮﾝ4|ｵﾌﾟｼｮﾝ5"_qs } } },
        LoadCase { "OptionFilesDigitRules", "[OP1NAME]=Mine\r\n[OPXFILE]=x.exe\r\n[OP5FILE]=y.exe\r\n[OP9FILE]=z\r\n",
            { { "OptionNames", u"Mine|ｵﾌﾟｼｮﾝ2|ｵﾌﾟｼｮﾝ3|ｵﾌﾟｼｮﾝ4|ｵﾌﾟｼｮﾝ5"_qs },
                { "OptionFiles", u"x.exe||||y.exe"_qs } } },
        LoadCase { "StopWindowPositions", "[STPWIN7]=NOTEPAD\r\n[STPWINx]=ZERO\r\n[STPWIN12]=BAD\r\n[STPWIN2]=CALC\r\n",
            { { "StopWindows", u"ZERO||CALC|||NOTEPAD"_qs } } },
        LoadCase { "EditorsBlank", "[BMPEDIT]=   \r\n[WAVEDIT]=\r\n",
            { { "BitmapEditor", u"PBRUSH.EXE"_qs }, { "WaveEditor", u"SOUNDREC.EXE"_qs } } },
        LoadCase { "IntervalMinusOne", "[TIMEGAP]=-1\r\n[ST_CHNG]=OFF\r\n",
            { { "ChangeInterval", u"0"_qs }, { "StartupChange", u"ON"_qs }, { "Marks", u"STCHANGE"_qs } } },
        LoadCase { "NumbersHalvesToEven", "[TIMEGAP]= 2.5\r\n[CAP_RUG]=3.5sec\r\n[MIN_WID]=abc\r\n",
            { { "ChangeInterval", u"2"_qs }, { "CaptureDelay", u"4"_qs }, { "MinWidth", u"0"_qs } } },
        LoadCase { "HugeNumberIgnored", "[TIMEGAP]=5\r\n[TIMEGAP]=99999999999\r\n[CAP_RUG]=1e400\r\n",
            { { "ChangeInterval", u"5"_qs }, { "CaptureDelay", u"1"_qs } } },
        LoadCase { "FlagsEmptyOffOtherKept", "[ICON_ST]=\r\n[HIDEICO]=on\r\n[DROP_OK]=ON\r\n",
            { { "StartIconized", u"OFF"_qs }, { "HideIcon", u"on"_qs }, { "DropEnabled", u"ON"_qs },
                { "Marks", u"DROPOK"_qs } } },
        LoadCase { "IconTimeAndTray", "[ICOTIME]=yes\r\n[MAINWIN]=ON\r\n",
            { { "CountdownOnIcon", u"OFF"_qs }, { "TrayIcon", u"ON"_qs }, { "Marks", u"wintask,applyTrayIcon"_qs } } },
        LoadCase {
            "TrayOffStillApplied", "[MAINWIN]=\r\n", { { "TrayIcon", u"OFF"_qs }, { "Marks", u"applyTrayIcon"_qs } } },
        LoadCase { "ModesAsReadThenNormalised", "[FILEMOD]=OFF\r\n[LZHMODE]=\r\n[RNDMODE]=on\r\n",
            { { "FileMode", u"OFF"_qs }, { "LzhMode", u"OFF"_qs }, { "RandomMode", u"OFF"_qs } } },
        LoadCase { "KeysInOtherCaseIgnored", "[timegap]=5\r\n[Paper01]=+A\r\n",
            { { "ChangeInterval", u"0"_qs }, { "WallpaperCount", u"0"_qs } } },
        LoadCase { "Cp932FromJapaneseWindows",
            "[READDIR]=C:\\\x95\xC7\x8E\x86\r\n[FONTSET]=10\x82\x6c\x82\x72 \x96\xbe\x92\xa9\r\n",
            { { "ReadDir", u"C:\\壁紙"_qs }, { "FontName", u"ＭＳ 明朝"_qs }, { "FontSize", u"10"_qs } } },
        LoadCase { "BinaryGarbage", QByteArray("\x00\x01\xFF\xFE\x80\r\n[TIMEGAP]=5\r\n\x00\x00[CAP_RUG]=2\r\n", 37),
            { { "ChangeInterval", u"5"_qs }, { "CaptureDelay", u"1"_qs } } },
        LoadCase { "ByteOrderMark", "\xEF\xBB\xBF[TIMEGAP]=5\r\n", { { "ChangeInterval", u"5"_qs } } },
        LoadCase { "CrOnlyAndLfOnly", "[TIMEGAP]=5\r[CAP_RUG]=3\n[MIN_WID]=4",
            { { "ChangeInterval", u"5"_qs }, { "CaptureDelay", u"3"_qs }, { "MinWidth", u"4"_qs } } },
        LoadCase { "MegabyteLine", "[READDIR]=" + QByteArray(1024 * 1024, 'x') + "\r\n[TIMEGAP]=5\r\n",
            { { "ReadDirLength", QString::number(1024 * 1024) }, { "ChangeInterval", u"5"_qs } } },
        LoadCase { "MissingLinesKeepDefaults", "",
            { { "FileMode", u"ON"_qs }, { "TileRule", u"OR"_qs }, { "CaptureDelay", u"1"_qs },
                { "OptionNames", kDefaultOptions }, { "WaveEditor", u"SNDREC32.EXE"_qs } } }),
    [](const auto& info) { return std::string(info.param.name); });

// The normal form of a first start with three wallpapers: 37 lines, then the list.
QByteArray normalForm()
{
    // The fixed 37 lines come first, each ending in CRLF. The PAPERnn list, when there is one,
    // follows after them.
    return QStringLiteral("[FONTSET]=09ＭＳ ゴシック\r\n"
                          "[TIMEGAP]=0\r\n"
                          "[FILEMOD]=ON\r\n"
                          "[LZHMODE]=OFF\r\n"
                          "[RNDMODE]=OFF\r\n"
                          "[ST_CHNG]=OFF\r\n"
                          "[ICON_ST]=OFF\r\n"
                          "[HIDEICO]=OFF\r\n"
                          "[WIN_CHG]=OFF\r\n"
                          "[SIZECHK]=OFF\r\n"
                          "[MAX_CHG]=OFF\r\n"
                          "[ICOTIME]=OFF\r\n"
                          "[MAINWIN]=OFF\r\n"
                          "[CNT_TOP]=0\r\n"
                          "[CNT_LFT]=0\r\n"
                          "[TILECHK]=OR\r\n"
                          "[CAP_RUG]=1\r\n"
                          "[MIN_WID]=0\r\n"
                          "[MIN_HEI]=0\r\n"
                          "[READDIR]=C:\\WINDOWS\r\n"
                          "[OP1NAME]=ｵﾌﾟｼｮﾝ1\r\n"
                          "[OP1FILE]=\r\n"
                          "[OP2NAME]=ｵﾌﾟｼｮﾝ2\r\n"
                          "[OP2FILE]=\r\n"
                          "[OP3NAME]=ｵﾌﾟｼｮﾝ3\r\n"
                          "[OP3FILE]=\r\n"
                          "[OP4NAME]=ｵﾌﾟｼｮﾝ4\r\n"
                          "[OP4FILE]=\r\n"
                          "[OP5NAME]=ｵﾌﾟｼｮﾝ5\r\n"
                          "[OP5FILE]=\r\n"
                          "[BMPEDIT]=PBRUSH.EXE\r\n"
                          "[WAVEDIT]=SNDREC32.EXE\r\n"
                          "[STPWIN1]=\r\n"
                          "[STPWIN2]=\r\n"
                          "[STPWIN3]=\r\n"
                          "[STPWIN4]=\r\n"
                          "[STPWIN5]=\r\n")
        .toUtf8();
}

TEST_F(SettingsTest, FirstStartSavesThirtySevenLinesInOrder)
{
    // The directory is made here, since writeSettings, which would create it, is not called in
    // this test.
    QDir().mkpath(prefix.driveC() + u"/VELLUMAX"_qs);
    AppState state;
    state.ReadDir = u"C:\\WINDOWS"_qs;
    state.SettingsChanged = u"ON"_qs;
    // SaveSettings writes the normal form and, on success, sets SettingsChanged to OFF.
    platform::Status saved = settings::SaveSettings(files, path, state);
    ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    EXPECT_EQ(readAll(hostPath()), normalForm());
    EXPECT_EQ(readAll(hostPath()).count("\r\n"), 37);
    EXPECT_EQ(state.SettingsChanged, u"OFF"_qs);
}

TEST_F(SettingsTest, NormalFormRoundTripsByteForByte)
{
    QByteArray file = normalForm();
    // These edits change values but keep every line in its place, so a load followed by a save
    // must reproduce the file exactly.
    file.replace("[TIMEGAP]=0", "[TIMEGAP]=15").replace("[ST_CHNG]=OFF", "[ST_CHNG]=ON");
    file.replace("[OP2FILE]=", "[OP2FILE]=C:\\TOOLS\\VIEW.EXE /S").replace("[STPWIN3]=", "[STPWIN3]=NOTEPAD.EXE");
    // The appended list covers a non-ASCII path, a comma inside a path, and an entry with a flag
    // but no picture.
    file += "[PAPER01]=+C:\\WINDOWS\\壁紙.BMP\r\n[PAPER02]=-C:\\My,Pics\\WALL.LZH\r\n[PAPER03]=+\r\n";
    writeSettings(file);
    AppState state;
    ASSERT_TRUE(settings::LoadSettings(files, path, state).ok());
    ASSERT_TRUE(settings::SaveSettings(files, path, state).ok());
    // The files are compared as text so that a mismatch prints readable lines.
    EXPECT_EQ(QString::fromUtf8(readAll(hostPath())), QString::fromUtf8(file));
}

TEST_F(SettingsTest, DamagedFileSavesInNormalForm)
{
    // Lines of other prefixes, [DROP_OK], stop-window position 0, options 6 to
    // 9 disappear; empty positions are filled; the old line order is dropped.
    writeSettings("[PAPER02]=-C:\\B.BMP\r\n"
                  "junk line\r\n"
                  "[DROP_OK]=ON\r\n"
                  "[STPWIN0]=GONE\r\n"
                  "[OP6NAME]=Six\r\n"
                  "[TIMEGAP]=-1\r\n"
                  "[READDIR]=C:\\WINDOWS\r\n");
    AppState state;
    ASSERT_TRUE(settings::LoadSettings(files, path, state).ok());
    ASSERT_TRUE(settings::SaveSettings(files, path, state).ok());
    // TIMEGAP -1 turns ST_CHNG to ON, as in the IntervalMinusOne case. The missing PAPER01 is
    // filled as "+" ahead of PAPER02.
    QByteArray expected = normalForm();
    expected.replace("[ST_CHNG]=OFF", "[ST_CHNG]=ON");
    expected += "[PAPER01]=+\r\n[PAPER02]=-C:\\B.BMP\r\n";
    EXPECT_EQ(QString::fromUtf8(readAll(hostPath())), QString::fromUtf8(expected));
}

TEST_F(SettingsTest, EmptyCaptionsRefilledWindowPositionsWithFraction)
{
    AppState state;
    state.OptionNames[2] = QString();
    state.MiniTop = 1234.5;
    state.MiniLeft = -15;
    // SettingsLines fills an empty option caption with its default both in the output line and in
    // the state itself.
    const QStringList lines = settings::SettingsLines(state);
    ASSERT_EQ(lines.size(), 37);
    // Line indices count from 0, so index 13 is the fourteenth line. The fraction 1234.5 is kept
    // rather than rounded.
    EXPECT_EQ(lines[13], u"[CNT_TOP]=1234.5"_qs);
    EXPECT_EQ(lines[14], u"[CNT_LFT]=-15"_qs);
    EXPECT_EQ(lines[24], u"[OP3NAME]=ｵﾌﾟｼｮﾝ3"_qs);
    EXPECT_EQ(state.OptionNames[2], u"ｵﾌﾟｼｮﾝ3"_qs);
}

TEST_F(SettingsTest, FailedSaveKeepsTheOldFileAndReportsWhy)
{
    writeSettings(normalForm());
    AppState state;
    state.ReadDir = QString(4096, u'x'); // bigger than the file-size limit below
    state.SettingsChanged = u"ON"_qs;
    // A full disk, as the kernel reports it to a process over its file-size limit.
    struct rlimit old {
    };
    getrlimit(RLIMIT_FSIZE, &old);
    // SIGXFSZ is ignored, so a write past the size limit fails with an error instead of killing
    // the test process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 2048;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    platform::Status s = settings::SaveSettings(files, path, state);
    // The limit and handler are restored before any check, so a failed expectation cannot leave
    // them in force.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(u"VELLUMAX.INI"_qs)) << s.error().toStdString();
    // A failed save leaves SettingsChanged ON, so the settings still count as unsaved.
    EXPECT_EQ(state.SettingsChanged, u"ON"_qs);
    EXPECT_EQ(readAll(hostPath()), normalForm());
    // The failed save left no temporary file beside the settings file.
    EXPECT_TRUE(QDir(prefix.driveC() + u"/VELLUMAX"_qs).entryList({ u"*.tmp"_qs }).isEmpty());
}

TEST_F(SettingsTest, MissingFileIsAnError)
{
    AppState state;
    // A missing file fails the load, and the error names VELLUMAX.INI.
    platform::Result<SettingsMarks> r = settings::LoadSettings(files, path, state);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(u"VELLUMAX.INI"_qs)) << r.error().toStdString();
}

// Every reader of a list line goes through the entry: lines as the list
// editor and hand-edited files leave them.
TEST(WallpaperEntryReaders, EachPartOfALine)
{
    struct Case {
        QString line;
        bool picture;
        QChar flag;
        QString path;
        bool archive;
        bool keyIntact;
    };
    // The cases cover a trailing space kept in the path, an archive suffix matched in any case, a
    // flag with no picture, no flag at all, and two damaged keys whose flag and path are still
    // read.
    const std::vector<Case> cases {
        { QStringLiteral("[PAPER01]=+C:\\A.BMP"), true, u'+', QStringLiteral("C:\\A.BMP"), false, true },
        { QStringLiteral("[PAPER02]=-C:\\SET.LZH "), true, u'-', QStringLiteral("C:\\SET.LZH "), true, true },
        { QStringLiteral("[PAPER03]=-c:\\set.Lzh"), true, u'-', QStringLiteral("c:\\set.Lzh"), true, true },
        { QStringLiteral("[PAPER04]=+"), false, u'+', QString(), false, true },
        { QStringLiteral("[PAPER05]="), false, QChar(), QString(), false, true },
        { QStringLiteral("[PAPERx6]=+C:\\A.BMP"), true, u'+', QStringLiteral("C:\\A.BMP"), false, false },
        { QStringLiteral("[PAPER07]]+C:\\A.BMP"), true, u'+', QStringLiteral("C:\\A.BMP"), false, false },
    };
    for (const Case& c : cases) {
        const settings::WallpaperEntry entry(c.line);
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(entry.hasPicture(), c.picture);
        EXPECT_EQ(entry.flag(), c.flag);
        EXPECT_EQ(entry.hasFlag(), !c.flag.isNull());
        EXPECT_EQ(entry.tiled(), c.flag == u'+');
        EXPECT_EQ(entry.path(), c.path);
        EXPECT_EQ(entry.isArchive(), c.archive);
        EXPECT_EQ(entry.keyIntact(), c.keyIntact);
        // Key, flag and path joined back together give the original line exactly, so splitting a
        // line never loses or changes a character.
        EXPECT_EQ(entry.key() + (entry.hasFlag() ? QString(entry.flag()) : QString()) + entry.path(), c.line);
    }
}

TEST(WallpaperEntryReaders, EditsKeepTheOtherParts)
{
    const settings::WallpaperEntry a(QStringLiteral("[PAPER01]=+C:\\A.BMP"));
    const settings::WallpaperEntry b(QStringLiteral("[PAPER02]=-C:\\B.LZH"));
    // Each edit replaces one part and keeps the others. withPictureOf copies both the flag and the
    // path of the other entry.
    EXPECT_EQ(a.withFlag(u'-').text(), QStringLiteral("[PAPER01]=-C:\\A.BMP"));
    EXPECT_EQ(a.withPath(QStringLiteral("D:\\X.RLE")).text(), QStringLiteral("[PAPER01]=+D:\\X.RLE"));
    EXPECT_EQ(a.withPictureOf(b).text(), QStringLiteral("[PAPER01]=-C:\\B.LZH"));
    EXPECT_EQ(b.withPictureOf(a).text(), QStringLiteral("[PAPER02]=+C:\\A.BMP"));
    EXPECT_EQ(a.keyAndFlag(), QStringLiteral("[PAPER01]=+"));
    // Renumbering keeps a hand-typed "]" where the key's "=" ought to be;
    // a new key replaces the whole of it.
    const settings::WallpaperEntry typed(QStringLiteral("[PAPER07]]+C:\\A.BMP"));
    EXPECT_EQ(typed.withNumber(3).text(), QStringLiteral("[PAPER03]]+C:\\A.BMP"));
    EXPECT_EQ(typed.withKey(3).text(), QStringLiteral("[PAPER03]=+C:\\A.BMP"));
}

} // namespace
