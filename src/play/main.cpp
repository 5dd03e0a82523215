// SPDX-License-Identifier: MIT
// vellumax-play FILE: plays one sound file to its end, then exits (0 when it
// played, 1 when the file cannot be played). The main program starts one for
// each sound, so the media framework's memory lives and dies with the sound.
// vellumax-play --probe FILE: prints "playing DURATION_MS" and exits 0 once
// the file plays, or "refused REASON" and exits 1; used by the tests, which
// have no sound device to listen on.
#include "wavewindow.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTextStream>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool probe = !arguments.isEmpty() && arguments.first() == QStringLiteral("--probe");
    if (probe)
        arguments.removeFirst();
    if (arguments.size() != 1) {
        QTextStream(stderr) << "usage: vellumax-play [--probe] FILE\n";
        return 2;
    }

    const QString file = arguments.first();
    // A WAVE file of 2 GiB or more is shown through a window the framework
    // copes with: it plays what fits instead of walking the file for
    // minutes. The window outlives the player that reads it.
    std::unique_ptr<WaveWindow> window;
    if (QFileInfo(file).size() > WaveWindow::kMaxShown)
        window = WaveWindow::open(file);

    QTextStream out(stdout);
    QMediaPlayer player;
    QAudioOutput output;
    player.setAudioOutput(&output);
    bool reported = false;
    auto finish = [&](int code, const QString& line) {
        if (reported)
            return;
        reported = true;
        if (probe)
            out << line << Qt::endl;
        app.exit(code);
    };
    QObject::connect(&player, &QMediaPlayer::errorOccurred,
        [&](QMediaPlayer::Error, const QString& reason) { finish(1, QStringLiteral("refused ") + reason); });
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, [&](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia)
            finish(1, QStringLiteral("refused invalid media"));
        else if (status == QMediaPlayer::EndOfMedia)
            finish(0, QStringLiteral("playing %1").arg(player.duration()));
    });
    if (probe) {
        // Playing with a known length: the decoder took the file.
        auto check = [&] {
            if (player.playbackState() == QMediaPlayer::PlayingState && player.duration() > 0)
                finish(0, QStringLiteral("playing %1").arg(player.duration()));
        };
        QObject::connect(&player, &QMediaPlayer::playbackStateChanged, check);
        QObject::connect(&player, &QMediaPlayer::durationChanged, check);
        QObject::connect(&player, &QMediaPlayer::positionChanged, check);
    }
    if (window)
        player.setSourceDevice(window.get(), QUrl::fromLocalFile(file));
    else
        player.setSource(QUrl::fromLocalFile(file));
    player.play();
    const int code = app.exec();
    // The media framework's threads may still be taking the pipeline apart
    // and call back into a player being destroyed; a player has nothing to
    // keep, so it ends here instead of racing them.
    out.flush();
    std::fflush(stdout);
    std::_Exit(code);
}
