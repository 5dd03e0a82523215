// SPDX-License-Identifier: MIT
#include "optiontoggles.h"

#include "mainwindow/context.h"
#include "platform/registry.h"
#include "platform/registrystrings.h"
#include "platform/sharedkeys.h"
#include "settings/profilestrings.h"

namespace shell
{

namespace
{
using platform::kOff;
using platform::kOn;
using settings::AppState;
// The three switches below use one title for both the on and the off message, so flip gets the
// same title twice.
const QString kPaperFitTitle = QStringLiteral("壁紙サイズの補正");
const QString kArcDispTitle = QStringLiteral("解凍時の表示");
const QString kAllFormatsTitle = QStringLiteral("使う画像の形式");
} // namespace

// Built once on first call. Each entry ties a form1 menu name to an AppState member pointer, with
// the messages and titles for each direction. The vector is static and never changes, so
// references to its entries stay valid for the program's lifetime.
const std::vector<SwitchEntry>& settingsToggles()
{
    static const std::vector<SwitchEntry> toggles {
        { "STCHANGE", &AppState::StartupChange, "次回から起動時壁紙を変更します。",
            "次回から起動時壁紙を変更しません。", "起動時の切替え", "起動時の切替え" },
        { "ICONST", &AppState::StartIconized, "次回からアイコン状態で起動します。",
            "次回から起動時アイコン化しません。", "起動時の設定", "起動時の設定" },
        { "HIDEICON", &AppState::HideIcon,
            "アイコン化したとき、アイコンを非表示にします。\r\n元のサイズに戻したい場合は、再度 VELLUMAX.EXE "
            "\r\nを起動すると復帰します。",
            "アイコン化したとき、アイコンを表示します。", "アイコン非表示設定", "アイコン表示設定" },
        { "SIZECHECK", &AppState::SizeCheck,
            "ﾃﾞｨﾚｸﾄﾘ-内切替えﾓｰﾄﾞで、ｻｲｽﾞによって\r\n中央に表示/並べて表示を自動設定します。",
            "ﾃﾞｨﾚｸﾄﾘ-内切替えﾓｰﾄﾞで、ｻｲｽﾞによって\r\n中央/並べて表示の自動設定をしません。", "サイズチェック設定",
            "サイズチェック設定" },
        { "MAXCHG", &AppState::ChangeWhenMaximized,
            "ｱｸﾃｨﾌﾞなｳｨﾝﾄﾞｳが最大化されている時も\r\n壁紙の変更を行うようにします。",
            "ｱｸﾃｨﾌﾞなｳｨﾝﾄﾞｳが最大化されている時は\r\n壁紙の変更を行わないようにします。", "最大化も切替え設定",
            "最大化も切替え設定" },
        { "JIKAN", &AppState::CountdownOnIcon, "アイコン化されているときに残り\r\n時間を表示するようにします。",
            "アイコン化されているときに\r\n残り時間を表示しません。", "残り時間表示", "残り時間表示" },
        { "WINCHG", &AppState::WinIniOnArchive, "LZHﾌｧｲﾙ使用ﾓｰﾄﾞで壁紙変更時 WIN.INI を書換えます。",
            "LZHﾌｧｲﾙ使用ﾓｰﾄﾞで壁紙変更時 WIN.INI を書換えません。", "WIN.INIの書換え", "WIN.INIの書換え" },
    };
    return toggles;
}

OptionToggles::OptionToggles(mainwindow::MainContext& context)
    : m_context(context)
{
    for (const SwitchEntry& entry : settingsToggles()) {
        toolkit::Menu* item = context.form1.menu(QString::fromLatin1(entry.item));
        // The lambda holds a reference into the static table, not a copy. It stays valid because
        // the table is never rebuilt.
        item->onClick = [this, &entry] { Toggle_Click(entry); };
    }
    context.form1.PAPERFIT->onClick = [this] { PAPERFIT_Click(); };
    context.form1.ARCDISP->onClick = [this] { ARCDISP_Click(); };
    context.form1.ALLFMT->onClick = [this] { ALLFMT_Click(); };
}

// Inverts the item's check mark, then shows the message for the new state. For example, an
// unchecked item becomes checked, shows onMessage with onTitle, and returns true. Callers use the
// result to decide what to store.
bool OptionToggles::flip(
    toolkit::Menu& item, const char* onMessage, const char* offMessage, const QString& onTitle, const QString& offTitle)
{
    const bool on = !item.checked();
    item.setChecked(on);
    m_context.MsgBoxShifted(
        QString::fromUtf8(on ? onMessage : offMessage), toolkit::kMsgExclamation, on ? onTitle : offTitle);
    return on;
}

void OptionToggles::Toggle_Click(const SwitchEntry& entry)
{
    settings::AppState& state = m_context.state;
    // Any table switch marks the settings as changed; the value itself is not written here.
    state.SettingsChanged = kOn;
    toolkit::Menu& item = *m_context.form1.menu(QString::fromLatin1(entry.item));
    // The flag is set before the box opens: a countdown tick or a minimise
    // while it is open already goes by the new setting.
    state.*entry.flag = item.checked() ? kOff : kOn;
    // Before flip, a checked item stores kOff and flip then unchecks it, so the flag and the check
    // mark agree afterwards.
    flip(item, entry.onMessage, entry.offMessage, QString::fromUtf8(entry.onTitle), QString::fromUtf8(entry.offTitle));
}

// Re-inverts the check mark that flip set, so after a failed write the menu again shows the
// setting that is still in effect.
void OptionToggles::reportWriteFailure(toolkit::Menu& item, const QString& title, const QString& reason)
{
    item.setChecked(!item.checked());
    m_context.MsgBoxShifted(
        QStringLiteral("設定を書き込めませんでした。\r\n") + reason, toolkit::kMsgExclamation, title);
}

void OptionToggles::PAPERFIT_Click()
{
    toolkit::Menu& item = *m_context.form1.PAPERFIT;
    const bool on = flip(item, "次回壁紙変更からサイズ補正します。", "次回壁紙変更からサイズ補正しません。",
        kPaperFitTitle, kPaperFitTitle);
    platform::Registry& registry = m_context.services.registry;
    // Paper fit lives only in the desktop key, as "2" when on and "0" when off; no AppState field
    // mirrors it, so a failure reverts only the check mark.
    if (!platform::RegWriteString(registry, platform::kDesktopKey, QStringLiteral("WallpaperStyle"),
            on ? QStringLiteral("2") : QStringLiteral("0")))
        reportWriteFailure(item, kPaperFitTitle, registry.lastError());
}

void OptionToggles::ARCDISP_Click()
{
    settings::AppState& state = m_context.state;
    toolkit::Menu& item = *m_context.form1.ARCDISP;
    const bool on = flip(item, "次回から解凍時の経過ﾀﾞｲｱﾛｸﾞを表示します。",
        "次回から解凍時の経過ﾀﾞｲｱﾛｸﾞを表示しません。", kArcDispTitle, kArcDispTitle);
    // Kept so that a failed write leaves AppState as it was, matching the check mark that
    // reportWriteFailure restores.
    const QString before = state.ArchiveDialog;
    state.ArchiveDialog = on ? kOn : kOff;
    if (platform::Status written
        = settings::WriteVellumaxKey(m_context.services.profile, settings::kArcWindow, state.ArchiveDialog.trimmed());
        !written) {
        state.ArchiveDialog = before;
        reportWriteFailure(item, kArcDispTitle, written.error());
    }
}

// The listings follow at once; the next change takes what they show.
void OptionToggles::ALLFMT_Click()
{
    settings::AppState& state = m_context.state;
    toolkit::Menu& item = *m_context.form1.ALLFMT;
    const bool on = flip(item, "BMP･RLE に加えて JPEG･PNG･GIF･WebP･TIFF の\r\n画像も壁紙として使います。",
        "壁紙には BMP･RLE ﾌｧｲﾙだけを使います。", kAllFormatsTitle, kAllFormatsTitle);
    const QString before = state.AllFormats;
    state.AllFormats = on ? kOn : kOff;
    if (platform::Status written
        = settings::WriteVellumaxKey(m_context.services.profile, settings::kAllFormats, state.AllFormats);
        !written) {
        state.AllFormats = before;
        reportWriteFailure(item, kAllFormatsTitle, written.error());
    }
    // Runs even after a failed write; by then AllFormats holds the restored value, so the form
    // follows whichever setting is in effect.
    m_context.form1.setAllFormats(state.AllFormats == kOn);
}

} // namespace shell
