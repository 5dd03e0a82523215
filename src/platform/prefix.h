// SPDX-License-Identifier: MIT
#pragma once

#include "result.h"

#include <QString>

namespace platform
{

// The prefix: the host folder that holds the programs' DOS world.
//
//   <prefix>/dosdevices/c:  -> ../drive_c     (symbolic links; one per drive)
//   <prefix>/dosdevices/z:  -> /
//   <prefix>/drive_c/WINDOWS/{WIN.INI,SYSTEM.INI,CONTROL.INI}
//   <prefix>/drive_c/WINDOWS/{SYSTEM,SYSTEM32,TEMP}/
//   <prefix>/user.reg                          (HKEY_CURRENT_USER, REGEDIT4)
//
// Contract: ensurePrefixLayout creates whatever of this is missing and never
// touches what exists (a user's own drive links and edited files stay). Two
// processes may run it at once: folders are created race-free and files are
// created under a lock with an atomic rename, so each file is written once,
// whole. Errors name the path and the reason. Not thread-safe.
Status ensurePrefixLayout(const QString& prefixRoot);

// $VELLUMAX_PREFIX when set and not empty, else $XDG_DATA_HOME/vellumax, else
// ~/.local/share/vellumax. Absolute, cleaned. A path whose bytes are not
// valid UTF-8 is an error naming it (such bytes written \xHH): the
// programs' paths are text and would name another folder.
Result<QString> defaultPrefixRoot();

// The initial contents a fresh prefix gets, as a Japanese Windows 95 starts.
QByteArray initialWinIni();
QByteArray initialSystemIni();
QByteArray initialControlIni();
QByteArray initialUserReg();

} // namespace platform
