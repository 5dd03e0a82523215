// SPDX-License-Identifier: MIT
// The main of every test executable: a QApplication on the offscreen
// platform unless the test environment names another, so widgets can be made
// without a display.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Dates and times are formatted in tests; pin the zone.
    setenv("TZ", "Asia/Tokyo", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
