// SPDX-License-Identifier: MIT
#pragma once

namespace platform
{

// Finds the session bus the way the desktop does, and never starts one.
//
// Contract: call before the application object exists, then call
// settleSessionBus() right after it. With DBUS_SESSION_BUS_ADDRESS set,
// nothing changes. Unset, the user bus at $XDG_RUNTIME_DIR/bus, when that
// is a socket, becomes the address (for this process and what it starts).
// With neither there is no bus to find: this process connects to none
// (the D-Bus library would otherwise launch a bus daemon for the X display,
// which outlives the program), and what it starts sees the variable unset
// as before.
void chooseSessionBus();
void settleSessionBus();

} // namespace platform
