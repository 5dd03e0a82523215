// SPDX-License-Identifier: MIT
#include "platform/fontaliases.h"
#include "support/qtgtest.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace
{

TEST(FontAliases, WindowsNamesResolveToJapaneseFonts)
{
    // The test skips rather than fails when IPAGothic is absent, because the aliases would then
    // have no font to resolve to.
    if (!platform::fontFamilyExists(QStringLiteral("IPAGothic")))
        GTEST_SKIP() << "fonts-ipafont-gothic is not installed (scripts/setup.sh installs it)";
    // Aliases must be installed before the lookups below can see the Windows names.
    ASSERT_TRUE(platform::installFontAliases());
    // The last name is a lower-case full-width spelling, so matching is expected to ignore case
    // for full-width letters too, as 21 shows for ASCII.
    for (const char* name : { "ＭＳ ゴシック", "ＭＳ Ｐゴシック", "System", "ｍｓ ゴシック" })
        EXPECT_TRUE(platform::fontFamilyExists(QString::fromUtf8(name))) << name;
    EXPECT_TRUE(platform::fontFamilyExists(QStringLiteral("ipagothic")));
    // Unknown and empty names report false rather than falling back to some default family.
    EXPECT_FALSE(platform::fontFamilyExists(QStringLiteral("No Such Font 123")));
    EXPECT_FALSE(platform::fontFamilyExists(QString()));
    // The alias really reaches a font that draws Japanese.
    QFont font(QStringLiteral("ＭＳ ゴシック"), 9);
    // inFont checks that the font the alias resolves to has a glyph for a kanji, which a
    // Latin-only substitute would lack.
    EXPECT_TRUE(QFontMetrics(font).inFont(QChar(u'壁')));
}

} // namespace
