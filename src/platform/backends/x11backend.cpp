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
    // Names this backend in messages; it draws on the X root window only and runs no desktop tool.
    QString name() const override { return QStringLiteral("x11"); }
    // False: the picture reaches the root as pixels, either the composed screen image or a tile,
    // and no file path from it is ever handed on.
    bool readsFile() const override { return false; }
    bool showsWithoutFile() const override { return true; }
    // Tells whether the latest show found a desktop window drawn over the root; each show resets
    // it first.
    bool lastShowHidden() const override { return m_hidden; }
    Status show(const DesktopPicture& picture) override
    {
        // Cleared first so that a failure to open the display or to set the root never reports the
        // flag of an earlier call.
        m_hidden = false;
        Result<X11Root*> x = root();
        if (!x)
            return fail(x.error());
        // With a tile, the root gets the tile repeated from tileOrigin and an empty image;
        // otherwise picture.screen is dereferenced, so it must not be null when tile is null.
        Status set = picture.tile != nullptr ? x.value()->setRootPicture(QImage(), picture.tile, picture.tileOrigin)
                                             : x.value()->setRootPicture(*picture.screen);
        if (!set)
            return set;
        // A desktop that draws its own background hides the root's: the
        // change must not pass for one the user sees.
        if (const std::optional<QString> program = x.value()->desktopWindowProgram()) {
            // Set before the failure is returned, so a caller can tell "set but covered" from "not
            // set at all".
            m_hidden = true;
            return fail(QStringLiteral("the picture is on the X root window, but the desktop window of %1 covers "
                                       "it; set VELLUMAX_DESKTOP to %2")
                            .arg(*program, backendFor(*program)));
        }
        return {};
    }

private:
    // The backend that reaches the program drawing the desktop.
    static QString backendFor(const QString& program)
    {
        // Lowered so the match ignores case: "Nemo-Desktop" finds "nemo-desktop" and gives
        // "cinnamon" in quotes.
        const QString p = program.toLower();
        struct Known {
            const char* program;
            const char* backend;
        };
        // Whole-name equality, so "pcmanfm" does not catch "pcmanfm-qt"; the first equal entry
        // wins.
        for (const Known& k :
            { Known { "pcmanfm-qt", "lxqt" }, Known { "pcmanfm", "lxde" }, Known { "xfdesktop", "xfce" },
                Known { "plasmashell", "kde" }, Known { "nemo-desktop", "cinnamon" }, Known { "nemo", "cinnamon" },
                Known { "caja", "mate" }, Known { "nautilus", "gnome" }, Known { "desktop-icons", "gnome" } })
            if (p == QLatin1String(k.program))
                return QStringLiteral("\"%1\"").arg(QLatin1String(k.backend));
        // Worded to follow "set VELLUMAX_DESKTOP to" in the message of show when the program is
        // not in the table.
        return QStringLiteral("the backend of that desktop, or to \"command\" with its setter in "
                              "VELLUMAX_DESKTOP_COMMAND");
    }

    bool m_hidden = false;
};

} // namespace

std::unique_ptr<DesktopBackend> makeX11Backend(const QString& display) { return std::make_unique<X11Backend>(display); }

} // namespace platform::backends
