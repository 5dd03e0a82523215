// SPDX-License-Identifier: MIT
#include "utilitysettings.h"

#include "platform/leadingnumber.h"
#include "platform/profile.h"
#include "platform/trimblanks.h"
#include "utilitystate.h"

#include <algorithm>

namespace utility
{

namespace
{

constexpr std::uint32_t kBufferSize = 255;

// Returns the text before the first U+0000 character, or the whole text when it has none.
QString cutAtZero(const QString& text)
{
    const qsizetype zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}

// Builds the stop-window keys "StpWin1" to "StpWin5" from n = 1 to 5.
QString stopKey(int n) { return QStringLiteral("StpWin") + QString::number(n); }

} // namespace

// WriteUtilitySettings pairs this list with its values by index, so the order here must match that
// list. There are twelve fixed keys, then the five stop keys, which makes 17.
QStringList savedKeys()
{
    QStringList keys { QStringLiteral("Fnt_Set"), QStringLiteral("VMX_Dir"), QStringLiteral("StartCH"),
        QStringLiteral("CountOn"), QStringLiteral("Max_Chg"), QStringLiteral("TgapMod"), QStringLiteral("TimeGap"),
        QStringLiteral("Icon_ST"), QStringLiteral("HideIco"), QStringLiteral("IcoTime"), QStringLiteral("MainWin"),
        QStringLiteral("Win95IC") };
    for (int n = 1; n <= 5; ++n)
        keys << stopKey(n);
    return keys;
}

// The buffer starts as 255 blanks. Only the `length` characters the call reports are kept, and
// then the text is cut at any zero. A missing key gives the empty default.
QString ReadPreference(const platform::Profile& profile, const QString& settingsPath, const QString& key)
{
    QString buffer(kBufferSize, u' ');
    const std::uint32_t length
        = profile.GetPrivateProfileStringA(kPreferenceSection, key, QString(), buffer, kBufferSize, settingsPath);
    return cutAtZero(buffer.left(length));
}

// An empty value falls back to "09" plus the default name. The size comes from the first two
// characters and is raised to at least 9, so "12Arial" gives 12 and "Arial", and "05X" gives 9 and
// "X". A value of just "10" keeps the default name.
FontSetting ReadFontSetting(const QString& value)
{
    const QString text = value.isEmpty() ? QStringLiteral("09") + kDefaultFontName : value;
    FontSetting font;
    font.size = static_cast<int>(std::max<std::int64_t>(9, platform::leadingInteger(text.left(2), 0, 99)));
    font.name = text.mid(2);
    if (font.name.isEmpty())
        font.name = kDefaultFontName;
    return font;
}

QString ReadFlag(const QString& value) { return value == kOn ? kOn : kOff; }

QString ReadMainWin(const QString& value) { return value == kOff ? kOff : kOn; }

QString ReadUnit(const QString& value) { return value.isEmpty() || value == kMinutes ? kMinutes : kSeconds; }

// The leading number is clamped into 1 .. intervalMax. For example, "0" gives 1, and "2000" with
// kMinutesMax (1439) gives 1439.
int ReadTimeGap(const QString& value, int intervalMax)
{
    return static_cast<int>(std::clamp<std::int64_t>(platform::leadingInteger(value, 0, INT32_MAX), 1, intervalMax));
}

// "C:\VMX" becomes "C:\VMX\". A value that already ends in a backslash is left as it is.
QString ReadMainDir(const QString& value, const QString& ownDir)
{
    QString dir = value.isEmpty() ? ownDir : value;
    if (!dir.endsWith(u'\\'))
        dir += u'\\';
    return dir;
}

QString ReadStopEntry(const QString& value) { return platform::trimBlanks(value); }

double ReadMiniPosition(const QString& value) { return platform::leadingNumber(value); }

platform::Status WriteUtilitySettings(
    const platform::Profile& profile, const QString& settingsPath, const UtilityState& state)
{
    // The "00" prefix and right(2) give two digits: 9 becomes "009", then "09"; 12 becomes "0012",
    // then "12".
    const QString size = QStringLiteral("00") + QString::number(state.FontSize);
    // The values line up with savedKeys() index by index. Win95IC is written as an empty string,
    // and the five stop entries fill the last five slots.
    QStringList values { size.right(2) + platform::trimBlanks(state.FontName), state.MainDir, state.StartCH,
        state.CountOn, state.Max_Chg, state.TgapMod, QString::number(state.TimeGap), state.Icon_ST, state.HideIco,
        state.IcoTime, state.MainWin, QString() };
    for (const QString& entry : state.StopEntries)
        values << entry;
    const QStringList keys = savedKeys();
    // `first` keeps its constructed value until a write fails. After that `first` tests false, so
    // later failures never replace the first one.
    platform::Status first;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        platform::Status written
            = profile.WritePrivateProfileStringA(kPreferenceSection, keys[i], values[i], settingsPath);
        if (!written && first)
            first = std::move(written);
    }
    return first;
}

} // namespace utility
