// The settings window's pages of the documents the program prints: per
// document its template, number of copies, printer and how composed articles
// appear; the extra files and choices of the picklist, delivery note, invoice
// and parcel label; and the templates per shop and document kind.
#include "shell/settings/U_InstellingenDocumenten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Constanten.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSet.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_RadioGroup.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_RelatieVensters.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "shell/settings/U_InstellingenPagina.h"

namespace brevanto {

// --- the plain rules ----------------------------------------------------------------

QString DocumentsoortCaption(int type, const std::function<QString(const QString&)>& vertaal) {
  // The order of this table is the numbering of the document kinds: kind n sits at index n - 1, so
  // kind 3 reads index 2, "Picklijst". A name inserted halfway would shift the caption of each
  // kind after it, and the offset for kinds 8 to 10 below counts on the three invoice names
  // staying last.
  static const char* const kDocumenten[] = {"Prijsofferte", "Orderbevestiging", "Picklijst",          "Afleveringsbon",
                                            "Factuur",      "Kopie factuur",    "Factuur herinnering"};
  // The untranslated Dutch word goes through vertaal, so the caller decides the language. Kinds 8,
  // 9 and 10 reuse indexes 4, 5 and 6: kind 8 becomes "Factuur" followed directly by
  // "(Intracommunautair)", with both words translated separately and no space before the bracket.
  if (type >= 1 && type <= 7)
    return vertaal(QString::fromUtf8(kDocumenten[type - 1]));
  // The intra-community templates of the three invoice documents.
  if (type >= 8 && type <= 10)
    return vertaal(QString::fromUtf8(kDocumenten[type - 4])) + QLatin1Char('(') +
           vertaal(QStringLiteral("Intracommunautair")) + QLatin1Char(')');
  // Any number outside 1 to 10 gives an empty caption instead of an error, so a caller sees a
  // blank text for an unknown kind.
  return {};
}

// The form used by the window: the same rule with the program's own word translation filled in.
// The other overload takes the translation as an argument and so works with any function that maps
// a word to a word.
QString DocumentsoortCaption(int type) {
  return DocumentsoortCaption(type, [](const QString& woord) { return WoordSnelVertalen(woord); });
}

// Builds the rows anew on each call, so the captions follow the translation in force at that
// moment. The key of a row is the kind number itself, which is what the "type" field of the
// templates per shop holds.
QList<rLookupRij> Documentsoorten() {
  QList<rLookupRij> soorten;
  // Both ends of the range are included. The range has to stay within the kinds
  // DocumentsoortCaption knows, or the list gets rows with an empty caption.
  for (int type = kDocumentsoortEerste; type <= kDocumentsoortLaatste; ++type)
    soorten.append({type, DocumentsoortCaption(type)});
  return soorten;
}

// Reads key and name of each shop by walking the dataset itself, not a copy. A closed dataset is
// opened for this and left open; one that was already open gets its current record back
// afterwards.
QList<rLookupRij> ShopRijen(TDataSet& shops) {
  QList<rLookupRij> rijen;
  // The cast picks the opening of TMBTable itself where the dataset is one; any other dataset is
  // opened through the general interface.
  if (!shops.Active()) {
    if (auto* tabel = dynamic_cast<TMBTable*>(&shops))
      tabel->Open();  // reports a failure itself and stays closed
    else
      shops.Open();
  }
  // Still closed means that opening failed. The caller then gets an empty list, and the shop
  // choice simply has no items.
  if (!shops.Active())
    return rijen;
  // The place has to be taken before First moves the cursor, because the dataset may be shared
  // with other parts of the program that expect their record to stay current.
  const TBookmark plek = shops.GetBookmark();
  // Keeps the controls linked to the dataset from following the cursor through each row of the
  // walk. EnableControls below is the counterpart and has to be reached on the way out.
  shops.DisableControls();
  for (shops.First(); !shops.Eof(); shops.Next())
    rijen.append(
        {shops.FieldByName(QStringLiteral("Intnr")).AsInteger(), shops.FieldByName(QStringLiteral("Naam")).AsString()});
  // Without a valid bookmark there is no place to return to, and the cursor stays where the loop
  // ended.
  if (plek.IsValid())
    shops.GotoBookmark(plek);
  // Comes after the return to the bookmark, so that the linked controls wake up on the record they
  // showed before.
  shops.EnableControls();
  return rijen;
}

// An empty result means that the user cancelled; the callers test for that and leave the existing
// file name alone. The dialog starts in the documents folder of the administration, and soort
// decides which kind of file it offers.
QString DocumentBestandKiezen(int soort, const QString& titel) {
  TBROpenDialog dialoog(GeefAdminDocumentenMap(true), soort, titel, false);
  return dialoog.Execute(false) ? dialoog.fFileName : QString();
}

// Keeps a pointer to the list, not a copy of its items. A list that is cleared and refilled later
// is therefore picked up without a new delegate, but the list has to live as long as the delegate
// is used.
TSleutelKolom::TSleutelKolom(QComboBox* lijst, QObject* ouder) : QStyledItemDelegate(ouder), lijst_(lijst) {}

// Turns a key into the caption of the item that carries it as data. With the document kinds in the
// list, key 5 gives "Factuur" in the user's language; an absent or null key gives an empty text.
QString TSleutelKolom::Tekst(const QVariant& sleutel) const {
  if (!sleutel.isValid() || sleutel.isNull())
    return {};
  // The key is made an integer first because the items carry integer keys, whatever type the field
  // delivers.
  const int i = lijst_->findData(sleutel.toInt());
  // A key without an item, such as that of a shop that no longer exists, is shown as the bare key,
  // so that the row does not look empty.
  return i >= 0 ? lijst_->itemText(i) : sleutel.toString();
}

// The cell gets a list of its own, filled from the shared one at the moment editing starts. It
// cannot use lijst_ itself, which is a visible control on the page with its own selection.
QWidget* TSleutelKolom::createEditor(QWidget* ouder, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* keuze = new QComboBox(ouder);
  for (int i = 0; i < lijst_->count(); ++i)
    keuze->addItem(lijst_->itemText(i), lijst_->itemData(i));
  return keuze;
}

// Selects by key and not by caption, so two shops with the same name are still told apart. A null
// key or one without an item gives index -1, which shows no choice at all.
void TSleutelKolom::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* keuze = static_cast<QComboBox*>(editor);
  const QVariant sleutel = index.data(Qt::EditRole);
  keuze->setCurrentIndex(sleutel.isValid() && !sleutel.isNull() ? keuze->findData(sleutel.toInt()) : -1);
}

// Writes the key of the chosen item, not its caption. With no item chosen nothing is written, so
// opening and leaving the cell of an unknown key does not wipe that key from the record.
void TSleutelKolom::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* keuze = static_cast<QComboBox*>(editor);
  if (keuze->currentIndex() >= 0)
    model->setData(index, keuze->currentData(), Qt::EditRole);
}

// Only the drawn text is replaced; the model keeps the key. The base has to run first, because it
// fills the option with the raw key as text and would otherwise overwrite the caption.
void TSleutelKolom::initStyleOption(QStyleOptionViewItem* optie, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(optie, index);
  const QVariant sleutel = index.data(Qt::EditRole);
  // A null key keeps the text the base gave it, so an empty cell stays as the model presents it.
  if (sleutel.isValid() && !sleutel.isNull())
    optie->text = Tekst(sleutel);
}

// --- the pages -----------------------------------------------------------------------

namespace {

// Adds a titled box at the bottom of the column and hands it back without a layout; the caller
// puts one on it. The object name is set only when one is given.
QGroupBox* Groep(QVBoxLayout* kolom, const QString& titel, const QString& naam = QString()) {
  auto* groep = new QGroupBox(titel);
  if (!naam.isEmpty())
    groep->setObjectName(naam);
  kolom->addWidget(groep);
  return groep;
}

// A template read through the store's getter (its default per language,
// and for most documents the default again when the stored file is gone)
// and written through the numbered key of the same text.
rInstellingBron SjabloonBron(QString (*get)(), tInstellingNr nr) {
  // Both functions ignore the key text they are handed, because the getter and the number already
  // fix the setting. Reading and writing therefore take different routes: what is read back may be
  // a default where nothing usable is stored.
  return EigenBron(
      [get](const QString&) { return QVariant(get()); },
      [nr](const QVariant& waarde, const QString&) { InstellingNrOpslaanTekst(nr, QString(), waarde.toString()); });
}

// The numbers of the four composed-article settings of a document.
struct rSamenstelling {
  // Null for a document without composed articles. PaginaDocument tests this pointer, so the
  // purchase documents pass an empty {} and get no such group.
  const char* document;
  tInstellingNr moeder, moederTekens, kind, kindTekens;
};

// What a template row's two buttons do.
enum class tBestandSoort { bsSjabloon, bsOrderpickingLabel, bsMailtekst };

// A list bound to a key field of the current record of a table: it shows
// the item whose data is the field's value, and the item the user chooses
// writes its key into the field (the table goes into edit first). Every
// notice of the table also runs naWijziging.
class TSleutelLijsten : public QObject, private TDataLink {
 public:
  // The table may be null, in which case the lists simply show no choice. Registering as a link
  // here is what makes the notices below arrive; naWijziging may be called from then on, so what
  // it touches has to exist already.
  TSleutelLijsten(TDataSet* tabel, QObject* ouder, std::function<void()> naWijziging)
      : QObject(ouder), tabel_(tabel), naWijziging_(std::move(naWijziging)) {
    if (tabel_)
      tabel_->AddLink(this);
  }
  // Takes itself off the table so that no notice reaches a deleted object. When the table went
  // first, DataSetDestroyed has already cleared the pointer and nothing is left to undo.
  ~TSleutelLijsten() override {
    if (tabel_)
      tabel_->RemoveLink(this);
  }
  // Null after the table was destroyed, so a comparison with the present table also fails when a
  // new table happens to get the address of the old one.
  TDataSet* Tabel() const { return tabel_; }

  // Links one list to one field; several lists may share the table. The signal activated comes
  // only from a choice by the user and not from setCurrentIndex, so showing a record never writes
  // back into it.
  void Koppelen(QComboBox* lijst, const QString& veld) {
    lijsten_.append({lijst, veld});
    connect(lijst, &QComboBox::activated, this, [this, lijst, veld](int index) {
      if (bezig_ || !tabel_ || !tabel_->Active())
        return;
      // Edit and the field assignment both send notices that lead to Tonen. While this flag is up
      // those are ignored; otherwise the notice of Edit would put the list back on the old value
      // in the middle of the change.
      bezig_ = true;
      try {
        // A table with rows goes into edit first. An empty one in browse has no record to change:
        // the state stays dsBrowse, the assignment below is skipped and Tonen clears the choice
        // again.
        if (tabel_->State() == dsBrowse && !tabel_->IsEmpty())
          tabel_->Edit();
        if (tabel_->State() == dsEdit || tabel_->State() == dsInsert)
          tabel_->FieldByName(veld).SetAsInteger(lijst->itemData(index).toInt());
      } catch (...) {
        // The flag has to drop before Tonen, which returns at once while it is up. The list then
        // shows what the field really holds, and only after that is the error reported, since the
        // report may keep the user waiting in a message.
        bezig_ = false;
        Tonen();
        ApplicationException(std::current_exception());
        return;
      }
      // Same order as after a failure: first release the flag, then refresh, which also makes up
      // for the notices ignored during the change.
      bezig_ = false;
      Tonen();
    });
    // A list linked to a table that already stands on a record must not wait for the next notice
    // to show its value.
    Tonen();
  }

  // Puts each linked list on the key of the current record and then runs naWijziging_. The flag
  // guards against running into itself, as well as against the notices of a change in progress.
  void Tonen() {
    if (bezig_)
      return;
    bezig_ = true;
    // A row being inserted counts as a record even when the table is otherwise empty; without the
    // state test the first row of an empty table would show no choices while it is being filled
    // in.
    const bool metRecord =
        tabel_ && tabel_->Active() && (tabel_->State() == dsInsert || tabel_->State() == dsEdit || !tabel_->IsEmpty());
    for (const auto& [lijst, veld] : lijsten_) {
      // FindField is used and its result tested, so a table without this field shows no choice
      // here.
      const TField* f = metRecord ? tabel_->FindField(veld) : nullptr;
      // Null fields and keys that are not in the list both end at -1, no item selected. The field
      // itself is not touched by this.
      lijst->setCurrentIndex(f && !f->IsNull() ? lijst->findData(f->AsInteger()) : -1);
    }
    bezig_ = false;
    // Runs after the flag is released and also when there is no table or record, so the callback
    // can switch controls off as well as on.
    if (naWijziging_)
      naWijziging_();
  }

 private:
  // The notices are not told apart: each one refreshes the lists completely, which is cheap for
  // the few lists linked here.
  void ActiveChanged(TDataSet&) override { Tonen(); }
  void StateChanged(TDataSet&) override { Tonen(); }
  void DataSetChanged(TDataSet&) override { Tonen(); }
  void DataSetScrolled(TDataSet&) override { Tonen(); }
  void RecordChanged(TDataSet&, TField*) override { Tonen(); }
  // Only forgets the table. The lists keep their last display until the next Tonen, and the
  // destructor no longer tries to remove the link.
  void DataSetDestroyed(TDataSet&) override { tabel_ = nullptr; }

  TDataSet* tabel_;
  std::function<void()> naWijziging_;
  QList<QPair<QComboBox*, QString>> lijsten_;
  // Up while a choice is being written or the lists are being set; Tonen and the handler of a
  // user's choice both return at once then.
  bool bezig_ = false;
};

// The pages are built once, in the constructor, and reused on each show of the window. Most rows
// are tied to settings through Binden, which leaves loading and saving to the base class; the
// Multi-shops page edits a table directly and needs the posting and cancelling of its own in the
// overrides below.
class TInstellingenDocumenten : public TInstellingenPagina {
 public:
  // Builds widgets and bindings only. The printer lists are still empty afterwards, and the
  // Multi-shops page has no table yet; DialoogTonen and PaginaTonen supply these later.
  explicit TInstellingenDocumenten(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    PaginaDocument(521, "Sales_Quotation",
                   {SjabloonBron(&GetSales_Quotation_BasicFile, tInstellingNr::Sales_Quotation_BasicFile)},
                   tInstellingNr::Sales_Quotation_NumberOfPrints, QStringLiteral("Sales_Quotation_Printer"),
                   BR_ACCESSOR(Sales_Quotation_Printer),
                   {"Sales_Quotation", tInstellingNr::Sales_Quotation_ArtCompositionAddMotherArt,
                    tInstellingNr::Sales_Quotation_ArtCompositionMotherArtPrefixes,
                    tInstellingNr::Sales_Quotation_ArtCompositionAddChildArt,
                    tInstellingNr::Sales_Quotation_ArtCompositionChildArtPrefixes});
    PaginaDocument(522, "Sales_Confirmation",
                   {SjabloonBron(&GetSales_Confirmation_BasicFile, tInstellingNr::Sales_Confirmation_BasicFile)},
                   tInstellingNr::Sales_Confirmation_NumberOfPrints, QStringLiteral("Sales_Confirmation_Printer"),
                   BR_ACCESSOR(Sales_Confirmation_Printer),
                   {"Sales_Confirmation", tInstellingNr::Sales_Confirmation_ArtCompositionAddMotherArt,
                    tInstellingNr::Sales_Confirmation_ArtCompositionMotherArtPrefixes,
                    tInstellingNr::Sales_Confirmation_ArtCompositionAddChildArt,
                    tInstellingNr::Sales_Confirmation_ArtCompositionChildArtPrefixes});
    // The returned column is where the page continues: PicklijstExtra adds its groups below the
    // common ones. Delivery note and invoice use it in the same way.
    QVBoxLayout* picklijst = PaginaDocument(
        523, "Sales_List", {SjabloonBron(&GetSales_List_BasicFile, tInstellingNr::Sales_List_BasicFile)},
        tInstellingNr::Sales_List_NumberOfPrints, QStringLiteral("Sales_List_Printer"), BR_ACCESSOR(Sales_List_Printer),
        {"Sales_List", tInstellingNr::Sales_List_ArtCompositionAddMotherArt,
         tInstellingNr::Sales_List_ArtCompositionMotherArtPrefixes, tInstellingNr::Sales_List_ArtCompositionAddChildArt,
         tInstellingNr::Sales_List_ArtCompositionChildArtPrefixes});
    PicklijstExtra(picklijst);
    QVBoxLayout* afleveringsbon =
        PaginaDocument(524, "Sales_Deliverynote",
                       {SjabloonBron(&GetSales_Deliverynote_BasicFile, tInstellingNr::Sales_Deliverynote_BasicFile)},
                       tInstellingNr::Sales_Deliverynote_NumberOfPrints, QStringLiteral("Sales_Deliverynote_Printer"),
                       BR_ACCESSOR(Sales_Deliverynote_Printer),
                       {"Sales_Deliverynote", tInstellingNr::Sales_Deliverynote_ArtCompositionAddMotherArt,
                        tInstellingNr::Sales_Deliverynote_ArtCompositionMotherArtPrefixes,
                        tInstellingNr::Sales_Deliverynote_ArtCompositionAddChildArt,
                        tInstellingNr::Sales_Deliverynote_ArtCompositionChildArtPrefixes});
    AfleveringsbonExtra(afleveringsbon);
    // Two template sources instead of one make PaginaDocument add a second file row, for
    // intra-community deliveries. The copy and the reminder do the same.
    QVBoxLayout* factuur = PaginaDocument(
        525, "Sales_Invoice",
        {SjabloonBron(&GetSales_Invoice_BasicFile, tInstellingNr::Sales_Invoice_BasicFile),
         SjabloonBron(&GetSales_Invoice_BasicFileIntraCom, tInstellingNr::Sales_Invoice_BasicFileIntraCom)},
        tInstellingNr::Sales_Invoice_NumberOfPrints, QStringLiteral("Sales_Invoice_Printer"),
        BR_ACCESSOR(Sales_Invoice_Printer),
        {"Sales_Invoice", tInstellingNr::Sales_Invoice_ArtCompositionAddMotherArt,
         tInstellingNr::Sales_Invoice_ArtCompositionMotherArtPrefixes,
         tInstellingNr::Sales_Invoice_ArtCompositionAddChildArt,
         tInstellingNr::Sales_Invoice_ArtCompositionChildArtPrefixes});
    FactuurExtra(factuur);
    PaginaDocument(
        526, "Sales_InvoiceCopy",
        {SjabloonBron(&GetSales_InvoiceCopy_BasicFile, tInstellingNr::Sales_InvoiceCopy_BasicFile),
         SjabloonBron(&GetSales_InvoiceCopy_BasicFileIntraCom, tInstellingNr::Sales_InvoiceCopy_BasicFileIntraCom)},
        tInstellingNr::Sales_InvoiceCopy_NumberOfPrints, QStringLiteral("Sales_InvoiceCopy_Printer"),
        BR_ACCESSOR(Sales_InvoiceCopy_Printer),
        {"Sales_InvoiceCopy", tInstellingNr::Sales_InvoiceCopy_ArtCompositionAddMotherArt,
         tInstellingNr::Sales_InvoiceCopy_ArtCompositionMotherArtPrefixes,
         tInstellingNr::Sales_InvoiceCopy_ArtCompositionAddChildArt,
         tInstellingNr::Sales_InvoiceCopy_ArtCompositionChildArtPrefixes});
    PaginaDocument(527, "Sales_InvoiceReminder",
                   {SjabloonBron(&GetSales_InvoiceReminder_BasicFile, tInstellingNr::Sales_InvoiceReminder_BasicFile),
                    SjabloonBron(&GetSales_InvoiceReminder_BasicFileIntraCom,
                                 tInstellingNr::Sales_InvoiceReminder_BasicFileIntraCom)},
                   tInstellingNr::Sales_InvoiceReminder_NumberOfPrints, QStringLiteral("Sales_InvoiceReminder_Printer"),
                   BR_ACCESSOR(Sales_InvoiceReminder_Printer),
                   {"Sales_InvoiceReminder", tInstellingNr::Sales_InvoiceReminder_ArtCompositionAddMotherArt,
                    tInstellingNr::Sales_InvoiceReminder_ArtCompositionMotherArtPrefixes,
                    tInstellingNr::Sales_InvoiceReminder_ArtCompositionAddChildArt,
                    tInstellingNr::Sales_InvoiceReminder_ArtCompositionChildArtPrefixes});
    PaginaMultishops();
    PaginaParcels();
    // The purchase pages hand over an empty rSamenstelling and so get no group for composed
    // articles. Their printer keys start with Common_Purchase and do not follow from the document
    // name, which is why PaginaDocument takes that key separately.
    PaginaDocument(421, "Purchases_Quotation",
                   {SjabloonBron(&GetPurchases_Quotation_BasicFile, tInstellingNr::Purchases_Quotation_Basicfile)},
                   tInstellingNr::Purchases_Quotation_NumberOfPrints,
                   QStringLiteral("Common_Purchase_Quotation_Printer"), BR_ACCESSOR(Common_Purchase_Quotation_Printer),
                   {});
    PaginaDocument(423, "Purchases_Order",
                   {SjabloonBron(&GetPurchases_Order_BasicFile, tInstellingNr::Purchases_Order_BasicFile)},
                   tInstellingNr::Purchases_Order_NumberOfPrints, QStringLiteral("Common_Purchase_Order_Printer"),
                   BR_ACCESSOR(Common_Purchase_Order_Printer), {});
    PaginaDocument(422, "Purchases_List",
                   {SjabloonBron(&GetPurchases_List_BasicFile, tInstellingNr::Purchases_List_BasicFile)},
                   tInstellingNr::Purchases_List_NumberOfPrints, QStringLiteral("Common_Purchase_List_Printer"),
                   BR_ACCESSOR(Common_Purchase_List_Printer), {});
  }

  void DialoogTonen() override {
    // The installed printers as this show found them, an empty choice (the
    // default printer) first; a stored printer that is gone is put back as
    // an item of its own when the lists are loaded.
    for (QComboBox* lijst : printerLijsten_) {
      // The same lists are refilled on each show, so without clearing the printers would pile up.
      lijst->clear();
      lijst->addItem(QString());
      lijst->addItems(Omgeving().Printers());
    }
  }

  // The base saves what is bound through Binden. The table of templates per shop is not part of
  // that, so a row still being edited there needs a post of its own.
  void Opslaan() override {
    TInstellingenPagina::Opslaan();
    MultishopsPosten();
  }

  // Composed articles can be switched on or off on another page while this window is open, so the
  // visibility is decided again each time a page is shown.
  void PaginaTonen(int code) override {
    // Composed articles exist only while the articles page says so; the
    // settings of the hidden groups are loaded and saved all the same.
    const bool samenstelling = Omgeving().SamenstellingAan();
    for (QWidget* groep : samenstellingGroepen_)
      groep->setVisible(samenstelling);
    // Page 528 is filled when it is shown, not when the window opens; until then its grid and
    // lists are empty.
    if (code == 528)
      MultishopsTonen();
  }

  // Going to another page settles the row being edited, so that it does not stay pending out of
  // sight.
  void PaginaVerlaten(int code) override {
    if (code == 528)
      MultishopsPosten();
  }

  // Cancels only a row that is still pending when the window closes; it does not go back over rows
  // posted earlier.
  void DialoogSluiten() override { MultishopsAnnuleren(); }

 private:
  // --- the rows of a page --------------------------------------------------------------

  QLineEdit* BestandRij(QFormLayout* form, const QString& label, const QString& sleutel, tBestandSoort soort) {
    // The key is used for the field and, with text around it, for the buttons:
    // Sales_List_BasicFile gives Button_Sales_List_BasicFile_Selecteren and
    // Button_Sales_List_BasicFile_Bewerken. The caller still has to bind the returned field to its
    // setting.
    QLineEdit* veld = PaginaVeld(sleutel);
    QPushButton* kiezen = PaginaKnop(QStringLiteral("..."), QStringLiteral("Button_") + sleutel + "_Selecteren");
    kiezen->setToolTip(QStringLiteral("Selecteren"));
    QPushButton* bewerken = PaginaKnop(QStringLiteral("Bewerken"), QStringLiteral("Button_") + sleutel + "_Bewerken");
    auto* rij = new QHBoxLayout;
    rij->addWidget(veld, 1);
    rij->addWidget(kiezen);
    rij->addWidget(bewerken);
    form->addRow(label, rij);
    // The field is the context of the connection, so the connection ends when the field is deleted
    // and the captured pointer is not used after that.
    QObject::connect(kiezen, &QPushButton::clicked, veld, [this, veld, soort] { BestandKiezen(*veld, soort); });
    QObject::connect(bewerken, &QPushButton::clicked, veld, [this, veld, soort] { BestandBewerken(*veld, soort); });
    return veld;
  }

  // Each printer list has to be made here: being in printerLijsten_ is what gets it filled by
  // DialoogTonen. A list made elsewhere would stay without printers.
  QComboBox* PrinterRij(QFormLayout* form, const QString& sleutel) {
    auto* lijst = new QComboBox;
    lijst->setObjectName(QStringLiteral("Combo_") + sleutel);
    lijst->setMinimumWidth(260);
    printerLijsten_.append(lijst);
    form->addRow(QStringLiteral("Printer:"), lijst);
    return lijst;
  }

  // Puts the chosen file name in the field only; it reaches the stored setting when the page is
  // saved. A mail text has a dialog of its own, an orderpicking label asks for label files and a
  // template for RTF files.
  void BestandKiezen(QLineEdit& veld, tBestandSoort soort) {
    if (Omgeving().Loading())
      return;
    QString gekozen;
    if (soort == tBestandSoort::bsMailtekst)
      gekozen = TMailVersturenOpenenOpslaanDialoog_Kiezen();
    else
      gekozen =
          DocumentBestandKiezen(soort == tBestandSoort::bsOrderpickingLabel ? ocdtLBL : ocdtRTF, Omgeving().Caption());
    // Cancelling returns an empty name, which must not clear the file that was already filled in.
    if (!gekozen.isEmpty())
      veld.setText(gekozen);
  }

  // Works on the text as it stands in the field, including a name that was just typed or chosen
  // and is not saved yet. The soort given to BestandRij decides which editor opens.
  void BestandBewerken(QLineEdit& veld, tBestandSoort soort) {
    if (Omgeving().Loading())
      return;
    switch (soort) {
      case tBestandSoort::bsSjabloon:
        OpenSjabloon(veld.text());
        break;
      case tBestandSoort::bsOrderpickingLabel:
        TDataMod_Print_OpenLabel(veld.text(), tlOrderpicking);
        break;
      case tBestandSoort::bsMailtekst:
        TMailVersturenOpenenOpslaanDialoog_BestandOpenen(veld.text());
        break;
    }
  }

  // The "Samengestelde artikelen" group of a sales document.
  void SamenstellingGroep(QVBoxLayout* kolom, const rSamenstelling& s) {
    const QString document = QString::fromLatin1(s.document);
    QGroupBox* groep = Groep(kolom, QStringLiteral("Samengestelde artikelen"),
                             QStringLiteral("Group_") + document + "_ArtComposition");
    // Remembered so that PaginaTonen can show or hide the groups of the sales documents together.
    samenstellingGroepen_.append(groep);
    auto* inhoud = new QHBoxLayout(groep);
    // Makes one half of the group: a box with a tick and the prefix field inside it. Everything is
    // captured by reference, which is sound because deel is only called within this method.
    const auto deel = [&](const QString& titel, const char* vinkje, const char* tekens, tInstellingNr vinkjeNr,
                          tInstellingNr tekensNr) {
      auto* box = new QGroupBox(titel);
      box->setObjectName(QStringLiteral("Group_") + document + QString::fromLatin1(vinkje));
      // The box itself is the setting: its tick is bound below as the on/off value. Qt disables
      // the contents of an unticked box, so the prefixes can only be edited while the articles are
      // included.
      box->setCheckable(true);
      auto* form = new QFormLayout(box);
      QLineEdit* voorloop = PaginaVeld(document + QString::fromLatin1(tekens));
      form->addRow(QStringLiteral("Voorlooptekens:"), voorloop);
      inhoud->addWidget(box);
      Binden({
          {box, Nummer(vinkjeNr, true)},
          {voorloop, Nummer(tekensNr, QString())},
      });
    };
    deel(QStringLiteral("Hoofdartikelen opnemen"), "_ArtCompositionAddMotherArt", "_ArtCompositionMotherArtPrefixes",
         s.moeder, s.moederTekens);
    deel(QStringLiteral("Onderliggende artikelen opnemen"), "_ArtCompositionAddChildArt",
         "_ArtCompositionChildArtPrefixes", s.kind, s.kindTekens);
  }

  // A document page: its template(s), copies and printer, and for a sales
  // document its composed articles. Returns the page's column for what the
  // document has besides.
  QVBoxLayout* PaginaDocument(int code, const char* document, const QList<rInstellingBron>& sjablonen,
                              tInstellingNr aantal, const QString& printerSleutel, const rInstellingBron& printer,
                              const rSamenstelling& samenstelling) {
    // The document name is the stem of the object names: "Sales_Invoice" gives
    // Sales_Invoice_BasicFile, Sales_Invoice_BasicFileIntraCom and Sales_Invoice_NumberOfPrints.
    // The settings themselves come from the sources and numbers passed in, not from these names.
    QVBoxLayout* kolom = NieuwePagina(code);
    const QString naam = QString::fromLatin1(document);
    auto* basis = new QFormLayout(Groep(kolom, QStringLiteral("Basisbestand")));
    // sjablonen has to hold at least one source, since the first is used without a test; a second
    // one adds the intra-community row. With two, the first row is labelled "Standaard levering:"
    // instead of "Bestand:" so the user can tell them apart.
    const bool intra = sjablonen.size() > 1;
    QLineEdit* standaard = BestandRij(basis, intra ? QStringLiteral("Standaard levering:") : QStringLiteral("Bestand:"),
                                      naam + "_BasicFile", tBestandSoort::bsSjabloon);
    Binden({{standaard, sjablonen[0]}});
    if (intra) {
      QLineEdit* intraVeld = BestandRij(basis, QStringLiteral("Intracommunautaire levering:"),
                                        naam + "_BasicFileIntraCom", tBestandSoort::bsSjabloon);
      Binden({{intraVeld, sjablonen[1]}});
    }
    auto* afdrukken = new QFormLayout(Groep(kolom, QStringLiteral("Afdrukken")));
    QLineEdit* aantalVeld = PaginaVeld(naam + "_NumberOfPrints");
    aantalVeld->setMaximumWidth(80);
    afdrukken->addRow(QStringLiteral("Aantal:"), aantalVeld);
    QComboBox* printerLijst = PrinterRij(afdrukken, printerSleutel);
    Binden({
        // Kept as typed; what is no number reads as one copy.
        {aantalVeld, Nummer(aantal, QString()), brGetypt, 1},
        {printerLijst, printer},
    });
    // Null for the purchase documents, which then end after the printing group.
    if (samenstelling.document)
      SamenstellingGroep(kolom, samenstelling);
    return kolom;
  }

  // One of the picklist's other documents: its template, copies and printer.
  void GegroepeerdePicklijst(QVBoxLayout* kolom, const QString& titel, const char* sleutel, tInstellingNr bestand,
                             const char* standaard, tInstellingNr aantal, tInstellingNr printer) {
    // The parts are added without an underscore, unlike in PaginaDocument:
    // Sales_List_GroupedPicklist becomes Sales_List_GroupedPicklistFile,
    // Sales_List_GroupedPicklistPrints and Sales_List_GroupedPicklistPrinter.
    const QString naam = QString::fromLatin1(sleutel);
    auto* form = new QFormLayout(Groep(kolom, titel));
    QLineEdit* bestandVeld = BestandRij(form, QStringLiteral("Bestand:"), naam + "File", tBestandSoort::bsSjabloon);
    QLineEdit* aantalVeld = PaginaVeld(naam + "Prints");
    aantalVeld->setMaximumWidth(80);
    form->addRow(QStringLiteral("Aantal:"), aantalVeld);
    QComboBox* printerLijst = PrinterRij(form, naam + "Printer");
    Binden({
        {bestandVeld, Nummer(bestand, QString::fromUtf8(standaard))},
        // Stored as a number: what is no number saves one copy.
        {aantalVeld, Nummer(aantal, 1), brGeen, 1},
        {printerLijst, Nummer(printer, QString())},
    });
  }

  // Continues the picklist page below the common groups, in the order shown on screen: sorting and
  // contents, three further picklists, the orderpicking label and the preselections for extended
  // orderpicking.
  void PicklijstExtra(QVBoxLayout* kolom) {
    auto* gegevens = new QVBoxLayout(Groep(kolom, QStringLiteral("Gegevens op document")));
    TRadioGroup* sorteren =
        PaginaKeuzes(gegevens, QStringLiteral("Artikelen sorteren op..."),
                     {QStringLiteral("Standaard van verkoopdocumenten"), QStringLiteral("Omschrijving"),
                      QStringLiteral("Volgorde van invoer"), QStringLiteral("Positie"), QStringLiteral("Locatie")},
                     QStringLiteral("Common_SalesList_SortArticles"));
    QCheckBox* zonderLevering =
        PaginaVinkje(gegevens, QStringLiteral("Artikelen zonder (deel) levering opnemen in document"),
                     QStringLiteral("Sales_List_IncludeWithoutDel"));
    Binden({
        {sorteren, BR_ACCESSOR(Common_SalesList_SortArticles)},
        {zonderLevering, Nummer(tInstellingNr::Sales_List_IncludeWithoutDel, false)},
    });

    // The same helper serves the three other picklists; they differ only in title, name stem,
    // default template and setting numbers. The default path is passed on with its [admin_path]
    // prefix as it is, not expanded here.
    GegroepeerdePicklijst(
        kolom, QStringLiteral("Op klant gegroepeerde picklijst"), "Sales_List_GroupedPicklist",
        tInstellingNr::Sales_List_GroupedPicklistFile, "[admin_path]\\documents\\nl\\picklistgrouped.rtf",
        tInstellingNr::Sales_List_GroupedPicklistPrints, tInstellingNr::Sales_List_GroupedPicklistPrinter);
    GegroepeerdePicklijst(kolom, QStringLiteral("Op artikel gegroepeerde picklijst"),
                          "Sales_List_ArticleGroupedPicklist", tInstellingNr::Sales_List_ArticleGroupedPicklistFile,
                          "[admin_path]\\documents\\nl\\picklistarticlegrouped.rtf",
                          tInstellingNr::Sales_List_ArticleGroupedPicklistPrints,
                          tInstellingNr::Sales_List_ArticleGroupedPicklistPrinter);
    GegroepeerdePicklijst(kolom, QStringLiteral("Detailbladen van artikelen met extra tekst"),
                          "Sales_List_ExtratextGroupedPicklist", tInstellingNr::Sales_List_ExtratextGroupedPicklistFile,
                          "[admin_path]\\documents\\nl\\picklistextratextgrouped.rtf",
                          tInstellingNr::Sales_List_ExtratextGroupedPicklistPrints,
                          tInstellingNr::Sales_List_ExtratextGroupedPicklistPrinter);

    QGroupBox* labelGroep = Groep(kolom, QStringLiteral("Label voor orderpicking"));
    // The group holds both a form row and a set of choices, so it gets a column with the form laid
    // inside it.
    auto* labelKolom = new QVBoxLayout(labelGroep);
    auto* labelForm = new QFormLayout;
    labelKolom->addLayout(labelForm);
    // The label soort makes the two buttons of this row use label files and the label editor
    // instead of templates.
    QLineEdit* label =
        BestandRij(labelForm, QStringLiteral("Bestand:"), QStringLiteral("Sales_List_OrderpickingLabelFile"),
                   tBestandSoort::bsOrderpickingLabel);
    TRadioGroup* labelPer =
        PaginaKeuzes(labelKolom, QStringLiteral("Label per..."),
                     {QStringLiteral("Artikel"), QStringLiteral("Artikelgroep"), QStringLiteral("Verkoop")},
                     QStringLiteral("Sales_List_OrderpickingLabelPer"));

    auto* uitgebreid = new QVBoxLayout(Groep(kolom, QStringLiteral("Uitgebreide orderpicking")));
    TRadioGroup* selectie = PaginaKeuzes(uitgebreid, QStringLiteral("Standaard selectie van verkopen"),
                                         {QStringLiteral("Vandaag leveren"), QStringLiteral("Morgen leveren"),
                                          QStringLiteral("Leveren op..."), QStringLiteral("Geselecteerde verkopen")},
                                         QStringLiteral("Sales_List_OrderpickingStdSelect"));
    // Groep works on any column, so this box is nested inside the group for extended orderpicking
    // and not added to the page itself.
    QGroupBox* afdrukken = Groep(uitgebreid, QStringLiteral("Standaard selecties voor afdrukken"));
    auto* afdrukKolom = new QVBoxLayout(afdrukken);
    // These ticks only preselect what is printed. Three of them carry the captions of the picklist
    // groups above, but they have settings of their own and change nothing in those groups.
    QCheckBox* gegroepeerd =
        PaginaVinkje(afdrukKolom, QStringLiteral("Op klant gegroepeerde picklijst"),
                     QStringLiteral("Sales_List_OrderpickingStdSelectsForPrinting_GroupedPicklist"));
    QCheckBox* los = PaginaVinkje(afdrukKolom, QStringLiteral("Losse picklijsten"),
                                  QStringLiteral("Sales_List_OrderpickingStdSelectsForPrinting_IndivPicklists"));
    QCheckBox* labels = PaginaVinkje(afdrukKolom, QStringLiteral("Labels voor orderpicking"),
                                     QStringLiteral("Sales_List_OrderpickingStdSelectsForPrinting_Labels"));
    QCheckBox* perArtikel =
        PaginaVinkje(afdrukKolom, QStringLiteral("Op artikel gegroepeerde picklijst"),
                     QStringLiteral("Sales_List_OrderpickingStdSelectsForPrinting_ArticleGroupedPicklist"));
    QCheckBox* extraTekst =
        PaginaVinkje(afdrukKolom, QStringLiteral("Detailbladen van artikelen met extra tekst"),
                     QStringLiteral("Sales_List_OrderpickingStdSelectsForPrinting_ExtratextGroupedPicklist"));
    // One call binds the label group and the orderpicking group together; the fields of the three
    // further picklists were already bound by GegroepeerdePicklijst.
    Binden({
        {label, Nummer(tInstellingNr::Sales_List_OrderpickingLabelFile,
                       QStringLiteral("[admin_path]\\documents\\labels\\orderpicking\\orderpicking.lbl"))},
        {labelPer, Nummer(tInstellingNr::Sales_List_OrderpickingLabelPer, 1)},
        {selectie, Nummer(tInstellingNr::Sales_List_OrderpickingStdSelect, 0)},
        {gegroepeerd, Nummer(tInstellingNr::Sales_List_OrderpickingStdSelectsForPrinting_GroupedPicklist, false)},
        {los, Nummer(tInstellingNr::Sales_List_OrderpickingStdSelectsForPrinting_IndivPicklists, false)},
        {labels, Nummer(tInstellingNr::Sales_List_OrderpickingStdSelectsForPrinting_Labels, false)},
        {perArtikel, Nummer(tInstellingNr::Sales_List_OrderpickingStdSelectsForPrinting_ArticleGroupedPicklist, false)},
        {extraTekst,
         Nummer(tInstellingNr::Sales_List_OrderpickingStdSelectsForPrinting_ExtratextGroupedPicklist, false)},
    });
  }

  void AfleveringsbonExtra(QVBoxLayout* kolom) {
    auto* gegevens = new QVBoxLayout(Groep(kolom, QStringLiteral("Gegevens op document")));
    QCheckBox* zonderLevering =
        PaginaVinkje(gegevens, QStringLiteral("Artikelen zonder (deel) levering opnemen in document"),
                     QStringLiteral("Sales_Deliverynote_IncludeWithoutDel"));
    // A setting separate from the tick with the same caption on the picklist page, so the two
    // documents can differ.
    Binden({{zonderLevering, Nummer(tInstellingNr::Sales_Deliverynote_IncludeWithoutDel, false)}});
  }

  // Continues the invoice page with the mail settings. The file row is of the mail text kind, so
  // its buttons go to the mail dialog and not to the template editor. The tick for full payment
  // stands below the group, not in it.
  void FactuurExtra(QVBoxLayout* kolom) {
    auto* mailen = new QFormLayout(Groep(kolom, QStringLiteral("Mailen")));
    QLineEdit* mailtekst = BestandRij(mailen, QStringLiteral("Bestand:"), QStringLiteral("Sales_Invoice_MailingFile"),
                                      tBestandSoort::bsMailtekst);
    QLineEdit* bcc = PaginaVeld(QStringLiteral("Sales_Invoice_BCCMailaddress"));
    mailen->addRow(QStringLiteral("BCC mailadres:"), bcc);
    auto* overig = new QVBoxLayout;
    kolom->addLayout(overig);
    QCheckBox* betaald = PaginaVinkje(overig, QStringLiteral("Optie \"Bedrag volledig betaald\" automatisch aanvinken"),
                                      QStringLiteral("Sales_Common_AutomaticInvoicePaied"));
    Binden({
        {mailtekst, BR_ACCESSOR(Sales_Invoice_MailingFile)},
        {bcc, Nummer(tInstellingNr::Sales_Invoice_BCCMailaddress, QString())},
        {betaald, BR_ACCESSOR(Sales_Common_AutomaticInvoicePaied)},
    });
  }

  // Not built through PaginaDocument, because a parcel label has no template row or number of
  // copies here, only a printer and one tick.
  void PaginaParcels() {
    QVBoxLayout* kolom = NieuwePagina(529);
    auto* afdrukken = new QFormLayout(Groep(kolom, QStringLiteral("Afdrukken")));
    QComboBox* printer = PrinterRij(afdrukken, QStringLiteral("Sales_SalesParcel_Printer"));
    QCheckBox* uitvinken = PaginaVinkje(
        kolom, QStringLiteral("Optie \"Nog behandelen\" automatisch uitvinken bij het afdrukken van een label"),
        QStringLiteral("Sales_Common_AutomaticInProcesOffOnParcelLabelPrint"));
    Binden({
        {printer, BR_ACCESSOR(Sales_SalesParcel_Printer)},
        {uitvinken, BR_ACCESSOR(Sales_Common_AutomaticInProcesOffOnParcelLabelPrint)},
    });
  }

  // --- "Multi-shops": the templates per shop and document kind -------------------------

  void PaginaMultishops() {
    // Makes the controls of the page without any data behind them. The view starts without a
    // dataset, and the lists and the file field are linked by MultishopsKoppelen once the page is
    // shown.
    QVBoxLayout* kolom = NieuwePagina(528);
    grid_ = new TbrcxGrid(QStringLiteral("Grid_Multishopdocs"));
    grid_->setMinimumHeight(220);
    view_ = grid_->AddView(QStringLiteral("Grid_MultishopdocsDBTableView1"), nullptr);
    view_->Editing = true;
    view_->AllowInsert = true;
    view_->ShowGroupByBox = false;
    view_->UpdateStrips();
    kolom->addWidget(grid_, 1);

    auto* knoppen = new QHBoxLayout;
    QPushButton* nieuw = PaginaKnop(QStringLiteral("Nieuw"), QStringLiteral("Button_Multishops_Nieuw"));
    QPushButton* verwijderen =
        PaginaKnop(QStringLiteral("Verwijderen"), QStringLiteral("Button_Multishops_Verwijderen"));
    knoppen->addWidget(nieuw);
    knoppen->addWidget(verwijderen);
    knoppen->addStretch(1);
    kolom->addLayout(knoppen);

    auto* form = new QFormLayout;
    shopLijst_ = new QComboBox;
    shopLijst_->setObjectName(QStringLiteral("Combo_Multishops_Shop"));
    soortLijst_ = new QComboBox;
    soortLijst_->setObjectName(QStringLiteral("Combo_Multishops_Type"));
    bestand_ = new QLineEdit;
    bestand_->setObjectName(QStringLiteral("Edit_Multishops_Bestand"));
    // Kept in a member, unlike the other two buttons, because SelecterenBijwerken switches it on
    // and off with the state of the table.
    selecteren_ = PaginaKnop(QStringLiteral("Selecteren"), QStringLiteral("Button_Multishops_Selecteren"));
    auto* bestandRij = new QHBoxLayout;
    bestandRij->addWidget(bestand_, 1);
    bestandRij->addWidget(selecteren_);
    form->addRow(QStringLiteral("Shop:"), shopLijst_);
    form->addRow(QStringLiteral("Document:"), soortLijst_);
    form->addRow(QStringLiteral("Bestand:"), bestandRij);
    kolom->addLayout(form);

    // The grid is the context of these connections, so they end when the grid is deleted.
    QObject::connect(nieuw, &QPushButton::clicked, grid_, [this] { MultishopsNieuw(); });
    QObject::connect(verwijderen, &QPushButton::clicked, grid_, [this] { MultishopsVerwijderen(); });
    QObject::connect(selecteren_, &QPushButton::clicked, grid_, [this] { MultishopsBestandKiezen(); });
  }

  // Looked up on each use and not remembered, because the data module may not exist yet or may
  // have been replaced. Callers have to allow for null.
  TMBTable* Multishopdocs() const { return DataMod_Ord ? DataMod_Ord->multishopdocs_Table : nullptr; }

  // Choosing a file needs a row to put it in. The state is tested before IsEmpty so that the
  // button also works for the first row of an empty table while it is being inserted.
  void SelecterenBijwerken() {
    TMBTable* t = Multishopdocs();
    selecteren_->setEnabled(t && t->Active() && (TabelInBewerking(t) || !t->IsEmpty()));
  }

  // The grid and its editors follow the data module's table (the data
  // module is made after this window, and anew per administration).
  void MultishopsKoppelen() {
    TMBTable* t = Multishopdocs();
    // Nothing is rebuilt while the link still belongs to the present table. On the first show
    // koppeling_ is null, so a link is made even when there is no table, and MultishopsTonen can
    // use it without a test.
    if (koppeling_ && koppeling_->Tabel() == t)
      return;
    // Deleting the old link takes it off its table and also ends its connections to the two lists;
    // left in place, one choice would be handled by the old link and the new one. It has to happen
    // before new links are made on the same controls.
    delete koppeling_;
    delete velden_;
    // The grid is the parent and deletes the links with itself, unless they are replaced here
    // earlier. Each refresh of the link also brings the selection button up to date.
    koppeling_ = new TSleutelLijsten(t, grid_, [this] { SelecterenBijwerken(); });
    koppeling_->Koppelen(shopLijst_, QStringLiteral("shop"));
    koppeling_->Koppelen(soortLijst_, QStringLiteral("type"));
    velden_ = new TDataControls(t, grid_);
    velden_->Koppelen(bestand_, QStringLiteral("bestand"));
    view_->SetDataSet(t);
  }

  // Needs an open table and can be repeated freely: it runs on each show of the page. Fields other
  // than the three the user edits are hidden, with names compared in lower case so that the
  // spelling in the database does not matter.
  void KolommenInrichten() {
    if (!view_->DataSet() || !view_->DataSet()->Active())
      return;
    for (const QString& veld : view_->ColumnFields()) {
      const QString v = veld.toLower();
      view_->SetColumnVisible(
          veld, v == QLatin1String("shop") || v == QLatin1String("type") || v == QLatin1String("bestand"));
    }
    view_->SetColumnCaption(QStringLiteral("shop"), QStringLiteral("Shop"));
    view_->SetColumnCaption(QStringLiteral("type"), QStringLiteral("Document"));
    view_->SetColumnCaption(QStringLiteral("bestand"), QStringLiteral("Bestand"));
    const int shop = view_->ColumnOfField(QStringLiteral("shop"));
    const int soort = view_->ColumnOfField(QStringLiteral("type"));
    // The delegate is made only when the column has none of this kind yet. Setting a delegate does
    // not delete the previous one, so without the test each show would leave another one behind
    // under the view. Refilling shopLijst_ needs no new delegate, since it reads the list live.
    if (shop >= 0 && !dynamic_cast<TSleutelKolom*>(view_->itemDelegateForColumn(shop)))
      view_->setItemDelegateForColumn(shop, new TSleutelKolom(shopLijst_, view_));
    if (soort >= 0 && !dynamic_cast<TSleutelKolom*>(view_->itemDelegateForColumn(soort)))
      view_->setItemDelegateForColumn(soort, new TSleutelKolom(soortLijst_, view_));
  }

  // Fixed order: fill the lists, open the table, link the controls, load the grid, set up the
  // columns, and show the current row last. The columns depend on the open table, and the choices
  // depend on the filled lists.
  void MultishopsTonen() {
    TBusyCursor bezig;
    // Clearing and refilling loses the selection of the list; the call at the end of this method
    // restores it from the record.
    soortLijst_->clear();
    for (const rLookupRij& soort : Documentsoorten())
      soortLijst_->addItem(soort.tekst, soort.sleutel);
    shopLijst_->clear();
    if (DataMod_Ord && DataMod_Ord->Catduplicates_Table)
      for (const rLookupRij& shop : ShopRijen(*DataMod_Ord->Catduplicates_Table))
        shopLijst_->addItem(shop.tekst, shop.sleutel);
    TMBTable* t = Multishopdocs();
    if (t && !t->Active())
      t->Open();  // reports a failure itself; the page shows the closed table
    MultishopsKoppelen();
    // Done once, and only with an open table. When opening fails, the flag stays down and the next
    // show of the page tries again.
    if (!gridGeladen_ && t && t->Active()) {
      grid_->Loaded();
      gridGeladen_ = true;
    }
    KolommenInrichten();
    // When the link already existed, refilling the lists sent no notice from the table, so the
    // current keys have to be looked up again explicitly.
    koppeling_->Tonen();
  }

  // A pending row is posted; one the table refuses (a second row for the
  // same shop and kind, reported by the table) is cancelled and the window
  // goes on. Inside the accept's transaction the refused statement is undone
  // on its own, so the other settings are still stored.
  void MultishopsPosten() { TabelRijPosten(Multishopdocs()); }

  void MultishopsAnnuleren() { TabelRijAnnuleren(Multishopdocs()); }

  // The focus moves to the shop list only when a new row was really started, so the user can begin
  // with the first field to fill in.
  void MultishopsNieuw() {
    if (TabelRijNieuw(view_, Multishopdocs()))
      shopLijst_->setFocus(Qt::OtherFocusReason);
  }

  void MultishopsVerwijderen() { TabelRijVerwijderen(Multishopdocs()); }

  // The button beside the file field: asks for an RTF template and writes its name into the
  // current row. The row is not posted here; that happens when the page is left or the settings
  // are saved.
  void MultishopsBestandKiezen() {
    TMBTable* t = Multishopdocs();
    if (Omgeving().Loading() || !t || !t->Active())
      return;
    const QString gekozen = DocumentBestandKiezen(ocdtRTF, Omgeving().Caption());
    if (gekozen.isEmpty())
      return;
    try {
      // In browse an existing row goes into edit first, and without any row the choice is dropped.
      // A row already being edited or inserted takes the name directly.
      if (t->State() == dsBrowse) {
        if (t->IsEmpty())
          return;
        t->Edit();
      }
      t->FieldByName(QStringLiteral("bestand")).SetAsString(gekozen);
    } catch (...) {
      // Reported here so that an error from Edit or from the field does not travel on through the
      // signal handling of Qt.
      ApplicationException(std::current_exception());
    }
  }

  // Filled by PrinterRij while the pages are built and emptied by nobody: these are the lists
  // DialoogTonen refills on each show.
  QList<QComboBox*> printerLijsten_;
  QList<QWidget*> samenstellingGroepen_;
  TbrcxGrid* grid_ = nullptr;
  TcxGridDBTableView* view_ = nullptr;
  QComboBox* shopLijst_ = nullptr;
  QComboBox* soortLijst_ = nullptr;
  QLineEdit* bestand_ = nullptr;
  QPushButton* selecteren_ = nullptr;
  // Null until the Multi-shops page is first shown, and replaced together with velden_ when the
  // data module comes with another table. The grid owns both.
  TSleutelLijsten* koppeling_ = nullptr;
  TDataControls* velden_ = nullptr;
  // Stays true once the grid has been loaded, also when MultishopsKoppelen later links another
  // table.
  bool gridGeladen_ = false;
};

}  // namespace

// The class is hidden in this source, so this function is the way to make it from outside. The
// page keeps using omgeving, which therefore has to outlive the returned object.
std::unique_ptr<TInstellingenPagina> MaakInstellingenDocumenten(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenDocumenten>(omgeving);
}

}  // namespace brevanto
