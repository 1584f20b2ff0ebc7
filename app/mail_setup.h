// SPDX-License-Identifier: GPL-3.0-or-later
// "nimbalo --mail-setup PROGRAM": choosing a mail program as the " Email Tools " page does,
// for scripted set-ups without a window.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace nimbalo {

// `args` starts with "--mail-setup". Configures the mail program (the question whether it
// was shut down counts as answered OK), stores the choice and the signature folder as the
// dialog's OK would, then refreshes the signatures. What the page would show goes to `out`,
// warnings and errors to `err`. 0 only when the configuration was written; 2 for usage errors.
int RunMailSetup(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace nimbalo
