// SPDX-License-Identifier: MIT
#include "form2.h"

#include "formlook.h"
#include "utilitystate.h"

namespace utility
{

namespace
{

// Client area in twips; the frame sizes are added to it in the final move so that this much stays
// inside the fixed dialog frame.
constexpr double kClientWidth = 4680;
constexpr double kClientHeight = 1740;
constexpr double kFrameWidth = 6 * 15;
constexpr double kFrameHeight = 24 * 15;
constexpr int kIconPixels = 32;

} // namespace

// Controls get fixed twip positions here; the owner's position and icon are read only in
// Form_Load, once onLoad fires.
Form2::Form2(toolkit::Ui& ui, const UtilityState& state, const toolkit::Form& owner)
    : toolkit::Form(ui, QStringLiteral("Form2"))
    , m_state(state)
    , m_owner(owner)
{
    setCaption(QStringLiteral("バージョン情報"));
    setBorderStyle(toolkit::BorderStyle::FixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    Image1 = add<toolkit::ImageBox>(QStringLiteral("Image1"));
    Image1->move(300, 300, kIconPixels * 15, kIconPixels * 15);
    Label1 = add<toolkit::Label>(QStringLiteral("Label1"), QStringLiteral("VELLUMAX Utility 32  Ver 2.3"));
    Label1->move(1080, 420, 3420, 285);
    Command1 = add<toolkit::CommandButton>(QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->move(1740, 1140, 1200, 390);
    move(0, 0, kClientWidth + kFrameWidth, kClientHeight + kFrameHeight);

    onLoad = [this] { Form_Load(); };
    Command1->onClick = [this] { Command1_Click(); };
}

Form2::~Form2() = default;

// The picture is the owner's icon rendered at kIconPixels square, the size the box was given;
// applyDisplayFont skips image boxes, so it keeps that size.
void Form2::Form_Load()
{
    centreOn(*this, m_owner);
    Image1->setPicture(m_owner.icon().pixmap(kIconPixels, kIconPixels).toImage());
    applyDisplayFont(*this, m_state.FontName, m_state.FontSize);
}

// OK only unloads; the about box changes no state.
void Form2::Command1_Click() { unload(); }

} // namespace utility
