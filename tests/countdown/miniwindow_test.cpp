// SPDX-License-Identifier: MIT
// The main program's mini countdown window over the main window's context:
// its place, the tick, the drag by its title strip, and its clicks.
#include "countdown/countdown.h"
#include "countdown/miniwindow.h"
#include "mainwindow/contextfixture.h"
#include "platform/leadingnumber.h"
#include "settings/profilestrings.h"
#include "toolkit/twips.h"

#include <QCursor>
#include <gtest/gtest.h>

namespace
{

class MiniWindowTest : public ContextFixture
{
protected:
    void SetUp() override
    {
        mini = std::make_unique<countdown::MiniWindow>(context());
        context().hooks.ChangeWallpaper = [this] { ++changes; };
        context().hooks.ApplyEmergencyWallpaper = [this](bool restore) { emergencies << restore; };
        state.MiniTop = 1500;
        state.MiniLeft = 3000;
        form1->setWindowState(toolkit::WindowState::Minimized);
    }
    toolkit::MiniCountdownWindow& form() { return *mini; }
    QString winIni(const QString& key) { return settings::ReadVellumaxKey(profile, key); }

    std::unique_ptr<countdown::MiniWindow> mini;
    int changes = 0;
    QList<bool> emergencies;
};

TEST_F(MiniWindowTest, AMinimisedMainWindowGetsTheFreeLayoutAtTheSavedPlace)
{
    // Minimised, the main window is parked off the screen: no icon to sit on.
    mini->open();
    EXPECT_TRUE(form().visible());
    EXPECT_EQ(form().caption(), QStringLiteral("Vellumax"));
    EXPECT_TRUE(form().Label2->visible());
    EXPECT_EQ(form().Label2->caption(), QStringLiteral("VELLUMAX"));
    EXPECT_EQ(form().Label1->width(), form().Label2->width());
    EXPECT_NEAR(form().left(), 3000, 15);
    EXPECT_NEAR(form().top(), 1500, 15);
    EXPECT_TRUE(form().floating());
    // The display font never reaches it.
    EXPECT_EQ(form().Label1->fontSize(), 7.5);

    mini->update(QStringLiteral("00:04:59"));
    EXPECT_EQ(form().Label1->caption(), QStringLiteral("00:04:59"));
    EXPECT_NEAR(form().left(), 3000, 15);
    mini->close();
    EXPECT_FALSE(form().visible());
    // A tick while minimised opens it again (a window minimised during
    // start-up gets it this way).
    mini->update(QStringLiteral("00:04:58"));
    EXPECT_TRUE(form().visible());
}

TEST_F(MiniWindowTest, KeptOnTheScreenSideways)
{
    const double screen = toolkit::Form::screenWidth();
    struct Case {
        double savedLeft;
        double expected; // -1: the screen's width less the time's
    };
    for (const Case& c : { Case { screen, -1 }, Case { -900, 0 }, Case { 1200, 1200 } }) {
        state.MiniLeft = c.savedLeft;
        mini->update(QStringLiteral("00:00:10"));
        const double expected = c.expected < 0 ? screen - form().Label1->width() : c.expected;
        EXPECT_NEAR(form().left(), expected, 15) << c.savedLeft;
    }
    // The top is not limited, except to what X can hold.
    state.MiniTop = 1e9;
    mini->update(QStringLiteral("00:00:09"));
    EXPECT_LE(form().top(), 32767.0 * toolkit::kTwipsPerPixel);
}

TEST_F(MiniWindowTest, ADragKeepsItsPlaceInWinIniAndATickLeavesItAlone)
{
    mini->open();
    const double left = form().left(), top = form().top();
    QCursor::setPos(100, 100);
    mini->Label2_MouseDown(toolkit::kLeftButton, 0, 30, 30);
    QCursor::setPos(160, 130);
    mini->Label2_MouseMove(toolkit::kLeftButton, 0, 90, 60);
    EXPECT_NEAR(form().left(), left + 900, 15);
    EXPECT_NEAR(form().top(), top + 450, 15);
    // A tick while the button is held does not pull it back.
    mini->update(QStringLiteral("00:00:30"));
    EXPECT_NEAR(form().left(), left + 900, 15);
    mini->Label2_MouseUp(toolkit::kLeftButton, 0, 90, 60);
    EXPECT_EQ(state.MiniLeft, form().left());
    EXPECT_EQ(platform::leadingNumber(winIni(settings::kIcoLft)), form().left());
    EXPECT_EQ(platform::leadingNumber(winIni(settings::kIcoTop)), form().top());
    EXPECT_EQ(state.SettingsChanged, QStringLiteral("OFF"));
    // After the release the tick keeps it there.
    mini->update(QStringLiteral("00:00:29"));
    EXPECT_NEAR(form().left(), left + 900, 15);
}

TEST_F(MiniWindowTest, TheTimesButtonsAndTheTitleStripsRestore)
{
    mini->open();
    mini->Label1_MouseDown(toolkit::kLeftButton, 0, 0, 0);
    EXPECT_EQ(changes, 1);
    mini->Label1_MouseDown(toolkit::kRightButton, 0, 0, 0);
    mini->Label1_MouseDown(toolkit::kRightButton, toolkit::kShiftMask, 0, 0);
    EXPECT_EQ(emergencies, (QList<bool> { false, true }));

    mini->Label2_DblClick();
    EXPECT_EQ(form1->windowState(), toolkit::WindowState::Normal);
    form1->setWindowState(toolkit::WindowState::Minimized);
    mini->Label2_MouseDown(toolkit::kRightButton, 0, 0, 0);
    EXPECT_EQ(form1->windowState(), toolkit::WindowState::Normal);
    // That press was no drag: its release keeps nothing.
    mini->Label2_MouseUp(toolkit::kRightButton, 0, 0, 0);
    EXPECT_TRUE(winIni(settings::kIcoTop).isEmpty());
}

TEST_F(MiniWindowTest, DropsAreTakenOnlyWhileTheMainProgramWatches)
{
    bool watching = false;
    QList<QUrl> handed;
    context().hooks.dropsWatched = [&] { return watching; };
    context().hooks.handleDroppedFiles = [&](const QList<QUrl>& urls) { handed = urls; };
    mini->open();
    EXPECT_FALSE(form().acceptFiles());
    watching = true;
    mini->update(QStringLiteral("00:00:05"));
    EXPECT_TRUE(form().acceptFiles());
    form().onDropFiles({ QUrl::fromLocalFile(QStringLiteral("/tmp/a.bmp")) });
    EXPECT_EQ(handed.size(), 1);
}

} // namespace
