// SPDX-License-Identifier: MIT
#include "form8.h"

#include "mainwindow/applyformfont.h"
#include "mainwindow/context.h"
#include "settings/settingsfile.h"

namespace tools
{

namespace
{
// The number of option rows. Form_Load and Command1_Click index OptionNames, OptionFiles, OPTMENU
// and both text box arrays from 0 to 4 with it.
constexpr int kOptions = 5;
// The vertical step between rows. Row i sits at 780 + i * 360, so row 0 is at 780 and row 4 at
// 2220, just above Label4 at 2700.
constexpr double kRowHeight = 360;
constexpr double kTextHeight = 285;
} // namespace

Form8::Form8(mainwindow::MainContext& context)
    : toolkit::Form(context.form1.ui(), QStringLiteral("Form8"))
    , m_context(context)
{
    setCaption(QStringLiteral("オプション設定"));
    setBorderStyle(toolkit::BorderStyle::FixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);

    label(
        QStringLiteral("Label3"), QStringLiteral("ｵﾌﾟｼｮﾝ起動ﾒﾆｭｰで起動させたいﾌｧｲﾙを設定して下さい。"), 240, 120, 6600);
    label(QStringLiteral("Label1"), QStringLiteral("ｵﾌﾟｼｮﾝﾒﾆｭｰ文字"), 600, 480, 2000);
    label(QStringLiteral("Label2"), QStringLiteral("ｵﾌﾟｼｮﾝ起動ﾌｧｲﾙ"), 2760, 480, 4000);
    // Each row gets a number label (Label6 to Label10, captioned 1 to 5) and one box in each
    // array. The boxes share the name Text1 or Text2 and are told apart by the index given to add.
    for (int i = 0; i < kOptions; ++i) {
        const double top = 780 + i * kRowHeight;
        label(QStringLiteral("Label%1").arg(6 + i), QString::number(i + 1), 300, top + 40, 240);
        Text1.add(i, textBox(QStringLiteral("Text1"), 600, top, 2000));
        Text2.add(i, textBox(QStringLiteral("Text2"), 2760, top, 4200));
    }
    label(
        QStringLiteral("Label4"), QStringLiteral("ﾌﾟﾚﾋﾞｭｰ窓をﾀﾞﾌﾞﾙｸﾘｯｸしたときに起動するﾌｧｲﾙ設定。"), 240, 2700, 6600);
    label(QStringLiteral("Label5"), QStringLiteral("画像ﾌｧｲﾙｴﾃﾞｨﾀ-"), 600, 3040, 1900);
    Text3 = textBox(QStringLiteral("Text3"), 2760, 3000, 4200);
    label(QStringLiteral("Label11"), QStringLiteral("Wavﾌｧｲﾙの簡易再生時に編集ﾎﾞﾀﾝで起動するﾌｧｲﾙ設定。"), 240, 3480,
        6600);
    label(QStringLiteral("Label12"), QStringLiteral("Wavﾌｧｲﾙｴﾃﾞｨﾀ-"), 600, 3820, 1900);
    Text4 = textBox(QStringLiteral("Text4"), 2760, 3780, 4200);
    Command1 = add<toolkit::CommandButton>(QStringLiteral("Command1"), mainwindow::kSaveTitle);
    Command1->move(2160, 4320, 1200, 375);
    Command2 = add<toolkit::CommandButton>(QStringLiteral("Command2"), QStringLiteral("Cancel"));
    Command2->move(3840, 4320, 1200, 375);
    move(0, 0, 7320, 5220);

    onLoad = [this] { Form_Load(); };
    Command1->onClick = [this] { Command1_Click(); };
    Command2->onClick = [this] { Command2_Click(); };
}

toolkit::Label* Form8::label(const QString& name, const QString& caption, double left, double top, double width)
{
    toolkit::Label* l = add<toolkit::Label>(name, caption);
    l->move(left, top, width, 220);
    return l;
}

// Adds a single-line box of kTextHeight. It selects all of its text when focused, and the lambda
// captures the box pointer itself rather than this.
toolkit::TextBox* Form8::textBox(const QString& name, double left, double top, double width)
{
    toolkit::TextBox* box = add<toolkit::TextBox>(name);
    box->move(left, top, width, kTextHeight);
    box->onGotFocus = [box] { box->selectAll(); };
    return box;
}

void Form8::Form_Load()
{
    settings::AppState& state = m_context.state;
    centreOver(m_context.form1);
    mainwindow::ApplyFormFont(*this, state.FontName, state.FontSize);
    for (int i = 0; i < kOptions; ++i) {
        // at() throws std::out_of_range if the state holds fewer than five names or files.
        Text1[i]->setText(state.OptionNames.at(static_cast<size_t>(i)));
        Text2[i]->setText(state.OptionFiles.at(static_cast<size_t>(i)));
    }
    Text3->setText(state.BitmapEditor);
    Text4->setText(state.WaveEditor);
    m_context.services.ui.setMousePointer(toolkit::kPointerDefault);
}

void Form8::Command1_Click()
{
    settings::AppState& state = m_context.state;
    for (int i = 0; i < kOptions; ++i) {
        const auto at = static_cast<size_t>(i);
        // A blank or whitespace-only caption gets a default numbered from 1, so row index 2
        // becomes ｵﾌﾟｼｮﾝ3. The default is written into the box, so the state and the menu read the
        // same text.
        if (Text1[i]->text().trimmed().isEmpty())
            Text1[i]->setText(QStringLiteral("ｵﾌﾟｼｮﾝ%1").arg(i + 1));
        state.OptionNames.at(at) = Text1[i]->text();
        // The main window's menu item takes the new caption at once, before the file is saved.
        m_context.form1.OPTMENU[i]->setCaption(state.OptionNames.at(at));
        // File entries are stored as typed; a blank one is kept blank.
        state.OptionFiles.at(at) = Text2[i]->text();
    }
    // Only a blank or whitespace-only entry is replaced by the default. Other text is stored
    // untrimmed.
    if (Text3->text().trimmed().isEmpty())
        Text3->setText(QStringLiteral("PBRUSH.EXE"));
    state.BitmapEditor = Text3->text();
    // Unlike Text3, the wave editor's default goes only into the state; the box itself is left
    // blank.
    state.WaveEditor = Text4->text().trimmed().isEmpty() ? QStringLiteral("SOUNDREC.EXE") : Text4->text();
    // Saves the whole state, not just this dialog's fields. On failure the message ends with the
    // error text. The state has already changed in memory and the dialog still closes.
    const platform::Status saved = settings::SaveSettings(m_context.services.files, state.SettingsPath, state);
    if (!saved)
        MsgBox(mainwindow::kSaveFailed + saved.error(), toolkit::kMsgExclamation, mainwindow::kSaveTitle);
    unload();
}

// Cancel leaves every option, the editors and the menu captions as they were; only Command1_Click
// writes them.
void Form8::Command2_Click() { unload(); }

} // namespace tools
