// SPDX-License-Identifier: GPL-3.0-or-later
// Whether another program of this user is running, for editing its settings safely.
#pragma once

#include <string_view>

namespace nimbalo {

// True when a process of this user named `name` (its process name, as ps shows it; only the
// first 15 bytes count) runs with this program's home folder. A process started for another
// HOME reads other settings files and is passed over; one whose HOME cannot be read counts.
bool ProgramRunning(std::string_view name);

}  // namespace nimbalo
