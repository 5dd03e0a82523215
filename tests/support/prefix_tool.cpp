// SPDX-License-Identifier: MIT
// Lays out the prefix named by its argument; used to race several processes.
#include "platform/prefix.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    platform::Status s = platform::ensurePrefixLayout(QString::fromLocal8Bit(argv[1]));
    if (!s) {
        std::fprintf(stderr, "%s\n", qPrintable(s.error()));
        return 1;
    }
    return 0;
}
