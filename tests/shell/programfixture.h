// SPDX-License-Identifier: MIT
#pragma once

#include "fakes/fakeclock.h"
#include "fakes/fakeenvironment.h"
#include "fakes/fakewindowservice.h"
#include "fakes/scriptedui.h"
#include "platform/dosfiles.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/soundservice.h"
#include "platform/trayservice.h"
#include "shell/mainprogram.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

// The main program over a temporary prefix with real files, profiles and
// registry, and fakes for what a test cannot control: clock, environment,
// other windows, message boxes.
class ProgramFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = &prefix.world();
        files = std::make_unique<platform::DosFiles>(*world);
        QDir().mkpath(prefix.driveC() + QStringLiteral("/VELLUMAX"));
        profile = std::make_unique<platform::Profile>(*world, env);
        registry = std::make_unique<platform::Registry>(*world, env);
        sound = std::make_unique<platform::CanberraSoundService>(*world);
        services = std::make_unique<shell::Services>(shell::Services { *world, *files, env, clock, *profile, *registry,
            windows, tray, *sound, ui, [this] { return otherInstance; } });
    }

    shell::MainProgram& program()
    {
        if (!m_program)
            m_program = std::make_unique<shell::MainProgram>(*services);
        return *m_program;
    }

    QString settingsHostPath() const { return prefix.driveC() + QStringLiteral("/VELLUMAX/VELLUMAX.INI"); }
    void writeSettings(const QByteArray& bytes) const
    {
        prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/VELLUMAX.INI"), bytes);
    }
    QByteArray settingsBytes() const
    {
        QFile f(settingsHostPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString vellumaxKey(const char* key) const
    {
        QString buffer;
        const std::uint32_t n
            = profile->GetProfileStringA(QStringLiteral("VELLUMAX"), QString::fromLatin1(key), QString(), buffer, 255);
        return buffer.left(static_cast<qsizetype>(n));
    }

    testsupport::TempPrefix prefix;
    platform::DosWorld* world = nullptr;
    std::unique_ptr<platform::DosFiles> files;
    fakes::FakeEnvironment env;
    fakes::FakeClock clock;
    std::unique_ptr<platform::Profile> profile;
    std::unique_ptr<platform::Registry> registry;
    fakes::FakeWindowService windows;
    platform::QtTrayService tray;
    std::unique_ptr<platform::CanberraSoundService> sound;
    fakes::ScriptedUi ui;
    bool otherInstance = false;
    std::unique_ptr<shell::Services> services;

private:
    std::unique_ptr<shell::MainProgram> m_program;
};
