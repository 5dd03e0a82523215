// SPDX-License-Identifier: MIT
#pragma once

#include "platform/desktopbackend.h"

#include <QFile>
#include <QList>

namespace fakes
{

// A desktop that records what it was given instead of showing it.
class FakeDesktopBackend final : public platform::DesktopBackend
{
public:
    struct Shown {
        QImage screen;
        bool tiled = false;
        QPoint tileOrigin;
        QString freshPath;
        QByteArray freshBytes; // the fresh file's contents when it was handed over
        QList<platform::DesktopMonitor> monitors;
    };

    QString name() const override { return QStringLiteral("fake"); }
    bool readsFile() const override { return readsFiles; }
    bool showsWithoutFile() const override { return pixelsOnly; }
    QSize screenSize() const override { return size; }
    QList<platform::DesktopMonitor> monitors() const override { return monitorList; }
    platform::Status show(const platform::DesktopPicture& picture) override
    {
        Shown s;
        s.screen = picture.screen->copy();
        s.tiled = picture.tile != nullptr;
        s.tileOrigin = picture.tileOrigin;
        s.freshPath = picture.freshPath;
        s.monitors = picture.monitors;
        QFile f(picture.freshPath);
        if (!picture.freshPath.isEmpty() && f.open(QIODevice::ReadOnly))
            s.freshBytes = f.readAll();
        shown.append(s);
        if (!failure.isEmpty())
            return platform::fail(failure);
        return {};
    }
    platform::Status setScreenSaver(int timeoutSeconds) override
    {
        saverTimeouts.append(timeoutSeconds);
        if (!saverFailure.isEmpty())
            return platform::fail(saverFailure);
        return {};
    }

    QSize size { 64, 48 };
    QList<platform::DesktopMonitor> monitorList; // empty: one covering the screen
    bool readsFiles = false;
    bool pixelsOnly = false; // like the X root window: desktop.png may follow
    QString failure; // show() fails with this when not empty
    QList<Shown> shown;
    QList<int> saverTimeouts;
    QString saverFailure; // setScreenSaver() fails with this when not empty
};

} // namespace fakes
