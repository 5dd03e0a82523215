// SPDX-License-Identifier: MIT
// The sound player dialog over a temporary prefix with real files; the
// sound call and the launcher are fakes that record what they were asked.
#include "accessories/accessories.h"
#include "accessories/form13.h"
#include "accessories/sizeformat.h"
#include "fakes/fakelauncher.h"
#include "mainwindow/contextfixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

const QString kOn = QStringLiteral("ON");
const QString kOff = QStringLiteral("OFF");
// The not-found box text that follows the editor's command line. The test compares the whole
// prompt against it.
const QString kNotFound = QStringLiteral("が見つかりません！\r\nファイル設定を確認して下さい。");

struct SizeCase {
    const char* name;
    qint64 bytes;
    const char* text;
};
VMX_PRINTS_AS_NAME(SizeCase)

class SizeFormat : public ::testing::TestWithParam<SizeCase>
{
};

// A leading blank, then digits grouped in threes. Zero gives the blank alone, and values beyond 32
// bits keep all their digits.
TEST_P(SizeFormat, BlankThenDigitsInThrees)
{
    EXPECT_EQ(accessories::formatSize(GetParam().bytes), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(SoundPlayer, SizeFormat,
    ::testing::Values(SizeCase { "zeroIsTheBlankAlone", 0, " " }, SizeCase { "one", 1, " 1" },
        SizeCase { "threeDigits", 999, " 999" }, SizeCase { "fourDigits", 1000, " 1,000" },
        SizeCase { "sevenDigits", 1234567, " 1,234,567" }, SizeCase { "threeGiB", 3LL << 30, " 3,221,225,472" },
        SizeCase { "beyond32Bits", 123456789012345LL, " 123,456,789,012,345" }),
    [](const auto& info) { return std::string(info.param.name); });

class SoundPlayer : public ContextFixture
{
protected:
    void SetUp() override
    {
        build();
        services->launcher = &launcher;
        accessories::connect(context());
        // 1234567 bytes shows as " 1,234,567". An empty file gives the blank alone, and 3 GiB
        // checks sizes beyond 32 bits.
        sized(QStringLiteral("My Sounds/星 空.WAV"), 1234567);
        sized(QStringLiteral("My Sounds/EMPTY.WAV"), 0);
        sized(QStringLiteral("My Sounds/BIG.wav"), 3LL << 30);
        // A text file that the *.WAV pattern leaves out of the list.
        prefix.writeFile(QStringLiteral("prefix/drive_c/My Sounds/notes.txt"), "x");
        prefix.writeFile(QStringLiteral("prefix/drive_c/OTHER/X.WAV"), "RIFF");
        executable(QStringLiteral("VELLUMAX/SNDREC32.EXE"));
        executable(QStringLiteral("TOOLS/Wave Ed/waved"));
    }
    void sized(const QString& relative, qint64 bytes)
    {
        // An empty file is written first and then resized on the host, so large sizes need no data
        // written.
        prefix.writeFile(QStringLiteral("prefix/drive_c/") + relative, {});
        QFile file(host(relative));
        ASSERT_TRUE(file.resize(bytes));
    }
    void executable(const QString& relative)
    {
        prefix.writeFile(QStringLiteral("prefix/drive_c/") + relative, "#!/bin/sh\n");
        QFile::setPermissions(host(relative), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString host(const QString& relative) const { return prefix.driveC() + u'/' + relative; }
    // Opens the dialog from the main window's button and runs `script` in it.
    void open(const std::function<void(accessories::Form13&)>& script)
    {
        ui.modal([this, script](toolkit::Form& form) {
            EXPECT_EQ(state.CountdownHold, kOn);
            // An unchecked cast: only Form13 is expected to open from this button.
            script(static_cast<accessories::Form13&>(form));
        });
        toolkit::Control::run(form1->Command17->onClick);
        EXPECT_EQ(state.CountdownHold, kOff);
    }
    static void pick(accessories::Form13& form, const QString& name)
    {
        for (int i = 0; i < form.File1->listCount(); ++i) {
            if (form.File1->list(i) == name) {
                // Clearing the selection first means picking the entry already selected is still a
                // change of index.
                form.File1->setListIndex(-1);
                form.File1->setListIndex(i);
                return;
            }
        }
        ADD_FAILURE() << "not listed: " << name.toStdString();
    }

    fakes::FakeLauncher launcher;
};

TEST_F(SoundPlayer, OpensLaidOutWithTheHintAndTheHold)
{
    open([this](accessories::Form13& f) {
        EXPECT_EQ(f.caption(), QStringLiteral("WAVﾌｧｲﾙ 簡易再生"));
        EXPECT_EQ(f.Label4->caption(), QStringLiteral("ﾌｧｲﾙのﾀﾞﾌﾞﾙｸﾘｯｸで\r\n簡易再生されます。"));
        EXPECT_EQ(f.Label5->caption(), QStringLiteral("ｻｲｽﾞ"));
        EXPECT_EQ(f.File1->pattern(), QStringLiteral("*.WAV"));
        // The size line and the buttons end where the directory list ends.
        EXPECT_DOUBLE_EQ(f.Label5->top() + f.Label5->height(), f.Command1->top());
        EXPECT_DOUBLE_EQ(f.Command1->top() + f.Command1->height(), f.Dir1->top() + f.Dir1->height());
        EXPECT_DOUBLE_EQ(f.Command2->top(), f.Command1->top());
        EXPECT_EQ(f.Drive1->drive(), QString(prefix.world().currentDrive()) + u':');
        toolkit::Control::run(f.Command1->onClick);
    });
    EXPECT_EQ(ui.modalForms(), QStringList { QStringLiteral("Form13") });
    // The hourglass until the dialog has loaded.
    EXPECT_EQ(ui.pointerHistory().mid(ui.pointerHistory().size() - 2),
        (QList<int> { toolkit::kPointerHourglass, toolkit::kPointerDefault }));
}

TEST_F(SoundPlayer, AClickShowsTheSizeADoubleClickPlaysInTheBackground)
{
    open([this](accessories::Form13& f) {
        // With or without the trailing backslash, the same paths.
        for (const char* dir : { "C:\\My Sounds", "C:\\My Sounds\\" }) {
            SCOPED_TRACE(dir);
            // The same joined path is built with or without the trailing backslash, and no
            // backslash is doubled.
            ASSERT_TRUE(f.Dir1->setPath(QString::fromUtf8(dir)).ok());
            EXPECT_EQ(f.File1->listCount(), 3);
            pick(f, QStringLiteral("星 空.WAV"));
            EXPECT_EQ(f.Label5->caption(), QStringLiteral("ｻｲｽﾞ 1,234,567 ﾊﾞｲﾄ"));
            toolkit::Control::run(f.File1->onDblClick);
            EXPECT_EQ(sound.played.last(), QStringLiteral("C:\\My Sounds\\星 空.WAV"));
            // SND_ASYNC plays the sound in the background, so the dialog does not wait for it to
            // finish.
            EXPECT_EQ(sound.lastFlags, platform::SND_ASYNC);
        }
        pick(f, QStringLiteral("EMPTY.WAV"));
        // The two blanks come from formatSize(0), which returns the blank alone, set between the
        // two words.
        EXPECT_EQ(f.Label5->caption(), QStringLiteral("ｻｲｽﾞ  ﾊﾞｲﾄ"));
        // A lower-case .wav is listed under *.WAV and is played whatever its size.
        pick(f, QStringLiteral("BIG.wav"));
        EXPECT_EQ(f.Label5->caption(), QStringLiteral("ｻｲｽﾞ 3,221,225,472 ﾊﾞｲﾄ"));
        toolkit::Control::run(f.File1->onDblClick);
        EXPECT_EQ(sound.played.last(), QStringLiteral("C:\\My Sounds\\BIG.wav")) << "no size limit";

        // A file gone since the list was read: the bare size line, the
        // dialog stays.
        ASSERT_TRUE(QFile::remove(host(QStringLiteral("My Sounds/EMPTY.WAV"))));
        pick(f, QStringLiteral("EMPTY.WAV"));
        EXPECT_EQ(f.Label5->caption(), QStringLiteral("ｻｲｽﾞ"));

        // Another directory: the size line is bare again.
        pick(f, QStringLiteral("星 空.WAV"));
        ASSERT_TRUE(f.Dir1->setPath(QStringLiteral("C:\\OTHER")).ok());
        EXPECT_EQ(f.Label5->caption(), QStringLiteral("ｻｲｽﾞ"));
        EXPECT_EQ(f.File1->listCount(), 1);
        toolkit::Control::run(f.Command1->onClick);
    });
    EXPECT_TRUE(ui.shown().isEmpty()) << ui.prompts().join(u'|').toStdString();
    EXPECT_EQ(launcher.count(), 0);
}

TEST_F(SoundPlayer, EditHandsTheFileToTheWaveEditorAsOneArgumentOrSaysWhy)
{
    const QString file = host(QStringLiteral("My Sounds/星 空.WAV"));
    struct EditorCase {
        const char* editor;
        QStringList arguments; // empty: the not-found box
    };
    // SNDREC32.EXE receives the host path as one argument. A quoted program keeps its own switch
    // ahead of the file. Empty, blank, "; rm x" and missing commands each get the not-found box
    // instead of a launch.
    const QList<EditorCase> cases {
        { "SNDREC32.EXE", { file } },
        { "\"C:\\TOOLS\\Wave Ed\\waved.exe\" -n", { QStringLiteral("-n"), file } },
        { "", {} },
        { "   ", {} },
        { "; rm x", {} },
        { "NOSUCH.EXE $(touch y)", {} },
    };
    // The countdown starts at the current second, so the shift the boxes cause can be measured.
    state.StartTime = context().nowSecond();
    const int started = state.StartTime;
    int boxes = 0;
    open([&](accessories::Form13& f) {
        ui.answer(toolkit::kAnswerOk);
        toolkit::Control::run(f.Command2->onClick);
        EXPECT_EQ(ui.prompts().last(), QStringLiteral("ファイルを選択して下さい！"));
        EXPECT_EQ(ui.shown().last().title, QStringLiteral("WAV 再生"));
        EXPECT_EQ(launcher.count(), 0);
        ++boxes;

        ASSERT_TRUE(f.Dir1->setPath(QStringLiteral("C:\\My Sounds")).ok());
        pick(f, QStringLiteral("星 空.WAV"));
        for (const EditorCase& c : cases) {
            SCOPED_TRACE(c.editor);
            state.WaveEditor = QString::fromUtf8(c.editor);
            launcher.starts.clear();
            if (c.arguments.isEmpty()) {
                ui.answer(toolkit::kAnswerOk, [this] { clock.advance(30); });
                toolkit::Control::run(f.Command2->onClick);
                ++boxes;
                EXPECT_EQ(ui.prompts().last(), state.WaveEditor + kNotFound);
                EXPECT_EQ(ui.shown().last().title, QStringLiteral("画像エディタ"));
                EXPECT_EQ(launcher.count(), 0);
            } else {
                toolkit::Control::run(f.Command2->onClick);
                ASSERT_EQ(launcher.count(), 1);
                EXPECT_EQ(launcher.starts[0].arguments, c.arguments);
            }
        }
        toolkit::Control::run(f.Command1->onClick);
    });
    EXPECT_EQ(ui.shown().size(), qsizetype(boxes));
    // There are five boxes: one with no file chosen, which does not advance the clock, and four
    // not-found boxes at 30 seconds each. StartTime therefore moves by 120.
    EXPECT_EQ(state.StartTime, started + 30 * (boxes - 1)) << "the countdown does not count the boxes";
}

TEST_F(SoundPlayer, ADriveThatIsNotReadyGoesBack)
{
    // A Q: drive whose link points at nothing. refresh() makes the drive list pick it up.
    QFile::link(prefix.root() + QStringLiteral("/missing"), prefix.prefix() + QStringLiteral("/dosdevices/q:"));
    open([this](accessories::Form13& f) {
        f.Drive1->refresh();
        ASSERT_TRUE(f.Dir1->setPath(QStringLiteral("C:\\My Sounds")).ok());
        ui.answer(toolkit::kAnswerOk);
        (void)f.Drive1->setDrive(QStringLiteral("Q:"));
        EXPECT_EQ(ui.prompts(), QStringList { QStringLiteral("ドライブの準備が出来ていません！") });
        EXPECT_EQ(ui.shown().last().title, QStringLiteral("ドライブ選択"));
        // Choosing the drive that is not ready reports it and goes back to C:, leaving the
        // directory and its three files as they were.
        EXPECT_EQ(f.Drive1->drive(), QStringLiteral("C:"));
        EXPECT_EQ(f.Dir1->path(), QStringLiteral("C:\\My Sounds"));
        EXPECT_EQ(f.File1->listCount(), 3);
        toolkit::Control::run(f.Command1->onClick);
    });
}

} // namespace
