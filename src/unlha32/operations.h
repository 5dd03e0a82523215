// SPDX-License-Identifier: MIT
#pragma once

#include "lzharchive.h"

#include "platform/result.h"

#include <QList>
#include <QString>
#include <functional>

namespace unlha32
{

// Hands each member of an archive at a host path to `visit`, in archive
// order: files with a usable name (folders and links are not members).
// Fails for anything that is not a whole, readable archive (see
// LzhArchive); members seen before the failure have been visited. Memory
// stays bounded however many members there are.
platform::Status forEachMember(const QString& hostArchive, const std::function<void(const LzhEntry&)>& visit);

// Extracts the first member whose name matches `name` (ignoring case) into
// the existing host directory `hostDirectory`, as the file `name` there.
//
// The data goes to a new temporary file in that directory (created
// exclusively, never through a symbolic link, named as the platform names
// temporary files, see platform/atomicfile.h), is checked against its
// length and CRC-16 and then renamed over `name`: an existing file or link
// of that name is replaced, never followed. `name` must be a bare file name
// (no separators, not "." or ".."), so nothing is written outside the
// directory. On any failure no file is left behind.
platform::Status extractMember(const QString& hostArchive, const QString& hostDirectory, const QString& name);

} // namespace unlha32
