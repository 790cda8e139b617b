/*
 * Two windows edit the tables of the shared data module directly: one keeps picture libraries with
 * their pictures, language texts and picture files, the other sets an article's choice of a
 * library. The current row and the edit state of those tables are thus part of the windows' own
 * state. In the library window a change in the pictures table reaches BeeldenBijwerken through a
 * follower, which sets the buttons and has AfbeeldingTonen load the file named after the row's
 * number. Pending edits are settled in done(), where a refused post keeps the window open.
 */
#include "catalogue/D_Afbeeldingbibliotheken.h"

#include "catalogue/D_Artikeltags.h"
#include "catalogue/D_Attributen.h"
#include "catalogue/U_Artikelgroepen2.h"
#include "catalogue/U_TaalBalk.h"
#include "catalogue/options/D_OptieToevoegen.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Images.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_brcxGrid.h"
#include "foundation/U_files.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_DataSetVolger.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"
#include "platform/ui/U_LookupCombo.h"
#include "platform/ui/U_NavBar.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brevanto {

class TAfbeeldingbiblithekenDialoog* AfbeeldingbiblithekenDialoog = nullptr;
class TOptieAfbeeldingenToevoegenDialoog* OptieAfbeeldingenToevoegenDialoog = nullptr;

namespace {

// False for a missing, a closed and an empty table alike. The methods below ask this before they
// read a field of the current row.
bool OpRij(TDataSet* t) {
  return t != nullptr && t->Active() && !t->IsEmpty();
}

bool InBewerking(const TDataSet* t) {
  return t != nullptr && (t->State() == dsEdit || t->State() == dsInsert);
}

// True means that nothing is left to post, also when the table is missing, closed or not being
// edited. A refused post leaves the table in edit or insert, so the state afterwards gives the
// answer, and callers stop on false.
bool PostenAlsBewerkt(TDataSet* t) {
  if (t == nullptr || !t->Active() || !InBewerking(t))
    return true;
  t->Post();
  return t->State() == dsBrowse;
}

TMBTable* Beelden() {
  return DataMod_Ord ? DataMod_Ord->afbbibliobeelden_Table : nullptr;
}

}  // namespace

// Builds the group of pictures under the base's list of libraries. A missing data module is
// allowed for: the controls are then made without a table behind them. The two update calls come
// last, because they return early while the controls they set are still null.
TAfbeeldingbiblithekenDialoog::TAfbeeldingbiblithekenDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("AfbeeldingbiblithekenDialoog"), QStringLiteral("Afbeeldingbibliotheken"),
                              owner) {
  TDataMod_Ord* dm = DataMod_Ord;
  Edit_Omschrijving = new QLineEdit(this);
  Edit_Omschrijving->setObjectName(QStringLiteral("Edit_Omschrijving"));
  Edit_Omschrijving->setMaxLength(50);
  Editors()->addRow(QStringLiteral("Omschrijving:"), Edit_Omschrijving);
  TabelInstellen(dm ? dm->afbbiblio_Table : nullptr, QString(), QStringLiteral("Grid_Bibliotheken"),
                 QStringLiteral("Grid_BibliothekenDBTableView1"), {QStringLiteral("omschrijving")});
  if (GridView() != nullptr)
    GridView()->SetColumnCaption(QStringLiteral("omschrijving"), QStringLiteral("Omschrijving"));
  if (Velden() != nullptr)
    Velden()->Koppelen(Edit_Omschrijving, QStringLiteral("omschrijving"));
  actNieuw->setObjectName(QStringLiteral("Action_Bibliotheek_Nieuw"));
  actVerwijderen->setObjectName(QStringLiteral("Action_Bibliotheek_Verwijderen"));
  actSluiten->setObjectName(QStringLiteral("Action_Bestand_Sluiten"));
  actOngedaanMaken->setVisible(false);
  btnOngedaanMaken->hide();

  // The pictures of the current library.
  GroupBox_Afbeeldingen = new QGroupBox(QStringLiteral("Afbeeldingen"), this);
  GroupBox_Afbeeldingen->setObjectName(QStringLiteral("GroupBox_Afbeeldingen"));
  if (dm != nullptr)
    TabelGebruiken(dm->afbbibliobeelden_Table);
  if (dm != nullptr)
    TabelGebruiken(dm->afbbibliobeeldentalen_Table);
  TMBTable* beelden = Beelden();
  if (beelden != nullptr && beelden->Active()) {
    // The table is shared, so its order is kept for the destructor to put back. Within a library
    // the rows now stand by volgorde, with nummer deciding between equal values: volgorde 2,
    // nummer 7 comes before volgorde 2, nummer 9.
    vorigeBeeldVolgorde_ = beelden->IndexFieldNames();
    beelden->SetIndexFieldNames(QStringLiteral("biebnr;volgorde;nummer"));
  }
  Grid_Beelden = new TbrcxGrid(QStringLiteral("Grid_Afbeeldingen"), GroupBox_Afbeeldingen);
  View_Beelden = Grid_Beelden->AddView(QStringLiteral("Grid_AfbeeldingenDBTableView1"), beelden);
  View_Beelden->setEditTriggers(QAbstractItemView::NoEditTriggers);
  View_Beelden->setSelectionBehavior(QAbstractItemView::SelectRows);
  View_Beelden->setSelectionMode(QAbstractItemView::SingleSelection);
  View_Beelden->setTabKeyNavigation(false);
  if (beelden != nullptr && beelden->Active()) {
    // All columns but these two are hidden. The names are lowered first, so the comparison holds
    // however the table spells them.
    for (int i = 0; i < beelden->FieldCount(); ++i) {
      const QString veld = beelden->Fields(i).FieldName().toLower();
      View_Beelden->SetColumnVisible(veld, veld == QLatin1String("omschrijving") || veld == QLatin1String("prijs"));
    }
    // This hook sits on the shared table's field and not on the grid, so it would outlive the
    // window if the destructor did not take it off. An empty price shows as nothing rather than as
    // zero; 1234.5 shows with two decimals and the user's separators.
    beelden->FieldByName(QStringLiteral("prijs")).OnGetText = [](const TField& f, const TDbValue&) {
      return f.IsNull() ? QString() : FormatFloat(u"#,##0.00", f.AsCurrency(), UserFormatSettings());
    };
  }
  View_Beelden->SetColumnCaption(QStringLiteral("omschrijving"), QStringLiteral("Omschrijving"));
  View_Beelden->SetColumnCaption(QStringLiteral("prijs"), QStringLiteral("Prijs"));
  Grid_Beelden->Loaded();

  // Makes an action and a button that follows it: a click triggers the action, and a change of the
  // action passes its enabled state to the button. Other code therefore enables or disables the
  // action alone. mid(7) cuts off "Action_", so "Action_Afbeelding_Nieuw" gives the button
  // "btnAfbeelding_Nieuw".
  const auto actie = [this](const char* naam, const QString& tekst, QWidget* ouder) {
    auto* a = new QAction(tekst, this);
    a->setObjectName(QString::fromLatin1(naam));
    auto* knop = new QPushButton(tekst, ouder);
    knop->setObjectName(QStringLiteral("btn") + QString::fromLatin1(naam).mid(7));
    // In a QDialog, Enter in an edit field can press an auto-default button, which here could add
    // or delete a picture while typing.
    knop->setAutoDefault(false);
    connect(knop, &QPushButton::clicked, a, &QAction::trigger);
    connect(a, &QAction::changed, knop, [a, knop] { knop->setEnabled(a->isEnabled()); });
    return std::pair{a, knop};
  };
  auto [nieuw, nieuwKnop] = actie("Action_Bibliotheekafbeelding_Nieuw", QStringLiteral("Nieuw"), GroupBox_Afbeeldingen);
  auto [weg, wegKnop] =
      actie("Action_Bibliotheekafbeelding_Verwijderen", QStringLiteral("Verwijderen"), GroupBox_Afbeeldingen);
  auto [op, opKnop] = actie("Action_Bibliotheekafbeelding_Omhoog", QStringLiteral("Omhoog"), GroupBox_Afbeeldingen);
  auto [neer, neerKnop] = actie("Action_Bibliotheekafbeelding_Omlaag", QStringLiteral("Omlaag"), GroupBox_Afbeeldingen);
  Action_Bibliotheekafbeelding_Nieuw = nieuw;
  Action_Bibliotheekafbeelding_Verwijderen = weg;
  Action_Bibliotheekafbeelding_Omhoog = op;
  Action_Bibliotheekafbeelding_Omlaag = neer;
  connect(nieuw, &QAction::triggered, this, &TAfbeeldingbiblithekenDialoog::BeeldNieuw);
  connect(weg, &QAction::triggered, this, &TAfbeeldingbiblithekenDialoog::BeeldVerwijderen);
  connect(op, &QAction::triggered, this, [this] { BeeldVerplaatsen(-1); });
  connect(neer, &QAction::triggered, this, [this] { BeeldVerplaatsen(+1); });

  // This call makes the pages and fills the members passed to it, so it must come before anything
  // is placed on TabSheet_Algemeen.
  PageControl =
      MasterPaginasMaken(GroupBox_Afbeeldingen, QStringLiteral("Afbeelding"), Edit_BeeldOmschrijving, NavBar_Talen,
                         Panel_Taal, Label_Taal, Edit_TaalOmschrijving, TabSheet_Algemeen, TabSheet_Talen);
  Edit_Prijs = new QLineEdit(TabSheet_Algemeen);
  Edit_Prijs->setObjectName(QStringLiteral("Edit_Prijs"));
  Image_Afbeelding = new QLabel(TabSheet_Algemeen);
  Image_Afbeelding->setObjectName(QStringLiteral("Image_Afbeelding"));
  Image_Afbeelding->setMinimumSize(120, 120);
  Image_Afbeelding->setAlignment(Qt::AlignCenter);
  Image_Afbeelding->setFrameShape(QFrame::StyledPanel);
  auto [afbNieuw, afbNieuwKnop] = actie("Action_Afbeelding_Nieuw", QStringLiteral("Nieuw"), TabSheet_Algemeen);
  auto [afbWeg, afbWegKnop] = actie("Action_Afbeelding_Verwijderen", QStringLiteral("Verwijderen"), TabSheet_Algemeen);
  Action_Afbeelding_Nieuw = afbNieuw;
  Action_Afbeelding_Verwijderen = afbWeg;
  connect(afbNieuw, &QAction::triggered, this, &TAfbeeldingbiblithekenDialoog::AfbeeldingNieuw);
  connect(afbWeg, &QAction::triggered, this, &TAfbeeldingbiblithekenDialoog::AfbeeldingVerwijderen);
  auto* afbRij = new QHBoxLayout;
  afbRij->addWidget(Image_Afbeelding, 1);
  auto* afbKnoppen = new QVBoxLayout;
  afbKnoppen->addWidget(afbNieuwKnop);
  afbKnoppen->addWidget(afbWegKnop);
  afbKnoppen->addStretch(1);
  afbRij->addLayout(afbKnoppen);
  // The cast relies on MasterPaginasMaken giving this page a QFormLayout; with another kind of
  // layout the addRow calls would be undefined.
  auto* algemeen = static_cast<QFormLayout*>(TabSheet_Algemeen->layout());
  algemeen->addRow(afbRij);
  algemeen->addRow(QStringLiteral("Prijs:"), Edit_Prijs);

  auto* beeldKnoppen = new QHBoxLayout;
  for (QPushButton* k : {nieuwKnop, wegKnop, opKnop, neerKnop})
    beeldKnoppen->addWidget(k);
  beeldKnoppen->addStretch(1);
  auto* beeldRij = new QHBoxLayout;
  beeldRij->addWidget(Grid_Beelden, 1);
  beeldRij->addWidget(PageControl, 1);
  auto* vak = new QVBoxLayout(GroupBox_Afbeeldingen);
  vak->addLayout(beeldKnoppen);
  vak->addLayout(beeldRij, 1);
  // The group goes before the last item of the shared window's layout, which so stays at the
  // bottom: with three items the group gets index 2.
  if (auto* hoofd = qobject_cast<QVBoxLayout*>(layout()))
    hoofd->insertWidget(hoofd->count() - 1, GroupBox_Afbeeldingen, 1);
  setMinimumSize(640, 600);
  resize(820, 680);

  beeldVelden_ = new TDataControls(beelden, this);
  beeldVelden_->Koppelen(Edit_BeeldOmschrijving, QStringLiteral("omschrijving"));
  beeldVelden_->Koppelen(Edit_Prijs, QStringLiteral("prijs"), BedragTonen, BedragOpslaan);
  beeldVolger_ = std::make_unique<TDataSetVolger>(
      beelden, [this] { BeeldenBijwerken(); }, true);
  TaalBalk = new TTaalBalk(NavBar_Talen, Panel_Taal, Label_Taal, Edit_TaalOmschrijving, this);
  // A language row belongs to a picture when both biebnr and nummer agree; the first list names
  // the picture's fields, the second those of the language table.
  if (dm != nullptr)
    TaalBalk->Instellen(beelden, dm->afbbibliobeeldentalen_Table, {QStringLiteral("biebnr"), QStringLiteral("nummer")},
                        {QStringLiteral("biebnr"), QStringLiteral("nummer")}, QStringLiteral("taal"),
                        QStringLiteral("omschrijving"));
  TaalPaginaVolgen(PageControl, TabSheet_Talen, TaalBalk);
  PageControl->setCurrentWidget(TabSheet_Algemeen);
  Bijwerken();
  BeeldenBijwerken();
}

TAfbeeldingbiblithekenDialoog::~TAfbeeldingbiblithekenDialoog() {
  // The follower goes first, because putting back the order below touches the table and could
  // otherwise call into a window that is half taken down.
  beeldVolger_.reset();
  TMBTable* beelden = Beelden();
  if (beelden != nullptr && beelden->Active()) {
    beelden->FieldByName(QStringLiteral("prijs")).OnGetText = nullptr;
    if (!vorigeBeeldVolgorde_.isNull())
      beelden->SetIndexFieldNames(vorigeBeeldVolgorde_);
  }
  if (AfbeeldingbiblithekenDialoog == this)
    AfbeeldingbiblithekenDialoog = nullptr;
}

bool TAfbeeldingbiblithekenDialoog::NieuweRij() {
  // The row is posted while still empty, so it is stored before its description is typed; false
  // means that the post was refused.
  Tabel()->Append();
  Tabel()->Post();
  return Tabel()->State() == dsBrowse;
}

void TAfbeeldingbiblithekenDialoog::Bijwerken() {
  if (GroupBox_Afbeeldingen == nullptr)
    return;  // still being built
  // The library's delete enables nothing else: the pictures' group only
  // needs a library to put pictures in.
  GroupBox_Afbeeldingen->setEnabled(OpRij(Tabel()));
}

void TAfbeeldingbiblithekenDialoog::BeeldNieuw() {
  TMBTable* b = Beelden();
  // The tests run from left to right and their order counts: Bewaren() comes before a picture is
  // added to the library, and a picture being edited is posted before Append() leaves it. If
  // either fails, nothing is added.
  if (b == nullptr || !b->Active() || !OpRij(Tabel()) || !Bewaren() || !PostenAlsBewerkt(b))
    return;
  b->Append();
  b->Post();
  if (b->State() != dsBrowse)
    return;
  BeeldenBijwerken();
  PageControl->setCurrentWidget(TabSheet_Algemeen);
  Edit_BeeldOmschrijving->setFocus(Qt::OtherFocusReason);
}

void TAfbeeldingbiblithekenDialoog::BeeldVerwijderen() {
  TMBTable* b = Beelden();
  if (!OpRij(b))
    return;
  // Unposted changes are dropped, so that a value the table would refuse cannot hold up the
  // delete.
  if (InBewerking(b))
    b->Cancel();
  b->Delete();  // the data module's checks ask and may refuse
  BeeldenBijwerken();
}

void TAfbeeldingbiblithekenDialoog::BeeldVerplaatsen(int richting) {
  TMBTable* b = Beelden();
  if (!OpRij(b) || !PostenAlsBewerkt(b))
    return;
  // A negative richting moves the picture up, any other value down; biebnr is passed along to name
  // the library's field.
  if (richting < 0)
    DataMod_Ord->RecordVolgorde_Omhoog(*b, QStringLiteral("Nummer"), QStringLiteral("biebnr"), QString(), false,
                                       QStringLiteral("Volgorde"), QString());
  else
    DataMod_Ord->RecordVolgorde_Omlaag(*b, QStringLiteral("Nummer"), QStringLiteral("biebnr"), QString(), false,
                                       QStringLiteral("Volgorde"), QString());
  BeeldenBijwerken();
}

void TAfbeeldingbiblithekenDialoog::BeeldenBijwerken() {
  if (Action_Afbeelding_Verwijderen == nullptr)
    return;  // still being built
  TMBTable* b = Beelden();
  const bool rijen = OpRij(b);
  Action_Bibliotheekafbeelding_Nieuw->setEnabled(OpRij(Tabel()));
  Action_Bibliotheekafbeelding_Verwijderen->setEnabled(rijen);
  bool voor = false;
  bool na = false;
  // While the row is being edited both moves stay off. Otherwise HeeftBuur is asked for a
  // neighbour within the same library, before the row with -1 and after it with +1.
  if (rijen && b->State() == dsBrowse) {
    const TDbValue bieb = b->FieldByName(QStringLiteral("biebnr")).Value();
    const int volgorde = b->FieldByName(QStringLiteral("volgorde")).AsInteger();
    const int nummer = b->FieldByName(QStringLiteral("nummer")).AsInteger();
    voor = HeeftBuur(QStringLiteral("afbbibliobeelden"), QStringLiteral("biebnr"), bieb, volgorde, nummer, -1);
    na = HeeftBuur(QStringLiteral("afbbibliobeelden"), QStringLiteral("biebnr"), bieb, volgorde, nummer, +1);
  }
  Action_Bibliotheekafbeelding_Omhoog->setEnabled(voor);
  Action_Bibliotheekafbeelding_Omlaag->setEnabled(na);
  // A move to another picture (not a typed field) shows its file.
  const int nummer = rijen ? b->FieldByName(QStringLiteral("nummer")).AsInteger() : -1;
  // Typing a price for picture 12 comes here with getoondBeeld_ still 12, so the file is not read
  // again at each change. Without rows the call is made each time, to clear the image and hide the
  // pages.
  if (nummer != getoondBeeld_ || !rijen)
    AfbeeldingTonen();
}

// The file name follows from the number: picture 12 is sought as "12" with one of these extensions
// in the folder of library pictures. Without a row or a number the answer is empty.
QString TAfbeeldingbiblithekenDialoog::AfbeeldingsBestand() const {
  TMBTable* b = Beelden();
  if (!OpRij(b) || b->FieldByName(QStringLiteral("nummer")).IsNull())
    return {};
  // What an older version may have stored as ".jpeg" is shown too.
  return AfbeeldingZoeken(GeefMapPicturesPicturebiblio(),
                          QString::number(b->FieldByName(QStringLiteral("nummer")).AsInteger()),
                          {QStringLiteral(".jpg"), QStringLiteral(".gif"), QStringLiteral(".png"),
                           QStringLiteral(".ico"), QStringLiteral(".jpeg")});
}

void TAfbeeldingbiblithekenDialoog::AfbeeldingTonen() {
  TMBTable* b = Beelden();
  const bool rijen = OpRij(b);
  PageControl->setVisible(rijen);
  // Noted before the file is read, so a file that is missing or cannot be read is not tried again
  // at each update of the same row.
  getoondBeeld_ = rijen ? b->FieldByName(QStringLiteral("nummer")).AsInteger() : -1;
  Image_Afbeelding->clear();
  if (!rijen)
    return;
  const QString bestand = AfbeeldingsBestand();
  QImage beeld;
  // The minimum size of 120 x 120 doubled gives a box of 240 x 240: a picture of 600 x 400 becomes
  // 240 x 160, and a smaller one is enlarged to fit.
  if (!bestand.isEmpty() && LoadPictureSafe(bestand, beeld, false) && !beeld.isNull())
    Image_Afbeelding->setPixmap(QPixmap::fromImage(
        beeld.scaled(Image_Afbeelding->minimumSize() * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TAfbeeldingbiblithekenDialoog::AfbeeldingNieuw() {
  TMBTable* b = Beelden();
  if (!OpRij(b) || !PostenAlsBewerkt(b))
    return;
  TBROpenDialog kiezen(QString(), ocdtPictureDefault, windowTitle(), false);
  if (!kiezen.Execute(false))
    return;
  // The chosen name may hold the company folder macro, and the test needs the real path. isFile()
  // also turns away a folder.
  const QString bron = ExpandCompanyFolderMacro(kiezen.fFileName);
  if (!QFileInfo(bron).isFile())
    return;
  TBusyCursor busy;
  const int maat = InstellingNrOphalenInt(tInstellingNr::AlgAfb_Art_Biblio, QString(), 150);
  // The new file is written before the others of the number go: a picture
  // that cannot be read leaves the stored one.
  AfbeeldingOpslaan(bron, GeefMapPicturesPicturebiblio(),
                    QString::number(b->FieldByName(QStringLiteral("nummer")).AsInteger()), maat);
  // Called directly, because the number is unchanged and BeeldenBijwerken would skip the reload.
  AfbeeldingTonen();
}

void TAfbeeldingbiblithekenDialoog::AfbeeldingVerwijderen() {
  TMBTable* b = Beelden();
  if (!OpRij(b))
    return;
  DataMod_Ord->VerwijderAfbeelding(GeefMapPicturesPicturebiblio(),
                                   QString::number(b->FieldByName(QStringLiteral("nummer")).AsInteger()),
                                   Image_Afbeelding);
}

void TAfbeeldingbiblithekenDialoog::done(int r) {
  // The languages and pictures first, then the libraries (the shared
  // window's own close); a refused post keeps the window open.
  TDataMod_Ord* dm = DataMod_Ord;
  if (dm != nullptr) {
    // The posts run whatever r is, so closing with Escape stores pending edits too. A missing or
    // closed table counts as posted.
    for (TDataSet* t :
         {static_cast<TDataSet*>(dm->afbbibliobeeldentalen_Table), static_cast<TDataSet*>(dm->afbbibliobeelden_Table)})
      if (!PostenAlsBewerkt(t))
        return;
  }
  TReferentielijstDialoog::done(r);
}

// --- an article's library choice ------------------------------------------

TOptieAfbeeldingenToevoegenDialoog::TOptieAfbeeldingenToevoegenDialoog(QWidget* owner) : QDialog(owner) {
  // The fields belong to the current row of artikelafbbiblio_Table. This window appends no row
  // itself, so the right one must be current before it is shown.
  setObjectName(QStringLiteral("OptieAfbeeldingenToevoegenDialoog"));
  setWindowTitle(QStringLiteral("Afbeeldingen"));
  Edit_Omschrijving = new QLineEdit(this);
  Edit_Omschrijving->setObjectName(QStringLiteral("Edit_Omschrijving"));
  Combo_Bibliotheek = new TLookupCombo(this);
  Combo_Bibliotheek->setObjectName(QStringLiteral("Combo_Bibliotheek"));
  CheckBox_Verplicht = new QCheckBox(QStringLiteral("Verplicht"), this);
  CheckBox_Verplicht->setObjectName(QStringLiteral("CheckBox_Verplicht"));
  btnAccepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  btnAccepteren->setObjectName(QStringLiteral("btnAccepteren"));
  btnAccepteren->setDefault(true);
  btnAnnuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  btnAnnuleren->setObjectName(QStringLiteral("btnAnnuleren"));
  btnAnnuleren->setAutoDefault(false);
  // Both buttons go through done(), which chooses between post and cancel; QDialog's own reject on
  // Escape ends there as well.
  connect(btnAccepteren, &QPushButton::clicked, this, [this] { done(kMrOk); });
  connect(btnAnnuleren, &QPushButton::clicked, this, [this] { done(kMrCancel); });
  auto* vorm = new QFormLayout;
  vorm->addRow(QStringLiteral("Omschrijving:"), Edit_Omschrijving);
  vorm->addRow(QStringLiteral("Bibliotheek"), Combo_Bibliotheek);
  vorm->addRow(QString(), CheckBox_Verplicht);
  auto* hoofd = new QVBoxLayout(this);
  hoofd->addLayout(vorm);
  hoofd->addStretch(1);
  hoofd->addLayout(KnoppenRij({btnAccepteren, btnAnnuleren}));
  setMinimumSize(380, 170);

  TDataSet* keuzes = DataMod_Ord ? DataMod_Ord->artikelafbbiblio_Table : nullptr;
  velden_ = new TDataControls(keuzes, this);
  if (keuzes != nullptr) {
    velden_->Koppelen(Edit_Omschrijving, QStringLiteral("omschrijving"));
    velden_->Koppelen(Combo_Bibliotheek, QStringLiteral("biebnr"));
    velden_->Koppelen(CheckBox_Verplicht, QStringLiteral("verplicht"));
  }
  Edit_Omschrijving->setFocus(Qt::OtherFocusReason);
}

void TOptieAfbeeldingenToevoegenDialoog::showEvent(QShowEvent* event) {
  TMBTable* bieb = DataMod_Ord ? DataMod_Ord->afbbiblio_Table : nullptr;
  if (bieb != nullptr && !bieb->Active())
    bieb->Open();
  // The libraries by description, read once per show (a few rows).
  QList<QPair<QString, QVariant>> items;
  // A query of its own leaves the current row of afbbiblio_Table alone. A row (7, "Kleuren")
  // becomes the item "Kleuren" with value 7, the number that biebnr holds.
  if (DataMod_Ord != nullptr) {
    for (const TDbRow& r : DataMod_Ord->EDBDatabase.Connection()
                               .Execute(QStringLiteral("SELECT nummer, omschrijving FROM afbbiblio "
                                                       "ORDER BY omschrijving, nummer"))
                               .rows)
      items << qMakePair(r[1].ToText(), QVariant::fromValue(r[0].ToInt64()));
  }
  Combo_Bibliotheek->ItemsVullen(items);
  // Refreshed after the list is filled, so that the stored biebnr can find its item.
  velden_->Vernieuwen();
  QDialog::showEvent(event);
  Edit_Omschrijving->setFocus(Qt::OtherFocusReason);
}

void TOptieAfbeeldingenToevoegenDialoog::done(int r) {
  TDataSet* keuzes = DataMod_Ord ? DataMod_Ord->artikelafbbiblio_Table : nullptr;
  // Only kMrOk posts the choice; with another result the open edit is cancelled, which also drops
  // a row that was inserted but not yet posted.
  if (r == kMrOk) {
    if (!PostenAlsBewerkt(keuzes))
      return;  // refused (and said why): the choice stays open to mend
  } else if (InBewerking(keuzes)) {
    keuzes->Cancel();
  }
  QDialog::done(r);
}

}  // namespace brevanto
