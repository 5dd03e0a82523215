// SPDX-License-Identifier: MIT
#include "leadingnumber.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

namespace platform
{

namespace
{

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Reads characters while skipping blanks, as the classic rule does.
class Scanner
{
public:
    explicit Scanner(QStringView text)
        : m_text(text)
    {
    }
    QChar peek()
    {
        // Each peek first steps over blanks, tabs and line ends, so blanks are skipped between any
        // two characters and "  1 2" reads as 12. At the end it returns a null QChar, which
        // matches no digit, sign or letter test, so every reading loop stops there.
        while (m_pos < m_text.size() && isBlank(m_text[m_pos]))
            ++m_pos;
        return m_pos < m_text.size() ? m_text[m_pos] : QChar();
    }
    // Callers call take() only right after peek(), so m_pos already stands on the non-blank
    // character that peek() returned, and take() steps past exactly that one.
    void take() { ++m_pos; }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Digits are added up in a double until a character is not a digit of this radix. For example,
// "&O78" stops at the 8 and gives 7. A 9 in octal also stops reading.
double radixNumber(Scanner& s, int radix)
{
    double value = 0;
    for (;;) {
        QChar c = s.peek();
        int d = -1;
        if (isDigit(c))
            d = c.unicode() - u'0';
        else if (radix == 16 && c.toUpper() >= u'A' && c.toUpper() <= u'F')
            d = c.toUpper().unicode() - u'A' + 10;
        if (d < 0 || d >= radix)
            break;
        // Very long digit runs can grow the value to infinity; std::min below turns that into
        // DBL_MAX.
        value = value * radix + d;
        s.take();
    }
    // The classic rule reads hexadecimal and octal as 16- or 32-bit
    // two's complement values.
    if (value <= 65535 && value > 32767)
        return value - 65536;
    if (value <= 4294967295.0 && value > 2147483647.0)
        return value - 4294967296.0;
    // Examples: "&HFFFF" gives 65535 - 65536 = -1, and "&H8000" gives -32768. "&H10000" is 65536,
    // which is in neither range, so it stays 65536. "&HFFFFFFFF" gives -1.
    return std::min(value, DBL_MAX);
}

} // namespace

double leadingNumber(QStringView text)
{
    Scanner s(text);
    if (s.peek() == u'&') {
        s.take();
        QChar kind = s.peek().toUpper();
        if (kind == u'H') {
            s.take();
            return radixNumber(s, 16);
        }
        if (kind == u'O') {
            s.take();
            return radixNumber(s, 8);
        }
        // A "&" followed by anything other than H or O is not a number, so the result is 0.
        return 0;
    }
    std::string digits;
    QChar c = s.peek();
    // Only a minus sign is copied into the string, because strtod reads an unsigned number as
    // positive anyway.
    if (c == u'+' || c == u'-') {
        if (c == u'-')
            digits += '-';
        s.take();
    }
    bool any = false;
    while (isDigit(s.peek())) {
        digits += static_cast<char>(s.peek().unicode());
        s.take();
        any = true;
    }
    if (s.peek() == u'.') {
        s.take();
        digits += '.';
        while (isDigit(s.peek())) {
            digits += static_cast<char>(s.peek().unicode());
            s.take();
            any = true;
        }
    }
    // Nothing here held a digit, as in "-", "." or "E5". Such text gives 0 rather than whatever
    // strtod would make of it.
    if (!any)
        return 0;
    QChar e = s.peek().toUpper();
    // "D" is rewritten as "e" because strtod only knows "e". An exponent mark with no digits after
    // it is dropped, so "1E" reads as 1.
    if (e == u'E' || e == u'D') {
        std::string exponent = "e";
        s.take();
        QChar sign = s.peek();
        if (sign == u'+' || sign == u'-') {
            exponent += static_cast<char>(sign.unicode());
            s.take();
        }
        bool expDigits = false;
        while (isDigit(s.peek())) {
            // The exponent keeps at most "e", a sign and ten digits, which is already enough to
            // push strtod to infinity or zero. Any further digits are still consumed so that
            // reading stops in the right place.
            if (exponent.size() < 12)
                exponent += static_cast<char>(s.peek().unicode());
            s.take();
            expDigits = true;
        }
        if (expDigits)
            digits += exponent;
    }
    errno = 0;
    double value = std::strtod(digits.c_str(), nullptr);
    // On overflow strtod returns an infinity. It is turned into the largest finite double of the
    // same sign, as the header promises.
    if (std::isinf(value))
        value = value > 0 ? DBL_MAX : -DBL_MAX;
    return value;
}

std::int64_t roundHalfEven(double value, std::int64_t lo, std::int64_t hi)
{
    if (std::isnan(value))
        value = 0;
    double r = std::nearbyint(value); // default rounding mode: to nearest, ties to even
    // The bounds are compared as doubles. INT64_MAX becomes 2^63 as a double, so a value that
    // large returns hi and is never cast, which would overflow.
    if (r <= static_cast<double>(lo))
        return lo;
    if (r >= static_cast<double>(hi))
        return hi;
    return static_cast<std::int64_t>(r);
}

std::int64_t leadingInteger(QStringView text, std::int64_t lo, std::int64_t hi)
{
    // Example: with lo 0 and hi 255, " 2.5x" reads 2.5, rounds to 2 and gives 2, while "300" is
    // clamped to 255.
    return roundHalfEven(leadingNumber(text), lo, hi);
}

} // namespace platform
