// SPDX-License-Identifier: MIT
// Capture as a user meets it: the built program on a private X server with
// openbox, the question answered with real clicks, the capture read back
// from the preview pane on the screen.
#include "mainwindow/context.h"
#include "mainwindow/form1layout.h"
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

constexpr QRgb kRoot = 0xff408060;
// A menu bar of about this height, for hitting the buttons below it.
constexpr int kMenuBarGuess = 22;

class CaptureOnX : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* tool : { "import", "xsetroot" })
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        if (!session.start())
            GTEST_SKIP() << session.error().toStdString();
        x = std::make_unique<testsupport::XWindows>(session.display());
        run(QStringLiteral("xsetroot"), { QStringLiteral("-solid"), QStringLiteral("#408060") });
        const QString programDir = prefix.driveC() + QStringLiteral("/VELLUMAX");
        QDir().mkpath(programDir);
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(VELLUMAX_BIN_DIR "/vellumax"), programDir + QStringLiteral("/vellumax")));
        prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/VELLUMAX.INI"), "[TIMEGAP]=0\r\n[CAP_RUG]=0\r\n");
        runs->start(programDir + QStringLiteral("/vellumax"));
        main = testsupport::waitForWindow(*x, QStringLiteral("Vellumator 32"), mainwindow::kWindowClass);
        ASSERT_NE(main, 0u);
        ASSERT_TRUE(testsupport::eventually([&] { return x->isMapped(main); }, 20000));
        ASSERT_TRUE(x->waitUntilDrawn(main));
    }
    void run(const QString& program, const QStringList& arguments) const
    {
        QProcess p;
        p.setProcessEnvironment(session.environment());
        p.start(program, arguments);
        p.waitForFinished(20000);
    }
    QImage grabMain() const
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("grab.png"));
        run(QStringLiteral("import"), { QStringLiteral("-window"), QStringLiteral("0x%1").arg(main, 0, 16), file });
        return QImage(file);
    }
    // The share of the pane's pixels that show the root's colour.
    double rootShare() const
    {
        const QImage window = grabMain();
        const QRect pane((mainwindow::kPreviewLeft + mainwindow::kImageLeft) / 15,
            (mainwindow::kPreviewTop + mainwindow::kImageTop) / 15 + kMenuBarGuess + 4, 150, 100);
        int root = 0;
        for (int y = pane.top(); y <= pane.bottom(); ++y)
            for (int x = pane.left(); x <= pane.right(); ++x)
                root += qAbs(qRed(window.pixel(x, y)) - qRed(kRoot)) < 8
                    && qAbs(qGreen(window.pixel(x, y)) - qGreen(kRoot)) < 8;
        return double(root) / (pane.width() * pane.height());
    }
    void capture(int answer)
    {
        // Capture, below the menu bar.
        x->click(main, QPoint((4680 + 405) / 15, (3495 + 137) / 15 + kMenuBarGuess));
        ASSERT_TRUE(
            testsupport::answerMessageBox(*x, QStringLiteral("Capture"), mainwindow::kWindowClass, main, answer));
        ASSERT_TRUE(testsupport::eventually([&] { return x->isMapped(main); }, 20000));
        ASSERT_TRUE(x->waitUntilDrawn(main));
    }

    testsupport::TempPrefix prefix;
    testsupport::X11Session session;
    std::unique_ptr<testsupport::XWindows> x;
    std::unique_ptr<testsupport::ProgramRuns> runs = std::make_unique<testsupport::ProgramRuns>(session);
    unsigned long main = 0;
};

TEST_F(CaptureOnX, YesTakesTheDesktopAloneAndNoTakesTheWindowToo)
{
    // Hidden: the screen is the root's colour only, and the window returns.
    capture(6);
    EXPECT_GT(rootShare(), 0.97);
    // Shown: the window covers much of the screen in the capture; neither
    // the question box nor anything else is left on it.
    capture(7);
    const double shown = rootShare();
    EXPECT_LT(shown, 0.9);
    EXPECT_GT(shown, 0.05);

    x->click(main, QPoint((5520 + 405) / 15, (3495 + 137) / 15 + kMenuBarGuess)); // Clip
    const std::optional<QString> copied
        = testsupport::answerMessageBox(*x, QStringLiteral("Ｃｌｉｐ機能"), mainwindow::kWindowClass, main, 1);
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->contains(QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ へコピーしました。"))) << copied->toStdString();
}

} // namespace
