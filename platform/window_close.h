// SPDX-License-Identifier: GPL-3.0-or-later
// Asking the top-level windows of other programs to close, as a request they may refuse.
#pragma once

#include <string>
#include <vector>

namespace nimbalo {

class WindowCloser {
 public:
  virtual ~WindowCloser() = default;
  // Asks every top-level window whose class, lower-cased, contains `lowerText` to close; a
  // title that merely mentions it does not count. Returns at once; nothing is reported.
  virtual void RequestClose(const std::string& lowerText) = 0;
};

// Where no window is to be closed (no display, offscreen): does nothing.
class NoWindowCloser : public WindowCloser {
 public:
  void RequestClose(const std::string&) override {}
};

// On X11 through wmctrl, which lists the windows that the window manager manages and asks
// it to close one gracefully (the desktop's "close" request, as the title bar's close box
// does). Without wmctrl or without a window manager that supports it, nothing happens.
class WmctrlWindowCloser : public WindowCloser {
 public:
  // `program`: the wmctrl to run, looked up in PATH when it has no "/".
  explicit WmctrlWindowCloser(std::string program = "wmctrl") : program_(std::move(program)) {}
  void RequestClose(const std::string& lowerText) override;

 private:
  std::string program_;
};

// The window identifiers in the output of "wmctrl -l -x" (identifier, desktop, class,
// machine, title) whose class, lower-cased, contains `lowerText`. `host` is this machine's
// name, which tells where a class with blanks ends.
std::vector<std::string> WmctrlWindowsToClose(const std::string& listing,
                                              const std::string& lowerText,
                                              const std::string& host);

}  // namespace nimbalo
