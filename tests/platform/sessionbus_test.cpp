// SPDX-License-Identifier: MIT
// Which session bus a program uses: the one it is given, the user bus
// beside it, or none, never a freshly launched one.
#include "platform/sessionbus.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{

// Sets or clears an environment variable for one test and puts it back.
class EnvVar
{
public:
    EnvVar(const char* name, const QByteArray& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvVar()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

int listenOn(const QString& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 1) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

TEST(SessionBus, GivenUserBusOrNone)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString bus = runtime.filePath(QStringLiteral("bus"));

    {
        // An address the desktop gave stays as it is.
        EnvVar given("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/given");
        EnvVar dir("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        platform::chooseSessionBus();
        platform::settleSessionBus();
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/run/given");
    }
    {
        // No bus anywhere: none is used, and the variable is unset again for
        // the programs started later (a plain file named bus is no bus).
        QFile plain(bus);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.close();
        EnvVar unset("DBUS_SESSION_BUS_ADDRESS", QByteArray());
        EnvVar dir("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        platform::chooseSessionBus();
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "disabled:");
        platform::settleSessionBus();
        EXPECT_FALSE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
        ASSERT_TRUE(QFile::remove(bus));
    }
    {
        // The user bus beside the runtime directory is found.
        const int fd = listenOn(bus);
        ASSERT_GE(fd, 0);
        EnvVar unset("DBUS_SESSION_BUS_ADDRESS", QByteArray());
        EnvVar dir("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        platform::chooseSessionBus();
        platform::settleSessionBus();
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=" + bus.toLocal8Bit());
        close(fd);
    }
}

} // namespace
