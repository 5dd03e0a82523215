// SPDX-License-Identifier: MIT
#include "profilestrings.h"

namespace platform
{

namespace
{
constexpr std::uint32_t kBufferSize = 255;
} // namespace

QString ReadProfileString(const Profile& profile, const QString& section, const QString& key, const QString& fallback)
{
    QString buffer(kBufferSize, u' ');
    // Only the reported count is kept, so neither the zero nor the blanks after it are returned;
    // at most 254 characters come back.
    const std::uint32_t n = profile.GetProfileStringA(section, key, fallback, buffer, kBufferSize);
    return buffer.left(n);
}

QString ReadProfileStringCut(
    const Profile& profile, const QString& section, const QString& key, const QString& fallback)
{
    QString buffer(kBufferSize, u' ');
    profile.GetProfileStringA(section, key, fallback, buffer, kBufferSize);
    const qsizetype zero = buffer.indexOf(QChar(u'\0'));
    // Everything from the first zero on is dropped, including the blanks left in the buffer.
    return zero < 0 ? buffer : buffer.left(zero);
}

} // namespace platform
