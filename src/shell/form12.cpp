// SPDX-License-Identifier: MIT
#include "form12.h"

#include "mainwindow/applyformfont.h"
#include "mainwindow/artwork.h"
#include "mainwindow/context.h"

namespace shell
{

Form12::Form12(mainwindow::MainContext& context)
    : toolkit::Form(context.form1.ui(), QStringLiteral("Form12"))
    , m_context(context)
{
    setCaption(QStringLiteral("バージョン情報"));
    setBorderStyle(toolkit::BorderStyle::FixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    Image1 = add<toolkit::ImageBox>(QStringLiteral("Image1"));
    Image1->setStretch(true);
    // Positions and sizes are in twips; the image is a 480-twip square that stretches its picture
    // to fit.
    Image1->move(240, 240, 480, 480);
    Label1 = add<toolkit::Label>(QStringLiteral("Label1"), QStringLiteral("Vellumator 32 Ver4.6"));
    Label1->move(1080, 360, 3000, 220);
    Label1->setFontBold(true);
    Command1 = add<toolkit::CommandButton>(QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->move(1560, 1560, 1215, 375);
    Command1->onClick = [this] { Command1_Click(); };
    move(0, 0, 4395, 2655);
    // The icon, the centring and the font are set on load, not here, so they follow the main
    // window and state as they are when the box opens.
    onLoad = [this] { Form_Load(); };
}

void Form12::Form_Load()
{
    const QIcon icon = programIcon();
    setIcon(icon);
    // The icon's 32-pixel pixmap is the picture; the image box stretches it to its square.
    Image1->setPicture(icon.pixmap(32, 32).toImage());
    centreOver(m_context.form1);
    // The font name and size come from state, so a font just chosen in the font dialog shows here
    // too.
    mainwindow::ApplyFormFont(*this, m_context.state.FontName, m_context.state.FontSize);
}

// Closing is the box's only action; nothing is stored.
void Form12::Command1_Click() { unload(); }

} // namespace shell
