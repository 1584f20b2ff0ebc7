// SPDX-License-Identifier: GPL-3.0-or-later
// The way to ask mail programs' windows to close on the window system the program runs on.
#pragma once

#include "platform/window_close.h"

namespace nimbalo {

// Said where the windows stay open, so that the user restarts the mail program.
inline constexpr const char* kMailWindowsNotClosed =
    "Nimbalo cannot close the mail program's windows on Wayland (that needs X11 and wmctrl). "
    "Close the mail program and start it again, so that it uses the new signature.";

// On Wayland no program may close another's windows: closes nothing and says so.
class WaylandWindowCloser : public WindowCloser {
 public:
  void RequestClose(const std::string& lowerText) override;
};

// On X11 wmctrl's graceful close request; on Wayland the message above; elsewhere (offscreen)
// nothing.
WindowCloser& MailWindowCloser();

}  // namespace nimbalo
