// SPDX-License-Identifier: MIT
#include "backends.h"
#include "xbackedbackend.h"

namespace platform::backends
{

namespace
{

// Only desktop.png: for sessions whose desktop no backend reaches.
class NoneBackend final : public XBackedBackend
{
public:
    using XBackedBackend::XBackedBackend;
    QString name() const override { return QStringLiteral("none"); }
    bool readsFile() const override { return false; }
    Status show(const DesktopPicture&) override { return {}; }
};

// In place of a backend the settings name but that cannot be made: the
// picture goes to desktop.png, and every change tells why no desktop got it.
class UnusableBackend final : public XBackedBackend
{
public:
    UnusableBackend(QString reason, QString display)
        : XBackedBackend(std::move(display))
        , m_reason(std::move(reason))
    {
    }
    QString name() const override { return QStringLiteral("none"); }
    bool readsFile() const override { return false; }
    Status show(const DesktopPicture&) override { return fail(m_reason); }

private:
    QString m_reason;
};

} // namespace

std::unique_ptr<DesktopBackend> makeNoneBackend(const QString& display)
{
    return std::make_unique<NoneBackend>(display);
}

std::unique_ptr<DesktopBackend> makeUnusableBackend(const QString& reason, const QString& display)
{
    return std::make_unique<UnusableBackend>(reason, display);
}

} // namespace platform::backends
