// SPDX-License-Identifier: MIT
#include "picturedecoder.h"

#include "atomicfile.h"
#include "imagememory.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

// Qt's limit counts megabytes of decoded image: a largest bitmap's worth.
constexpr int kAllocationLimitMiB = int(BitmapDecoder::kMaxPixels * 4 / (1024 * 1024));

// Gives the format name passed to QImageReader so that the reader does not guess the format.
// Bitmap and Unknown give null, but decode() sends those to BitmapDecoder and never to
// decodeOther().
const char* readerFormat(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Jpeg:
        return "jpeg";
    case PictureFormat::Png:
        return "png";
    case PictureFormat::Gif:
        return "gif";
    case PictureFormat::Webp:
        return "webp";
    case PictureFormat::Tiff:
        return "tiff";
    case PictureFormat::Bitmap:
    case PictureFormat::Unknown:
        break;
    }
    return nullptr;
}

// The first bytes of a regular host file, read (not mapped); empty when it
// cannot be read. A pipe or device is not waited on.
QByteArray headOf(const QString& hostPath)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO. Anything that is not a regular file is
    // then rejected by fstat, which leaves got at -1 and the head empty.
    const int fd = ::open(QFile::encodeName(hostPath).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    // Twelve bytes cover pictureFormatOf's longest test, which is "RIFF", the size and "WEBP".
    QByteArray head(12, '\0');
    struct stat st {
    };
    ssize_t got = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        do
            got = ::pread(fd, head.data(), size_t(head.size()), 0);
        while (got < 0 && errno == EINTR);
    }
    ::close(fd);
    // A short file keeps only the bytes actually read. A failed read gives an empty head, which
    // pictureFormatOf calls Unknown.
    head.truncate(std::max<qsizetype>(got, 0));
    return head;
}

// The first stored pixel that shows when a picture is centred on a screen. For example, a 1000
// pixel picture on an 800 pixel screen gives -(-200/2) = 100. A 801 pixel picture gives 0, because
// -1/2 truncates toward zero. A picture that is not larger than the screen gives 0.
int firstShown(int picture, int screen) { return picture > screen ? -((screen - picture) / 2) : 0; }

// The reader sets this flag for the EXIF orientations that swap width and height.
bool turnsQuarter(QImageIOHandler::Transformations t) { return t.testFlag(QImageIOHandler::TransformationRotate90); }

// `picture` as RGB32, its transparent pixels composed over `background`.
QImage opaque(QImage picture, QRgb background)
{
    // Without alpha there is nothing to compose, so only the format is converted.
    if (!picture.hasAlphaChannel())
        return picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    const int br = qRed(background), bg = qGreen(background), bb = qBlue(background);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = line[x];
            const int a = qAlpha(c);
            if (a == 255) {
                continue;
            }
            // The blend is rounded. For example, alpha 128 with white over black gives (255*128 +
            // 127) / 255 = 128.
            const auto mix = [a](int front, int back) { return (front * a + back * (255 - a) + 127) / 255; };
            line[x] = qRgb(mix(qRed(c), br), mix(qGreen(c), bg), mix(qBlue(c), bb));
        }
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// QImageReader's allocation limit is set through a static call, so it applies to every reader in
// the process, not only this decoder's.
PictureDecoder::PictureDecoder() { QImageReader::setAllocationLimit(kAllocationLimitMiB); }

Status PictureDecoder::decodeFile(const QString& hostPath, QImage& into)
{
    return decode(hostPath, Fit::Whole, QSize(), into);
}

Status PictureDecoder::decodeFileCentred(const QString& hostPath, QSize screen, QImage& into)
{
    return decode(hostPath, Fit::Centred, screen, into);
}

Status PictureDecoder::decodeFileStretched(const QString& hostPath, QSize target, QImage& into)
{
    return decode(hostPath, Fit::Stretched, target, into);
}

Status PictureDecoder::decode(const QString& hostPath, Fit fit, QSize target, QImage& into)
{
    PictureFormat format = PictureFormat::Bitmap;
    // With all formats off the format stays Bitmap, so every file, whatever its bytes, goes to
    // BitmapDecoder.
    if (m_allFormats) {
        format = pictureFormatOf(headOf(hostPath));
        // Not a picture we know: the bitmap reader says why (no file, not a
        // bitmap, …) as it always has.
        if (format == PictureFormat::Unknown)
            format = PictureFormat::Bitmap;
    }
    if (format != PictureFormat::Bitmap)
        return decodeOther(hostPath, format, fit, target, into);
    // Whole and Stretched both take BitmapDecoder::decodeFile, so a stretched bitmap always comes
    // whole.
    return fit == Fit::Centred ? m_bitmaps.decodeFileCentred(hostPath, target, into)
                               : m_bitmaps.decodeFile(hostPath, into);
}

Status PictureDecoder::decodeOther(const QString& hostPath, PictureFormat format, Fit fit, QSize target, QImage& into)
{
    const auto failed = [&](const QString& reason) { return fail(QStringLiteral("%1: %2").arg(hostPath, reason)); };
    // Held only while decoding: a resident program keeps no file's bytes.
    QByteArray file;
    // readHostFile enforces the same byte limit as for bitmaps. Its failure status is returned
    // unchanged.
    if (Status read = readHostFile(hostPath, file, BitmapDecoder::kMaxFileBytes); !read)
        return read;
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, readerFormat(format));
    // With auto-transform on, the EXIF orientation is applied by read().
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return failed(QStringLiteral("no reader for this %1 picture").arg(QString::fromLatin1(readerFormat(format))));
    // The size comes from the header, so the side and pixel limits are checked before any pixel is
    // decoded.
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return failed(QStringLiteral("the picture's size cannot be read"));
    if (stored.width() > BitmapDecoder::kMaxSide || stored.height() > BitmapDecoder::kMaxSide
        || qint64(stored.width()) * stored.height() > BitmapDecoder::kMaxPixels)
        return failed(QStringLiteral("the picture is too large (%1 x %2)").arg(stored.width()).arg(stored.height()));
    const bool quarter = turnsQuarter(reader.transformation());
    const QSize shown = quarter ? stored.transposed() : stored;

    // Scaled decoding is used only when the shown picture is larger than the target in both
    // directions, so a picture is never decoded larger than it is stored.
    if (fit == Fit::Stretched && format == PictureFormat::Jpeg && !target.isEmpty() && shown.width() > target.width()
        && shown.height() > target.height()) {
        // The reader's size is before the turn.
        reader.setScaledSize(quarter ? target.transposed() : target);
    } else if (fit == Fit::Centred && !target.isEmpty() && !quarter
        && (stored.width() > target.width() || stored.height() > target.height())
        && reader.supportsOption(QImageIOHandler::ClipRect)
        && reader.transformation() == QImageIOHandler::TransformationNone) {
        // Example: a 1920x1200 picture on a 1024x768 screen gives the clip origin (448, 216) and
        // the cut 1024x768.
        const QSize cut(std::min(stored.width(), target.width()), std::min(stored.height(), target.height()));
        reader.setClipRect(QRect(
            QPoint(firstShown(stored.width(), target.width()), firstShown(stored.height(), target.height())), cut));
    }

    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        return failed(reader.errorString());
    // opaque() returns a null image when a conversion cannot allocate memory, and the check below
    // catches that.
    picture = opaque(std::move(picture), m_background);
    if (picture.isNull())
        return failed(QStringLiteral("not enough memory for the picture"));
    // This crop covers the cases where no clip rect was set, such as a turned picture or a reader
    // without ClipRect. A picture that was already clipped fits the target and skips the crop.
    if (fit == Fit::Centred && !target.isEmpty()
        && (picture.width() > target.width() || picture.height() > target.height()))
        picture
            = picture.copy(firstShown(picture.width(), target.width()), firstShown(picture.height(), target.height()),
                std::min(picture.width(), target.width()), std::min(picture.height(), target.height()));
    // into is assigned only on success, so on any error the caller's image is left as it was.
    into = std::move(picture);
    return {};
}

} // namespace platform
