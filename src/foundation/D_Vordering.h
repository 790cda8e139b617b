#pragma once
// The shared progress window: a small window with a bold first line, a second
// line and either a percentage bar or a running activity indicator. Long jobs
// show it with VorderingTonen and end it with VorderingStoppen; calls nest, and
// only the outermost stop closes the window. A closable window lets the user
// ask the job to stop (VorderingGesloten).
//
//   TVordering vordering(7014);             // shows, and stops on every path
//   for (...) { VorderingZetten(pct, QString()); if (VorderingGesloten()) break; }

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;

namespace brevanto {

class TVorderingDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TVorderingDialog(QWidget* owner, bool stayOnTop);

  QLabel* Label1 = nullptr;                   // bold main text
  QLabel* Label2 = nullptr;                   // detail line
  QProgressBar* ProgressBar1 = nullptr;       // percentage
  QProgressBar* ActivityIndicator = nullptr;  // running indicator of an unmeasurable job
  bool Closed = false;                        // the user closed the window

  void Vordering(int cProgress, const QString& cExtraInfo);
  void OnmeetbaarProces();
  void MeetbaarProces();
  void SetLabel1(const QString& cText);
  void SetLabel2(const QString& cText);
  // Offers the close box through which the user asks the job to stop.
  void Sluitbaar();
  // Closes the window for good when its job has ended; the only close a window
  // without a close box accepts.
  void Beeindigen();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  bool placed_ = false;
  bool sluitbaar_ = false;   // offers a close box
  bool beeindigen_ = false;  // the program itself ends the window
};

// The one progress window, or none.
TVorderingDialog* VorderingDialog();
// Nesting depth of the progress window.
int VorderingNesting();

void VorderingTonen(int berichtId, const QString& tekst1 = QString(), const QString& tekst2 = QString(),
                    bool sluitbaar = false, const QString& altTekst = QString(), int procent = 0,
                    bool onmeetbaar = false, bool bovenop = false);
void VorderingOnmeetbaarTonen(bool onmeetbaar, bool bovenop = false);
void VorderingZetten(int procent, const QString& extraTekst);
// The second line's text when the window is open; otherwise the text is left as it was.
void VorderingTekstGeven(QString& tekst);
void VorderingTekst1(const QString& tekst);
void VorderingTekst2(const QString& tekst);
void VorderingOnmeetbaar();
void VorderingMeetbaar();
// Whether the user closed the window; false when there is none.
bool VorderingGesloten();
void VorderingStoppen();

// Shows the progress window for its lifetime and stops it on every path.
class TVordering {
 public:
  explicit TVordering(int berichtId, const QString& tekst1 = QString(), const QString& tekst2 = QString(),
                      bool sluitbaar = false, const QString& altTekst = QString(), int procent = 0,
                      bool onmeetbaar = false, bool bovenop = false) {
    VorderingTonen(berichtId, tekst1, tekst2, sluitbaar, altTekst, procent, onmeetbaar, bovenop);
  }
  ~TVordering() { VorderingStoppen(); }
  TVordering(const TVordering&) = delete;
  TVordering& operator=(const TVordering&) = delete;
};

}  // namespace brevanto
