/*
 * Checks that the query returns the typed text, or nothing on cancel, and that a hook can replace
 * the dialog.
 */
#include "platform/input_query.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

namespace {

// Answers the dialog once it shows: `answer` is given the dialog.
void when_shown(const std::function<void(QInputDialog&)>& answer) {
  // InputQuery blocks while its dialog is open, so a repeating timer, started beforehand, looks
  // for it every 5 ms. The answer is captured by copy because this function has returned by then.
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
      timer->stop();
      // Deletion is deferred, since the timer's own signal is still being handled.
      timer->deleteLater();
      answer(*dialog);
    }
  });
  timer->start(5);
}

TEST(InputQuery, GivesWhatWasTypedOrNothingWhenCancelled) {
  std::string shown;
  when_shown([&](QInputDialog& dialog) {
    shown =
        (dialog.windowTitle() + "|" + dialog.labelText() + "|" + dialog.textValue()).toStdString();
    dialog.setTextValue(QString::fromUtf8("https://h/caf\xC3\xA9.mkv"));
    dialog.accept();
  });
  EXPECT_EQ(platform::InputQuery(nullptr, "Open URL", "URL:", "https://h/"),
            std::optional<std::string>("https://h/caf\xC3\xA9.mkv"));
  EXPECT_EQ(shown, "Open URL|URL:|https://h/");

  when_shown([](QInputDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(platform::InputQuery(nullptr, "Open URL", "URL:"), std::nullopt);
}

TEST(InputQuery, TheHookAnswersInsteadOfTheDialog) {
  platform::SetInputQueryHook([](const std::string& title, const std::string& prompt) {
    return std::optional<std::string>(title + "/" + prompt);
  });
  EXPECT_EQ(platform::InputQuery(nullptr, "T", "P"), std::optional<std::string>("T/P"));
  // Clearing the hook brings the dialog back, which the cancelled query below confirms.
  platform::SetInputQueryHook(nullptr);
  when_shown([](QInputDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(platform::InputQuery(nullptr, "T", "P"), std::nullopt);
}

}  // namespace
