#pragma once
// The main window "Hoofdscherm". Before it is first shown it reads the
// command line and has an administration opened (the one of "/admin=", or the
// one the user picks in the selection window); a cancelled or failed opening
// ends the program quietly, without the window ever being mapped and without
// the closing road (no notice, no posting, no kiosk power-off). Its
// status bar shows who works, the program's versions, how many copies run
// and the shop's engine generation. Closing asks through a short countdown
// notice, stores the layouts, deletes the opening's temporary folder and
// posts what is still being edited; a kiosk computer is then powered off.

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QSystemTrayIcon;
class QTimer;

namespace brevanto {

class THoofdscherm : public QMainWindow {
  Q_OBJECT
 public:
  // Posted by the opening of an administration when it is done; the window
  // then refreshes what it shows.
  static constexpr int kAdminGeopendEvent = 1024 + 3;

  explicit THoofdscherm(QWidget* parent = nullptr);
  ~THoofdscherm() override;

  bool ProgrammaNetOpgestart = true;
  bool Stoppen = false;
  bool StopApplication = false;
  bool ClosingForm = false;
  QWidget* BlurForm = nullptr;
  std::unique_ptr<QStringList> CriteriaList;
  std::unique_ptr<QStringList> RSSFeedLinkList;
  std::unique_ptr<QStringList> RSSFeedDescList;

  // The status bar's fields.
  QLabel* StatusBar_Werknemer = nullptr;
  QLabel* StatusBar_Versies = nullptr;
  QLabel* StatusBar_Instanties = nullptr;
  QLabel* StatusBar_Engine = nullptr;

  QTimer* Timer1 = nullptr;                                 // status bar, 10 s
  QTimer* HoofdschermInrichtenKassaOfNiet_Timer = nullptr;  // arrangement, 500 ms
  QSystemTrayIcon* TrayIcon = nullptr;

  // Powers a kiosk computer off (logind; tests record it here).
  std::function<bool()> ComputerUitschakelen;

  // The steps of the window's life. FormShow is the start-up work of the
  // first show; it runs before the window is mapped (HoofdschermOpenen).
  void FormShow();
  // Whether the start went on to an open administration.
  bool Gestart() const { return !Stoppen && !StopApplication; }
  void FormActivate();
  bool FormCloseQuery();
  void FormClose();

  void VermeldVersiesInStatusBar();
  void InlognaamInStatusbalk(const QString& naam);
  void EngineInStatusbalk(const QString& tekst);
  void SetCaptionSuffix(const QString& suffix);

  // The layouts of every grid of the program.
  void GridInstellingenOpslaan();
  void GridInstellingenHerstellen();

  // The dimming over the window's contents while the closing notice is up.
  void BlurFormTonen();
  void BlurFormSluiten();
  // Closes the start display that the "/admin=" road keeps up until the
  // window shows (there is none on the other roads).
  void StartDisplaySluiten();

  void ZichtbaarheidInrichten();
  void HoofdschermInrichtenKassaOfNiet();
  void HoofdschermInrichtenKassaOfNiet_TimerTimer();
  void StatusbarGeheugenVernieuwen();

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Beeindigen();
  // Whether an administration was open in this run: only then does closing
  // take its road.
  bool AdministratieWasOpen() const;
  bool getoond_ = false;
  QPointer<QWidget> startDisplay_;
  bool adminWasOpen_ = false;
  bool geactiveerd_ = false;
};

// The program's main window, or nullptr.
extern THoofdscherm* Hoofdscherm;

// Runs the main window's first-show work while the window is still unmapped
// and shows it when an administration was opened. False when the start
// stopped (cancelled, failed, or the application already ending): the window
// was never on screen and nothing of the closing road ran. An error of the
// start-up work goes to the application's error handler and stops the start.
bool HoofdschermOpenen(THoofdscherm& hoofdscherm);
// HoofdschermOpenen, then the message loop until the main window has closed;
// the program's exit code. A stopped start returns 0 at once without
// entering the loop.
int HoofdschermDraaien(THoofdscherm& hoofdscherm);

}  // namespace brevanto
