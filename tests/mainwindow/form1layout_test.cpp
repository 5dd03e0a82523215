// SPDX-License-Identifier: MIT
#include "mainwindow/form1layout.h"

#include "support/qtgtest.h"

#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace
{

using mainwindow::ControlKind;
using mainwindow::ControlSpec;
using mainwindow::Layout;
using mainwindow::SourceMode;

// Builds the name used in failure messages: Option1 with index 2 prints as "Option1(2)", and a
// control with index -1 prints as its bare name.
std::string label(const ControlSpec& c)
{
    return std::string(c.name) + (c.index >= 0 ? "(" + std::to_string(c.index) + ")" : "");
}

// Only visible, non-timer controls take part in the size and overlap checks. A timer has an entry
// in the table but takes no screen space, and hidden controls may share space freely.
bool placed(const ControlSpec& c) { return c.visible && c.kind != ControlKind::Timer; }

// Rectangles overlap only when they share interior area. The comparisons are strict, so a control
// whose right edge is 100 + 50 = 150 does not overlap one whose left edge is 150.
bool overlaps(const ControlSpec& a, const ControlSpec& b)
{
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

// Looks a control up by name and optional array index, and throws when it is absent. A misspelt or
// removed name then fails that one test with a message instead of dereferencing null.
const ControlSpec& get(const Layout& layout, std::string_view name, int index = -1)
{
    const ControlSpec* c = mainwindow::findControl(std::span<const ControlSpec>(layout), name, index);
    if (c == nullptr)
        throw std::runtime_error("no control " + std::string(name));
    return *c;
}

// Each name and index pair must appear in the table once, and every name that other window code
// refers to by string must resolve to a control.
TEST(Form1Table, NamesAreUniqueAndEveryReferenceResolves)
{
    const auto controls = mainwindow::form1Controls();
    // Keyed by name and index together, so Option1(0), Option1(1) and Option1(2) are distinct,
    // while a second Option1(0) makes emplace report false.
    std::set<std::pair<std::string_view, int>> seen;
    for (const ControlSpec& c : controls) {
        EXPECT_TRUE(seen.emplace(c.name, c.index).second) << "twice: " << label(c);
        // A control with a container is positioned relative to it, so the container has to exist
        // and be one of the two kinds that can hold children.
        if (!c.container.empty()) {
            const ControlSpec* box = mainwindow::findControl(controls, c.container);
            ASSERT_NE(box, nullptr) << label(c) << " sits in a missing " << c.container;
            EXPECT_TRUE(box->kind == ControlKind::PictureBox || box->kind == ControlKind::Frame) << label(c);
        }
    }
    // Each change applied on a source-mode switch names its target by string and index, so every
    // change of all three modes is looked up in the table.
    for (SourceMode mode : { SourceMode::Directory, SourceMode::List, SourceMode::ArchiveDirectory })
        for (const mainwindow::LayoutChange& change : mainwindow::sourceModeChanges(mode))
            EXPECT_NE(mainwindow::findControl(controls, change.name, change.index), nullptr) << change.name;
    // The startup list of small buttons is checked the same way, by name alone.
    for (std::string_view name : mainwindow::startupSmallButtons())
        EXPECT_NE(mainwindow::findControl(controls, name), nullptr) << name;
}

// Each arrangement the window goes through: everything visible lies inside the
// window (a child inside its box), and nothing visible overlaps anything else
// that shares its container, except the member list laid over the wallpaper
// list in list mode.
struct Scenario {
    const char* name;
    // Produces a fresh layout on each call, so one scenario's edits never reach another.
    std::function<Layout()> build;
    // True only for scenarios that lay the member list over the wallpaper list; that is the one
    // overlap the test then accepts.
    bool list2OverList1;
};

VMX_PRINTS_AS_NAME(Scenario)

Layout startupWithArchiveRow(int row)
{
    // Runs the startup steps one at a time and places the member list over row `row` before the
    // startup sizes are applied, so those sizes must keep it inside the list.
    Layout layout = mainwindow::designLayout();
    mainwindow::applyFormFontHeights(layout);
    mainwindow::applySourceMode(layout, SourceMode::List);
    mainwindow::overlayList2(layout, row);
    mainwindow::applyStartupSizes(layout, SourceMode::List);
    return layout;
}

// Overlays only after startupLayout has finished, the opposite order to startupWithArchiveRow.
Layout listRowAfterStartup(int row)
{
    Layout layout = mainwindow::startupLayout(SourceMode::List);
    mainwindow::overlayList2(layout, row);
    return layout;
}

// Overlays onto the plain list-mode layout, without the startup pass.
Layout listWithArchiveRow(int row)
{
    Layout layout = mainwindow::layoutFor(SourceMode::List);
    mainwindow::overlayList2(layout, row);
    return layout;
}

class Form1Arrangement : public ::testing::TestWithParam<Scenario>
{
};

TEST_P(Form1Arrangement, FitsTheWindowWithoutOverlaps)
{
    const Layout layout = GetParam().build();
    for (const ControlSpec& c : layout) {
        if (!placed(c))
            continue;
        EXPECT_GT(c.width, 0) << label(c);
        EXPECT_GT(c.height, 0) << label(c);
        // A control with no container is measured against the window's normal size. One inside a
        // box is measured against that box's width and height, because its coordinates are
        // relative to the box.
        int width = mainwindow::kNormalWidth;
        int height = mainwindow::kNormalHeight;
        if (!c.container.empty()) {
            const ControlSpec& box = get(layout, c.container);
            // A visible child in a hidden box would not show, so the arrangement counts it as an
            // error.
            EXPECT_TRUE(box.visible) << label(c) << " is visible in a hidden " << c.container;
            width = box.width;
            height = box.height;
        }
        EXPECT_GE(c.left, 0) << label(c);
        EXPECT_GE(c.top, 0) << label(c);
        EXPECT_LE(c.right(), width) << label(c);
        EXPECT_LE(c.bottom(), height) << label(c);
    }
    // Each unordered pair is checked once, with j starting after i. Controls in different
    // containers are never compared, because their coordinates belong to different boxes.
    for (std::size_t i = 0; i < layout.size(); ++i) {
        for (std::size_t j = i + 1; j < layout.size(); ++j) {
            const ControlSpec& a = layout[i];
            const ControlSpec& b = layout[j];
            if (!placed(a) || !placed(b) || a.container != b.container || !overlaps(a, b))
                continue;
            // The only overlap allowed is List1 with List2, in either order, and only in scenarios
            // marked for it.
            const bool laidOver = GetParam().list2OverList1
                && ((a.name == "List1" && b.name == "List2") || (a.name == "List2" && b.name == "List1"));
            EXPECT_TRUE(laidOver) << label(a) << " overlaps " << label(b);
        }
    }
    // The addresses compared come from the one layout, which holds its controls contiguously
    // (findControl takes a span over it), so a lower address means an earlier entry.
    if (GetParam().list2OverList1) {
        // Later controls lie above earlier ones.
        EXPECT_LT(&get(layout, "List1"), &get(layout, "List2"));
        // Laid over means inside: it may cover rows, never anything beside the list.
        const ControlSpec& list1 = get(layout, "List1");
        const ControlSpec& list2 = get(layout, "List2");
        // List2 must lie wholly within List1's rectangle on all four sides.
        EXPECT_GE(list2.left, list1.left);
        EXPECT_GE(list2.top, list1.top);
        EXPECT_LE(list2.right(), list1.right());
        EXPECT_LE(list2.bottom(), list1.bottom());
    }
}

// The scenarios are the design itself, the three modes with and without the startup pass, and the
// member list overlaid at several rows in each of the three build orders. The last argument turns
// each scenario's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Modes, Form1Arrangement,
    ::testing::Values(Scenario { "Design", mainwindow::designLayout, false },
        Scenario { "Directory", [] { return mainwindow::layoutFor(SourceMode::Directory); }, false },
        Scenario { "List", [] { return mainwindow::layoutFor(SourceMode::List); }, false },
        Scenario { "ArchiveDirectory", [] { return mainwindow::layoutFor(SourceMode::ArchiveDirectory); }, false },
        Scenario { "StartupDirectory", [] { return mainwindow::startupLayout(SourceMode::Directory); }, false },
        Scenario { "StartupList", [] { return mainwindow::startupLayout(SourceMode::List); }, false },
        Scenario {
            "StartupArchiveDirectory", [] { return mainwindow::startupLayout(SourceMode::ArchiveDirectory); }, false },
        Scenario { "ListArchiveRow0", [] { return listWithArchiveRow(0); }, true },
        Scenario { "ListArchiveRow5", [] { return listWithArchiveRow(5); }, true },
        Scenario { "ListArchiveRow6", [] { return listWithArchiveRow(6); }, true },
        Scenario { "StartupListArchiveRow2", [] { return startupWithArchiveRow(2); }, true },
        Scenario { "StartupListArchiveRow9", [] { return startupWithArchiveRow(9); }, true },
        Scenario { "ListArchiveRow3AfterStartup", [] { return listRowAfterStartup(3); }, true },
        Scenario { "ListArchiveRow8AfterStartup", [] { return listRowAfterStartup(8); }, true }),
    [](const auto& info) { return std::string(info.param.name); });

// The places and sizes the window is built around, as the behaviour relies
// on them; -1 leaves a value to the design.
struct Place {
    const char* name;
    std::function<Layout()> build;
    std::string_view control;
    // -1 selects a control that is not part of a control array.
    int index;
    int left, top, width, height;
};

VMX_PRINTS_AS_NAME(Place)

class Form1Place : public ::testing::TestWithParam<Place>
{
};

TEST_P(Form1Place, IsAsDesigned)
{
    const Place& p = GetParam();
    const ControlSpec& c = get(p.build(), p.control, p.index);
    // Each negative expectation is skipped, so a case can pin only a height, as the list cases do,
    // or only a top.
    if (p.left >= 0) {
        EXPECT_EQ(c.left, p.left);
    }
    if (p.top >= 0) {
        EXPECT_EQ(c.top, p.top);
    }
    if (p.width >= 0) {
        EXPECT_EQ(c.width, p.width);
    }
    if (p.height >= 0) {
        EXPECT_EQ(c.height, p.height);
    }
}

// Short names for the builders that the place and caption tables refer to.
Layout design() { return mainwindow::designLayout(); }
Layout listMode() { return mainwindow::layoutFor(SourceMode::List); }
Layout archiveMode() { return mainwindow::layoutFor(SourceMode::ArchiveDirectory); }
Layout directoryMode() { return mainwindow::layoutFor(SourceMode::Directory); }
Layout startupList() { return mainwindow::startupLayout(SourceMode::List); }
Layout startupArchive() { return mainwindow::startupLayout(SourceMode::ArchiveDirectory); }
Layout startupDirectory() { return mainwindow::startupLayout(SourceMode::Directory); }

// Worked example: MemberListAfterStartup puts List2's top at 1260 + 2180 - 1000 = 2440, so with
// height 1000 it ends at 3440, which is List1's bottom. At row 5 the top is 1260 + 2220 - 1100 =
// 2380, again level with List1's bottom, while row 6 puts List2 at List1's top, 1260.
INSTANTIATE_TEST_SUITE_P(Given, Form1Place,
    ::testing::Values(Place { "PreviewFrame", design, "Picture1", -1, 4680, 1260, -1, -1 },
        Place { "PreviewImage", design, "Image1", -1, 50, 45, 2390, 1780 },
        Place { "DirectoryList", startupDirectory, "Dir1", -1, -1, -1, -1, 2550 },
        Place { "FileListDirectoryMode", startupDirectory, "File1", -1, -1, -1, -1, 2275 },
        Place { "FileListArchiveMode", startupArchive, "File1", -1, -1, -1, -1, 1000 },
        Place { "WallpaperList", listMode, "List1", -1, -1, 1260, -1, 2220 },
        Place { "WallpaperListAfterStartup", startupList, "List1", -1, -1, 1260, -1, 2180 },
        Place { "MemberListShortened", archiveMode, "List2", -1, -1, 2460, -1, 1050 },
        Place { "MemberListAfterStartup", startupArchive, "List2", -1, -1, 1260 + 2180 - 1000, -1, 1000 },
        Place { "MemberListOverRowsBelow6", [] { return listWithArchiveRow(6); }, "List2", -1, -1, 1260, -1, 1100 },
        Place { "MemberListOverFirstRows", [] { return listWithArchiveRow(5); }, "List2", -1, -1, 1260 + 2220 - 1100,
            -1, 1100 },
        Place { "DriveLabelDirectory", directoryMode, "Label1", -1, -1, -1, 1785, -1 },
        Place { "DriveLabelArchive", archiveMode, "Label1", -1, -1, -1, 1785, -1 },
        Place { "SmallButton4", startupList, "Command4", -1, -1, -1, -1, 275 },
        Place { "SmallButton5", startupList, "Command5", -1, -1, -1, -1, 275 },
        Place { "SmallButton6", startupList, "Command6", -1, -1, -1, -1, 275 },
        Place { "SmallButton8", startupList, "Command8", -1, -1, -1, -1, 275 },
        Place { "SmallButton12", startupList, "Command12", -1, -1, -1, -1, 275 },
        Place { "SmallButton13", startupList, "Command13", -1, -1, -1, -1, 275 },
        Place { "SmallButton16", startupList, "Command16", -1, -1, -1, -1, 275 },
        Place { "SmallButton17", startupList, "Command17", -1, -1, -1, -1, 275 },
        Place { "SmallButton19", startupList, "Command19", -1, -1, -1, -1, 275 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Form1Places, MemberListEndsLevelWithTheWallpaperListAfterStartup)
{
    // The check covers archive mode and list mode overlaid at row 0, both after the startup pass.
    for (const Layout& layout : { startupArchive(), startupWithArchiveRow(0) }) {
        EXPECT_EQ(get(layout, "List2").bottom(), get(layout, "List1").bottom());
    }
    // A member list laid over the upper rows already lies above 2000 and stays.
    EXPECT_EQ(get(startupWithArchiveRow(7), "List2").top, 1260);
}

TEST(Form1Places, MemberListIsShortenedOnlyWhenItWouldReachTheSourceButtons)
{
    // The height stays 1100 only when 2460 + 1100 = 3560 does not pass the second argument. So
    // 3560 keeps 1100, while 3559 and 3540 both give 1050.
    EXPECT_EQ(mainwindow::archiveList2Height(2460, 3540), 1050);
    EXPECT_EQ(mainwindow::archiveList2Height(2460, 3559), 1050);
    EXPECT_EQ(mainwindow::archiveList2Height(2460, 3560), 1100);
    const Layout layout = archiveMode();
    // In archive mode the member list must end at or above the top of Option1(0).
    EXPECT_LE(get(layout, "List2").bottom(), get(layout, "Option1", 0).top);
}

TEST(Form1Places, SourceButtonsStandDirectoryArchiveList)
{
    const Layout layout = design();
    // On screen the source buttons run top to bottom as index 0, then 2, then 1, so the array
    // index does not follow their screen order.
    EXPECT_LT(get(layout, "Option1", 0).top, get(layout, "Option1", 2).top);
    EXPECT_LT(get(layout, "Option1", 2).top, get(layout, "Option1", 1).top);
}

TEST(Form1Places, FontPassLeavesTextBoxesAndLabelsAtTheirHeights)
{
    // After the startup pass every text box is 285 high and every label except Label9 is 220, in
    // all three modes.
    for (SourceMode mode : { SourceMode::Directory, SourceMode::ArchiveDirectory, SourceMode::List }) {
        for (const ControlSpec& c : mainwindow::startupLayout(mode)) {
            if (c.kind == ControlKind::TextBox) {
                EXPECT_EQ(c.height, 285) << label(c);
            }
            // The two-line hint is given room for both lines again by the list mode.
            if (c.kind == ControlKind::Label && c.name != "Label9") {
                EXPECT_EQ(c.height, 220) << label(c);
            }
        }
    }
    // Label9 needs room for at least two lines of 220 each, that is 440, in list mode.
    EXPECT_GE(get(startupList(), "Label9").height, 2 * 220);
}

struct Caption {
    const char* name;
    std::function<Layout()> build;
    std::string_view control;
    int index;
    // Compared character for character, spaces and the line break included.
    std::string_view caption;
};

VMX_PRINTS_AS_NAME(Caption)

class Form1Caption : public ::testing::TestWithParam<Caption>
{
};

TEST_P(Form1Caption, IsTheProgramsText)
{
    const Caption& c = GetParam();
    // Each caption is read from the layout of the mode the case names, because Label1 and Label4
    // carry different captions in different modes.
    EXPECT_EQ(get(c.build(), c.control, c.index).caption, c.caption);
}

INSTANTIATE_TEST_SUITE_P(Texts, Form1Caption,
    ::testing::Values(Caption { "Change", design, "Command1", -1, "壁紙変更" },
        Caption { "AddRow", listMode, "Command2", -1, "行追加" },
        Caption { "Save", design, "Command3", -1, "設定保存" }, Caption { "Previous", design, "Command4", -1, "前" },
        Caption { "Next", design, "Command5", -1, "次" }, Caption { "Preview", design, "Command6", -1, "ﾌﾟﾚﾋﾞｭｰ" },
        Caption { "Browse", listMode, "Command7", -1, "参 照" }, Caption { "RowUp", listMode, "Command8", -1, "行 Up" },
        Caption { "DeleteRow", listMode, "Command9", -1, "行削除" },
        Caption { "ScreenSaver", design, "Command10", -1, "ｽｸﾘｰﾝｾｲﾊﾞ-" },
        Caption { "Pattern", design, "Command11", -1, "ﾊﾟﾀｰﾝ切替" },
        Caption { "Clear", design, "Command12", -1, "ｸﾘｱ" },
        Caption { "RowDown", listMode, "Command13", -1, "行 Down" },
        Caption { "Erase", design, "Command14", -1, "消去" }, Caption { "ShowSaved", design, "Command15", -1, "確認" },
        Caption { "Capture", design, "Command16", -1, "Capture" },
        Caption { "Wave", design, "Command17", -1, "Wav再生" }, Caption { "Clip", design, "Command19", -1, "Clip" },
        Caption { "Tile", design, "Check1", -1, "並べて表示" }, Caption { "Random", design, "Check2", -1, "ﾗﾝﾀﾞﾑ表示" },
        Caption { "DirectorySource", design, "Option1", 0, "ﾃﾞｨﾚｸﾄﾘ-内切替え" },
        Caption { "ListSource", design, "Option1", 1, "設定ﾌｧｲﾙ内切替え" },
        Caption { "ArchiveSource", design, "Option1", 2, "ﾃﾞｨﾚｸﾄﾘ-内(LZHﾓｰﾄﾞ)" },
        Caption { "DriveLabel", directoryMode, "Label1", -1, "ドライブ選択" },
        Caption { "EditLineLabel", listMode, "Label1", -1, "設定ファイル編集欄" },
        Caption { "DirectoryLabel", design, "Label2", -1, "ディレクトリ選択" },
        Caption { "PathLabel", design, "Label3", -1, "選択ディレクトリパス" },
        Caption { "FilesLabel", directoryMode, "Label4", -1, "ファイル (BMP･RLE)" },
        Caption { "ArchivesLabel", archiveMode, "Label4", -1, "書庫ファイル (LZH)" },
        Caption { "SelectedFileLabel", design, "Label6", -1, "選択ファイル" },
        Caption { "Hint", listMode, "Label9", -1, "'＋/－'の切替は､並べて表示\n ﾁｪｯｸBOXのｸﾘｯｸで切替ります。" },
        Caption { "ListTitle", listMode, "Label11", -1, "設定ﾌｧｲﾙﾘｽﾄ (\"+\":並べて表示  \"-\":中央に表示)" },
        Caption { "MembersLabel", archiveMode, "Label12", -1, "ファイル (BMP･RLE)" },
        Caption { "IntervalLabel", design, "Label5", -1, "切替間隔(分)" },
        Caption { "Interval", design, "Text2", -1, "0" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Form1Table, SettingsOfTheNonVisualControls)
{
    // Reads the table before any mode is applied. File1's pattern is then checked again per mode,
    // since archive mode replaces it.
    const auto controls = mainwindow::form1Controls();
    EXPECT_EQ(mainwindow::findControl(controls, "Timer2")->interval, 1000);
    EXPECT_EQ(mainwindow::findControl(controls, "Timer3")->interval, 0);
    const ControlSpec* scroll = mainwindow::findControl(controls, "VScroll1");
    EXPECT_EQ(scroll->minimum, 0);
    EXPECT_EQ(scroll->maximum, 1439);
    EXPECT_EQ(mainwindow::findControl(controls, "File1")->pattern, "*.BMP;*.RLE");
    EXPECT_EQ(get(archiveMode(), "File1").pattern, "*.LZH");
    EXPECT_EQ(get(directoryMode(), "File1").pattern, "*.BMP;*.RLE");
    EXPECT_FALSE(mainwindow::findControl(controls, "Picture2")->visible);
    EXPECT_TRUE(mainwindow::findControl(controls, "Picture2")->persistentImage);
    EXPECT_TRUE(mainwindow::findControl(controls, "Image1")->stretch);
    // Command4 and Command5 start disabled, while Command10 starts enabled.
    EXPECT_FALSE(mainwindow::findControl(controls, "Command4")->enabled);
    EXPECT_FALSE(mainwindow::findControl(controls, "Command5")->enabled);
    EXPECT_TRUE(mainwindow::findControl(controls, "Command10")->enabled);
}

// The menus in bar order, each followed by its items.
TEST(Form1Menus, BarAndContextMenuAsTheProgramShowsThem)
{
    // In an expected entry, an empty parent marks a top-level menu and index -1 marks an item
    // outside a control array.
    struct Item {
        std::string_view parent, name;
        int index;
        std::string_view caption;
    };
    // Listed in the exact order form1Menus must return: each top-level menu directly followed by
    // its items, with the popup menu last.
    const Item expected[] = {
        { "", "OPTSET", -1, "ｵﾌﾟｼｮﾝ設定" },
        { "OPTSET", "OPT", -1, "起動ﾌｧｲﾙ 設定 ..." },
        { "OPTSET", "FONT", -1, "表示ﾌｫﾝﾄ 設定 ..." },
        { "OPTSET", "SIZESET", -1, "境界ｻｲｽﾞ 設定 ..." },
        { "OPTSET", "CAPSET", -1, "ｷｬﾌﾟﾁｬの 遅延 ..." },
        { "OPTSET", "STPWIN", -1, "ｶｳﾝﾄ停止 設定 ..." },
        { "OPTSET", "WPORIGIN", -1, "壁紙位置 設定 ..." },
        { "OPTSET", "BAR3", -1, "-" },
        { "OPTSET", "ULD", -1, "VELLUMAXの終了" },
        { "", "joutai", -1, "状態設定" },
        { "joutai", "STCHANGE", -1, "起動時の切替" },
        { "joutai", "ICONST", -1, "起動時ｱｲｺﾝ化" },
        { "joutai", "HIDEICON", -1, "ｱｲｺﾝの非表示" },
        { "joutai", "DROPOK", -1, "ﾄﾞﾛｯﾌﾟ機能ｻﾎﾟｰﾄ" },
        { "joutai", "SIZECHECK", -1, "切替時のｻｲｽﾞﾁｪｯｸ" },
        { "joutai", "MAXCHG", -1, "最大化でも切替え" },
        { "joutai", "JIKAN", -1, "ｱｲｺﾝ時ｶｳﾝﾄの表示" },
        { "joutai", "wintask", -1, "ﾀｽｸﾄﾚｲのｱｲｺﾝ表示" },
        { "joutai", "PAPERFIT", -1, "壁紙サイズを補正" },
        { "joutai", "WINCHG", -1, "Lzh時の win.ini書換" },
        { "joutai", "ARCDISP", -1, "解凍ﾀﾞｲｱﾛｸﾞの表示" },
        { "joutai", "ALLFMT", -1, "BMP以外の画像も使う" },
        { "", "OPTEXE", -1, "ｵﾌﾟｼｮﾝ起動" },
        { "OPTEXE", "OPTMENU", 0, "ｵﾌﾟｼｮﾝ1" },
        { "OPTEXE", "OPTMENU", 1, "ｵﾌﾟｼｮﾝ2" },
        { "OPTEXE", "OPTMENU", 2, "ｵﾌﾟｼｮﾝ3" },
        { "OPTEXE", "OPTMENU", 3, "ｵﾌﾟｼｮﾝ4" },
        { "OPTEXE", "OPTMENU", 4, "ｵﾌﾟｼｮﾝ5" },
        { "", "HELP", -1, "ﾍﾙﾌﾟ " },
        { "HELP", "HISTORY", -1, "VMX ﾋｽﾄﾘｰ" },
        { "HELP", "DOC", -1, "VMX ﾄﾞｷｭﾒﾝﾄ" },
        { "HELP", "USELZH", -1, "LZH 使用方法" },
        { "HELP", "bar", -1, "-" },
        { "HELP", "VERSION", -1, "ﾊﾞｰｼﾞｮﾝ 情報" },
        { "", "popup", -1, "PopUp" },
        { "popup", "popresize", -1, "元のサイズに戻す" },
        { "popup", "bar2", -1, "-" },
        { "popup", "popexit", -1, "VELLUMAX32 の終了" },
    };
    const auto menus = mainwindow::form1Menus();
    // The size is asserted first, so the loop below never reads past expected.
    ASSERT_EQ(menus.size(), std::size(expected));
    for (std::size_t i = 0; i < menus.size(); ++i) {
        // Each failure names the entry it happened at.
        SCOPED_TRACE(std::string(expected[i].name));
        EXPECT_EQ(menus[i].parent, expected[i].parent);
        EXPECT_EQ(menus[i].name, expected[i].name);
        EXPECT_EQ(menus[i].index, expected[i].index);
        EXPECT_EQ(menus[i].caption, expected[i].caption);
        // An entry is a separator exactly when its caption is a single dash.
        EXPECT_EQ(menus[i].separator, expected[i].caption == "-");
        EXPECT_FALSE(menus[i].checked);
        // Only DROPOK and the popup menu start hidden; every other entry must be visible and
        // unchecked.
        const bool hidden = menus[i].name == "DROPOK" || menus[i].name == "popup";
        EXPECT_EQ(menus[i].visible, !hidden);
    }
}

} // namespace
