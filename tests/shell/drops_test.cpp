// SPDX-License-Identifier: MIT
// Pictures dropped while the main window is minimised: the watch, the
// refusals, the question, and what a taken picture changes.
#include "platform/bmpbuilder.h"
#include "platform/registrystrings.h"
#include "programfixture.h"
#include "settings/profilestrings.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>

namespace
{

// AppState keeps its switches as the texts ON and OFF, so the tests compare them as strings.
const QString kOn = QStringLiteral("ON");
const QString kOff = QStringLiteral("OFF");
const QString kDropTitle = QStringLiteral("ドラッグ & ドロップ");

// A 4x4 bitmap of one colour, built in memory; it is the default content of every file the tests
// drop.
QByteArray bitmap()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(qRgb(0, 128, 255));
    return testsupport::BmpBuilder::fromImage(image);
}

class DropsTest : public ProgramFixture
{
protected:
    // Settings switch drops on, the program is started and its main form minimised; minimised with
    // drops on is the one state in which the form accepts files, so each test starts inside the
    // watch.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        writeSettings("[TIMEGAP]=5\r\n[READDIR]=C:\\WINDOWS\r\n[DROP_OK]=ON\r\n");
        program().start();
        ASSERT_FALSE(program().ended());
        // Both pointers point into program() and stay valid for the whole test.
        form = &program().form1;
        state = &program().state;
        form->setWindowState(toolkit::WindowState::Minimized);
        ASSERT_TRUE(form->acceptFiles());
    }
    // A file on drive C (path relative to it, '/' separated) and its URL.
    QUrl file(const QString& relative, const QByteArray& bytes = bitmap())
    {
        // The file is written under the prefix's drive_c, so the program sees the local URL as a
        // file on drive C.
        prefix.writeFile(QStringLiteral("prefix/drive_c/") + relative, bytes);
        return QUrl::fromLocalFile(prefix.driveC() + u'/' + relative);
    }
    // Calls the form's handler directly, without Qt drag events; the last test covers the event
    // path.
    void drop(const QList<QUrl>& urls) { form->onDropFiles(urls); }
    QString wallpaper() const
    {
        QString buffer;
        // Reads Desktop/Wallpaper through the profile into a 255-character buffer and keeps only
        // as many characters as the call reports.
        const std::uint32_t n = profile->GetProfileStringA(
            QStringLiteral("Desktop"), QStringLiteral("Wallpaper"), QString(), buffer, 255);
        return buffer.left(static_cast<qsizetype>(n));
    }

    mainwindow::Form1* form = nullptr;
    settings::AppState* state = nullptr;
};

TEST_F(DropsTest, TheWatchRunsOnlyWhileMinimisedWithDropsOn)
{
    // Restoring the window ends the watch: files are refused and no drop hook remains.
    form->setWindowState(toolkit::WindowState::Normal);
    EXPECT_FALSE(form->acceptFiles());
    EXPECT_FALSE(program().context.hooks.dropsWatched());
    // With drops switched off, minimising again does not restart the watch.
    state->DropEnabled = kOff;
    form->setWindowState(toolkit::WindowState::Minimized);
    EXPECT_FALSE(form->acceptFiles());
    // Outside the watch a drop changes nothing and asks nothing.
    drop({ file(QStringLiteral("A.BMP")) });
    // ui.shown() records every message box shown; still empty means the drop asked nothing.
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(DropsTest, RefusedByNameAndTheDesktopUntouched)
{
    // A directory named like a bitmap, so it is refused for not being a file and not for its name.
    QDir().mkpath(prefix.driveC() + QStringLiteral("/DIR.BMP"));
    struct Case {
        QUrl url;
        QString prompt;
    };
    const QList<Case> cases {
        { file(QStringLiteral("A.TXT")), QStringLiteral("C:\\A.TXT は、壁紙にはできません！") },
        { QUrl::fromLocalFile(prefix.driveC() + QStringLiteral("/DIR.BMP")),
            QStringLiteral("C:\\DIR.BMP は、壁紙にはできません！") },
        { QUrl::fromLocalFile(prefix.driveC() + QStringLiteral("/GONE.BMP")),
            QStringLiteral("C:\\GONE.BMP は、壁紙にはできません！") },
        { file(QStringLiteral("BAD.BMP"), QByteArray("BM this is no bitmap")),
            QStringLiteral("C:\\BAD.BMP がこわれている可能性があります。\r\nファイルを確認して下さい。") },
        { file(QStringLiteral("BAD.JPG"), QByteArray("\xFF\xD8\xFF\xE0 no picture follows")),
            QStringLiteral("C:\\BAD.JPG がこわれている可能性があります。\r\nファイルを確認して下さい。") },
        { QUrl(QStringLiteral("https://example.org/a.bmp")),
            QStringLiteral("https://example.org/a.bmp は、ドライブ上のファイルではないため壁紙にはできません！") },
    };
    const QString before = wallpaper();
    for (const Case& c : cases) {
        // Counting before each drop proves that each drop shows exactly one message.
        const qsizetype shown = ui.shown().size();
        // The reply is queued before the drop because the box is shown during the drop call.
        ui.answer(toolkit::kAnswerOk);
        drop({ c.url });
        ASSERT_EQ(ui.shown().size(), shown + 1) << c.url.toString().toStdString();
        EXPECT_EQ(ui.shown().last().prompt, c.prompt);
        EXPECT_EQ(ui.shown().last().style, 48);
        EXPECT_EQ(ui.shown().last().title, kDropTitle);
    }
    // backend.shown records what reached the desktop backend; empty means no refused drop was
    // drawn.
    EXPECT_TRUE(backend.shown.isEmpty());
    EXPECT_EQ(wallpaper(), before);
}

TEST_F(DropsTest, TheFirstOfSeveralBecomesTheWallpaperWholeAndTiled)
{
    const QString longName = QStringLiteral("My Pictures/") + QString(180, u'x') + QStringLiteral(" 海.RLE");
    const QString dosPath = QStringLiteral("C:\\My Pictures\\") + QString(180, u'x') + QStringLiteral(" 海.RLE");
    const QList<QUrl> urls { file(longName), file(QStringLiteral("B.BMP")), file(QStringLiteral("C.BMP")) };
    // Poses as an earlier picture taken from an archive, so the test can check that a plain drop
    // clears it.
    state->ArchiveTempPath = QStringLiteral("C:\\WINDOWS\\TEMP\\OLD.BMP");
    (void)settings::WriteVellumaxKey(*profile, settings::kLastLzhWall, state->ArchiveTempPath);
    state->SettingsChanged = kOn;
    // The clock stands at 10:00:00 and the answer moves it 5 seconds on while the box is open, so
    // StartTime = 10 * 3600 + 5 = 36005 proves the countdown restarts after the answer, not
    // before.
    clock.setTime(10, 0, 0);
    ui.answer(toolkit::kAnswerYes, [this] {
        EXPECT_EQ(state->CountdownHold, kOn);
        clock.advance(5);
    });
    drop(urls);
    // Three files were dropped but only one question was asked: the first file is taken and the
    // rest are dropped.
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown()[0].prompt,
        dosPath + QStringLiteral(" を壁紙として表示します。\r\n\r\n壁紙表示の際、タイル表示にしますか？"));
    EXPECT_EQ(ui.shown()[0].style, 35);
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("壁紙切り替え"));
    EXPECT_EQ(state->CountdownHold, kOff);
    EXPECT_EQ(wallpaper(), dosPath);
    // Yes means tiled: the registry gets TileWallPaper "1" and the backend is asked for a tiled
    // picture.
    EXPECT_EQ(platform::RegReadString(*registry, platform::kDesktopKey, QStringLiteral("TileWallPaper")),
        QStringLiteral("1"));
    ASSERT_EQ(backend.shown.size(), 1);
    EXPECT_TRUE(backend.shown[0].tiled);
    EXPECT_EQ(state->LastAppliedPath, dosPath);
    EXPECT_EQ(state->StartTime, 10 * 3600 + 5);
    EXPECT_EQ(state->SettingsChanged, kOff);
    // A plain picture now: nothing of the archive picture is restored later.
    EXPECT_TRUE(state->ArchiveTempPath.isEmpty());
    EXPECT_TRUE(vellumaxKey("LastLzhWall").isEmpty());
    EXPECT_EQ(state->PersistedTile, QStringLiteral("1"));
}

TEST_F(DropsTest, CancelChangesNothingAndTheModeFollowsTheSelectedButton)
{
    const QUrl picture = file(QStringLiteral("A.BMP"));
    // Cancel: nothing reaches the backend and the hold set for the question is released.
    ui.answer(toolkit::kAnswerCancel);
    drop({ picture });
    EXPECT_TRUE(backend.shown.isEmpty());
    EXPECT_EQ(state->CountdownHold, kOff);

    // Directory mode stays the directory mode.
    ASSERT_EQ(state->FileMode, kOn);
    ASSERT_TRUE(form->Option1[0]->value());
    // No shows the picture untiled; a single dropped file does not switch the form away from
    // directory mode.
    ui.answer(toolkit::kAnswerNo);
    drop({ picture });
    EXPECT_EQ(backend.shown.size(), 1);
    EXPECT_FALSE(backend.shown[0].tiled);
    EXPECT_TRUE(form->Option1[0]->value());
    EXPECT_EQ(state->FileMode, kOn);

    // Held (a dialog is open): nothing at all.
    state->CountdownHold = kOn;
    drop({ picture });
    // Still two: the Cancel and No questions above; the held drop added none.
    EXPECT_EQ(ui.shown().size(), 2);
}

TEST_F(DropsTest, AWindowTakesDroppedFilesOnlyWhileAccepting)
{
    QList<QUrl> received;
    // The handler is replaced so that the test only records the URLs the window hands over.
    form->onDropFiles = [&](const QList<QUrl>& urls) { received = urls; };
    QMimeData mime;
    mime.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/a.bmp")) });
    // A drag-enter and then a drop sent to the form's window; true only when the window accepts
    // both.
    const auto send = [&] {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->window(), &enter);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->window(), &event);
        return enter.isAccepted() && event.isAccepted();
    };
    EXPECT_TRUE(send());
    // Handled after the drop, not inside it.
    EXPECT_TRUE(received.isEmpty());
    // The handler was queued by the drop and runs here, when pending events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(received, mime.urls());

    received.clear();
    // Once the form stops accepting, the window refuses the drag and nothing is queued.
    form->setAcceptFiles(false);
    EXPECT_FALSE(send());
    QCoreApplication::processEvents();
    EXPECT_TRUE(received.isEmpty());
}

} // namespace
