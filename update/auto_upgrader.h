// SPDX-License-Identifier: GPL-3.0-or-later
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
// The answers of a check asked for from the menu that brought no information file.
inline constexpr const char* kUpdateOfflineText =
    "Nimbalo cannot check for program updates: this computer is not connected to a network."
    "\n\nPlease restore the connection and try again.";
inline constexpr const char* kUpdateServerUnreachableText =
    "The update server cannot be reached.\n\nPlease try again later.";
std::string UpdateInfoMissingText(int httpStatus);
// "Check for program updates" in a build without an update address.
inline constexpr const char* kUpdatedByPackageText =
    "This build of Nimbalo does not check for updates itself: it is updated by the package "
    "manager that installed it, or by building a newer version from source.";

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

// After a failed check the automatic check waits this long before it tries again, twice as
// long after each further failure, up to a day; only while the computer is offline does it
// keep asking every AutoCheckDelay.
inline constexpr std::uint32_t UpdateRetryFirstDelay = 60 * 1000;
inline constexpr std::uint32_t UpdateRetryLongestDelay = 24 * 60 * 60 * 1000;

class TAutoUpgrader {
 public:
  explicit TAutoUpgrader(UpdateNotices& notices, TimerService& timers = TimerService::Shared());
  // Switches the automatic check off first; a running transfer ends without an event.
  ~TAutoUpgrader();
  TAutoUpgrader(const TAutoUpgrader&) = delete;
  TAutoUpgrader& operator=(const TAutoUpgrader&) = delete;

  // UpdateInfoUrl() unless changed. Empty: no check ever asks anything, and the automatic
  // check stays off.
  std::string InfoFileURL;
  std::uint32_t AutoCheckDelay = 10000;  // milliseconds
  HttpProxySettings Proxy;               // taken by each check

  bool Configured() const { return !InfoFileURL.empty(); }

  // Switching it on arms the automatic check: every AutoCheckDelay ms the computer is asked
  // whether it is online, and the first time it is, one check runs. A check that fails
  // offline arms it again; one that fails online arms it after the retry delay above.
  // Switching it off stops it.
  bool AutoCheck() const { return auto_check_; }
  void SetAutoCheck(bool on);

  // Starts a check (the daily one); nothing happens while one is running.
  void CheckUpdate();
  // The check the user asked for: every failure is answered with one notice. Asked while a
  // check runs, that check is answered so.
  void CheckUpdateOnRequest();
  bool Busy() const { return http_.Busy(); }
  // The automatic check is waiting for its next turn.
  bool AutoCheckArmed() const { return timer_.Active(); }
  // How long the automatic check waits after its next failure while online.
  std::uint32_t RetryDelay() const { return retry_delay_; }

  // The addresses of the last evaluated information file.
  const std::vector<std::string>& Addresses() const { return addresses_; }

  // The file announces nothing newer (or a newer version without any address).
  std::function<void()> OnNoUpdateAvailable;
  // The user answered "&Later" or closed the question.
  std::function<void()> OnLaterUpgrade;
  // The user answered "&Yes" and the page of the new version was handed to the browser.
  std::function<void()> OnUpgradeStarted;
  // The check brought no information file; `online` tells whether the computer was online
  // then, in which case the failure counts as the day's check.
  std::function<void(bool online)> OnCheckFailed;

  // Replaceable for tests.
  UpdateNotices* Notices;
  std::function<bool()> IsOnline;
  std::function<bool(const std::string& address)> OpenAddress;

 private:
  void StartCheck(bool automatic, bool requested);
  void AutoCheckTimerTick();
  void ArmAutoCheck(std::uint32_t delay);
  void Evaluate(const std::string& body);
  enum class Failure { HostUnreachable, MissingFile, ConnectionLost };
  void Failed(Failure failure, int httpStatus = 0);
  void OpenUpgradePage(const UpdateInfo& info);

  MinuteTimer timer_;
  HttpFetcher http_;
  bool auto_check_ = false;
  bool automatic_ = false;  // the running check was started by the automatic check
  bool requested_ = false;  // the user asked for the running check
  std::uint32_t retry_delay_ = UpdateRetryFirstDelay;
  // A lost connection met by checks nobody asked for is shown once until a check succeeds.
  bool connection_lost_shown_ = false;
  std::vector<std::string> addresses_;
};

// Whether `info` offers an upgrade to a program of version `own` (the checker's is the
// program's, ProgramVersion): its version is newer by
// number and it names at least one address.
bool OffersUpgrade(const UpdateInfo& info, const std::string& own);

// The question of a newer version, with the maker's message and, unless `method` opens a
// page, why the page is opened all the same.
std::string UpgradeQuestion(const std::string& message, const std::string& method);

}  // namespace nimbalo
