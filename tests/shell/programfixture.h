// SPDX-License-Identifier: MIT
#pragma once

#include "fakes/fakeclock.h"
#include "fakes/fakedesktopbackend.h"
#include "fakes/fakeenvironment.h"
#include "fakes/fakeshell.h"
#include "fakes/fakewindowservice.h"
#include "fakes/scriptedui.h"
#include "platform/desktop.h"
#include "platform/dosfiles.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/sharedlibrary.h"
#include "shell/mainprogram.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

// The main program over a temporary prefix with real files, profiles,
// registry and dynamic loader, and fakes for what a test cannot control:
// clock, environment, other windows, the desktop shell (tray, taskbar,
// sound, installed fonts), the desktop backend under the real desktop
// service, message boxes. No X connection is made.
class ProgramFixture : public ::testing::Test
{
protected:
    // SetUp builds the platform objects in dependency order. The world comes from the prefix.
    // Files, profile and registry are built over it. The desktop service needs the profile, the
    // registry and the fake backend. Services come last, because makeServices dereferences every
    // one of these objects.
    void SetUp() override
    {
        world = &prefix.world();
        files = std::make_unique<platform::DosFiles>(*world);
        // The program's own directory on drive C has to exist before anything reads or writes the
        // settings file inside it.
        QDir().mkpath(prefix.driveC() + QStringLiteral("/VELLUMAX"));
        profile = std::make_unique<platform::Profile>(*world, env);
        registry = std::make_unique<platform::Registry>(*world, env);
        desktop = std::make_unique<platform::HostDesktop>(*world, *profile, *registry, backend);
        libraries = std::make_unique<platform::HostLibraryLoader>(*world);
        makeServices();
    }

    // The desktop service over another backend; before program().
    void useDesktopBackend(platform::DesktopBackend& other)
    {
        // Replacing the desktop rebuilds services, so later programs are built with the new
        // desktop. program() keeps the first MainProgram it creates from the services present at
        // that moment, which is why this must be called before program().
        desktop = std::make_unique<platform::HostDesktop>(*world, *profile, *registry, other);
        makeServices();
    }

    // The MainProgram is created lazily on the first call and the same one is returned afterwards.
    // Tests can therefore adjust fakes, settings and services before start-up.
    shell::MainProgram& program()
    {
        if (!m_program)
            m_program = std::make_unique<shell::MainProgram>(*services);
        return *m_program;
    }

    QString settingsHostPath() const { return prefix.driveC() + QStringLiteral("/VELLUMAX/VELLUMAX.INI"); }
    // Writes through the prefix's relative path, which is the same file that settingsHostPath
    // names on the host side.
    void writeSettings(const QByteArray& bytes) const
    {
        prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/VELLUMAX.INI"), bytes);
    }
    QByteArray settingsBytes() const
    {
        QFile f(settingsHostPath());
        // A missing or unopenable file reads as empty bytes, so tests can compare contents before
        // and after without checking that the file exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString vellumaxKey(const char* key) const
    {
        QString buffer;
        // Reads the key through the profile API with an empty default and a limit of 255. The
        // returned count trims the buffer to the characters actually copied.
        const std::uint32_t n
            = profile->GetProfileStringA(QStringLiteral("VELLUMAX"), QString::fromLatin1(key), QString(), buffer, 255);
        return buffer.left(static_cast<qsizetype>(n));
    }

    // prefix is declared first, so it is constructed before everything built on its world and
    // destroyed after all of it.
    testsupport::TempPrefix prefix;
    platform::DosWorld* world = nullptr;
    std::unique_ptr<platform::DosFiles> files;
    fakes::FakeEnvironment env;
    fakes::FakeClock clock;
    std::unique_ptr<platform::Profile> profile;
    std::unique_ptr<platform::Registry> registry;
    fakes::FakeDesktopBackend backend;
    std::unique_ptr<platform::HostDesktop> desktop;
    fakes::FakeWindowService windows;
    fakes::FakeWindowShell windowShell;
    fakes::FakeTrayService tray;
    fakes::FakeSoundService sound;
    fakes::FakeFontCatalog fonts;
    fakes::FakeProcessService processes;
    std::unique_ptr<platform::HostLibraryLoader> libraries;
    fakes::ScriptedUi ui;
    // The Services lambda reads this flag each time it is called. A test may therefore set it
    // after services exist, as long as it does so before start.
    bool otherInstance = false;
    std::unique_ptr<mainwindow::Services> services;

private:
    // Builds Services from the fixture's objects in field order. It is rebuilt whenever one of the
    // objects held by unique_ptr is replaced.
    void makeServices()
    {
        services = std::make_unique<mainwindow::Services>(
            mainwindow::Services { *world, *files, env, clock, *profile, *registry, *desktop, windows, windowShell,
                tray, sound, fonts, *libraries, processes, ui, [this] { return otherInstance; } });
    }

    // Private, so the only way to create it is through program().
    std::unique_ptr<shell::MainProgram> m_program;
};
