// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion between the program's Windows-1252 text and Qt strings.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace nimbalo {

QString FromCp1252(const std::string& text);
std::string ToCp1252(const QString& text);
// Lines of Windows-1252 text as one text with line feeds, for a plain-text view.
QString FromCp1252Lines(const std::vector<std::string>& lines);
// File names are bytes in the file system's encoding, not Windows-1252.
QString FromPath(const std::string& path);
std::string ToPath(const QString& path);

}  // namespace nimbalo
