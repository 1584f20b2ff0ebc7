// The program update check: fetches the maker's update-information file, compares the
// version it announces with the program's own and, when it is newer, offers to open its page.
// Runs on the user-interface thread; the transfer runs on the fetcher's worker.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/minute_timer.h"
#include "net/http_fetcher.h"
#include "update/update_info.h"

namespace nimbalo {

inline constexpr const char* kUpdateWizardTitle = "Application update wizard";
inline constexpr const char* kConnectionLostText =
    "Connection with remote server lost.\n\nPlease restore connection and try to\n"
    "upgrade this software again later.";

// The notices of the update check; texts are Windows-1252 with the bracket markup of
// update/notice_markup.h.
class UpdateNotices {
 public:
  virtual ~UpdateNotices() = default;
  // The modal notice kUpdateWizardTitle with the buttons "&Yes" and "&Later" and no check
  // box; true only for "&Yes" (closing it otherwise counts as "&Later").
  virtual bool AskUpgrade(const std::string& text) = 0;
  // The same notice with an error icon and an OK button.
  virtual void ShowUpdateError(const std::string& text) = 0;
};

// An information file larger than this is no information file; it counts as a lost
// connection.
inline constexpr std::int64_t UpdateInfoMaxBodySize = 64 * 1024;

class TAutoUpgrader {
 public:
  explicit TAutoUpgrader(UpdateNotices& notices, TimerService& timers = TimerService::Shared());
  // Switches the automatic check off first; a running transfer ends without an event.
  ~TAutoUpgrader();
  TAutoUpgrader(const TAutoUpgrader&) = delete;
  TAutoUpgrader& operator=(const TAutoUpgrader&) = delete;

  std::string InfoFileURL;  // UpdateInfoUrl() unless changed
  std::string VersionNumber = "1.50";
  std::uint32_t AutoCheckDelay = 10000;  // milliseconds
  HttpProxySettings Proxy;               // taken by each check

  // Switching it on arms the automatic check: every AutoCheckDelay ms the computer is asked
  // whether it is online, and the first time it is, one check runs. A check that finds the
  // host unreachable arms it again. Switching it off stops it.
  bool AutoCheck() const { return auto_check_; }
  void SetAutoCheck(bool on);

  // Starts a check; nothing happens while one is running.
  void CheckUpdate();
  bool Busy() const { return http_.Busy(); }
  // The automatic check is waiting for its next turn.
  bool AutoCheckArmed() const { return timer_.Active(); }

  // The addresses of the last evaluated information file.
  const std::vector<std::string>& Addresses() const { return addresses_; }

  // The file announces nothing newer (or a newer version without any address).
  std::function<void()> OnNoUpdateAvailable;
  // The user answered "&Later" or closed the question.
  std::function<void()> OnLaterUpgrade;
  // The user answered "&Yes" and the page of the new version was handed to the browser.
  std::function<void()> OnUpgradeStarted;

  // Replaceable for tests.
  UpdateNotices* Notices;
  std::function<bool()> IsOnline;
  std::function<bool(const std::string& address)> OpenAddress;

 private:
  void StartCheck(bool automatic);
  void AutoCheckTimerTick();
  void ArmAutoCheck();
  void Evaluate(const std::string& body);
  void OpenUpgradePage(const UpdateInfo& info);

  MinuteTimer timer_;
  HttpFetcher http_;
  bool auto_check_ = false;
  bool automatic_ = false;  // the running check was started by the automatic check
  std::vector<std::string> addresses_;
};

// The question of a newer version, with the maker's message and, unless `method` opens a
// page, why the page is opened all the same.
std::string UpgradeQuestion(const std::string& message, const std::string& method);

}  // namespace nimbalo
