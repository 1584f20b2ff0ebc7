#include "update/auto_upgrader.h"

#include "base/program_info.h"
#include "net/observation_url.h"
#include "platform/ascii_case.h"
#include "platform/online_state.h"
#include "platform/process.h"
#include "update/update_url.h"
#include "update/version_compare.h"

namespace nimbalo {

namespace {

// A Linux installation is owned by its package manager or by the user's own build; replacing
// its files from here would break the one and be undone by the other.
constexpr const char* kOpenPageInstead =
    "Nimbalo cannot install the new version itself: on Linux it is upgraded with the package "
    "manager, or by building the new version. [b]Yes[] opens the page of the new version.";

bool MethodOpensPage(const std::string& method) {
  return !method.empty() && method.front() == '2';
}

}  // namespace

std::string UpgradeQuestion(const std::string& message, const std::string& method) {
  std::string details = message.empty() ? std::string() : "\n" + message + "[DEF]\n";
  if (!MethodOpensPage(method)) details += "\n" + std::string(kOpenPageInstead) + "\n";
  return "A newer version of [b]" + std::string(ApplicationTitle) + "[] was released.\n" + details +
         "\nDo you want to update your version with the latest one?";
}

TAutoUpgrader::TAutoUpgrader(UpdateNotices& notices, TimerService& timers)
    : InfoFileURL(UpdateInfoUrl()),
      Notices(&notices),
      IsOnline(ComputerOnline),
      OpenAddress(OpenWithDesktop),
      timer_(timers) {
  timer_.SetActive(false);
  timer_.OnTimer = [this] { AutoCheckTimerTick(); };
  http_.Agent = DownloadAgent();
  http_.Referer = MakerAddress;
  http_.MaxBodySize = UpdateInfoMaxBodySize;
  http_.CacheOptions |= coPragmaNoCache;
  http_.OnDone = [this](HttpFetcher&, const std::string&, std::int64_t, const std::string& body) {
    Evaluate(body);
  };
  // A missing file (any HTTP status) says nothing; the daily check tries again.
  http_.OnHTTPError = [](HttpFetcher&, int, const std::string&) {};
  http_.OnHostUnreachable = [this](HttpFetcher&) {
    if (automatic_ && auto_check_) ArmAutoCheck();
  };
  http_.OnConnLost = [this](HttpFetcher&, const std::string&, std::int64_t, std::int64_t,
                            const std::string&) { Notices->ShowUpdateError(kConnectionLostText); };
}

TAutoUpgrader::~TAutoUpgrader() {
  SetAutoCheck(false);
}

void TAutoUpgrader::SetAutoCheck(bool on) {
  if (on && !auto_check_) ArmAutoCheck();
  if (!on) timer_.SetActive(false);
  auto_check_ = on;
}

void TAutoUpgrader::ArmAutoCheck() {
  timer_.SetInterval(AutoCheckDelay);
  timer_.Reset();
  timer_.SetActive(true);
}

void TAutoUpgrader::AutoCheckTimerTick() {
  if (!auto_check_ || !IsOnline()) return;  // offline: the timer keeps ticking
  timer_.SetActive(false);
  StartCheck(true);
}

void TAutoUpgrader::CheckUpdate() {
  StartCheck(false);
}

void TAutoUpgrader::StartCheck(bool automatic) {
  if (http_.Busy()) return;
  http_.URL = InfoFileURL;
  http_.Proxy = Proxy;
  if (http_.Fetch(false)) automatic_ = automatic;
}

void TAutoUpgrader::Evaluate(const std::string& body) {
  const UpdateInfo info = ParseUpdateInfo(UpdateInfoText(body));
  addresses_ = info.Addresses;
  if (!IsNewerVersion(info.Version, VersionNumber) || addresses_.empty()) {
    if (OnNoUpdateAvailable) OnNoUpdateAvailable();
    return;
  }
  if (!Notices->AskUpgrade(UpgradeQuestion(info.Message, info.Method))) {
    if (OnLaterUpgrade) OnLaterUpgrade();
    return;
  }
  OpenUpgradePage(info);
}

void TAutoUpgrader::OpenUpgradePage(const UpdateInfo& info) {
  std::string address = info.Addresses.front();
  if (address.find("://") == std::string::npos) address = "http://" + address;
  // The file comes from the network: nothing but a web page is handed to the desktop.
  const bool web =
      StartsWithIgnoringCase(address, "http://") || StartsWithIgnoringCase(address, "https://");
  if (!web || !OpenAddress(address)) {
    Notices->ShowUpdateError("The page of the new version could not be opened:\n" + address);
  }
  if (OnUpgradeStarted) OnUpgradeStarted();
}

}  // namespace nimbalo
