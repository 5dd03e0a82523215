// SPDX-License-Identifier: MIT
#include "engine.h"

#include "mainwindow/context.h"
#include "sourcemodes.h"
#include "wallpaperengine.h"

namespace engine
{

void connect(mainwindow::MainContext& context)
{
    // Owned by the main window, whose controls call it.
    auto* wallpapers = new WallpaperEngine(context);
    mainwindow::Form1& form1 = context.form1;
    form1.Command1->onClick = [wallpapers] { wallpapers->Command1_Click(); };
    form1.Check1->onClick = [wallpapers] { wallpapers->Check1_Click(); };
    form1.Command14->onClick = [wallpapers] { wallpapers->Command14_Click(); };
    auto* modes = new SourceModes(context, *wallpapers);
    // Parented to the engine, so it goes with it, and the Option1 lambda's pointer stays valid as
    // long as the engine does.
    modes->setParent(wallpapers);
    form1.Option1.onClick = [modes](int index) { modes->Option1_Click(index); };
    form1.Check2->onClick = [wallpapers] { wallpapers->Check2_Click(); };
    // These hooks let the rest of the program reach the engine through the context alone.
    context.hooks.ChangeWallpaper = [wallpapers] { wallpapers->ChangeWallpaper(); };
    context.hooks.ApplyEmergencyWallpaper
        = [wallpapers](bool restore) { wallpapers->ApplyEmergencyWallpaper(restore); };
    context.hooks.applyPicture = [wallpapers](const mainwindow::Picture& picture, mainwindow::ApplyCaller caller) {
        return wallpapers->applyPicture(picture, caller);
    };
}

} // namespace engine
