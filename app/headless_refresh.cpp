// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/headless_refresh.h"

#include <chrono>
#include <exception>

#include "base/prompt.h"
#include "platform/queue_dispatcher.h"
#include "signature/generator.h"
#include "weather/weather_download.h"

namespace nimbalo {

namespace {
// Keeps each message as one line for the caller to report; questions get the answer that
// leaves things as they are.
class CollectingPrompt : public Prompt {
 public:
  // The box is turned into one line and recorded. UnseenAnswer gives the answer a question would
  // get if nobody saw it.
  PromptResult MessageBox(const std::string& text, const std::string& caption, PromptIcon,
                          PromptButtons buttons) override {
    messages.push_back(MessageLine(text, caption));
    return UnseenAnswer(buttons);
  }
  std::vector<std::string> messages;
};

// How long past the transfer's own limit the refresh waits before it gives up on the
// fetcher; the fetcher ends first.
constexpr std::chrono::seconds kWaitMargin{30};

// Stands in for the window during a download. Drawing callbacks do nothing, and only the status
// text and the signatures are kept for RunHeadlessRefresh.
class HeadlessHost : public WeatherHost {
 public:
  explicit HeadlessHost(bool makeSignatures) : make_signatures_(makeSignatures) {}
  // The last status wins; success is judged by its prefix.
  void SetStatusText(const std::string& text) override { status = text; }
  void ShowObservation(const std::string&, const std::string&) override {}
  void SetTrayHint(const std::string&) override {}
  void GenerateSignatures() override {
    if (!make_signatures_) return;
    // Set before generating, so a generator that returns nothing still counts as having run.
    generated = true;
    if (auto memo = nimbalo::GenerateSignatures(converter_, prompt)) signature = std::move(*memo);
  }
  void ShowSigCreatedNotice() override {}
  void ActivateSigTimer() override {}
  void ConfigureUpdateCheck(bool, const HttpProxySettings&) override {}
  void StartUpdateCheck() override {}

  std::string status;
  bool generated = false;
  std::vector<std::string> signature;
  CollectingPrompt prompt;

 private:
  bool make_signatures_;
  DuzTextTemplateConverter converter_;
};
}  // namespace

// Before each run of line breaks, trailing blanks are trimmed. The whole run, with its blanks,
// becomes one space, and no space is added at the start or end. For example, text "Cannot read\r\n
// file" with caption "Error" gives "Error: Cannot read file".
std::string MessageLine(const std::string& text, const std::string& caption) {
  std::string line;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '\r' && text[i] != '\n') {
      line += text[i++];
      continue;
    }
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    while (i < text.size() && (text[i] == '\r' || text[i] == '\n' || text[i] == ' '))
      ++i;
    if (!line.empty() && i < text.size()) line += ' ';
  }
  // Text such as "Error: x" with caption "Error" is returned as it is.
  if (caption.empty() || line.starts_with(caption + ":")) return line;
  return caption + ": " + line;
}

RefreshResult RunHeadlessRefresh(bool makeSignatures, std::chrono::milliseconds timeout) {
  QueueDispatcher dispatcher;
  Dispatcher* previous = &UiDispatcher();
  // Fetcher callbacks go to this queue, and RunUntil below runs them on this thread; the previous
  // dispatcher is put back after the download is destroyed.
  SetUiDispatcher(&dispatcher);
  HeadlessHost host(makeSignatures);
  RefreshResult result;
  {
    WeatherDownload download(host);
    std::string failure;
    auto done = download.acHTTP1.OnDone;
    // The original handler is wrapped so that an exception it throws becomes a failure line
    // instead of leaving RunUntil.
    download.acHTTP1.OnDone = [&](HttpFetcher& sender, const std::string& type, std::int64_t size,
                                  const std::string& body) {
      try {
        done(sender, type, size, body);
      } catch (const std::exception& error) {
        failure = error.what();
      }
    };
    // A 304 uses the kept report as a download would.
    auto answered = download.acHTTP1.OnHTTPError;
    download.acHTTP1.OnHTTPError = [&](HttpFetcher& sender, int status, const std::string& body) {
      try {
        answered(sender, status, body);
      } catch (const std::exception& error) {
        failure = error.what();
      }
    };
    download.SigRequested = makeSignatures;
    // Zero is passed through; EffectiveTransferTimeout then gives the limit actually used.
    download.acHTTP1.Timeouts.TransferTimeout = static_cast<std::uint32_t>(timeout.count());
    download.StartDownload();
    const std::chrono::milliseconds limit(EffectiveTransferTimeout(download.acHTTP1.Timeouts));
    // With the 120-second default, this waits at most 150 seconds for the fetcher to stop being
    // busy.
    const bool ended =
        dispatcher.RunUntil([&] { return !download.acHTTP1.Busy(); }, limit + kWaitMargin);
    std::vector<std::string> failures = std::move(host.prompt.messages);
    if (!failure.empty()) failures.push_back(failure);
    if (!ended) failures.push_back("Timed Out");
    // Success requires no prompted messages, no exception, no time-out and the success status
    // text.
    result.Ok = failures.empty() && host.status.starts_with("Weather Successfully downloaded");
    if (failures.empty()) {
      result.Status = host.status;
    } else {
      for (const std::string& line : failures)
        result.Status += (result.Status.empty() ? "" : "\n") + line;
    }
  }
  SetUiDispatcher(previous);
  result.Signature = std::move(host.signature);
  // Signatures were asked for but the generator never ran, so the refresh counts as failed.
  if (makeSignatures && result.Ok && !host.generated) result.Ok = false;
  return result;
}

}  // namespace nimbalo
