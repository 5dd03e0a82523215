// SPDX-License-Identifier: MIT
#include "platform/textcodec.h"

#include <gtest/gtest.h>

namespace
{

TEST(TextCodec, Utf8IsTheAnsiCodePage)
{
    const QString text = QStringLiteral("ＭＳ ゴシック");
    EXPECT_EQ(platform::encodeAnsi(text), text.toUtf8());
    EXPECT_EQ(platform::decodeAnsi(text.toUtf8()), text);
    EXPECT_EQ(platform::decodeAnsi(QByteArray("\xEF\xBB\xBF") + "abc"), QStringLiteral("abc"));
}

TEST(TextCodec, InvalidUtf8IsReadAsCodePage932)
{
    // 表 (0x95 0x5C) and ソ (0x83 0x5C) carry a backslash byte; 髙 is a
    // vendor extension strict Shift_JIS lacks; ﾌｫﾝﾄ are half-width kana.
    const QByteArray sjis("\x95\x5C\x83\x5C\xFB\xFC\xCC\xAB\xDD\xC4");
    EXPECT_EQ(platform::decodeAnsi(sjis), QStringLiteral("表ソ髙ﾌｫﾝﾄ"));
    EXPECT_EQ(platform::encodeCp932(QStringLiteral("表ソ髙ﾌｫﾝﾄ")), sjis);
}

TEST(TextCodec, GarbageNeverFails)
{
    const QByteArray garbage("\x80\xFF\x81\x00\xFE", 5);
    const QString text = platform::decodeAnsi(garbage);
    EXPECT_FALSE(text.isEmpty());
}

} // namespace
