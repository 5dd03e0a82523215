// SPDX-License-Identifier: MIT
#pragma once

#include "fakes/fakeclock.h"
#include "fakes/fakedesktopbackend.h"
#include "fakes/fakeenvironment.h"
#include "fakes/fakeshell.h"
#include "fakes/fakewindowservice.h"
#include "fakes/scriptedui.h"
#include "mainwindow/context.h"
#include "platform/desktop.h"
#include "platform/dosfiles.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"

#include <gtest/gtest.h>
#include <memory>

// The main window's context alone, without start-up: real files, profiles
// and registry in a temporary prefix; fakes for the clock, the environment,
// other windows, the desktop shell and message boxes. A test that wants the
// real X server's windows hands its own window service to build() first.
class ContextFixture : public ::testing::Test
{
protected:
    void build(platform::WindowService* windowService = nullptr)
    {
        services = std::make_unique<mainwindow::Services>(mainwindow::Services { prefix.world(), files, env, clock,
            profile, registry, desktop, windowService ? *windowService : windows, windowShell, tray, sound, fonts,
            libraries, processes, ui, {} });
        form1 = std::make_unique<mainwindow::Form1>(ui, files);
        m_context = std::make_unique<mainwindow::MainContext>(state, *form1, *services);
    }
    mainwindow::MainContext& context()
    {
        if (!m_context)
            build();
        return *m_context;
    }

    testsupport::TempPrefix prefix;
    platform::DosFiles files { prefix.world() };
    fakes::FakeEnvironment env;
    fakes::FakeClock clock;
    platform::Profile profile { prefix.world(), env };
    platform::Registry registry { prefix.world(), env };
    fakes::FakeDesktopBackend backend;
    platform::HostDesktop desktop { prefix.world(), profile, registry, backend };
    fakes::FakeWindowService windows;
    fakes::FakeWindowShell windowShell;
    fakes::FakeTrayService tray;
    fakes::FakeSoundService sound;
    fakes::FakeFontCatalog fonts;
    fakes::FakeLibraryLoader libraries;
    fakes::FakeProcessService processes;
    fakes::ScriptedUi ui;
    settings::AppState state;
    std::unique_ptr<mainwindow::Services> services;
    std::unique_ptr<mainwindow::Form1> form1;

private:
    std::unique_ptr<mainwindow::MainContext> m_context;
};
