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

} // namespace

std::unique_ptr<DesktopBackend> makeNoneBackend(const QString& display)
{
    return std::make_unique<NoneBackend>(display);
}

} // namespace platform::backends
