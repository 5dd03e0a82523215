// SPDX-License-Identifier: MIT
// The tray icon's menus and Timer3, the state menu's switches, the version
// box and the font dialog, on the whole program with scripted boxes.
#include "platform/registrystrings.h"
#include "programfixture.h"
#include "shell/form12.h"
#include "shell/form5.h"
#include "shell/optiontoggles.h"

#include <QCoreApplication>
#include <QMenuBar>

namespace
{

// The menu tags and the settings state use these two strings as their on and off values.
const QString kOn = QStringLiteral("ON");
const QString kOff = QStringLiteral("OFF");

class ShellMenusTest : public ProgramFixture
{
protected:
    // Every test starts from a written settings file holding an interval, a read directory and a
    // MAINWIN key, with the program already started. form and state then point into that program.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        writeSettings("[TIMEGAP]=5\r\n[READDIR]=C:\\WINDOWS\r\n[MAINWIN]=ON\r\n");
        program().start();
        // An ASSERT in SetUp aborts the test when start-up ended the program, before form and
        // state are taken.
        ASSERT_FALSE(program().ended());
        form = &program().form1;
        state = &program().state;
    }
    // The icon's press as the tray reports it; its handling runs queued.
    void press(int message)
    {
        // tray.mouse is the callback that the program registered with the fake tray. It is called
        // with 1 and the message. processEvents then runs the queued handling before the test
        // checks anything.
        ASSERT_TRUE(tray.mouse);
        tray.mouse(1, message);
        QCoreApplication::processEvents();
    }
    QString desktopValue(const QString& name) const
    {
        // Reads a string value from the registry's desktop key, where the wallpaper switches
        // write.
        return platform::RegReadString(*registry, platform::kDesktopKey, name);
    }
    QString winIni(const QString& section, const QString& key) const
    {
        QString buffer;
        // The same read as vellumaxKey, but for any section and key. The returned count trims the
        // buffer.
        const std::uint32_t n = profile->GetProfileStringA(section, key, QString(), buffer, 255);
        return buffer.left(static_cast<qsizetype>(n));
    }

    mainwindow::Form1* form = nullptr;
    settings::AppState* state = nullptr;
};

TEST_F(ShellMenusTest, IconPressesOpenAndCloseTheirMenus)
{
    struct Case {
        int message;
        QString menu;
    };
    // Each message is paired with the menu it opens. The first press adds one popup, tags the menu
    // ON and starts Timer3 at 3000. The second press adds no popup, tags the menu OFF and sets the
    // interval back to 0.
    for (const Case& c : { Case { 513, QStringLiteral("popup") }, Case { 516, QStringLiteral("OPTEXE") } }) {
        toolkit::Menu* menu = form->menu(c.menu);
        const qsizetype opened = ui.popups().size();
        press(c.message);
        ASSERT_EQ(ui.popups().size(), opened + 1) << c.message;
        EXPECT_EQ(ui.popups().last(), c.menu);
        EXPECT_EQ(menu->tag(), kOn);
        EXPECT_EQ(form->Timer3->interval(), 3000);
        // A second press while it counts as open closes it.
        press(c.message);
        EXPECT_EQ(ui.popups().size(), opened + 1);
        EXPECT_EQ(menu->tag(), kOff);
        EXPECT_EQ(form->Timer3->interval(), 0);
    }
    // These two messages open nothing, so the popup count stays at the 2 opened in the loop.
    press(512);
    press(519);
    EXPECT_EQ(ui.popups().size(), 2);
    // The option menu opened as a context menu stays in the menu bar.
    EXPECT_TRUE(form->OPTEXE->visible());
    // The OPTEXE action still belongs to the menu bar after being shown as a popup.
    EXPECT_TRUE(form->menuBar()->actions().contains(form->OPTEXE->action()));
}

TEST_F(ShellMenusTest, Timer3ClosesWhatWasLeftOpen)
{
    // Both menus are left open, so a single Timer3 tick must close both and reset its interval to
    // 0.
    press(513);
    press(516);
    EXPECT_EQ(form->popup->tag(), kOn);
    EXPECT_EQ(form->OPTEXE->tag(), kOn);
    form->Timer3->fire();
    EXPECT_EQ(form->popup->tag(), kOff);
    EXPECT_EQ(form->OPTEXE->tag(), kOff);
    EXPECT_EQ(form->Timer3->interval(), 0);
    // Afterwards one press opens the menu again.
    press(513);
    // Three popups in total: the two opened above and this one. The reset tags made this press
    // open the menu rather than close it.
    EXPECT_EQ(ui.popups().size(), 3);
}

TEST_F(ShellMenusTest, RestoreFromThePopupWhileMinimisedWithDrops)
{
    // With DropEnabled ON and the window minimised, popresize is enabled and files are accepted.
    // Choosing popresize restores the window and turns both of them off.
    state->DropEnabled = kOn;
    form->setWindowState(toolkit::WindowState::Minimized);
    EXPECT_TRUE(form->popresize->enabled());
    EXPECT_TRUE(form->acceptFiles());
    // ui.popup sets what happens while the scripted popup is shown; here it chooses popresize as a
    // user would.
    ui.popup([this](toolkit::Menu&) { form->popresize->choose(); });
    press(513);
    EXPECT_EQ(form->windowState(), toolkit::WindowState::Normal);
    EXPECT_FALSE(form->popresize->enabled());
    EXPECT_FALSE(form->acceptFiles());
}

TEST_F(ShellMenusTest, AMinimisedWindowKeepsATaskbarEntryUnlessItHides)
{
    QWidget* window = form->window();
    // Each choice of wintask shows a box, answered here with OK. The first choice removes both the
    // taskbar entry and tray icon 1.
    ui.answer(toolkit::kAnswerOk);
    form->wintask->choose();
    EXPECT_FALSE(windowShell.taskbarEntryVisible(window));
    EXPECT_FALSE(tray.hasIcon(1));
    form->setWindowState(toolkit::WindowState::Minimized);
    // While the window is hidden from the taskbar, minimising still gives it an entry and
    // restoring removes the entry again. Once HideIcon is ON, minimising gives no entry.
    EXPECT_TRUE(windowShell.taskbarEntryVisible(window));
    form->setWindowState(toolkit::WindowState::Normal);
    EXPECT_FALSE(windowShell.taskbarEntryVisible(window));
    state->HideIcon = kOn;
    form->setWindowState(toolkit::WindowState::Minimized);
    EXPECT_FALSE(windowShell.taskbarEntryVisible(window));
    form->setWindowState(toolkit::WindowState::Normal);
    ui.answer(toolkit::kAnswerOk);
    // Choosing wintask a second time brings back the taskbar entry and tray icon 1.
    form->wintask->choose();
    EXPECT_TRUE(windowShell.taskbarEntryVisible(window));
    EXPECT_TRUE(tray.hasIcon(1));
}

TEST_F(ShellMenusTest, SettingsSwitchesSayWhatNowHappens)
{
    // For every entry in settingsToggles, choosing its menu item flips both the check and the
    // state flag reached through the member pointer. It also marks SettingsChanged and shows the
    // entry's off or on message and title with style 48. A second choice flips the flag back.
    for (const shell::SwitchEntry& entry : shell::settingsToggles()) {
        toolkit::Menu* item = form->menu(QString::fromLatin1(entry.item));
        const bool wasOn = item->checked();
        // Reset before each first choice, so the check proves that this item set it.
        state->SettingsChanged = kOff;
        ui.answer(toolkit::kAnswerOk);
        item->choose();
        EXPECT_EQ(item->checked(), !wasOn) << entry.item;
        EXPECT_EQ(state->*entry.flag, wasOn ? kOff : kOn) << entry.item;
        EXPECT_EQ(state->SettingsChanged, kOn) << entry.item;
        ASSERT_FALSE(ui.shown().isEmpty());
        EXPECT_EQ(ui.shown().last().prompt, QString::fromUtf8(wasOn ? entry.offMessage : entry.onMessage));
        EXPECT_EQ(ui.shown().last().title, QString::fromUtf8(wasOn ? entry.offTitle : entry.onTitle));
        EXPECT_EQ(ui.shown().last().style, 48);
        ui.answer(toolkit::kAnswerOk);
        item->choose();
        EXPECT_EQ(state->*entry.flag, wasOn ? kOn : kOff) << entry.item;
        EXPECT_EQ(state->SettingsChanged, kOn) << entry.item;
    }
    EXPECT_EQ(ui.shown()[4].title, QStringLiteral("アイコン非表示設定"));
    EXPECT_EQ(ui.shown()[5].title, QStringLiteral("アイコン表示設定"));
}

TEST_F(ShellMenusTest, AMinuteInTheBoxCostsNoCountdownTimeAcrossMidnight)
{
    // The clock stands at 23:59:30 and StartTime is 86300, 100 seconds before the day's end.
    // Answering the box advances the clock 60 seconds, past midnight. StartTime moves forward by
    // the same 60 to 86360, so the minute spent in the box is not taken from the countdown.
    clock.setTime(23, 59, 30);
    state->StartTime = 86400 - 100;
    // The callback runs when the box is answered, so the clock advances while the box is open.
    ui.answer(toolkit::kAnswerOk, [this] { clock.advance(60); });
    form->STCHANGE->choose();
    EXPECT_EQ(state->StartTime, 86400 - 100 + 60);
}

TEST_F(ShellMenusTest, OutsideStoresAreWrittenAtOnceWithoutMarkingTheSettings)
{
    // PAPERFIT is forced enabled and unchecked, so the first choice turns it on.
    form->PAPERFIT->setEnabled(true);
    form->PAPERFIT->setChecked(false);
    state->SettingsChanged = kOff;
    // The answers chain and are queued for the boxes shown in the steps below.
    ui.answer(toolkit::kAnswerOk).answer(toolkit::kAnswerOk).answer(toolkit::kAnswerOk);
    form->PAPERFIT->choose();
    // Turning the switch on writes WallpaperStyle "2" to both the registry desktop key and the
    // Desktop section of WIN.INI. Turning it off writes "0".
    EXPECT_EQ(desktopValue(QStringLiteral("WallpaperStyle")), QStringLiteral("2"));
    EXPECT_EQ(winIni(QStringLiteral("Desktop"), QStringLiteral("WallpaperStyle")), QStringLiteral("2"));
    EXPECT_EQ(ui.shown().last().prompt, QStringLiteral("次回壁紙変更からサイズ補正します。"));
    form->PAPERFIT->choose();
    EXPECT_EQ(desktopValue(QStringLiteral("WallpaperStyle")), QStringLiteral("0"));
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("壁紙サイズの補正"));

    // ARCDISP is checked after start-up. Choosing it writes ArcWindow OFF to the profile at once.
    ASSERT_TRUE(form->ARCDISP->checked());
    form->ARCDISP->choose();
    EXPECT_FALSE(form->ARCDISP->checked());
    EXPECT_EQ(state->ArchiveDialog, kOff);
    EXPECT_EQ(vellumaxKey("ArcWindow"), kOff);
    EXPECT_EQ(ui.shown().last().prompt, QStringLiteral("次回から解凍時の経過ﾀﾞｲｱﾛｸﾞを表示しません。"));
    EXPECT_EQ(state->SettingsChanged, kOff);

    // The formats switch: WIN.INI at once, and the file pane follows.
    form->ALLFMT->setChecked(true);
    // The form's formats state and the state flag are set to match the checked item, so the choice
    // below starts from a consistent ON.
    form->setAllFormats(true);
    state->AllFormats = kOn;
    ui.answer(toolkit::kAnswerOk).answer(toolkit::kAnswerOk);
    form->ALLFMT->choose();
    EXPECT_FALSE(form->ALLFMT->checked());
    EXPECT_EQ(state->AllFormats, kOff);
    EXPECT_EQ(vellumaxKey("AllFormats"), kOff);
    // With AllFormats OFF, the file pane's pattern takes bitmaps only and the label says so.
    // Turning it back on restores the wider pattern and its label.
    EXPECT_EQ(form->File1->pattern(), QStringLiteral("*.BMP;*.RLE"));
    EXPECT_EQ(form->Label4->caption(), QStringLiteral("ファイル (BMP･RLE)"));
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("使う画像の形式"));
    form->ALLFMT->choose();
    EXPECT_EQ(vellumaxKey("AllFormats"), kOn);
    EXPECT_EQ(form->Label4->caption(), QStringLiteral("ファイル (BMP･JPG･PNG他)"));
    EXPECT_TRUE(form->File1->pattern().contains(QStringLiteral("*.JPG")));
    // None of these three switches marks SettingsChanged, because each writes its own store at
    // once.
    EXPECT_EQ(state->SettingsChanged, kOff);
}

TEST_F(ShellMenusTest, AFailedRegistryWriteIsReportedAndTheCheckPutBack)
{
    // user.reg is replaced by a directory of that name, so the registry write made by the PAPERFIT
    // choice fails.
    const QString userReg = prefix.prefix() + QStringLiteral("/user.reg");
    QFile::remove(userReg);
    ASSERT_TRUE(QDir().mkpath(userReg));
    form->PAPERFIT->setEnabled(true);
    form->PAPERFIT->setChecked(false);
    ui.answer(toolkit::kAnswerOk).answer(toolkit::kAnswerOk);
    form->PAPERFIT->choose();
    // The check is put back to unchecked. Of the two boxes shown, the second reports the failure
    // and names user.reg.
    EXPECT_FALSE(form->PAPERFIT->checked());
    ASSERT_EQ(ui.shown().size(), 2);
    EXPECT_TRUE(ui.shown()[1].prompt.startsWith(QStringLiteral("設定を書き込めませんでした。\r\n")));
    EXPECT_TRUE(ui.shown()[1].prompt.contains(QStringLiteral("user.reg"))) << ui.shown()[1].prompt.toStdString();
}

TEST_F(ShellMenusTest, VersionBoxHoldsTheCountdownAndKeepsItsBoldLine)
{
    // The font name and size set here must reach the version box's label and button.
    state->FontName = QStringLiteral("System");
    state->FontSize = 11;
    // ui.modal sets a callback that runs while the modal form is up. Inside it CountdownHold is
    // ON, and pressing Command1 unloads the box.
    ui.modal([this](toolkit::Form& f) {
        auto& box = static_cast<shell::Form12&>(f);
        EXPECT_EQ(state->CountdownHold, kOn);
        EXPECT_EQ(box.caption(), QStringLiteral("バージョン情報"));
        EXPECT_EQ(box.Label1->caption(), QStringLiteral("Vellumator 32 Ver4.6"));
        EXPECT_TRUE(box.Label1->fontBold());
        EXPECT_EQ(box.Label1->fontName(), QStringLiteral("System"));
        EXPECT_EQ(box.Command1->fontSize(), 11);
        // The box's centre lies within 15 units of the main form's centre on both axes.
        EXPECT_NEAR(box.left() + box.width() / 2, form->left() + form->width() / 2, 15);
        EXPECT_NEAR(box.top() + box.height() / 2, form->top() + form->height() / 2, 15);
        box.Command1->press();
        EXPECT_FALSE(box.loaded());
    });
    form->VERSION->choose();
    // After the box closes, Form12 is the only form shown modally, and CountdownHold is back to
    // OFF.
    EXPECT_EQ(ui.modalForms(), QStringList { QStringLiteral("Form12") });
    EXPECT_EQ(state->CountdownHold, kOff);
}

TEST(FontListTest, VerticalTwinsOnceAndNamesInsideLongerOnesKept)
{
    // Five families go in: "Arial" appears twice and one name starts with "@". The "@" name
    // survives once, without its prefix, in first place. The duplicate "Arial" collapses, and
    // "Arial Black" stays even though it contains "Arial". The current "Arial" is selected at
    // index 2.
    const shell::FontList list = shell::fontListEntries(
        { QStringLiteral("@ＭＳ ゴシック"), QStringLiteral("Arial Black"), QStringLiteral("ＭＳ ゴシック"),
            QStringLiteral("Arial"), QStringLiteral("Arial") },
        QStringLiteral("Arial"));
    EXPECT_EQ(list.names,
        (QStringList { QStringLiteral("ＭＳ ゴシック"), QStringLiteral("Arial Black"), QStringLiteral("Arial") }));
    EXPECT_EQ(list.selected, 2);
    // The match for the selection is case-sensitive: "arial" finds no entry and gives -1.
    EXPECT_EQ(shell::fontListEntries({ QStringLiteral("Arial") }, QStringLiteral("arial")).selected, -1);
}

TEST_F(ShellMenusTest, FontDialogClampsTheSizeAndAsksOnlyAfterAChange)
{
    // Three families, one of them the "@" twin of another, so the list shows 2 entries with the
    // current font at index 0.
    fonts.families
        = QStringList { QStringLiteral("@ＭＳ ゴシック"), QStringLiteral("ＭＳ ゴシック"), QStringLiteral("System") };
    state->FontName = QStringLiteral("ＭＳ ゴシック");
    state->FontSize = 9;
    ui.modal([this](toolkit::Form& f) {
        auto& dialog = static_cast<shell::Form5&>(f);
        EXPECT_EQ(state->CountdownHold, kOn);
        EXPECT_EQ(dialog.List1->listCount(), 2);
        EXPECT_EQ(dialog.List1->listIndex(), 0);
        EXPECT_EQ(dialog.Text1->text(), QStringLiteral("9"));
        struct Typed {
            QString text, shown;
            int bar;
        };
        // Typed sizes are clamped and written back, and the bar follows the result. 20 becomes 12
        // and 3 becomes 8, "abc" shows 8, and 10.5 becomes 10.
        for (const Typed& t : { Typed { QStringLiteral("20"), QStringLiteral("12"), 12 },
                 Typed { QStringLiteral("3"), QStringLiteral("8"), 8 },
                 Typed { QStringLiteral("abc"), QStringLiteral("8"), 8 },
                 // The bar takes the whole size and writes it back.
                 Typed { QStringLiteral("10.5"), QStringLiteral("10"), 10 },
                 Typed { QStringLiteral("9"), QStringLiteral("9"), 9 } }) {
            dialog.Text1->setText(t.text);
            EXPECT_EQ(dialog.Text1->text(), t.shown) << t.text.toStdString();
            EXPECT_EQ(dialog.VScroll1->value(), t.bar) << t.text.toStdString();
        }
        // Moving the bar writes the size into the text box and the sample label. It is set back to
        // 9, so OK ends with nothing changed.
        dialog.VScroll1->setValue(11);
        EXPECT_EQ(dialog.Text1->text(), QStringLiteral("11"));
        EXPECT_EQ(dialog.Label3->fontSize(), 11);
        dialog.VScroll1->setValue(9);
        dialog.Command1->press();
    });
    form->FONT->choose();
    // An OK with nothing changed shows no box.
    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_EQ(state->SettingsChanged, kOn);
    EXPECT_EQ(state->FontName, QStringLiteral("ＭＳ ゴシック"));

    // Another font, and Cancel to the question: kept for this run, unsaved.
    const QByteArray before = settingsBytes();
    ui.modal([](toolkit::Form& f) {
        auto& dialog = static_cast<shell::Form5&>(f);
        dialog.List1->setListIndex(1);
        EXPECT_EQ(dialog.Label3->fontName(), QStringLiteral("System"));
        dialog.Command1->press();
    });
    ui.answer(toolkit::kAnswerCancel);
    form->FONT->choose();
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown()[0].style, 33);
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("フォント設定"));
    // FontName is System for the rest of this run, although the file is unchanged.
    EXPECT_EQ(state->FontName, QStringLiteral("System"));
    EXPECT_EQ(settingsBytes(), before);

    // The size changed, OK to the question: saved at once. Cancel in the
    // dialog changes nothing and asks nothing.
    ui.modal([](toolkit::Form& f) {
        auto& dialog = static_cast<shell::Form5&>(f);
        EXPECT_EQ(dialog.Command2->fontName(), QStringLiteral("System"));
        dialog.Text1->setText(QStringLiteral("12"));
        dialog.Command1->press();
    });
    ui.answer(toolkit::kAnswerOk);
    form->FONT->choose();
    // An OK answer to the question writes FONTSET at once, with the size 12 followed by the name
    // System.
    EXPECT_TRUE(settingsBytes().contains("[FONTSET]=12System\r\n")) << settingsBytes().toStdString();
    ui.modal([](toolkit::Form& f) { static_cast<shell::Form5&>(f).Command2->press(); });
    form->FONT->choose();
    // Command2 closes the dialog without a box, so the count stays at the 2 boxes from the two
    // changed runs, and FontSize keeps 12.
    EXPECT_EQ(ui.shown().size(), 2);
    EXPECT_EQ(state->FontSize, 12);
}

} // namespace
