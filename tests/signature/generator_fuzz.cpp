// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the signature generator: settings, weather fields, a cookie file and
// one template, all from the input, in a private folder of its own.
//
//   cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DNIMBALO_BUILD_GUI=OFF \
//         -DNIMBALO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
//   cmake --build build-fuzz --target generator_fuzz
//   mkdir -p fuzz-generator && cp data/templates/*.* fuzz-generator/
//   TMPDIR=/dev/shm build-fuzz/tests/signature/generator_fuzz -max_total_time=60 \
//       -dict=tests/signature/generator_fuzz.dict fuzz-generator
//
// Every input writes a few files: a folder in memory (TMPDIR) makes it several times faster.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/paths.h"
#include "base/prompt.h"
#include "config/options.h"
#include "platform/text_file.h"
#include "signature/generator.h"
#include "weather/weather.h"

namespace {

namespace fs = std::filesystem;
using namespace nimbalo;

class CountingPrompt : public Prompt {
 public:
  PromptResult MessageBox(const std::string&, const std::string&, PromptIcon,
                          PromptButtons) override {
    ++messages;
    return PromptResult::Ok;
  }
  int messages = 0;
};

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A private home with the required templates, made once and removed at exit.
struct PrivateHome {
  std::string path;
  ~PrivateHome() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

const std::string& Home() {
  static const PrivateHome home{[] {
    std::string pattern = (fs::temp_directory_path() / "nimbalo-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
      ::setenv(var, pattern.c_str(), 1);
    DataFolder = pattern + "/";
    fs::create_directories(TemplatesFolder());
    fs::create_directories(DataFolder + "sigs");
    Write(TemplatesFolder() + "nb_text.txt", "%WEATHER%\r\n");
    Write(TemplatesFolder() + "nb_html.htm", "<P>%WEATHER%</P>\r\n");
    Write(TemplatesFolder() + "nb_rtf.rtf", "{\\rtf1 %WEATHER%}\r\n");
    return pattern;
  }()};
  return home.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& home = Home();
  FuzzedDataProvider in(data, size);
  Options = TOptions{};
  Options.SigFolder = home + "/sigs/";
  Options.CookieFile = home + "/cookies.txt";
  Options.Html = in.ConsumeBool();
  Options.CreatedBy = in.ConsumeBool();
  Options.PersonalSigOn = in.ConsumeBool();
  Options.Cookies = in.ConsumeBool();
  static const char* const kExtensions[] = {".txt", ".htm", ".html", ".rtf", ".TXT", ""};
  const std::string name = std::string("fuzz") + in.PickValueInArray(kExtensions);
  static const char* const kChosen[] = {"nb_html.htm", "nb_text.txt", "nb_rtf.rtf", "fuzz"};
  const std::string chosen = in.PickValueInArray(kChosen);
  Options.Sig_File = chosen == "fuzz" ? name : chosen;
  for (std::string* text : {&Options.PreText, &Options.CityState, &Options.PersonSig1,
                            &Options.PersonSig2, &Options.PersonSig3}) {
    *text = in.ConsumeRandomLengthString(64);
  }
  CurrentWeather = TWeather{};
  for (std::string* field : {&CurrentWeather.SkyConditions, &CurrentWeather.PresentWeather,
                             &CurrentWeather.Temperature, &CurrentWeather.Wind}) {
    *field = in.ConsumeRandomLengthString(64);
  }
  Write(Options.CookieFile, in.ConsumeRandomLengthString(256));
  const std::string text = in.ConsumeRemainingBytesAsString();
  Write(TemplatesFolder() + name, text);

  DuzTextTemplateConverter converter;
  CountingPrompt prompt;
  const auto shown = GenerateSignatures(converter, prompt);
  if (!shown) std::abort();  // the text template is always there
  // Whether the chosen signature refreshes the default files (".txt" and ".htm" ones do).
  const std::size_t dot = Options.Sig_File.rfind('.');
  const std::string chosen_ext = dot == std::string::npos ? "" : Options.Sig_File.substr(dot);
  const bool refreshes =
      chosen_ext == ".txt" || chosen_ext == ".TXT" || chosen_ext == ".htm" || chosen_ext == ".html";
  // The one thing worth a message: the chosen signature is an empty template, so there is
  // nothing to refresh the default files from.
  const bool nothing_to_copy = refreshes && Options.Sig_File == name && text.empty();
  if (prompt.messages != (nothing_to_copy ? 1 : 0)) std::abort();

  const auto output = ReadFileBytes(Options.SigFolder + "SIG_" + name);
  if (text.empty() != !output) std::abort();  // an output exactly for a non-empty template
  if (output && (output->size() < 2 || output->substr(output->size() - 2) != "\r\n")) std::abort();
  // The default file that mail programs read holds the chosen signature.
  if (refreshes && !nothing_to_copy &&
      ReadFileBytes(Options.SigFolder + "SIG_nb_default.htm") !=
          ReadFileBytes(Options.SigFolder + "SIG_" + Options.Sig_File)) {
    std::abort();
  }
  fs::remove(TemplatesFolder() + name);
  fs::remove(Options.SigFolder + "SIG_" + name);
  return 0;
}
