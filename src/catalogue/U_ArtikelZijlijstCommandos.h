#pragma once
// The article window's commands on the article's small lists (special
// prices, levies, combinations, composed deliveries, extra documents, shop
// prices, payment-method exclusions, reviews), its copy and paste of
// combinations and cross-marketing, its spreadsheet file, the article
// overview and the commands that clear a reference column. The window makes
// one, places its actions (found by their names) in its ribbon and pages,
// and calls Bijwerken when the current article or a list changes; every
// command works on the data module's current article and its detail tables.
//
//   auto* zijlijsten = new TArtikelZijlijstCommandos(this, host);
//   zijlijsten->CombinatieDialoog = [] { return TCombinatieartikelWijzigenDialoog(); };
//   ribbon->Add(zijlijsten->Actie("Action_CombArt_Nieuw"));
//
// A row editor's dialog answers its modal result; a command whose dialog is
// not given treats it as cancelled.

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace brevanto {

class TArtikelVensterHost;
class TDataMod_Ord;
class TDataSet;
class TMBTable;

class TArtikelZijlijstCommandos : public QObject {
  Q_OBJECT

 public:
  explicit TArtikelZijlijstCommandos(QWidget* venster, TArtikelVensterHost* host = nullptr);

  // The action of that name (nullptr when it is none of these).
  QAction* Actie(const QString& naam) const;
  QList<QAction*> Acties() const;

  // The row editors, run on the row the command has put in insert or edit.
  std::function<int()> SpecialePrijsDialoog;
  std::function<int()> ExtraheffingDialoog;
  std::function<int()> CombinatieDialoog;
  std::function<int()> DeelleveringDialoog;
  // The payment-methods window; its current method is the one excluded.
  std::function<int()> BetalingswijzenDialoog;
  // The article overview of an article.
  std::function<void(int artikel)> ArtikeloverzichtTonen;
  // The spreadsheet viewer on a file, with no separator and "'" as quote.
  std::function<void(const QString& bestand)> SpreadsheetTonen;
  // A copy of this window's buffer clears the window's other paste flags
  // (options, attributes).
  std::function<void()> AndereKopieenWissen;

  // Enables the commands for the current article and its lists.
  void Bijwerken();
  // Another kind of copy (options, attributes) was made: neither
  // combinations nor cross-marketing can be pasted now.
  void KopieWissen();

  void SpecialePrijzenNieuw();
  void SpecialePrijzenWijzigen();
  void ExtraheffingenNieuw();
  void ExtraheffingenWijzigen();
  void CombinatieNieuw();
  void CombinatieWijzigen();
  void DeelleveringNieuw();
  void DeelleveringWijzigen();
  void ExtraDocumentNieuw();
  void MultishopprijsNieuw();
  void BetalingswijzeNieuw();
  void BetalingswijzeWijzigen();
  void Artikeloverzicht();
  void CombinatiesKopieren();
  // Pastes onto the current article, or every selected one; a pair an
  // article has already is skipped and counted in the message that follows.
  // How many were skipped.
  int CombinatiesPlakken();
  void CrossmarketingKopieren();
  int CrossmarketingPlakken();
  void SpreadsheetSelecteren();
  void SpreadsheetBewerken();
  // Clears the column of a clear command on the current article (put in
  // edit when it is not).
  void KolomWissen(const QString& kolom);

 private:
  QAction* Maak(const QString& naam, const QString& tekst, std::function<void()> werk);
  // The current article's number; -1 when the list is empty.
  int Artikel() const;
  void ArtikelPosten();
  // Deletes the current row when the table has rows.
  static void RijVerwijderen(TDataSet* t);
  // Runs a row editor on the row in insert or edit: OK posts (a failing
  // post of a new row cancels it silently, of a changed row passes the
  // error on), anything else cancels.
  static void RijAfronden(TDataSet& t, int uitkomst, bool nieuw);
  // The change command of a list with a row editor: the current row, when
  // the list has rows, put in edit and run through the editor.
  static void RijWijzigen(TMBTable* TDataMod_Ord::*lijst, const std::function<int()>& dialoog);

  QWidget* venster_;
  TArtikelVensterHost* host_;
  QHash<QString, QAction*> acties_;
};

}  // namespace brevanto
