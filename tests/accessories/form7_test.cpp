// SPDX-License-Identifier: MIT
// The screen saver settings over a temporary prefix with real files, real
// SYSTEM.INI and registry, the real desktop service on a fake backend, a
// fake launcher and scripted boxes.
#include "accessories/accessories.h"
#include "accessories/form7.h"
#include "fakes/fakelauncher.h"
#include "mainwindow/contextfixture.h"
#include "platform/registrystrings.h"
#include "platform/textcodec.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// The two values the hold on the countdown takes: open() expects ON while the dialog's script runs
// and OFF once the dialog has closed.
const QString kOn = QStringLiteral("ON");
const QString kOff = QStringLiteral("OFF");
// The title of both the confirmation box and the failure box that セット shows.
const QString kTitle = QStringLiteral("ｽｸﾘｰﾝｾｲﾊﾞｰ設定");

// The first bytes of a 16-bit executable with this description.
QByteArray newExecutable(const QByteArray& description)
{
    // A zero-filled 0x200-byte head. The word at 60 points to a header at 0x80. The two bytes at
    // header+44 give 0x0180, which is 384, low byte first. At 384 sit a length byte and then the
    // description. This is the layout NeBuilder in the title tests builds with its own numbers.
    QByteArray bytes(0x200, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // NeBuilder's case with a stub length of 63 gives no description, so this byte has to be at
    // least 0x40 for the title to be read.
    bytes[24] = 0x40;
    bytes[60] = char(0x80);
    bytes[0x80] = 'N';
    bytes[0x81] = 'E';
    // 0x80 then 0x01 are read low byte first as 0x0180, the offset written to 0x180 below.
    bytes[0x80 + 44] = char(0x80);
    bytes[0x80 + 45] = char(0x01);
    // A single length byte, so the description must fit in 255 bytes. The char cast would keep
    // only the low eight bits of a longer size.
    bytes[0x180] = char(description.size());
    bytes.replace(0x181, description.size(), description);
    return bytes;
}

class Form7Test : public ContextFixture
{
protected:
    void SetUp() override
    {
        // The fixture's context has to be built first, because the launcher is swapped in on its
        // services object before accessories::connect runs.
        build();
        // Test and Settings start the saver through this fake, so the tests can check the program
        // and switch it recorded instead of running anything.
        services->launcher = &launcher;
        accessories::connect(context());
        // The countdown starts at 1000. Message boxes answered with clock.advance(n) move
        // StartTime by n, for example to 1030 after a 30-second box, so the time a box stays up is
        // not counted against the countdown.
        state.StartTime = 1000;
        clock.setTime(10, 0, 0);
        // The Windows directory has to exist even with no file in it yet, because the dialog falls
        // back to C:\WINDOWS whenever no usable saver is named.
        QDir().mkpath(prefix.driveC() + QStringLiteral("/WINDOWS"));
        // A shell script and not an executable, so its title falls back to the file's base name,
        // BLANK.
        file(QStringLiteral("WINDOWS/BLANK.SCR"), "#!/bin/sh\n");
        // An English description: the dialog shows "Many Stars", with the leading "SCRNSAVE : "
        // removed.
        file(QStringLiteral("SAVERS/SSSTARS.SCR"), newExecutable("SCRNSAVE : Many Stars"));
        // Stored in the ANSI code page, as the system would store it. The dialog has to decode it
        // to show 星空.
        file(
            QStringLiteral("SAVERS/STARS.SCR"), newExecutable(platform::encodeAnsi(QStringLiteral("SCRNSAVE : 星空"))));
        // Lower-case and without a header: it is still listed under the saver pattern, and its
        // title is the base name, "flying".
        file(QStringLiteral("SAVERS/flying.scr"), "not an executable");
    }
    void file(const QString& relative, const QByteArray& bytes)
    {
        prefix.writeFile(QStringLiteral("prefix/drive_c/") + relative, bytes);
    }
    // ASSERT_TRUE in a helper returns only from the helper, so after a failed write the calling
    // test goes on running.
    void setSaver(const QString& value)
    {
        ASSERT_TRUE(profile
                        .WritePrivateProfileStringA(
                            QStringLiteral("boot"), QStringLiteral("SCRNSAVE.EXE"), value, QStringLiteral("SYSTEM.INI"))
                        .ok());
    }
    // A 255-character buffer with "-" as the default, cut to the count the call returns. The
    // result is "-" when SYSTEM.INI has no SCRNSAVE.EXE key.
    QString saverSetting() const
    {
        QString buffer(255, u' ');
        const auto got = profile.GetPrivateProfileStringA(QStringLiteral("boot"), QStringLiteral("SCRNSAVE.EXE"),
            QStringLiteral("-"), buffer, 255, QStringLiteral("SYSTEM.INI"));
        return buffer.left(got);
    }
    void setDesktop(const QString& name, const QString& value)
    {
        ASSERT_TRUE(platform::RegWriteString(registry, platform::kDesktopKey, name, value));
    }
    // A missing key or value already counts as cleared, so a failed open returns quietly and the
    // delete's result is ignored.
    void clearDesktop(const QString& name)
    {
        platform::HKEY key = 0;
        if (registry.RegOpenKeyA(platform::HKEY_CURRENT_USER, platform::kDesktopKey, &key) != platform::ERROR_SUCCESS)
            return;
        (void)registry.RegDeleteValueA(key, name);
        registry.RegCloseKey(key);
    }
    QString desktopValue(const QString& name) { return platform::RegReadText(registry, platform::kDesktopKey, name); }
    // Opens the dialog from the main window; the script runs while it is open.
    void open(const std::function<void(accessories::Form7&)>& script)
    {
        // The script is queued to run when the next modal form appears. pressing Command10 then
        // opens Form7 and runs it. The dynamic_cast to a reference throws if some other form opens
        // instead.
        ui.modal([this, script](toolkit::Form& form) {
            EXPECT_EQ(state.CountdownHold, kOn);
            script(dynamic_cast<accessories::Form7&>(form));
        });
        form1->Command10->press();
        EXPECT_EQ(state.CountdownHold, kOff);
    }
    // Looks for an exact, case-sensitive match with the listed name. A name that is not listed
    // records a failure, and the script carries on with the selection unchanged.
    static void select(accessories::Form7& form, const QString& name)
    {
        for (int i = 0; i < form.File1->listCount(); ++i) {
            if (form.File1->list(i) == name) {
                form.File1->setListIndex(i);
                return;
            }
        }
        ADD_FAILURE() << "no entry " << name.toStdString();
    }

    fakes::FakeLauncher launcher;
};

// The timeout in seconds maps to minutes as follows: 90 shows 1, and 6000 would be 100 but shows
// 99. Zero, negative, non-numeric, missing and overflowing values show 1 or 99. An active value of
// -1 counts as on, just like 1, while a missing value counts as off.
TEST_F(Form7Test, OpeningTakesTheMinutesAndTheStateFromTheDesktopSettings)
{
    struct Case {
        const char* timeout; // nullptr: no value
        const char* active;
        const char* minutes;
        bool on;
    };
    const Case cases[] = {
        { "90", "1", "1", true },
        { "0", "-1", "1", true },
        { nullptr, "1", "1", true },
        { "6000", "0", "99", false },
        { "abc", "0", "1", false },
        { "-60", nullptr, "1", false },
        { "99999999999", "1", "99", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.timeout ? c.timeout : "none") + "/" + (c.active ? c.active : "none"));
        // Both values are removed before every case, so a value left by an earlier case cannot
        // decide this one.
        clearDesktop(QStringLiteral("ScreenSaveTimeOut"));
        clearDesktop(QStringLiteral("ScreenSaveActive"));
        if (c.timeout)
            setDesktop(QStringLiteral("ScreenSaveTimeOut"), QString::fromUtf8(c.timeout));
        if (c.active)
            setDesktop(QStringLiteral("ScreenSaveActive"), QString::fromUtf8(c.active));
        open([&](accessories::Form7& form) {
            EXPECT_EQ(form.Text1->text(), QString::fromUtf8(c.minutes));
            EXPECT_EQ(form.VScroll1->value(), QString::fromUtf8(c.minutes).toInt());
            EXPECT_EQ(form.Option1->value(), c.on);
            EXPECT_EQ(form.File1->enabled(), c.on);
            // The Windows directory: no saver was ever chosen.
            EXPECT_EQ(form.Dir1->path(), QStringLiteral("C:\\WINDOWS"));
            EXPECT_EQ(form.Drive1->drive(), QStringLiteral("C:"));
            // None of these cases names a saver, so the lists open on the Windows directory with
            // no file selected. Test and Settings therefore have nothing to start.
            EXPECT_EQ(form.File1->listIndex(), -1);
            EXPECT_FALSE(form.Command3->enabled());
            EXPECT_FALSE(form.Command4->enabled());
            // Off: セット records the minutes all the same; on with nothing
            // chosen there is nothing to set.
            EXPECT_EQ(form.Command1->enabled(), !c.on);
            if (!c.on)
                EXPECT_EQ(form.Label4->caption(), QStringLiteral(" SCRﾀｲﾄﾙ :（なし）"));
            EXPECT_EQ(form.saverTitle(), QString());
        });
    }
    // The hourglass shows while the dialog loads, and the default pointer is restored at the end.
    EXPECT_EQ(ui.pointerHistory().last(), toolkit::kPointerDefault);
    EXPECT_TRUE(ui.pointerHistory().contains(toolkit::kPointerHourglass));
}

// The title line is sized to its caption in the form's font, also when the
// font is larger than the one the caption was first set in.
TEST_F(Form7Test, TheTitleLineFitsItsCaptionInTheChosenFont)
{
    setDesktop(QStringLiteral("ScreenSaveActive"), QStringLiteral("0"));
    // 12 points is larger than the size the caption is first laid out in, so the line has to grow
    // to fit it.
    for (const double size : { 9.0, 12.0 }) {
        state.FontName = QStringLiteral("ＭＳ 明朝");
        state.FontSize = size;
        open([&](accessories::Form7& form) {
            QWidget* line = form.Label4->widget();
            EXPECT_EQ(form.Label4->caption(), QStringLiteral(" SCRﾀｲﾄﾙ :（なし）"));
            EXPECT_DOUBLE_EQ(line->font().pointSizeF(), size);
            // The line has to be at least as wide as the caption's advance in the line's own font.
            // Otherwise the tail of the caption would be cut off.
            EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(form.Label4->caption())) << size;
        });
    }
}

TEST_F(Form7Test, TheMinutesBoxKeepsOneToNinetyNineInWholeMinutes)
{
    open([](accessories::Form7& form) {
        // Text is clamped to 1..99 whole minutes. Empty or non-numeric text gives 1, and 1e9 gives
        // 99. 2.5 shows 2 while 3.5 shows 4. The scroll bar follows every correction.
        const std::pair<const char*, const char*> typed[] = { { "2.5", "2" }, { "150", "99" }, { "1e9", "99" },
            { "-5", "1" }, { "", "1" }, { "abc", "1" }, { "3.5", "4" }, { "42", "42" } };
        for (const auto& [text, shown] : typed) {
            form.Text1->setText(QString::fromUtf8(text));
            EXPECT_EQ(form.Text1->text(), QString::fromUtf8(shown)) << text;
            EXPECT_EQ(form.VScroll1->value(), QString::fromUtf8(shown).toInt()) << text;
        }
        // The link also works the other way: moving the scroll bar rewrites the text.
        form.VScroll1->setValue(7);
        EXPECT_EQ(form.Text1->text(), QStringLiteral("7"));
    });
}

TEST_F(Form7Test, TheCurrentSaverIsPreselectedByItsOwnNameFirst)
{
    setDesktop(QStringLiteral("ScreenSaveActive"), QStringLiteral("1"));
    struct Case {
        const char* saver;
        const char* directory;
        const char* selected; // "" for none
        const char* title;
    };
    // Matching is case-insensitive, so the lower-case path selects STARS.SCR. A file missing from
    // an existing directory still opens that directory, with nothing selected. "(なし)", a malformed
    // name and a vanished directory all fall back to C:\WINDOWS.
    const Case cases[] = {
        { "C:\\SAVERS\\SSSTARS.SCR", "C:\\SAVERS", "SSSTARS.SCR", "Many Stars" },
        { "c:\\savers\\stars.scr", "C:\\SAVERS", "STARS.SCR", "星空" },
        { "C:\\SAVERS\\FLYING.SCR", "C:\\SAVERS", "flying.scr", "flying" },
        { "C:\\SAVERS\\GONE.SCR", "C:\\SAVERS", "", "" },
        { "C:\\WINDOWS\\BLANK.SCR", "C:\\WINDOWS", "BLANK.SCR", "BLANK" },
        { "(なし)", "C:\\WINDOWS", "", "" },
        { "ab:c", "C:\\WINDOWS", "", "" },
        { "C:\\VANISHED\\STARS.SCR", "C:\\WINDOWS", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saver);
        setSaver(QString::fromUtf8(c.saver));
        open([&](accessories::Form7& form) {
            EXPECT_EQ(form.Dir1->path(), QString::fromUtf8(c.directory));
            EXPECT_EQ(form.File1->path(), QString::fromUtf8(c.directory));
            EXPECT_EQ(form.File1->fileName(), QString::fromUtf8(c.selected));
            EXPECT_EQ(form.saverTitle(), QString::fromUtf8(c.title));
            // An empty expected name means nothing is selected. In that case neither セット nor Test
            // may be enabled, because the saver is on.
            const bool chosen = *c.selected != '\0';
            EXPECT_EQ(form.Command1->enabled(), chosen);
            EXPECT_EQ(form.Command3->enabled(), chosen);
            if (chosen)
                EXPECT_EQ(form.Label4->caption(), QStringLiteral(" SCRﾀｲﾄﾙ : ") + QString::fromUtf8(c.title));
        });
    }
    // Not one of these cases shows a box. The prompts are printed to explain a failure.
    EXPECT_TRUE(ui.shown().isEmpty()) << ui.prompts().join(u'|').toStdString();
}

TEST_F(Form7Test, ASaverOnADriveThatIsNotThereIsReportedAndTheListsStayInTheWindowsDirectory)
{
    setDesktop(QStringLiteral("ScreenSaveActive"), QStringLiteral("1"));
    setSaver(QStringLiteral("Q:\\SAVERS\\STARS.SCR"));
    // The queued OK answers the drive box. Its callback moves the clock 30 seconds while the box
    // is up, which accounts for the StartTime of 1030 below.
    ui.answer(toolkit::kAnswerOk, [this] { clock.advance(30); });
    open([](accessories::Form7& form) {
        // After the Q: drive is reported, both the directory and drive lists stay on the Windows
        // directory.
        EXPECT_EQ(form.Dir1->path(), QStringLiteral("C:\\WINDOWS"));
        EXPECT_EQ(form.Drive1->drive(), QStringLiteral("C:"));
    });
    EXPECT_EQ(ui.prompts(), QStringList { QStringLiteral("ドライブの準備が出来ていません！") });
    EXPECT_EQ(ui.shown().at(0).title, QStringLiteral("ドライブ選択"));
    EXPECT_EQ(state.StartTime, 1030);
}

TEST_F(Form7Test, AnotherDirectoryClearsTheTitleAndSetUntilAFileIsChosen)
{
    setDesktop(QStringLiteral("ScreenSaveActive"), QStringLiteral("1"));
    setSaver(QStringLiteral("C:\\WINDOWS\\BLANK.SCR"));
    open([](accessories::Form7& form) {
        ASSERT_TRUE(form.Command1->enabled());
        // Changing directory drops the selection, so the title empties and セット is disabled until a
        // file is picked.
        ASSERT_TRUE(form.Dir1->setPath(QStringLiteral("C:\\SAVERS")).ok());
        EXPECT_EQ(form.Label4->caption(), QStringLiteral(" SCRﾀｲﾄﾙ : "));
        EXPECT_EQ(form.saverTitle(), QString());
        EXPECT_FALSE(form.Command1->enabled());
        EXPECT_FALSE(form.Command3->enabled());
        // The three files: SSSTARS.SCR, STARS.SCR and the lower-case flying.scr.
        EXPECT_EQ(form.File1->listCount(), 3);
        select(form, QStringLiteral("STARS.SCR"));
        EXPECT_TRUE(form.Command1->enabled());
        EXPECT_EQ(form.Label4->caption(), QStringLiteral(" SCRﾀｲﾄﾙ : 星空"));
        // Off and on again: the saver SYSTEM.INI names is chosen again.
        form.Option2->setValue(true);
        EXPECT_EQ(form.File1->listIndex(), -1);
        EXPECT_TRUE(form.Command1->enabled());
        EXPECT_FALSE(form.Command3->enabled());
        form.Option1->setValue(true);
        EXPECT_EQ(form.File1->listIndex(), -1);
        EXPECT_FALSE(form.Command1->enabled());
    });
}

TEST_F(Form7Test, SetRecordsTheSaverEverywhereAndConfirms)
{
    setDesktop(QStringLiteral("ScreenSaveActive"), QStringLiteral("0"));
    setSaver(QStringLiteral("(なし)"));
    // The 20 seconds spent in the confirmation box bring StartTime from 1000 to 1020.
    ui.answer(toolkit::kAnswerOk, [this] { clock.advance(20); });
    open([](accessories::Form7& form) {
        form.Option1->setValue(true);
        ASSERT_TRUE(form.Dir1->setPath(QStringLiteral("C:\\SAVERS")).ok());
        select(form, QStringLiteral("STARS.SCR"));
        form.Text1->setText(QStringLiteral("5"));
        form.Command1->press();
        EXPECT_FALSE(form.loaded());
    });
    EXPECT_EQ(ui.prompts(),
        QStringList { QStringLiteral("ｽｸﾘｰﾝｾｲﾊﾞｰ C:\\SAVERS\\STARS.SCR\r\n\r\nﾀｲﾄﾙ : 星空\r\n\r\n起動まで 5 "
                                     "分に設定されました。") });
    EXPECT_EQ(ui.shown().at(0).title, kTitle);
    EXPECT_EQ(ui.shown().at(0).style, toolkit::kMsgExclamation);
    EXPECT_EQ(state.StartTime, 1020);
    EXPECT_EQ(saverSetting(), QStringLiteral("C:\\SAVERS\\STARS.SCR"));
    EXPECT_EQ(desktopValue(QStringLiteral("ScreenSaveActive")), QStringLiteral("1"));
    // 5 minutes is stored as 300 seconds, both in the registry and on the backend.
    EXPECT_EQ(desktopValue(QStringLiteral("ScreenSaveTimeOut")), QStringLiteral("300"));
    EXPECT_EQ(backend.saverTimeouts.last(), 300);

    // Off: "(なし)", the saver switched off, the minutes recorded all the same.
    ui.answer(toolkit::kAnswerOk);
    open([](accessories::Form7& form) {
        form.Option2->setValue(true);
        form.Text1->setText(QStringLiteral("12"));
        form.Command1->press();
    });
    EXPECT_EQ(ui.prompts().last(), QStringLiteral("ｽｸﾘｰﾝｾｲﾊﾞｰは起動しないように設定されました。"));
    EXPECT_EQ(saverSetting(), QStringLiteral("(なし)"));
    EXPECT_EQ(desktopValue(QStringLiteral("ScreenSaveActive")), QStringLiteral("0"));
    // With the saver off, 12 minutes is still stored as 720 seconds. The backend, however,
    // receives a timeout of 0.
    EXPECT_EQ(desktopValue(QStringLiteral("ScreenSaveTimeOut")), QStringLiteral("720"));
    EXPECT_EQ(backend.saverTimeouts.last(), 0);

    // Cancel changes nothing.
    open([](accessories::Form7& form) {
        form.Text1->setText(QStringLiteral("30"));
        form.Command2->press();
    });
    EXPECT_EQ(desktopValue(QStringLiteral("ScreenSaveTimeOut")), QStringLiteral("720"));
    // Only the two queued answers were used. Cancel left no box waiting for one.
    EXPECT_EQ(ui.pendingAnswers(), 0);
}

TEST_F(Form7Test, ASettingThatDidNotTakeIsReportedNotConfirmed)
{
    setSaver(QStringLiteral("C:\\WINDOWS\\BLANK.SCR"));
    setDesktop(QStringLiteral("ScreenSaveActive"), QStringLiteral("1"));
    // SYSTEM.INI cannot be written: something else stands in its place.
    ASSERT_TRUE(QFile::remove(prefix.driveC() + QStringLiteral("/WINDOWS/SYSTEM.INI")));
    // A directory now stands at SYSTEM.INI's path, so writing the profile fails. The report has to
    // start with the failure line and name the file.
    ASSERT_TRUE(QDir().mkpath(prefix.driveC() + QStringLiteral("/WINDOWS/SYSTEM.INI")));
    ui.answer(toolkit::kAnswerOk);
    open([](accessories::Form7& form) {
        select(form, QStringLiteral("BLANK.SCR"));
        form.Command1->press();
    });
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.prompts().at(0).startsWith(QStringLiteral("ｽｸﾘｰﾝｾｲﾊﾞｰの設定に失敗しました。\r\n")))
        << ui.prompts().at(0).toStdString();
    EXPECT_TRUE(ui.prompts().at(0).contains(QStringLiteral("SYSTEM.INI"))) << ui.prompts().at(0).toStdString();
    EXPECT_EQ(ui.shown().at(0).title, kTitle);

    // The X server refused the saver.
    ASSERT_TRUE(QDir(prefix.driveC() + QStringLiteral("/WINDOWS/SYSTEM.INI")).removeRecursively());
    backend.saverFailure = QStringLiteral("cannot set the X screen saver: BadValue");
    ui.answer(toolkit::kAnswerOk);
    open([](accessories::Form7& form) {
        form.Option2->setValue(true);
        form.Command1->press();
    });
    EXPECT_TRUE(ui.prompts().last().contains(QStringLiteral("BadValue"))) << ui.prompts().last().toStdString();
    EXPECT_TRUE(ui.prompts().last().startsWith(QStringLiteral("ｽｸﾘｰﾝｾｲﾊﾞｰの設定に失敗しました。")));
}

TEST_F(Form7Test, TestAndSettingsStartTheSaverFileItselfWithOneSwitch)
{
    // A directory and file name with spaces and non-ASCII characters. The program has to reach the
    // launcher as one whole DOS path.
    file(QStringLiteral("My Savers/星 空.SCR"), "#!/bin/sh\n");
    setSaver(QStringLiteral("C:\\My Savers\\星 空.SCR"));
    setDesktop(QStringLiteral("ScreenSaveActive"), QStringLiteral("1"));
    open([](accessories::Form7& form) {
        ASSERT_EQ(form.File1->fileName(), QStringLiteral("星 空.SCR"));
        form.Command3->press();
        form.Command4->press();
    });
    ASSERT_EQ(launcher.count(), 2);
    EXPECT_EQ(launcher.starts[0].program, QStringLiteral("C:\\My Savers\\星 空.SCR"));
    // Test starts the saver with /S and Settings starts it with /C, each as a single argument.
    EXPECT_EQ(launcher.starts[0].arguments, QStringList { QStringLiteral("/S") });
    EXPECT_EQ(launcher.starts[1].arguments, QStringList { QStringLiteral("/C") });
    // A saver that cannot start says nothing, as on the system.
    launcher.failure = QStringLiteral("not executable");
    open([](accessories::Form7& form) { form.Command3->press(); });
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(Form7Test, AMinimisedMainWindowComesBackWhenTheDialogCloses)
{
    // Closing the dialog must bring a minimised main window back to its normal state.
    form1->setWindowState(toolkit::WindowState::Minimized);
    open([](accessories::Form7& form) { form.Command2->press(); });
    EXPECT_EQ(form1->windowState(), toolkit::WindowState::Normal);
}

} // namespace
