#pragma once
// The documents panel of a relation: the contact moments of the current
// customer or supplier (notes, attached files copied into the archive,
// files dropped into an intake folder on the desktop) and, on request, the
// relation's archived trade documents. The customers and suppliers windows
// place it on their "Contactmomenten" tab. Hosts set the properties in this
// order and then call Refresh or SetActive(true):
//
//   auto* p = new TFrameBestandenPanel(pagina);
//   p->SetActive(false);
//   p->CodeDataField = "Nummer";
//   p->SetCodeDataSource(dm->Klanten_DataSource);
//   p->DatabaseName = dm->EDBDatabase.DatabaseName;
//   p->DataSourceType = dsKlanten;
//   p->setObjectName("FrameBestandenPanel_1");
//   p->TableName = "Bestanden";
//   p->NaamPersoneelslid = loginNaam;
//   p->Refresh();
//
// The list is read once per load into memory, with the file type, the file
// times and the owner's name worked out there, so that painting touches
// neither the database nor the file system.

#include "data/datamodule/U_DataMod_Ord.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QAction;
class QFileSystemModel;
class QFileSystemWatcher;
class QListView;
class QPushButton;
class QStyledItemDelegate;
class QTimer;

namespace brevanto {

class TDataSetVolger;
class TDataSource;
class TMemTable;
class TbrcxGrid;
class TcxGridDBTableView;

// One kind of archived trade document the panel lists: its label and folder.
struct rHandelsdocumentSoort {
  QString label;
  QString map;
};
// The kinds of trade documents of a relation, in the order they are read
// (twelve sales kinds for a customer, three purchase kinds for a supplier,
// none for other owners), with their folders for that relation.
QList<rHandelsdocumentSoort> HandelsdocumentSoorten(TDataSourceType soort, int relatienummer);
// Whether a file counts as a trade document of that owner: ".rtf" or ".pdf"
// in any case for a customer, ".rtf" only for a supplier.
bool IsHandelsdocument(TDataSourceType soort, const QString& bestand);
// The file of a row: the archive copy of an attachment, the archived document
// of a trade-document row (never outside the administration); empty for a
// note or a row whose path cannot be formed.
QString BestandenPanelPad(TDataSourceType soort, const QString& code, int nummer, const QString& bestandsnaam,
                          bool handelsbestand);
// A file time as the grid shows it: local, to the two seconds.
QString BestandenPanelTijd(const QDateTime& tijd);

class TFrameBestandenPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TFrameBestandenPanel(QWidget* owner = nullptr);
  ~TFrameBestandenPanel() override;

  // --- properties, set by the host in this order --------------------------
  void SetActive(bool aan);
  bool Active() const { return FActive; }
  QString CodeDataField;
  void SetCodeDataSource(TDataSource* bron);
  TDataSource* CodeDataSource() const { return FCodeDataSource; }
  QString DatabaseName;
  TDataSourceType DataSourceType = dsNone;
  QString TableName = QStringLiteral("Bestanden");
  QString NaamPersoneelslid;

  // Reloads, keeping the focused row's place; leaves the panel active.
  void Refresh();
  // A note (true) or an attached file (false) for the current owner.
  void InsertDocument(bool notitie);

  // The intake folder for dropped files: the desktop's "br-draganddrop".
  static QString IntakeMap();
  bool DropGebiedOpen() const;
  // Registers what lies in the intake folder (the intake timer's work).
  void IntakeVerwerken();

  // The in-memory list the grid shows.
  TMemTable* Selectie() const { return FSelectie.get(); }
  TbrcxGrid* Grid = nullptr;
  TcxGridDBTableView* View = nullptr;
  QListView* DropLijst = nullptr;
  QTimer* Timer1 = nullptr;

  QAction* Action_Nieuw = nullptr;
  QAction* Action_NieuwMetBijlage = nullptr;
  QAction* Action_Verwijderen = nullptr;
  QAction* Action_Bewerken = nullptr;
  QAction* Action_Openen = nullptr;
  QAction* Action_HandelsdocumentenTonen = nullptr;
  QAction* Action_Documentenverslepen = nullptr;
  QPushButton* Button_Verwijderen = nullptr;

  // The commands, also for the host's own buttons and for tests.
  void Action_BewerkenExecute();
  void Action_OpenenExecute();
  void Action_VerwijderenExecute();
  void Action_DocumentenverslepenExecute();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Laden();
  void HandelsdocumentenImporteren(int eigenaar, const QSet<QString>& bekend);
  bool EigenaarNummer(int& nummer) const;
  void EigenaarVeranderd();
  void ActiesBijwerken();
  void ToonFocusRij();
  void DropGebiedOpenen();
  void DropGebiedSluiten();
  void DubbelKlik();
  QString FocusPad() const;
  void KolommenInrichten();

  bool FActive = false;
  TDataSource* FCodeDataSource = nullptr;
  std::unique_ptr<TDataSetVolger> FVolger;
  std::unique_ptr<TMemTable> FSelectie;
  std::unique_ptr<TDataSource> FSelectieBron;
  int FGeladenEigenaar = -1;
  QWidget* FDropGebied = nullptr;
  QFileSystemModel* FIntakeModel = nullptr;
  QFileSystemWatcher* FWatcher = nullptr;
  // Entries of the intake folder already told about (folders, links).
  QSet<QString> FGemeld;
  bool FBezig = false;
  QStyledItemDelegate* FIconDelegate = nullptr;
};

}  // namespace brevanto
