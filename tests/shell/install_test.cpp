// SPDX-License-Identifier: MIT
// As a new user meets the program: installed by scripts/install.sh into a
// temporary home, started through its launcher on a private X server with
// openbox, the documents read from the ﾍﾙﾌﾟ menu.
#include "mainwindow/context.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"
#include "support/x11session.h"
#include "support/xwindows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace
{

const QStringList kDocuments
    = { QStringLiteral("VELLUMAX.DOC"), QStringLiteral("VELLUMAX.HIS"), QStringLiteral("VMX_LZH.DOC") };

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs scripts/install.sh for the temporary home the test environment names.
bool install(QString& output)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELLUMAX_BIN"), QStringLiteral(VELLUMAX_BIN_DIR));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), { QStringLiteral(VELLUMAX_SOURCE_DIR "/scripts/install.sh") });
    const bool done = p.waitForFinished(60000);
    output = QString::fromUtf8(p.readAll());
    return done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class InstallTest : public ::testing::Test
{
protected:
    QString programDir() const { return prefix.driveC() + QStringLiteral("/VELLUMAX"); }
    testsupport::TempPrefix prefix;
};

// The documents land beside the programs byte for byte, and a second install
// replaces them while the user's settings file stays.
TEST_F(InstallTest, PutsTheDocumentsBesideThePrograms)
{
    QString output;
    ASSERT_TRUE(install(output)) << output.toStdString();
    for (const QString& name : kDocuments) {
        const QByteArray shipped = read(QStringLiteral(VELLUMAX_SOURCE_DIR "/programdir/") + name);
        ASSERT_FALSE(shipped.isEmpty()) << name.toStdString();
        EXPECT_EQ(read(programDir() + u'/' + name), shipped) << name.toStdString();
    }
    prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/VELLUMAX.HIS"), "edited\r\n");
    prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/VELLUMAX.INI"), "[TIMEGAP]=7\r\n");
    ASSERT_TRUE(install(output)) << output.toStdString();
    EXPECT_EQ(read(programDir() + QStringLiteral("/VELLUMAX.HIS")),
        read(QStringLiteral(VELLUMAX_SOURCE_DIR "/programdir/VELLUMAX.HIS")));
    EXPECT_EQ(read(programDir() + QStringLiteral("/VELLUMAX.INI")), QByteArray("[TIMEGAP]=7\r\n"));
    EXPECT_TRUE(QFileInfo(QDir::homePath() + QStringLiteral("/.local/bin/vellumax")).isSymLink());
}

class NewUser : public InstallTest
{
protected:
    void SetUp() override
    {
        if (!session.start())
            GTEST_SKIP() << session.error().toStdString();
        x = std::make_unique<testsupport::XWindows>(session.display());
        QString output;
        ASSERT_TRUE(install(output)) << output.toStdString();
        QDir().mkpath(screenshots());
    }
    void TearDown() override
    {
        if (program) {
            program->kill();
            program->waitForFinished(5000);
        }
    }
    static QString screenshots() { return QStringLiteral(VELLUMAX_BIN_DIR "/../screenshots"); }
    void screenshot(const QString& name) const
    {
        QThread::msleep(400); // let the window draw
        QProcess import;
        import.setProcessEnvironment(session.environment());
        import.start(QStringLiteral("import"),
            { QStringLiteral("-window"), QStringLiteral("root"), screenshots() + u'/' + name });
        import.waitForFinished(20000);
    }
    unsigned long waitForWindow(const QString& caption, unsigned long owner = 0) const
    {
        return x->waitFor(caption, mainwindow::kWindowClass, owner, 20000);
    }
    unsigned long waitForAny(const QString& caption) const
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            for (unsigned long w : x->find(caption, mainwindow::kWindowClass))
                if (x->isMapped(w))
                    return w;
            QThread::msleep(50);
        }
        return 0;
    }
    bool waitUntilGone(unsigned long window) const
    {
        QElapsedTimer timer;
        timer.start();
        while (x->isMapped(window)) {
            if (timer.elapsed() > 20000)
                return false;
            QThread::msleep(50);
        }
        return true;
    }
    // Chooses an item of the ﾍﾙﾌﾟ menu (0 history, 1 document, 2 LZH how-to)
    // as a user does: a click on the menu bar's last entry, then the keys.
    // The entries' places depend on the font, so the bar is tried from its
    // right end until a menu opens (the first to open is ﾍﾙﾌﾟ), and that
    // place is kept for the next time.
    bool chooseHelpItem(unsigned long main, int item)
    {
        constexpr int kMenuBarMiddle = 9;
        const auto opensAt = [&](int left) {
            x->click(main, QPoint(left, kMenuBarMiddle));
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < 250) {
                if (menuOpen())
                    return true;
                QThread::msleep(25);
            }
            return false;
        };
        if (m_helpLeft < 0 || !opensAt(m_helpLeft)) {
            m_helpLeft = x->size(main).width() - 4;
            while (m_helpLeft > 0 && !opensAt(m_helpLeft))
                m_helpLeft -= 10;
            if (m_helpLeft <= 0)
                return false;
        }
        for (int i = 0; i <= item; ++i)
            x->key("Down");
        x->key("Return");
        return true;
    }
    // An open menu is a mapped window of the program titled as the program.
    bool menuOpen() const
    {
        for (unsigned long w : x->find(QStringLiteral("Vellumax"), mainwindow::kWindowClass))
            if (x->isMapped(w))
                return true;
        return false;
    }

    testsupport::X11Session session;
    std::unique_ptr<testsupport::XWindows> x;
    std::unique_ptr<QProcess> program;
    int m_helpLeft = -1;
};

TEST_F(NewUser, ReadsEachDocumentFromTheHelpMenu)
{
    program = std::make_unique<QProcess>();
    QProcessEnvironment env = session.environment();
    env.insert(QStringLiteral("VELLUMAX_DESKTOP"), QStringLiteral("none"));
    program->setProcessEnvironment(env);
    program->start(QDir::homePath() + QStringLiteral("/.local/bin/vellumax"), {});
    ASSERT_TRUE(program->waitForStarted());

    // A first start greets with two messages.
    const unsigned long main = [&] {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            const QList<unsigned long> found = x->find(QStringLiteral("Vellumator 32"), mainwindow::kWindowClass);
            if (!found.isEmpty())
                return found.first();
            QThread::msleep(50);
        }
        return 0ul;
    }();
    ASSERT_NE(main, 0u);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(testsupport::answerMessageBox(*x, QStringLiteral("Vellumator"), mainwindow::kWindowClass, main, 1)
                        .has_value());
    QElapsedTimer timer;
    timer.start();
    while (!x->isMapped(main) && timer.elapsed() < 20000)
        QThread::msleep(50);
    ASSERT_TRUE(x->isMapped(main));
    QThread::msleep(500);

    // The viewers' controls, at their designed places (twips / 15).
    const QPoint closeButton(479, 388);
    const QPoint searchBox(150, 388);
    const QPoint searchButton(336, 388);
    const QPoint next(401, 388);

    // The history, in the file viewer, closed with 閉じる.
    ASSERT_TRUE(chooseHelpItem(main, 0));
    const unsigned long history = waitForAny(QStringLiteral("Vellumator ' VELLUMAX.HIS '"));
    ASSERT_NE(history, 0u) << "the history viewer did not open";
    screenshot(QStringLiteral("viewer-history.png"));
    x->click(history, closeButton);
    ASSERT_TRUE(waitUntilGone(history));

    ASSERT_TRUE(chooseHelpItem(main, 2));
    const unsigned long howTo = waitForAny(QStringLiteral("Vellumator ' VMX_LZH.DOC '"));
    ASSERT_NE(howTo, 0u) << "the LZH how-to did not open";
    x->click(howTo, closeButton);
    ASSERT_TRUE(waitUntilGone(howTo));

    // The document: every row holding "LZH" in turn, then the end.
    const QString doc = QString::fromUtf8(read(QStringLiteral(VELLUMAX_SOURCE_DIR "/programdir/VELLUMAX.DOC")));
    const qsizetype hits = doc.split(QStringLiteral("\r\n")).filter(QStringLiteral("LZH")).size();
    ASSERT_GT(hits, 1);
    ASSERT_TRUE(chooseHelpItem(main, 1));
    const unsigned long document = waitForAny(QStringLiteral("Vellumator  ' VELLUMAX.DOC '"));
    ASSERT_NE(document, 0u) << "the document viewer did not open";
    x->click(document, searchBox);
    // The window manager hands the focus over in its own time.
    QThread::msleep(500);
    x->type(QStringLiteral("LZH"));
    x->click(document, searchButton);
    screenshot(QStringLiteral("viewer-document-search.png"));
    for (qsizetype i = 1; i < hits; ++i) {
        QThread::msleep(150);
        x->click(document, next);
    }
    EXPECT_EQ(x->waitFor(QStringLiteral("検索"), mainwindow::kWindowClass, document, 500), 0u)
        << "the last hit is not the end yet";
    x->click(document, next);
    std::optional<QString> end
        = testsupport::answerMessageBox(*x, QStringLiteral("検索"), mainwindow::kWindowClass, document, 1);
    ASSERT_TRUE(end.has_value()) << "no end-of-search message";
    EXPECT_EQ(*end, QStringLiteral("見つかりません！"));
    QThread::msleep(500);
    x->click(document, closeButton);
    EXPECT_TRUE(waitUntilGone(document));
    EXPECT_EQ(program->state(), QProcess::Running);
}

} // namespace
