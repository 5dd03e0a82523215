// SPDX-License-Identifier: MIT
#include "fontaliases.h"

#include <fontconfig/fontconfig.h>
#include <memory>

namespace platform
{

namespace
{

struct Alias {
    const char* name;
    const char* family;
};
constexpr Alias kAliases[] = {
    { "ＭＳ ゴシック", "IPAGothic" },
    { "ＭＳ Ｐゴシック", "IPAPGothic" },
    { "ＭＳ 明朝", "IPAMincho" },
    { "ＭＳ Ｐ明朝", "IPAPMincho" },
    { "System", "IPAGothic" },
};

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

QStringList aliasedFontNames()
{
    QStringList names;
    for (const Alias& a : kAliases)
        names.append(QString::fromUtf8(a.name));
    return names;
}

bool fontFamilyExists(const QString& family)
{
    if (family.isEmpty())
        return false;
    for (const QString& alias : aliasedFontNames()) {
        if (alias.compare(family, Qt::CaseInsensitive) == 0)
            return true;
    }
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
    if (!fonts)
        return false;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n) {
            if (QString::fromUtf8(reinterpret_cast<const char*>(name)).compare(family, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

} // namespace platform
