// SPDX-License-Identifier: MIT
// Writes the programs' icons, drawn by the programs' own artwork code, into
// a hicolor icon theme folder: DIR/hicolor/NxN/apps/{vellumax,vmx_uty}.png
// (the folders made by the build).
//   vmx_render_icons DIR
#include "mainwindow/artwork.h"
#include "utility/utilityartwork.h"

#include <QGuiApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv)
{
    // Drawing needs no display; a build machine may have none.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vmx_render_icons DIR\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor/");
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        const QString apps = root + QStringLiteral("%1x%1/apps/").arg(size);
        const struct {
            const char* name;
            QImage image;
        } icons[] = { { "vellumax", programIconImage(size) }, { "vmx_uty", utility::utilityIconImage(size) } };
        for (const auto& icon : icons) {
            const QString file = apps + QLatin1String(icon.name) + QStringLiteral(".png");
            if (!icon.image.save(file, "PNG")) {
                std::fprintf(stderr, "vmx_render_icons: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
