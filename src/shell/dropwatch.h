// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace mainwindow
{
class MainContext;
}

namespace shell
{

// Pictures dropped while the main window is minimised become the
// wallpaper. The watch is on from the minimise (with drops enabled) until
// the restore; outside it, and while the countdown is held or a change
// runs, a drop is refused. Of several files only the first counts.
//
// On X11 a minimised window is unmapped and takes no drop; the windows that
// stay on screen meanwhile (the mini countdown window) hand their drops to
// the context's hook, which lands here.
class DropWatch final : public QObject
{
    Q_OBJECT
public:
    explicit DropWatch(mainwindow::MainContext& context);

    void WatchDroppedFiles();
    void stop();
    bool watching() const { return m_watching; }
    // One drop: the checks, the question, then the wallpaper and the mode.
    void handle(const QList<QUrl>& urls);

private:
    void refuse(const QString& message);
    bool readableBitmap(const QString& path, QString& reason) const;
    void apply(const QString& path, bool tiled);

    mainwindow::MainContext& m_context;
    bool m_watching = false;
};

} // namespace shell
