// SPDX-License-Identifier: MIT
#include "capture.h"

#include "clip.h"
#include "form15.h"
#include "mainwindow/context.h"
#include "mainwindow/helddialog.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "platform/sharedkeys.h"
#include "toolkit/clipboard.h"
#include "toolkit/twips.h"
#include "toolkit/ui.h"

#include <algorithm>

namespace tools
{

namespace
{

const QString kCaptureTitle = QStringLiteral("Capture");
// The capture delay is capped at 60 seconds.
constexpr int kLongestDelay = 60;
// The pane's box for a capture, whatever the screen's proportions.
constexpr double kCaptureWidth = 2390;
constexpr double kCaptureHeight = 1780;

// Keeps the window's events running until `seconds` have passed since now,
// midnight included.
void waitSeconds(platform::Clock& clock, int seconds)
{
    const QDate startDay = clock.today();
    const double start = clock.secondsOfDay();
    // Each day passed since the start adds 86400 s, so a wait across midnight keeps counting up: a
    // start at 86399.5 and a reading of 0.5 the next day give 0.5 + 86400 − 86399.5 = 1.
    const auto elapsed = [&] { return clock.secondsOfDay() + 86400.0 * startDay.daysTo(clock.today()) - start; };
    do {
        const double left = seconds - elapsed();
        // Each slice waits for the time left, clamped to 1–100 ms, so events keep running. The
        // loop ends only once elapsed exceeds `seconds`, so even a delay of 0 waits at least one
        // slice.
        clock.wait(std::clamp(static_cast<int>(left * 1000), 1, 100));
    } while (elapsed() <= seconds);
}

} // namespace

void Command16_Click(mainwindow::MainContext& context)
{
    settings::AppState& state = context.state;
    mainwindow::Form1& form1 = context.form1;
    toolkit::Ui& ui = context.services.ui;
    platform::ScreenService* screen = context.services.screen;
    // Without a screen service the size is empty: Picture2 shrinks to 0 by 0, and the null grab
    // below ends at the failure box.
    const QSize screenSize = screen ? screen->size() : QSize();
    // Picture2 is sized to the whole screen in twips (1920 px becomes 28800 twips) so that it can
    // hold the full shot.
    form1.Picture2->move(0, 0, toolkit::pixelsToTwips(screenSize.width()), toolkit::pixelsToTwips(screenSize.height()));
    // A hand-edited settings file may hold any number.
    const int delay = std::clamp(state.CaptureDelay, 0, kLongestDelay);

    const int answer
        = form1.MsgBox(QStringLiteral("VELLUMAX のウィンドウを、非表示にしますか？\r\n(ボタンを押してから ")
                + QString::number(delay) + QStringLiteral(" 秒後にキャプチャーします。)"),
            toolkit::kMsgYesNoCancel | toolkit::kMsgQuestion, kCaptureTitle);
    // Cancel returns before the pointer, the window or the state change.
    if (answer == toolkit::kAnswerCancel)
        return;
    // The hourglass lasts through the wait; both exits below set the default pointer again.
    ui.setMousePointer(toolkit::kPointerHourglass);
    const bool hidden = answer == toolkit::kAnswerYes;
    if (hidden)
        form1.hide();
    waitSeconds(context.services.clock, delay);

    const QList<QRgb> palette = screen ? screen->palette() : QList<QRgb>();
    // The grab happens before show() below, so a hidden main window stays out of the shot.
    const QImage shot = screen ? screen->grab() : QImage();
    if (hidden)
        form1.show();
    if (shot.isNull()) {
        // The pointer is reset before the box, so the box opens with the default pointer.
        ui.setMousePointer(toolkit::kPointerDefault);
        form1.MsgBox(QStringLiteral("画面を取り込めません！\r\nXサーバーの画面が読み出せませんでした。"),
            toolkit::kMsgExclamation, kCaptureTitle);
        return;
    }
    // A screen with a palette: it goes on the clipboard too and travels
    // with the picture. True colour needs neither.
    form1.Picture2->setPicture(QImage());
    // The palette goes on the clipboard first, and Picture2 keeps the colours only when that
    // succeeds. On failure a box is shown, but the shot is still drawn.
    if (!palette.isEmpty()) {
        if (toolkit::Clipboard::putPalette(toolkit::Clipboard::paletteRecord(palette)))
            form1.Picture2->setPaletteColours(palette);
        else
            form1.MsgBox(kClipboardUnavailable, toolkit::kMsgExclamation, kCaptureTitle);
    }
    form1.Picture2->drawImage(shot);
    // The bitmap size is recorded in screen pixels.
    state.BitmapWidth = shot.width();
    state.BitmapHeight = shot.height();

    // Image1 keeps its position but always takes the fixed 2390 × 1780 twip box, whatever the
    // shot's proportions.
    form1.Image1->move(form1.Image1->left(), form1.Image1->top(), kCaptureWidth, kCaptureHeight);
    form1.Image1->setPicture(form1.Picture2->image());
    form1.Image1->setVisible(true);
    // This flag makes the clipboard and editor code take Picture2 rather than Image1.
    state.PreviewIsCapture = platform::kOn;
    ui.setMousePointer(toolkit::kPointerDefault);
}

void CAPSET_Click(mainwindow::MainContext& context) { mainwindow::showHeld<Form15>(context); }

} // namespace tools
