// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace platform
{

// The Japanese Windows font names the programs store and ask for, bound to
// the fonts a Linux desktop has.
//
// Contract: installFontAliases() adds the alias rules (binding "same":
// ＭＳ ゴシック -> IPAGothic, ＭＳ Ｐゴシック -> IPAPGothic, ＭＳ 明朝 ->
// IPAMincho, ＭＳ Ｐ明朝 -> IPAPMincho, System -> IPAGothic) to fontconfig's
// current configuration; call it before the QApplication exists. False when
// fontconfig refused them (the names then fall back to Qt's default font).
// fontFamilyExists() answers "is this font installed" from fontconfig's
// family list plus the alias table, since Qt reports no exact match for an
// aliased name; names compare ignoring case. Not thread-safe.
bool installFontAliases();
bool fontFamilyExists(const QString& family);
QStringList aliasedFontNames();
// The installed families, each once by its Japanese name (else its first),
// and the alias names, in one fixed order: ignoring case, then by case.
QStringList fontFamilies();

// Which font families the system has, as a service the programs are handed,
// so that tests can say which fonts exist.
class FontCatalog
{
public:
    virtual ~FontCatalog() = default;
    virtual bool fontFamilyExists(const QString& family) const = 0;
    // The families a font list offers, in the order it shows them.
    virtual QStringList fontFamilies() const = 0;
};

// fontconfig's answer, as fontFamilyExists() gives it.
class FontconfigCatalog final : public FontCatalog
{
public:
    bool fontFamilyExists(const QString& family) const override { return platform::fontFamilyExists(family); }
    QStringList fontFamilies() const override { return platform::fontFamilies(); }
};

} // namespace platform
