// SPDX-License-Identifier: MIT
#pragma once

#include "fakes/fakeclock.h"
#include "fakes/fakeenvironment.h"
#include "fakes/fakeshell.h"
#include "fakes/fakewindowservice.h"
#include "fakes/scriptedui.h"
#include "mainwindow/context.h"
#include "platform/dosfiles.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "support/tempprefix.h"

#include <gtest/gtest.h>

// The main window's context over a temporary prefix (real files, profiles
// and registry) and the fakes of what a test cannot control: clock,
// environment, other windows, the desktop shell, message boxes. No start-up
// runs; a test connects the subsystem it tries.
class ContextFixture : public ::testing::Test
{
protected:
    testsupport::TempPrefix prefix;
    platform::DosFiles files { prefix.world() };
    fakes::FakeEnvironment env;
    fakes::FakeClock clock;
    platform::Profile profile { prefix.world(), env };
    platform::Registry registry { prefix.world(), env };
    fakes::FakeWindowService windows;
    fakes::FakeWindowShell windowShell;
    fakes::FakeTrayService tray;
    fakes::FakeSoundService sound;
    fakes::FakeFontCatalog fonts;
    fakes::FakeLibraryLoader libraries;
    fakes::ScriptedUi ui;
    mainwindow::Services services { prefix.world(), files, env, clock, profile, registry, windows, windowShell, tray,
        sound, fonts, libraries, ui, {} };
    settings::AppState state;
    mainwindow::Form1 form1 { ui, files };
    mainwindow::MainContext context { state, form1, services };
};
