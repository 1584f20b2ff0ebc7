// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: the program's title and release date, its licence and the maker's address
// when the build names one.
#pragma once

#include <QDialog>
#include <string>

#include "base/program_info.h"

namespace nimbalo {

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent, const std::string& makerAddress = MakerAddress);
};

}  // namespace nimbalo
