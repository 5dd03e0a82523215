// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "toolkit/controlkind.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The designed layout of the main window Form1: every control with its place
// in twips, its caption and its state at design time; the menu bar; and the
// three arrangements of the lower-left area that the source modes switch
// between. The window is built from these tables, and the code that moves
// controls later (the mode switch, the list editor's member list, the end of
// start-up) moves them relative to the places given here.
//
// Design choices:
// - Places are client coordinates: (0,0) is the top-left corner of the area
//   below the menu bar; the window manager's frame and the menu bar lie
//   outside it. The area is NormalWidth (7485) by NormalHeight (5145) twips,
//   499 by 343 pixels at 15 twips per pixel. A child of a picture box is
//   placed relative to that box's top-left corner; the box draws its border
//   inside its own rectangle.
// - Three columns with a 120-twip margin and 120-twip gutters: the browser
//   or list editor on the left (120 to 4560, itself split into two 2160-wide
//   halves for the directory and the file list), the preview pane and its
//   commands on the right (4680 to 7170). Everything the three source modes
//   exchange stays inside the left column, so switching never disturbs the
//   right column or the bottom row.
// - The file list starts at 1200, 60 twips above the wallpaper list, so that
//   when it is shortened for the archive mode (1000 high) the caption of the
//   member list still fits above the member list, also after start-up pulls
//   that list up to end level with the wallpaper list (top 2440).
// - The source buttons stand under the file list with the first one at 3540:
//   the member list's 1100 twips from 2460 would reach 3560, so the mode
//   switch shortens it to 1050 and it always ends above them.
// - Two-line hint Label9 is 440 high, and the list-mode switch sets that
//   height again, because the display-font pass leaves every label 220 high,
//   which would hide its second line.
// - Text boxes are 285 and labels 220 high from the start, the heights the
//   display-font pass gives them, so applying the font moves nothing else.
//   Small command buttons (preview, stepping, clipboard, row commands) are
//   275 high; the main actions (change, erase, save, accessories) are 375.
// - The table's order is the control order: the tab order, the order in
//   which the display font is applied, and the stacking order (a later
//   control lies above an earlier one, as the member list must above the
//   wallpaper list).
// - At design time the window shows the directory mode (the mode of a first
//   start), with nothing selected: the buttons that need a selection are
//   disabled, as is the save button until something changes.

namespace mainwindow
{

using toolkit::ControlKind;

// Where wallpapers are drawn from; each value has its own arrangement of the
// window's left column.
enum class SourceMode {
    Directory, // Option1(0): every bitmap of one directory
    List, // Option1(1): the wallpaper list of the settings file
    ArchiveDirectory, // Option1(2): every member of the LZH archives of one directory
};

struct ControlSpec {
    std::string_view name = {}; // "Command1"; for a control array the array's name ("Option1")
    int index = -1; // index within its control array, -1 for a single control
    ControlKind kind = ControlKind::Label;
    std::string_view container = {}; // the picture box it sits in, "" for the form
    std::string_view caption = {}; // caption, or initial text of a text box (UTF-8)
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool visible = true;
    bool enabled = true;
    bool checked = false; // check boxes and option buttons
    bool readOnly = false; // text boxes that only display
    bool whiteBackground = false; // picture boxes
    bool persistentImage = false; // picture boxes that keep their drawing
    bool stretch = false; // images that stretch their picture to their size
    std::string_view pattern = {}; // file list boxes
    int minimum = 0; // scroll bars: the bottom end
    int maximum = 0; // scroll bars: the top end
    int value = 0; // scroll bars
    int interval = 0; // timers, milliseconds (0: not running)

    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
};

struct MenuSpec {
    std::string_view name = {}; // "OPTSET", "OPTMENU" (with index) ...
    int index = -1;
    std::string_view parent = {}; // "" for a menu of the bar (or the context menu `popup`)
    std::string_view caption = {}; // "-" for a separator
    bool separator = false;
    bool checked = false;
    bool visible = true;
    bool enabled = true;
};

// One change the mode switch makes; unset fields stay as they are.
struct LayoutChange {
    std::string_view name = {};
    int index = -1;
    std::optional<bool> visible = {};
    std::optional<int> top = {};
    std::optional<int> width = {};
    std::optional<int> height = {};
    std::optional<std::string_view> caption = {};
    std::optional<std::string_view> pattern = {};
};

inline constexpr std::string_view kForm1Caption = "Vellumator";
inline constexpr int kNormalWidth = 7485;
inline constexpr int kNormalHeight = 5145;

inline constexpr int kTextBoxHeight = 285; // every text box after the display font
inline constexpr int kLabelHeight = 220; // every label after the display font
inline constexpr int kSmallButtonHeight = 275;
inline constexpr int kDir1Height = 2550; // set again after the display font
inline constexpr int kFile1Height = 2275; // set again after the display font; directory mode
inline constexpr int kFile1ArchiveHeight = 1000;
inline constexpr int kLabel9Height = 440; // two lines

inline constexpr int kList1Top = 1260;
inline constexpr int kList1ListHeight = 2220; // list mode
inline constexpr int kList1StartupHeight = 2180; // end of start-up
inline constexpr int kList2Top = 2460;
inline constexpr int kList2Height = 1100;
inline constexpr int kList2ShortHeight = 1050;
inline constexpr int kList2StartupHeight = 1000;
inline constexpr int kList2StartupMoveBelow = 2000;
inline constexpr int kList2OverlayHeight = 1100;
inline constexpr int kList2OverlayTopRowsAbove = 5; // rows above this index lay it at List1's top

inline constexpr int kPreviewLeft = 4680;
inline constexpr int kPreviewTop = 1260;
inline constexpr int kPreviewBoxWidth = 2390;
inline constexpr int kPreviewBoxHeight = 1780;
inline constexpr int kImageLeft = 50;
inline constexpr int kImageTop = 45;

// The window's controls in control order.
std::span<const ControlSpec> form1Controls();

// The menu bar and the context menu: each menu followed by its items, in order.
std::span<const MenuSpec> form1Menus();

// The changes the switch to `mode` makes to the window, one per switched
// control, in the order it makes them: the mode's column of one matrix. The
// member list's height in the archive mode is given as 1100; apply
// `archiveList2Height` against Option1(0) to get the height it ends with.
std::vector<LayoutChange> sourceModeChanges(SourceMode mode);

// The caption over a picture listing: the design's "ファイル (BMP･RLE)", or
// with all formats taken one that says so.
QString pictureFilesCaption(bool allFormats);

// The buttons whose height the end of start-up sets to kSmallButtonHeight.
std::span<const std::string_view> startupSmallButtons();

// The member list's height in the archive mode: 1100, or 1050 when 1100
// would take its bottom past the top of the first source button.
int archiveList2Height(int list2Top, int option1Top);

// The member list laid over the wallpaper list for an archive entry (list
// mode): at List1's top when the selected row's index is above 5, otherwise
// ending level with List1's bottom.
int list2TopOverList1(int selectedIndex, int list1Top, int list1Height, int list2Height);

// End of start-up, for a visible member list: 1000 high, and when its top
// lies below 2000 it moves up so that its bottom meets List1's bottom.
struct VerticalSpan {
    int top;
    int height;
};
VerticalSpan startupList2(int list2Top, int list1Top, int list1Height);

// A working copy of the table, for code and tests that follow the moves.
using Layout = std::vector<ControlSpec>;

Layout designLayout();
ControlSpec* findControl(Layout& layout, std::string_view name, int index = -1);
const ControlSpec* findControl(std::span<const ControlSpec> controls, std::string_view name, int index = -1);

// Apply the mode switch's changes, with the member list's height rule.
void applySourceMode(Layout& layout, SourceMode mode);

// The heights the display-font pass leaves: text boxes 285, labels 220; then
// the directory and file lists' heights, which the callers set again.
void applyFormFontHeights(Layout& layout);

// The sizes the end of start-up sets (small buttons, List1, a visible List2)
// and the drive box shown except in list mode.
void applyStartupSizes(Layout& layout, SourceMode mode);

// The list editor showing an archive entry at `selectedIndex`: List2 laid
// over List1, shown.
void overlayList2(Layout& layout, int selectedIndex);

// The design table after the switch to `mode`.
Layout layoutFor(SourceMode mode);

// The window as start-up leaves it in `mode`: display font, the list heights,
// the mode switch, the end-of-start-up sizes.
Layout startupLayout(SourceMode mode);

} // namespace mainwindow
