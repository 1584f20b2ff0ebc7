// SPDX-License-Identifier: GPL-3.0-or-later
#include "signature/utf8_signature.h"

#include "platform/atomic_file.h"
#include "platform/encoding.h"
#include "signature/generator.h"
#include "signature/template_files.h"

namespace nimbalo {

namespace {

std::string Utf8SignatureSource(const std::string& sigFolder, const std::string& sigFile) {
  return sigFolder + (HasTextExtension(sigFile) ? "SIG_nb_default.txt" : "SIG_nb_text.txt");
}

}  // namespace

bool RefreshUtf8Signature(const std::string& sigFolder, const std::string& sigFile) {
  // With HTML signatures on, the text signature's "Created by" line carries a link: the
  // plain form goes in, as the main window shows it.
  const std::string source = Utf8SignatureSource(sigFolder, sigFile);
  if (!LinksAreTrusted(source)) return false;
  const auto lines = PlainSignatureLines(source);
  if (!lines) return true;
  std::string text;
  for (const std::string& line : *lines) {
    text += line;
    text += '\n';
  }
  return WriteFileAtomicallyIfChanged(sigFolder + kUtf8SignatureName, Cp1252ToUtf8(text));
}

}  // namespace nimbalo
