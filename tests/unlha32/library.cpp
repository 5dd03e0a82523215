// SPDX-License-Identifier: MIT
#include "library.h"

#include <dlfcn.h>

namespace unlha32test
{

// Returns the same file that get() opens, so the exported-symbols test inspects exactly the
// library the other tests call into.
QString Library::path() const { return QStringLiteral(VELLUMAX_BIN_DIR "/UNLHA32.DLL"); }

const Library& Library::get()
{
    // The local static is built once, on the first call, and every later call returns the same
    // object, including any load error it recorded.
    static const Library library = [] {
        Library lib;
        // RTLD_NOW resolves every symbol while loading, so an unresolved dependency is reported
        // here through dlerror instead of at the first call through a pointer.
        void* handle = ::dlopen(VELLUMAX_BIN_DIR "/UNLHA32.DLL", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            lib.error = QString::fromLocal8Bit(::dlerror());
            return lib;
        }
        lib.getRunning = reinterpret_cast<int (*)()>(::dlsym(handle, "UnlhaGetRunning"));
        lib.setBackGroundMode = reinterpret_cast<int (*)(int)>(::dlsym(handle, "UnlhaSetBackGroundMode"));
        lib.setCursorMode = reinterpret_cast<int (*)(int)>(::dlsym(handle, "UnlhaSetCursorMode"));
        lib.getFileCount = reinterpret_cast<int (*)(const char*)>(::dlsym(handle, "UnlhaGetFileCount"));
        lib.unlha = reinterpret_cast<int (*)(void*, const char*, char*, uint32_t)>(::dlsym(handle, "Unlha"));
        // A null pointer leaves error set but the pointers are kept, so callers must check error
        // before calling any of them, as the fixture's SetUp does.
        if (!lib.getRunning || !lib.setBackGroundMode || !lib.setCursorMode || !lib.getFileCount || !lib.unlha)
            lib.error = QStringLiteral("an entry point is missing");
        return lib;
    }();
    return library;
}

CallResult run(const QString& command, uint32_t size)
{
    const Library& lib = Library::get();
    // The buffer is blanks, so if the library writes no zero at all, the output is all size bytes,
    // trailing blanks included.
    QByteArray buffer(static_cast<qsizetype>(size), ' ');
    lib.setBackGroundMode(1);
    lib.setCursorMode(0);
    CallResult result;
    result.code = lib.unlha(nullptr, command.toUtf8().constData(), buffer.data(), size);
    // Output stops at the first zero byte; with no zero the whole buffer is returned unchanged.
    const qsizetype zero = buffer.indexOf('\0');
    result.output = zero < 0 ? buffer : buffer.left(zero);
    return result;
}

int fileCount(const QString& dosArchive) { return Library::get().getFileCount(dosArchive.toUtf8().constData()); }

QStringList programMemberNames(const QByteArray& listing, int n)
{
    QStringList kept;
    // Each line is a copy, so removing carriage returns never touches the listing passed in.
    for (QByteArray line : listing.split('\n')) {
        line.replace('\r', "");
        if (line.isEmpty() || line.startsWith("Listing") || line.startsWith("  Name")
            || line.startsWith("--------------"))
            continue;
        QString text = QString::fromUtf8(line);
        // Only trailing blanks are removed; leading blanks stay, so a name line indented with
        // blanks keeps them.
        while (text.endsWith(u' '))
            text.chop(1);
        kept << text.toLower();
    }
    QStringList names;
    for (int i = 0; i < n && 2 * i < kept.size(); ++i)
        names << kept[2 * i];
    return names;
}

} // namespace unlha32test
