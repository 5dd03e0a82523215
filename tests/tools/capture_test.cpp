// SPDX-License-Identifier: MIT
// The delayed capture and its delay dialog over a fake screen (which can
// have a palette, as no display Qt paints on can) and the fake clock.
#include "fakes/fakescreen.h"
#include "mainwindow/contextfixture.h"
#include "toolkit/clipboard.h"
#include "tools/form15.h"
#include "tools/tools.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace
{

// State flags in these tests are the strings "ON" and "OFF".
const QString kOn = QStringLiteral("ON");
const QString kOff = QStringLiteral("OFF");
// Every pixel of the fake screen has this colour, so any pixel of a captured picture can be
// checked against it.
constexpr QRgb kScreen = 0xff204060;

class Capture : public ContextFixture
{
protected:
    void SetUp() override
    {
        build();
        // The fake screen is installed before tools::connect wires the tools to the context.
        services->screen = &screen;
        tools::connect(context());
        screen.picture = QImage(320, 200, QImage::Format_RGB32);
        screen.picture.fill(kScreen);
        // These starting values are replaced by the screen's 320×200 on a successful capture, and
        // left alone by a cancelled or failed one.
        state.BitmapWidth = 40;
        state.BitmapHeight = 30;
        // Known clipboard text lets the true-colour test check that a capture without a palette
        // leaves the clipboard alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    }
    // Runs the capture button's click handler just as a click would.
    void capture() { toolkit::Control::run(form1->Command16->onClick); }
    QString question(int delay) const
    {
        return QStringLiteral("VELLUMAX のウィンドウを、非表示にしますか？\r\n(ボタンを押してから %1 "
                              "秒後にキャプチャーします。)")
            .arg(delay);
    }

    fakes::FakeScreen screen;
};

// Cancel on the style 35 question: the screen is not grabbed and no state changes.
TEST_F(Capture, CancelChangesNothing)
{
    state.CaptureDelay = 3;
    ui.answer(toolkit::kAnswerCancel);
    capture();
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown()[0].prompt, question(3));
    EXPECT_EQ(ui.shown()[0].style, 35);
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("Capture"));
    EXPECT_EQ(screen.grabs, 0);
    EXPECT_EQ(state.BitmapWidth, 40);
    EXPECT_EQ(state.PreviewIsCapture, kOff);
    EXPECT_TRUE(form1->Picture2->image().isNull());
}

TEST_F(Capture, TrueColourTakesTheScreenWithoutTouchingTheClipboard)
{
    form1->show();
    bool visibleAtGrab = false;
    // Records form1's visibility at the moment of grabbing: answering No keeps the window shown
    // and Yes hides it.
    screen.onGrab = [&] { visibleAtGrab = form1->visible(); };
    ui.answer(toolkit::kAnswerNo);
    capture();
    EXPECT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(visibleAtGrab);
    EXPECT_EQ(form1->Picture2->image().size(), QSize(320, 200));
    EXPECT_TRUE(form1->Picture2->paletteColours().isEmpty());
    EXPECT_EQ(form1->Image1->picture().pixel(3, 3), kScreen);
    // Image1 keeps its designed 2390×1780 twips rather than taking the 320×200 picture's size.
    EXPECT_DOUBLE_EQ(form1->Image1->width(), 2390);
    EXPECT_DOUBLE_EQ(form1->Image1->height(), 1780);
    EXPECT_EQ(state.PreviewIsCapture, kOn);
    EXPECT_EQ(state.BitmapWidth, 320);
    EXPECT_EQ(state.BitmapHeight, 200);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_EQ(ui.mousePointer(), toolkit::kPointerDefault);

    // Yes: hidden for the grab, back afterwards.
    ui.answer(toolkit::kAnswerYes);
    capture();
    EXPECT_FALSE(visibleAtGrab);
    EXPECT_TRUE(form1->visible());
}

TEST_F(Capture, APaletteScreenLeavesItsPaletteOnTheClipboard)
{
    // Given a palette, the capture copies it to the clipboard under the palette MIME type, and the
    // exact bytes are compared.
    screen.colours = { 0xff000000, 0xffff8000, 0xffffffff };
    ui.answer(toolkit::kAnswerNo);
    capture();
    EXPECT_EQ(form1->Picture2->paletteColours(), screen.colours);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(toolkit::kPaletteMimeType),
        QByteArray::fromHex("00030300000000"
                            "00ff800000ffffff00"));
    EXPECT_EQ(state.PreviewIsCapture, kOn);
}

TEST_F(Capture, TheDelayRunsOnTheClockAcrossMidnight)
{
    // Starting at 86399.5 seconds, a 3-second delay grabs at 86402.5 - 86400 = 2.5 seconds past
    // midnight; the 2.5 to 2.7 window allows a little slack.
    clock.setTime(23, 59, 59.5);
    state.CaptureDelay = 3;
    double grabbedAt = -1;
    screen.onGrab = [&] { grabbedAt = clock.secondsOfDay(); };
    ui.answer(toolkit::kAnswerNo);
    capture();
    EXPECT_GT(grabbedAt, 2.5);
    EXPECT_LT(grabbedAt, 2.7);

    // A hand-edited delay is used within 0 to 60.
    state.CaptureDelay = 5000;
    // A stored delay of 5000 is held to 60, both in the prompt and in the wait before the grab.
    ui.answer(toolkit::kAnswerNo);
    const double before = clock.secondsOfDay();
    capture();
    EXPECT_EQ(ui.shown().last().prompt, question(60));
    EXPECT_NEAR(grabbedAt - before, 60, 0.2);
}

TEST_F(Capture, AScreenThatCannotBeReadChangesNothing)
{
    // A null picture makes the grab fail. The second answer, OK, covers the error box titled
    // Capture. The form is shown again and the state stays as it was.
    screen.picture = QImage();
    form1->show();
    ui.answer(toolkit::kAnswerYes);
    ui.answer(toolkit::kAnswerOk);
    capture();
    ASSERT_EQ(ui.shown().size(), 2);
    EXPECT_EQ(ui.shown()[1].title, QStringLiteral("Capture"));
    EXPECT_TRUE(form1->visible());
    EXPECT_EQ(state.PreviewIsCapture, kOff);
    EXPECT_EQ(state.BitmapWidth, 40);
    EXPECT_EQ(ui.mousePointer(), toolkit::kPointerDefault);
}

TEST_F(Capture, TheDelayDialogKeepsTheNumberWithinItsRange)
{
    struct Case {
        const char* typed;
        const char* shown;
        int bar;
        int stored;
    };
    // Typed text is held within 0 to 60 and non-numbers become 0. Halves round to the even
    // neighbour, as 2.5 → 2 and 3.5 → 4 show.
    for (const Case& c : { Case { "75", "60", 60, 60 }, Case { "-5", "0", 0, 0 }, Case { "2.5", "2", 2, 2 },
             Case { "3.5", "4", 4, 4 }, Case { "abc", "0", 0, 0 } }) {
        SCOPED_TRACE(c.typed);
        state.CaptureDelay = 7;
        state.SettingsChanged = kOff;
        // CountdownHold is ON while the dialog is open and back to OFF once it closes.
        ui.modal([&](toolkit::Form& form) {
            EXPECT_EQ(state.CountdownHold, kOn);
            auto& dialog = static_cast<tools::Form15&>(form);
            EXPECT_EQ(dialog.Text1->text(), QStringLiteral("7"));
            EXPECT_EQ(dialog.VScroll1->value(), 7);
            dialog.Text1->setText(QString::fromUtf8(c.typed));
            EXPECT_EQ(dialog.Text1->text(), QString::fromUtf8(c.shown));
            EXPECT_EQ(dialog.VScroll1->value(), c.bar);
            // Command1 stores the shown value and marks the settings as changed.
            toolkit::Control::run(dialog.Command1->onClick);
        });
        form1->CAPSET->choose();
        EXPECT_EQ(state.CaptureDelay, c.stored);
        EXPECT_EQ(state.SettingsChanged, kOn);
        EXPECT_EQ(state.CountdownHold, kOff);
    }
    // The scroll bar writes the box; Cancel keeps the delay.
    ui.modal([](toolkit::Form& form) {
        auto& dialog = static_cast<tools::Form15&>(form);
        dialog.VScroll1->setValue(12);
        EXPECT_EQ(dialog.Text1->text(), QStringLiteral("12"));
        toolkit::Control::run(dialog.Command2->onClick);
    });
    // Set after the script is queued but before the dialog opens, so Cancel leaves exactly this 4.
    state.CaptureDelay = 4;
    form1->CAPSET->choose();
    EXPECT_EQ(state.CaptureDelay, 4);
}

} // namespace
