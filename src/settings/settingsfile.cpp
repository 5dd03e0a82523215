// SPDX-License-Identifier: MIT
#include "settingsfile.h"

#include "platform/leadingnumber.h"
#include "platform/textlines.h"

#include <cmath>
#include <limits>
#include <optional>

namespace settings
{

namespace
{

const QString kOn = QStringLiteral("ON");
const QString kOff = QStringLiteral("OFF");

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

        if (prefix == u"[FONTSET]=") {
            if (std::optional<int> size = numberIn(QStringView(line).mid(10, 2)))
                state.FontSize = *size;
            state.FontName = line.mid(12);
        } else if (prefix == u"[TIMEGAP]=" || prefix == u"[CAP_RUG]=" || prefix == u"[MIN_WID]="
            || prefix == u"[MIN_HEI]=") {
            const std::optional<int> n = numberIn(value);
            if (!n)
                continue;
            int& field = prefix == u"[TIMEGAP]=" ? state.ChangeInterval
                : prefix == u"[CAP_RUG]="        ? state.CaptureDelay
                : prefix == u"[MIN_WID]="        ? state.MinWidth
                                                 : state.MinHeight;
            field = *n;
        } else if (prefix == u"[FILEMOD]=") {
            state.FileMode = value;
        } else if (prefix == u"[LZHMODE]=") {
            state.LzhMode = value;
        } else if (prefix == u"[RNDMODE]=") {
            state.RandomMode = value;
        } else if (prefix == u"[READDIR]=") {
            state.ReadDir = value;
        } else if (prefix == u"[BMPEDIT]=") {
            state.BitmapEditor = value;
        } else if (prefix == u"[WAVEDIT]=") {
            state.WaveEditor = value;
        } else if (prefix == u"[ICON_ST]=") {
            state.StartIconized = offWhenEmpty(value);
        } else if (prefix == u"[DROP_OK]=") {
            state.DropEnabled = offWhenEmpty(value);
        } else if (prefix == u"[WIN_CHG]=") {
            state.WinIniOnArchive = offWhenEmpty(value);
        } else if (prefix == u"[HIDEICO]=") {
            state.HideIcon = offWhenEmpty(value);
        } else if (prefix == u"[SIZECHK]=") {
            state.SizeCheck = offWhenEmpty(value);
        } else if (prefix == u"[MAX_CHG]=") {
            state.ChangeWhenMaximized = offWhenEmpty(value);
        } else if (prefix == u"[ICOTIME]=") {
            state.CountdownOnIcon = value == kOn ? kOn : kOff;
        } else if (prefix == u"[MAINWIN]=") {
            state.TrayIcon = value == kOn ? kOn : kOff;
            marks.applyTrayIcon = true;
        } else if (prefix == u"[ST_CHNG]=") {
            state.StartupChange = value == kOff ? kOff : kOn;
        } else if (prefix == u"[TILECHK]=") {
            state.TileRule = value == u"AND" ? QStringLiteral("AND") : QStringLiteral("OR");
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
    lines << QStringLiteral("[FONTSET]=%1").arg(state.FontSize, 2, 10, QLatin1Char('0')) + state.FontName
          << u"[TIMEGAP]="_qs + QString::number(state.ChangeInterval) << u"[FILEMOD]="_qs + state.FileMode
          << u"[LZHMODE]="_qs + state.LzhMode << u"[RNDMODE]="_qs + state.RandomMode
          << u"[ST_CHNG]="_qs + state.StartupChange << u"[ICON_ST]="_qs + state.StartIconized
          << u"[HIDEICO]="_qs + state.HideIcon << u"[WIN_CHG]="_qs + state.WinIniOnArchive
          << u"[SIZECHK]="_qs + state.SizeCheck << u"[MAX_CHG]="_qs + state.ChangeWhenMaximized
          << u"[ICOTIME]="_qs + state.CountdownOnIcon << u"[MAINWIN]="_qs + state.TrayIcon
          << u"[CNT_TOP]="_qs + decimal(state.MiniTop) << u"[CNT_LFT]="_qs + decimal(state.MiniLeft)
          << u"[TILECHK]="_qs + state.TileRule << u"[CAP_RUG]="_qs + QString::number(state.CaptureDelay)
          << u"[MIN_WID]="_qs + QString::number(state.MinWidth) << u"[MIN_HEI]="_qs + QString::number(state.MinHeight)
          << u"[READDIR]="_qs + state.ReadDir;
    for (int n = 1; n <= 5; ++n) {
        lines << QStringLiteral("[OP%1NAME]=").arg(n) + state.OptionNames[n - 1]
              << QStringLiteral("[OP%1FILE]=").arg(n) + state.OptionFiles[n - 1];
    }
    lines << u"[BMPEDIT]="_qs + state.BitmapEditor << u"[WAVEDIT]="_qs + state.WaveEditor;
    for (int n = 1; n <= 5; ++n)
        lines << QStringLiteral("[STPWIN%1]=").arg(n) + state.StopWindows[n];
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
