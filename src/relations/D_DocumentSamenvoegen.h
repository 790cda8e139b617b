#pragma once
// The mail-merge recipients window: the user ticks the customers a mailing
// or a series of letters goes to, one by one, all, none, the newsletter's
// subscribers or those a customer query finds. The list is a cursor over
// one statement (each customer with its preferred address and first
// contact) and the ticks are a set of customer numbers, so that a hundred
// thousand customers cost a screen of rows and a set of numbers, not a copy
// of every customer.
//
// The caller fills Selectie (customer numbers, one per line), shows the
// window modally and reads Selectie back: after accepting the ticked
// numbers in the list's order, after cancelling nothing.

#include <QDialog>
#include <QList>
#include <QSet>
#include <QStringList>

#include <memory>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace brevanto {

class TMBPagedQuery;
class TcxGridDBTableView;

class TdlgDocumentSamenvoegen : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgDocumentSamenvoegen(QWidget* owner = nullptr);
  ~TdlgDocumentSamenvoegen() override;

  QStringList Selectie;
  bool LosseEmailAdressen = false;
  bool MailadresSelectie = false;

  QGroupBox* GroupBox_Klanten = nullptr;
  TcxGridDBTableView* Grid_Klanten = nullptr;
  QLabel* Label_Aantal = nullptr;
  QGroupBox* Panel_LosseEmailAdressen = nullptr;
  QPlainTextEdit* Memo_LosseEmailAdressen = nullptr;
  QPushButton* Button_AllesSelecteren = nullptr;
  QPushButton* Button_NietsSelecteren = nullptr;
  QPushButton* Button_Nieuwsbrief = nullptr;
  QPushButton* Button_OpCriteriaZoeken = nullptr;
  QPushButton* Button_Accepteren = nullptr;
  QPushButton* Button_Annuleren = nullptr;

  // Ticks the customers of the list (numbers that are no customer tick
  // nothing); ticks already set stay.
  void SetAlleNodesChecked(const QList<int>& nummers);
  void SetAlleNodesChecked(const QStringList& nummers);
  void AllesSelecteren();
  void NietsSelecteren();
  // Only the newsletter's subscribers ticked.
  void Nieuwsbrief();
  // The customer query, whose accept ticks what it found here too.
  void OpCriteriaZoeken();
  // Ticks or unticks one customer.
  void Wisselen(int nummer);

  const QSet<int>& Aangevinkt() const { return aangevinkt_; }
  TMBPagedQuery* Lijst() const { return lijst_.get(); }
  // The statement of the list, its columns named as the grid shows them.
  static QString LijstSql(bool mailadresSelectie);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void Accepteren();
  void AantalBijwerken();
  void Vernieuwen();
  // The customers among the numbers, read in chunks.
  QList<int> BestaandeKlanten(const QList<int>& nummers);

  std::unique_ptr<TMBPagedQuery> lijst_;
  QSet<int> aangevinkt_;
};

// The window of the whole run, made at start-up after the data modules;
// null outside that time.
extern TdlgDocumentSamenvoegen* dlgDocumentSamenvoegen;

}  // namespace brevanto
