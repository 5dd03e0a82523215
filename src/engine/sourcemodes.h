// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

namespace mainwindow
{
class MainContext;
}

namespace engine
{

class WallpaperEngine;

// The three places wallpapers come from, switched with Option1: every
// bitmap of a directory, the wallpaper list, every member of the LZH
// archives of a directory. A switch rearranges the window's left column,
// restarts the countdown and selects in the new source what the desktop
// shows now; under start-up it also puts an archive picture back.
class SourceModes final : public QObject
{
    Q_OBJECT
public:
    SourceModes(mainwindow::MainContext& context, WallpaperEngine& wallpapers);

    void Option1_Click(int index);

private:
    void switchToList();
    void switchToArchives(const QString& tile);
    void switchToDirectory(const QString& tile);
    // At start-up, with the picture written through to WIN.INI, the member
    // found is extracted and shown again.
    void restoreAtStartup();

    mainwindow::MainContext& m_context;
    WallpaperEngine& m_wallpapers;
};

} // namespace engine
