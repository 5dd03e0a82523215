// SPDX-License-Identifier: MIT
// The picture editor hand-off, the option programs, their settings dialog
// and Ｃｌｉｐ, over a temporary prefix with real files and the real
// clipboard; the launcher is a fake that records what would start.
#include "fakes/fakelauncher.h"
#include "mainwindow/contextfixture.h"
#include "platform/bmpbuilder.h"
#include "toolkit/clipboard.h"
#include "tools/editors.h"
#include "tools/form8.h"
#include "tools/tools.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace
{

const QString kOn = QStringLiteral("ON");
const QString kOff = QStringLiteral("OFF");
const QString kPicture = QStringLiteral("C:\\My Pictures\\海 1.BMP");
// Appended to each "cannot edit" message; it begins with CRLF so it starts on the line after the
// reason.
const QString kPasteLines = QStringLiteral("\r\nｸﾘｯﾌﾟﾎﾞｰﾄﾞ へ ﾃﾞｰﾀ を ｺﾋﾟｰ しますので\r\n"
                                           "ｴﾃﾞｨﾀ 起動後、編集・貼付け により\r\nﾃﾞｰﾀ を取り出して下さい。");
const QString kPreviewFirst = QStringLiteral("プレビューしてからＣｌｉｐボタンを押して下さい。");
constexpr QRgb kColour = 0xff336699;

// Solid RGB32 picture, used both for the bitmap written to disk and for the drawing a capture
// leaves.
QImage filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// What the clipboard holds as PNG, decoded; null when it holds none.
QImage clipboardPng()
{
    // mimeData may be null after clear(), hence the null check before hasFormat.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasFormat(QStringLiteral("image/png")))
        return QImage();
    return QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
}

// Context-level fixture: the real tool handlers with a fake launcher, so starts are recorded, not
// run.
class Editors : public ContextFixture
{
protected:
    void SetUp() override
    {
        build();
        // The launcher is installed before the handlers are connected, so every start a test
        // triggers reaches the fake.
        services->launcher = &launcher;
        tools::connect(context());
        // The settings test later reads this file back from the host's drive C under VELLUMAX.
        state.SettingsPath = QStringLiteral("C:\\VELLUMAX\\VELLUMAX.INI");
        // PBRUSH.EXE in the program directory; a bare editor name is expected to resolve here, as
        // C:\VELLUMAX\PBRUSH.EXE.
        executable(QStringLiteral("VELLUMAX/PBRUSH.EXE"));
        // The host file has no ".exe", while the configured lines name editor.exe; the tests still
        // expect it found and started.
        executable(QStringLiteral("TOOLS/Ed Itor/editor"));
        // A name with a space and a non-ASCII character, checking that the path reaches the
        // launcher as one argument.
        prefix.writeFile(QStringLiteral("prefix/drive_c/My Pictures/海 1.BMP"),
            testsupport::BmpBuilder::fromImage(filled(40, 30, kColour)));
        // Clearing keeps an image left by an earlier test from passing the clipboard checks.
        QGuiApplication::clipboard()->clear();
    }
    void executable(const QString& relative)
    {
        prefix.writeFile(QStringLiteral("prefix/drive_c/") + relative, "#!/bin/sh\n");
        QFile::setPermissions(
            prefix.driveC() + u'/' + relative, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Maps a drive-C-relative path to the host path the launcher is expected to receive.
    QString host(const QString& relative) const { return prefix.driveC() + u'/' + relative; }
    void doubleClick() { toolkit::Control::run(form1->Image1->onDblClick); }
    // Leaves the state a capture would: Picture2 cleared, given a two-entry palette, drawn 64x48,
    // and PreviewIsCapture on; the palette reappears in the clipboard.
    void capture()
    {
        form1->Picture2->setPicture(QImage());
        form1->Picture2->setPaletteColours({ 0xff000000, 0xff102030 });
        form1->Picture2->drawImage(filled(64, 48, kColour));
        state.PreviewIsCapture = kOn;
    }

    fakes::FakeLauncher launcher;
};

TEST_F(Editors, APreviewedFileGoesToTheEditorAsOneAbsoluteArgument)
{
    context().showPreview(kPicture, mainwindow::PreviewBox::Pane);
    ASSERT_EQ(form1->Image1->picture().size(), QSize(40, 30));
    // A bare name resolved in the program directory, and a quoted path with a trailing flag.
    for (const char* editor : { "PBRUSH.EXE", "\"C:\\TOOLS\\Ed Itor\\editor.exe\" -n" }) {
        SCOPED_TRACE(editor);
        // Cleared each pass so count() == 1 refers to this editor only.
        launcher.starts.clear();
        state.BitmapEditor = QString::fromUtf8(editor);
        doubleClick();
        ASSERT_EQ(launcher.count(), 1);
        QStringList expected { host(QStringLiteral("My Pictures/海 1.BMP")) };
        // The flag from the setting precedes the file; the file path stays one argument despite
        // its space.
        if (state.BitmapEditor.endsWith(QStringLiteral("-n")))
            expected.prepend(QStringLiteral("-n"));
        EXPECT_EQ(launcher.starts[0].arguments, expected);
        EXPECT_TRUE(ui.shown().isEmpty()) << ui.prompts().join(u'|').toStdString();
        EXPECT_EQ(state.CountdownHold, kOff);
    }
}

TEST_F(Editors, PicturesOnlyInMemoryGoOverTheClipboard)
{
    // A previewed member: its extracted file is gone after the preview.
    prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/TEMP/sea.bmp"),
        testsupport::BmpBuilder::fromImage(filled(20, 10, kColour)));
    // The third argument marks the preview as an archive member; its extracted file is gone
    // afterwards, so no path can be handed over.
    context().showPreview(
        QStringLiteral("C:\\WINDOWS\\TEMP\\sea.bmp"), mainwindow::PreviewBox::Pane, QStringLiteral("sea.bmp"));
    ASSERT_FALSE(QFile::exists(host(QStringLiteral("WINDOWS/TEMP/sea.bmp"))));
    // The callback runs while the box is open, when the countdown hold must be on.
    ui.answer(toolkit::kAnswerOk, [this] { EXPECT_EQ(state.CountdownHold, kOn); });
    doubleClick();
    EXPECT_EQ(ui.prompts(), QStringList { QStringLiteral("LZH ﾌｧｲﾙ は、ｴﾃﾞｨｯﾄ できません！") + kPasteLines });
    EXPECT_EQ(ui.shown().at(0).title, QStringLiteral("LZH ﾌｧｲﾙ ｴﾃﾞｨｯﾄ"));
    EXPECT_EQ(clipboardPng().size(), QSize(20, 10));
    ASSERT_EQ(launcher.count(), 1);
    // The picture travels by clipboard, so the default editor starts with no arguments.
    EXPECT_EQ(launcher.starts[0].program, QStringLiteral("C:\\VELLUMAX\\PBRUSH.EXE"));
    EXPECT_TRUE(launcher.starts[0].arguments.isEmpty());

    // A capture, with the screen's palette beside it.
    capture();
    ui.answer(toolkit::kAnswerOk);
    doubleClick();
    EXPECT_EQ(ui.prompts().last(), QStringLiteral("ｷｬﾌﾟﾁｬｰﾃﾞｰﾀ は、ｴﾃﾞｨｯﾄ できません！") + kPasteLines);
    const QImage pasted = clipboardPng();
    EXPECT_EQ(pasted.size(), QSize(64, 48));
    EXPECT_EQ(pasted.pixel(5, 5), kColour);
    const QByteArray palette = QGuiApplication::clipboard()->mimeData()->data(toolkit::kPaletteMimeType);
    // The palette bytes are compared whole against the encoding of the two colours set in
    // capture().
    EXPECT_EQ(palette,
        QByteArray::fromHex("0003"
                            "0200"
                            "00000000"
                            "10203000"));
    EXPECT_EQ(form1->Image1->picture().size(), QSize(64, 48));
    // The count is cumulative: the member case and this capture each started one editor.
    EXPECT_EQ(launcher.count(), 2);
    EXPECT_TRUE(launcher.starts[1].arguments.isEmpty());
}

TEST_F(Editors, NothingPreviewedOrAFailedStartBringsOneMessageAndReleasesTheHold)
{
    ui.answer(toolkit::kAnswerOk);
    doubleClick();
    EXPECT_EQ(ui.prompts(), QStringList { QStringLiteral("プレビューしてからダブルクリックして下さい。") });
    EXPECT_EQ(ui.shown().at(0).title, QStringLiteral("画像エディタ起動"));
    EXPECT_EQ(launcher.count(), 0);

    // The editor is missing; the box stays open 30 seconds, which the
    // countdown does not count.
    context().showPreview(kPicture, mainwindow::PreviewBox::Pane);
    state.BitmapEditor = QStringLiteral("NOSUCH.EXE");
    state.StartTime = context().nowSecond();
    // The answer callback advances the clock 30 s while the box is open; StartTime moves by the
    // same 30, so that time is not counted down.
    const int started = state.StartTime;
    ui.answer(toolkit::kAnswerOk, [this] { clock.advance(30); });
    doubleClick();
    EXPECT_EQ(ui.prompts().last(), QStringLiteral("NOSUCH.EXEが見つかりません！\r\nファイル設定を確認して下さい。"));
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("画像エディタ"));
    EXPECT_EQ(state.StartTime, started + 30);
    EXPECT_EQ(state.CountdownHold, kOff);

    // Found, but the start itself fails.
    state.BitmapEditor = QStringLiteral("PBRUSH.EXE");
    // A start that fails after the program was found gives the same not-found message.
    launcher.failure = QStringLiteral("exec failed");
    ui.answer(toolkit::kAnswerOk);
    doubleClick();
    EXPECT_EQ(ui.prompts().last(), QStringLiteral("PBRUSH.EXEが見つかりません！\r\nファイル設定を確認して下さい。"));
}

TEST_F(Editors, TheOptionMenuStartsTheLineOrSaysWhy)
{
    // Empty, missing with an argument, blank, quoted path with an unquoted argument containing a
    // space, and shell syntax; only the fourth starts. Blank counts as not found, not as unset,
    // and shell syntax is taken as a program name.
    state.OptionFiles = { QString(), QStringLiteral("NOSUCH.EXE -x"), QStringLiteral("  "),
        QStringLiteral("\"C:\\TOOLS\\Ed Itor\\editor.exe\" C:\\My Pictures\\海 1.BMP"), QStringLiteral("a; $(b) | c") };
    const QString title = QStringLiteral("オプションボタン");
    const QString notFound = QStringLiteral("が見つかりません！\r\nファイル設定を確認して下さい。");
    // One answer per box expected: four of the five lines fail.
    for (int boxes = 0; boxes < 4; ++boxes)
        ui.answer(toolkit::kAnswerOk);
    for (int i = 0; i < 5; ++i)
        form1->OPTMENU[i]->choose();
    EXPECT_EQ(ui.prompts(),
        (QStringList { QStringLiteral("起動ファイルが設定されていません！\r\nオプション設定を行って下さい。"),
            QStringLiteral("NOSUCH.EXE -x") + notFound, QStringLiteral("  ") + notFound,
            QStringLiteral("a; $(b) | c") + notFound }));
    for (const auto& shown : ui.shown())
        EXPECT_EQ(shown.title, title);
    ASSERT_EQ(launcher.count(), 1);
    EXPECT_EQ(launcher.starts[0].program, QStringLiteral("C:\\TOOLS\\Ed Itor\\editor.exe"));
    // The unquoted remainder, space included, arrives as one host-path argument.
    EXPECT_EQ(launcher.starts[0].arguments, QStringList { host(QStringLiteral("My Pictures/海 1.BMP")) });
    EXPECT_EQ(state.CountdownHold, kOff);
}

TEST_F(Editors, TheSettingsDialogRefillsBlanksAndSavesOrCancels)
{
    // Queues the script for the next modal form, opens settings from the OPT menu, and checks the
    // hold is on inside the dialog and off after.
    auto run = [this](std::function<void(tools::Form8&)> script) {
        ui.modal([this, script](toolkit::Form& form) {
            EXPECT_EQ(state.CountdownHold, kOn);
            script(static_cast<tools::Form8&>(form));
        });
        form1->OPT->choose();
        EXPECT_EQ(state.CountdownHold, kOff);
    };
    state.OptionNames[2] = QStringLiteral("画像");
    state.OptionFiles[2] = QStringLiteral("gimp");
    state.WaveEditor = QStringLiteral("SNDREC32.EXE");
    run([](tools::Form8& form) {
        EXPECT_EQ(form.Text1[2]->text(), QStringLiteral("画像"));
        EXPECT_EQ(form.Text2[2]->text(), QStringLiteral("gimp"));
        EXPECT_EQ(form.Text3->text(), QStringLiteral("PBRUSH.EXE"));
        EXPECT_EQ(form.Text4->text(), QStringLiteral("SNDREC32.EXE"));
        // Blank names, an empty bitmap editor and a blank wave editor are all refilled on saving;
        // the wave editor gets SOUNDREC.EXE, not its earlier value.
        for (int i = 0; i < 5; ++i)
            form.Text1[i]->setText(QStringLiteral("  "));
        form.Text2[0]->setText(QStringLiteral("kolourpaint -x"));
        form.Text3->setText(QString());
        form.Text4->setText(QStringLiteral(" "));
        toolkit::Control::run(form.Command1->onClick);
    });
    for (int i = 0; i < 5; ++i) {
        // Refilled names also become the option menu captions.
        EXPECT_EQ(state.OptionNames[static_cast<size_t>(i)], QStringLiteral("ｵﾌﾟｼｮﾝ%1").arg(i + 1));
        EXPECT_EQ(form1->OPTMENU[i]->caption(), QStringLiteral("ｵﾌﾟｼｮﾝ%1").arg(i + 1));
    }
    EXPECT_EQ(state.OptionFiles[0], QStringLiteral("kolourpaint -x"));
    EXPECT_EQ(state.BitmapEditor, QStringLiteral("PBRUSH.EXE"));
    EXPECT_EQ(state.WaveEditor, QStringLiteral("SOUNDREC.EXE"));
    QFile saved(host(QStringLiteral("VELLUMAX/VELLUMAX.INI")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // Keys are written as [KEY]=value with CRLF endings.
    EXPECT_TRUE(bytes.contains("[OP1FILE]=kolourpaint -x\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("[WAVEDIT]=SOUNDREC.EXE\r\n")) << bytes.toStdString();
    // Closed so the same object can reopen the file after the cancel.
    saved.close();

    // Cancel: nothing changes, the file stays as it is.
    run([](tools::Form8& form) {
        form.Text1[0]->setText(QStringLiteral("other"));
        form.Text3->setText(QStringLiteral("other.exe"));
        toolkit::Control::run(form.Command2->onClick);
    });
    EXPECT_EQ(state.OptionNames[0], QStringLiteral("ｵﾌﾟｼｮﾝ1"));
    EXPECT_EQ(state.BitmapEditor, QStringLiteral("PBRUSH.EXE"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Cancel leaves the file byte for byte as saved.
    EXPECT_EQ(saved.readAll(), bytes);
}

TEST_F(Editors, ClipCopiesWhatThePaneShowsOrAsksForAPreview)
{
    const QString copied = QStringLiteral("表示されている画像データを\r\nｸﾘｯﾌﾟﾎﾞｰﾄﾞ へコピーしました。");
    auto clip = [this] { toolkit::Control::run(form1->Command19->onClick); };

    // A previewed file at its own full size, not the pane's.
    context().showPreview(kPicture, mainwindow::PreviewBox::Pane);
    ui.answer(toolkit::kAnswerOk, [this] { EXPECT_EQ(state.CountdownHold, kOn); });
    clip();
    EXPECT_EQ(ui.prompts().last(), copied);
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("Ｃｌｉｐ機能"));
    // The file's own 40x30, not the pane's fitted size.
    EXPECT_EQ(clipboardPng().size(), QSize(40, 30));
    EXPECT_EQ(state.CountdownHold, kOff);

    // After ｸﾘｱ, and with a preview that failed: nothing to copy, the
    // clipboard untouched.
    toolkit::Control::run(form1->Command12->onClick);
    ui.answer(toolkit::kAnswerOk);
    clip();
    EXPECT_EQ(ui.prompts().last(), kPreviewFirst);
    // Bytes that begin like a bitmap but are not one; the preview fails with a box and leaves the
    // pane empty.
    prefix.writeFile(QStringLiteral("prefix/drive_c/My Pictures/BAD.BMP"), "BM broken");
    ui.answer(toolkit::kAnswerOk);
    context().showPreview(QStringLiteral("C:\\My Pictures\\BAD.BMP"), mainwindow::PreviewBox::Pane);
    ASSERT_TRUE(form1->Image1->picture().isNull());
    ui.answer(toolkit::kAnswerOk);
    clip();
    EXPECT_EQ(ui.prompts().last(), kPreviewFirst);
    // The failed attempts left the earlier 40x30 copy in place.
    EXPECT_EQ(clipboardPng().size(), QSize(40, 30));

    // A capture: the drawing with its palette.
    capture();
    ui.answer(toolkit::kAnswerOk);
    clip();
    EXPECT_EQ(ui.prompts().last(), copied);
    EXPECT_EQ(clipboardPng().size(), QSize(64, 48));
    // A capture adds the palette format beside the PNG.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(toolkit::kPaletteMimeType));
}

} // namespace
