// SPDX-License-Identifier: MIT
#pragma once

#include "platform/environment.h"

#include <QMap>

namespace fakes
{

// An environment a test sets field by field: variables, program directory,
// command line and GetVersion's answer.
class FakeEnvironment final : public platform::Environment
{
public:
    QMap<QString, QString> variables { { QStringLiteral("WINDIR"), QStringLiteral("C:\\WINDOWS") },
        { QStringLiteral("TEMP"), QStringLiteral("C:\\WINDOWS\\TEMP") } };
    QString programDir = QStringLiteral("C:\\VELLUMAX");
    QString line;
    std::uint32_t versionValue = platform::kWindows95Version;

    std::optional<QString> variable(const QString& name) const override
    {
        auto it = variables.find(name.toUpper());
        if (it == variables.end() || it->isEmpty())
            return std::nullopt;
        return *it;
    }
    QString programDirectory() const override { return programDir; }
    QString commandLine() const override { return line; }
    std::uint32_t version() const override { return versionValue; }
};

} // namespace fakes
