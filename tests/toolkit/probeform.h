// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/checkbox.h"
#include "toolkit/commandbutton.h"
#include "toolkit/controlarray.h"
#include "toolkit/dirlistbox.h"
#include "toolkit/drivelistbox.h"
#include "toolkit/filelistbox.h"
#include "toolkit/form.h"
#include "toolkit/frame.h"
#include "toolkit/label.h"
#include "toolkit/listbox.h"
#include "toolkit/optionbutton.h"
#include "toolkit/textbox.h"
#include "toolkit/timer.h"
#include "toolkit/vscrollbar.h"

#include <QStringList>

// A form with one control of each kind the firing rules cover. Every handler
// writes "Name_Event(" on entry and ")" on exit into `log`, so nesting shows:
// "Text2_Change(VScroll1_Change())". The handlers do what the programs' forms
// do with them: the interval box and its scroll bar write each other, the
// drive box moves the directory box (set back when the drive is not ready),
// the directory box moves the file list.
class ProbeForm : public toolkit::Form
{
public:
    // files supplies the drive box's world and the directory and file boxes; controls are added
    // first, then placed and sized, then given their handlers.
    ProbeForm(toolkit::Ui& ui, platform::DosFiles& files)
        : toolkit::Form(ui, QStringLiteral("Probe"))
    {
        List1 = add<toolkit::ListBox>(QStringLiteral("List1"));
        Check1 = add<toolkit::CheckBox>(QStringLiteral("Check1"), QStringLiteral("check"));
        // The three buttons share the name Option1 and are indexed 0 to 2 in the control array, so
        // one handler serves them all.
        for (int i = 0; i < 3; ++i)
            Option1.add(i, add<toolkit::OptionButton>(QStringLiteral("Option1"), QStringLiteral("opt")));
        Frame1 = add<toolkit::Frame>(QStringLiteral("Frame1"), QStringLiteral("frame"));
        // Option2 and Option3 are placed inside Frame1 rather than directly on the form.
        Option2 = addIn<toolkit::OptionButton>(Frame1, QStringLiteral("Option2"));
        Option3 = addIn<toolkit::OptionButton>(Frame1, QStringLiteral("Option3"));
        Text2 = add<toolkit::TextBox>(QStringLiteral("Text2"));
        VScroll1 = add<toolkit::VScrollBar>(QStringLiteral("VScroll1"));
        VScroll1->setRange(0, 1439);
        Label1 = add<toolkit::Label>(QStringLiteral("Label1"));
        Drive1 = add<toolkit::DriveListBox>(QStringLiteral("Drive1"), files.world());
        Dir1 = add<toolkit::DirListBox>(QStringLiteral("Dir1"), files);
        File1 = add<toolkit::FileListBox>(QStringLiteral("File1"), files);
        // Two patterns separated by ";" are set at once.
        File1->setPattern(QStringLiteral("*.BMP;*.RLE"));
        Timer2 = add<toolkit::Timer>(QStringLiteral("Timer2"), 1000);
        move(0, 0, 9000, 6000);
        List1->move(0, 0, 2000, 2000);
        Dir1->move(2100, 0, 2500, 2500);
        File1->move(4700, 0, 2500, 2500);
        Text2->move(0, 2100, 1000, 300);

        List1->onClick = logged(QStringLiteral("List1_Click"));
        Check1->onClick = logged(QStringLiteral("Check1_Click"));
        // A logger is built per click so the index is part of the logged name, for example
        // "Option1_Click(2)()".
        Option1.onClick = [this](int index) { logged(QStringLiteral("Option1_Click(%1)").arg(index))(); };
        Option2->onClick = logged(QStringLiteral("Option2_Click"));
        Option3->onClick = logged(QStringLiteral("Option3_Click"));
        Label1->onChange = logged(QStringLiteral("Label1_Change"));
        Timer2->onTimer = logged(QStringLiteral("Timer2_Timer"));
        // Non-numeric text converts to 0. The box sets the bar and the bar's handler sets the box,
        // so the log's nesting shows how far these mutual writes go.
        Text2->onChange = logged(QStringLiteral("Text2_Change"), [this] {
            const int v = Text2->text().toInt();
            VScroll1->setValue(v);
        });
        VScroll1->onChange
            = logged(QStringLiteral("VScroll1_Change"), [this] { Text2->setText(QString::number(VScroll1->value())); });
        Drive1->onChange = logged(QStringLiteral("Drive1_Change"), [this] {
            // When the directory box rejects the new drive, the drive box is set back to the
            // directory's drive and a style 48 box is shown. The result of setting it back is
            // ignored.
            if (!Dir1->setPath(Drive1->drive()).ok()) {
                (void)Drive1->setDriveBack(Dir1->path());
                MsgBox(QStringLiteral("ドライブの準備が出来ていません！"), 48, QStringLiteral("ドライブ選択"));
            }
        });
        // The file list follows every directory change; the result of setting its path is ignored.
        Dir1->onChange = logged(QStringLiteral("Dir1_Change"), [this] { (void)File1->setPath(Dir1->path()); });
        File1->onClick = logged(QStringLiteral("File1_Click"));
        File1->onPathChange = logged(QStringLiteral("File1_PathChange"));
        onResize = logged(QStringLiteral("Form_Resize"));
    }

    // The body runs between the "Name(" and ")" writes, so any handler it triggers is logged
    // inside; without a body the entry is just "Name()".
    std::function<void()> logged(const QString& name, std::function<void()> body = {})
    {
        return [this, name, body] {
            log += name + u'(';
            if (body)
                body();
            log += u')';
        };
    }

    // Nothing here clears it; it accumulates over every logged event.
    QString log;
    toolkit::ListBox* List1;
    toolkit::CheckBox* Check1;
    toolkit::ControlArray<toolkit::OptionButton> Option1;
    toolkit::Frame* Frame1;
    toolkit::OptionButton* Option2;
    toolkit::OptionButton* Option3;
    toolkit::TextBox* Text2;
    toolkit::VScrollBar* VScroll1;
    toolkit::Label* Label1;
    toolkit::DriveListBox* Drive1;
    toolkit::DirListBox* Dir1;
    toolkit::FileListBox* File1;
    toolkit::Timer* Timer2;
};
