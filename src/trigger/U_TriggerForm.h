#pragma once
// Kassapuls' one window: it idles minimized with a moving bar, checks the
// clipboard every 200 ms for the till's trigger text, wakes the payment
// terminal with one byte and shows what it did.

#include <QWidget>

#include "trigger/U_TriggerSend.h"

class QLabel;
class QTimer;

namespace brevanto::trigger {

class TMarqueeBar;
class TTaskbarProgress;

inline constexpr const char* kFormCaption = "Brevanto Payment Terminal Trigger";
inline constexpr const char* kWaitingText = "Waiting for first trigger...";
inline constexpr const char* kDesktopFileName = "kassapuls.desktop";
inline constexpr int kClientWidth = 397;
inline constexpr int kClientHeight = 129;
inline constexpr int kCheckIntervalMs = 200;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // The options choose how the byte is sent; the program uses the defaults.
  explicit TForm1(rTriggerSendOptions options = {}, QWidget* parent = nullptr);
  ~TForm1() override;

  TMarqueeBar* cxProgressBar1 = nullptr;
  QLabel* cxLabel1 = nullptr;
  TTaskbarProgress* TaskbarProgress = nullptr;
  QTimer* Timer1 = nullptr;

 public slots:
  // One clipboard check.
  void Timer1Timer();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void HandleTriggerText(const QString& text);

  rTriggerSendOptions options_;
};

}  // namespace brevanto::trigger
