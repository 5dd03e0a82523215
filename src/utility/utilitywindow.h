// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/checkbox.h"
#include "toolkit/commandbutton.h"
#include "toolkit/controlarray.h"
#include "toolkit/form.h"
#include "toolkit/frame.h"
#include "toolkit/label.h"
#include "toolkit/line.h"
#include "toolkit/menu.h"
#include "toolkit/optionbutton.h"
#include "toolkit/textbox.h"
#include "toolkit/timer.h"
#include "toolkit/vscrollbar.h"

namespace utility
{

// The class of the companion's windows, by which a second instance finds
// the first.
inline const QString kWindowClass = QStringLiteral("VmxUty");

inline const QString kCaptionNormal = QStringLiteral("VELLUMAX Utility 32");
inline const QString kCaptionMinimised = QStringLiteral("VMXuty32");
inline const QString kCaptionSecond = QStringLiteral("VMX_UTY2");

// The companion's main window: every control, menu and timer of its design.
// Building it runs no handler but its own layout rule: the sunken frame
// around Label1 follows the label's width whenever its text changes.
class Form1 final : public toolkit::Form
{
    Q_OBJECT
public:
    explicit Form1(toolkit::Ui& ui);
    ~Form1() override;

    // The display font on every control that has one; text boxes are then
    // 285 twips high and Label1 takes its new size.
    void applyFont(const QString& fontName, int fontSize);
    // Puts the right ends of Label1's frame at its width (nothing moves when
    // they are there already).
    void fitLabelFrame();

    toolkit::Label* Label1 = nullptr;
    toolkit::Line *Line1 = nullptr, *Line2 = nullptr, *Line3 = nullptr, *Line4 = nullptr;
    toolkit::Line *Line9 = nullptr, *Line10 = nullptr, *Line11 = nullptr, *Line12 = nullptr, *Line13 = nullptr;
    toolkit::CommandButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;
    toolkit::CheckBox* Check1 = nullptr;
    toolkit::OptionButton *Option3 = nullptr, *Option4 = nullptr;
    toolkit::Frame* Frame1 = nullptr;
    toolkit::TextBox* Text1 = nullptr;
    toolkit::VScrollBar* VScroll1 = nullptr;
    toolkit::OptionButton *Option1 = nullptr, *Option2 = nullptr;
    toolkit::Timer *Timer1 = nullptr, *Timer2 = nullptr, *Timer3 = nullptr;

    toolkit::Menu *OPTION = nullptr, *STPWIN = nullptr, *bar = nullptr, *ICONST = nullptr, *HIDEICO = nullptr,
                  *MAXWIN = nullptr, *JIKAN = nullptr, *wintask = nullptr, *VER = nullptr;
    toolkit::Menu *popup = nullptr, *popresize = nullptr, *bar5 = nullptr, *popexit = nullptr;

private:
    void buildControls();
    void buildMenus();
    toolkit::Line* addLine(const QString& name, double x1, double y1, double x2, double y2, const QColor& color);
};

} // namespace utility
