// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the Qt tests: a main that runs on the offscreen platform with the Qt
// dispatcher, a scripted prompt and notice presenter that never block, and a helper that
// answers the next modal dialog.
#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/notice.h"
#include "base/paths.h"
#include "base/prompt.h"
#include "platform/dispatcher.h"
#include "ui/qt_dispatcher.h"
#include "weather/station_catalogue.h"

namespace nimbalo::test {

struct PromptCall {
  std::string Text;
  std::string Caption;
  PromptIcon Icon;
  PromptButtons Buttons;
};

class ScriptedPrompt : public Prompt {
 public:
  std::vector<PromptCall> Calls;
  // Answers in order; when none is left: Ok for an Ok box, else Cancel.
  std::deque<PromptResult> Answers;

  PromptResult MessageBox(const std::string& text, const std::string& caption, PromptIcon icon,
                          PromptButtons buttons) override {
    Calls.push_back({text, caption, icon, buttons});
    if (!Answers.empty()) {
      const PromptResult answer = Answers.front();
      Answers.pop_front();
      return answer;
    }
    return buttons == PromptButtons::Ok ? PromptResult::Ok : PromptResult::Cancel;
  }

  // Folder and file dialogs: each call is recorded as "title|start" (or
  // "title|filter|proposed") and answered in order; none (a cancel) when no answer is left.
  std::vector<std::string> Dialogs;
  std::deque<std::optional<std::string>> Choices;

  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& start) override {
    Dialogs.push_back(title + "|" + start);
    return NextChoice();
  }
  std::optional<std::string> ChooseOpenFile(const std::string& title, const std::string& filter,
                                            const std::string& proposed) override {
    Dialogs.push_back(title + "|" + filter + "|" + proposed);
    return NextChoice();
  }

  // Input boxes, recorded as "caption|prompt|proposed" and answered in order; the proposed
  // text (a cancel) when no answer is left.
  std::vector<std::string> Inputs;
  std::deque<std::string> InputAnswers;

  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& proposed) override {
    Inputs.push_back(caption + "|" + prompt + "|" + proposed);
    if (InputAnswers.empty()) return proposed;
    std::string answer = InputAnswers.front();
    InputAnswers.pop_front();
    return answer;
  }

  // Colour dialogs: each start colour is recorded and the answers given in order; none (a
  // cancel) when no answer is left.
  std::vector<std::uint32_t> ColorStarts;
  std::deque<std::optional<std::uint32_t>> ColorAnswers;

  std::optional<std::uint32_t> ChooseColor(std::uint32_t start) override {
    ColorStarts.push_back(start);
    if (ColorAnswers.empty()) return std::nullopt;
    auto answer = ColorAnswers.front();
    ColorAnswers.pop_front();
    return answer;
  }

 private:
  std::optional<std::string> NextChoice() {
    if (Choices.empty()) return std::nullopt;
    auto choice = Choices.front();
    Choices.pop_front();
    return choice;
  }
};

class RecordingNotices : public NoticePresenter {
 public:
  std::vector<std::string> Shown;
  NoticeAnswer Answer{true, false};

  NoticeAnswer PresentNotice(const std::string&, const std::string& text) override {
    Shown.push_back(text);
    return Answer;
  }
};

// The station catalogue of the data folder `from` (the source tree's data/), copied into the
// test's data folder.
inline void CopyStationCatalogue(const std::string& from) {
  for (const char* name : {kUsCatalogue, kIntCatalogue}) {
    std::filesystem::copy_file(from + "/" + name, DataFolder + name,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

// Calls `act` with the next modal widget as soon as it is open.
inline void OnNextModal(std::function<void(QWidget*)> act) {
  auto* poll = new QTimer(qApp);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      poll->stop();
      poll->deleteLater();
      act(modal);
    }
  });
  poll->start();
}

// Calls `act` with the next popup (a menu) as soon as it is open.
inline void OnNextPopup(std::function<void(QWidget*)> act) {
  auto* poll = new QTimer(qApp);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      poll->stop();
      poll->deleteLater();
      act(popup);
    }
  });
  poll->start();
}

// Asks for the context menu from the keyboard in the active window `window`: with the Menu
// key (the event the platform sends for it) or with Shift+F10.
inline void KeyboardContextMenu(QWidget* window, bool menuKey) {
  if (menuKey) {
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QCoreApplication::sendEvent(window->windowHandle(), &event);
  } else {
    QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
  }
}

}  // namespace nimbalo::test

// Like QTEST_MAIN, on the offscreen platform unless told otherwise, with the program's
// dispatcher on Qt's event loop.
#define NIMBALO_QTEST_MAIN(TestClass)                     \
  int main(int argc, char** argv) {                       \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) { \
      qputenv("QT_QPA_PLATFORM", "offscreen");            \
    }                                                     \
    QApplication app(argc, argv);                         \
    app.setApplicationName(QStringLiteral("Nimbalo"));    \
    nimbalo::QtDispatcher dispatcher;                     \
    nimbalo::SetUiDispatcher(&dispatcher);                \
    int result = 0;                                       \
    {                                                     \
      TestClass test;                                     \
      result = QTest::qExec(&test, argc, argv);           \
    }                                                     \
    nimbalo::SetUiDispatcher(nullptr);                    \
    return result;                                        \
  }
