// SPDX-License-Identifier: MIT
#include "sessionbus.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QFileInfo>
#include <QString>

namespace platform
{

namespace
{
// An address no D-Bus library can reach, without trying anything.
constexpr const char* kNoBus = "disabled:";
bool s_noBus = false;
} // namespace

void chooseSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QString socket = runtime + QStringLiteral("/bus");
        const QFileInfo info(socket);
        if (info.exists() && !info.isFile() && !info.isDir() && !info.isSymLink()) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(socket));
            return;
        }
    }
    s_noBus = true;
    qputenv("DBUS_SESSION_BUS_ADDRESS", kNoBus);
}

void settleSessionBus()
{
    if (!s_noBus)
        return;
    // The toolkit's session connection is made once and kept: made now
    // against no address, it stays unconnected, and nothing else asks.
    (void)QDBusConnection::sessionBus().isConnected();
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    s_noBus = false;
}

} // namespace platform
