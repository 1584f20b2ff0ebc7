// SPDX-License-Identifier: GPL-3.0-or-later
// What the routines of the " Email Tools " page read from the settings dialog and change on
// it. The dialog implements it over its controls; the command line and the tests have their
// own.
#pragma once

#include <string>

namespace nimbalo {

class MailPageView {
 public:
  virtual ~MailPageView() = default;
  // `SigFolderEdit` on the signature page: the folder as the user sees it, saved or not.
  virtual std::string SigFolderEdit() const = 0;
  virtual void SetSigFolderEdit(const std::string& folder) = 0;
  // `HtmlCheckbox` ("Html Signatures") as it is now.
  virtual bool HtmlCheckbox() const = 0;
  // The caption of `SigClientBox` and the text of `EmailClientCaption` inside it.
  virtual void SetSigClientBoxCaption(const std::string& caption) = 0;
  virtual void SetEmailClientCaption(const std::string& text) = 0;
  // The text shown in `MailProgBox` when no item is selected.
  virtual void SetMailProgBoxText(const std::string& text) = 0;
  // Sets the dialog's `MailClientConfigured` flag.
  virtual void SetMailClientConfigured() = 0;
};

}  // namespace nimbalo
