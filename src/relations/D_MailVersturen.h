#pragma once
// The one window every mail of the program leaves through: recipients in
// three rows (To, CC, BCC), a subject, a plain or formatted body with merge
// fields, attachments, and the choice to archive each mail with the
// customer. Callers prepare it through its entry points and show it or send
// at once without showing it; the sending itself is the headless run of
// U_MailVerzendRun on the engine the settings choose.

#include "foundation/U_Constanten.h"
#include "relations/U_MailTekstVenster.h"
#include "relations/U_MailVerzendRun.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTimer;
class QToolButton;
class QWidget;

namespace brevanto {

class TMemTable;
class TRichViewFrame;

// The newsletter mode of the next mail window (set by the newsletter
// command around its showing).
extern bool& NieuwsbriefModus;

// The engine the settings choose: 0 the desktop's mail program, 1 the
// Microsoft 365 mailbox, any other value SMTP.
int GekozenMailEngine();
std::unique_ptr<IMailEngine> MaakGekozenMailEngine();

class TMailVersturenDialoog : public QDialog, public IMailTekstVenster {
  Q_OBJECT

 public:
  explicit TMailVersturenDialoog(QWidget* owner = nullptr);
  ~TMailVersturenDialoog() override;

  // --- entry points --------------------------------------------------------
  // The current customer (in the customers window with several rows
  // selected: each of them, read by key) as To row by the kind of address;
  // a non-empty bcc address as a loose BCC row per customer handled.
  void PutSelectedCustomerInToList(TCustomerMailType cEmailType, const QString& cBCCEMail = QString());
  // The same with an address: ketNone adds it unchanged as a loose To row;
  // the other kinds give back the address found for the current customer.
  // A non-empty address given in adds one recipient only.
  void PutSelectedCustomerInToList(TCustomerMailType cEmailType, QString& vSubCustomerEMail, const QString& cBCCEMail);
  // The current customer and each of its contact persons with an address.
  void PutSelectedCustomerAndContactpersonInToList();
  // The current supplier's address as a loose To row; sets ForSuppliers.
  void PutSelectedSupplierInToList();
  void PutEmailAddressInToList(const QString& cEmailAddress);
  // Remembered and attached when the window activates or sends unseen.
  void PutFileInAttachment(const QString& cFileName, bool cClearList);
  // Attaches the files and sends without showing the window.
  void SendMailWithoutPopup();
  bool RecipientsPresent() const;

  tMailType MailType = mtAlgemeen;
  bool ForSuppliers = false;
  int SupplierID = -1;

  // --- IMailTekstVenster ---------------------------------------------------
  QString Onderwerp() const override;
  void ZetOnderwerp(const QString& onderwerp) override;
  int BerichtIndeling() const override;
  void ZetBerichtIndeling(int indeling) override;
  QString PlatteTekst() const override;
  void ZetPlatteTekst(const QString& tekst) override;
  TRichDocument& OpgemaakteTekst() override;
  void OpgemaakteTekstOpmaken() override;
  bool OpgemaakteTabActief() const override;

  // --- the actions ---------------------------------------------------------
  void Action_VerzendenExecute();
  void Action_AanCCenBCCExecute(int rij);  // 0 To, 1 CC, 2 BCC
  void Action_BestandInvoegenExecute();
  void Action_BedrijfsbibliotheekInvoegenExecute();
  void Action_HandtekeningExecute();
  void Action_HandtekeningInstellenExecute();
  void Action_Velden_Execute(int tag);
  // Attaches one file (a copy); false with a message when it cannot.
  bool BijlageToevoegen(const QString& bestand);
  // The rows of a table as the run takes them.
  QList<rMailOntvanger> Ontvangers(int rij) const;
  const TMailBijlagen& Bijlagen() const { return *FBijlagen; }
  // The files still to attach when the window activates or sends.
  const QStringList& BestandenTeVoegen() const { return ListOfFilesToAdd; }
  // The last run's outcome (nothing sent when it did not start).
  const rMailUitkomst& LaatsteUitkomst() const { return FUitkomst; }

  // Components by their names.
  QPushButton* Button_Aan = nullptr;
  QPushButton* Button_CC = nullptr;
  QPushButton* Button_BCC = nullptr;
  QLineEdit* Memo_Aan = nullptr;
  QLineEdit* Memo_CC = nullptr;
  QLineEdit* Memo_BCC = nullptr;
  QWidget* LG_CC = nullptr;
  QWidget* LG_BCC = nullptr;
  QLineEdit* Edit_Onderwerp = nullptr;
  QCheckBox* CheckBox_Archiveren = nullptr;
  QListWidget* lvAttachments = nullptr;
  QCheckBox* CheckBox_BijlageArchiveren = nullptr;
  QStackedWidget* LG_Tabs = nullptr;
  QWidget* LG_Tabs_HTML = nullptr;
  QWidget* LG_Tabs_Text = nullptr;
  TRichViewFrame* TRichViewFrame1 = nullptr;
  QPlainTextEdit* Memo_MessageTekst = nullptr;
  QComboBox* BarCombo_BerichtIndeling = nullptr;
  QPushButton* cxButton1 = nullptr;
  QPushButton* cxButton2 = nullptr;
  QStatusBar* StatusBar = nullptr;
  QTimer* Timer_Close = nullptr;
  QMenu* Menu_Velden = nullptr;

  QAction* Action_Verzenden = nullptr;
  QAction* Action_Aan = nullptr;
  QAction* Action_CC = nullptr;
  QAction* Action_BCC = nullptr;
  QAction* Action_BestandInvoegen = nullptr;
  QAction* Action_BedrijfsbibliotheekInvoegen = nullptr;
  QAction* Action_Openen = nullptr;
  QAction* Action_Opslaan = nullptr;
  QAction* Action_Handtekening = nullptr;
  QAction* Action_HandtekeningInstellen = nullptr;
  QList<QAction*> VeldActies;

  std::unique_ptr<TMemTable> MemData_Aan, MemData_CC, MemData_BCC;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Bouwen();
  void EersteActivering();
  void IndelingTonen();
  void MemosBijwerken();
  void BestandenToevoegen();
  void RijToevoegen(TMemTable& tabel, const rMailOntvanger& rij);
  void KlantToevoegen(int klantnummer, TCustomerMailType soort, const QString& bcc, QString* gevonden);
  TMemTable& Tabel(int rij) const;
  QLineEdit* Memo(int rij) const;
  void Sluiten();

  bool ClosingForm = false;
  bool Activated = false;
  bool FNieuwsbrief = false;
  bool FEenvoudig = false;  // the desktop's program: plain text only
  QStringList ListOfFilesToAdd;
  QStringList DownloadfilesList;
  QString BaseURL;
  std::unique_ptr<TMailBijlagen> FBijlagen;
  rMailUitkomst FUitkomst;
};

extern TMailVersturenDialoog* MailVersturenDialoog;

// The protocol of every caller: the window made through the form runner
// into MailVersturenDialoog, prepared, shown modally and freed; its result
// (0 when it could not be made).
int MailVensterTonen(const std::function<void(TMailVersturenDialoog&)>& voorbereiden);
// The same, sent without showing it.
void MailZonderVensterVersturen(const std::function<void(TMailVersturenDialoog&)>& voorbereiden);

}  // namespace brevanto
