// The way to ask mail programs' windows to close on the window system the program runs on.
#pragma once

#include "platform/window_close.h"

namespace nimbalo {

// On X11 wmctrl's graceful close request; elsewhere (Wayland, offscreen) nothing, since no
// window system offers one program a way to close another's windows there.
WindowCloser& MailWindowCloser();

}  // namespace nimbalo
