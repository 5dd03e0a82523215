// SPDX-License-Identifier: MIT
// The preview pane through the real program: the fits, ﾌﾟﾚﾋﾞｭｰ in the three
// modes, 前 and 次, ｸﾘｱ, the size peek, and pictures that cannot be shown,
// over a temporary prefix with the real archiver library.
#include "platform/bmpbuilder.h"
#include "programfixture.h"
#include "tools/previewfit.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

using testsupport::BmpBuilder;

const QString kOn = QStringLiteral("ON");
const QString kOff = QStringLiteral("OFF");
const QString kUnreadable = QStringLiteral("ピクチャーが読み出せません！\r\nファイルを確認して下さい。");
constexpr QRgb kLeft = 0xffcc2200;
constexpr QRgb kRight = 0xff0033cc;

// A picture whose left half and right half differ, so a test sees both the
// size and which way up the rows came.
QImage twoColour(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? kLeft : kRight);
    return image;
}

// The same picture stored top-down, or under the old core header.
QByteArray topDown(const QImage& image)
{
    BmpBuilder b;
    b.width = image.width();
    b.height = -image.height();
    std::vector<std::vector<std::uint32_t>> rows;
    for (int y = 0; y < image.height(); ++y) {
        rows.emplace_back();
        for (int x = 0; x < image.width(); ++x)
            rows.back().push_back(image.pixel(x, y) & 0xffffff);
    }
    b.pixels = BmpBuilder::rows(24, rows);
    return b.bytes();
}

QByteArray coreHeader(const QImage& image)
{
    QByteArray bytes = BmpBuilder::fromImage(image);
    BmpBuilder core;
    core.infoSize = 12;
    core.width = image.width();
    core.height = image.height();
    core.pixels = bytes.mid(54);
    return core.bytes();
}

QByteArray readHost(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(PreviewFit, TheLargestSizeInTheBoxAndTheChoosersFullWidth)
{
    struct Case {
        int width, height;
        double paneWidth, paneHeight, chooserWidth, chooserHeight;
    };
    for (const Case& c : {
             Case { 640, 480, 2373.33, 1780, 2390, 1792.5 },
             Case { 800, 300, 2390, 896.25, 2390, 896.25 },
             Case { 300, 800, 667.5, 1780, 667.5, 1780 },
             Case { 480, 640, 1335, 1780, 1335, 1780 },
             Case { 239, 178, 2390, 1780, 2390, 1780 }, // the box's own proportions
             Case { 100, 100, 1780, 1780, 1780, 1780 },
         }) {
        const QSizeF pane = tools::PreviewFit(c.width, c.height);
        const QSizeF chooser = tools::ChooserFit(c.width, c.height);
        EXPECT_NEAR(pane.width(), c.paneWidth, 0.01) << c.width << "x" << c.height;
        EXPECT_NEAR(pane.height(), c.paneHeight, 0.01) << c.width << "x" << c.height;
        EXPECT_NEAR(chooser.width(), c.chooserWidth, 0.01) << c.width << "x" << c.height;
        EXPECT_NEAR(chooser.height(), c.chooserHeight, 0.01) << c.width << "x" << c.height;
    }
    EXPECT_TRUE(tools::PreviewFit(0, 0).isEmpty());
    EXPECT_TRUE(tools::ChooserFit(5, 0).isEmpty());
}

class Preview : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        putPicture(QStringLiteral("A.BMP"), BmpBuilder::fromImage(twoColour(64, 48)));
        putPicture(QStringLiteral("B.BMP"), topDown(twoColour(80, 30)));
        putPicture(QStringLiteral("C.BMP"), coreHeader(twoColour(30, 80)));
    }
    void putPicture(const QString& name, const QByteArray& bytes)
    {
        prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/") + name, bytes);
    }
    void installLibrary()
    {
        const QByteArray library = readHost(QStringLiteral(VELLUMAX_BIN_DIR "/UNLHA32.DLL"));
        ASSERT_FALSE(library.isEmpty());
        prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/SYSTEM32/UNLHA32.DLL"), library);
        prefix.writeFile(QStringLiteral("prefix/drive_c/ARCS/SET.LZH"),
            readHost(QStringLiteral(VELLUMAX_TESTDATA_DIR "/lzh/mixed.lzh")));
    }
    void start(const QByteArray& lines)
    {
        writeSettings(lines);
        program().start();
        ASSERT_FALSE(program().ended());
    }
    mainwindow::Form1& form1() { return program().form1; }
    settings::AppState& state() { return program().state; }
    static void click(toolkit::CommandButton* button) { toolkit::Control::run(button->onClick); }
    const QImage& pane() { return form1().Image1->picture(); }
    // The pane shows a picture of this size, fitted into the box.
    void expectShown(int width, int height)
    {
        ASSERT_EQ(pane().size(), QSize(width, height));
        const QSizeF fit = tools::PreviewFit(width, height);
        EXPECT_NEAR(form1().Image1->width(), fit.width(), 0.01);
        EXPECT_NEAR(form1().Image1->height(), fit.height(), 0.01);
        EXPECT_TRUE(form1().Image1->visible());
        EXPECT_EQ(pane().pixel(0, 0), kLeft);
        EXPECT_EQ(pane().pixel(width - 1, height - 1), kRight);
        EXPECT_EQ(ui.mousePointer(), toolkit::kPointerDefault);
    }
    QStringList tempFiles() const
    {
        return files->listFiles(QStringLiteral("C:\\WINDOWS\\TEMP"), QStringLiteral("*.*")).value();
    }
    void peek(toolkit::Control* control, bool down)
    {
        toolkit::MouseHandler& handler = down ? control->onMouseDown : control->onMouseUp;
        handler(toolkit::kLeftButton, 0, 0, 0);
    }
};

TEST_F(Preview, DirectoryModeStepsThroughTheFilesFittingEachOnItsDecodedSize)
{
    start("[READDIR]=C:\\PICS\r\n");
    ASSERT_TRUE(form1().File1->setListIndex(0));
    click(form1().Command6);
    expectShown(64, 48);
    EXPECT_EQ(state().PreviewPath, QStringLiteral("C:\\PICS\\A.BMP"));
    EXPECT_EQ(state().PreviewIsCapture, kOff);

    // Rows stored top-down have a negative height in the header; an old
    // core header keeps its size elsewhere. Both fit by the picture.
    click(form1().Command5);
    EXPECT_EQ(form1().File1->listIndex(), 1);
    expectShown(80, 30);
    click(form1().Command5);
    expectShown(30, 80);
    EXPECT_EQ(state().PreviewPath, QStringLiteral("C:\\PICS\\C.BMP"));
    EXPECT_FALSE(form1().Command5->enabled());
    // At the end 次 shows the last again; 前 from the first stays there.
    click(form1().Command5);
    EXPECT_EQ(form1().File1->listIndex(), 2);
    (void)form1().File1->setListIndex(0);
    click(form1().Command4);
    EXPECT_EQ(form1().File1->listIndex(), 0);
    expectShown(64, 48);

    // A double click on a file previews it in the directory mode.
    (void)form1().File1->setListIndex(1);
    toolkit::Control::run(form1().File1->onDblClick);
    expectShown(80, 30);
    EXPECT_TRUE(ui.shown().isEmpty()) << ui.prompts().join(u'|').toStdString();
}

TEST_F(Preview, TheSizePeekShowsThePanesPictureAndClearEmptiesThePane)
{
    start("[READDIR]=C:\\PICS\r\n");
    const QString caption = form1().Label4->caption();
    // Nothing previewed: no peek.
    peek(form1().Image1, true);
    EXPECT_EQ(form1().Label4->caption(), caption);
    peek(form1().Image1, false);

    ASSERT_TRUE(form1().File1->setListIndex(0));
    click(form1().Command6);
    // A file peeked at in the list since does not change what the pane shows.
    (void)form1().File1->setListIndex(1);
    peek(form1().File1, true);
    peek(form1().File1, false);
    ASSERT_EQ(state().BitmapWidth, 80);
    peek(form1().Image1, true);
    EXPECT_EQ(form1().Label4->caption(), QStringLiteral("幅 64 × 高さ 48"));
    // A second button held with the first: one release restores the caption.
    peek(form1().Image1, true);
    peek(form1().Image1, false);
    EXPECT_EQ(form1().Label4->caption(), caption);
    peek(form1().Image1, false);
    EXPECT_EQ(form1().Label4->caption(), caption);

    click(form1().Command12);
    EXPECT_TRUE(pane().isNull());
    EXPECT_TRUE(form1().Picture2->picture().isNull());
    EXPECT_EQ(state().PreviewPath, QString());
    EXPECT_EQ(state().PreviewIsCapture, kOff);
    peek(form1().Image1, true);
    EXPECT_EQ(form1().Label4->caption(), caption);
}

TEST_F(Preview, ArchiveModeExtractsTheMemberAndLeavesNothingInTemp)
{
    installLibrary();
    start("[READDIR]=C:\\ARCS\r\n[LZHMODE]=ON\r\n");
    ASSERT_TRUE(form1().Option1[2]->value());
    ASSERT_TRUE(form1().File1->setListIndex(0));
    ASSERT_EQ(form1().List2->listCount(), 2);
    ASSERT_TRUE(form1().List2->setListIndex(1));
    ASSERT_EQ(form1().List2->text(), QStringLiteral("sea.bmp"));
    state().FromArchive = kOn;
    toolkit::Control::run(form1().List2->onDblClick);
    EXPECT_EQ(pane().size(), QSize(2, 2));
    EXPECT_EQ(state().PreviewPath, QStringLiteral("C:\\WINDOWS\\TEMP\\sea.bmp"));
    EXPECT_EQ(state().FromArchive, kOff);
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(u',').toStdString();
    EXPECT_TRUE(ui.shown().isEmpty()) << ui.prompts().join(u'|').toStdString();

    const QString caption = form1().Label12->caption();
    peek(form1().Image1, true);
    EXPECT_EQ(form1().Label12->caption(), QStringLiteral("幅 2 × 高さ 2"));
    peek(form1().Image1, false);
    EXPECT_EQ(form1().Label12->caption(), caption);

    // A member that is no picture: one message, an empty pane, the file gone.
    ui.answer(toolkit::kAnswerOk);
    click(form1().Command4);
    EXPECT_EQ(form1().List2->text(), QStringLiteral("readme.txt"));
    EXPECT_EQ(ui.prompts(), QStringList { kUnreadable });
    EXPECT_TRUE(pane().isNull());
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(u',').toStdString();
    EXPECT_EQ(ui.mousePointer(), toolkit::kPointerDefault);
}

TEST_F(Preview, ListModeShowsRowsAndMembersAndKeepsTheUsersFiles)
{
    installLibrary();
    start("[READDIR]=C:\\PICS\r\n[FILEMOD]=OFF\r\n[PAPER01]=+C:\\PICS\\A.BMP\r\n[PAPER02]=-C:\\ARCS\\SET.LZH\r\n"
          "[PAPER03]=+\r\n[PAPER04]=+C:\\PICS\\B.BMP\r\n");
    ASSERT_TRUE(form1().List1->setListIndex(0));
    // FromArchive left on by an earlier step deletes no picture of the list.
    state().FromArchive = kOn;
    toolkit::Control::run(form1().List1->onDblClick);
    expectShown(64, 48);
    EXPECT_TRUE(files->exists(QStringLiteral("C:\\PICS\\A.BMP")));
    const QString caption = form1().Label11->caption();
    peek(form1().Image1, true);
    EXPECT_EQ(form1().Label11->caption(), QStringLiteral("設定ﾌｧｲﾙﾘｽﾄ          幅 64 × 高さ 48"));
    peek(form1().Image1, false);
    EXPECT_EQ(form1().Label11->caption(), caption);

    // 次 steps the rows while no member list shows ...
    click(form1().Command5);
    EXPECT_EQ(form1().List1->listIndex(), 1);
    ASSERT_TRUE(form1().List2->visible());
    // ... and the members once the archive's list shows.
    ui.answer(toolkit::kAnswerOk);
    click(form1().Command5);
    EXPECT_EQ(form1().List2->text(), QStringLiteral("readme.txt"));
    click(form1().Command5);
    EXPECT_EQ(form1().List2->text(), QStringLiteral("sea.bmp"));
    EXPECT_EQ(pane().size(), QSize(2, 2));
    EXPECT_EQ(form1().List1->listIndex(), 1);
    EXPECT_EQ(state().FromArchive, kOff);
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(u',').toStdString();
    EXPECT_EQ(ui.prompts(), QStringList { kUnreadable });

    // An archive row is not previewed by a double click; a row without a
    // path shows nothing and says nothing.
    toolkit::Control::run(form1().List1->onDblClick);
    ASSERT_TRUE(form1().List1->setListIndex(2));
    click(form1().Command6);
    EXPECT_EQ(pane().size(), QSize(2, 2));
    EXPECT_EQ(ui.prompts().size(), 1);
}

// Files that are not pictures, or not files: one message each, the pane
// empty, the pointer back, the countdown moved on by the time the box was
// open; none of them blocks.
TEST_F(Preview, BadFilesBringOneMessageAndAnEmptyPane)
{
    BmpBuilder rle;
    rle.bitCount = 8;
    rle.compression = 1;
    rle.width = 4;
    rle.height = 4;
    rle.palette = { 0xff000000, 0xffffffff };
    rle.pixels = QByteArray("\x02\x01\x00\x00\x02", 5); // ends before the bitmap's end
    BmpBuilder huge;
    huge.width = 30000;
    huge.height = 30000;
    BmpBuilder empty;
    empty.width = 0;
    empty.height = 0;
    const QByteArray whole = BmpBuilder::fromImage(twoColour(64, 48));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "TRUNC.BMP", whole.left(whole.size() - 100) },
        { "RLECUT.RLE", rle.bytes() },
        { "EMPTY.BMP", empty.bytes() },
        { "HUGE.BMP", huge.bytes() },
        { "TEXT.BMP", QByteArray("this is not a bitmap\r\n") },
    };
    QByteArray lines = "[READDIR]=C:\\PICS\r\n[FILEMOD]=OFF\r\n[PAPER01]=+C:\\PICS\\A.BMP\r\n";
    QStringList names;
    for (const auto& c : cases) {
        putPicture(QString::fromLatin1(c.name), c.bytes);
        names.append(QStringLiteral("C:\\PICS\\") + QLatin1String(c.name));
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(prefix.driveC() + QStringLiteral("/PICS/PIPE.BMP")).constData(), 0600), 0);
    names.append(QStringLiteral("C:\\PICS\\PIPE.BMP"));
    names.append(QStringLiteral("Z:\\DEV\\ZERO"));
    names.append(QStringLiteral("C:\\PICS\\GONE.BMP"));
    for (int i = 0; i < names.size(); ++i)
        lines += QStringLiteral("[PAPER%1]=+%2\r\n").arg(i + 2, 2, 10, QLatin1Char('0')).arg(names[i]).toUtf8();
    start(lines);

    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        ASSERT_TRUE(form1().List1->setListIndex(0));
        click(form1().Command6);
        ASSERT_FALSE(pane().isNull());
        ASSERT_TRUE(form1().List1->setListIndex(i + 1));
        clock.setTime(10, 0, 0);
        state().StartTime = 9 * 3600;
        const qsizetype before = ui.shown().size();
        ui.answer(toolkit::kAnswerOk, [this] { clock.advance(7); });
        click(form1().Command6);
        ASSERT_EQ(ui.shown().size(), before + 1);
        EXPECT_EQ(ui.shown().last().prompt, kUnreadable);
        EXPECT_EQ(ui.shown().last().style, 48);
        EXPECT_EQ(ui.shown().last().title, QStringLiteral("プレビュー"));
        EXPECT_TRUE(pane().isNull());
        EXPECT_EQ(ui.mousePointer(), toolkit::kPointerDefault);
        EXPECT_EQ(state().StartTime, 9 * 3600 + 7);
        EXPECT_EQ(state().PreviewPath, names[i]);
    }
}

} // namespace
