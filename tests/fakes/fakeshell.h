// SPDX-License-Identifier: MIT
#pragma once

// Fakes for the desktop shell's services the main program is handed:
// notification icons, sounds, the taskbar entry and show requests, the font
// list and the dynamic loader. Each records what it was asked.

#include "platform/fontaliases.h"
#include "platform/processes.h"
#include "platform/sharedlibrary.h"
#include "platform/soundservice.h"
#include "platform/trayservice.h"
#include "platform/windowshell.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <functional>

namespace fakes
{

class FakeTrayService final : public platform::TrayService
{
public:
    bool Shell_NotifyIconA(int message, const platform::NotifyIconData& data) override
    {
        switch (message) {
        case platform::NIM_ADD:
            if (icons.contains(data.uID))
                return false;
            icons.insert(data.uID, data.szTip.left(63));
            return true;
        case platform::NIM_MODIFY:
            if (!icons.contains(data.uID))
                return false;
            icons.insert(data.uID, data.szTip.left(63));
            return true;
        case platform::NIM_DELETE:
            return icons.remove(data.uID) > 0;
        default:
            return false;
        }
    }
    bool hasIcon(unsigned int uID) const override { return icons.contains(uID); }
    void setMouseCallback(std::function<void(unsigned int, int)> callback) override { mouse = std::move(callback); }

    QMap<unsigned int, QString> icons; // uID -> tip
    std::function<void(unsigned int, int)> mouse;
};

class FakeSoundService final : public platform::SoundService
{
public:
    bool sndPlaySoundA(const QString& dosPath, unsigned int flags) override
    {
        played << dosPath;
        lastFlags = flags;
        return true;
    }
    QStringList played;
    unsigned int lastFlags = 0;
};

class FakeWindowShell final : public platform::WindowShell
{
public:
    void acceptShowRequests(QWidget* window) override { accepting.insert(window); }
    void setTaskbarEntryVisible(QWidget* window, bool visible) override
    {
        if (visible)
            withoutTaskbarEntry.remove(window);
        else
            withoutTaskbarEntry.insert(window);
    }
    bool taskbarEntryVisible(QWidget* window) const override { return !withoutTaskbarEntry.contains(window); }

    QSet<QWidget*> accepting;
    QSet<QWidget*> withoutTaskbarEntry;
};

// Processes a test names: process id -> executable (an upper-case DOS path).
class FakeProcessService final : public platform::ProcessService
{
public:
    QString executableOf(std::uint32_t processId) const override { return executables.value(processId); }
    QMap<std::uint32_t, QString> executables;
};

// The fonts a test says are installed, compared ignoring case.
class FakeFontCatalog final : public platform::FontCatalog
{
public:
    FakeFontCatalog()
        : families(platform::aliasedFontNames())
    {
    }
    bool fontFamilyExists(const QString& family) const override
    {
        return !family.isEmpty() && families.contains(family, Qt::CaseInsensitive);
    }
    QStringList fontFamilies() const override { return families; }
    QStringList families;
};

// Libraries a test provides: each DOS path (compared ignoring case) maps to
// its exported names; any other path fails to load, as a missing file does.
class FakeLibraryLoader final : public platform::LibraryLoader
{
public:
    using Symbols = QMap<QByteArray, void*>;

    platform::Result<std::unique_ptr<platform::SharedLibrary>> load(const QString& dosPath) override
    {
        loads << dosPath;
        const auto it = libraries.find(dosPath.toUpper());
        if (it == libraries.end())
            return platform::fail(QStringLiteral("The library %1 does not exist").arg(dosPath));
        return std::unique_ptr<platform::SharedLibrary>(std::make_unique<Library>(*it));
    }
    void provide(const QString& dosPath, Symbols symbols) { libraries.insert(dosPath.toUpper(), std::move(symbols)); }

    QMap<QString, Symbols> libraries;
    QStringList loads;

private:
    class Library final : public platform::SharedLibrary
    {
    public:
        explicit Library(Symbols symbols)
            : m_symbols(std::move(symbols))
        {
        }
        void* symbol(const char* name) const override { return m_symbols.value(QByteArray(name), nullptr); }

    private:
        Symbols m_symbols;
    };
};

} // namespace fakes
