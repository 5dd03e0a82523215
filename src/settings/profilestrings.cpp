// SPDX-License-Identifier: MIT
#include "profilestrings.h"

namespace settings
{

QString ReadVellumaxKey(const platform::Profile& profile, const QString& key)
{
    return ReadProfileString(profile, kVellumaxSection, key);
}

// Unlike ReadVellumaxKey, this reads through ReadProfileStringCut, so the value ends at its first
// zero character.
QString ReadLastLzhWall(const platform::Profile& profile)
{
    return ReadProfileStringCut(profile, kVellumaxSection, kLastLzhWall);
}

// Passes the profile's write status back unchanged.
platform::Status WriteVellumaxKey(const platform::Profile& profile, const QString& key, const QString& value)
{
    return profile.WriteProfileStringA(kVellumaxSection, key, value);
}

} // namespace settings
