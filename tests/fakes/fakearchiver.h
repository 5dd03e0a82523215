// SPDX-License-Identifier: MIT
#pragma once

#include "mainwindow/archiver.h"

#include <cstdint>

namespace fakes
{

// An archiver that another program keeps busy: UnlhaGetRunning answers
// non-zero and every other call is counted, so a test sees that none was
// made.
struct BusyArchiver {
    static inline int calls = 0;

    static mainwindow::Archiver::Entries entries()
    {
        calls = 0;
        mainwindow::Archiver::Entries e;
        e.getRunning = [] { return 1; };
        e.setBackGroundMode = [](int) { return ++calls, 1; };
        e.setCursorMode = [](int) { return ++calls, 1; };
        e.getFileCount = [](const char*) { return ++calls, 0; };
        e.unlha = [](void*, const char*, char*, std::uint32_t) { return ++calls, 0; };
        return e;
    }
};

} // namespace fakes
