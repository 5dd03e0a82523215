// SPDX-License-Identifier: MIT
#include "traypresses.h"

#include "form.h"
#include "platform/trayservice.h"
#include "twips.h"

#include <QPointer>
#include <QTimer>

namespace toolkit
{

void forwardTrayPresses(platform::TrayService& tray, Form& mainWindow)
{
    QPointer<Form> form(&mainWindow);
    // The first callback argument is dropped; only the message number travels, as x = message × 15
    // twips.
    tray.setMouseCallback([form](unsigned int, int message) {
        // The zero-delay single shot runs after the tray's own handling returns; the QPointer
        // skips it if the form is gone.
        QTimer::singleShot(0, form, [form, message] {
            if (form && form->onMouseMove)
                form->onMouseMove(0, 0, pixelsToTwips(message), 0);
        });
    });
}

// Integer division undoes the encoding: x 300 gives 20.
int trayMessage(double x) { return static_cast<int>(x) / kTwipsPerPixel; }

} // namespace toolkit
