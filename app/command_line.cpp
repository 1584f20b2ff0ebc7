// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <chrono>

#include "app/command_line_station.h"
#include "app/headless_refresh.h"
#include "app/mail_setup.h"
#include "app/startup.h"
#include "base/program_info.h"
#include "config/options.h"
#include "net/http_fetcher.h"
#include "platform/encoding.h"
#include "platform/folders.h"
#include "signature/template_files.h"
#include "signature/weather_line.h"
#include "weather/observation_parser.h"
#include "weather/weather.h"

namespace nimbalo {

namespace {
// Printed unchanged for "--help" and "-h"; the default time-out it names is pinned by the
// static_assert below.
constexpr const char* kUsage =
    "Usage: nimbalo [OPTION]\n"
    "Keeps your e-mail signatures fresh with the current local weather.\n"
    "\n"
    "Without an option, the desktop program starts (in the notification area).\n"
    "  /minimized, --minimized   start hidden in the notification area\n"
    "  --weather [FILE] [--measure 1|2|3] [--timeout SECONDS]\n"
    "                            print the weather line: from FILE (a stored observation\n"
    "                            report) or from a fresh download of the chosen station;\n"
    "                            1 = US units, 2 = metric, 3 = both\n"
    "  --make-sig [--timeout SECONDS]\n"
    "                            download the weather, regenerate every signature and\n"
    "                            print the plain-text signature\n"
    "  --timeout SECONDS         give up the download after this many seconds\n"
    "                            (default 120)\n"
    "  --mail-setup thunderbird|evolution|kmail|claws-mail|mutt|other\n"
    "                            choose the mail program as the Email Tools page does:\n"
    "                            set the mail program's signature to Nimbalo's (mutt:\n"
    "                            NeoMutt too), or print the signature file for any\n"
    "                            other mail program\n"
    "  --help                    show this help and exit\n"
    "  --version                 show the version and exit\n"
    "\n"
    "Settings: ~/.config/nimbalo/hkcu.reg   Data and signatures: ~/.local/share/Nimbalo/\n";

// HttpDefaultTransferTimeout is in milliseconds, so 120000 matches the "(default 120)" in the help
// text; changing the default stops the build until the text agrees.
static_assert(HttpDefaultTransferTimeout == 120000, "the help text names the default time-out");
// 86400 seconds, the largest value ParseTimeout accepts.
constexpr int kMaxTimeoutSeconds = 24 * 60 * 60;

// The value of "--timeout": a whole number of seconds from 1 to a day.
bool ParseTimeout(const std::string& value, std::chrono::milliseconds& timeout) {
  // Digits only and at most five of them: signs, blanks and "1.5" are refused, and the largest
  // possible value, 99999, fits in an int, so std::stoi cannot throw here.
  if (value.empty() || value.size() > 5 ||
      value.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const int seconds = std::stoi(value);
  // "90000" passes the length check but is refused here because it exceeds 86400; "0" is refused
  // as well.
  if (seconds < 1 || seconds > kMaxTimeoutSeconds) return false;
  timeout = std::chrono::seconds(seconds);
  return true;
}

// True, with `timeout` set, when args[i] and args[i + 1] are "--timeout" and a good value.
bool ReadTimeoutOption(const std::vector<std::string>& args, std::size_t i,
                       std::chrono::milliseconds& timeout) {
  // The bound check comes first, so a trailing "--timeout" with no value returns false instead of
  // reading past the end; the caller then treats it as a bad argument.
  return args[i] == "--timeout" && i + 1 < args.size() && ParseTimeout(args[i + 1], timeout);
}

// Downloads the chosen station's report and prints its weather line; `measure` 0 keeps the
// stored units.
int PrintDownloadedWeather(int measure, std::chrono::milliseconds timeout, std::ostream& out,
                           std::ostream& err) {
  // Overrides the loaded units in Options before the refresh, so the downloaded report is parsed
  // in them.
  if (measure != 0) Options.Measure = static_cast<std::uint8_t>(measure);
  const RefreshResult result = RunHeadlessRefresh(/*makeSignatures=*/false, timeout);
  if (!result.Ok) {
    // Status is Windows-1252 text, converted for the terminal.
    err << Cp1252ToUtf8(result.Status) << "\n";
    return 1;
  }
  // Built from the weather the refresh has just parsed, with the user's PreText in front.
  out << Cp1252ToUtf8(WeatherLine(Options.PreText)) << "\n";
  return 0;
}

// True, with `measure` set, when args[i] and args[i + 1] are "--measure" and a good value.
bool ReadMeasureOption(const std::vector<std::string>& args, std::size_t i, int& measure) {
  if (args[i] != "--measure" || i + 1 >= args.size()) return false;
  const std::string& value = args[i + 1];
  if (value != "1" && value != "2" && value != "3") return false;
  // The value is exactly "1", "2" or "3", so this yields 1 to 3.
  measure = value[0] - '0';
  return true;
}

// args[0] is "--weather". Each recognised option takes its value with it through the extra ++i,
// and the first other word that does not start with "--" becomes FILE. A second word, or an
// unknown option, gives exit code 2. For example, "--weather obs.txt --measure 2" gives file
// "obs.txt" and measure 2.
int Weather(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string file;
  int measure = 0;
  // Zero leaves the fetcher's default time-out in place; it only matters when no FILE is given.
  std::chrono::milliseconds timeout{0};
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (ReadMeasureOption(args, i, measure) || ReadTimeoutOption(args, i, timeout)) {
      ++i;
    } else if (file.empty() && args[i].rfind("--", 0) != 0) {
      file = args[i];
    } else {
      err << "nimbalo: usage: nimbalo --weather [FILE] [--measure 1|2|3] [--timeout SECONDS]\n";
      return 2;
    }
  }
  FixFolders();
  // Settings are loaded before the measure override below, because loading them afterwards would
  // overwrite Options.Measure.
  LoadSettings();
  if (file.empty()) return PrintDownloadedWeather(measure, timeout, out, err);
  if (measure != 0) Options.Measure = static_cast<std::uint8_t>(measure);
  const auto report = ReadFileBytes(file);
  if (!report) {
    err << "nimbalo: cannot read " << file << "\n";
    return 1;
  }
  // An unrecognised file is reported instead of being parsed into empty weather.
  if (!IsObservationReport(*report)) {
    err << "nimbalo: " << file << ": Weather report not understood\n";
    return 1;
  }
  // Stored in the global CurrentWeather, which WeatherLine then reads.
  CurrentWeather = ParseObservationText(*report, Options.Measure);
  out << Cp1252ToUtf8(WeatherLine(Options.PreText)) << "\n";
  return 0;
}

// Unlike --weather, an empty word or any unexpected argument clears the query, so every bad
// command line ends in the same usage message with code 2.
int Station(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string query;
  int measure = 0;
  std::chrono::milliseconds timeout{0};
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (ReadMeasureOption(args, i, measure) || ReadTimeoutOption(args, i, timeout)) {
      ++i;
    } else if (query.empty() && !args[i].empty() && args[i].rfind("--", 0) != 0) {
      query = args[i];
    } else {
      query.clear();
      break;
    }
  }
  if (query.empty()) {
    err << "nimbalo: usage: nimbalo --station QUERY [--measure 1|2|3] [--timeout SECONDS]\n";
    return 2;
  }
  // Full start-up, including the first-use template install, because storing a station saves
  // settings.
  PrepareProgram();
  // The catalogue search works on Windows-1252 text, while the terminal supplies UTF-8.
  if (!StoreStationFromQuery(Utf8ToCp1252(query), out, err)) return 1;
  return PrintDownloadedWeather(measure, timeout, out, err);
}

// Arguments are read in pairs from index 1, and each pair must be "--timeout" and its value;
// "--make-sig --timeout 60" reads the pair at 1 and stops at 3.
int MakeSig(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::chrono::milliseconds timeout{0};
  for (std::size_t i = 1; i < args.size(); i += 2) {
    if (!ReadTimeoutOption(args, i, timeout)) {
      err << "nimbalo: usage: nimbalo --make-sig [--timeout SECONDS]\n";
      return 2;
    }
  }
  PrepareProgram();
  // The window creates the default signature folder at start-up; so does this mode.
  if (!CreateDefaultSigFolder()) {
    err << "Cannot create " << DefaultSigFolder() << "\n";
    return 1;
  }
  // The user's chosen signature folder can differ from the default one and is not created here.
  if (!FolderExists(Options.SigFolder)) {
    err << "nimbalo: the signature folder " << Options.SigFolder << " does not exist\n";
    return 1;
  }
  const RefreshResult result = RunHeadlessRefresh(/*makeSignatures=*/true, timeout);
  if (!result.Ok) {
    // Status can be empty when the download succeeded but no signatures were generated, so nothing
    // but the exit code is reported then.
    if (!result.Status.empty()) err << Cp1252ToUtf8(result.Status) << "\n";
    return 1;
  }
  for (const std::string& line : result.Signature)
    out << Cp1252ToUtf8(line) << "\n";
  return 0;
}

}  // namespace

// Only the first argument picks the mode. No arguments, "--minimized", "/minimized" and any other
// word not starting with "--" yield std::nullopt, so the desktop program starts. Exit code 2 means
// a usage error, and 1 means a failure.
std::optional<int> RunCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                  std::ostream& err) {
  if (args.empty()) return std::nullopt;
  const std::string& mode = args.front();
  if (mode == "--help" || mode == "-h") {
    out << kUsage;
    return 0;
  }
  if (mode == "--version") {
    out << ProgramTitle << " (" << NIMBALO_VERSION << ", released " << ReleaseDate << ")\n";
    return 0;
  }
  if (mode == "--weather") return Weather(args, out, err);
  if (mode == "--make-sig") return MakeSig(args, out, err);
  if (mode == "--station") return Station(args, out, err);
  if (mode == "--mail-setup") return RunMailSetup(args, out, err);
  if (mode.rfind("--", 0) == 0 && mode != "--minimized") {
    err << "nimbalo: unknown option '" << mode << "' (see --help)\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace nimbalo
