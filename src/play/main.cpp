// SPDX-License-Identifier: MIT
// vellumax-play FILE: plays one sound file to its end, then exits (0 when it
// played, 1 when the file cannot be played). The main program starts one for
// each sound, so the media framework's memory lives and dies with the sound.
// vellumax-play --probe FILE: prints "playing DURATION_MS" and exits 0 once
// the file plays, or "refused REASON" and exits 1; used by the tests, which
// have no sound device to listen on.
#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QTextStream>
#include <QUrl>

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
    player.setSource(QUrl::fromLocalFile(arguments.first()));
    player.play();
    return app.exec();
}
