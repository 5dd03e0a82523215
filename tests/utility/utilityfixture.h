// SPDX-License-Identifier: MIT
#pragma once

#include "fakes/fakeclock.h"
#include "fakes/fakedesktopbackend.h"
#include "fakes/fakeenvironment.h"
#include "fakes/fakelauncher.h"
#include "fakes/fakeshell.h"
#include "fakes/fakewindowservice.h"
#include "fakes/scriptedui.h"
#include "platform/desktop.h"
#include "platform/dosfiles.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"
#include "utility/utilityminiwindow.h"
#include "utility/utilityprogram.h"
#include "utility/utilitysettings.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

// A mini window that notes what it was told.
class RecordingMiniWindow final : public utility::MiniWindow
{
public:
    void open() override { calls << QStringLiteral("open"); }
    void close() override { calls << QStringLiteral("close"); }
    void update(const QString& text) override { calls << text; }
    QStringList calls;
};

// The companion over real files and profiles in a temporary prefix, with
// the main program present in its directory C:\VELLUMAX; fakes for the
// clock, the environment, other windows, the desktop shell, the desktop's
// output, the launcher and message boxes. The mini window is a recording
// one unless realMiniWindow is set before the program is built.
class UtilityFixture : public ::testing::Test
{
public:
    UtilityFixture()
    {
        prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/vellumax"), "#!/bin/sh\n");
        env.programDir = QStringLiteral("C:\\VELLUMAX");
    }

    // VMX_UTY.INI holding these lines below [Preference].
    void writeSettings(const QStringList& lines)
    {
        QByteArray bytes = "[Preference]\r\n";
        for (const QString& line : lines)
            bytes += line.toUtf8() + "\r\n";
        prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/VMX_UTY.INI"), bytes);
    }
    QByteArray settingsFile() const
    {
        QFile f(prefix.driveC() + QStringLiteral("/VELLUMAX/VMX_UTY.INI"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString setting(const QString& key) const
    {
        return utility::ReadPreference(profile, QStringLiteral("C:\\VELLUMAX\\VMX_UTY.INI"), key);
    }

    // The program, built on first use (over another Ui when one is given).
    utility::UtilityProgram& program(toolkit::Ui* otherUi = nullptr)
    {
        if (!m_program) {
            services = std::make_unique<utility::Services>(
                utility::Services { files, env, clock, profile, desktop, windows, windowShell, tray, processes,
                    launcher, otherUi ? *otherUi : ui, [this] { return anotherInstance; } });
            m_program = std::make_unique<utility::UtilityProgram>(*services);
            if (!realMiniWindow)
                m_program->context.miniWindow = &mini;
        }
        return *m_program;
    }
    // Start-up; the window is shown unless the program ended.
    utility::UtilityProgram& started()
    {
        program().start();
        return *m_program;
    }
    utility::Form1& form1() { return program().form1; }
    utility::UtilityState& state() { return program().state; }
    QString tick()
    {
        form1().Timer1->onTimer();
        return form1().Label1->caption();
    }
    // The tray icon's press as the tray reports it; its handling runs
    // queued.
    void press(int message)
    {
        ASSERT_TRUE(tray.mouse);
        tray.mouse(1, message);
        QCoreApplication::processEvents();
    }
    static QString remaining(const char* time) { return utility::kRemainingText + QLatin1String(time); }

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
    fakes::FakeProcessService processes;
    fakes::FakeLauncher launcher;
    fakes::ScriptedUi ui;
    RecordingMiniWindow mini;
    bool anotherInstance = false;
    bool realMiniWindow = false;
    std::unique_ptr<utility::Services> services;

private:
    std::unique_ptr<utility::UtilityProgram> m_program;
};
