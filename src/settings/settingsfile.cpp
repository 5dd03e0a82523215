// SPDX-License-Identifier: MIT
#include "settingsfile.h"

#include "platform/leadingnumber.h"
#include "platform/sharedkeys.h"
#include "platform/textlines.h"

#include <cmath>
#include <limits>
#include <optional>

namespace settings
{

namespace
{

using platform::kOff;
using platform::kOn;

// The number at the start of a value, rounded half to even; a number
// that does not fit the field (a 32-bit Long) leaves the line ignored.
std::optional<int> numberIn(QStringView text)
{
    const double v = platform::leadingNumber(text);
    if (!std::isfinite(v) || v < double(std::numeric_limits<int>::min()) - 0.5
        || v > double(std::numeric_limits<int>::max()) + 0.5)
        return std::nullopt;
    const std::int64_t r = platform::roundHalfEven(v);
    if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(r);
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isBlank(const QString& s)
{
    for (QChar c : s) {
        if (c != u' ')
            return false;
    }
    return true;
}

QString offWhenEmpty(const QString& v) { return v.isEmpty() ? kOff : v; }

// Plain decimal, no leading blank; a fraction only where there is one.
QString decimal(double v)
{
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15).toUpper();
}

// How a key's value is read into its field, or which lines a key stands
// for whose format is its own (the font, the five option pairs, the stop
// windows; the wallpaper lines follow the table).
enum class KeyKind {
    Text, // as written
    OffWhenEmpty, // "OFF" for an empty value
    OnOnly, // "ON" only when written so, else "OFF"
    OnUnlessOff, // "OFF" only when written so, else "ON"
    AndOr, // "AND" only when written so, else "OR"
    Number, // the leading number; a line whose number does not fit is ignored
    Decimal, // written, never read back
    Font,
    Options,
    StopWindows,
};

// Every key of the settings file, in the order the file is written. The
// reader finds a line's key here and the writer writes the keys in turn, so
// the two never disagree on a key's spelling or field.
struct SettingsKey {
    QStringView prefix; // "[FILEMOD]=", "" for the lines of their own format
    KeyKind kind;
    QString AppState::*text = nullptr;
    int AppState::*number = nullptr;
    double AppState::*decimal = nullptr;
    bool written = true;
};

const SettingsKey kSettingsKeys[] = {
    { u"[FONTSET]=", KeyKind::Font },
    { u"[TIMEGAP]=", KeyKind::Number, nullptr, &AppState::ChangeInterval },
    { u"[FILEMOD]=", KeyKind::Text, &AppState::FileMode },
    { u"[LZHMODE]=", KeyKind::Text, &AppState::LzhMode },
    { u"[RNDMODE]=", KeyKind::Text, &AppState::RandomMode },
    { u"[ST_CHNG]=", KeyKind::OnUnlessOff, &AppState::StartupChange },
    { u"[ICON_ST]=", KeyKind::OffWhenEmpty, &AppState::StartIconized },
    { u"[HIDEICO]=", KeyKind::OffWhenEmpty, &AppState::HideIcon },
    { u"[WIN_CHG]=", KeyKind::OffWhenEmpty, &AppState::WinIniOnArchive },
    { u"[SIZECHK]=", KeyKind::OffWhenEmpty, &AppState::SizeCheck },
    { u"[MAX_CHG]=", KeyKind::OffWhenEmpty, &AppState::ChangeWhenMaximized },
    { u"[ICOTIME]=", KeyKind::OnOnly, &AppState::CountdownOnIcon },
    { u"[MAINWIN]=", KeyKind::OnOnly, &AppState::TrayIcon },
    { u"[CNT_TOP]=", KeyKind::Decimal, nullptr, nullptr, &AppState::MiniTop },
    { u"[CNT_LFT]=", KeyKind::Decimal, nullptr, nullptr, &AppState::MiniLeft },
    { u"[TILECHK]=", KeyKind::AndOr, &AppState::TileRule },
    { u"[CAP_RUG]=", KeyKind::Number, nullptr, &AppState::CaptureDelay },
    { u"[MIN_WID]=", KeyKind::Number, nullptr, &AppState::MinWidth },
    { u"[MIN_HEI]=", KeyKind::Number, nullptr, &AppState::MinHeight },
    { u"[READDIR]=", KeyKind::Text, &AppState::ReadDir },
    { u"", KeyKind::Options },
    { u"[BMPEDIT]=", KeyKind::Text, &AppState::BitmapEditor },
    { u"[WAVEDIT]=", KeyKind::Text, &AppState::WaveEditor },
    { u"", KeyKind::StopWindows },
    // Read, never written.
    { u"[DROP_OK]=", KeyKind::OffWhenEmpty, &AppState::DropEnabled, nullptr, nullptr, false },
};

// The key a line's first ten characters name, when the line is read by it;
// none for the lines of their own format and the keys never read back.
const SettingsKey* keyOf(QStringView prefix)
{
    for (const SettingsKey& key : kSettingsKeys) {
        if (!key.prefix.isEmpty() && key.kind != KeyKind::Decimal && key.prefix == prefix)
            return &key;
    }
    return nullptr;
}

} // namespace

platform::Result<SettingsMarks> LoadSettings(
    const platform::DosFiles& files, const QString& settingsPath, AppState& state)
{
    platform::Result<QByteArray> bytes = files.readBytes(settingsPath);
    if (!bytes)
        return platform::fail(bytes.error());

    SettingsMarks marks;
    int paperCount = 0;
    std::array<std::optional<QString>, WallpaperList::kMaxEntries + 1> papers;

    for (const platform::TextLine& raw : platform::splitTextLines(bytes.value())) {
        const QString& line = raw.text;
        const QString prefix = line.left(10);
        const QString value = line.mid(10);

        const SettingsKey* key = keyOf(prefix);
        if (key != nullptr && key->kind == KeyKind::Font) {
            if (std::optional<int> size = numberIn(QStringView(line).mid(10, 2)))
                state.FontSize = *size;
            state.FontName = line.mid(12);
        } else if (key != nullptr) {
            if (key->kind == KeyKind::Number) {
                const std::optional<int> n = numberIn(value);
                if (!n)
                    continue;
                state.*key->number = *n;
                continue;
            }
            QString& field = state.*key->text;
            switch (key->kind) {
            case KeyKind::OffWhenEmpty:
                field = offWhenEmpty(value);
                break;
            case KeyKind::OnOnly:
                field = value == kOn ? kOn : kOff;
                break;
            case KeyKind::OnUnlessOff:
                field = value == kOff ? kOff : kOn;
                break;
            case KeyKind::AndOr:
                field = value == u"AND" ? QStringLiteral("AND") : QStringLiteral("OR");
                break;
            default:
                field = value;
                break;
            }
            if (key->text == &AppState::TrayIcon)
                marks.applyTrayIcon = true;
        } else if (line.startsWith(u"[OP") && (line.mid(4, 6) == u"NAME]=" || line.mid(4, 6) == u"FILE]=")) {
            const bool name = line.mid(4, 6) == u"NAME]=";
            const QChar c = line[3];
            const int n = isDigit(c) ? c.unicode() - u'0' : 0;
            if (n == 0) {
                if (name)
                    state.OptionNames[0] = defaultOptionName(0);
                else
                    state.OptionFiles[0] = value;
            } else if (n <= 5) {
                (name ? state.OptionNames : state.OptionFiles)[n - 1] = value;
            }
        } else if (line.startsWith(u"[STPWIN")) {
            const QChar c = line.size() > 7 ? line[7] : QChar();
            const int position = isDigit(c) ? std::min(c.unicode() - u'0', 5) : 0;
            if (line.indexOf(u'=') == 9)
                state.StopWindows[position] = value;
        } else if (line.startsWith(u"[PAPER")) {
            const std::optional<int> n = numberIn(QStringView(line).mid(6, 2));
            if (!n || *n < 1 || *n > WallpaperList::kMaxEntries)
                continue;
            paperCount = std::max(paperCount, *n);
            if (line.indexOf(u'=') == 9)
                papers[*n] = line;
        }
    }

    // Completions after the last line.
    if (state.FontSize < 8 || state.FontSize > 12)
        state.FontSize = 9;
    if (state.FontName.isEmpty())
        state.FontName = kDefaultFontName;
    state.Wallpapers.clear();
    for (int i = 1; i <= paperCount; ++i)
        state.Wallpapers.append(
            papers[i] ? WallpaperEntry(*papers[i]) : WallpaperEntry(WallpaperEntry::prefix(i) + u'+'));
    if (isBlank(state.BitmapEditor))
        state.BitmapEditor = QStringLiteral("PBRUSH.EXE");
    if (isBlank(state.WaveEditor))
        state.WaveEditor = QStringLiteral("SOUNDREC.EXE");
    // The start-up's rules for the loaded values.
    if (state.RandomMode != kOn)
        state.RandomMode = kOff;
    if (state.ChangeInterval == -1) {
        state.StartupChange = kOn;
        state.ChangeInterval = 0;
    }
    if (state.LzhMode.isEmpty())
        state.LzhMode = kOff;

    marks.ICONST = state.StartIconized == kOn;
    marks.DROPOK = state.DropEnabled == kOn;
    marks.WINCHG = state.WinIniOnArchive == kOn;
    marks.HIDEICON = state.HideIcon == kOn;
    marks.SIZECHECK = state.SizeCheck == kOn;
    marks.MAXCHG = state.ChangeWhenMaximized == kOn;
    marks.JIKAN = state.CountdownOnIcon == kOn;
    marks.STCHANGE = state.StartupChange == kOn;
    marks.wintask = state.TrayIcon == kOn;
    return marks;
}

QStringList SettingsLines(AppState& state)
{
    for (int n = 1; n <= 5; ++n) {
        if (state.OptionNames[n - 1].isEmpty())
            state.OptionNames[n - 1] = defaultOptionName(n - 1);
    }
    QStringList lines;
    lines.reserve(37 + state.Wallpapers.count());
    for (const SettingsKey& key : kSettingsKeys) {
        if (!key.written)
            continue;
        const QString prefix = key.prefix.toString();
        switch (key.kind) {
        case KeyKind::Font:
            lines << prefix + QStringLiteral("%1").arg(state.FontSize, 2, 10, QLatin1Char('0')) + state.FontName;
            break;
        case KeyKind::Options:
            for (int n = 1; n <= 5; ++n) {
                lines << QStringLiteral("[OP%1NAME]=").arg(n) + state.OptionNames[n - 1]
                      << QStringLiteral("[OP%1FILE]=").arg(n) + state.OptionFiles[n - 1];
            }
            break;
        case KeyKind::StopWindows:
            for (int n = 1; n <= 5; ++n)
                lines << QStringLiteral("[STPWIN%1]=").arg(n) + state.StopWindows[n];
            break;
        case KeyKind::Number:
            lines << prefix + QString::number(state.*key.number);
            break;
        case KeyKind::Decimal:
            lines << prefix + decimal(state.*key.decimal);
            break;
        default:
            lines << prefix + state.*key.text;
            break;
        }
    }
    for (const WallpaperEntry& e : state.Wallpapers.entries())
        lines << e.text();
    return lines;
}

platform::Status SaveSettings(const platform::DosFiles& files, const QString& settingsPath, AppState& state)
{
    platform::Status written = files.writeLines(settingsPath, SettingsLines(state));
    if (written)
        state.SettingsChanged = kOff;
    return written;
}

} // namespace settings
