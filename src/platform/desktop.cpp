// SPDX-License-Identifier: MIT
#include "desktop.h"

#include "atomicfile.h"
#include "desktopbackend.h"
#include "dosworld.h"
#include "fastpng.h"
#include "imagememory.h"
#include "leadingnumber.h"
#include "profile.h"
#include "registry.h"
#include "registrystrings.h"
#include "sharedkeys.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include <unistd.h>

namespace platform
{

namespace
{

// Used only when neither the backend nor Qt's primary screen reports a size.
constexpr QSize kFallbackScreen(1024, 768);
// Fresh pictures kept for desktops that cache by file name.
constexpr int kFreshKept = 2;

} // namespace

// Keeps references to all four collaborators, so they must outlive this object.
HostDesktop::HostDesktop(const DosWorld& world, const Profile& profile, Registry& registry, DesktopBackend& backend)
    : m_world(world)
    , m_profile(profile)
    , m_registry(registry)
    , m_backend(backend)
{
}

// Waits for any background picture write still running, so that thread never outlives the members
// it uses; its result is dropped.
HostDesktop::~HostDesktop() { (void)finishPictureFile(); }

// Joins the writer thread if one runs and hands back its status, resetting the stored one so that
// each write failure is reported once.
Status HostDesktop::finishPictureFile()
{
    if (m_fileWriter.joinable())
        m_fileWriter.join();
    return std::exchange(m_fileWritten, Status());
}

QString HostDesktop::picturePath() const { return m_world.prefixRoot() + QStringLiteral("/desktop.png"); }

bool HostDesktop::SystemParametersInfoA(
    std::uint32_t action, std::uint32_t param, const QString& text, std::uint32_t flags)
{
    // Each call starts with a cleared error and failure kind, so lastError describes this call
    // only.
    m_lastError.clear();
    m_lastFailure = DesktopFailure::None;
    switch (action) {
    case SPI_SETDESKWALLPAPER:
        return setWallpaper(text, flags);
    case SPI_SETDESKPATTERN:
        return setPattern(text, flags);
    case SPI_SETSCREENSAVETIMEOUT:
        // A parameter above the int range is clamped to its maximum instead of turning negative.
        return setScreenSaverTimeout(int(std::min<std::uint32_t>(param, 0x7fffffff)), flags);
    case SPI_SETSCREENSAVEACTIVE:
        return setScreenSaverActive(param != 0, flags);
    default:
        return failWith(QStringLiteral("SystemParametersInfoA: action %1 is not supported").arg(action));
    }
}

// Forgets the cached wallpaper and pattern so that redraw reads them from the stores again. Values
// set without being recorded exist only in memory, so they are kept.
bool HostDesktop::redrawCurrent()
{
    m_lastError.clear();
    m_lastFailure = DesktopFailure::None;
    if (!m_wallpaperUnrecorded)
        m_wallpaper.reset();
    if (!m_patternUnrecorded)
        m_pattern.reset();
    return redraw();
}

bool HostDesktop::failWith(const QString& message, DesktopFailure failure)
{
    m_lastError = message;
    m_lastFailure = failure;
    return false;
}

bool HostDesktop::setWallpaper(const QString& path, std::uint32_t flags)
{
    m_wallpaper = path;
    QString recordError;
    if (flags & SPIF_UPDATEINIFILE) {
        // One store: the registry value is mirrored into WIN.INI [Desktop].
        if (!writeDesktopValue(QStringLiteral("Wallpaper"), path))
            recordError = m_lastError;
    }
    // The value counts as unrecorded when it was not meant to be stored or storing failed, and
    // redrawCurrent then keeps it instead of reading the store.
    m_wallpaperUnrecorded = !(flags & SPIF_UPDATEINIFILE) || !recordError.isEmpty();
    const bool drawn = redraw();
    // The desktop is still drawn after a failed record. If drawing worked, the failure is a Record
    // one; otherwise both messages are joined.
    if (!recordError.isEmpty())
        return drawn ? failWith(recordError, DesktopFailure::Record)
                     : failWith(recordError + QStringLiteral("; ") + m_lastError);
    return drawn;
}

bool HostDesktop::setPattern(const QString& pattern, std::uint32_t flags)
{
    m_pattern = pattern;
    QString recordError;
    if (flags & SPIF_UPDATEINIFILE) {
        Status s = m_profile.WriteProfileStringA(QStringLiteral("Desktop"), QStringLiteral("Pattern"), pattern);
        if (!s)
            recordError = s.error();
    }
    m_patternUnrecorded = !(flags & SPIF_UPDATEINIFILE) || !recordError.isEmpty();
    const bool drawn = redraw();
    if (!recordError.isEmpty())
        return drawn ? failWith(recordError, DesktopFailure::Record)
                     : failWith(recordError + QStringLiteral("; ") + m_lastError);
    return drawn;
}

bool HostDesktop::setScreenSaverTimeout(int seconds, std::uint32_t flags)
{
    m_saverTimeout = seconds;
    if ((flags & SPIF_UPDATEINIFILE)
        && !writeDesktopValue(QStringLiteral("ScreenSaveTimeOut"), QString::number(seconds)))
        return false;
    // The active flag is read from the registry once and then cached; while the saver is off, the
    // timeout is only remembered.
    if (!m_saverActive)
        m_saverActive = leadingInteger(readDesktopValue(QStringLiteral("ScreenSaveActive"))) != 0;
    if (!*m_saverActive)
        return true; // kept for when the saver is switched on
    Status s = m_backend.setScreenSaver(seconds);
    return s ? true : failWith(s.error());
}

bool HostDesktop::setScreenSaverActive(bool active, std::uint32_t flags)
{
    m_saverActive = active;
    if ((flags & SPIF_UPDATEINIFILE)
        && !writeDesktopValue(QStringLiteral("ScreenSaveActive"), active ? QStringLiteral("1") : QStringLiteral("0")))
        return false;
    // With no timeout known yet, the stored one is used; a blank value means 600 seconds.
    if (!m_saverTimeout) {
        const QString stored = readDesktopValue(QStringLiteral("ScreenSaveTimeOut"));
        m_saverTimeout = stored.trimmed().isEmpty() ? 600 : int(leadingInteger(stored, 0, 0x7fffffff));
    }
    // Switching the saver off reaches the backend as a timeout of 0.
    Status s = m_backend.setScreenSaver(active ? *m_saverTimeout : 0);
    return s ? true : failWith(s.error());
}

bool HostDesktop::redraw()
{
    // The last change's file is written from the buffers this one reuses.
    const Status previousFile = finishPictureFile();
    // Cached values win; only a wallpaper or pattern that is still unset is read from the stores.
    if (!m_wallpaper)
        m_wallpaper = readDesktopValue(QStringLiteral("Wallpaper"));
    if (!m_pattern)
        m_pattern = readProfile(QStringLiteral("Desktop"), QStringLiteral("Pattern"));

    DesktopLook look;
    // Colours that are missing or cannot be parsed fall back to a teal background and a black
    // pattern colour.
    look.background = parseProfileColour(readProfile(QStringLiteral("colors"), QStringLiteral("Background")))
                          .value_or(qRgb(0, 128, 128));
    look.patternColour = parseProfileColour(readProfile(QStringLiteral("colors"), QStringLiteral("WindowText")))
                             .value_or(qRgb(0, 0, 0));
    look.pattern = parsePattern(*m_pattern);
    // TileWallPaper wins over WallpaperStyle 2 (stretch); any other combination centres the
    // picture.
    const bool tiled = leadingInteger(readDesktopValue(QStringLiteral("TileWallPaper"))) != 0;
    const bool stretched = leadingInteger(readDesktopValue(QStringLiteral("WallpaperStyle"))) == 2;
    look.placement
        = tiled ? WallpaperPlacement::Tile : (stretched ? WallpaperPlacement::Stretch : WallpaperPlacement::Centre);
    // Both origin coordinates are clamped to the signed 16-bit range.
    look.origin = QPoint(int(leadingInteger(readDesktopValue(QStringLiteral("WallpaperOriginX")), -32768, 32767)),
        int(leadingInteger(readDesktopValue(QStringLiteral("WallpaperOriginY")), -32768, 32767)));

    // The screen may share the picture's pixels (see below); let go of them
    // so the decoder can reuse its buffer instead of copying it.
    if (!m_screen.isNull() && m_screen.constBits() == m_picture.constBits())
        m_screen = QImage();

    // The screen size comes from the backend, then from Qt's primary screen, then from
    // kFallbackScreen.
    QSize size = m_backend.screenSize();
    if (size.isEmpty() && qGuiApp != nullptr && QGuiApplication::primaryScreen() != nullptr)
        size = QGuiApplication::primaryScreen()->size();
    if (size.isEmpty())
        size = kFallbackScreen;
    const QList<DesktopMonitor> monitors = visibleMonitors(m_backend.monitors(), size);
    QList<QRect> areas;
    for (const DesktopMonitor& m : monitors)
        areas.append(m.rect);
    // The whole screen counts as covered only when a single monitor spans exactly the screen's
    // rectangle.
    const bool wholeScreen = areas.size() == 1 && areas.front() == QRect(QPoint(0, 0), size);
    // Monitors of one size show the same part of a centred picture.
    const bool sameSizes
        = std::all_of(areas.begin(), areas.end(), [&](const QRect& r) { return r.size() == areas.front().size(); });
    QString pictureError;
    bool hasPicture = false;
    // Centred on the monitors' middles, only what shows of a larger picture
    // is read and decoded.
    const bool centred = look.placement == WallpaperPlacement::Centre && look.origin == QPoint(0, 0) && sameSizes;
    // Stretched onto monitors of one size, a large picture may be decoded
    // at that size straight away.
    const bool stretchedAlike = look.placement == WallpaperPlacement::Stretch && sameSizes;
    // All formats are on unless the setting is the off value.
    m_decoder.setAllFormats(readProfile(kVellumaxSection, kAllFormats).trimmed() != kOff);
    m_decoder.setBackground(look.background);
    if (!isNoWallpaper(*m_wallpaper)) {
        Result<QString> host = m_world.toHost(*m_wallpaper);
        // The decoding depends on placement. Centred with origin 0,0 on monitors of equal size,
        // only the visible middle is read; stretched onto equal sizes, the picture is decoded at
        // the target size; anything else is decoded whole. A path that cannot be mapped to the
        // host becomes the decode error.
        Status decoded = !host ? Status(fail(host.error()))
            : centred          ? m_decoder.decodeFileCentred(*host, areas.front().size(), m_picture)
            : stretchedAlike   ? m_decoder.decodeFileStretched(*host, areas.front().size(), m_picture)
                               : m_decoder.decodeFile(*host, m_picture);
        if (decoded)
            hasPicture = true;
        else
            pictureError
                = QStringLiteral("the wallpaper \"%1\" cannot be shown: %2").arg(*m_wallpaper, decoded.error());
    }

    // The picture is the screen itself only when it is exactly screen-sized, it fills a single
    // whole-screen monitor or is tiled, and it starts from the corner (a stretch ignores the
    // origin). m_screen then shares m_picture's pixels and nothing is composed.
    const bool covers = hasPicture && m_picture.size() == size
        && (wholeScreen || look.placement == WallpaperPlacement::Tile)
        && (look.placement == WallpaperPlacement::Stretch || look.origin == QPoint(0, 0));
    if (covers) {
        // A screen-sized picture centred, stretched or tiled from the corner
        // is the desktop as it is.
        m_screen = m_picture;
    } else {
        // The screen buffer is reused when its size and format match; a failed allocation refuses
        // the change.
        if (m_screen.size() != size || m_screen.format() != QImage::Format_RGB32) {
            m_screen = allocateImage(size, QImage::Format_RGB32);
            if (m_screen.isNull()) {
                m_showing = kChangeRefused;
                return failWith(
                    QStringLiteral("not enough memory for a %1 x %2 desktop").arg(size.width()).arg(size.height()));
            }
        }
        composeDesktop(look, hasPicture ? m_picture : QImage(), m_screen, areas);
    }

    DesktopPicture picture;
    picture.screen = &m_screen;
    picture.monitors = monitors;
    picture.pngPath = picturePath();
    // A tiled picture that does not cover the screen goes to the backend too, with its origin.
    if (hasPicture && look.placement == WallpaperPlacement::Tile && !covers) {
        picture.tile = &m_picture;
        picture.tileOrigin = look.origin;
    }
    Status written;
    Status shown;
    // A backend that reads the file gets it written first, under a fresh name. One that needs no
    // file is shown at once while a thread writes, and that thread is joined at the next redraw or
    // on destruction. Any other backend is shown while a thread writes, and that thread is joined
    // before going on.
    if (m_backend.readsFile()) {
        written = writePicture();
        if (written) {
            picture.freshPath = freshPictureName();
            if (picture.freshPath.isEmpty())
                written = fail(QStringLiteral("cannot make a fresh copy of %1").arg(picture.pngPath));
            else
                shown = m_backend.show(picture);
        }
    } else if (m_backend.showsWithoutFile()) {
        // The desktop needs only the pixels: the file follows, and the
        // change does not wait for it.
        m_fileWriter = std::thread([this] { m_fileWritten = writePicture(); });
        // The thread reads m_screen; redraw changes m_screen only after finishPictureFile has
        // joined this thread.
        shown = m_backend.show(picture);
    } else {
        // The backend takes pixels: write the file meanwhile.
        std::thread writer([&] { written = writePicture(); });
        shown = m_backend.show(picture);
        // Joining here keeps the lambda's reference to the local written valid.
        writer.join();
    }

    // A refused show is Hidden when the backend reports the picture as hidden, else Refused. A
    // shown change still counts as refused when a backend that reads the file got none.
    if (!shown)
        m_showing = m_backend.lastShowHidden() ? kChangeHidden : kChangeRefused;
    else
        m_showing = (!written && m_backend.readsFile()) ? kChangeRefused : kChangeShown;

    QStringList errors;
    if (!previousFile)
        errors.append(QStringLiteral("the previous picture was not kept: %1").arg(previousFile.error()));
    if (!pictureError.isEmpty())
        errors.append(pictureError);
    if (!written)
        errors.append(written.error());
    if (!shown)
        errors.append(
            QStringLiteral("the %1 desktop did not take the picture: %2").arg(m_backend.name(), shown.error()));
    if (!errors.isEmpty()) {
        // The failure kind is Picture only when writing, showing and the previous file all
        // succeeded, as when the wallpaper alone could not be decoded.
        const bool onlyThePicture = written && shown && previousFile;
        return failWith(
            errors.join(QStringLiteral("; ")), onlyThePicture ? DesktopFailure::Picture : DesktopFailure::Service);
    }
    return true;
}

Status HostDesktop::writePicture()
{
    const QString target = picturePath();
    // Leftovers of a writer killed before its rename go first.
    Result<ReplacingFile> replacing = ReplacingFile::create(target);
    if (!replacing)
        return fail(replacing.error());
    QFile file;
    // Qt writes through ReplacingFile's descriptor without closing it; the descriptor stays with
    // ReplacingFile.
    if (!file.open(replacing->fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return fail(QStringLiteral("%1: %2").arg(target, file.errorString()));
    // Stored, not compressed: the file is rewritten at every change.
    Status written = writeFastPng(m_screen, file);
    if (!written)
        return fail(QStringLiteral("%1: %2").arg(target, written.error()));
    // Buffered bytes must reach the descriptor before commit puts the file in place.
    if (!file.flush())
        return fail(QStringLiteral("%1: %2").arg(target, file.errorString()));
    file.close();
    // Composed again at the next change: not worth a wait for the disk.
    return replacing.value().commit(ReplacingFile::Durability::Replaceable);
}

QString HostDesktop::freshPictureName()
{
    const QString root = m_world.prefixRoot();
    // Time first, then a count of this process's pictures: name order is
    // age order, which the pruning below relies on, even for two changes
    // within one millisecond.
    static std::atomic<unsigned int> made { 0 };
    // Names look like desktop-<15-digit milliseconds>-<6-digit count>-<pid>.png. The zero padding
    // makes name order follow time order, and the count wraps at a million.
    const QString name = QStringLiteral("desktop-%1-%2-%3.png")
                             .arg(QDateTime::currentMSecsSinceEpoch(), 15, 10, QLatin1Char('0'))
                             .arg(made++ % 1000000u, 6, 10, QLatin1Char('0'))
                             .arg(::getpid());
    const QString fresh = root + u'/' + name;
    // An old file of the same name is removed first, because link fails when its target exists.
    QFile::remove(fresh);
    // A hard link costs nothing; desktop.png is later replaced by a rename,
    // so the link keeps this picture.
    if (::link(QFile::encodeName(picturePath()).constData(), QFile::encodeName(fresh).constData()) != 0
        && !QFile::copy(picturePath(), fresh))
        return {};
    // A change's pictures (the fresh file and the monitors' pieces a backend
    // wrote beside it, "<stem>-m<n>.png") go together.
    auto stemOf = [](const QString& file) { return file.section(u'-', 0, 3).section(u'.', 0, 0); };
    // The list comes back sorted by name, so the stems below are collected in age order.
    const QStringList older = QDir(root).entryList({ QStringLiteral("desktop-*.png") }, QDir::Files, QDir::Name);
    // A stem groups a fresh file with its monitor pieces: "desktop-T-N-P-m1.png" and
    // "desktop-T-N-P.png" share the stem "desktop-T-N-P".
    QStringList stems;
    for (const QString& file : older)
        if (!stems.contains(stemOf(file)))
            stems.append(stemOf(file));
    stems.sort();
    // Only the kFreshKept newest stems survive. Every older group is deleted, except the stem just
    // made, which stays even if pruning would count it out.
    const QStringList kept = stems.mid(std::max<qsizetype>(0, stems.size() - kFreshKept));
    for (const QString& file : older)
        if (!kept.contains(stemOf(file)) && stemOf(file) != stemOf(name))
            QFile::remove(root + u'/' + file);
    return fresh;
}

QString HostDesktop::readDesktopValue(const QString& name) const { return RegReadText(m_registry, kDesktopKey, name); }

// On failure the error, with the registry's own message, is recorded and false is returned.
bool HostDesktop::writeDesktopValue(const QString& name, const QString& value)
{
    if (!RegWriteString(m_registry, kDesktopKey, name, value))
        return failWith(QStringLiteral("cannot record %1\\%2: %3").arg(kDesktopKey, name, m_registry.lastError()));
    return true;
}

QString HostDesktop::readProfile(const QString& section, const QString& key) const
{
    // The profile call fills a 1024-character buffer and returns a count; only that many
    // characters are kept.
    QString buffer(1024, u' ');
    const std::uint32_t n = m_profile.GetProfileStringA(section, key, QString(), buffer, 1024);
    return buffer.left(n);
}

} // namespace platform
