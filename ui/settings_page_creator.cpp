#include "ui/settings_page_creator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/settings_widgets.h"

namespace nimbalo {

namespace {
QCheckBox* Element(const char* name, const QString& caption, int tag) {
  auto* box = Named<QCheckBox>(name, caption);
  box->setProperty("tag", tag);
  box->setChecked(true);
  box->setEnabled(false);
  return box;
}

QPushButton* Button(const char* name, const char* caption, bool enabled) {
  auto* button = Named<QPushButton>(name, QLatin1String(caption));
  button->setAutoDefault(false);
  button->setEnabled(enabled);
  return button;
}
}  // namespace

TCreatorPage::TCreatorPage(QWidget* parent) : QWidget(parent) {
  setObjectName("CreatorPage");
  CreateComponents();
}

void TCreatorPage::CreateComponents() {
  SigBox = Named<QComboBox>("SigBox");
  SigBox->setEditable(true);
  SigBox->setInsertPolicy(QComboBox::InsertAlphabetically);
  SigBox->setEditText(QStringLiteral("Select Signature to View/Edit"));
  SigNameLabel = Named<QLabel>("SigNameLabel", QStringLiteral("Signature Name"));
  SigName = Named<QLineEdit>("SigName");
  SigName->setEnabled(false);
  SigNameLabel->setBuddy(SigName);
  EditSig = Named<QCheckBox>("EditSig", QStringLiteral("Edit signature"));
  SetHint(EditSig, "Click to edit the selected signature..");
  EditSig->setEnabled(false);
  CreateSigBtn = Button("CreateSigBtn", "Create New", true);
  SaveSigBtn = Button("SaveSigBtn", "SAVE", false);
  HIGButton4 = Button("HIGButton4", "Cancel", true);
  DeleteSigBtn = Button("DeleteSigBtn", "Delete", true);
  SigHtml = Named<QCheckBox>("SigHtml", QStringLiteral("Html"));
  SetHint(SigHtml, "Must be enabled to have pictures and colorful signatures!");
  SigHtml->setEnabled(false);

  ElementsBox = Named<QGroupBox>("ElementsBox",
                                 QStringLiteral(" Right-click mouse on fields for more options "));
  SigPerson1 = Element("SigPerson1", QStringLiteral("Personal Text1"), 1);
  SigPerson2 = Element("SigPerson2", QStringLiteral("Personal Text2"), 2);
  SigPerson3 = Element("SigPerson3", QStringLiteral("Personal Text3"), 3);
  SigCreated = Element("SigCreated", QStringLiteral("Display \"Created by Nimbalo\""), 4);
  SigWeather = Element("SigWeather", QStringLiteral("Display weather"), 5);
  SigCookie = Element("SigCookie", QStringLiteral("Display cookie"), 6);
  Seperator = Named<QCheckBox>("Seperator", QStringLiteral("Separator --"));
  Seperator->setChecked(true);
  Seperator->setEnabled(false);
  LeftRadioButton = Named<QRadioButton>("LeftRadioButton", QStringLiteral("Left"));
  CenterRadioButton = Named<QRadioButton>("CenterRadioButton", QStringLiteral("Center"));
  RightRadioButton = Named<QRadioButton>("RightRadioButton", QStringLiteral("Right"));
  LeftRadioButton->setChecked(true);
  for (QRadioButton* radio : {LeftRadioButton, CenterRadioButton, RightRadioButton})
    radio->setEnabled(false);
  PicButton = Button("PicButton", "Picture", false);
  StyleBtn = Button("StyleBtn", "Style", false);
  SoundBtn = Button("SoundBtn", "Sound", false);
  OrderBtn = Button("OrderBtn", "Change Order", false);

  acHTMLViewer1 = Named<QTextBrowser>("acHTMLViewer1");
  acHTMLViewer1->setContextMenuPolicy(Qt::NoContextMenu);
  SigMemo = Named<QPlainTextEdit>("SigMemo");
  SigMemo->setReadOnly(true);
  PreviewPlace = Named<QStackedWidget>("PreviewPlace");
  PreviewPlace->addWidget(acHTMLViewer1);
  PreviewPlace->addWidget(SigMemo);
  PreviewPlace->setCurrentWidget(acHTMLViewer1);
  PreviewPlace->setFixedSize(600, 153);

  auto* top = new QGridLayout;
  top->addWidget(SigBox, 0, 0, 1, 2);
  top->addWidget(EditSig, 0, 2);
  top->addWidget(SigNameLabel, 1, 0);
  top->addWidget(SigName, 1, 1);
  top->addWidget(SigHtml, 1, 2);
  top->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {CreateSigBtn, SaveSigBtn, HIGButton4, DeleteSigBtn})
    buttons->addWidget(button);

  auto* elements = new QGridLayout(ElementsBox);
  elements->addWidget(SigWeather, 0, 0);
  elements->addWidget(SigCookie, 0, 1);
  elements->addWidget(SigCreated, 0, 2);
  elements->addWidget(SigPerson1, 1, 0);
  elements->addWidget(SigPerson2, 1, 1);
  elements->addWidget(SigPerson3, 1, 2);

  auto* options = new QHBoxLayout;
  options->addWidget(Seperator);
  options->addSpacing(12);
  options->addWidget(LeftRadioButton);
  options->addWidget(CenterRadioButton);
  options->addWidget(RightRadioButton);
  options->addStretch(1);
  for (QPushButton* button : {PicButton, StyleBtn, SoundBtn, OrderBtn})
    options->addWidget(button);

  auto* page = new QVBoxLayout(this);
  page->addLayout(top);
  page->addLayout(buttons);
  page->addWidget(ElementsBox);
  page->addLayout(options);
  page->addWidget(PreviewPlace, 0, Qt::AlignHCenter);
  page->addStretch(1);

  // Until the designer is built its controls stay as laid out, and nothing pretends to
  // work: the page says so where the preview will be.
  for (QWidget* control :
       std::initializer_list<QWidget*>{SigBox, CreateSigBtn, HIGButton4, DeleteSigBtn})
    control->setEnabled(false);
  acHTMLViewer1->setPlainText(
      QStringLiteral("The Signature Creator is not available in this version yet. The "
                     "signature templates in the templates folder are used as they are."));
}

}  // namespace nimbalo
