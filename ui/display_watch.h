// SPDX-License-Identifier: GPL-3.0-or-later
// Watches the connection to the display while the application object is created. Without a
// display Qt would abort with a core dump; this says plainly what is missing and what works
// without one, and ends the program with exit code 1.
#pragma once

#include <QtGlobal>

namespace nimbalo {

class DisplayWatch {
 public:
  // Holds back Qt's platform messages until the display is known to work.
  DisplayWatch();
  // Passes any held messages on, when the display could not be checked (an exception).
  ~DisplayWatch();
  DisplayWatch(const DisplayWatch&) = delete;
  DisplayWatch& operator=(const DisplayWatch&) = delete;

  // The application object exists: the held messages go out as usual.
  void Connected();

 private:
  QtMessageHandler previous_ = nullptr;
  bool watching_ = true;
};

}  // namespace nimbalo
