// SPDX-License-Identifier: MIT
// The main program opens its viewers from every caller: the ﾍﾙﾌﾟ menu's
// documents and the list editor's 確認, which shows the settings file as
// last saved.
#include "programfixture.h"
#include "tools/viewerform.h"

#include <QFile>

namespace
{

class ViewersTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The settings file holds one wallpaper row in list mode. The confirm test compares the
        // viewer's rows against these exact saved lines, so editing this string changes what that
        // test expects.
        writeSettings("[TIMEGAP]=5\r\n[FILEMOD]=OFF\r\n[READDIR]=C:\\WINDOWS\r\n[PAPER01]=+C:\\WINDOWS\\SEA.BMP\r\n");
        program().start();
        ASSERT_FALSE(program().ended());
    }
    // Opens a viewer through `open` and returns its caption and rows.
    std::pair<QString, QStringList> shown(const std::function<void()>& open)
    {
        std::pair<QString, QStringList> seen;
        // The modal handler runs while the viewer is open, inside `open`. It copies the caption
        // and the List1 rows out there and checks that the countdown is held for as long as the
        // viewer shows.
        ui.modal([&](toolkit::Form& form) {
            seen = { form.caption(), dynamic_cast<tools::ViewerForm&>(form).List1->items() };
            EXPECT_EQ(program().state.CountdownHold, QStringLiteral("ON"));
        });
        open();
        // Once `open` returns, the viewer has closed and the hold must be back to OFF.
        EXPECT_EQ(program().state.CountdownHold, QStringLiteral("OFF"));
        return seen;
    }
};

TEST_F(ViewersTest, ConfirmShowsTheSettingsFileAsLastSaved)
{
    const QStringList saved = QString::fromUtf8(settingsBytes()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_TRUE(saved.contains(QStringLiteral("[PAPER01]=+C:\\WINDOWS\\SEA.BMP")));
    // An edit of the list not saved yet.
    mainwindow::Form1& form1 = program().form1;
    settings::AppState& state = program().state;
    // Appends a second entry, puts it in the list box and marks the settings changed, but saves
    // nothing. The viewer must still show the file's bytes, not this in-memory list, and the count
    // of 2 afterwards shows that viewing leaves the unsaved edit in place.
    ASSERT_TRUE(state.Wallpapers.append(settings::WallpaperEntry::make(2, false, QStringLiteral("C:\\NEW.BMP"))));
    form1.List1->addItem(state.Wallpapers.at(2).text());
    state.SettingsChanged = QStringLiteral("ON");

    const auto [caption, rows] = shown([&] { form1.Command15->press(); });
    EXPECT_EQ(caption, QStringLiteral("Vellumator ' VELLUMAX.INI '"));
    EXPECT_EQ(rows, saved);
    EXPECT_EQ(state.ViewerFile, QStringLiteral("VELLUMAX.INI"));
    EXPECT_EQ(state.Wallpapers.count(), 2) << "the edit stays, unsaved";
}

TEST_F(ViewersTest, TheHelpMenuOpensEachDocument)
{
    for (const char* name : { "VELLUMAX.HIS", "VMX_LZH.DOC", "VELLUMAX.DOC" })
        prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/") + QString::fromLatin1(name),
            QByteArray(name) + "\r\n二行目\r\n");
    mainwindow::Form1& form1 = program().form1;
    // Each document holds its own name and a second line, so the rows prove which file was read.
    EXPECT_EQ(shown([&] { form1.HISTORY->choose(); }),
        std::make_pair(QStringLiteral("Vellumator ' VELLUMAX.HIS '"),
            QStringList { QStringLiteral("VELLUMAX.HIS"), QStringLiteral("二行目") }));
    EXPECT_EQ(shown([&] { form1.USELZH->choose(); }),
        std::make_pair(QStringLiteral("Vellumator ' VMX_LZH.DOC '"),
            QStringList { QStringLiteral("VMX_LZH.DOC"), QStringLiteral("二行目") }));
    EXPECT_EQ(shown([&] { form1.DOC->choose(); }),
        std::make_pair(QStringLiteral("Vellumator  ' VELLUMAX.DOC '"),
            QStringList { QStringLiteral("VELLUMAX.DOC"), QStringLiteral("二行目") }));
    // The history and archiver documents open as Form9 and the main document as Form10, one modal
    // each, with no message boxes.
    EXPECT_EQ(
        ui.modalForms(), (QStringList { QStringLiteral("Form9"), QStringLiteral("Form9"), QStringLiteral("Form10") }));
    EXPECT_TRUE(ui.shown().isEmpty());
}

} // namespace
