// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/auto_upgrader.h"

#include <algorithm>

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

// Web pages are handed to xdg-open; it fails to start only when it is not installed.
constexpr const char* kNoWebOpenerText =
    "No program to open web pages was found (xdg-open, of the package xdg-utils): please open "
    "the address in your web browser.";

// A method whose first character is '2' counts as opening a page. Any other method, an empty one
// included, makes UpgradeQuestion add kOpenPageInstead.
bool MethodOpensPage(const std::string& method) {
  return !method.empty() && method.front() == '2';
}

}  // namespace

std::string UpdateInfoMissingText(int httpStatus) {
  return "The update information is not available at the moment (HTTP error " +
         std::to_string(httpStatus) + ").\n\nPlease try again later.";
}

std::string UpgradeQuestion(const std::string& message, const std::string& method) {
  // "[DEF]" follows the maker's message, so bold left open in it does not run on into the text
  // after it.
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
  // The timer starts off; only SetAutoCheck or a failed automatic check arms it.
  timer_.SetActive(false);
  timer_.OnTimer = [this] { AutoCheckTimerTick(); };
  http_.Agent = DownloadAgent();
  http_.Referer = MakerAddress;
  http_.MaxBodySize = UpdateInfoMaxBodySize;
  // A cached copy is refused so that each check sees the current information file.
  http_.CacheOptions |= coPragmaNoCache;
  http_.OnDone = [this](HttpFetcher&, const std::string&, std::int64_t, const std::string& body) {
    Evaluate(body);
  };
  http_.OnHTTPError = [this](HttpFetcher&, int status, const std::string&) {
    Failed(Failure::MissingFile, status);
  };
  http_.OnHostUnreachable = [this](HttpFetcher&) { Failed(Failure::HostUnreachable); };
  http_.OnConnLost = [this](HttpFetcher&, const std::string&, std::int64_t, std::int64_t,
                            const std::string&) { Failed(Failure::ConnectionLost); };
}

TAutoUpgrader::~TAutoUpgrader() {
  SetAutoCheck(false);
}

void TAutoUpgrader::SetAutoCheck(bool on) {
  on = on && Configured();
  // The timer is armed only when the check goes from off to on, so switching it on twice does not
  // restart a waiting timer.
  if (on && !auto_check_) ArmAutoCheck(AutoCheckDelay);
  if (!on) timer_.SetActive(false);
  auto_check_ = on;
}

void TAutoUpgrader::ArmAutoCheck(std::uint32_t delay) {
  timer_.SetInterval(delay);
  // Reset makes the full delay count from now rather than from an earlier start.
  timer_.Reset();
  timer_.SetActive(true);
}

void TAutoUpgrader::AutoCheckTimerTick() {
  if (!auto_check_) return;
  // Offline the computer is asked again at every AutoCheckDelay; a retry after a failure
  // waits for the network the same way.
  if (!IsOnline()) {
    // A retry delay armed after a failure is replaced by AutoCheckDelay while the computer is
    // offline. For example, a 60000 ms retry that finds no network is re-armed at 10000 ms.
    if (timer_.Interval() != AutoCheckDelay) ArmAutoCheck(AutoCheckDelay);
    return;
  }
  // The timer stops here and is re-armed only by Failed. After a successful check the automatic
  // check stays idle.
  timer_.SetActive(false);
  StartCheck(true, false);
}

void TAutoUpgrader::CheckUpdate() {
  StartCheck(false, false);
}

void TAutoUpgrader::CheckUpdateOnRequest() {
  if (http_.Busy()) {
    // No second transfer starts; marking the running one as requested makes its failure answered
    // with a notice.
    requested_ = true;
    return;
  }
  StartCheck(false, true);
}

void TAutoUpgrader::StartCheck(bool automatic, bool requested) {
  if (http_.Busy() || !Configured()) return;
  http_.URL = InfoFileURL;
  http_.Proxy = Proxy;
  // The flags are set only when the fetch has started, so a refused start leaves those of the
  // running transfer unchanged.
  if (http_.Fetch(false)) {
    automatic_ = automatic;
    requested_ = requested;
  }
}

void TAutoUpgrader::Failed(Failure failure, int httpStatus) {
  // Online status is asked for once, so the notice, the retry delay and OnCheckFailed all agree.
  const bool online = IsOnline();
  if (requested_) {
    switch (failure) {
      case Failure::HostUnreachable:
        Notices->ShowUpdateError(online ? kUpdateServerUnreachableText : kUpdateOfflineText);
        break;
      case Failure::MissingFile:
        Notices->ShowUpdateError(UpdateInfoMissingText(httpStatus));
        break;
      case Failure::ConnectionLost:
        Notices->ShowUpdateError(kConnectionLostText);
        break;
    }
  } else if (failure == Failure::ConnectionLost && !connection_lost_shown_) {
    connection_lost_shown_ = true;
    Notices->ShowUpdateError(kConnectionLostText);
  }
  if (automatic_ && auto_check_) {
    if (online) {
      ArmAutoCheck(retry_delay_);
      // The delay doubles after each online failure: 60 s, then 120 s, then 240 s, and so on, up
      // to 24 hours.
      retry_delay_ = std::min(retry_delay_ * 2, UpdateRetryLongestDelay);
    } else {
      ArmAutoCheck(AutoCheckDelay);
    }
  }
  if (OnCheckFailed) OnCheckFailed(online);
}

bool OffersUpgrade(const UpdateInfo& info, const std::string& own) {
  return IsNewerVersion(info.Version, own) && !info.Addresses.empty();
}

void TAutoUpgrader::Evaluate(const std::string& body) {
  // Any information file that arrives ends the failure series, whether or not it offers anything.
  retry_delay_ = UpdateRetryFirstDelay;
  connection_lost_shown_ = false;
  const UpdateInfo info = ParseUpdateInfo(UpdateInfoText(body));
  // The addresses are kept even when no upgrade is offered, so Addresses() describes the last
  // file.
  addresses_ = info.Addresses;
  if (!OffersUpgrade(info, ProgramVersion)) {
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
  if (!web) {
    Notices->ShowUpdateError("The page of the new version could not be opened:\n" + address);
  } else if (!OpenAddress(address)) {
    Notices->ShowUpdateError("The page of the new version could not be opened:\n" + address +
                             "\n\n" + kNoWebOpenerText);
  }
  if (OnUpgradeStarted) OnUpgradeStarted();
}

}  // namespace nimbalo
