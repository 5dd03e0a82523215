// SPDX-License-Identifier: MIT
#include "miniwindow.h"

#include "mainwindow/context.h"
#include "platform/profile.h"
#include "settings/appstate.h"
#include "settings/profilestrings.h"

#include <QGuiApplication>
#include <QPalette>

namespace countdown
{

namespace
{

// Formats with up to 15 significant digits in 'g' style, so a whole value is written without a
// decimal part: 1440.0 becomes "1440" and 0.5 stays "0.5".
QString plainNumber(double twips) { return QString::number(twips, 'g', 15); }

toolkit::MiniWindowLook look()
{
    toolkit::MiniWindowLook look;
    look.formName = QStringLiteral("Form17");
    look.caption = QStringLiteral("Vellumax");
    look.title = QStringLiteral("VELLUMAX");
    look.fontName = settings::kDefaultFontName;
    look.titlePoints = 8.25;
    // The window colour of the desktop's scheme.
    look.background = QGuiApplication::palette().color(QPalette::Base);
    return look;
}

// Every hook captures the context by reference, so the context has to outlive the window that
// keeps these hooks.
toolkit::MiniWindowHooks mainProgramHooks(mainwindow::MainContext& context)
{
    toolkit::MiniWindowHooks hooks;
    hooks.iconHidden = [&context] { return context.state.HideIcon == platform::kOn; };
    hooks.keptPlace = [&context] { return QPointF(context.state.MiniLeft, context.state.MiniTop); };
    // The place is kept in the state first and then written to the profile, top before left; write
    // failures are ignored, so the place still holds for this run.
    hooks.keepPlace = [&context](double left, double top) {
        context.state.MiniLeft = left;
        context.state.MiniTop = top;
        const platform::Profile& profile = context.services.profile;
        (void)settings::WriteVellumaxKey(profile, settings::kIcoTop, plainNumber(top));
        (void)settings::WriteVellumaxKey(profile, settings::kIcoLft, plainNumber(left));
    };
    hooks.changeNow = [&context] { context.ChangeWallpaper(); };
    hooks.emergencyWallpaper = [&context](bool previous) { context.ApplyEmergencyWallpaper(previous); };
    // Reports false when the context has no drop-watching hook set, and the drop hook does nothing
    // without a handler.
    hooks.dropsWatched = [&context] { return context.hooks.dropsWatched && context.hooks.dropsWatched(); };
    hooks.dropped = [&context](const QList<QUrl>& urls) {
        if (context.hooks.handleDroppedFiles)
            context.hooks.handleDroppedFiles(urls);
    };
    return hooks;
}

} // namespace

MiniWindow::MiniWindow(mainwindow::MainContext& context)
    : toolkit::MiniCountdownWindow(context.form1.ui(), context.form1, look(), mainProgramHooks(context))
{
}

} // namespace countdown
