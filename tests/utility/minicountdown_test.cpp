// SPDX-License-Identifier: MIT
// The mini window, the stop-window dialog and the about box.
#include "support/qtgtest.h"
#include "toolkit/minicountdownwindow.h"
#include "toolkit/minilayout.h"
#include "utility/form2.h"
#include "utility/form3.h"
#include "utilityfixture.h"

#include <QCursor>
#include <QFile>

namespace
{

using toolkit::MiniLayout;
using utility::kOff;
using utility::kOn;

// The screen of the tests' offscreen platform, in twips.
double screenWidth() { return toolkit::Form::screenWidth(); }

struct LayoutCase {
    const char* name;
    const char* hideIco;
    toolkit::TwipsRect icon;
    MiniLayout layout;
};
VMX_PRINTS_AS_NAME(LayoutCase)

class MiniLayoutChoice : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(MiniLayoutChoice, FollowsTheIconOnTheScreen)
{
    const LayoutCase& c = GetParam();
    EXPECT_EQ(toolkit::chooseMiniLayout(QLatin1String(c.hideIco) == kOn, c.icon, 12000, 9000), c.layout);
}

// The edges are probed one pixel (15 twips) past the screen. A top of 9015 lies below the 9000
// height, a left of 12015 lies past the 12000 width, and a left of -15 lies before 0. The corner
// case at 0,0 still counts as on the screen. The hidden case reuses the first rectangle, so only
// the setting turns Icon into Free.
INSTANTIATE_TEST_SUITE_P(Cases, MiniLayoutChoice,
    ::testing::Values(LayoutCase { "IconOnTheScreen", "OFF", { 600, 8000, 480, 480 }, MiniLayout::Icon },
        LayoutCase { "IconAtTheCorner", "OFF", { 0, 0, 480, 480 }, MiniLayout::Icon },
        LayoutCase { "ParkedOffTheScreen", "OFF", { -480000, -480000, 2400, 480 }, MiniLayout::Free },
        LayoutCase { "BelowTheScreen", "OFF", { 600, 9015, 480, 480 }, MiniLayout::Free },
        LayoutCase { "RightOfTheScreen", "OFF", { 12015, 600, 480, 480 }, MiniLayout::Free },
        LayoutCase { "LeftOfTheScreen", "OFF", { -15, 600, 480, 480 }, MiniLayout::Free },
        LayoutCase { "HiddenIcon", "ON", { 600, 8000, 480, 480 }, MiniLayout::Free }));

// The largest left is the screen width minus the strip width: 12000 - 690 = 11310. So 11400 and
// 20000 both clamp to 11310, and -450 clamps to 0.
TEST(MiniPlace, TheLeftStaysOnTheScreenAndTheTopIsFree)
{
    const struct {
        double left, expected;
    } cases[] = { { 3000, 3000 }, { 0, 0 }, { 11400, 11310 }, { 11310, 11310 }, { 20000, 11310 }, { -450, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(toolkit::clampMiniLeft(c.left, 690, 12000), c.expected);
    }
    // Centred under the icon, 150 twips below its middle.
    const toolkit::TwipsRect under = toolkit::underIcon({ 600, 8000, 480, 480 }, 690, 180);
    // The strip is centred under the icon: 600 + (480 - 690) / 2 = 600 - 105 = 495.
    EXPECT_EQ(under.left, 600 + (480 - 690) / 2.0);
    // The vertical centre is 8000 + (480 - 180) / 2 = 8150, and 150 below that gives 8300.
    EXPECT_EQ(under.top, 8000 + (480 - 180) / 2.0 + 150);
}

// The companion with its real mini window, counting down, showing the time
// while minimised.
class MiniWindow : public UtilityFixture
{
protected:
    // realMiniWindow is set before started(), and the assert on context.miniWindow then confirms
    // the program runs with the real mini window. The settings give a 10-unit gap with the time
    // shown while minimised.
    void SetUp() override
    {
        realMiniWindow = true;
        writeSettings({ QStringLiteral("CountOn=ON"), QStringLiteral("TimeGap=10"), QStringLiteral("IcoTime=ON") });
        started();
        ASSERT_FALSE(program().ended());
        ASSERT_EQ(program().context.miniWindow, &mini4());
    }
    // The same program().miniCountdown object is reached through two types: MiniCountdown for its
    // event handlers and MiniCountdownWindow for its form properties.
    utility::MiniCountdown& mini4() { return program().miniCountdown; }
    toolkit::MiniCountdownWindow& form4() { return program().miniCountdown; }
    // A tick follows the state change, so the companion's timer has run once before the caller
    // checks the mini window.
    void minimise()
    {
        form1().setWindowState(toolkit::WindowState::Minimized);
        tick();
    }
    void restore() { form1().setWindowState(toolkit::WindowState::Normal); }
    QString winIni(const QString& section, const QString& key) const
    {
        QString value;
        const std::uint32_t length = profile.GetProfileStringA(section, key, QStringLiteral("<none>"), value, 256);
        return value.left(length);
    }
    void writeWinIni(const QString& section, const QString& key, const QString& value) const
    {
        ASSERT_TRUE(profile.WriteProfileStringA(section, key, value));
    }
    // A right press on Label1, the time label. Passing kShiftMask as `shift` gives the shift
    // variant used for putting the wallpaper back.
    void rightClickTime(int shift = 0) { mini4().Label1_MouseDown(toolkit::kRightButton, shift, 90, 30); }
    // The desktop as the user had it before the emergency.
    void userWallpaper()
    {
        prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/SEA.BMP"), QByteArray());
        writeWinIni(QStringLiteral("Desktop"), QStringLiteral("TileWallPaper"), QStringLiteral("0"));
        writeWinIni(QStringLiteral("Desktop"), QStringLiteral("WallPaper"), QStringLiteral("C:\\PICS\\SEA.BMP"));
    }
};

TEST_F(MiniWindow, AFreshInstallationShowsTheTitleStripAtTheTopLeft)
{
    // The settings carry no TgapMod, and one second in the caption reads 00:09:59. So the gap of
    // 10 counts minutes: 600 - 1 = 599 seconds.
    clock.advance(1);
    minimise();
    ASSERT_TRUE(form4().visible());
    EXPECT_EQ(form4().caption(), QStringLiteral("VMX Utility"));
    EXPECT_TRUE(form4().floating());
    EXPECT_EQ(form4().Label1->caption(), QStringLiteral("00:09:59"));
    EXPECT_TRUE(form4().Label2->visible());
    EXPECT_EQ(form4().Label2->caption(), QStringLiteral("VMX_UTY"));
    // No Ico_lft or Ico_top is in the settings, so the strip sits at 0,0.
    EXPECT_EQ(form4().left(), 0);
    EXPECT_EQ(form4().top(), 0);
    // The title label (Label2) sits above the time label (Label1). Both have one width, and the
    // window's height is the sum of the two labels.
    EXPECT_EQ(form4().width(), form4().Label2->width());
    EXPECT_EQ(form4().height(), form4().Label2->height() + form4().Label1->height());
    EXPECT_EQ(form4().Label1->top(), form4().Label2->height());
    EXPECT_EQ(form4().Label1->width(), form4().Label2->width());
    // Its own fonts, whatever the display font.
    EXPECT_EQ(form4().Label2->fontSize(), 9);
    EXPECT_EQ(form4().Label1->fontSize(), 7.5);

    restore();
    EXPECT_FALSE(form4().visible());
}

TEST_F(MiniWindow, ADragIsKeptAtOnceAndTheNextMinimiseReturnsThere)
{
    minimise();
    state().SettingsChanged = kOff;
    // The drag follows the pointer on the screen (pixels; 15 twips each).
    const QPoint press(2000, 2000);
    auto drag = [&](QPoint by, bool tickWhileHeld) {
        QCursor::setPos(press);
        mini4().Label2_MouseDown(toolkit::kLeftButton, 0, 150, 45);
        QCursor::setPos(press + by);
        mini4().Label2_MouseMove(toolkit::kLeftButton, 0, 150, 45);
        // The button held still over a tick: the window stays where the
        // pointer has it.
        if (tickWhileHeld) {
            tick();
            EXPECT_EQ(form4().left(), by.x() * 15.0);
            EXPECT_EQ(form4().top(), by.y() * 15.0);
        }
        mini4().Label2_MouseUp(toolkit::kLeftButton, 0, 150, 45);
    };
    drag(QPoint(200, 100), true);
    EXPECT_EQ(setting(QStringLiteral("Ico_top")), QStringLiteral("1500"));
    EXPECT_EQ(setting(QStringLiteral("Ico_lft")), QStringLiteral("3000"));
    EXPECT_EQ(state().SettingsChanged, kOff);
    tick();
    EXPECT_EQ(form4().left(), 3000);

    restore();
    minimise();
    EXPECT_EQ(form4().left(), 3000);
    EXPECT_EQ(form4().top(), 1500);

    // Dragged past the right edge, the time's right edge stays at the
    // screen's; past the left edge, at 0; the top is not limited.
    const struct {
        QPoint by;
        double left, top;
    } drags[] = { { { 6667, 0 }, screenWidth() - form4().Label1->width(), 1500 }, { { -13333, -200 }, 0, -1500 } };
    for (const auto& d : drags) {
        drag(d.by, false);
        tick();
        EXPECT_EQ(form4().left(), d.left);
        EXPECT_EQ(form4().top(), d.top);
    }
}

TEST_F(MiniWindow, TheTitleStripRestoresTheMainWindow)
{
    // Both ways of restoring are checked in turn: a press of both buttons together, and a double
    // click on the title strip.
    for (const bool doubleClick : { false, true }) {
        SCOPED_TRACE(doubleClick);
        minimise();
        ASSERT_TRUE(form4().visible());
        if (doubleClick)
            mini4().Label2_DblClick();
        else
            mini4().Label2_MouseDown(toolkit::kRightButton | toolkit::kLeftButton, 0, 0, 0);
        EXPECT_EQ(form1().windowState(), toolkit::WindowState::Normal);
        EXPECT_TRUE(form1().visible());
        EXPECT_FALSE(form4().visible());
    }
}

TEST_F(MiniWindow, TheEmergencyWallpaperWithoutItsFileIsNone)
{
    minimise();
    const struct {
        const char* emgTile; // nullptr: no key
        const char* tile;
    } cases[] = { { nullptr, "1" }, { "0", "0" }, { "2", "1" }, { "", "1" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.emgTile ? c.emgTile : "none");
        ASSERT_TRUE(profile.WriteProfileStringA(QStringLiteral("VELLUMAX"), QStringLiteral("Emg_Tile"),
            c.emgTile ? std::optional<QString>(QString::fromUtf8(c.emgTile)) : std::nullopt));
        // Moving the clock on by 30 seconds before each click shows that StartTime is reset to the
        // click's time of day, not left from the case before.
        clock.advance(30);
        rightClickTime();
        EXPECT_EQ(winIni(QStringLiteral("Desktop"), QStringLiteral("WallPaper")), QStringLiteral("(なし)"));
        EXPECT_EQ(winIni(QStringLiteral("Desktop"), QStringLiteral("TileWallPaper")), QString::fromUtf8(c.tile));
        EXPECT_EQ(state().StartTime, static_cast<int>(clock.secondsOfDay()));
        EXPECT_EQ(state().CountdownHold, kOff);
    }
    EXPECT_EQ(ui.pointerHistory().mid(ui.pointerHistory().size() - 2),
        (QList<int> { toolkit::kPointerHourglass, toolkit::kPointerDefault }));
    EXPECT_EQ(launcher.count(), 0);
}

TEST_F(MiniWindow, TheEmergencyWallpaperIsTheNamedOneOrTheOneBesideTheMainProgram)
{
    minimise();
    // With no Wall_Emg key, the file beside the main program is used. WIN.INI gets the directory
    // in upper case and the file name in lower case.
    prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/VMX_EMG.BMP"), QByteArray());
    rightClickTime();
    EXPECT_EQ(
        winIni(QStringLiteral("Desktop"), QStringLiteral("WallPaper")), QStringLiteral("C:\\VELLUMAX\\vmx_emg.bmp"));
    // A named one is taken as it is, even when it names no file.
    writeWinIni(QStringLiteral("VELLUMAX"), QStringLiteral("Wall_Emg"), QStringLiteral("C:\\GONE\\RED.BMP"));
    rightClickTime();
    EXPECT_EQ(winIni(QStringLiteral("Desktop"), QStringLiteral("WallPaper")), QStringLiteral("C:\\GONE\\RED.BMP"));
}

TEST_F(MiniWindow, ShiftPutsThePreviousWallpaperBack)
{
    minimise();
    // Marks a click made with shift held. An empty string in the lists below means a plain right
    // click.
    const QString shiftRight = QStringLiteral("shift");
    const struct {
        const char* name;
        QStringList clicks;
        bool restored;
    } cases[] = {
        { "ShiftFirstDoesNothing", { shiftRight }, false },
        { "RightThenShift", { QString(), shiftRight }, true },
        // The second right click must not remember the emergency wallpaper.
        { "RightTwiceThenShift", { QString(), QString(), shiftRight }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        userWallpaper();
        // The remembered tile and wallpaper are cleared so that each case starts with nothing
        // saved.
        state().SavedTile.clear();
        state().SavedWallpaper.clear();
        const qsizetype shownBefore = backend.shown.size();
        for (const QString& click : c.clicks)
            rightClickTime(click == shiftRight ? toolkit::kShiftMask : 0);
        EXPECT_EQ(winIni(QStringLiteral("Desktop"), QStringLiteral("WallPaper")), QStringLiteral("C:\\PICS\\SEA.BMP"));
        EXPECT_EQ(winIni(QStringLiteral("Desktop"), QStringLiteral("TileWallPaper")), QStringLiteral("0"));
        // A shift click only counts as a restore when something was remembered. Then backend.shown
        // grows by one for each click, the right clicks included. In the shift-first case it does
        // not grow at all.
        EXPECT_EQ(backend.shown.size(), shownBefore + (c.restored ? c.clicks.size() : 0));
    }
    // A remembered wallpaper that is gone is not put back.
    rightClickTime();
    QFile::remove(prefix.driveC() + QStringLiteral("/PICS/SEA.BMP"));
    rightClickTime(toolkit::kShiftMask);
    EXPECT_EQ(winIni(QStringLiteral("Desktop"), QStringLiteral("WallPaper")), QStringLiteral("(なし)"));
}

// The left press on the time label starts the main program with /C and resets StartTime. endAll
// ends that run before both buttons are pressed together, which both launch a second run and set
// the emergency wallpaper.
TEST_F(MiniWindow, TheLeftButtonStartsTheChangeRunAfterTheRightOne)
{
    minimise();
    clock.advance(40);
    mini4().Label1_MouseDown(toolkit::kLeftButton, 0, 0, 0);
    ASSERT_EQ(launcher.count(), 1);
    EXPECT_EQ(launcher.starts.last().arguments, QStringList { QStringLiteral("/C") });
    EXPECT_EQ(state().StartTime, static_cast<int>(clock.secondsOfDay()));

    launcher.endAll();
    mini4().Label1_MouseDown(toolkit::kLeftButton | toolkit::kRightButton, 0, 0, 0);
    EXPECT_EQ(launcher.count(), 2);
    EXPECT_EQ(winIni(QStringLiteral("Desktop"), QStringLiteral("WallPaper")), QStringLiteral("(なし)"));
}

TEST_F(MiniWindow, TheStopDialogKeepsBlanksAsTypedAndTrimsThemOnReopening)
{
    // Five stop slots, the first with blanks around it. The callback registered by ui.modal runs
    // when STPWIN opens the dialog, so it must be set before choose().
    state().StopEntries = { QStringLiteral("  Cover "), QStringLiteral("gedit.exe"), QString(), QString(), QString() };
    state().SettingsChanged = kOff;
    QString holdWhileOpen;
    ui.modal([&](toolkit::Form& form) {
        auto& dialog = static_cast<utility::Form3&>(form);
        // This value is read while the dialog is open: the countdown is held (kOn) then and
        // released (kOff) after it closes.
        holdWhileOpen = state().CountdownHold;
        EXPECT_EQ(dialog.caption(), QStringLiteral("ﾀｲﾑｶｳﾝﾄﾀﾞｳﾝ 停止設定"));
        EXPECT_EQ(dialog.Text1[0]->text(), QStringLiteral("Cover"));
        EXPECT_EQ(dialog.Text1[1]->text(), QStringLiteral("gedit.exe"));
        EXPECT_EQ(dialog.Text1[0]->height(), 285);
        EXPECT_EQ(dialog.Label1[4]->caption(), QStringLiteral("５"));
        EXPECT_EQ(dialog.Text1[0]->fontName(), state().FontName);
        EXPECT_NEAR(dialog.left() + dialog.width() / 2, form1().left() + form1().width() / 2, 15);
        EXPECT_NEAR(dialog.top() + dialog.height() / 2, form1().top() + form1().height() / 2, 15);
        dialog.Text1[2]->setText(QStringLiteral(" Mail  "));
        dialog.Command1->press();
    });
    form1().STPWIN->choose();
    EXPECT_EQ(holdWhileOpen, kOn);
    EXPECT_EQ(state().CountdownHold, kOff);
    EXPECT_EQ(state().StopEntries[0], QStringLiteral("Cover"));
    EXPECT_EQ(state().StopEntries[2], QStringLiteral(" Mail  "));
    EXPECT_EQ(state().SettingsChanged, kOn);

    // Cancel, or closing the dialog, changes nothing.
    state().SettingsChanged = kOff;
    ui.modal([](toolkit::Form& form) {
        auto& dialog = static_cast<utility::Form3&>(form);
        EXPECT_EQ(dialog.Text1[2]->text(), QStringLiteral("Mail"));
        dialog.Text1[3]->setText(QStringLiteral("Lost"));
        dialog.Command2->press();
    });
    form1().STPWIN->choose();
    // This callback presses neither button, so the dialog is closed without OK, and "Lost" must
    // not be stored in slot 4.
    ui.modal([](toolkit::Form& form) { static_cast<utility::Form3&>(form).Text1[4]->setText(QStringLiteral("Lost")); });
    form1().STPWIN->choose();
    EXPECT_EQ(state().StopEntries[3], QString());
    EXPECT_EQ(state().StopEntries[4], QString());
    EXPECT_EQ(state().SettingsChanged, kOff);
}

// The about box holds the countdown while it is open. Its label and its OK button are checked from
// inside the modal callback.
TEST_F(MiniWindow, TheAboutBoxShowsTheVersionInTheDisplayFont)
{
    QString holdWhileOpen;
    ui.modal([&](toolkit::Form& form) {
        auto& about = static_cast<utility::Form2&>(form);
        holdWhileOpen = state().CountdownHold;
        EXPECT_EQ(about.caption(), QStringLiteral("バージョン情報"));
        EXPECT_EQ(about.Label1->caption(), QStringLiteral("VELLUMAX Utility 32  Ver 2.3"));
        EXPECT_EQ(about.Label1->fontName(), state().FontName);
        EXPECT_EQ(about.Command1->caption(), QStringLiteral("OK"));
        EXPECT_FALSE(about.Image1->picture().isNull());
        EXPECT_NEAR(about.left() + about.width() / 2, form1().left() + form1().width() / 2, 15);
        about.Command1->press();
        EXPECT_FALSE(about.loaded());
    });
    form1().VER->choose();
    EXPECT_EQ(holdWhileOpen, kOn);
    EXPECT_EQ(state().CountdownHold, kOff);
    EXPECT_EQ(ui.modalForms(), QStringList { QStringLiteral("Form2") });
}

} // namespace
