// SPDX-License-Identifier: MIT
#pragma once

#include "controlkind.h"

namespace toolkit
{

// Which handler a change made by code runs. The programs rely on handlers
// running at once, nested inside the code that made the change, and on a
// value set to what it already was running nothing (except for option
// buttons). Every control asks this one table instead of deciding for itself,
// and never lets a Qt signal decide.
enum class Edit {
    Value, // the selected index, the value, the text, the drive, the path of a directory box
    SetBack, // a drive box set back after a failed change
    Path, // the path of a file list box
    Pattern, // the pattern of a file list box
    RemoveItems, // remove, clear, refill
    AddItems, // add, replace
    Range, // a scroll bar's range, moving its value
    WindowState,
};

enum class Event { None, Click, Change, Resize, PathChange };

struct FiringRule {
    ControlKind kind;
    Edit edit;
    Event event;
    bool evenWhenSame; // runs even when the value did not change
};

inline constexpr FiringRule kFiringRules[] = {
    { ControlKind::ListBox, Edit::Value, Event::Click, false },
    { ControlKind::FileListBox, Edit::Value, Event::Click, false },
    { ControlKind::CheckBox, Edit::Value, Event::Click, false },
    { ControlKind::OptionButton, Edit::Value, Event::Click, true },
    { ControlKind::TextBox, Edit::Value, Event::Change, false },
    { ControlKind::Label, Edit::Value, Event::Change, false },
    { ControlKind::VScrollBar, Edit::Value, Event::Change, false },
    { ControlKind::VScrollBar, Edit::Range, Event::Change, false },
    { ControlKind::DriveListBox, Edit::Value, Event::Change, false },
    { ControlKind::DriveListBox, Edit::SetBack, Event::Change, false },
    { ControlKind::DirListBox, Edit::Value, Event::Change, false },
    { ControlKind::FileListBox, Edit::Path, Event::PathChange, false },
    { ControlKind::FileListBox, Edit::Pattern, Event::None, false },
    { ControlKind::ListBox, Edit::RemoveItems, Event::None, false },
    { ControlKind::ListBox, Edit::AddItems, Event::None, false },
    { ControlKind::Form, Edit::WindowState, Event::Resize, false },
};

// The handler that runs for a change; Event::None when nothing runs.
constexpr Event firedBy(ControlKind kind, Edit edit, bool changed)
{
    for (const FiringRule& rule : kFiringRules) {
        if (rule.kind == kind && rule.edit == edit)
            return (changed || rule.evenWhenSame) ? rule.event : Event::None;
    }
    return Event::None;
}

} // namespace toolkit
