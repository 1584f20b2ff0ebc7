#include "signature/utf8_signature.h"

#include "base/myutil.h"
#include "platform/atomic_file.h"
#include "platform/encoding.h"
#include "platform/text_file.h"
#include "signature/generator.h"
#include "signature/template_files.h"

namespace nimbalo {

std::string Utf8SignatureSource(const std::string& sigFolder, const std::string& sigFile) {
  return sigFolder + (HasTextExtension(sigFile) ? "SIG_nb_default.txt" : "SIG_nb_text.txt");
}

bool RefreshUtf8Signature(const std::string& sigFolder, const std::string& sigFile) {
  const auto bytes = ReadFileBytes(Utf8SignatureSource(sigFolder, sigFile));
  if (!bytes) return true;
  auto lines = SplitLines(*bytes);
  // With HTML signatures on, the text signature's "Created by" line carries a link: the
  // plain form goes in, as the main window shows it.
  ReplaceInList(lines, CreatedByHtml(), CreatedByText());
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  return WriteFileAtomically(sigFolder + kUtf8SignatureName, Cp1252ToUtf8(text));
}

}  // namespace nimbalo
