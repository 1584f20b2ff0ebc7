// SPDX-License-Identifier: GPL-3.0-or-later
// "nimbalo --station QUERY": choosing the weather station as the City Selection page's Find
// field and OK do, for set-ups without a display.
#pragma once

#include <ostream>
#include <string>

namespace nimbalo {

// Finds the stations that `query` names (Windows-1252) in the data folder's catalogue. One
// match, or one station whose identifier is `query`, is stored as the dialog's OK stores
// it and true is returned; several are listed on `out`, one per line, and none, missing
// files or a failed save are reported on `err`, with false and nothing stored.
bool StoreStationFromQuery(const std::string& query, std::ostream& out, std::ostream& err);

}  // namespace nimbalo
