// SPDX-License-Identifier: MIT
#include "clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace toolkit
{

namespace
{

// These two names are both the offered formats and the switch that picks the PNG or BMP encoder.
const QString kPng = QStringLiteral("image/png");
const QString kBmp = QStringLiteral("image/bmp");

// Encodes the picture for the format a paste asks for, once.
class PictureMimeData final : public QMimeData
{
public:
    PictureMimeData(QImage picture, QByteArray palette)
        : m_picture(std::move(picture))
        , m_palette(std::move(palette))
    {
    }

    // The palette format is listed only when palette bytes were given, so a paste never sees an
    // empty palette offer.
    QStringList formats() const override
    {
        QStringList list { kPng, kBmp };
        if (!m_palette.isEmpty())
            list.append(kPaletteMimeType);
        return list;
    }
    bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

protected:
    // Palette requests get the stored bytes. Qt's own image requests get the QImage unencoded. PNG
    // and BMP are encoded on the first request and kept in the mutable caches, so later pastes
    // reuse the same bytes.
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (mimeType == kPaletteMimeType)
            return m_palette.isEmpty() ? QVariant() : QVariant(m_palette);
        if (mimeType == QStringLiteral("application/x-qt-image") || type.id() == QMetaType::QImage)
            return m_picture;
        if (mimeType != kPng && mimeType != kBmp)
            return QMimeData::retrieveData(mimeType, type);
        QByteArray& cached = mimeType == kPng ? m_png : m_bmp;
        // An empty cache means nothing has been encoded yet. If saving fails, the cache stays
        // empty and the next request tries again.
        if (cached.isEmpty()) {
            QBuffer buffer(&cached);
            buffer.open(QIODevice::WriteOnly);
            m_picture.save(&buffer, mimeType == kPng ? "PNG" : "BMP");
        }
        return cached;
    }

private:
    QImage m_picture;
    QByteArray m_palette;
    mutable QByteArray m_png;
    mutable QByteArray m_bmp;
};

// Returns null when the application is only a QCoreApplication, as in a console test, because
// QGuiApplication::clipboard needs a GUI application.
QClipboard* clipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

bool Clipboard::putPicture(const QImage& picture, const QByteArray& palette)
{
    QClipboard* board = clipboard();
    if (board == nullptr || picture.isNull())
        return false;
    // setMimeData hands the offer over to the clipboard, so it is not deleted here.
    auto* offer = new PictureMimeData(picture, palette);
    board->setMimeData(offer);
    // Still our offer: no other program took the clipboard in between.
    return board->mimeData() == offer;
}

bool Clipboard::putPalette(const QByteArray& palette)
{
    QClipboard* board = clipboard();
    if (board == nullptr)
        return false;
    auto* offer = new QMimeData;
    offer->setData(kPaletteMimeType, palette);
    board->setMimeData(offer);
    return board->mimeData() == offer;
}

void Clipboard::clear()
{
    if (QClipboard* board = clipboard())
        board->clear();
}

// Each record is 4 + 4n bytes. For example, red and blue give 00 03 02 00, then FF 00 00 00 and 00
// 00 FF 00: twelve bytes in all.
QByteArray Clipboard::paletteRecord(const QList<QRgb>& colours)
{
    QByteArray record;
    const auto put16 = [&record](int value) {
        record.append(static_cast<char>(value & 0xff));
        record.append(static_cast<char>((value >> 8) & 0xff));
    };
    put16(0x0300);
    put16(static_cast<int>(colours.size()));
    for (const QRgb colour : colours) {
        record.append(static_cast<char>(qRed(colour)));
        record.append(static_cast<char>(qGreen(colour)));
        record.append(static_cast<char>(qBlue(colour)));
        // The flags byte is always written as zero.
        record.append('\0');
    }
    return record;
}

} // namespace toolkit
