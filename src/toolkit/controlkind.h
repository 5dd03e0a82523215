// SPDX-License-Identifier: MIT
#pragma once

namespace toolkit
{

// Every kind of control a form is built from; the firing table and the
// forms' layout tables name kinds by it.
enum class ControlKind {
    Label,
    TextBox,
    CommandButton,
    CheckBox,
    OptionButton,
    Frame,
    VScrollBar,
    ListBox,
    DriveListBox,
    DirListBox,
    FileListBox,
    PictureBox,
    Image,
    Line,
    Timer,
    Form,
};

} // namespace toolkit
