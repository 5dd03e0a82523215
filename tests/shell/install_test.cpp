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
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMap>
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

// Runs scripts/install.sh (or another script of the project) for the
// temporary home the test environment names.
bool install(QString& output, const QStringList& arguments = {},
    const QString& script = QStringLiteral(VELLUMAX_SOURCE_DIR "/scripts/install.sh"))
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELLUMAX_BIN"), QStringLiteral(VELLUMAX_BIN_DIR));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), QStringList { script } + arguments);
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

// Every file below a folder with its bytes.
QMap<QString, QByteArray> files(const QString& root)
{
    QMap<QString, QByteArray> found;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        found.insert(path.mid(root.size()), read(path));
    }
    return found;
}

// The menu entries start the launchers and pass the desktop's validator,
// the icons come in every size; uninstalling takes exactly that away again
// and keeps the prefix, the settings files and the user's pictures.
TEST_F(InstallTest, MenuEntriesAndIconsComeAndGoWithTheSettingsKept)
{
    prefix.world();
    prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/VELLUMAX.INI"), "[TIMEGAP]=7\r\n");
    prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/VMX_UTY.INI"), "[Preference]\r\n");
    prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/SEA.BMP"), "BM");
    const QString root = prefix.root();
    const QMap<QString, QByteArray> before = files(root);

    QString output;
    ASSERT_TRUE(install(output, { QStringLiteral("--autostart") })) << output.toStdString();
    const QString home = QDir::homePath();
    const QString applications = home + QStringLiteral("/.local/share/applications/");
    for (const char* name : { "vellumax", "vmx_uty" }) {
        const QString entry = applications + QLatin1String(name) + QStringLiteral(".desktop");
        EXPECT_TRUE(read(entry).contains("Exec=\"" + (home + QStringLiteral("/.local/bin/")).toUtf8() + name + "\""))
            << read(entry).toStdString();
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), { entry });
        if (!validate.waitForFinished(20000))
            ADD_FAILURE() << "desktop-file-validate did not run (scripts/setup.sh installs it)";
        else
            EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
        for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
            const QImage icon(home
                + QStringLiteral("/.local/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(QLatin1String(name)));
            EXPECT_EQ(icon.size(), QSize(size, size)) << name << " " << size;
        }
        // The scalable drawing, for panels that ask for sizes in between.
        const QString scalable
            = home + QStringLiteral("/.local/share/icons/hicolor/scalable/apps/%1.svg").arg(QLatin1String(name));
        EXPECT_TRUE(read(scalable).contains("<svg")) << name;
        QImageReader svg(scalable);
        if (svg.canRead()) {
            svg.setScaledSize(QSize(96, 96));
            const QImage drawn = svg.read();
            EXPECT_EQ(drawn.size(), QSize(96, 96)) << name;
            EXPECT_GT(qAlpha(drawn.pixel(48, 48)), 0) << name << ": nothing drawn in the middle";
        }
    }
    EXPECT_TRUE(QFile::exists(home + QStringLiteral("/.config/autostart/vmx_uty.desktop")));

    ASSERT_TRUE(install(output, {}, QStringLiteral(VELLUMAX_SOURCE_DIR "/scripts/uninstall.sh")))
        << output.toStdString();
    EXPECT_EQ(files(root).keys(), before.keys());
    EXPECT_EQ(files(root), before);
    EXPECT_TRUE(QDir(prefix.prefix()).exists());
    for (const char* gone :
        { "/.local/share/applications", "/.local/share/icons", "/.local/bin", "/.config/autostart" })
        EXPECT_FALSE(QFileInfo::exists(home + QLatin1String(gone))) << gone;
}

// Uninstall takes away the folders install made and no folder the user
// had, empty or not.
TEST_F(InstallTest, UninstallKeepsTheFoldersTheUserHad)
{
    prefix.world();
    const QString home = QDir::homePath();
    const QStringList theirs { home + QStringLiteral("/.local/bin"), home + QStringLiteral("/.config/autostart"),
        home + QStringLiteral("/.local/share/icons/hicolor/22x22/apps") };
    for (const QString& dir : theirs)
        ASSERT_TRUE(QDir().mkpath(dir));
    QString output;
    ASSERT_TRUE(install(output, { QStringLiteral("--autostart") })) << output.toStdString();
    ASSERT_TRUE(QFileInfo::exists(home + QStringLiteral("/.local/share/icons/hicolor/48x48/apps/vellumax.png")));
    ASSERT_TRUE(install(output, {}, QStringLiteral(VELLUMAX_SOURCE_DIR "/scripts/uninstall.sh")))
        << output.toStdString();
    for (const QString& dir : theirs) {
        EXPECT_TRUE(QFileInfo(dir).isDir()) << dir.toStdString();
        EXPECT_TRUE(QDir(dir).isEmpty()) << dir.toStdString();
    }
    for (const char* gone :
        { "/.local/share/icons/hicolor/48x48", "/.local/share/icons/hicolor/scalable", "/.local/share/applications" })
        EXPECT_FALSE(QFileInfo::exists(home + QLatin1String(gone))) << gone;
    EXPECT_FALSE(QFileInfo::exists(prefix.prefix() + QStringLiteral("/install-manifest")));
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
        x->waitUntilDrawn(0);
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
    ASSERT_TRUE(x->waitUntilDrawn(main));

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
