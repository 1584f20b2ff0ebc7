// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_text.h"

#include <QFile>
#include <QStringList>

#include "platform/encoding.h"

namespace nimbalo {

// Goes through UTF-8: Cp1252ToUtf8, then QString::fromStdString, which reads UTF-8.
QString FromCp1252(const std::string& text) {
  return QString::fromStdString(Cp1252ToUtf8(text));
}

// The reverse path: toStdString gives UTF-8, which Utf8ToCp1252 turns back into Windows-1252.
std::string ToCp1252(const QString& text) {
  return Utf8ToCp1252(text.toStdString());
}

// Lines are joined with LF and no trailing break; an empty vector gives an empty string.
QString FromCp1252Lines(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines)
    text << FromCp1252(line);
  return text.join(QLatin1Char('\n'));
}

// QFile::decodeName and encodeName use the local 8-bit file-name encoding.
QString FromPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string ToPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace nimbalo
