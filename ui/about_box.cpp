// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_box.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/program_info.h"
#include "ui/pictures.h"
#include "ui/window_border.h"

namespace nimbalo {

// An empty makerAddress leaves out the address line.
TAboutBox::TAboutBox(QWidget* parent, const std::string& makerAddress) : QDialog(parent) {
  setObjectName("AboutBox");
  setWindowTitle(QStringLiteral("About %1").arg(QLatin1String(ApplicationTitle)));
  setWindowIcon(AppIcon());
  UseDialogBorder(*this);

  // These labels have no parent yet; they become the dialog's children once the layout set on the
  // dialog takes them.
  auto* icon = new QLabel;
  icon->setPixmap(Picture(QStringLiteral("nimbalo.svg"), QSize(72, 72)));
  icon->setAlignment(Qt::AlignTop);

  auto* title = new QLabel(QLatin1String(ProgramTitle));
  title->setObjectName("AboutTitle");
  QFont big = title->font();
  // Scales the default size, e.g. 10 points become 16.
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  title->setFont(big);
  auto* released = new QLabel(QStringLiteral("Released %1").arg(QLatin1String(ReleaseDate)));
  released->setObjectName("AboutReleaseDate");
  auto* about = new QLabel(QStringLiteral("The current weather in your e-mail signature."));
  auto* licence = new QLabel(
      QStringLiteral("Nimbalo is free software under the GNU General Public License, version 3 "
                     "or later."));
  licence->setObjectName("AboutLicence");

  auto* text = new QVBoxLayout;
  text->addWidget(title);
  text->addWidget(released);
  text->addSpacing(8);
  text->addWidget(about);
  text->addWidget(licence);
  if (!makerAddress.empty()) {
    // Escaped because the label renders rich text; the same value fills both %1, as link target
    // and as visible text.
    const QString address = QString::fromStdString(makerAddress).toHtmlEscaped();
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(address));
    link->setObjectName("AboutAddress");
    // A click opens the address through the desktop's own handler.
    link->setOpenExternalLinks(true);
    text->addWidget(link);
  }
  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addSpacing(12);
  // Stretch 1 gives the text column any extra width while the icon keeps its own.
  top->addLayout(text, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  // The dialog takes the layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace nimbalo
