// SPDX-License-Identifier: MIT
#pragma once

#include "platform/result.h"

#include <QString>
#include <QStringList>

namespace platform
{
class Profile;
}

namespace utility
{

struct UtilityState;

// VMX_UTY.INI beside the companion: everything in one section, read and
// written key by key through the private-profile calls.
inline const QString kSettingsFileName = QStringLiteral("VMX_UTY.INI");
inline const QString kPreferenceSection = QStringLiteral("Preference");
inline const QString kDefaultFontName = QStringLiteral("ＭＳ ゴシック");

// The keys SaveUtilitySettings writes, in the order it writes them.
QStringList savedKeys();

// One key of the section as every read takes it: through a 255-character
// buffer, up to the first zero character; "" when missing.
QString ReadPreference(const platform::Profile& profile, const QString& settingsPath, const QString& key);

// The reading rules, one per kind of key.
struct FontSetting {
    int size = 9;
    QString name;
};
// Fnt_Set: the number in the first two characters (at least 9), then the
// name ("ＭＳ ゴシック" when there is none).
FontSetting ReadFontSetting(const QString& value);
// Flags that are on only when they read exactly "ON".
QString ReadFlag(const QString& value);
// MainWin: on unless it reads exactly "OFF".
QString ReadMainWin(const QString& value);
// TgapMod: "Min" when empty or "Min"; "Sec" for anything else.
QString ReadUnit(const QString& value);
// TimeGap: the leading number rounded half to even, 1 to intervalMax.
int ReadTimeGap(const QString& value, int intervalMax);
// VMX_Dir: the directory with a backslash at its end; ownDir when empty.
QString ReadMainDir(const QString& value, const QString& ownDir);
// StpWin1..5: the entry without surrounding blanks.
QString ReadStopEntry(const QString& value);
// Ico_top, Ico_lft: the leading number, 0 when there is none.
double ReadMiniPosition(const QString& value);

// Writes every key but the mini window's position, in order. The first
// write that fails is the error; the writes after it are still made.
platform::Status WriteUtilitySettings(
    const platform::Profile& profile, const QString& settingsPath, const UtilityState& state);

} // namespace utility
