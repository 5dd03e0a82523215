// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace toolkit
{
class DriveListBox;
class Form;
} // namespace toolkit

namespace mainwindow
{

class MainContext;

// A drive that could not be opened (no disk, a link to nothing): the drive
// box goes back to the drive of `shownPath`, and the user is told, over
// `owner`, with the countdown moved on by the time the box stayed open.
void reportDriveNotReady(
    MainContext& context, toolkit::DriveListBox& drives, const QString& shownPath, toolkit::Form& owner);

// A directory whose files cannot be listed (no permission, gone): the file
// list shows nothing, and the user is told which directory it was, over
// `owner`, with the countdown moved on by the time the box stayed open.
void reportDirectoryUnreadable(MainContext& context, const QString& path, toolkit::Form& owner);

} // namespace mainwindow
