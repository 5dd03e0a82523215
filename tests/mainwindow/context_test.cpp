// SPDX-License-Identifier: MIT
#include "contextfixture.h"
#include "fakes/fakearchiver.h"
#include "mainwindow/archiver.h"
#include "support/qtgtest.h"

namespace
{

using ContextTest = ContextFixture;

// The start moves forward by the clock time spent inside the box: 100 plus the 42 advanced while
// it was open gives 142, and the box is owned by form1's window.
TEST_F(ContextTest, AShiftedBoxMovesTheStartByTheTimeItStayedOpen)
{
    state.StartTime = 100;
    ui.answer(toolkit::kAnswerOk, [this] { clock.advance(42); });
    EXPECT_EQ(context.MsgBoxShifted(QStringLiteral("p"), 64, QStringLiteral("t")), toolkit::kAnswerOk);
    EXPECT_EQ(state.StartTime, 142);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().first().owner, form1.window());
}

// The library loads lazily: nothing loads without a path, and a library lacking the Unlha call
// fails with an error that is remembered, so asking again does not load again.
TEST_F(ContextTest, TheArchiverIsLoadedOnceOnFirstUse)
{
    EXPECT_EQ(context.archiver(), nullptr) << "no library found at start-up";
    EXPECT_TRUE(libraries.loads.isEmpty());

    context.archiverLibrary = QStringLiteral("C:\\WINDOWS\\SYSTEM32\\UNLHA32.DLL");
    const mainwindow::Archiver::Entries busy = fakes::BusyArchiver::entries();
    // Unlha itself is absent from these symbols.
    fakes::FakeLibraryLoader::Symbols symbols {
        { "UnlhaGetRunning", reinterpret_cast<void*>(busy.getRunning) },
        { "UnlhaSetBackGroundMode", reinterpret_cast<void*>(busy.setBackGroundMode) },
        { "UnlhaSetCursorMode", reinterpret_cast<void*>(busy.setCursorMode) },
        { "UnlhaGetFileCount", reinterpret_cast<void*>(busy.getFileCount) },
    };
    libraries.provide(context.archiverLibrary, symbols);
    EXPECT_EQ(context.archiver(), nullptr) << "Unlha itself is missing";
    EXPECT_TRUE(context.archiverError().contains(QStringLiteral("lacks one of its calls")))
        << context.archiverError().toStdString();
    EXPECT_EQ(context.archiver(), nullptr);
    EXPECT_EQ(libraries.loads.size(), 1) << "a failed load is not retried on every use";
}

// With all five symbols resolved, calls reach the fake entries directly, so the busy fake's
// running check answers 1; archiveAccess() hands out this archiver and form1's window.
TEST_F(ContextTest, TheArchiverResolvesAllFiveCalls)
{
    context.archiverLibrary = QStringLiteral("C:\\WINDOWS\\UNLHA32.DLL");
    const mainwindow::Archiver::Entries busy = fakes::BusyArchiver::entries();
    libraries.provide(context.archiverLibrary,
        { { "UnlhaGetRunning", reinterpret_cast<void*>(busy.getRunning) },
            { "UnlhaSetBackGroundMode", reinterpret_cast<void*>(busy.setBackGroundMode) },
            { "UnlhaSetCursorMode", reinterpret_cast<void*>(busy.setCursorMode) },
            { "UnlhaGetFileCount", reinterpret_cast<void*>(busy.getFileCount) },
            { "Unlha", reinterpret_cast<void*>(busy.unlha) } });
    mainwindow::Archiver* archiver = context.archiver();
    ASSERT_NE(archiver, nullptr) << context.archiverError().toStdString();
    EXPECT_EQ(archiver->UnlhaGetRunning(), 1);
    mainwindow::ArchiveAccess access = context.archiveAccess();
    EXPECT_EQ(access.archiver, archiver);
    EXPECT_EQ(access.window, static_cast<void*>(form1.window()));
}

// Hooks left unset do nothing when called; once ChangeWallpaper is set, each call forwards to it.
TEST_F(ContextTest, HooksNobodyFilledDoNothing)
{
    context.ChangeWallpaper();
    context.ApplyEmergencyWallpaper(true);
    int changes = 0;
    context.hooks.ChangeWallpaper = [&] { ++changes; };
    context.ChangeWallpaper();
    EXPECT_EQ(changes, 1);
}

// The tray fake refuses a second add of one id and a modify of an absent icon, and a delete
// removes it. The font fake starts from the aliased names, ignores case, and rejects an unknown or
// empty family.
TEST(FakeShellTest, TrayAndFontsAnswerAsTheHostWould)
{
    fakes::FakeTrayService tray;
    EXPECT_TRUE(tray.Shell_NotifyIconA(platform::NIM_ADD, { 1, QIcon(), QStringLiteral("tip") }));
    EXPECT_FALSE(tray.Shell_NotifyIconA(platform::NIM_ADD, { 1, QIcon(), QStringLiteral("tip") })) << "added twice";
    EXPECT_TRUE(tray.Shell_NotifyIconA(platform::NIM_DELETE, { 1, QIcon(), QString() }));
    EXPECT_FALSE(tray.Shell_NotifyIconA(platform::NIM_MODIFY, { 1, QIcon(), QString() })) << "not there";
    EXPECT_FALSE(tray.hasIcon(1));

    fakes::FakeFontCatalog fonts;
    EXPECT_TRUE(fonts.fontFamilyExists(QStringLiteral("ｍｓ ゴシック"))) << "aliases ignore case";
    EXPECT_TRUE(fonts.fontFamilyExists(QStringLiteral("System")));
    EXPECT_FALSE(fonts.fontFamilyExists(QStringLiteral("No Such Font")));
    EXPECT_FALSE(fonts.fontFamilyExists(QString()));
}

} // namespace
