// SPDX-License-Identifier: MIT
#pragma once

// Xlib resources owned the C++ way, and the one way the platform layer
// meets X protocol errors. Only platform sources include this header.

#include <QString>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <memory>
// Xlib's macro would replace platform::Status; include other X headers
// before this one.
#undef Status

namespace platform::x11
{

struct DisplayCloser {
    void operator()(Display* d) const
    {
        if (d != nullptr)
            XCloseDisplay(d);
    }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

struct XFreeDeleter {
    void operator()(void* p) const
    {
        if (p != nullptr)
            XFree(p);
    }
};
template <typename T> using XPtr = std::unique_ptr<T, XFreeDeleter>;

// Xlib's default error handler ends the process. While a trap lives, protocol
// errors on every connection are recorded instead; outside a trap the
// default handler stays in force, so an error nobody expected is still loud.
// Each call that may meet a window another process destroys meanwhile
// opens one and checks it before it ends. The handler is process-wide,
// which is fine for the one thread that talks to X here.
class ErrorTrap
{
public:
    ErrorTrap()
        : m_previous(XSetErrorHandler(&ErrorTrap::handler))
    {
        s_error = 0;
    }
    ~ErrorTrap() { XSetErrorHandler(m_previous); }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits for the server to process everything sent so far on d; the
    // first error since the last call, 0 when none.
    int check(Display* d)
    {
        XSync(d, False);
        const int e = s_error;
        s_error = 0;
        return e;
    }
    static QString describe(Display* d, int code)
    {
        char text[256] = {};
        XGetErrorText(d, code, text, sizeof text);
        return QStringLiteral("%1 (request %2)").arg(QString::fromLocal8Bit(text)).arg(s_request);
    }

private:
    static int handler(Display*, XErrorEvent* e)
    {
        if (s_error == 0) {
            s_error = e->error_code;
            s_request = e->request_code;
        }
        return 0;
    }
    static inline int s_error = 0;
    static inline int s_request = 0;
    XErrorHandler m_previous;
};

} // namespace platform::x11
