// The settings dialog's " Signature Creator" page: the designer of HTML and plain-text
// signature templates. Its controls stand as the page starts; the designer's behaviour is
// not built yet, so the page says so and its controls cannot be used.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTextBrowser;

namespace nimbalo {

class TCreatorPage : public QWidget {
  Q_OBJECT

 public:
  explicit TCreatorPage(QWidget* parent = nullptr);

  QComboBox* SigBox = nullptr;
  QLabel* SigNameLabel = nullptr;
  QLineEdit* SigName = nullptr;
  QCheckBox* EditSig = nullptr;
  QPushButton* CreateSigBtn = nullptr;
  QPushButton* SaveSigBtn = nullptr;
  QPushButton* HIGButton4 = nullptr;  // "Cancel"
  QPushButton* DeleteSigBtn = nullptr;
  QCheckBox* SigHtml = nullptr;
  QGroupBox* ElementsBox = nullptr;  // " Right-click mouse on fields for more options "
  // Element check boxes; their style index is the "tag" property.
  QCheckBox* SigPerson1 = nullptr;
  QCheckBox* SigPerson2 = nullptr;
  QCheckBox* SigPerson3 = nullptr;
  QCheckBox* SigCreated = nullptr;
  QCheckBox* SigWeather = nullptr;
  QCheckBox* SigCookie = nullptr;
  QCheckBox* Seperator = nullptr;
  QRadioButton* LeftRadioButton = nullptr;
  QRadioButton* CenterRadioButton = nullptr;
  QRadioButton* RightRadioButton = nullptr;
  QPushButton* PicButton = nullptr;
  QPushButton* StyleBtn = nullptr;
  QPushButton* SoundBtn = nullptr;
  QPushButton* OrderBtn = nullptr;
  // The HTML and the text preview share one place; one of them is shown.
  QStackedWidget* PreviewPlace = nullptr;
  QTextBrowser* acHTMLViewer1 = nullptr;
  QPlainTextEdit* SigMemo = nullptr;

 private:
  void CreateComponents();
};

}  // namespace nimbalo
