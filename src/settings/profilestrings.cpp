// SPDX-License-Identifier: MIT
#include "profilestrings.h"

namespace settings
{

namespace
{

constexpr std::uint32_t kBufferSize = 255;

} // namespace

QString ReadProfileString(
    const platform::Profile& profile, const QString& section, const QString& key, const QString& fallback)
{
    QString buffer(kBufferSize, u' ');
    const std::uint32_t n = profile.GetProfileStringA(section, key, fallback, buffer, kBufferSize);
    return buffer.left(n);
}

QString ReadProfileStringCut(
    const platform::Profile& profile, const QString& section, const QString& key, const QString& fallback)
{
    QString buffer(kBufferSize, u' ');
    profile.GetProfileStringA(section, key, fallback, buffer, kBufferSize);
    const qsizetype zero = buffer.indexOf(QChar(u'\0'));
    return zero < 0 ? buffer : buffer.left(zero);
}

QString ReadVellumaxKey(const platform::Profile& profile, const QString& key)
{
    return ReadProfileString(profile, kVellumaxSection, key);
}

QString ReadLastLzhWall(const platform::Profile& profile)
{
    return ReadProfileStringCut(profile, kVellumaxSection, kLastLzhWall);
}

platform::Status WriteVellumaxKey(const platform::Profile& profile, const QString& key, const QString& value)
{
    return profile.WriteProfileStringA(kVellumaxSection, key, value);
}

} // namespace settings
