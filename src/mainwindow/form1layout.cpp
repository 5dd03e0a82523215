// SPDX-License-Identifier: MIT
#include "form1layout.h"

#include "settings/appstate.h"

#include <algorithm>
#include <array>

namespace mainwindow
{

namespace
{

using K = ControlKind;

// Column grid (see the header): left column 120..4560 in two halves, right
// column 4680..7170.
constexpr int kMargin = 120;
// The left column runs from kMargin to 4560; each half is 2160 wide with a 120 gap, so the right
// half starts at 120 + 2160 + 120 = 2400 and ends at 2400 + 2160 = 4560.
constexpr int kLeftWidth = 4440;
constexpr int kHalfWidth = 2160;
constexpr int kRightHalfLeft = 2400;
// The right column starts where the preview pane does; Check2, at 5985 with width 1185, ends
// exactly at its right edge of 7170.
constexpr int kRightLeft = kPreviewLeft;
constexpr int kRightWidth = 2490;
// Label9 gets 2490 + 180 = 2670 of width, reaching 180 twips past the column's right edge.
constexpr int kLabel9IntoMargin = 180;
// Shared by Command1, Command14 and the bottom row; the small buttons keep 275 in the table and
// get kSmallButtonHeight only in the startup layout.
constexpr int kMainButtonHeight = 375;
// Height of the check boxes and option buttons; the option buttons sit 255 apart (3540, 3795,
// 4050), 15 more than this height.
constexpr int kToggleHeight = 240;

// Contains a line break, so buildControls turns on word wrap for Label9.
constexpr std::string_view kLabel9Caption = "'＋/－'の切替は､並べて表示\n ﾁｪｯｸBOXのｸﾘｯｸで切替ります。";
constexpr std::string_view kLabel11Caption = "設定ﾌｧｲﾙﾘｽﾄ (\"+\":並べて表示  \"-\":中央に表示)";
// Label1's design caption, which kDriveLabel restores when the list mode is left.
constexpr std::string_view kDriveCaption = "ドライブ選択";
constexpr std::string_view kBitmapFilesCaption = "ファイル (BMP･RLE)";
// The archive directory mode's caption for Label4; setAllFormats does not replace it, since it is
// not the picture caption.
constexpr std::string_view kArchiveFilesCaption = "書庫ファイル (LZH)";
constexpr std::string_view kListEditCaption = "設定ファイル編集欄";
// File1's design pattern in the directory mode; Form1 swaps it for the all-formats pattern
// whenever it equals platform::picturePattern(false).
constexpr std::string_view kBitmapPattern = "*.BMP;*.RLE";
constexpr std::string_view kArchivePattern = "*.LZH";

// Order matters: buildControls can place a control inside a container only if that container comes
// earlier. The Option1 entries are in screen order, top to bottom, carrying indexes 0, 2, 1.
constexpr std::array kControls = {
    // Status strip.
    ControlSpec { .name = "Label10", .kind = K::Label, .left = kMargin, .top = 60, .width = kLeftWidth, .height = 220 },
    ControlSpec {
        .name = "Label8", .kind = K::Label, .left = kRightLeft, .top = 60, .width = kRightWidth, .height = 220 },

    // Left column, top: drive and directory path, or the list editor's edit line.
    ControlSpec { .name = "Label1",
        .kind = K::Label,
        .caption = kDriveCaption,
        .left = kMargin,
        .top = 360,
        .width = 1785,
        .height = 220 },
    ControlSpec {
        .name = "Drive1", .kind = K::DriveListBox, .left = kMargin, .top = 600, .width = kHalfWidth, .height = 315 },
    ControlSpec { .name = "Text4",
        .kind = K::TextBox,
        .left = kMargin,
        .top = 600,
        .width = kLeftWidth,
        .height = 285,
        .visible = false,
        .enabled = false },
    ControlSpec { .name = "Label3",
        .kind = K::Label,
        .caption = "選択ディレクトリパス",
        .left = kRightHalfLeft,
        .top = 360,
        .width = kHalfWidth,
        .height = 220 },
    ControlSpec { .name = "Text1",
        .kind = K::TextBox,
        .left = kRightHalfLeft,
        .top = 600,
        .width = kHalfWidth,
        .height = 285,
        .readOnly = true },

    // Left column, middle: directory and file lists, the wallpaper list across
    // both halves, and the member list under the shortened file list or laid
    // over the wallpaper list (after it, so that it lies on top).
    ControlSpec { .name = "Label2",
        .kind = K::Label,
        .caption = "ディレクトリ選択",
        .left = kMargin,
        .top = 975,
        .width = kHalfWidth,
        .height = 220 },
    ControlSpec { .name = "Dir1",
        .kind = K::DirListBox,
        .left = kMargin,
        .top = 1200,
        .width = kHalfWidth,
        .height = kDir1Height },
    ControlSpec { .name = "Label4",
        .kind = K::Label,
        .caption = kBitmapFilesCaption,
        .left = kRightHalfLeft,
        .top = 975,
        .width = kHalfWidth,
        .height = 220 },
    ControlSpec { .name = "File1",
        .kind = K::FileListBox,
        .left = kRightHalfLeft,
        .top = 1200,
        .width = kHalfWidth,
        .height = kFile1Height,
        .pattern = kBitmapPattern },
    ControlSpec { .name = "Label11",
        .kind = K::Label,
        .caption = kLabel11Caption,
        .left = kMargin,
        .top = 1035,
        .width = kLeftWidth,
        .height = 220,
        .visible = false },
    ControlSpec { .name = "List1",
        .kind = K::ListBox,
        .left = kMargin,
        .top = kList1Top,
        .width = kLeftWidth,
        .height = kList1ListHeight,
        .visible = false },
    ControlSpec { .name = "Label12",
        .kind = K::Label,
        .caption = kBitmapFilesCaption,
        .left = kRightHalfLeft,
        .top = 2215,
        .width = kHalfWidth,
        .height = 220,
        .visible = false },
    ControlSpec { .name = "List2",
        .kind = K::ListBox,
        .left = kRightHalfLeft,
        .top = kList2Top,
        .width = kHalfWidth,
        .height = kList2ShortHeight,
        .visible = false },

    // Left column, bottom left: the selected file, or the row commands.
    ControlSpec { .name = "Label6",
        .kind = K::Label,
        .caption = "選択ファイル",
        .left = kMargin,
        .top = 3810,
        .width = kHalfWidth,
        .height = 220 },
    ControlSpec { .name = "Text3",
        .kind = K::TextBox,
        .left = kMargin,
        .top = 4035,
        .width = kHalfWidth,
        .height = 285,
        .readOnly = true },
    ControlSpec { .name = "Command2",
        .kind = K::CommandButton,
        .caption = "行追加",
        .left = kMargin,
        .top = 3540,
        .width = 700,
        .height = 275,
        .visible = false },
    ControlSpec { .name = "Command7",
        .kind = K::CommandButton,
        .caption = "参 照",
        .left = 850,
        .top = 3540,
        .width = 700,
        .height = 275,
        .visible = false,
        .enabled = false },
    ControlSpec { .name = "Command9",
        .kind = K::CommandButton,
        .caption = "行削除",
        .left = 1580,
        .top = 3540,
        .width = 700,
        .height = 275,
        .visible = false,
        .enabled = false },
    ControlSpec { .name = "Command8",
        .kind = K::CommandButton,
        .caption = "行 Up",
        .left = kMargin,
        .top = 3855,
        .width = 1065,
        .height = 275,
        .visible = false,
        .enabled = false },
    ControlSpec { .name = "Command13",
        .kind = K::CommandButton,
        .caption = "行 Down",
        .left = 1215,
        .top = 3855,
        .width = 1065,
        .height = 275,
        .visible = false,
        .enabled = false },

    // Left column, bottom right: the source buttons, top to bottom Directory,
    // ArchiveDirectory, List.
    ControlSpec { .name = "Option1",
        .index = 0,
        .kind = K::OptionButton,
        .caption = "ﾃﾞｨﾚｸﾄﾘ-内切替え",
        .left = kRightHalfLeft,
        .top = 3540,
        .width = kHalfWidth,
        .height = kToggleHeight,
        .checked = true },
    ControlSpec { .name = "Option1",
        .index = 2,
        .kind = K::OptionButton,
        .caption = "ﾃﾞｨﾚｸﾄﾘ-内(LZHﾓｰﾄﾞ)",
        .left = kRightHalfLeft,
        .top = 3795,
        .width = kHalfWidth,
        .height = kToggleHeight },
    ControlSpec { .name = "Option1",
        .index = 1,
        .kind = K::OptionButton,
        .caption = "設定ﾌｧｲﾙ内切替え",
        .left = kRightHalfLeft,
        .top = 4050,
        .width = kHalfWidth,
        .height = kToggleHeight },

    // Right column: the switches and the list hint, the preview pane and its
    // commands, the change commands and the interval.
    ControlSpec { .name = "Check1",
        .kind = K::CheckBox,
        .caption = "並べて表示",
        .left = kRightLeft,
        .top = 350,
        .width = 1185,
        .height = kToggleHeight },
    ControlSpec { .name = "Check2",
        .kind = K::CheckBox,
        .caption = "ﾗﾝﾀﾞﾑ表示",
        .left = 5985,
        .top = 350,
        .width = 1185,
        .height = kToggleHeight },
    // The hint's second line is a few pixels wider than the column at the
    // default font: it reaches into the window's right margin, which nothing
    // else uses.
    ControlSpec { .name = "Label9",
        .kind = K::Label,
        .caption = kLabel9Caption,
        .left = kRightLeft,
        .top = 630,
        .width = kRightWidth + kLabel9IntoMargin,
        .height = kLabel9Height,
        .visible = false },
    ControlSpec { .name = "Picture1",
        .kind = K::PictureBox,
        .left = kPreviewLeft,
        .top = kPreviewTop,
        .width = kImageLeft + kPreviewBoxWidth + kImageLeft,
        .height = kImageTop + kPreviewBoxHeight + kImageTop,
        .whiteBackground = true },
    ControlSpec { .name = "Image1",
        .kind = K::Image,
        .container = "Picture1",
        .left = kImageLeft,
        .top = kImageTop,
        .width = kPreviewBoxWidth,
        .height = kPreviewBoxHeight,
        .stretch = true },
    ControlSpec { .name = "Picture2",
        .kind = K::PictureBox,
        .container = "Picture1",
        .left = kImageLeft,
        .top = kImageTop,
        .width = kPreviewBoxWidth,
        .height = kPreviewBoxHeight,
        .visible = false,
        .persistentImage = true },
    ControlSpec { .name = "Command6",
        .kind = K::CommandButton,
        .caption = "ﾌﾟﾚﾋﾞｭｰ",
        .left = kRightLeft,
        .top = 3190,
        .width = 960,
        .height = 275,
        .enabled = false },
    ControlSpec { .name = "Command4",
        .kind = K::CommandButton,
        .caption = "前",
        .left = 5670,
        .top = 3190,
        .width = 480,
        .height = 275,
        .enabled = false },
    ControlSpec { .name = "Command5",
        .kind = K::CommandButton,
        .caption = "次",
        .left = 6180,
        .top = 3190,
        .width = 480,
        .height = 275,
        .enabled = false },
    ControlSpec { .name = "Command12",
        .kind = K::CommandButton,
        .caption = "ｸﾘｱ",
        .left = 6690,
        .top = 3190,
        .width = 480,
        .height = 275 },
    ControlSpec { .name = "Command16",
        .kind = K::CommandButton,
        .caption = "Capture",
        .left = kRightLeft,
        .top = 3495,
        .width = 810,
        .height = 275 },
    ControlSpec { .name = "Command19",
        .kind = K::CommandButton,
        .caption = "Clip",
        .left = 5520,
        .top = 3495,
        .width = 810,
        .height = 275 },
    ControlSpec { .name = "Command17",
        .kind = K::CommandButton,
        .caption = "Wav再生",
        .left = 6360,
        .top = 3495,
        .width = 810,
        .height = 275 },
    ControlSpec { .name = "Command1",
        .kind = K::CommandButton,
        .caption = "壁紙変更",
        .left = kRightLeft,
        .top = 3830,
        .width = 1620,
        .height = kMainButtonHeight,
        .enabled = false },
    ControlSpec { .name = "Command14",
        .kind = K::CommandButton,
        .caption = "消去",
        .left = 6330,
        .top = 3830,
        .width = 840,
        .height = kMainButtonHeight },
    ControlSpec { .name = "Label5",
        .kind = K::Label,
        .caption = "切替間隔(分)",
        .left = kRightLeft,
        .top = 4300,
        .width = 1200,
        .height = 220 },
    ControlSpec {
        .name = "Text2", .kind = K::TextBox, .caption = "0", .left = 5910, .top = 4265, .width = 1020, .height = 285 },
    ControlSpec { .name = "VScroll1",
        .kind = K::VScrollBar,
        .left = 6930,
        .top = 4265,
        .width = 240,
        .height = 285,
        .minimum = 0,
        .maximum = 1439,
        .value = 0 },

    // Bottom row across the window.
    ControlSpec { .name = "Command3",
        .kind = K::CommandButton,
        .caption = "設定保存",
        .left = kMargin,
        .top = 4650,
        .width = 1650,
        .height = kMainButtonHeight,
        .enabled = false },
    ControlSpec { .name = "Command15",
        .kind = K::CommandButton,
        .caption = "確認",
        .left = 1920,
        .top = 4650,
        .width = 1650,
        .height = kMainButtonHeight },
    ControlSpec { .name = "Command10",
        .kind = K::CommandButton,
        .caption = "ｽｸﾘｰﾝｾｲﾊﾞ-",
        .left = 3720,
        .top = 4650,
        .width = 1650,
        .height = kMainButtonHeight },
    ControlSpec { .name = "Command11",
        .kind = K::CommandButton,
        .caption = "ﾊﾟﾀｰﾝ切替",
        .left = 5520,
        .top = 4650,
        .width = 1650,
        .height = kMainButtonHeight },

    // Timers have no place on the window.
    ControlSpec { .name = "Timer2", .kind = K::Timer, .visible = false, .interval = 1000 },
    ControlSpec { .name = "Timer3", .kind = K::Timer, .visible = false, .interval = 0 },
};

// Each item with a parent follows that parent, as buildMenus requires, and entries without one
// become top-level menus. The separators BAR3, bar and bar2 are built but bound to no member; the
// five OPTMENU items start from the settings' default option captions.
constexpr std::array kMenus = {
    MenuSpec { .name = "OPTSET", .caption = "ｵﾌﾟｼｮﾝ設定" },
    MenuSpec { .name = "OPT", .parent = "OPTSET", .caption = "起動ﾌｧｲﾙ 設定 ..." },
    MenuSpec { .name = "FONT", .parent = "OPTSET", .caption = "表示ﾌｫﾝﾄ 設定 ..." },
    MenuSpec { .name = "SIZESET", .parent = "OPTSET", .caption = "境界ｻｲｽﾞ 設定 ..." },
    MenuSpec { .name = "CAPSET", .parent = "OPTSET", .caption = "ｷｬﾌﾟﾁｬの 遅延 ..." },
    MenuSpec { .name = "STPWIN", .parent = "OPTSET", .caption = "ｶｳﾝﾄ停止 設定 ..." },
    MenuSpec { .name = "WPORIGIN", .parent = "OPTSET", .caption = "壁紙位置 設定 ..." },
    MenuSpec { .name = "BAR3", .parent = "OPTSET", .caption = "-", .separator = true },
    MenuSpec { .name = "ULD", .parent = "OPTSET", .caption = "VELLUMAXの終了" },

    MenuSpec { .name = "joutai", .caption = "状態設定" },
    MenuSpec { .name = "STCHANGE", .parent = "joutai", .caption = "起動時の切替" },
    MenuSpec { .name = "ICONST", .parent = "joutai", .caption = "起動時ｱｲｺﾝ化" },
    MenuSpec { .name = "HIDEICON", .parent = "joutai", .caption = "ｱｲｺﾝの非表示" },
    MenuSpec { .name = "DROPOK", .parent = "joutai", .caption = "ﾄﾞﾛｯﾌﾟ機能ｻﾎﾟｰﾄ", .visible = false },
    MenuSpec { .name = "SIZECHECK", .parent = "joutai", .caption = "切替時のｻｲｽﾞﾁｪｯｸ" },
    MenuSpec { .name = "MAXCHG", .parent = "joutai", .caption = "最大化でも切替え" },
    MenuSpec { .name = "JIKAN", .parent = "joutai", .caption = "ｱｲｺﾝ時ｶｳﾝﾄの表示" },
    MenuSpec { .name = "wintask", .parent = "joutai", .caption = "ﾀｽｸﾄﾚｲのｱｲｺﾝ表示" },
    MenuSpec { .name = "PAPERFIT", .parent = "joutai", .caption = "壁紙サイズを補正" },
    MenuSpec { .name = "WINCHG", .parent = "joutai", .caption = "Lzh時の win.ini書換" },
    MenuSpec { .name = "ARCDISP", .parent = "joutai", .caption = "解凍ﾀﾞｲｱﾛｸﾞの表示" },
    MenuSpec { .name = "ALLFMT", .parent = "joutai", .caption = "BMP以外の画像も使う" },

    MenuSpec { .name = "OPTEXE", .caption = "ｵﾌﾟｼｮﾝ起動" },
    MenuSpec { .name = "OPTMENU", .index = 0, .parent = "OPTEXE", .caption = settings::kDefaultOptionCaptions[0] },
    MenuSpec { .name = "OPTMENU", .index = 1, .parent = "OPTEXE", .caption = settings::kDefaultOptionCaptions[1] },
    MenuSpec { .name = "OPTMENU", .index = 2, .parent = "OPTEXE", .caption = settings::kDefaultOptionCaptions[2] },
    MenuSpec { .name = "OPTMENU", .index = 3, .parent = "OPTEXE", .caption = settings::kDefaultOptionCaptions[3] },
    MenuSpec { .name = "OPTMENU", .index = 4, .parent = "OPTEXE", .caption = settings::kDefaultOptionCaptions[4] },

    MenuSpec { .name = "HELP", .caption = "ﾍﾙﾌﾟ " },
    MenuSpec { .name = "HISTORY", .parent = "HELP", .caption = "VMX ﾋｽﾄﾘｰ" },
    MenuSpec { .name = "DOC", .parent = "HELP", .caption = "VMX ﾄﾞｷｭﾒﾝﾄ" },
    MenuSpec { .name = "USELZH", .parent = "HELP", .caption = "LZH 使用方法" },
    MenuSpec { .name = "bar", .parent = "HELP", .caption = "-", .separator = true },
    MenuSpec { .name = "VERSION", .parent = "HELP", .caption = "ﾊﾞｰｼﾞｮﾝ 情報" },

    // Opened only as a context menu from the notification icon, never in the bar.
    MenuSpec { .name = "popup", .caption = "PopUp", .visible = false },
    MenuSpec { .name = "popresize", .parent = "popup", .caption = "元のサイズに戻す", .enabled = false },
    MenuSpec { .name = "bar2", .parent = "popup", .caption = "-", .separator = true },
    MenuSpec { .name = "popexit", .parent = "popup", .caption = "VELLUMAX32 の終了" },
};

// What each source mode makes of the controls it switches: one row a
// control, one column a mode (directory, list, archive directory); a cell is
// the change without its name. An unset field leaves the control as it is;
// the rows are applied in this order.
struct ModeRow {
    // Left out of the cells; sourceModeChanges copies it into each change it returns.
    std::string_view name;
    LayoutChange directory;
    LayoutChange list;
    LayoutChange archive;
};

// Cells that only show or hide a control, leaving its place and text as they are.
constexpr LayoutChange kShown { .visible = true };
constexpr LayoutChange kHidden { .visible = false };
// Restores Label1's drive width and caption when the list mode is left; the list cell sets only
// the caption, so there Label1 keeps whatever width it had.
constexpr LayoutChange kDriveLabel { .width = 1785, .caption = kDriveCaption };

// Rows run in this order, List2 first. List2's archive height here only marks that a height is
// set, because applySourceMode replaces it with archiveList2Height. Label1's cells set no
// visibility, so its visibility is left as it stands in every mode.
constexpr std::array kModeMatrix = {
    // name        directory  list  archive directory
    ModeRow { "List2", kHidden, kHidden, { .visible = true, .top = kList2Top, .height = kList2Height } },
    ModeRow { "File1", { .visible = true, .height = kFile1Height, .pattern = kBitmapPattern }, kHidden,
        { .visible = true, .height = kFile1ArchiveHeight, .pattern = kArchivePattern } },
    ModeRow { "Label2", kShown, kHidden, kShown },
    ModeRow { "Label4", { .visible = true, .caption = kBitmapFilesCaption }, kHidden,
        { .visible = true, .caption = kArchiveFilesCaption } },
    ModeRow { "Label12", kHidden, kHidden, kShown },
    ModeRow { "Drive1", kShown, kHidden, kShown },
    ModeRow { "Dir1", kShown, kHidden, kShown },
    ModeRow { "List1", kHidden, { .visible = true, .height = kList1ListHeight }, kHidden },
    ModeRow { "Label9", kHidden, { .visible = true, .height = kLabel9Height, .caption = kLabel9Caption }, kHidden },
    ModeRow { "Label11", kHidden, kShown, kHidden },
    ModeRow { "Text1", kShown, kHidden, kShown },
    ModeRow { "Text3", kShown, kHidden, kShown },
    ModeRow { "Text4", kHidden, kShown, kHidden },
    ModeRow { "Command2", kHidden, kShown, kHidden },
    ModeRow { "Command7", kHidden, kShown, kHidden },
    ModeRow { "Command8", kHidden, kShown, kHidden },
    ModeRow { "Command13", kHidden, kShown, kHidden },
    ModeRow { "Command9", kHidden, kShown, kHidden },
    ModeRow { "Label1", kDriveLabel, { .caption = kListEditCaption }, kDriveLabel },
    ModeRow { "Label3", kShown, kHidden, kShown },
    ModeRow { "Label6", kShown, kHidden, kShown },
};

// The buttons given kSmallButtonHeight in the startup layout; the declared size, 9, must match the
// number of names listed.
constexpr std::array<std::string_view, 9> kStartupSmallButtons = {
    "Command4",
    "Command5",
    "Command6",
    "Command8",
    "Command12",
    "Command13",
    "Command16",
    "Command17",
    "Command19",
};

// Serves both a mutable Layout and a read-only span; the first entry matching both name and index
// wins, and a miss gives nullptr, so a lookup for an Option1 entry needs its index.
template <typename Range> auto* findIn(Range& controls, std::string_view name, int index)
{
    auto it = std::find_if(std::begin(controls), std::end(controls),
        [&](const ControlSpec& c) { return c.name == name && c.index == index; });
    return it == std::end(controls) ? nullptr : &*it;
}

ControlSpec& at(Layout& layout, std::string_view name, int index = -1)
{
    // Every name used below is in the table; a miss is a programming error
    // the tests catch.
    return *findControl(layout, name, index);
}

} // namespace

std::span<const ControlSpec> form1Controls() { return kControls; }

std::span<const MenuSpec> form1Menus() { return kMenus; }

// Off, this is the text of kBitmapFilesCaption, the design caption of Label4 and Label12, so Form1
// can recognise that caption and swap it for the all-formats one.
QString pictureFilesCaption(bool allFormats)
{
    return allFormats ? QStringLiteral("ファイル (BMP･JPG･PNG他)")
                      : QString::fromUtf8(kBitmapFilesCaption.data(), qsizetype(kBitmapFilesCaption.size()));
}

// One change per matrix row, in row order, named after its row; any mode other than List and
// ArchiveDirectory takes the directory column.
std::vector<LayoutChange> sourceModeChanges(SourceMode mode)
{
    std::vector<LayoutChange> changes;
    // Exactly one change per row is produced, so reserving the row count avoids reallocation.
    changes.reserve(kModeMatrix.size());
    for (const ModeRow& row : kModeMatrix) {
        LayoutChange change = mode == SourceMode::List ? row.list
            : mode == SourceMode::ArchiveDirectory     ? row.archive
                                                       : row.directory;
        change.name = row.name;
        changes.push_back(change);
    }
    return changes;
}

// The same nine names applyStartupSizes shrinks.
std::span<const std::string_view> startupSmallButtons() { return kStartupSmallButtons; }

// The full kList2Height is kept unless List2 would then reach past the top of Option1(0); for a
// List2 top t, the short height is used only when t + kList2Height exceeds that top, so merely
// touching it keeps the full height.
int archiveList2Height(int list2Top, int option1Top)
{
    return list2Top + kList2Height > option1Top ? kList2ShortHeight : kList2Height;
}

// When selectedIndex exceeds kList2OverlayTopRowsAbove, List2 shares List1's top; otherwise its
// bottom lines up with List1's. For example, with List1 at 1260 and 2000 high and List2 800 high,
// a low index gives 1260 + 2000 - 800 = 2460.
int list2TopOverList1(int selectedIndex, int list1Top, int list1Height, int list2Height)
{
    return selectedIndex > kList2OverlayTopRowsAbove ? list1Top : list1Top + list1Height - list2Height;
}

// The height is always kList2StartupHeight; the top is kept unless it is greater than
// kList2StartupMoveBelow, in which case List2's bottom is aligned with List1's bottom.
VerticalSpan startupList2(int list2Top, int list1Top, int list1Height)
{
    VerticalSpan span { list2Top, kList2StartupHeight };
    if (span.top > kList2StartupMoveBelow)
        span.top = list1Top + list1Height - span.height;
    return span;
}

// A fresh copy of the design table, which callers may change freely.
Layout designLayout() { return Layout(kControls.begin(), kControls.end()); }

ControlSpec* findControl(Layout& layout, std::string_view name, int index) { return findIn(layout, name, index); }

const ControlSpec* findControl(std::span<const ControlSpec> controls, std::string_view name, int index)
{
    return findIn(controls, name, index);
}

// Only fields set in a change are written; all others keep their current values.
void applySourceMode(Layout& layout, SourceMode mode)
{
    for (const LayoutChange& change : sourceModeChanges(mode)) {
        ControlSpec& c = at(layout, change.name, change.index);
        if (change.visible)
            c.visible = *change.visible;
        if (change.top)
            c.top = *change.top;
        if (change.width)
            c.width = *change.width;
        if (change.height)
            c.height = *change.height;
        if (change.caption)
            c.caption = *change.caption;
        if (change.pattern)
            c.pattern = *change.pattern;
        // In the archive mode, List2's height is replaced after its top has been set by this same
        // change, so archiveList2Height measures from the new top against Option1(0), the topmost
        // option button.
        if (mode == SourceMode::ArchiveDirectory && change.name == "List2" && change.height)
            c.height = archiveList2Height(c.top, at(layout, "Option1", 0).top);
    }
}

// Every TextBox and Label gets one fixed height, Label9 included; its taller list-mode height
// returns only if applySourceMode runs afterwards, as it does in startupLayout.
void applyFormFontHeights(Layout& layout)
{
    for (ControlSpec& c : layout) {
        if (c.kind == ControlKind::TextBox)
            c.height = kTextBoxHeight;
        else if (c.kind == ControlKind::Label)
            c.height = kLabelHeight;
    }
    // Dir1 and File1 are put back to their design heights, whatever the layout held before.
    at(layout, "Dir1").height = kDir1Height;
    at(layout, "File1").height = kFile1Height;
}

void applyStartupSizes(Layout& layout, SourceMode mode)
{
    // Only heights change here; the table's tops and widths for these buttons stay.
    for (std::string_view name : kStartupSmallButtons)
        at(layout, name).height = kSmallButtonHeight;
    ControlSpec& list1 = at(layout, "List1");
    // List1 gets its startup height before List2 is placed, because startupList2 bottom-aligns
    // against it.
    list1.height = kList1StartupHeight;
    ControlSpec& list2 = at(layout, "List2");
    // List2 is moved only when shown, which after applySourceMode means the archive mode.
    if (list2.visible) {
        const VerticalSpan span = startupList2(list2.top, list1.top, list1.height);
        list2.top = span.top;
        list2.height = span.height;
    }
    // Drive1 is hidden only in the list mode; every other mode shows it, even if an earlier step
    // hid it.
    at(layout, "Drive1").visible = mode != SourceMode::List;
}

// Lays List2 over List1 in any mode, reading List1's current top and height, so List1 must be
// placed first.
void overlayList2(Layout& layout, int selectedIndex)
{
    const ControlSpec& list1 = at(layout, "List1");
    ControlSpec& list2 = at(layout, "List2");
    // The height is set before the top, because list2TopOverList1 needs the overlay height to
    // align the bottoms.
    list2.height = kList2OverlayHeight;
    list2.top = list2TopOverList1(selectedIndex, list1.top, list1.height, list2.height);
    list2.visible = true;
}

// The design layout switched to a mode, without startupLayout's font heights or startup sizes.
Layout layoutFor(SourceMode mode)
{
    Layout layout = designLayout();
    applySourceMode(layout, mode);
    return layout;
}

Layout startupLayout(SourceMode mode)
{
    Layout layout = designLayout();
    // Font heights come before the mode so that the mode's heights, such as Label9's in the list
    // mode, win; the startup sizes come last and see the mode's List2 visibility.
    applyFormFontHeights(layout);
    applySourceMode(layout, mode);
    applyStartupSizes(layout, mode);
    return layout;
}

} // namespace mainwindow
