// SPDX-License-Identifier: MIT
#include "fontaliases.h"

#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <memory>

namespace platform
{

namespace
{

// A font name the programs ask for, and the installed family fontconfig should prefer for it.
struct Alias {
    const char* name;
    const char* family;
};
// Names are UTF-8 literals and must match the requested names exactly, full-width letters
// included.
constexpr Alias kAliases[] = {
    { "ＭＳ ゴシック", "IPAGothic" },
    { "ＭＳ Ｐゴシック", "IPAPGothic" },
    { "ＭＳ 明朝", "IPAMincho" },
    { "ＭＳ Ｐ明朝", "IPAPMincho" },
    { "System", "IPAGothic" },
};

// Builds fontconfig XML with one alias per table entry, each naming its target in <prefer>.
QByteArray aliasConfig()
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
    for (const Alias& a : kAliases) {
        xml += "  <alias binding=\"same\">\n    <family>";
        xml += a.name;
        xml += "</family>\n    <prefer><family>";
        xml += a.family;
        xml += "</family></prefer>\n  </alias>\n";
    }
    xml += "</fontconfig>\n";
    return xml;
}

} // namespace

// The rules are added to the current configuration. FcConfigBuildFonts then rebuilds its font set;
// a failure at any step gives false.
bool installFontAliases()
{
    if (!FcInit())
        return false;
    FcConfig* config = FcConfigGetCurrent();
    const QByteArray xml = aliasConfig();
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.constData()), FcTrue))
        return false;
    return FcConfigBuildFonts(config) == FcTrue;
}

// Table order, with each name once. Names appear whether or not their target family is installed.
QStringList aliasedFontNames()
{
    QStringList names;
    for (const Alias& a : kAliases)
        names.append(QString::fromUtf8(a.name));
    return names;
}

namespace
{

// Every installed family once, with all its names and the language of each
// (fontconfig lists one pattern per face, so a family repeats).
template <class Visit> void forEachFamily(Visit visit)
{
    // An empty pattern matches every font; the object set keeps only the family names and their
    // languages.
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr), FcObjectSetDestroy);
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
    if (!fonts)
        return;
    for (int i = 0; i < fonts->nfont; ++i) {
        QStringList names, languages;
        FcChar8* text = nullptr;
        // Family index n pairs with language index n. A missing language is stored as an empty
        // string, so both lists stay the same length.
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &text) == FcResultMatch; ++n) {
            names.append(QString::fromUtf8(reinterpret_cast<const char*>(text)));
            FcChar8* lang = nullptr;
            languages.append(FcPatternGetString(fonts->fonts[i], FC_FAMILYLANG, n, &lang) == FcResultMatch
                    ? QString::fromUtf8(reinterpret_cast<const char*>(lang))
                    : QString());
        }
        // Faces without any family name are skipped.
        if (!names.isEmpty())
            visit(names, languages);
    }
}

} // namespace

bool fontFamilyExists(const QString& family)
{
    if (family.isEmpty())
        return false;
    // An alias name counts as existing even when its target family is not installed; the
    // comparison ignores case.
    for (const QString& alias : aliasedFontNames()) {
        if (alias.compare(family, Qt::CaseInsensitive) == 0)
            return true;
    }
    bool found = false;
    forEachFamily([&](const QStringList& names, const QStringList&) {
        // Comparison ignores case; the visit goes on over every family even after a match.
        found = found || names.contains(family, Qt::CaseInsensitive);
    });
    return found;
}

QStringList fontFamilies()
{
    QStringList families = aliasedFontNames();
    forEachFamily([&](const QStringList& names, const QStringList& languages) {
        // A family's Japanese name is preferred; with none, its first name is used.
        const qsizetype japanese = languages.indexOf(QStringLiteral("ja"));
        families.append(names.at(japanese >= 0 ? japanese : 0));
    });
    // Ordered ignoring case, with ties broken by exact comparison, so "Arial" and "arial" end up
    // next to each other in a fixed order.
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    // std::unique drops only exact duplicates, for instance an installed family named like an
    // alias; names differing only in case both stay.
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

} // namespace platform
