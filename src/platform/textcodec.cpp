// SPDX-License-Identifier: MIT
#include "textcodec.h"

#include <cerrno>
#include <iconv.h>
#include <memory>

namespace platform
{

namespace
{

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

// One conversion through glibc's iconv; invalid input becomes a
// replacement character (or '?' towards code page 932) and conversion
// goes on, so a damaged file still loads.
QByteArray convert(const char* to, const char* from, const QByteArray& in, const QByteArray& replacement)
{
    iconv_t raw = iconv_open(to, from);
    if (raw == reinterpret_cast<iconv_t>(-1))
        return {};
    std::unique_ptr<void, IconvCloser> cd(raw);
    QByteArray out;
    out.reserve(in.size() * 3 / 2 + 16);
    char buffer[4096];
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t r = iconv(raw, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<qsizetype>(dst - buffer));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: skip one byte of bad input.
            out.append(replacement);
            ++src;
            --srcLeft;
            iconv(raw, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

} // namespace

// Checked in place: a file of many megabytes is not decoded to find out.
bool isValidUtf8(const QByteArray& bytes) { return QByteArrayView(bytes).isValidUtf8(); }

QString decodeCp932(const QByteArray& bytes)
{
    return QString::fromUtf8(convert("UTF-8", "CP932", bytes, QByteArray("\xEF\xBF\xBD")));
}

QByteArray encodeCp932(const QString& text) { return convert("CP932", "UTF-8", text.toUtf8(), QByteArray("?")); }

QString decodeAnsi(const QByteArray& bytes)
{
    QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    if (isValidUtf8(body))
        return QString::fromUtf8(body);
    return decodeCp932(body);
}

QByteArray encodeAnsi(const QString& text) { return text.toUtf8(); }

} // namespace platform
