// SPDX-License-Identifier: GPL-3.0-or-later
#include "signature/generator.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>

#include "base/myutil.h"
#include "base/paths.h"
#include "base/program_info.h"
#include "config/options.h"
#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/encoding.h"
#include "platform/folders.h"
#include "signature/cookie.h"
#include "signature/signature_copy.h"
#include "signature/template_files.h"
#include "signature/utf8_signature.h"
#include "signature/weather_line.h"

namespace nimbalo {

namespace {

// Placeholder for the credit line; GenerateSignatures appends it to templates that lack it when
// Options.CreatedBy is set.
constexpr const char* kSign = "%SIGN_NIMBALO%";

enum class TemplateKind { Text, Html, Rtf };

// The extension from the last dot, lower-cased, dot included; empty without a dot.
std::string LowerExtension(const std::string& name) {
  // "Note.HTML" gives ".html" and "readme" gives "".
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  return LowerAscii(name.substr(dot));
}

// Any extension other than .htm, .html or .rtf, including none, is handled as plain text.
TemplateKind KindOf(const std::string& name) {
  const std::string ext = LowerExtension(name);
  if (ext == ".htm" || ext == ".html") return TemplateKind::Html;
  if (ext == ".rtf") return TemplateKind::Rtf;
  return TemplateKind::Text;
}

// The weather line comes from the network: in a markup template it must stay text.
std::string AsTemplateText(TemplateKind kind, const std::string& text) {
  // The RTF branch escapes backslash and braces, so "a{b}" becomes "a\{b\}"; HTML goes through
  // HtmlText.
  if (kind == TemplateKind::Text) return text;
  if (kind == TemplateKind::Html) return HtmlText(text);
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return out;
}

bool TimeLocaleIsUtf8() {
  const char* name = std::setlocale(LC_TIME, nullptr);
  // Only LC_CTYPE is taken from the LC_TIME locale name, so CODESET reports the encoding that
  // strftime's output is in. When no locale can be made, the answer is false and the text is left
  // as it is.
  const locale_t time = name ? ::newlocale(LC_CTYPE_MASK, name, locale_t{}) : locale_t{};
  if (time == locale_t{}) return false;
  const bool utf8 = std::string_view(::nl_langinfo_l(CODESET, time)) == "UTF-8";
  ::freelocale(time);
  return utf8;
}

// Filled once per run and shared by every template, so all signatures of a run show the same date,
// weather and cookie.
struct RunValues {
  std::string weather;
  std::string imagePath;
  std::string dateTime;
  std::string sign;
  std::string personal1;
  std::string personal2;
  std::string personal3;
  std::string cookie;
};

// Program text for a path of the file system, for messages.
std::string PathText(const std::string& path) {
  return Utf8ToCp1252(path);
}

std::string SystemReason(int error) {
  return Utf8ToCp1252(std::strerror(error));
}

// The signature file of a template: "SIG_" + its name, in the signature folder.
std::string SignatureFile(const std::string& name) {
  // Names are held as Windows-1252; the file system gets UTF-8.
  return Options.SigFolder + Cp1252ToUtf8("SIG_" + name);
}

RunValues CollectValues(std::vector<std::string>& problems) {
  RunValues v;
  v.weather = WeatherLine(Options.PreText);
  v.imagePath = EscapeUrl("file://" + ImagesFolder());
  v.dateTime = SignatureDateTimeNow();
  // The credit's form follows Options.Html, not the kind of each template.
  if (Options.CreatedBy) v.sign = Options.Html ? CreatedByHtml() : CreatedByText();
  if (Options.PersonalSigOn) {
    v.personal1 = Options.PersonSig1;
    v.personal2 = Options.PersonSig2;
    v.personal3 = Options.PersonSig3;
  }
  if (Options.Cookies && FileExists(Options.CookieFile)) {
    std::string why;
    v.cookie = PickCookie(Options.CookieFile, &why);
    // An empty cookie file leaves `why` empty, so it gives an empty cookie and no warning.
    if (!why.empty())
      problems.push_back("Cookie file skipped: " + PathText(Options.CookieFile) + " (" + why + ")");
  }
  return v;
}

void FillParams(DuzTextTemplateConverter& converter, const RunValues& v, TemplateKind kind) {
  auto& params = converter.Params;
  // Cleared for each template, since the weather text depends on the template's kind.
  params.clear();
  // Only the weather is escaped for the kind and marked Literal; the other values go in unchanged.
  params.push_back({"%WEATHER%", AsTemplateText(kind, v.weather), /*Literal=*/true});
  params.push_back({"%IMAGEPATH%", v.imagePath});
  params.push_back({"%DATETIME%", v.dateTime});
  params.push_back({kSign, v.sign});
  params.push_back({"%PERSONAL_MSG1%", v.personal1});
  params.push_back({"%PERSONAL_MSG2%", v.personal2});
  params.push_back({"%PERSONAL_MSG3%", v.personal3});
  params.push_back({"%COOKIE%", v.cookie});
}

// Reports only the first problem found: an empty templates folder, then the required templates in
// list order. True makes GenerateSignatures stop before writing anything.
bool ReportMissingTemplates(Prompt& prompt) {
  const std::string folder = TemplatesFolder();
  if (FolderIsEmpty(DataFolder + "templates")) {
    prompt.MessageBox(
        "Templates are MISSING!\n\r\n\rYou need to re-install or replace the templates in "
        "\n\rthe TEMPLATE FOLDER..",
        "Error", PromptIcon::Error, PromptButtons::Ok);
    return true;
  }
  for (const RequiredTemplate& r : kRequiredTemplates) {
    if (!FileExists(folder + r.file)) {
      prompt.MessageBox(r.message, "Error", PromptIcon::Error, PromptButtons::Ok);
      return true;
    }
  }
  return false;
}

// The default files that the chosen signature (Options.Sig_File) refreshes.
std::vector<std::string> DefaultFileNames() {
  // A text signature refreshes both default files; one whose extension contains ".htm" (.htm,
  // .html) refreshes only the HTML one; others, such as .rtf, refresh none.
  if (HasTextExtension(Options.Sig_File)) return {"nb_default.txt", "nb_default.htm"};
  if (LowerExtension(Options.Sig_File).find(".htm") != std::string::npos) return {"nb_default.htm"};
  return {};
}

void RefreshDefaultFiles(std::vector<std::string>& problems) {
  const auto names = DefaultFileNames();
  if (names.empty()) return;
  // The source is read once and the same bytes go to every default name. Any read failure is
  // reported once per default name.
  const std::string source = SignatureFile(Options.Sig_File);
  std::string readWhy;
  std::optional<std::string> bytes;
  if (LinksAreTrusted(source))
    bytes = ReadFileBytes(source, &readWhy);
  else
    readWhy = SystemReason(errno);
  for (const std::string& name : names) {
    std::string why;
    if (!bytes) {
      why = "SIG_" + Options.Sig_File + ": " + readWhy;
    } else if (!WriteFileAtomicallyIfChanged(SignatureFile(name), *bytes)) {
      why = SystemReason(errno);
    }
    if (!why.empty()) problems.push_back("Signature not written: SIG_" + name + " (" + why + ")");
  }
}

}  // namespace

std::string CreatedByText(std::string_view address) {
  const std::string lead = std::string("Created by ") + ProgramTitle;
  if (address.empty()) return lead;
  // An empty address gives just "Created by " and the title.
  return lead + " \x95 " + std::string(address);
}

std::string CreatedByHtml(std::string_view address) {
  const std::string lead = std::string("Created by ") + ProgramTitle;
  if (address.empty()) return lead;
  const std::string link(address);
  return lead + " \x95 <a href=\"" + link + "\">" + link + "</a>";
}

std::optional<std::vector<std::string>> PlainSignatureLines(const std::string& path) {
  const auto bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  auto lines = SplitLines(*bytes);
  // Lines with the HTML credit get the text credit, so the plain signature shows no markup.
  ReplaceInList(lines, CreatedByHtml(), CreatedByText());
  return lines;
}

// Escapes &, < and >, so "a<b & c" becomes "a&lt;b &amp; c". Quotes are left as they are.
std::string HtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

std::string EscapeUrl(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  static constexpr std::string_view kUnsafe = " #%*+<>";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x80 || kUnsafe.find(c) != std::string_view::npos) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

std::string SignatureDateTime(const std::tm& local) {
  char text[128];
  std::size_t n = std::strftime(text, sizeof text, "%x", &local);
  std::string result(text, n);
  // Midnight exactly shows the date only. If strftime's output does not fit the 128-byte buffer it
  // returns 0, and that part stays empty.
  if (local.tm_hour != 0 || local.tm_min != 0 || local.tm_sec != 0) {
    n = std::strftime(text, sizeof text, "%X", &local);
    result += ' ';
    result.append(text, n);
  }
  // Some locales write day-time markers outside ASCII, in the character set of LC_TIME.
  return TimeLocaleIsUtf8() ? Utf8ToCp1252(result) : result;
}

std::string SignatureDateTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return SignatureDateTime(local);
}

std::optional<std::vector<std::string>> GenerateSignatures(DuzTextTemplateConverter& converter,
                                                           Prompt& prompt) {
  // Missing templates stop the run before anything is collected or written.
  if (ReportMissingTemplates(prompt)) return std::nullopt;

  // What the run had to leave out, told in one message at its end.
  std::vector<std::string> problems;
  const RunValues values = CollectValues(problems);  // one cookie for every file of the run
  const std::string& sigs = Options.SigFolder;
  const bool have_sigs = FolderExists(sigs);
  std::vector<std::string> unnamable;
  const auto names =
      have_sigs ? ListTemplateFiles(TemplatesFolder(), &unnamable) : std::vector<std::string>();
  for (const std::string& name : unnamable) {
    problems.push_back("Template skipped: " + name +
                       " (its name has characters this program cannot use; rename it)");
  }
  const auto defaults = DefaultFileNames();
  // With Sig_File "work.txt", a template named "nb_default.htm" is skipped, because
  // RefreshDefaultFiles would replace its SIG_ file afterwards.
  for (const std::string& name : names) {
    // The default copy below would overwrite this template's own signature at once.
    if (name != Options.Sig_File &&
        std::find(defaults.begin(), defaults.end(), name) != defaults.end()) {
      problems.push_back("Template skipped: " + name + " (its signature file SIG_" + name +
                         " is the default signature; rename the template)");
      continue;
    }
    std::string why;
    const auto bytes = ReadFileBytes(TemplateFile(name), &why);
    if (!bytes) {
      problems.push_back("Template skipped: " + name + " (" + why + ")");
      continue;
    }
    // An empty template writes nothing and gives no warning.
    if (bytes->empty()) continue;
    // Lines become CR LF before the placeholder line is appended, so the appended line ends the
    // same way as the others.
    std::string text = ToCrLfLines(*bytes);
    if (Options.CreatedBy && text.find(kSign) == std::string::npos)
      text += std::string(kSign) + "\r\n";
    FillParams(converter, values, KindOf(name));
    if (!converter.Convert(text, SignatureFile(name))) {
      problems.push_back("Signature not written: SIG_" + name + " (" + SystemReason(errno) + ")");
    }
  }

  // A missing signature folder writes nothing and says nothing: the settings only ever
  // store a folder that exists, and the command line checks it first.
  if (have_sigs) {
    // Defaults are refreshed after every template is converted, so they copy the freshly written
    // signature of Sig_File.
    RefreshDefaultFiles(problems);
    if (!RefreshUtf8Signature(Options.SigFolder, Options.Sig_File)) {
      problems.push_back(std::string("Signature not written: ") + kUtf8SignatureName + " (" +
                         SystemReason(errno) + ")");
    }
    RefreshStoredSignatureCopy(Options.SigFolder, problems);
  }
  if (!problems.empty()) {
    std::string text;
    for (const std::string& line : problems)
      text += (text.empty() ? "" : "\n\r") + line;
    prompt.MessageBox(text, "Warning", PromptIcon::Warning, PromptButtons::Ok);
  }

  const std::string shown = SignatureFile("nb_text.txt");
  if (!FileExists(shown)) return std::nullopt;
  // A missing nb_text.txt signature gives nullopt; one that exists but cannot be read gives an
  // empty list.
  return PlainSignatureLines(shown).value_or(std::vector<std::string>());
}

}  // namespace nimbalo
