// SPDX-License-Identifier: MIT
// The preview pane and the file chooser as a user meets them: the built
// program in a temporary program directory and prefix, on a private X
// server with openbox, driven by real clicks; the pane read back from the
// screen.
#include "mainwindow/context.h"
#include "mainwindow/form1layout.h"
#include "platform/bmpbuilder.h"
#include "support/eventually.h"
#include "support/programruns.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"
#include "support/x11session.h"
#include "support/xwindows.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace
{

constexpr QRgb kRed = 0xffcc2200;
constexpr QRgb kBlue = 0xff0033cc;
constexpr QRgb kGreen = 0xff00aa00;

QByteArray bitmap(QRgb left, QRgb right)
{
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, x < 32 ? left : right);
    return testsupport::BmpBuilder::fromImage(image);
}

// Where a colour shows exactly, as a bounding box; empty when nowhere.
QRect areaOf(const QImage& image, QRgb colour)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xff000000) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

// A point of a main-window control, in pixels from the window's top left:
// the middle of the control at its designed place in twips, below the menu
// bar.
QPoint middleOf(int left, int top, int width, int height, int menuBar)
{
    return { (left + width / 2) / 15, (top + height / 2) / 15 + menuBar };
}

class PreviewOnX : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
            GTEST_SKIP() << "import (imagemagick) is not installed";
        if (!session.start())
            GTEST_SKIP() << session.error().toStdString();
        x = std::make_unique<testsupport::XWindows>(session.display());
        programDir = prefix.driveC() + QStringLiteral("/VELLUMAX");
        QDir().mkpath(programDir);
        for (const char* name : { "vellumax", "UNLHA32.DLL" })
            ASSERT_TRUE(QFile::copy(
                QStringLiteral(VELLUMAX_BIN_DIR "/") + QLatin1String(name), programDir + u'/' + QLatin1String(name)));
        prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/TWO.BMP"), bitmap(kRed, kBlue));
        prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/UNO.BMP"), bitmap(kGreen, kGreen));
        QDir().mkpath(screenshots());
    }
    void start(const QByteArray& settings)
    {
        prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/VELLUMAX.INI"), settings);
        program = runs->start(programDir + QStringLiteral("/vellumax"));
        main = testsupport::waitForWindow(*x, QStringLiteral("Vellumator 32"), mainwindow::kWindowClass);
        ASSERT_NE(main, 0u);
        ASSERT_TRUE(testsupport::eventually([&] { return x->isMapped(main); }, 20000));
        ASSERT_TRUE(x->waitUntilDrawn(main));
    }
    // The window's pixels as the screen shows them.
    QImage grab(const QString& window) const
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("grab.png"));
        QProcess import;
        import.setProcessEnvironment(session.environment());
        import.start(QStringLiteral("import"), { QStringLiteral("-window"), window, file });
        import.waitForFinished(20000);
        return QImage(file);
    }
    QImage grabMain() const { return grab(QStringLiteral("0x%1").arg(main, 0, 16)); }
    static QString screenshots() { return QStringLiteral(VELLUMAX_BIN_DIR "/../screenshots"); }
    void screenshot(const QString& name) const
    {
        x->waitUntilDrawn(0);
        QProcess import;
        import.setProcessEnvironment(session.environment());
        import.start(QStringLiteral("import"),
            { QStringLiteral("-window"), QStringLiteral("root"), screenshots() + u'/' + name });
        import.waitForFinished(20000);
    }
    void doubleClick(unsigned long window, QPoint point) const
    {
        x->click(window, point);
        x->click(window, point);
    }
    // Waits until the main window's pane shows `colour`; its box there.
    QRect waitForColour(QRgb colour) const
    {
        QRect box;
        testsupport::eventually(
            [&] {
                box = areaOf(grabMain(), colour);
                return !box.isEmpty();
            },
            20000, 200);
        return box;
    }
    // The menu bar's height, from where the pane's picture starts.
    static int menuBarAbove(const QRect& picture)
    {
        return picture.top() - (mainwindow::kPreviewTop + mainwindow::kImageTop) / 15;
    }

    testsupport::TempPrefix prefix;
    testsupport::X11Session session;
    std::unique_ptr<testsupport::XWindows> x;
    std::unique_ptr<testsupport::ProgramRuns> runs = std::make_unique<testsupport::ProgramRuns>(session);
    QString programDir;
    QProcess* program = nullptr;
    unsigned long main = 0;
};

// A menu bar of about this height: near enough to hit the first row of a list.
constexpr int kMenuBarGuess = 22;

TEST_F(PreviewOnX, ADoubleClickPreviewsNextStepsAndClearEmpties)
{
    start("[TIMEGAP]=0\r\n[READDIR]=C:\\WINDOWS\r\n");
    doubleClick(main, QPoint(2400 / 15 + 30, 1200 / 15 + kMenuBarGuess + 6));
    const QRect red = waitForColour(kRed);
    ASSERT_FALSE(red.isEmpty()) << "the pane shows no picture";
    const QRect blue = areaOf(grabMain(), kBlue);
    // 64 x 48 fits the box at 2373.3 x 1780 twips: two halves of about 79
    // pixels, 119 high, red on the left.
    EXPECT_NEAR(red.width(), 79, 2);
    EXPECT_NEAR(red.height(), 119, 2);
    EXPECT_NEAR(blue.left(), red.right() + 1, 2);
    EXPECT_EQ(red.left(), (mainwindow::kPreviewLeft + mainwindow::kImageLeft) / 15);
    const int menuBar = menuBarAbove(red);
    EXPECT_GT(menuBar, 10);
    screenshot(QStringLiteral("preview.png"));

    x->click(main, middleOf(6180, 3190, 480, 275, menuBar)); // 次
    EXPECT_FALSE(waitForColour(kGreen).isEmpty()) << "次 showed no next picture";
    EXPECT_TRUE(areaOf(grabMain(), kRed).isEmpty());

    x->click(main, middleOf(6690, 3190, 480, 275, menuBar)); // ｸﾘｱ
    EXPECT_TRUE(testsupport::eventually([&] { return areaOf(grabMain(), kGreen).isEmpty(); }, 20000, 200));
    EXPECT_EQ(program->state(), QProcess::Running);
}

TEST_F(PreviewOnX, AddingARowChoosesTheFileBesideThePaneAndTheSaveKeepsIt)
{
    start("[TIMEGAP]=0\r\n[FILEMOD]=OFF\r\n[READDIR]=C:\\WINDOWS\r\n[PAPER01]=-C:\\WINDOWS\\UNO.BMP\r\n");
    // The first row previewed, which also tells where the menu bar ends.
    doubleClick(main, QPoint(120 / 15 + 40, mainwindow::kList1Top / 15 + kMenuBarGuess + 6));
    const QRect green = waitForColour(kGreen);
    ASSERT_FALSE(green.isEmpty()) << "the row was not previewed";
    const int menuBar = menuBarAbove(green);

    x->click(main, middleOf(120, 3540, 700, 275, menuBar)); // 行追加
    const QString title = QStringLiteral("ファイルを選択して下さい");
    const unsigned long chooser = x->waitFor(title, mainwindow::kWindowClass, main, 20000);
    ASSERT_NE(chooser, 0u) << "no chooser owned by the main window";
    ASSERT_TRUE(x->waitUntilDrawn(chooser));
    // The chooser starts in the Windows directory: TWO.BMP is its first file.
    x->click(chooser, QPoint(2288 / 15 + 30, 300 / 15 + 8));
    x->click(chooser, QPoint((90 + 367) / 15, 3450 / 15 + 11)); // 表示
    // The chooser leaves the pane uncovered: the whole picture is on screen.
    QRect red;
    ASSERT_TRUE(testsupport::eventually(
        [&] {
            red = areaOf(grab(QStringLiteral("root")), kRed);
            return !red.isEmpty();
        },
        20000, 200));
    EXPECT_NEAR(red.width(), 80, 2) << "the chooser's fit: the box's whole width";
    screenshot(QStringLiteral("chooser-bitmaps.png"));
    x->click(chooser, QPoint((90 + 547) / 15, 3090 / 15 + 10)); // LZHﾌｧｲﾙ
    screenshot(QStringLiteral("chooser-archives.png"));
    x->click(chooser, QPoint((90 + 547) / 15, 3090 / 15 + 10));
    QThread::msleep(300);
    x->click(chooser, QPoint(2288 / 15 + 30, 300 / 15 + 8));
    x->click(chooser, QPoint((2288 + 480) / 15, 3450 / 15 + 11)); // O K
    ASSERT_TRUE(testsupport::eventually([&] { return !x->isMapped(chooser); }, 20000));

    x->click(main, middleOf(120, 4650, 1650, 375, menuBar)); // 設定保存
    const std::optional<QString> saved
        = testsupport::answerMessageBox(*x, QStringLiteral("設定保存"), mainwindow::kWindowClass, main, 1);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, QStringLiteral("設定を保存しました。"));
    const QByteArray ini = testsupport::readFile(programDir + QStringLiteral("/VELLUMAX.INI"));
    EXPECT_TRUE(ini.contains("[PAPER01]=-C:\\WINDOWS\\UNO.BMP\r\n[PAPER02]=-C:\\WINDOWS\\TWO.BMP\r\n"))
        << ini.toStdString();
}

} // namespace
