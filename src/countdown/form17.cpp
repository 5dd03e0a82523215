// SPDX-License-Identifier: MIT
#include "form17.h"

#include "settings/appstate.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

namespace countdown
{

Form17::Form17(toolkit::Ui& ui)
    : toolkit::Form(ui, QStringLiteral("Form17"))
{
    setCaption(QStringLiteral("Vellumax"));
    setFloating(true);
    // The window colour of the desktop's scheme behind both labels.
    const QColor window = QGuiApplication::palette().color(QPalette::Base);
    QPalette palette = this->window()->palette();
    palette.setColor(QPalette::Window, window);
    this->window()->setPalette(palette);
    this->window()->setAutoFillBackground(true);

    Label2 = add<toolkit::Label>(QStringLiteral("Label2"), QStringLiteral("VELLUMAX"));
    Label2->setFont(settings::kDefaultFontName, 8.25);
    Label2->setForeColor(Qt::blue);
    Label2->setBackColor(window);
    Label2->setAutoSize(true);
    Label1 = add<toolkit::Label>(QStringLiteral("Label1"), QStringLiteral("00:00:00"));
    Label1->setFont(settings::kDefaultFontName, 7.5);
    Label1->setForeColor(Qt::red);
    Label1->setBackColor(window);
    Label1->setAlignment(2);
    // Sized once to its widest text, so that the window keeps its width
    // while the time runs down.
    Label1->setAutoSize(true);
    Label1->setAutoSize(false);
    Label1->move(0, Label2->height(), Label1->width(), Label1->height());
    move(0, 0, Label2->width(), Label2->height() + Label1->height());
}

} // namespace countdown
