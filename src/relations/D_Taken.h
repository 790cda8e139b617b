#pragma once
// "Taken": to-do items with a subject, a date from which they are signalled,
// a type, status, priority and completion, each linked to at most one
// customer, supplier and employee. The window works on the data module's
// tasks table as its caller hands it over: all tasks in the table's order,
// or one customer's (the customers window passes its customer). The data
// module's rules apply: a new task is the logged-in employee's, of normal
// priority; a task without subject is refused (5029).

#include "foundation/U_BaseForm.h"

#include <QDate>
#include <QIcon>
#include <QList>
#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace brevanto {

class TDBLookupEdit;
class TDataControls;
class TDataSetVolger;
class TLookupCombo;
class TMBTable;
class TbrcxGrid;
class TcxGridDBTableView;

// A caller's request for a new task when the window shows, and its date
// (the main window's date navigator sets both); the window clears the
// request whether it used it or not.
extern bool TakenDialoog_NieuweTaak;
extern QDate TakenDialoog_NieuweTaakDatum;

// The priorities, 0 "Laag" to 3 "Hoogst": caption and picture.
struct rTaakPrioriteit {
  int waarde;
  QString caption;
  QString icoon;  // a freedesktop icon name
};
const QList<rTaakPrioriteit>& TaakPrioriteiten();
QIcon TaakPrioriteitIcoon(int waarde);

// Whether closing keeps a task being edited: a task with neither subject nor
// memo (after trimming) is dropped rather than posted.
bool TaakBewaardBijSluiten(const QString& onderwerp, const QString& memo);

class TTakenDialoog : public TBaseForm {
  Q_OBJECT

 public:
  // klantnummer >= 0: only that customer's tasks, in signal-date order, and
  // a new task is that customer's.
  explicit TTakenDialoog(QWidget* owner = nullptr, int klantnummer = -1);
  ~TTakenDialoog() override;

  void FormShow() override;
  void FormCloseQuery(bool& canClose) override;

  void Action_Bestand_NieuwExecute();
  void Action_Bestand_VerwijderenExecute();
  void Action_Bewerken_OngedaanMakenExecute();
  void Action_Bewerken_KlantenExecute();
  void Action_Bewerken_LeveranciersExecute();
  void Action_Bewerken_WerknemersExecute();
  // The five clear commands: the field set to null, the task in edit, no post.
  void VeldLegen(const QString& veld);
  bool Bewaren();

  TMBTable* Tabel() const { return tabel_; }
  int Klantnummer() const { return klantnummer_; }

  TbrcxGrid* Grid = nullptr;
  TcxGridDBTableView* GridView = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget* TabTaak = nullptr;
  QWidget* TabStatus = nullptr;

  // The customer, supplier and employee, each found by typing its name.
  TDBLookupEdit* edtKlant = nullptr;
  TDBLookupEdit* edtLeverancier = nullptr;
  TDBLookupEdit* edtWerknemer = nullptr;
  QLineEdit* edtOnderwerp = nullptr;
  TLookupCombo* cbType = nullptr;
  QDateEdit* edtDatum = nullptr;
  TLookupCombo* cbStatus = nullptr;
  TLookupCombo* cbPrioriteit = nullptr;
  QCheckBox* chkVoltooid = nullptr;
  QDateEdit* edtDatumVoltooid = nullptr;
  QPlainTextEdit* memMemo = nullptr;
  QLineEdit* edtUren = nullptr;
  QLineEdit* edtReeleUren = nullptr;
  QLineEdit* edtReisafstand = nullptr;

  QAction* Action_Bestand_Nieuw = nullptr;
  QAction* Action_Bestand_Verwijderen = nullptr;
  QAction* Action_Bewerken_OngedaanMaken = nullptr;
  QAction* Action_Bewerken_Klanten = nullptr;
  QAction* Action_Bewerken_Leveranciers = nullptr;
  QAction* Action_Bewerken_Werknemers = nullptr;
  QAction* Action_Bewerken_KlantVerwijderen = nullptr;
  QAction* Action_Bewerken_LeverancierVerwijderen = nullptr;
  QAction* Action_Bewerken_WerknemerVerwijderen = nullptr;
  QAction* Action_Bewerken_DatumVerwijderen = nullptr;
  QAction* Action_Bewerken_VoltooidopVerwijderen = nullptr;
  QPushButton* btnNieuw = nullptr;
  QPushButton* btnVerwijderen = nullptr;
  QPushButton* btnOngedaanMaken = nullptr;
  QPushButton* btnKlanten = nullptr;
  QPushButton* btnLeveranciers = nullptr;
  QPushButton* btnWerknemers = nullptr;
  QPushButton* btnSluiten = nullptr;

 private:
  void Bijwerken();
  void Terugzetten();

  TMBTable* tabel_ = nullptr;
  TDataControls* velden_ = nullptr;
  std::unique_ptr<TDataSetVolger> volger_;
  int klantnummer_ = -1;
  bool geopend_ = false;
  QString vorigeIndex_;
  bool bereikGezet_ = false;
};

// The window while it exists.
extern class TTakenDialoog* TakenDialoog;

}  // namespace brevanto
