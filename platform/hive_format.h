// SPDX-License-Identifier: GPL-3.0-or-later
// The in-memory form of one hive and its regedit-export text: what the registry store reads
// from and writes to a hive file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/registry.h"

namespace nimbalo::hive {

using Values = std::vector<std::pair<std::string, RegValue>>;

struct StoredKey {
  std::string path;  // as first created
  Values values;     // in creation order
};

// Keys by folded path (FoldPath), so that the map's order is the tree order, every key
// directly followed by its subkeys.
using HiveData = std::map<std::string, StoredKey>;

// Lower case, with the separator turned into a byte below every byte a key name may hold.
std::string FoldPath(std::string_view path);
// The path without leading and trailing separators; none when a key name in it is empty or
// holds a control character.
std::optional<std::string> NormalizePath(std::string_view path);

// The key and every parent up to the root, each created when missing.
StoredKey& EnsureKey(HiveData& hive, const std::string& path);
Values::iterator FindValue(Values& values, std::string_view name);
Values::const_iterator FindValue(const Values& values, std::string_view name);
// Replaces the value of that name, or appends it.
void SetValue(Values& values, const std::string& name, const RegValue& value);
std::string DwordBytes(std::uint32_t n);

// The whole file text; on failure `errorLine` is the 1-based line that could not be parsed.
std::optional<HiveData> ParseHive(std::string_view text, Hive hive, std::size_t& errorLine);
std::string FormatHive(const HiveData& data, Hive hive);

}  // namespace nimbalo::hive
