// SPDX-License-Identifier: MIT
#include "form4.h"

#include "utilitysettings.h"

namespace utility
{

namespace
{

// The time label's fixed size, enough for "00:00:00" at 7.5 points.
constexpr double kTimeWidth = 690;
constexpr double kTimeHeight = 180;
// The window-background colour of the classic scheme.
const QColor kWindowBackground(255, 255, 255);

} // namespace

Form4::Form4(toolkit::Ui& ui)
    : toolkit::Form(ui, QStringLiteral("Form4"))
{
    setCaption(QStringLiteral("VMX Utility"));
    setFloating(true);
    Label2 = add<toolkit::Label>(QStringLiteral("Label2"), QStringLiteral("VMX_UTY"));
    Label2->setFont(kDefaultFontName, 9);
    Label2->setForeColor(Qt::blue);
    Label2->setBackColor(kWindowBackground);
    Label2->setAutoSize(true);
    Label1 = add<toolkit::Label>(QStringLiteral("Label1"), QStringLiteral("00:00:00"));
    Label1->setFont(kDefaultFontName, 7.5);
    Label1->setForeColor(Qt::red);
    Label1->setBackColor(kWindowBackground);
    Label1->setAlignment(2);
    Label1->move(0, Label2->height(), kTimeWidth, kTimeHeight);
    move(0, 0, Label2->width(), Label2->height() + Label1->height());
}

Form4::~Form4() = default;

} // namespace utility
