// SPDX-License-Identifier: GPL-3.0-or-later
// Signature files from the templates in the templates folder.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_info.h"
#include "base/prompt.h"
#include "signature/template_converter.h"

namespace nimbalo {

// "Created by " + ProgramTitle + " • <address>", plain and with the address as a link; without
// a maker's address just "Created by " + ProgramTitle, in both forms.
std::string CreatedByText(std::string_view address = MakerAddress);
std::string CreatedByHtml(std::string_view address = MakerAddress);

// The lines of a text signature file as the main window shows them, the linked "Created by"
// line in its plain form; none when the file cannot be read.
std::optional<std::vector<std::string>> PlainSignatureLines(const std::string& path);

// `text` with "&", "<" and ">" written as HTML entities: the weather line comes from the
// network, and in an HTML signature or preview it must stay text.
std::string HtmlText(std::string_view text);

// Percent-encodes control bytes, bytes from 0x80 up, and blank # % * + < >.
std::string EscapeUrl(std::string_view text);

// The locale's short date, a blank and its long time; the date alone at exactly midnight.
std::string SignatureDateTime(const std::tm& local);
// SignatureDateTime of the local time now.
std::string SignatureDateTimeNow();

// The templates GenerateSignatures cannot run without, and what it says when one is missing.
struct RequiredTemplate {
  const char* file;
  const char* message;
};
inline constexpr RequiredTemplate kRequiredTemplates[] = {
    {"nb_text.txt", "Error: Text template file missing!"},
    {"nb_html.htm", "Error: Html template file missing!"},
    {"nb_rtf.rtf", "Error: Rich text format template file missing!"},
};

// Fills the placeholders of every template into the signature folder (Options.SigFolder)
// as "SIG_" + the template's name, then refreshes "SIG_nb_default.txt" / "SIG_nb_default.htm"
// from the signature chosen in Options.Sig_File, and the copy of it that a sandboxed
// Thunderbird reads (RefreshStoredSignatureCopy). A missing or empty templates folder is
// reported through `prompt` and ends the run before any file is written. Whatever else the
// run had to leave out (a template or cookie file that cannot be read, a template whose
// signature would be a default file, a signature file that could not be written) is named
// in one warning through `prompt` at the end, so that no failure passes for success.
//
// Returns the plain-text signature ("SIG_nb_text.txt") as the main window shows it, with
// the linked "Created by" line in its plain form; nothing when that file does not exist,
// in which case the view keeps what it had.
std::optional<std::vector<std::string>> GenerateSignatures(DuzTextTemplateConverter& converter,
                                                           Prompt& prompt);

}  // namespace nimbalo
