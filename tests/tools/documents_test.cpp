// SPDX-License-Identifier: MIT
// The documents that ship beside the programs: DOS text of our own, in step
// with the README.
#include "platform/desktopbackend.h"
#include "support/qtgtest.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <gtest/gtest.h>

namespace
{

// The three shipped documents, each read from programdir in the source tree; adding a file here
// subjects it to the DOS-text checks below.
const QStringList kDocuments
    = { QStringLiteral("VELLUMAX.DOC"), QStringLiteral("VELLUMAX.HIS"), QStringLiteral("VMX_LZH.DOC") };

QByteArray sourceFile(const QString& relativePath)
{
    // The path is fixed at build time by VELLUMAX_SOURCE_DIR, so the test reads the checked-in
    // documents rather than installed copies.
    QFile f(QStringLiteral(VELLUMAX_SOURCE_DIR "/") + relativePath);
    // A missing or unreadable file yields an empty array, which each caller turns into a failed
    // assertion instead of a crash.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Columns on a text screen: full-width characters take two, half-width
// katakana and everything below U+1100 one. Counted generously: a character
// of ambiguous width counts two.
int columns(const QString& line)
{
    int n = 0;
    // toUcs4 yields whole code points, so a character outside the BMP counts once (as two columns)
    // rather than once per surrogate. Example: "海 1" gives 2 + 1 + 1 = 4, and half-width "ｸ"
    // (U+FF78) gives 1.
    for (const char32_t c : line.toUcs4())
        n += (c < 0x1100 || (c >= 0xFF61 && c <= 0xFFDC) || (c >= 0xFFE8 && c <= 0xFFEE)) ? 1 : 2;
    return n;
}

TEST(Documents, DosTextOfAtMost78Columns)
{
    for (const QString& name : kDocuments) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = sourceFile(QStringLiteral("programdir/") + name);
        ASSERT_FALSE(bytes.isEmpty());
        // The three bytes of a UTF-8 byte-order mark.
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        // hasError reports any invalid sequence met by the decode just above; it must be read
        // after that call.
        ASSERT_FALSE(utf8.hasError()) << "not UTF-8";
        ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n"))) << "the last line is ended";
        // Chopping the final CRLF first keeps split from producing an empty trailing line; a line
        // numbered i + 1 in messages is then the file's own line number.
        const QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
        for (int i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            // The split was on CRLF pairs only, so any CR or LF still inside a line is a lone one.
            EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n')) << "line " << i + 1 << ": a bare CR or LF";
            EXPECT_FALSE(line.contains(u'\t')) << "line " << i + 1 << ": a tab";
            EXPECT_LE(columns(line), 78) << "line " << i + 1 << ": " << line.toStdString();
        }
    }
}

// What a user reads in the README and in VELLUMAX.DOC agrees on these.
TEST(Documents, ReadmeAndDocumentNameTheSameFacts)
{
    const QString readme = QString::fromUtf8(sourceFile(QStringLiteral("README.md")));
    const QString doc = QString::fromUtf8(sourceFile(QStringLiteral("programdir/VELLUMAX.DOC")));
    ASSERT_FALSE(readme.isEmpty());
    ASSERT_FALSE(doc.isEmpty());
    QStringList facts = { QStringLiteral("bash scripts/run.sh"), QStringLiteral("bash scripts/test.sh"),
        QStringLiteral("bash scripts/install.sh"), QStringLiteral("C:\\VELLUMAX\\"), QStringLiteral("~/.local/bin"),
        QStringLiteral("VELLUMAX_PREFIX"), QStringLiteral("~/.local/share/vellumax"),
        QStringLiteral("$XDG_DATA_HOME/vellumax"), QStringLiteral("dosdevices/c:"), QStringLiteral("dosdevices/z:"),
        QStringLiteral("ln -s ~/Pictures dosdevices/p:"), QStringLiteral("WIN.INI"), QStringLiteral("user.reg"),
        QStringLiteral("user.vellumax.dosattrib"), QStringLiteral("desktop.png"), QStringLiteral("VELLUMAX_DESKTOP"),
        QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("VELLUMAX.HIS"), QStringLiteral("VMX_LZH.DOC"),
        QStringLiteral("ﾍﾙﾌﾟ"), QStringLiteral("確認"), QStringLiteral("AllFormats") };
    // Every desktop backend name is a fact too, so adding a backend requires naming it in both
    // documents.
    for (const QString& name : platform::desktopBackendNames())
        facts << name;
    for (const QString& fact : facts) {
        // The fact must not touch a word character or hyphen on either side, so "WIN.INI" does not
        // match inside a longer name; escape makes dots, backslashes and "$" literal.
        const QRegularExpression word(
            QStringLiteral("(?<![\\w-])") + QRegularExpression::escape(fact) + QStringLiteral("(?![\\w-])"));
        EXPECT_TRUE(readme.contains(word)) << "README.md lacks " << fact.toStdString();
        EXPECT_TRUE(doc.contains(word)) << "VELLUMAX.DOC lacks " << fact.toStdString();
    }
}

TEST(Documents, TheLzhHowToNamesTheLibrary)
{
    // A missing file decodes to an empty string and both expectations fail.
    const QString howTo = QString::fromUtf8(sourceFile(QStringLiteral("programdir/VMX_LZH.DOC")));
    EXPECT_TRUE(howTo.contains(QStringLiteral("UNLHA32.DLL")));
    EXPECT_TRUE(howTo.contains(QStringLiteral("C:\\WINDOWS\\SYSTEM32\\")));
}

} // namespace
