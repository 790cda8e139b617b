/*
 * Shows an article's four pictures and its lightbox, a list with thumbnails beside a larger
 * preview, and carries the commands that add, move and remove them. The tables belong to
 * DataMod_Ord; a data link on the lightbox source calls back into the frame, so that list
 * selection, preview and command states follow the current row. Image files are not loaded while
 * the frame is hidden: a flag marks them outdated and showEvent catches up. Buttons trigger
 * actions and copy their enabled state, and a host can put its own actions in place of the
 * frame's.
 */
#include "catalogue/pictures/Frame_ArtikelAfbeeldingen.h"

#include "catalogue/pictures/D_FotosToekennen.h"
#include "catalogue/pictures/U_ArtikelAfbeeldingen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_files.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_GridTableView.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevanto {
namespace {

// The box each size is shown in (the pictures scaled down to fit).
constexpr int kVak[4] = {100, 150, 170, 170};
constexpr int kLightboxVak = 170;
constexpr int kIconRand = 10;

}  // namespace

// --- the thumbnail column -------------------------------------------------------

TLightboxIconDelegate::TLightboxIconDelegate(TcxGridDBTableView* view)
    : QStyledItemDelegate(view), view_(view), maat_(std::max(LightboxKleinAfmeting(), 16)) {
  // About 400 thumbnails of 60 pixels.
  cache_.setMaxCost(400 * 60 * 60 * 4);
}

// Draws the thumbnail from the file named in the Klein column of the same row, not from the icon
// field itself. The cell is painted white first, so a missing column, name or file leaves a blank
// cell.
void TLightboxIconDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  painter->fillRect(option.rect, Qt::white);
  const int kolom = view_->ColumnOfField(QStringLiteral("Klein"));
  if (kolom < 0)
    return;
  const QString naam = index.sibling(index.row(), kolom).data(Qt::DisplayRole).toString();
  const QString pad = AfbeeldingPadInMap(LightboxKleinMap(), naam);
  const QFileInfo info(pad);
  if (pad.isEmpty() || !info.isFile())
    return;
  // File size and modification time are part of the key, so a picture replaced under the same name
  // is read again. The entry under the old key is no longer asked for and drops out as the cache
  // fills.
  const QString sleutel = pad + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|') +
                          QString::number(info.lastModified().toMSecsSinceEpoch());
  QPixmap* beeld = cache_.object(sleutel);
  if (!beeld) {
    ++gelezen_;
    const QImage gelezen = AfbeeldingLaden(LightboxKleinMap(), naam);
    if (gelezen.isNull())
      return;
    // Drawn at its own size, up to the preview's largest size.
    const int grens = maat_;
    // Larger pictures shrink with their proportions kept, smaller ones are not enlarged. With a
    // limit of 60, a picture of 120 by 90 becomes 60 by 45.
    auto* nieuw =
        new QPixmap(QPixmap::fromImage(gelezen.width() > grens || gelezen.height() > grens
                                           ? gelezen.scaled(grens, grens, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                           : gelezen));
    // The cost is counted in bytes at four per pixel, the same unit as the cache limit. A
    // thumbnail of 60 by 60 costs 14400, and 400 of them fill the 5760000 allowed.
    const int kosten = nieuw->width() * nieuw->height() * 4;
    // The cache takes ownership, and QCache deletes the pixmap at once when its cost exceeds the
    // whole limit. After a failed insert the pointer must not be used.
    if (!cache_.insert(sleutel, nieuw, kosten))
      return;
    beeld = cache_.object(sleutel);
  }
  if (beeld) {
    painter->save();
    // Keeps a thumbnail that is larger than its cell from spilling over the neighbouring cells.
    painter->setClipRect(option.rect);
    painter->drawPixmap(option.rect.left() + kIconRand, option.rect.top(), *beeld);
    painter->restore();
  }
}

// Asks for at least the largest thumbnail plus a margin on both sides: with a limit of 60 that is
// 80 wide and 60 high.
QSize TLightboxIconDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return QStyledItemDelegate::sizeHint(option, index).expandedTo(QSize(maat_ + 2 * kIconRand, maat_));
}

// --- following the lightbox rows --------------------------------------------------

class TArtikelAfbeeldingenFrame::TLightboxLink : public TDataLink {
 public:
  // Registers at once, so the source must not be null; LightboxBinden checks that before making
  // the link.
  TLightboxLink(TArtikelAfbeeldingenFrame& frame, TDataSource* bron) : frame_(frame), bron_(bron) {
    bron_->AddLink(this);
  }
  ~TLightboxLink() override {
    if (bron_)
      bron_->RemoveLink(this);
  }
  void ActiveChanged(TDataSet&) override { Volgen(); }
  void DataSetChanged(TDataSet&) override { Volgen(); }
  // The list selection is moved to the new current row first, then the preview and the commands
  // follow.
  void DataSetScrolled(TDataSet&) override {
    frame_.LijstVolgen();
    Volgen();
  }
  void RecordWritten(TDataSet&, const TDbRow&, const TDbRow*) override { Volgen(); }
  void DataSetDestroyed(TDataSet&) override { bron_ = nullptr; }
  // The source is going away itself, so the destructor must no longer call RemoveLink on it.
  void DataSourceDestroyed(TDataSource&) override { bron_ = nullptr; }

 private:
  void Volgen() {
    frame_.LightboxTonen();
    frame_.CommandosBijwerken();
  }
  TArtikelAfbeeldingenFrame& frame_;
  TDataSource* bron_;
};

// --- the frame ---------------------------------------------------------------------

TArtikelAfbeeldingenFrame::TArtikelAfbeeldingenFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ArtikelAfbeeldingenFrame"));

  // The object name given here is more than a label: Knop derives the button's name from it and
  // files the button under it, and Plek finds the action back by it.
  const auto actie = [this](const char* naam, const QString& tekst) {
    auto* a = new QAction(tekst, this);
    a->setObjectName(QLatin1String(naam));
    return a;
  };
  Action_Afbeeldingen_Nieuw = actie("Action_Afbeeldingen_Nieuw", QStringLiteral("Nieuw"));
  connect(Action_Afbeeldingen_Nieuw, &QAction::triggered, this, &TArtikelAfbeeldingenFrame::Afbeeldingen_Nieuw);
  Action_Lightbox_Nieuw = actie("Action_Lightbox_Nieuw", QStringLiteral("Nieuw"));
  Action_Lightbox_Omhoog = actie("Action_Lightbox_Omhoog", QStringLiteral("Omhoog"));
  Action_Lightbox_Omlaag = actie("Action_Lightbox_Omlaag", QStringLiteral("Omlaag"));
  Action_Lightbox_Verwijderen = actie("Action_Lightbox_Verwijderen", QStringLiteral("Verwijderen"));
  connect(Action_Lightbox_Nieuw, &QAction::triggered, this, &TArtikelAfbeeldingenFrame::Lightbox_Nieuw);
  connect(Action_Lightbox_Omhoog, &QAction::triggered, this, &TArtikelAfbeeldingenFrame::Lightbox_Omhoog);
  connect(Action_Lightbox_Omlaag, &QAction::triggered, this, &TArtikelAfbeeldingenFrame::Lightbox_Omlaag);
  connect(Action_Lightbox_Verwijderen, &QAction::triggered, this, &TArtikelAfbeeldingenFrame::Lightbox_Verwijderen);

  // The four sizes in the order of their size.
  auto* afbeeldingen = new QGroupBox(QStringLiteral("Afbeeldingen"), this);
  afbeeldingen->setObjectName(QStringLiteral("GroupBox_Afbeeldingen"));
  auto* raster = new QGridLayout(afbeeldingen);
  // Both name lists are indexed by size number, so their order must stay that of the Images array.
  const char* controlNamen[4] = {"Image4", "Image2", "Image1", "ImageZoom"};
  const char* actieNamen[4] = {"Action_Afbeeldingen_VerwijderenMini", "Action_Afbeeldingen_VerwijderenKlein",
                               "Action_Afbeeldingen_VerwijderenGroot", "Action_Afbeeldingen_VerwijderenZoom"};
  for (const rArtikelAfbeeldingMaat& m : ArtikelAfbeeldingMaten()) {
    auto* kop = new QLabel(QLatin1String(m.woord), afbeeldingen);
    auto* control = new QLabel(afbeeldingen);
    control->setObjectName(QLatin1String(controlNamen[m.maat]));
    control->setFixedSize(kVak[m.maat], kVak[m.maat]);
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    control->setFrameShape(QFrame::StyledPanel);
    control->setAccessibleName(QLatin1String(m.woord));
    Images[m.maat] = control;
    QAction* verwijderen = actie(actieNamen[m.maat], QStringLiteral("Verwijderen"));
    // A copy of the number for the lambda, which runs long after this loop has ended.
    const int maat = m.maat;
    connect(verwijderen, &QAction::triggered, this, [this, maat] { Afbeeldingen_Verwijderen(maat); });
    Action_Afbeeldingen_Verwijderen[m.maat] = verwijderen;
    // Two by two, so that the page fits the editor's column of a window of
    // 1024 pixels: mini and small above, big and zoom below.
    const int rij = (m.maat / 2) * 3;
    // A size takes three grid rows: heading, box and button. Size 3 gives rij 3 and kolom 1, so it
    // fills rows 3 to 5 of the second column, and row 6 is free for the New button.
    const int kolom = m.maat % 2;
    raster->addWidget(kop, rij, kolom);
    raster->addWidget(control, rij + 1, kolom, Qt::AlignLeft | Qt::AlignTop);
    raster->addWidget(Knop(verwijderen, afbeeldingen), rij + 2, kolom, Qt::AlignLeft);
  }
  raster->addWidget(Knop(Action_Afbeeldingen_Nieuw, afbeeldingen), 6, 0, Qt::AlignLeft);
  raster->setColumnStretch(2, 1);
  Image4 = Images[aamMini];
  Image2 = Images[aamKlein];
  Image1 = Images[aamGroot];
  ImageZoom = Images[aamZoom];

  auto* lightbox = new QGroupBox(QStringLiteral("Lightbox"), this);
  lightbox->setObjectName(QStringLiteral("GroupBox_Lightbox"));
  Grid_LightboxDBTableView1 = new TcxGridDBTableView(QStringLiteral("Grid_LightboxDBTableView1"), lightbox);
  Grid_LightboxDBTableView1->setObjectName(QStringLiteral("Grid_LightboxDBTableView1"));
  Grid_LightboxDBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid_LightboxDBTableView1->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid_LightboxDBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Uses the same lower bound of 16 as the delegate, plus 4 pixels, so that a thumbnail of the
  // largest size fits in the row.
  Grid_LightboxDBTableView1->verticalHeader()->setDefaultSectionSize(std::max(LightboxKleinAfmeting(), 16) + 4);
  IconDelegate = new TLightboxIconDelegate(Grid_LightboxDBTableView1);
  Image_Lightbox = new QLabel(lightbox);
  Image_Lightbox->setObjectName(QStringLiteral("Image_Lightbox"));
  Image_Lightbox->setFixedSize(kLightboxVak, kLightboxVak);
  Image_Lightbox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image_Lightbox->setFrameShape(QFrame::StyledPanel);
  auto* knoppen = new QHBoxLayout;
  for (QAction* a :
       {Action_Lightbox_Nieuw, Action_Lightbox_Omhoog, Action_Lightbox_Omlaag, Action_Lightbox_Verwijderen})
    knoppen->addWidget(Knop(a, lightbox));
  knoppen->addStretch(1);
  auto* lijstEnBeeld = new QHBoxLayout;
  lijstEnBeeld->addWidget(Grid_LightboxDBTableView1, 1);
  lijstEnBeeld->addWidget(Image_Lightbox, 0, Qt::AlignTop);
  auto* lightboxLayout = new QVBoxLayout(lightbox);
  lightboxLayout->addLayout(lijstEnBeeld, 1);
  lightboxLayout->addLayout(knoppen);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(afbeeldingen);
  layout->addWidget(lightbox, 1);

  // Comes after the view, the delegate, the preview label and the actions are made, because
  // binding uses the first two and the link's callbacks reach the others.
  LightboxBinden();
  CommandosBijwerken();
}

// Defined here because TLightboxLink is a complete type only in this file, which destroying link_
// needs. As a member, link_ goes before QWidget deletes the child widgets its callbacks use.
TArtikelAfbeeldingenFrame::~TArtikelAfbeeldingenFrame() = default;

// Ties a button to an action in both directions: a click triggers the action, and a change of the
// action sets the button's enabled state. Action_Lightbox_Nieuw gives a button named
// Button_Lightbox_Nieuw. The button is kept under the action's name for CommandosOvernemen.
QPushButton* TArtikelAfbeeldingenFrame::Knop(QAction* actie, QWidget* ouder) {
  auto* knop = new QPushButton(actie->text(), ouder);
  knop->setObjectName(QStringLiteral("Button_") + actie->objectName().mid(QStringLiteral("Action_").size()));
  knop->setEnabled(actie->isEnabled());
  connect(knop, &QPushButton::clicked, actie, &QAction::trigger);
  connect(actie, &QAction::changed, knop, [knop, actie] { knop->setEnabled(actie->isEnabled()); });
  knoppen_.insert(actie->objectName(), knop);
  return knop;
}

// Returns the address of the member that holds the action, not the action, so that the caller can
// put another one in its place. Null when no member's action has that name.
QAction** TArtikelAfbeeldingenFrame::Plek(const QString& naam) {
  for (QAction** plek : {&Action_Afbeeldingen_Nieuw, &Action_Lightbox_Nieuw, &Action_Lightbox_Omhoog,
                         &Action_Lightbox_Omlaag, &Action_Lightbox_Verwijderen})
    if ((*plek)->objectName() == naam)
      return plek;
  for (QAction*& a : Action_Afbeeldingen_Verwijderen)
    if (a->objectName() == naam)
      return &a;
  return nullptr;
}

// Replaces the frame's own actions by those the host returns for the same names; where the host
// returns null the frame's own stays. Only the button is wired to the host's action here, so what
// happens on a trigger is up to the host.
void TArtikelAfbeeldingenFrame::CommandosOvernemen(const std::function<QAction*(const QString& naam)>& actieVanHost) {
  for (auto it = knoppen_.begin(); it != knoppen_.end(); ++it) {
    QAction** plek = Plek(it.key());
    QAction* host = actieVanHost(it.key());
    // The comparison with the present action matters on a repeated call: without it the host's
    // action would be deleted and then connected again.
    if (!plek || !host || host == *plek)
      continue;
    QPushButton* knop = it.value();
    disconnect(knop, &QPushButton::clicked, nullptr, nullptr);
    // Deleting the action also drops its connections, among them the one that set this button's
    // enabled state. The member must get its new value straight after, since CommandosBijwerken
    // uses it without a null check.
    delete *plek;
    *plek = host;
    connect(knop, &QPushButton::clicked, host, &QAction::trigger);
    connect(host, &QAction::changed, knop, [knop, host] { knop->setEnabled(host->isEnabled()); });
  }
  CommandosBijwerken();
}

TMBTable* TArtikelAfbeeldingenFrame::Artikels() const {
  return DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
}

TMBTable* TArtikelAfbeeldingenFrame::Lightbox() const {
  return DataMod_Ord ? DataMod_Ord->Artikellightbox_Table : nullptr;
}

// Prepares the lightbox table and ties the list to it. The steps depend on each other: the icon
// field must exist before the view gets the dataset, and the columns can be hidden, moved and
// sized only after that.
void TArtikelAfbeeldingenFrame::LightboxBinden() {
  TMBTable* t = Lightbox();
  // A table that is not null also means DataMod_Ord is not null, so the data source can be read in
  // the same test.
  if (!t || !DataMod_Ord->Artikellightbox_DataSource)
    return;
  if (!t->FindField(QStringLiteral("icon"))) {
    // The thumbnail column: a field of its own, which the delegate draws.
    const bool open = t->Active();
    // The field is added while the table is closed, and the table is reopened only if it was open
    // before. The FindField test above keeps a later frame on the same table from adding the field
    // twice.
    if (open)
      t->Close();
    t->AddCalculatedField(QStringLiteral("icon"), ftString, 1);
    if (open)
      t->Open();
  }
  // The lightbox is opened here only when the article table is open.
  if (!t->Active() && Artikels() && Artikels()->Active())
    t->Open();
  LightboxInVolgorde(*t);
  Grid_LightboxDBTableView1->SetDataSet(t);
  for (const char* verborgen : {"Artikelnr", "nummer2", "CreatedOn"})
    Grid_LightboxDBTableView1->SetColumnVisible(QLatin1String(verborgen), false);
  const int icon = Grid_LightboxDBTableView1->ColumnOfField(QStringLiteral("icon"));
  if (icon >= 0) {
    Grid_LightboxDBTableView1->setItemDelegateForColumn(icon, IconDelegate);
    // The thumbnail first: the list is narrow beside the picture.
    QHeaderView* kop = Grid_LightboxDBTableView1->horizontalHeader();
    // moveSection counts in visual positions while icon is a logical column number, hence the
    // conversion.
    kop->moveSection(kop->visualIndex(icon), 0);
    Grid_LightboxDBTableView1->setColumnWidth(icon, std::max(LightboxKleinAfmeting(), 16) + 2 * kIconRand);
  }
  link_ = std::make_unique<TLightboxLink>(*this, DataMod_Ord->Artikellightbox_DataSource);
}

// Moves the list selection to the table's current row. Nothing happens without a model, when the
// current row has no place in the list, or when it is already selected; that last test also avoids
// needless selection changes.
void TArtikelAfbeeldingenFrame::LijstVolgen() {
  TcxGridDBTableView* view = Grid_LightboxDBTableView1;
  if (!view->Model() || !view->model())
    return;
  const int rij = view->Model()->PlaceCurrent();
  if (rij < 0 || view->currentIndex().row() == rij)
    return;
  // ColumnOfField gives a negative number for a missing column; the first column is then used.
  view->setCurrentIndex(view->model()->index(rij, std::max(0, view->ColumnOfField(QStringLiteral("Nummer")))));
}

// Fits a picture in a square box without enlarging it: 600 by 300 in a box of 170 becomes 170 by
// 85. A null image clears the label, so no earlier picture stays behind.
void TArtikelAfbeeldingenFrame::Tonen(QLabel* control, const QImage& beeld, int vak) {
  if (beeld.isNull()) {
    control->clear();
    return;
  }
  const QImage getoond = beeld.width() > vak || beeld.height() > vak
                             ? beeld.scaled(vak, vak, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : beeld;
  control->setPixmap(QPixmap::fromImage(getoond));
}

// Qt already counts the widget as visible when this event arrives, so the two methods now load the
// files and reset their flags.
void TArtikelAfbeeldingenFrame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (afbeeldingenVerouderd_)
    AfbeeldingenTonen();
  if (lightboxVerouderd_)
    LightboxTonen();
}

// Clears the old pictures first, so that those of a previous article never remain when there is no
// article or a file cannot be read. While hidden it stops after marking the pictures outdated, but
// the commands are still updated.
void TArtikelAfbeeldingenFrame::AfbeeldingenTonen() {
  for (QLabel* c : Images)
    c->clear();
  beelden_ = {};
  afbeeldingenVerouderd_ = !isVisible();
  if (afbeeldingenVerouderd_) {
    CommandosBijwerken();
    return;
  }
  TMBTable* artikels = Artikels();
  if (artikels && artikels->Active() && !artikels->IsEmpty()) {
    for (int maat : {aamGroot, aamKlein, aamMini, aamZoom}) {
      // The list is indexed by size number here, so it must stand in the order of those numbers.
      const rArtikelAfbeeldingMaat& m = ArtikelAfbeeldingMaten()[maat];
      beelden_[maat] =
          AfbeeldingLaden(ArtikelAfbeeldingMap(m.maat), artikels->FieldByName(QLatin1String(m.kolom)).AsString());
      Tonen(Images[maat], beelden_[maat], kVak[maat]);
    }
  }
  CommandosBijwerken();
}

// Loads the current row's large picture, or clears the preview when the table is closed or empty
// or the frame is hidden. It leaves the command states alone; callers that need them updated call
// CommandosBijwerken themselves.
void TArtikelAfbeeldingenFrame::LightboxTonen() {
  TMBTable* t = Lightbox();
  lightboxBeeld_ = QImage();
  lightboxVerouderd_ = !isVisible();
  if (t && t->Active() && !t->IsEmpty() && !lightboxVerouderd_)
    lightboxBeeld_ = AfbeeldingLaden(LightboxGrootMap(), t->FieldByName(QStringLiteral("Groot")).AsString());
  Tonen(Image_Lightbox, lightboxBeeld_, kLightboxVak);
}

// Adding and removing article pictures needs an open article table with a row. Moving and removing
// in the lightbox needs a lightbox row as well. The buttons follow through the changed signal of
// their actions.
void TArtikelAfbeeldingenFrame::CommandosBijwerken() {
  TMBTable* artikels = Artikels();
  const bool artikel = artikels && artikels->Active() && !artikels->IsEmpty();
  Action_Afbeeldingen_Nieuw->setEnabled(artikel);
  for (QAction* a : Action_Afbeeldingen_Verwijderen)
    a->setEnabled(artikel);
  Action_Lightbox_Nieuw->setEnabled(artikel);
  TMBTable* t = Lightbox();
  const bool rijen = artikel && t && t->Active() && !t->IsEmpty();
  for (QAction* a : {Action_Lightbox_Omhoog, Action_Lightbox_Omlaag, Action_Lightbox_Verwijderen})
    a->setEnabled(rijen);
}

void TArtikelAfbeeldingenFrame::Afbeeldingen_Nieuw() {
  TMBTable* artikels = Artikels();
  if (!artikels || !artikels->Active() || artikels->IsEmpty())
    return;
  RunDialog(FotosToekennenDialoog);
  // Read again whatever way the dialog ended. The file names in the table may be unchanged while
  // the files behind them are new.
  AfbeeldingenTonen();
}

void TArtikelAfbeeldingenFrame::Afbeeldingen_Verwijderen(int maat) {
  TMBTable* artikels = Artikels();
  // The size number indexes arrays of four, so anything outside 0 to 3 is refused.
  if (maat < 0 || maat > 3 || !artikels || !artikels->Active() || artikels->IsEmpty())
    return;
  // The column keeps its value: only the file goes.
  const rArtikelAfbeeldingMaat& m = ArtikelAfbeeldingMaten()[maat];
  AfbeeldingVerwijderen(ArtikelAfbeeldingMap(m.maat), artikels->FieldByName(QLatin1String(m.kolom)).AsString());
  AfbeeldingenTonen();
}

void TArtikelAfbeeldingenFrame::Lightbox_Nieuw() {
  TMBTable* artikels = Artikels();
  TMBTable* t = Lightbox();
  if (!artikels || !t || !artikels->Active())
    return;
  TBROpenDialog kies(QString(), ocdtPictureDefault, QString(), true);
  if (!kies.Execute(false))
    return;
  // When the dialog leaves its list of files empty, the single file name is used, so first() below
  // has an element.
  QStringList gekozen = kies.fFiles;
  if (gekozen.isEmpty())
    gekozen << kies.fFileName;
  // Only the first chosen file is checked here. The macro is expanded just for this test;
  // LightboxToevoegen receives the names as chosen.
  if (!QFileInfo(ExpandCompanyFolderMacro(gekozen.first())).isFile() || artikels->IsEmpty())
    return;
  if (!t->Active())
    t->Open();
  LightboxInVolgorde(*t);
  LightboxToevoegen(*t, artikels->FieldByName(QStringLiteral("Nummer")).AsInteger(), gekozen);
  LightboxTonen();
  CommandosBijwerken();
}

// The step is -1 for up and +1 for down. Neither method refreshes the frame itself: the display
// follows what the table reports to TLightboxLink.
void TArtikelAfbeeldingenFrame::Lightbox_Omhoog() {
  if (TMBTable* t = Lightbox())
    LightboxVerplaatsen(*t, -1);
}

void TArtikelAfbeeldingenFrame::Lightbox_Omlaag() {
  if (TMBTable* t = Lightbox())
    LightboxVerplaatsen(*t, +1);
}

void TArtikelAfbeeldingenFrame::Lightbox_Verwijderen() {
  if (TMBTable* t = Lightbox())
    LightboxVerwijderen(*t);
  // Refreshed here directly as well: after the last row is removed, the preview empties and the
  // move and remove commands are switched off.
  LightboxTonen();
  CommandosBijwerken();
}

}  // namespace brevanto
