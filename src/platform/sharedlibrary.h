// SPDX-License-Identifier: MIT
#pragma once

#include "result.h"

#include <QString>
#include <memory>

namespace platform
{

class DosWorld;

// A shared library loaded at run time (the host's stand-in for a DLL).
//
// Contract: symbol() returns the address of an exported name, nullptr when
// the library lacks it. The library stays loaded while the object lives.
class SharedLibrary
{
public:
    virtual ~SharedLibrary() = default;
    virtual void* symbol(const char* name) const = 0;
};

// Loads shared libraries named by DOS paths.
//
// Contract: load() maps the DOS path to the host and loads the library with
// every symbol resolved at once; it fails with a message naming the DOS path
// when the file is missing or cannot be loaded. UI thread only.
class LibraryLoader
{
public:
    virtual ~LibraryLoader() = default;
    virtual Result<std::unique_ptr<SharedLibrary>> load(const QString& dosPath) = 0;
};

// The host's dynamic loader.
class HostLibraryLoader final : public LibraryLoader
{
public:
    explicit HostLibraryLoader(const DosWorld& world);
    Result<std::unique_ptr<SharedLibrary>> load(const QString& dosPath) override;

private:
    const DosWorld& m_world;
};

} // namespace platform
