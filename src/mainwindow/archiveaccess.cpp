// SPDX-License-Identifier: MIT
#include "archiveaccess.h"

#include "archiver.h"

#include "platform/dospath.h"
#include "platform/environment.h"
#include "platform/extractionrecord.h"
#include "platform/sharedkeys.h"
#include "platform/textcodec.h"
#include "settings/appstate.h"
#include "toolkit/listbox.h"
#include "toolkit/ui.h"

#include <algorithm>
#include <climits>

namespace mainwindow
{

namespace
{

const QString kDisplayTitle = QStringLiteral("LZH 表示");
// Both failure messages below end with this line.
const QString kCheckTemp = QStringLiteral("環境変数 TMP or TEMP を確認して下さい。");

// The hourglass while the library works; the pointer as it was afterwards.
class Hourglass
{
public:
    // The pointer is read before the hourglass goes up, so the destructor puts back what was
    // there, even when a nested Hourglass is in play.
    explicit Hourglass(toolkit::Ui& ui)
        : m_ui(ui)
        , m_before(ui.mousePointer())
    {
        m_ui.setMousePointer(toolkit::kPointerHourglass);
    }
    ~Hourglass() { m_ui.setMousePointer(m_before); }
    // Copying is forbidden so that the pointer is restored exactly once.
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    toolkit::Ui& m_ui;
    int m_before;
};

// Without a message box callback nothing is shown and the answer is 0.
int showMessage(ArchiveAccess& access, const QString& prompt, const QString& title)
{
    return access.msgBox ? access.msgBox(prompt, toolkit::kMsgExclamation, title) : 0;
}

} // namespace

QString ListCommand(const QString& archiveOptions, const QString& archive)
{
    return QStringLiteral("v ") + archiveOptions + u' ' + u'"' + archive + u'"';
}

QString ExtractCommand(const QString& archiveDialog, const QString& archiveOptions, const QString& archive,
    const QString& targetDir, const QString& member)
{
    QString command = QStringLiteral("e ");
    if (archiveDialog != platform::kOn)
        command += QStringLiteral("-n ");
    return command + archiveOptions + u' ' + u'"' + archive + u'"' + u' ' + targetDir + u' ' + member;
}

QStringList KeptListingLines(const QByteArray& output)
{
    // Only the text before the first NUL counts, since the buffer can hold more than the library
    // wrote.
    const qsizetype zero = output.indexOf('\0');
    const QByteArray text = zero < 0 ? output : output.left(zero);
    QStringList kept;
    for (QByteArray line : text.split('\n')) {
        // The cap counts kept lines only, so skipped header lines do not use up room.
        if (kept.size() >= kListingLineRoom)
            break;
        line.replace('\r', QByteArray());
        if (line.isEmpty() || line.startsWith("Listing") || line.startsWith("  Name")
            || line.startsWith("--------------"))
            continue;
        QString decoded = platform::decodeAnsi(line);
        qsizetype end = decoded.size();
        while (end > 0 && decoded.at(end - 1) == u' ')
            --end;
        decoded.truncate(end);
        kept << decoded.toLower();
    }
    return kept;
}

std::optional<int> MemberCountFromListing(const QByteArray& output)
{
    const qsizetype zero = output.indexOf('\0');
    const QByteArray text = zero < 0 ? output : output.left(zero);
    // The last line: the totals, "-------------- <sizes> <ratio> <n> files".
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1) == '\n' || text.at(end - 1) == '\r'))
        --end;
    // With no newline before the last line, lastIndexOf gives -1 and the line starts at 0.
    const qsizetype start = text.lastIndexOf('\n', end - 1) + 1;
    const QByteArray last = text.mid(start, end - start);
    if (!last.startsWith("-------------- ") || !last.endsWith(" files"))
        return std::nullopt;
    // For "-------------- 1234 5678 45.2% 3 files", dropping " files" and splitting leaves "3" as
    // the last field, so the count is 3; larger counts are clamped to INT_MAX.
    const QList<QByteArray> fields = last.chopped(6).simplified().split(' ');
    bool ok = false;
    const long long count = fields.constLast().toLongLong(&ok);
    if (!ok || count < 0)
        return std::nullopt;
    return static_cast<int>(std::min<long long>(count, INT_MAX));
}

QStringList MemberNamesFromListing(const QByteArray& output, int count)
{
    const QStringList kept = KeptListingLines(output);
    QStringList names;
    // Names sit on every second kept line; with kept lines a.bmp, x, b.jpg, y and count 2 the
    // names are a.bmp and b.jpg.
    for (int i = 0; i < count && 2 * i < kept.size(); ++i)
        names << kept.at(2 * i);
    return names;
}

namespace
{

// The library, idle and set to work without its own windows; null when it
// is missing (the caller's failure message is shown) or busy with another
// command (nothing is shown: the next attempt will do).
Archiver* readyArchiver(ArchiveAccess& access, const QString& failed)
{
    if (!access.archiver) {
        showMessage(access, failed, kDisplayTitle);
        return nullptr;
    }
    Archiver& archiver = *access.archiver;
    if (archiver.UnlhaGetRunning() != 0)
        return nullptr;
    // Both modes are set again on every call before any work is done.
    archiver.UnlhaSetBackGroundMode(1);
    archiver.UnlhaSetCursorMode(0);
    return &archiver;
}

} // namespace

bool isBareMemberName(const QString& member)
{
    if (member.contains(u'\\') || member.contains(u'/') || member.contains(u':')
        || member.contains(QStringLiteral("..")))
        return false;
    // The DOS world ignores trailing blanks and dots: "." or " " name the
    // directory itself.
    for (const QChar c : member) {
        if (c != u' ' && c != u'.')
            return true;
    }
    // Only blanks and dots remain here; an empty name also ends up here and is refused.
    return false;
}

std::optional<QStringList> ArchiveMemberNames(ArchiveAccess& access, const QString& archive)
{
    const QString failed = QStringLiteral("書庫内ファイル表示（解凍）に失敗しました。\r\n") + kCheckTemp;
    Archiver* ready = readyArchiver(access, failed);
    if (ready == nullptr)
        return std::nullopt;
    Archiver& archiver = *ready;

    QByteArray output;
    int count = 0;
    int result = 0;
    {
        Hourglass hourglass(access.ui);
        // The listing closes with the member count; a library whose listing
        // does not is asked for it.
        result = archiver.Unlha(
            access.window, ListCommand(access.state.ArchiveOptions, archive), kListingBufferSize, &output);
        if (result == 0) {
            const std::optional<int> listed = MemberCountFromListing(output);
            // count is set only on success, so after a failure it stays 0 and the limit check
            // below cannot fire.
            count = listed ? *listed : archiver.UnlhaGetFileCount(archive);
        }
    }
    // The limit is checked before the result; the hourglass has already ended, so the message
    // shows with the pointer restored.
    if (count > kMemberLimit) {
        showMessage(access, QStringLiteral("ＬＺＨ書庫内には、５００以上の\r\nファイルを格納しないで下さい。"),
            QStringLiteral("VELLUMAX32 LZH書庫制限"));
        return std::nullopt;
    }
    if (result != 0) {
        showMessage(access, failed, kDisplayTitle);
        return std::nullopt;
    }
    return MemberNamesFromListing(output, count);
}

int ListArchiveMembers(ArchiveAccess& access, const QString& archive, toolkit::ListBox& target)
{
    const std::optional<QStringList> names = ArchiveMemberNames(access, archive);
    if (!names)
        return -1;
    // The target is cleared only once the names are in hand; a failed listing leaves it as it was.
    target.clear();
    target.widget()->update();
    for (const QString& name : *names)
        target.addItem(name);
    return 0;
}

int ExtractArchiveMember(ArchiveAccess& access, const QString& archive, QString targetDir, const QString& member)
{
    // An empty target means the temporary directory; any other target gets a trailing backslash so
    // that the command joins the directory and member correctly.
    targetDir = targetDir.isEmpty() ? access.env.temporaryDirectory() : platform::withBackslash(targetDir);

    const QString failed = QStringLiteral("書庫内ファイルの解凍に失敗しました。\r\n") + kCheckTemp;
    Archiver* ready = readyArchiver(access, failed);
    if (ready == nullptr)
        return -1;
    Archiver& archiver = *ready;
    int result = 0;
    {
        Hourglass hourglass(access.ui);
        // Written down first: a run killed before the step removes the
        // member leaves it to the next run to remove. The record failing
        // stops no extraction.
        if (access.extractions)
            (void)access.extractions->willExtract(targetDir, member);
        result = archiver.Unlha(access.window,
            ExtractCommand(access.state.ArchiveDialog, access.state.ArchiveOptions, archive, targetDir, member),
            kExtractBufferSize);
        // The record is marked extracted on success and dropped on failure.
        if (access.extractions)
            (void)(result == 0 ? access.extractions->extracted(targetDir, member)
                               : access.extractions->forget(targetDir, member));
    }
    if (result == 0)
        return 0;
    showMessage(access, failed, kDisplayTitle);
    return -1;
}

} // namespace mainwindow
