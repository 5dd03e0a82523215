// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <utility>

namespace unlha32test
{

// An LZH archive of stored (-lh0-) members with level-0 headers, names
// byte for byte as given, ended by the 0x00 mark: for names no tool writes
// and members too large to keep as fixtures.
QByteArray storedArchive(const QList<std::pair<QByteArray, QByteArray>>& members);

} // namespace unlha32test
