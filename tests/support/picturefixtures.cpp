// SPDX-License-Identifier: MIT
#include "picturefixtures.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

namespace testsupport
{

bool haveConvert() { return !QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty(); }

QByteArray convertPicture(const QStringList& arguments, const QString& output)
{
    // dir removes itself and everything convert wrote into it when it goes out of scope, so the
    // file is read before returning.
    QTemporaryDir dir;
    if (!haveConvert() || !dir.isValid())
        return {};
    // A "FORMAT:" prefix stays in front of the temporary path given to convert, as in "PNG:out"
    // becoming "PNG:<dir>/out". It is cut off again before the file is opened.
    const qsizetype colon = output.indexOf(u':');
    const QString path
        = colon < 0 ? dir.filePath(output) : output.left(colon + 1) + dir.filePath(output.mid(colon + 1));
    QProcess convert;
    convert.start(QStringLiteral("convert"), arguments + QStringList { path });
    // A timeout or a nonzero exit gives empty bytes.
    if (!convert.waitForFinished(30000) || convert.exitCode() != 0)
        return {};
    QFile file(colon < 0 ? path : path.mid(colon + 1));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray withExifOrientation(const QByteArray& jpeg, int orientation)
{
    // A big-endian TIFF block with one IFD holding the orientation.
    QByteArray tiff("MM\0*\0\0\0\x08\0\x01", 10);
    // The entry holds tag 0x0112, type 3 (SHORT) and count 1. The value is big-endian in the first
    // two bytes, so the orientation goes in the second.
    char entry[12] = { 0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, char(orientation), 0x00, 0x00 };
    tiff.append(entry, 12);
    // A next-IFD offset of zero ends the chain.
    tiff.append(QByteArray(4, '\0'));
    QByteArray segment("\xFF\xE1", 2);
    // The APP1 length counts its own two bytes, the six-byte "Exif" header and the TIFF block: 2 +
    // 6 + 26 = 34.
    const quint16 length = quint16(2 + 6 + tiff.size());
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    segment.append(QByteArray("Exif\0\0", 6)).append(tiff);
    // Inserting right after the two-byte SOI marker puts the block before every other segment.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace testsupport
