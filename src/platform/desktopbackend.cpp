// SPDX-License-Identifier: MIT
#include "desktopbackend.h"

#include "platform/backends/backends.h"

#include <QStringList>
#include <cstdio>
#include <optional>

namespace platform
{

namespace
{

// Every name chooseDesktopBackend accepts, in the order the unknown-name error lists them;
// "command" has no entry in kDetected, so it is reached only when VELLUMAX_DESKTOP names it.
const QStringList kNames = { QStringLiteral("x11"), QStringLiteral("gnome"), QStringLiteral("mate"),
    QStringLiteral("cinnamon"), QStringLiteral("kde"), QStringLiteral("xfce"), QStringLiteral("lxqt"),
    QStringLiteral("lxde"), QStringLiteral("sway"), QStringLiteral("command"), QStringLiteral("none") };

// XDG_CURRENT_DESKTOP's names and the backend of each. The GNOME family
// keeps GNOME's background schema.
struct Detected {
    const char* desktop;
    const char* backend;
};
// Each entry is compared by exact equality with one trimmed, lowercased XDG_CURRENT_DESKTOP entry,
// so the order of this table does not matter; only the order of the entries in the variable does.
constexpr Detected kDetected[] = {
    { "gnome", "gnome" },
    { "gnome-flashback", "gnome" },
    { "gnome-classic", "gnome" },
    { "unity", "gnome" },
    { "budgie", "gnome" },
    { "budgie-desktop", "gnome" },
    { "pantheon", "gnome" },
    { "pop", "gnome" },
    { "mate", "mate" },
    { "cinnamon", "cinnamon" },
    { "x-cinnamon", "cinnamon" },
    { "kde", "kde" },
    { "xfce", "xfce" },
    { "lxqt", "lxqt" },
    { "lxde", "lxde" },
    { "sway", "sway" },
};

} // namespace

QStringList desktopBackendNames() { return kNames; }

Result<QString> chooseDesktopBackend(const QString& choice, const QString& currentDesktop, const QString& display)
{
    // Trimmed and lowercased, so " KDE " picks "kde" and a value of only spaces counts as empty
    // and falls through to detection; the error message quotes the choice as it was given.
    const QString wanted = choice.trimmed().toLower();
    if (!wanted.isEmpty()) {
        if (!kNames.contains(wanted))
            return fail(QStringLiteral("unknown desktop backend \"%1\" in VELLUMAX_DESKTOP (known: %2)")
                            .arg(choice, kNames.join(QStringLiteral(", "))));
        return wanted;
    }
    // Entries are tried left to right and empty ones are skipped: "ubuntu:GNOME" fails on
    // "ubuntu", then "gnome" matches and gives the gnome backend.
    for (const QString& part : currentDesktop.split(u':', Qt::SkipEmptyParts)) {
        const QString d = part.trimmed().toLower();
        for (const Detected& known : kDetected)
            if (d == QLatin1String(known.desktop))
                return QString::fromLatin1(known.backend);
    }
    // With no known desktop this never fails: a set DISPLAY picks x11, otherwise "none".
    return display.isEmpty() ? QStringLiteral("none") : QStringLiteral("x11");
}

// Names are matched case-sensitively, which fits the lowercase names chooseDesktopBackend returns;
// any name not listed goes to the gsettings backend, and a null from any factory becomes the
// unknown-backend error.
Result<std::unique_ptr<DesktopBackend>> makeDesktopBackend(const QString& name, const QString& display)
{
    std::unique_ptr<DesktopBackend> b;
    if (name == QStringLiteral("x11")) {
        if (display.isEmpty())
            return fail(QStringLiteral("the x11 desktop backend needs an X display (DISPLAY is not set)"));
        b = backends::makeX11Backend(display);
    } else if (name == QStringLiteral("kde")) {
        b = backends::makeKdeBackend(display);
    } else if (name == QStringLiteral("xfce")) {
        b = backends::makeXfceBackend(display);
    } else if (name == QStringLiteral("none")) {
        b = backends::makeNoneBackend(display);
    } else if (name == QStringLiteral("sway")) {
        b = backends::makeSwayBackend(display);
    } else if (name == QStringLiteral("command")) {
        // The command backend returns its own Result, so its error reaches the caller as it is
        // instead of the generic unknown-backend message.
        return backends::makeCommandBackend(qEnvironmentVariable("VELLUMAX_DESKTOP_COMMAND"), display);
    } else if (name == QStringLiteral("lxqt") || name == QStringLiteral("lxde")) {
        b = backends::makePcmanfmBackend(name, display);
    } else {
        b = backends::makeGsettingsBackend(name, display);
    }
    if (!b)
        return fail(QStringLiteral("unknown desktop backend \"%1\"").arg(name));
    return b;
}

Result<std::unique_ptr<DesktopBackend>> makeDesktopBackendFromEnvironment()
{
    // DISPLAY is read once and passed both to the choice and to the construction, so the two see
    // the same value.
    const QString display = qEnvironmentVariable("DISPLAY");
    Result<QString> name = chooseDesktopBackend(
        qEnvironmentVariable("VELLUMAX_DESKTOP"), qEnvironmentVariable("XDG_CURRENT_DESKTOP"), display);
    if (!name)
        return fail(name.error());
    return makeDesktopBackend(*name, display);
}

// Only the backslash and the single quote are escaped, with a backslash before each: it's becomes
// 'it\'s'; other characters, controls included, are copied as they are.
QString gvariantString(const QString& text)
{
    QString out = QStringLiteral("'");
    for (QChar c : text) {
        if (c == u'\\' || c == u'\'')
            out += u'\\';
        out += c;
    }
    return out + u'\'';
}

namespace
{

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The code point of `digits` hexadecimal digits at `at`, if they are all
// there before `end`.
std::optional<char32_t> hexAt(const QString& text, qsizetype at, int digits, qsizetype end)
{
    if (at + digits > end)
        return std::nullopt;
    char32_t code = 0;
    for (qsizetype i = at; i < at + digits; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            return std::nullopt;
        // At most 8 hex digits, which fit in the 32 bits of char32_t.
        code = code * 16 + char32_t(digit);
    }
    return code;
}

} // namespace

QString parseGvariantString(const QString& printed)
{
    const QString t = printed.trimmed();
    // Text with fewer than two characters, no opening quote or a closing quote that differs from
    // the opening one is returned trimmed, unchanged otherwise.
    if (t.size() < 2 || (t.front() != u'\'' && t.front() != u'"') || t.back() != t.front())
        return t;
    // What GLib prints: the quote and \ escaped, \a \b \f \n \r \t \v for
    // those controls, \uXXXX and \UXXXXXXXX for any other character it
    // does not print as it is.
    QString out;
    const qsizetype end = t.size() - 1;
    for (qsizetype i = 1; i < end; ++i) {
        // A backslash just before the closing quote has nothing to escape and is kept literally.
        if (t[i] != u'\\' || i + 1 >= end) {
            out += t[i];
            continue;
        }
        const QChar escaped = t[++i];
        // The escape letter's index picks the control at the same index: 'n' is at 3, so it gives
        // "\n".
        if (const qsizetype control = QStringView(u"abfnrtv").indexOf(escaped); control >= 0) {
            out += QStringView(u"\a\b\f\n\r\t\v")[control];
            continue;
        }
        const int digits = escaped == u'u' ? 4 : escaped == u'U' ? 8 : 0;
        const std::optional<char32_t> code = digits > 0 ? hexAt(t, i + 1, digits, end) : std::nullopt;
        if (code) {
            // A code above 0xFFFF becomes a surrogate pair in the QString.
            out += QString::fromUcs4(&*code, 1);
            // Skips the digits; the loop's ++i then moves past the last one.
            i += digits;
        } else {
            out += escaped; // the quotes and the backslash stand for themselves
        }
    }
    return out;
}

QString javascriptString(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'"')
            out += u'\\' + QString(c);
        else if (u >= 0x20 && u < 0x7f)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
    }
    return out + u'"';
}

// Never fails: an error is printed as one line on standard error and replaced by the unusable
// backend, which carries the same message and the DISPLAY value.
std::unique_ptr<DesktopBackend> makeDesktopBackendOrNone(const char* program)
{
    if (auto made = makeDesktopBackendFromEnvironment())
        return std::move(made.value());
    else {
        std::fprintf(
            stderr, "%s: %s; the desktop picture is only written to desktop.png\n", program, qPrintable(made.error()));
        return backends::makeUnusableBackend(made.error(), qEnvironmentVariable("DISPLAY"));
    }
}

} // namespace platform
