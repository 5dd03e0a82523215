// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform
{
class Environment;
class ExtractionRecord;
} // namespace platform
namespace settings
{
struct AppState;
}
namespace toolkit
{
class ListBox;
class Ui;
} // namespace toolkit

namespace mainwindow
{

class Archiver;

// What listing and extraction need from the program: the state
// (ArchiveDialog, ArchiveOptions), the loaded archiver (null when the
// library was not found or could not be loaded), the environment for the
// fallback extraction directory, the Ui for the mouse pointer, the message
// box of the main window, the window handle handed to the library, and
// the record each extraction is written down in first (none: not recorded).
struct ArchiveAccess {
    const settings::AppState& state;
    Archiver* archiver = nullptr;
    const platform::Environment& env;
    toolkit::Ui& ui;
    std::function<int(const QString& prompt, int style, const QString& title)> msgBox;
    void* window = nullptr;
    platform::ExtractionRecord* extractions = nullptr;
};

// The output buffer sizes of the two commands.
inline constexpr int kListingBufferSize = 40000;
inline constexpr int kExtractBufferSize = 8000;
// More members than this are refused.
inline constexpr int kMemberLimit = 500;
// Kept listing lines read at most; room for 500 members.
inline constexpr int kListingLineRoom = 1101;

// "v ", the options, a blank, the archive in double quotes.
QString ListCommand(const QString& archiveOptions, const QString& archive);
// "e ", "-n " unless the dialog is "ON", the options, a blank, the quoted
// archive, a blank, the directory (ending in a backslash), a blank, the
// member; neither of the last two is quoted.
QString ExtractCommand(const QString& archiveDialog, const QString& archiveOptions, const QString& archive,
    const QString& targetDir, const QString& member);

// The listing's lines as the program keeps them: cut at line feeds (the
// text before the first zero), carriage returns removed, empty lines and
// lines beginning "Listing", "  Name" or fourteen hyphens dropped, trailing
// blanks removed, lower case; at most kListingLineRoom of them.
QStringList KeptListingLines(const QByteArray& output);
// The member count the listing's closing totals line states
// ("-------------- ... 12 files"); none when the listing has no such line.
std::optional<int> MemberCountFromListing(const QByteArray& output);
// Member names: kept lines 0, 2, 4 ... for `count` members, as far as the
// listing goes.
QStringList MemberNamesFromListing(const QByteArray& output, int count);

// True for a member name that addresses a file inside the extraction
// directory and nothing else: not empty, no "\", "/" or ":", no "..", and
// more than blanks and dots.
bool isBareMemberName(const QString& member);

// Fills `target` with the archive's member names (lower case) and returns
// 0, or returns -1: at once while the library is busy; after its message
// with more than 500 members or when the listing fails (the list is then
// left as it was).
int ListArchiveMembers(ArchiveAccess& access, const QString& archive, toolkit::ListBox& target);
// The same listing as names: the members, or none at once while the library
// is busy and after its message when the listing fails or lists too many.
std::optional<QStringList> ArchiveMemberNames(ArchiveAccess& access, const QString& archive);

// Extracts one member into targetDir ("" for TMP, else TEMP, else the
// program directory; a backslash is appended when missing) and returns 0,
// or returns -1: at once while the library is busy; after its message when
// the extraction fails (a member larger than any picture among the
// failures: the library refuses it before writing). The extraction is
// written down in the access's record before it starts.
int ExtractArchiveMember(ArchiveAccess& access, const QString& archive, QString targetDir, const QString& member);

} // namespace mainwindow
