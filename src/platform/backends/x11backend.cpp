// SPDX-License-Identifier: MIT
#include "backends.h"
#include "xbackedbackend.h"

namespace platform::backends
{

namespace
{

// The X root window's background, as X background setters leave it.
class X11Backend final : public XBackedBackend
{
public:
    using XBackedBackend::XBackedBackend;
    QString name() const override { return QStringLiteral("x11"); }
    bool readsFile() const override { return false; }
    bool showsWithoutFile() const override { return true; }
    Status show(const DesktopPicture& picture) override
    {
        Result<X11Root*> x = root();
        if (!x)
            return fail(x.error());
        if (picture.tile != nullptr)
            return x.value()->setRootPicture(QImage(), picture.tile, picture.tileOrigin);
        return x.value()->setRootPicture(*picture.screen);
    }
};

} // namespace

std::unique_ptr<DesktopBackend> makeX11Backend(const QString& display) { return std::make_unique<X11Backend>(display); }

} // namespace platform::backends
