/*
 * Builds and drives a window that shows promotion pictures with a sale panel over its right side.
 * The constructor makes the widgets, loads the pictures and then attaches two dataset followers;
 * after that the slideshow timer changes the picture and the followers call VerkoopBijwerken,
 * which shows or hides the panel. The panel has two pages, the sale lines and the change. While
 * the change page is visible, a sale update refreshes only the total on the lines page, until
 * WisselgeldVerbergen switches back. CustomerDisplayStarten makes the shared instance once and
 * leaves an existing one as it is.
 */
#include "till/D_CustomerDisplay.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Images.h"
#include "foundation/U_brcxGrid.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_DataSetVolger.h"
#include "platform/ui/U_GridTableView.h"
#include "shell/settings/U_InstellingenKassa.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brevanto {

TCustomerDisplayDialoog* CustomerDisplayDialoog = nullptr;

namespace {

// A zero-based index into QGuiApplication::screens(); the default 1 is the second monitor. The
// value is not range-checked here, so showEvent checks it before indexing.
int Monitor() {
  return InstellingNrOphalenInt(tInstellingNr::POS_CustDisplayLCD_Screen, QString(), 1);
}

// The scale multiplies the font the label already has, so the texts follow the application font: a
// 9 point font with scale 2.0 becomes 18 points. A null name leaves the label without an object
// name, as for the fixed captions.
QLabel* Tekst(QWidget* ouder, const QString& tekst, const char* naam, double schaal, bool vet) {
  auto* l = new QLabel(tekst, ouder);
  if (naam)
    l->setObjectName(QString::fromLatin1(naam));
  QFont f = l->font();
  f.setPointSizeF(f.pointSizeF() * schaal);
  f.setBold(vet);
  l->setFont(f);
  return l;
}

// Gives an empty text for a null or closed dataset, an unknown field or a null value, so the label
// goes blank instead of showing 0.00.
QString Bedrag(TDataSet* ds, const QString& veld) {
  if (!ds || !ds->Active())
    return {};
  const TField* f = ds->FindField(veld);
  return f && !f->IsNull() ? FormatFloat(u"#,##0.00", f->AsCurrency(), UserFormatSettings()) : QString();
}

}  // namespace

TCustomerDisplayDialoog::TCustomerDisplayDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("CustomerDisplayDialoog"));
  setWindowTitle(QStringLiteral("Klantdisplay"));
  // Never takes the focus from the till: it only shows.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  SlideshowTimer.stop();
  MaximizeTimer.stop();
  SlideshowTimer.setInterval(kSlideshowMs);
  MaximizeTimer.setInterval(kMaximizeMs);
  MaximizeTimer.setSingleShot(true);
  connect(&SlideshowTimer, &QTimer::timeout, this, [this] { VolgendPlaatje(); });
  connect(&MaximizeTimer, &QTimer::timeout, this, [this] { Maximaliseren(); });

  ImageSlider = new QLabel(this);
  ImageSlider->setObjectName(QStringLiteral("ImageSlider"));
  ImageSlider->setAlignment(Qt::AlignCenter);
  ImageSlider->setStyleSheet(QStringLiteral("background: black;"));
  // Keeps the label at one pixel or more each way, so PlaatjeTonen has a real size to scale to.
  ImageSlider->setMinimumSize(1, 1);

  // The sale panel lies over the right side of the slideshow.
  VerkoopPaneel = new QWidget(this);
  VerkoopPaneel->setObjectName(QStringLiteral("VerkoopPaneel"));
  VerkoopPaneel->setAutoFillBackground(true);
  PageControl = new QStackedWidget(VerkoopPaneel);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  auto* paneel = new QVBoxLayout(VerkoopPaneel);
  paneel->addWidget(PageControl);

  TSArtikelen = new QWidget(PageControl);
  TSArtikelen->setObjectName(QStringLiteral("TSArtikelen"));
  auto* artikelen = new QVBoxLayout(TSArtikelen);
  TDataMod_Ord* dm = DataMod_Ord;
  TMBTable* regels = dm ? dm->Verkoop_Table : nullptr;
  GridVerkoop = new TbrcxGrid(QStringLiteral("GridVerkoop"), TSArtikelen);
  GridVerkoopView = GridVerkoop->AddView(QStringLiteral("GridVerkoopDBTableView1"), regels);
  GridVerkoopView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridVerkoopView->setFocusPolicy(Qt::NoFocus);
  GridVerkoopView->horizontalHeader()->hide();
  // The columns can only be set up from an open table; otherwise the grid is still made, but
  // without this layout and its footer.
  if (regels && regels->Active()) {
    const QStringList getoond = {QStringLiteral("Aantal"), QStringLiteral("Omschrijving"),
                                 QStringLiteral("BedragIncBTW"), QStringLiteral("Extrainfo")};
    // Every field outside the list is hidden, so a field added to the table later stays off the
    // customer's screen until it is named above.
    for (int i = 0; i < regels->FieldCount(); ++i) {
      const QString veld = regels->Fields(i).FieldName();
      GridVerkoopView->SetColumnVisible(veld, getoond.contains(veld, Qt::CaseInsensitive));
    }
    // The panel may be a third of a small monitor: the texts share what the
    // quantity and the amount leave, no line scrolls sideways.
    QHeaderView* kop = GridVerkoopView->horizontalHeader();
    for (const QString& veld : getoond)
      if (const int kolom = GridVerkoopView->ColumnOfField(veld); kolom >= 0)
        kop->setSectionResizeMode(kolom, veld == QLatin1String("Omschrijving") || veld == QLatin1String("Extrainfo")
                                             ? QHeaderView::Stretch
                                             : QHeaderView::ResizeToContents);
    GridVerkoopView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridVerkoopView->SetSummary(QStringLiteral("Aantal"), TDataSet::agSum);
    GridVerkoopView->SetSummary(QStringLiteral("BedragIncBTW"), TDataSet::agSum);
    GridVerkoopView->ShowFooter = true;
    GridVerkoopView->UpdateStrips();
  }
  GridVerkoop->Loaded();
  artikelen->addWidget(GridVerkoop, 1);
  LabelTotaal = Tekst(TSArtikelen, QString(), "LabelTotaal", 3.0, true);
  LabelTotaal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  artikelen->addWidget(LabelTotaal);

  TSWisselgeld = new QWidget(PageControl);
  TSWisselgeld->setObjectName(QStringLiteral("TSWisselgeld"));
  auto* wissel = new QGridLayout(TSWisselgeld);
  DBLabel_Totaal = Tekst(TSWisselgeld, QString(), "DBLabel_Totaal", 2.0, false);
  Label_Ontvangen = Tekst(TSWisselgeld, QString(), "Label_Ontvangen", 2.0, false);
  Label_Wisselgeld = Tekst(TSWisselgeld, QString(), "Label_Wisselgeld", 2.0, true);
  wissel->addWidget(Tekst(TSWisselgeld, QStringLiteral("Totaal"), nullptr, 2.0, false), 0, 0);
  wissel->addWidget(DBLabel_Totaal, 0, 1, Qt::AlignRight);
  wissel->addWidget(Tekst(TSWisselgeld, QStringLiteral("Ontvangen"), nullptr, 2.0, false), 1, 0);
  wissel->addWidget(Label_Ontvangen, 1, 1, Qt::AlignRight);
  wissel->addWidget(Tekst(TSWisselgeld, QStringLiteral("Wisselgeld"), nullptr, 2.0, true), 2, 0);
  wissel->addWidget(Label_Wisselgeld, 2, 1, Qt::AlignRight);
  // The empty fourth row takes the spare height, which keeps the three amounts together at the
  // top.
  wissel->setRowStretch(3, 1);

  PageControl->addWidget(TSArtikelen);
  PageControl->addWidget(TSWisselgeld);
  PageControl->setCurrentWidget(TSArtikelen);

  // Needs ImageSlider, because loading ends by showing the first picture.
  PromotieLaden();
  SlideshowTimer.start();
  VerkoopPaneel->hide();
  resize(800, 600);

  // The sale's lines and totals move the panel and its total.
  verkoop_ = std::make_unique<TDataSetVolger>(
      regels, [this] { VerkoopBijwerken(); }, true);
  // Both followers run the same update: the lines decide whether the panel shows, the sale record
  // supplies the total. Either table may be null here, and VerkoopBijwerken allows for that.
  handeling_ = std::make_unique<TDataSetVolger>(
      dm ? dm->Verkoophandelingen_Table : nullptr, [this] { VerkoopBijwerken(); }, true);
}

// The shared pointer is cleared only when it points at this window. The followers are members, so
// they are destroyed before QDialog deletes the labels that their callback writes to.
TCustomerDisplayDialoog::~TCustomerDisplayDialoog() {
  if (CustomerDisplayDialoog == this)
    CustomerDisplayDialoog = nullptr;
}

// Replaces the whole list and keeps the decoded pictures in memory. The index goes back to -1, so
// that the closing VolgendPlaatje lands on picture 0, or clears the slide when nothing was loaded.
void TCustomerDisplayDialoog::PromotieLaden() {
  plaatjes_.clear();
  huidig_ = -1;
  const QString map = GeefMapPicturesPosPromo();
  for (const QString& naam :
       PromotieNamenUitTekst(InstellingNrOphalenTekst(tInstellingNr::POS_CustDisplayLCD_Promo, QString(), QString()))) {
    // Only a name inside the promotion folder: a list naming another path
    // shows nothing of it.
    if (naam.contains(u'/') || naam.contains(u'\\') || naam == QLatin1String(".."))
      continue;
    const QString pad = QDir(map).filePath(naam);
    QImage plaatje;
    // An empty name leads to the folder itself, which isFile turns down.
    if (QFileInfo(pad).isFile() && LoadPictureSafe(pad, plaatje, false) && !plaatje.isNull())
      plaatjes_.append(plaatje);
  }
  VolgendPlaatje();
}

void TCustomerDisplayDialoog::VolgendPlaatje() {
  if (plaatjes_.isEmpty()) {
    huidig_ = -1;
    ImageSlider->clear();
    return;
  }
  // With three pictures, index 2 gives (2 + 1) % 3 = 0, the first again. The empty list has
  // returned above, so the division is never by zero.
  huidig_ = (huidig_ + 1) % static_cast<int>(plaatjes_.size());
  PlaatjeTonen();
}

void TCustomerDisplayDialoog::PlaatjeTonen() {
  if (huidig_ < 0 || huidig_ >= plaatjes_.size())
    return;
  // Scales from the stored original each time, so repeated resizing does not degrade the picture.
  // The aspect ratio is kept and the black background fills the rest.
  ImageSlider->setPixmap(QPixmap::fromImage(
      plaatjes_[huidig_].scaled(ImageSlider->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TCustomerDisplayDialoog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ImageSlider->setGeometry(rect());
  // Two fifths of the width, but at least 320 pixels, or the whole window when that is narrower:
  // 1920 gives 768, 700 gives 320 (not 280), 300 gives 300.
  const int breed = std::max(width() * 2 / 5, std::min(width(), 320));
  VerkoopPaneel->setGeometry(width() - breed, 0, breed, height());
  PlaatjeTonen();
}

// Each show starts with the panel hidden and the window moved to the configured monitor. With an
// index outside the list of screens the window stays where it is.
void TCustomerDisplayDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  VerkoopPaneel->hide();
  const QList<QScreen*> schermen = QGuiApplication::screens();
  const int monitor = Monitor();
  if (monitor >= 0 && monitor < schermen.size())
    move(schermen[monitor]->geometry().topLeft());
  // Maximizing waits until the move has had time to take effect, because Maximaliseren looks at
  // the screen the window is on by then.
  MaximizeTimer.start();
}

void TCustomerDisplayDialoog::Maximaliseren() {
  MaximizeTimer.stop();
  // Without a parent, as CustomerDisplayStarten makes it, the active window stands for the till;
  // when there is none, or it is this window, the primary screen is compared instead.
  const QWidget* hoofd = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
  const QScreen* hier = screen();
  const QScreen* daar = hoofd && hoofd != this ? hoofd->screen() : QGuiApplication::primaryScreen();
  // On the same screen as the till the window keeps its normal size, so that it does not cover the
  // till.
  if (hier && hier != daar)
    showMaximized();
}

void TCustomerDisplayDialoog::VerkoopBijwerken() {
  TDataMod_Ord* dm = DataMod_Ord;
  TMBTable* regels = dm ? dm->Verkoop_Table : nullptr;
  // Refreshed before the early return below, so the total is current when the lines page comes
  // back.
  LabelTotaal->setText(Bedrag(dm ? dm->Verkoophandelingen_Table : nullptr, QStringLiteral("BedragIncBTWAfgerond")));
  if (PageControl->currentWidget() == TSWisselgeld && VerkoopPaneel->isVisible())
    return;  // the change stays until the change window closes
  const bool regel = regels && regels->Active() && !regels->IsEmpty();
  VerkoopPaneel->setVisible(regel);
  PageControl->setCurrentWidget(TSArtikelen);
}

void TCustomerDisplayDialoog::WisselgeldTonen(const QString& totaalVeld, const QString& ontvangen,
                                              const QString& wisselgeld) {
  totaalVeld_ = totaalVeld;
  // Read once: later sale updates do not touch this label, so the total keeps matching the
  // received and change texts passed with it.
  DBLabel_Totaal->setText(Bedrag(DataMod_Ord ? DataMod_Ord->Verkoophandelingen_Table : nullptr, totaalVeld));
  Label_Ontvangen->setText(ontvangen);
  Label_Wisselgeld->setText(wisselgeld);
  PageControl->setCurrentWidget(TSWisselgeld);
  VerkoopPaneel->show();
  VerkoopPaneel->raise();
}

void TCustomerDisplayDialoog::WisselgeldVerbergen() {
  VerkoopPaneel->hide();
  // Leaving the change page lets VerkoopBijwerken control the panel again; the panel itself stays
  // hidden until the next update finds a line.
  PageControl->setCurrentWidget(TSArtikelen);
}

bool CustomerDisplayStarten() {
  if (!InstellingNrOphalen(tInstellingNr::POS_CustDisplayLCD, QString(), false))
    return CustomerDisplayDialoog != nullptr;
  // Setting 1 needs two monitors: with one, 1 < 2 returns here. A display made earlier is not
  // closed, and the result still reports it.
  if (QGuiApplication::screens().size() < Monitor() + 1)
    return CustomerDisplayDialoog != nullptr;
  if (!CustomerDisplayDialoog) {
    CustomerDisplayDialoog = new TCustomerDisplayDialoog(nullptr);
    // Closing only hides the window, so the shared pointer stays valid.
    CustomerDisplayDialoog->setAttribute(Qt::WA_DeleteOnClose, false);
    CustomerDisplayDialoog->show();
    Delay(500, true);
  }
  return true;
}

}  // namespace brevanto
