/*
 * Builds the commands for an article's side lists, such as special prices, levies, combinations
 * and payment exclusions, and runs them on the tables of the shared data module. Each command is
 * an action; triggering it runs its handler and then recomputes which actions are enabled.
 * Commands that add a row through a form append it first, let the form fill it in, and then post
 * or cancel it by the form's result. Copying combinations or cross-marketing fills one shared
 * buffer, which the paste commands read later. Forms are reached through replaceable functions,
 * and a row form that is not set counts as cancelled.
 */
#include "catalogue/U_ArtikelZijlijstCommandos.h"

#include "catalogue/D_CrossmarketingPlakken.h"
#include "catalogue/U_ArtikelZijlijsten.h"
#include "catalogue/options/U_ArtikelVensterHost.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "platform/ui/U_Presenter.h"

#include <QAction>
#include <QScopeGuard>
#include <QWidget>

#include <cmath>

namespace brevanto {

namespace {

// The message after a combination paste that left pairs alone.
constexpr int kBerichtCombinatiesOvergeslagen = 31786;

// False for a missing, closed or empty table alike, so callers can pass what Tabel returns without
// testing it first.
bool HeeftRijen(TDataSet* t) {
  return t && t->Active() && !t->IsEmpty();
}

bool Bewerkt(const TDataSet& t) {
  return t.State() == dsEdit || t.State() == dsInsert;
}

// The table is named by member pointer and looked up at each call, so an action made before the
// data module exists still finds the right table when it is triggered. Null without a data module.
TMBTable* Tabel(TMBTable* TDataMod_Ord::*veld) {
  return DataMod_Ord ? DataMod_Ord->*veld : nullptr;
}

// Opens the table when needed and gives null when it is missing or still closed afterwards, so a
// non-null result is ready for Append.
TMBTable* Open(TMBTable* TDataMod_Ord::*veld) {
  TMBTable* t = Tabel(veld);
  if (t && !t->Active())
    t->Open();
  return t && t->Active() ? t : nullptr;
}

// Posts a row whose failure the caller handles without the table's own
// message.
void StilPosten(TMBTable& t) {
  // The earlier setting is kept rather than assumed false, and the guard puts it back even when
  // Post raises; otherwise later posts of this shared table would stay silent.
  const bool stil = t.NoPostError;
  t.NoPostError = true;
  const auto terug = qScopeGuard([&t, stil] { t.NoPostError = stil; });
  t.Post();
}

}  // namespace

// The delete commands share RijVerwijderen and need nothing of this object, hence their empty
// captures. The object names given here are also the keys by which Actie and Bijwerken find the
// actions, so a renamed action must be renamed there too, or its enabling silently stops.
TArtikelZijlijstCommandos::TArtikelZijlijstCommandos(QWidget* venster, TArtikelVensterHost* host)
    : QObject(venster), venster_(venster), host_(host) {
  setObjectName(QStringLiteral("ArtikelZijlijstCommandos"));
  Maak("Action_SpecialePrijzen_Nieuw", "Nieuw", [this] { SpecialePrijzenNieuw(); });
  Maak("Action_SpecialePrijzen_Wijzigen", "Wijzigen", [this] { SpecialePrijzenWijzigen(); });
  Maak("Action_Bijzondereprijzen_Verwijderen", "Verwijderen",
       [] { RijVerwijderen(Tabel(&TDataMod_Ord::Artikelprijzen_Table)); });
  Maak("Action_Extraheffingen_Nieuw", "Nieuw", [this] { ExtraheffingenNieuw(); });
  Maak("Action_Extraheffingen_Wijzigen", "Wijzigen", [this] { ExtraheffingenWijzigen(); });
  Maak("Action_Extraheffingen_Verwijderen", "Verwijderen",
       [] { RijVerwijderen(Tabel(&TDataMod_Ord::ArtEcotaxes_Table)); });
  Maak("Action_CombArt_Nieuw", "Nieuw", [this] { CombinatieNieuw(); });
  Maak("Action_CombArt_Wijzigen", "Wijzigen", [this] { CombinatieWijzigen(); });
  Maak("Action_CombArt_Verwijderen", "Verwijderen",
       [] { RijVerwijderen(Tabel(&TDataMod_Ord::Artikelcombinatie_Table)); });
  Maak("Action_SamengesteldeDeelleveringen_Nieuw", "Nieuw", [this] { DeelleveringNieuw(); });
  Maak("Action_SamengesteldeDeelleveringen_Wijzigen", "Wijzigen", [this] { DeelleveringWijzigen(); });
  Maak("Action_SamengesteldeDeelleveringen_Verwijderen", "Verwijderen",
       [] { RijVerwijderen(Tabel(&TDataMod_Ord::artsmengstlddeellevrng_Table)); });
  Maak("Action_ExtraDocumenten_Nieuw", "Nieuw", [this] { ExtraDocumentNieuw(); });
  Maak("Action_ExtraDocumenten_Verwijderen", "Verwijderen",
       [] { RijVerwijderen(Tabel(&TDataMod_Ord::ArtikelExtraDoc_Table)); });
  Maak("Action_Multishopprijs_Nieuw", "Nieuw", [this] { MultishopprijsNieuw(); });
  Maak("Action_Multishopprijs_Verwijderen", "Verwijderen",
       [] { RijVerwijderen(Tabel(&TDataMod_Ord::artikelmultishopprijs_Table)); });
  Maak("Action_Betalingswijzen_Nieuw", "Nieuw", [this] { BetalingswijzeNieuw(); });
  Maak("Action_Betalingswijzen_Wijzigen", "Wijzigen", [this] { BetalingswijzeWijzigen(); });
  Maak("Action_Betalingwijzen_Verwijderen", "Verwijderen",
       [] { RijVerwijderen(Tabel(&TDataMod_Ord::Artikelbetaalwuitsl_Table)); });
  Maak("Action_Reviews_Verwijderen", "Verwijderen", [] { RijVerwijderen(Tabel(&TDataMod_Ord::Artikelreviews_Table)); });
  Maak("Action_Rapporten_Artikeloverzicht", "Lopende verkopen en inkopen van artikel", [this] { Artikeloverzicht(); });
  Maak("Action_Bewerken_Combinatieskopieren", "Combinaties &kopi\u00EBren", [this] { CombinatiesKopieren(); });
  Maak("Action_Bewerken_Combinatiesplakken", "Combinaties &plakken", [this] { CombinatiesPlakken(); });
  Maak("Action_Bewerken_Crossmarketingkopieren", "Crossmarketing &kopi\u00EBren", [this] { CrossmarketingKopieren(); });
  Maak("Action_Bewerken_Crossmarketingplakken", "Crossmarketing &plakken", [this] { CrossmarketingPlakken(); });
  Maak("Action_Spreadsheet_Select", "Selecteren", [this] { SpreadsheetSelecteren(); });
  Maak("Action_Spreadsheet_Edit", "Bewerken", [this] { SpreadsheetBewerken(); });
  // One clear button per entry of WisCommandos. The column name is captured by value, because each
  // action needs its own after the loop has moved on.
  for (const rWisCommando& w : WisCommandos()) {
    const QString kolom = QString::fromLatin1(w.kolom);
    QAction* a = Maak(QString::fromLatin1(w.actie), QStringLiteral("X"), [this, kolom] { KolomWissen(kolom); });
    a->setToolTip(QStringLiteral("Verwijderen"));
  }
  // Last, since it can only set actions that are already registered.
  Bijwerken();
}

// The action is owned by this object and entered under its name. The refresh comes after the work,
// because the work may add or remove rows, or fill the copy buffer, on which the enabling depends.
QAction* TArtikelZijlijstCommandos::Maak(const QString& naam, const QString& tekst, std::function<void()> werk) {
  auto* a = new QAction(tekst, this);
  a->setObjectName(naam);
  connect(a, &QAction::triggered, this, [this, werk = std::move(werk)] {
    werk();
    Bijwerken();
  });
  acties_.insert(naam, a);
  return a;
}

// Null for a name that was not registered.
QAction* TArtikelZijlijstCommandos::Actie(const QString& naam) const {
  return acties_.value(naam);
}

// Relies on Maak making this object the parent of the actions; an action with another parent would
// be left out.
QList<QAction*> TArtikelZijlijstCommandos::Acties() const {
  return findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
}

// The current article's number, or -1 when there is none. Callers refuse on a negative number; the
// combination command also refuses 0.
int TArtikelZijlijstCommandos::Artikel() const {
  TMBTable* art = Tabel(&TDataMod_Ord::Artikels_Table);
  if (!HeeftRijen(art))
    return -1;
  return art->FieldByName(QStringLiteral("Nummer")).AsInteger();
}

// Writes an article still being edited. Commands call it before they read the number or append a
// side row, so that these start from the stored article; when the post raises, the command ends
// before it has touched its own table.
void TArtikelZijlijstCommandos::ArtikelPosten() {
  TMBTable* art = Tabel(&TDataMod_Ord::Artikels_Table);
  if (art && Bewerkt(*art))
    art->Post();
}

// Safe to call at any moment: absent tables count as empty and unknown action names are passed
// over. Add, change and delete commands not named here keep the state they had.
void TArtikelZijlijstCommandos::Bijwerken() {
  const auto zet = [this](const char* naam, bool aan) {
    if (QAction* a = acties_.value(QString::fromLatin1(naam)))
      a->setEnabled(aan);
  };
  const int artikel = Artikel();
  TDataSet* prijzen = Tabel(&TDataMod_Ord::Artikelprijzen_Table);
  zet("Action_SpecialePrijzen_Wijzigen", HeeftRijen(prijzen));
  zet("Action_Bijzondereprijzen_Verwijderen", HeeftRijen(prijzen));
  TMBTable* heffingen = Tabel(&TDataMod_Ord::ArtEcotaxes_Table);
  // Tested before the count below, so heffingen is never used while null; without levies the add
  // command needs only an article.
  const bool heeftHeffingen = HeeftRijen(heffingen);
  // Counted by the engine, up to the limit: never walked.
  zet("Action_Extraheffingen_Nieuw",
      artikel >= 0 &&
          (!heeftHeffingen || ExtraheffingToevoegenMag(static_cast<int>(heffingen->CountUpTo(kMaxExtraheffingen)))));
  zet("Action_Extraheffingen_Wijzigen", heeftHeffingen);
  zet("Action_Extraheffingen_Verwijderen", heeftHeffingen);
  TDataSet* combinaties = Tabel(&TDataMod_Ord::Artikelcombinatie_Table);
  // Stricter than the levies above: article number 0 enables adding a levy but not adding a
  // combination.
  zet("Action_CombArt_Nieuw", artikel > 0);
  zet("Action_CombArt_Wijzigen", HeeftRijen(combinaties));
  zet("Action_CombArt_Verwijderen", HeeftRijen(combinaties));
  const rZijlijstKopie& kopie = TePlakkenZijlijst();
  zet("Action_Bewerken_Combinatieskopieren", artikel >= 0);
  // Pasting depends on the buffer alone, not on the current article, as the targets are determined
  // when the paste runs.
  zet("Action_Bewerken_Combinatiesplakken", kopie.KanCombinatiePlakken());
  zet("Action_Bewerken_Crossmarketingkopieren", artikel >= 0);
  zet("Action_Bewerken_Crossmarketingplakken", kopie.KanCrossmarketingPlakken());
}

// For whoever makes another kind of copy: empties the side lists' buffer and disables its paste
// commands at once.
void TArtikelZijlijstCommandos::KopieWissen() {
  TePlakkenZijlijst().Wissen();
  Bijwerken();
}

void TArtikelZijlijstCommandos::RijVerwijderen(TDataSet* t) {
  if (HeeftRijen(t))
    t->Delete();
}

// Edits the current row through a form. An edit already under way is continued rather than started
// again, so a cancelled form drops those earlier changes as well.
void TArtikelZijlijstCommandos::RijWijzigen(TMBTable* TDataMod_Ord::*lijst, const std::function<int()>& dialoog) {
  TMBTable* t = Tabel(lijst);
  if (!HeeftRijen(t))
    return;
  if (!Bewerkt(*t))
    t->Edit();
  RijAfronden(*t, dialoog ? dialoog() : kMrCancel, false);
}

// Ends the edit or insert that a form worked on. Any result but OK cancels it. An existing row is
// posted normally and its failure reaches the caller; a new row's failure is absorbed here.
void TArtikelZijlijstCommandos::RijAfronden(TDataSet& t, int uitkomst, bool nieuw) {
  if (uitkomst != kMrOk) {
    if (Bewerkt(t))
      t.Cancel();
    return;
  }
  // The form may have posted or cancelled the row itself; then nothing is left to do.
  if (!Bewerkt(t))
    return;
  if (!nieuw) {
    t.Post();
    return;
  }
  // A new row the database refuses (a second row of one key) is dropped
  // without a message of its own.
  try {
    // Only TMBTable has the switch that silences its message; another kind of data set is posted
    // plainly, with the same catch around it.
    if (auto* tabel = dynamic_cast<TMBTable*>(&t))
      StilPosten(*tabel);
    else
      t.Post();
  } catch (const std::exception&) {
    // A failed post can leave the row in insert state; without the cancel it would be posted again
    // at the next occasion.
    if (Bewerkt(t))
      t.Cancel();
  }
}

void TArtikelZijlijstCommandos::SpecialePrijzenNieuw() {
  ArtikelPosten();
  TMBTable* t = Open(&TDataMod_Ord::Artikelprijzen_Table);
  if (!t || Artikel() < 0)
    return;
  t->Append();
  RijAfronden(*t, SpecialePrijsDialoog ? SpecialePrijsDialoog() : kMrCancel, true);
}

void TArtikelZijlijstCommandos::SpecialePrijzenWijzigen() {
  RijWijzigen(&TDataMod_Ord::Artikelprijzen_Table, SpecialePrijsDialoog);
}

void TArtikelZijlijstCommandos::ExtraheffingenNieuw() {
  TMBTable* t = Open(&TDataMod_Ord::ArtEcotaxes_Table);
  if (!t || Artikel() < 0)
    return;
  // The command refuses above four whatever its enabling said.
  if (!t->IsEmpty() && !ExtraheffingToevoegenMag(static_cast<int>(t->CountUpTo(kMaxExtraheffingen))))
    return;
  t->Append();
  RijAfronden(*t, ExtraheffingDialoog ? ExtraheffingDialoog() : kMrCancel, true);
}

void TArtikelZijlijstCommandos::ExtraheffingenWijzigen() {
  RijWijzigen(&TDataMod_Ord::ArtEcotaxes_Table, ExtraheffingDialoog);
}

void TArtikelZijlijstCommandos::CombinatieNieuw() {
  TMBTable* t = Open(&TDataMod_Ord::Artikelcombinatie_Table);
  if (!t || Artikel() <= 0)
    return;
  t->Append();
  // The form's OK is turned into a cancel below when no article was chosen, so RijAfronden drops
  // the appended row instead of posting it.
  int uitkomst = CombinatieDialoog ? CombinatieDialoog() : kMrCancel;
  // Without a combination article the row is no combination.
  if (uitkomst == kMrOk && Bewerkt(*t) && t->FieldByName(QStringLiteral("Combinatieartikelnr")).AsInteger() <= 0)
    uitkomst = kMrCancel;
  RijAfronden(*t, uitkomst, true);
}

void TArtikelZijlijstCommandos::CombinatieWijzigen() {
  RijWijzigen(&TDataMod_Ord::Artikelcombinatie_Table, CombinatieDialoog);
}

void TArtikelZijlijstCommandos::DeelleveringNieuw() {
  ArtikelPosten();
  TMBTable* t = Open(&TDataMod_Ord::artsmengstlddeellevrng_Table);
  const int artikel = Artikel();
  if (!t || artikel < 0)
    return;
  t->Append();
  // Filled in before the form opens, so that the form already sees the base article.
  t->FieldByName(QStringLiteral("basisartnr")).SetAsInteger(artikel);
  RijAfronden(*t, DeelleveringDialoog ? DeelleveringDialoog() : kMrCancel, true);
}

void TArtikelZijlijstCommandos::DeelleveringWijzigen() {
  RijWijzigen(&TDataMod_Ord::artsmengstlddeellevrng_Table, DeelleveringDialoog);
}

// The file is chosen before the row is appended, so closing the chooser leaves the table
// untouched.
void TArtikelZijlijstCommandos::ExtraDocumentNieuw() {
  TMBTable* t = Open(&TDataMod_Ord::ArtikelExtraDoc_Table);
  const int artikel = Artikel();
  if (!t || artikel < 0)
    return;
  // A document from outside the administration is first copied into its
  // extra-documents folder, so that every workstation finds it.
  TBROpenDialog kiezen(GeefMapExtradocs(), ocdtRTF, QString(), false);
  if (!kiezen.Execute(true))
    return;
  const TBusyCursor bezig;
  t->Append();
  try {
    t->FieldByName(QStringLiteral("Artikelnr")).SetAsInteger(artikel);
    t->FieldByName(QStringLiteral("Pad")).SetAsString(kiezen.fFileName);
    StilPosten(*t);
  } catch (const std::exception&) {
    if (Bewerkt(*t))
      t->Cancel();
  }
}

// No form and no post: the new row stays in insert state, to be filled in and posted elsewhere.
void TArtikelZijlijstCommandos::MultishopprijsNieuw() {
  if (TMBTable* t = Open(&TDataMod_Ord::artikelmultishopprijs_Table); t && Artikel() >= 0)
    t->Append();
}

// The form returns nothing; the choice is read from the row on which Betalingswijzen_Table stands
// afterwards. The raise on an empty list only serves to reach the cancel below, which drops the
// appended row.
void TArtikelZijlijstCommandos::BetalingswijzeNieuw() {
  TMBTable* t = Open(&TDataMod_Ord::Artikelbetaalwuitsl_Table);
  TMBTable* wijzen = Open(&TDataMod_Ord::Betalingswijzen_Table);
  const int artikel = Artikel();
  if (!t || !wijzen || artikel < 0)
    return;
  t->Append();
  try {
    if (BetalingswijzenDialoog)
      BetalingswijzenDialoog();
    // However the window was closed, the method current then is excluded.
    if (wijzen->IsEmpty())
      throw std::runtime_error("no payment method");
    // The form may have ended the insert state, and fields can be set only while the row is being
    // edited or inserted.
    if (!Bewerkt(*t))
      t->Edit();
    t->FieldByName(QStringLiteral("artikelnr")).SetAsInteger(artikel);
    t->FieldByName(QStringLiteral("betaalwijzenr"))
        .SetAsInteger(wijzen->FieldByName(QStringLiteral("Nummer")).AsInteger());
    StilPosten(*t);
  } catch (const std::exception&) {
    // An exclusion the article has already is not added twice, silently.
    if (Bewerkt(*t))
      t->Cancel();
  }
}

void TArtikelZijlijstCommandos::BetalingswijzeWijzigen() {
  TMBTable* t = Tabel(&TDataMod_Ord::Artikelbetaalwuitsl_Table);
  TMBTable* wijzen = Open(&TDataMod_Ord::Betalingswijzen_Table);
  if (!HeeftRijen(t) || !wijzen)
    return;
  try {
    t->Edit();
    // Puts the methods table on the method stored now, so that closing the form without moving
    // writes the same number back.
    wijzen->Locate(QStringLiteral("Nummer"), {t->FieldByName(QStringLiteral("betaalwijzenr")).Value()});
    if (BetalingswijzenDialoog)
      BetalingswijzenDialoog();
    if (wijzen->IsEmpty())
      throw std::runtime_error("no payment method");
    if (!Bewerkt(*t))
      t->Edit();
    t->FieldByName(QStringLiteral("betaalwijzenr"))
        .SetAsInteger(wijzen->FieldByName(QStringLiteral("Nummer")).AsInteger());
    StilPosten(*t);
  } catch (const std::exception&) {
    if (Bewerkt(*t))
      t->Cancel();
  }
}

void TArtikelZijlijstCommandos::Artikeloverzicht() {
  const int artikel = Artikel();
  if (artikel >= 0 && ArtikeloverzichtTonen)
    ArtikeloverzichtTonen(artikel);
}

// The old copy is cleared before the article is checked, so copying without an article leaves an
// empty buffer, not the previous copy. The other partial copies are dropped only once the new one
// has been made.
void TArtikelZijlijstCommandos::CombinatiesKopieren() {
  ArtikelPosten();
  const int artikel = Artikel();
  TePlakkenZijlijst().Wissen();
  if (artikel < 0)
    return;
  // The namespace is written out because the member function of the same name would otherwise hide
  // the free one.
  TePlakkenZijlijst() = brevanto::CombinatiesKopieren(OpzoekVerbinding(), artikel);
  if (AndereKopieenWissen)
    AndereKopieenWissen();
}

// Returns the number of pairs passed over, which is also 0 when there was nothing to paste. It
// works on its own copy of the buffer, so a change to the buffer during the paste does not affect
// the remaining targets.
int TArtikelZijlijstCommandos::CombinatiesPlakken() {
  const rZijlijstKopie kopie = TePlakkenZijlijst();
  if (!kopie.KanCombinatiePlakken())
    return 0;
  TMBTable* artikelen = Tabel(&TDataMod_Ord::Artikels_Table);
  // Pending edits are written before the targets are gathered and pasted onto.
  AlleBestandenPosten();
  const QList<int> doelen = GeselecteerdeArtikelen(host_);
  int overgeslagen = 0;
  {
    const TBusyCursor bezig;
    TVordering vordering(-1, QString(), QString(), false, QString(), 0);
    if (artikelen)
      artikelen->DisableControls();
    // Declared last in this block, so the controls come back first, then the progress and the busy
    // cursor end, all before the refresh and the message below. This also holds when a paste
    // raises.
    const auto terug = qScopeGuard([artikelen] {
      if (artikelen)
        artikelen->EnableControls();
    });
    for (int i = 0; i < doelen.size(); ++i) {
      overgeslagen += CombinatiesPlakkenOp(OpzoekVerbinding(), kopie, doelen.at(i)).overgeslagen;
      // Counts from zero: three targets report 0, 33 and 67 percent, and 100 is not reached here.
      // A single target reports no steps.
      if (doelen.size() > 1)
        VorderingZetten(static_cast<int>(std::lround(100.0 * i / doelen.size())), QString());
    }
  }
  // The pairs were written through the lookup connection, not through this table, so an open list
  // must be read again to show them.
  if (TMBTable* t = Tabel(&TDataMod_Ord::Artikelcombinatie_Table); t && t->Active())
    t->Refresh();
  if (overgeslagen > 0)
    ShowMessageDialog(QString(), kBerichtCombinatiesOvergeslagen, QString::number(overgeslagen), QString(),
                      kMsgInformatie);
  return overgeslagen;
}

void TArtikelZijlijstCommandos::CrossmarketingKopieren() {
  ArtikelPosten();
  const int artikel = Artikel();
  TePlakkenZijlijst().Wissen();
  if (artikel < 0)
    return;
  TePlakkenZijlijst() = brevanto::CrossmarketingKopieren(OpzoekVerbinding(), artikel);
  if (AndereKopieenWissen)
    AndereKopieenWissen();
}

// Gives the form's result, or cancel when the buffer holds no cross-marketing copy.
int TArtikelZijlijstCommandos::CrossmarketingPlakken() {
  if (!TePlakkenZijlijst().KanCrossmarketingPlakken())
    return kMrCancel;
  TCrossmarketingplakkenDailoog d(venster_, host_);
  return Presenter().ShowModalForm(d);
}

void TArtikelZijlijstCommandos::SpreadsheetSelecteren() {
  TMBTable* art = Tabel(&TDataMod_Ord::Artikels_Table);
  const int artikel = Artikel();
  if (!art || artikel < 0)
    return;
  TBROpenDialog kiezen(GeefMapArticlespreadsheets(), ocdtSpreadsheet, QString(), false);
  if (!kiezen.Execute(false))
    return;
  const TBusyCursor bezig;
  // An empty name means that no file was taken over; the article then keeps the spreadsheet it
  // had.
  const QString naam = SpreadsheetOvernemen(kiezen.fFileName, artikel);
  if (naam.isEmpty())
    return;
  // An edit already under way is joined, so the post below also writes the article's other pending
  // changes.
  if (!Bewerkt(*art))
    art->Edit();
  art->FieldByName(QStringLiteral("spreadsheet_file")).SetAsString(naam);
  art->Post();
}

void TArtikelZijlijstCommandos::SpreadsheetBewerken() {
  TMBTable* art = Tabel(&TDataMod_Ord::Artikels_Table);
  if (!HeeftRijen(art))
    return;
  const QString pad = SpreadsheetPad(art->FieldByName(QStringLiteral("spreadsheet_file")).AsString());
  if (!pad.isEmpty() && SpreadsheetTonen)
    SpreadsheetTonen(pad);
}

void TArtikelZijlijstCommandos::KolomWissen(const QString& kolom) {
  TMBTable* art = Tabel(&TDataMod_Ord::Artikels_Table);
  // An article still being inserted may count as an empty table, yet its columns can be cleared,
  // hence the second test.
  if (!HeeftRijen(art) && !(art && art->State() == dsInsert))
    return;
  if (!Bewerkt(*art))
    art->Edit();
  // Left unposted: the cleared column is written when the article is next posted and comes back
  // when the edit is cancelled.
  art->FieldByName(kolom).Clear();
}

}  // namespace brevanto
