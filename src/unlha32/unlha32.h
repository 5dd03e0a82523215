// SPDX-License-Identifier: MIT
#pragma once

// The archiver library's C interface, as the programs load it at run time.
//
// Strings are in the ANSI code page (UTF-8; code page 932 is accepted) and
// paths are DOS paths, mapped to host paths through the prefix named by
// VELLUMAX_PREFIX (see platform/prefix.h) afresh on every call.
//
// - UnlhaGetRunning: non-zero while a call of this library runs in this
//   process (on any thread).
// - UnlhaSetBackGroundMode, UnlhaSetCursorMode: accepted and remembered;
//   the library never shows a window nor changes the pointer. Return 1.
// - UnlhaGetFileCount: the number of member entries the "v" listing of the
//   archive prints; -1 when the file cannot be read or is not a whole LZH
//   archive.
// - Unlha: runs one command line ("v" lists, "e" extracts one member; see
//   command.h), writes its text output into `output` (at most size bytes,
//   zero-terminated, cut after a whole line) and returns 0 on success or
//   one of the non-zero codes below. `window` is not used.
// - "e" refuses, before writing anything, a member whose stated size is
//   above UNLHA_DEFAULT_MAX_MEMBER_SIZE (UNLHA_ERROR_TOO_LARGE), so that a
//   small archive cannot fill the disk; a caller that wants larger members
//   sets its own limit with the switch "-maxsize=BYTES" (0: none). An
//   extraction whose data would run past the member's stated size stops
//   there and fails (UNLHA_ERROR_EXTRACT), leaving no file.
// No call lets an exception out; a failure inside the library is an error
// code (-1 for UnlhaGetFileCount).
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define UNLHA_ERROR_COMMAND 0x8001 /* the command line is not understood */
#define UNLHA_ERROR_PATH 0x8002 /* a DOS path does not map to the host */
#define UNLHA_ERROR_ARCHIVE 0x8003 /* not a readable, whole LZH archive */
#define UNLHA_ERROR_MEMBER 0x8004 /* no member of that name */
#define UNLHA_ERROR_EXTRACT 0x8005 /* damaged data, or the file cannot be written */
#define UNLHA_ERROR_TOO_LONG 0x8006 /* the command line is longer than 32 KiB */
#define UNLHA_ERROR_INTERNAL 0x8007 /* out of memory, or another failure inside the library */
#define UNLHA_ERROR_TOO_LARGE 0x8008 /* the member is larger than the call extracts */

/* The largest member "e" extracts unless a switch says otherwise: 1 GiB. */
#define UNLHA_DEFAULT_MAX_MEMBER_SIZE 1073741824ull

int UnlhaGetRunning(void);
int UnlhaSetBackGroundMode(int mode);
int UnlhaSetCursorMode(int mode);
int UnlhaGetFileCount(const char* archive);
int Unlha(void* window, const char* command, char* output, uint32_t size);

#ifdef __cplusplus
}
#endif
