/*
 * Builds the two till pages in code and keeps them in step with the data module's sale, customer
 * and article tables. The constructor lays out the pages, then creates four dataset followers that
 * refresh labels and restart the photo timers. TabSheet_KassaShow does the work of a visit: it
 * binds command buttons to actions by name, prepares the lists, starts a till sale and focuses the
 * barcode field. The search path and the touch tiles share Artikels_Table and narrow it through
 * ArtikelBereik, so a range set for one also affects the other.
 */
#include "till/F_Kassa.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Images.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_NummerPad.h"
#include "foundation/U_System.h"
#include "foundation/U_brcxGrid.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_DataSetVolger.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "shell/commands/U_CommandoZichtbaarheid.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_CentralModule.h"
#include "shell/settings/U_InstellingenKassa.h"
#include "till/D_CustomerDisplay.h"
#include "till/U_KassaApparaten.h"
#include "till/U_KassaTegels.h"
#include "till/U_KassaZoeken.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// The instance KassaPaginas() hands out: set first thing in the constructor and cleared by the
// destructor of that same object.
TKassaPaginas* gPaginas = nullptr;

// The columns of both lines lists, in the order shown; the others are kept
// hidden.
const QStringList kKassaKolommen = {"Aantal",          "Artikelcode",           "Omschrijving", "Maat",
                                    "GebruiktePrijsIncBTW", "BedragIncBTW"};
// These are field names and not captions. LijnKolommen hides the fields that are not listed and
// puts the listed ones in this order.
const QStringList kKassa2Kolommen = {"Aantal", "Omschrijving", "BedragIncBTW"};

// A till list: rows chosen whole, nothing edited in its cells, and Tab
// leaving it for the next control instead of walking its cells, so the
// cashier's Tab goes on through the page.
void Lijst(QAbstractItemView* view) {
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setTabKeyNavigation(false);
  // Tab passes a till list's level tabs on to the list itself: its grid has
  // one level, whose tab bar is hidden, and the tab widget would keep the
  // cashier's Tab there.
  for (QWidget* w = view->parentWidget(); w; w = w->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && tabs->objectName() == QLatin1String("Levels")) {
      // The walk goes up from the view and stops at the nearest "Levels" widget, so tab widgets
      // further out, such as the touch till's side pages, keep their focus behaviour.
      tabs->setFocusPolicy(Qt::NoFocus);
      break;
    }
}

QString W(const char* woord) {
  return WoordSnelVertalen(QString::fromUtf8(woord));
}

QLabel* Label(QWidget* ouder, const QString& tekst, const char* naam = nullptr) {
  auto* l = new QLabel(tekst, ouder);
  if (naam)
    l->setObjectName(QString::fromLatin1(naam));
  return l;
}

// A button of a command found by its name when a till page shows.
QPushButton* CommandoKnop(QWidget* ouder, const char* naam, const QString& tekst, const char* actie) {
  auto* k = new QPushButton(tekst, ouder);
  k->setObjectName(QString::fromLatin1(naam));
  // KnoppenKoppelen reads this property to find the action. Until it has done so the button stays
  // disabled, so a click cannot ask for a command that is not connected yet.
  k->setProperty("Actie", QString::fromLatin1(actie));
  k->setEnabled(false);
  k->setAutoDefault(false);
  return k;
}

QAction* PaginaActie(QWidget* pagina, const char* naam, const QString& tekst, const QKeySequence& toets) {
  auto* a = new QAction(tekst, pagina);
  a->setObjectName(QString::fromLatin1(naam));
  if (!toets.isEmpty()) {
    a->setShortcut(toets);
    // The shortcut works while the focus is inside this page, so F5 to F7 remain free for the
    // other pages. The action has to be added to the page for that, which happens below.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  }
  pagina->addAction(a);
  return a;
}

// Asks the central module first and searches the main form's children after that. Callers have to
// reckon with null when neither knows the name.
QAction* ActieOpNaam(THoofdscherm* h, const QString& naam) {
  if (CentralModule)
    if (QAction* a = CentralModule->Actie(naam))
      return a;
  return h ? h->findChild<QAction*>(naam) : nullptr;
}

// Writes an amount with two decimals and the user's separators. Without an open dataset, a row,
// the field or a value it writes a formatted zero; RegelLabelsVullen avoids it when there is no
// line, to keep its labels blank.
QString Bedrag(TDataSet* ds, const char* veld) {
  if (!ds || !ds->Active() || ds->IsEmpty())
    return FormatFloat(u"#,##0.00", Currency(), UserFormatSettings());
  const TField* f = ds->FindField(QString::fromLatin1(veld));
  return FormatFloat(u"#,##0.00", f && !f->IsNull() ? f->AsCurrency() : Currency(), UserFormatSettings());
}

QString Tekst(TDataSet* ds, const QString& veld) {
  if (!ds || !ds->Active() || ds->IsEmpty())
    return {};
  const TField* f = ds->FindField(veld);
  return f && !f->IsNull() ? f->AsString() : QString();
}

// The line under a list of articles: code, description, size and price.
QString ArtikelRegel(TDataSet* ds) {
  return QStringLiteral("%1  %2  %3  \u20AC %4")
      .arg(Tekst(ds, QStringLiteral("Artikelcode")), Tekst(ds, QStringLiteral("Omschrijving")),
           Tekst(ds, QStringLiteral("Maat")), Bedrag(ds, "PrijsIncBTW"));
}

// The default of -1 suits ArtikelFoto, which rejects numbers of 0 and below: a sale without a
// current line thus asks for no picture.
int Geheel(TDataSet* ds, const char* veld, int standaard = -1) {
  if (!ds || !ds->Active() || ds->IsEmpty())
    return standaard;
  const TField* f = ds->FindField(QString::fromLatin1(veld));
  return f && !f->IsNull() ? static_cast<int>(f->AsInteger()) : standaard;
}

// Rows of articles with negative commercial stock drawn red with white text
// while the till marks them.
class TNegatieveVoorraad : public QStyledItemDelegate {
 public:
  // eigen is the delegate the view had before. Qt does not delete it when another is set, so this
  // class can pass the real painting and the size on to it.
  TNegatieveVoorraad(TcxGridDBTableView* view, QAbstractItemDelegate* eigen)
      : QStyledItemDelegate(view), view_(view), eigen_(eigen) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (Rood(index)) {
      painter->fillRect(option.rect, QColor(Qt::red));
      QStyleOptionViewItem o = option;
      o.palette.setColor(QPalette::Text, Qt::white);
      o.palette.setColor(QPalette::HighlightedText, Qt::white);
      o.backgroundBrush = QBrush(Qt::red);
      // The red fill alone is not enough: a selected cell would be painted with the highlight
      // colour over it. Taking the state away keeps a selected line red, and both text colours are
      // set to white.
      o.state &= ~QStyle::State_Selected;
      eigen_->paint(painter, o, index);
      return;
    }
    eigen_->paint(painter, option, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return eigen_->sizeHint(option, index);
  }
  // Looks up the stock in the same row of the model, whichever column is being painted. The column
  // may be hidden, since hiding affects the view and not the model. A list without the field, an
  // empty value or zero is not marked.
  bool Rood(const QModelIndex& index) const {
    if (!Hoofdscherm || !Hoofdscherm->ArtNegComVoorraadMarkeren)
      return false;
    // This runs inside painting, where an exception must not escape into Qt; a value that cannot
    // be read counts as not negative.
    try {
      const int kolom = view_->ColumnOfField(QStringLiteral("Comvoorraad"));
      if (kolom < 0)
        return false;
      const QVariant v = index.model()->index(index.row(), kolom).data(Qt::EditRole);
      return v.isValid() && !v.isNull() && v.toDouble() < 0;
    } catch (...) {
      return false;
    }
  }

 private:
  TcxGridDBTableView* view_;
  QAbstractItemDelegate* eigen_;
};

// Loads a picture file into a label when it exists; false when it does not.
bool FotoLaden(QLabel* doel, const QString& bestand, bool natuurlijk) {
  // Leaves the label as it was when the file is absent or unreadable, so callers clear it first if
  // an old picture may not stay. An empty file name joined to a folder gives the folder, which
  // isFile turns down.
  if (!doel || bestand.isEmpty() || !QFileInfo(bestand).isFile())
    return false;
  QImage beeld;
  if (!LoadPictureSafe(bestand, beeld, true))
    return false;
  QPixmap p = QPixmap::fromImage(beeld);
  // Scaled pictures keep their proportions: one of 800 by 600 in a label of 200 by 100 becomes 133
  // by 100. With natuurlijk the picture keeps its own size. A label still at 1 pixel gives no
  // usable size, so scaling is skipped there too.
  if (!natuurlijk && doel->width() > 1 && doel->height() > 1)
    p = p.scaled(doel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
  doel->setPixmap(p);
  return true;
}

// An article's picture fields, by key; a shortcut gives the article it
// stands for when that one exists.
struct rArtikelFoto {
  // Tells an article without pictures, where the names are empty, from an article that was not
  // found.
  bool gevonden = false;
  QString klein, groot;
};
rArtikelFoto ArtikelFoto(int artikel, bool moeder) {
  rArtikelFoto f;
  if (artikel <= 0)
    return f;
  auto q = OpenCompanyQuery(
      QStringLiteral("SELECT Nummer, FotoKlein, FotoGroot, IsSnelkoppeling, Snelkoppeling FROM Artikels WHERE Nummer = ?"),
      {TDbValue(artikel)});
  if (q->IsEmpty())
    return f;
  f.gevonden = true;
  f.klein = q->FieldByName(QStringLiteral("FotoKlein")).AsString();
  f.groot = q->FieldByName(QStringLiteral("FotoGroot")).AsString();
  const int ouder = static_cast<int>(q->FieldByName(QStringLiteral("Snelkoppeling")).AsInteger());
  // A shortcut is followed one step: the inner call passes false, so a shortcut to another
  // shortcut, or to itself, cannot recurse on. If the article it stands for no longer exists, the
  // shortcut's own pictures are used.
  if (moeder && q->FieldByName(QStringLiteral("IsSnelkoppeling")).AsBoolean() && ouder != 0) {
    const rArtikelFoto m = ArtikelFoto(ouder, false);
    if (m.gevonden)
      return m;
  }
  return f;
}

// Returns the widget to put in the column and hands its layout back through rij for the caller to
// fill. With zero margins the rows line up with the rest of the page.
QWidget* Rij(QWidget* ouder, QHBoxLayout*& rij) {
  auto* w = new QWidget(ouder);
  rij = new QHBoxLayout(w);
  rij->setContentsMargins(0, 0, 0, 0);
  rij->setSpacing(4);
  return w;
}

}  // namespace

TKassaPaginas* KassaPaginas() {
  return gPaginas;
}

TKassaPaginas::TKassaPaginas(THoofdscherm* hoofdscherm, QWidget* kassa, QWidget* kassa2)
    : QObject(hoofdscherm), TabSheet_Kassa(kassa), TabSheet_Kassa2(kassa2), hoofdscherm_(hoofdscherm) {
  setObjectName(QStringLiteral("KassaPaginas"));
  gPaginas = this;
  Timer_KassaVerkoop = new QTimer(this);
  Timer_KassaVerkoop->setObjectName(QStringLiteral("Timer_KassaVerkoop"));
  // Restarting a running QTimer begins its interval again, so the 200 ms count from the last row
  // change. A cashier who steps through ten lines quickly loads the picture of the line where the
  // stepping ends and not ten files.
  Timer_KassaVerkoop->setInterval(200);
  Timer_KassaVerkoop->setSingleShot(true);
  connect(Timer_KassaVerkoop, &QTimer::timeout, this, [this] { Timer_KassaVerkoopTimer(); });
  Timer_Zoekpad = new QTimer(this);
  Timer_Zoekpad->setObjectName(QStringLiteral("Timer_Zoekpad"));
  Timer_Zoekpad->setInterval(200);
  Timer_Zoekpad->setSingleShot(true);
  connect(Timer_Zoekpad, &QTimer::timeout, this, [this] { Timer_ZoekpadTimer(); });
  // The pages are built before the followers below, whose callbacks write to labels and grids. A
  // page the main form did not supply stays unbuilt, which is why later code tests its widgets for
  // null.
  if (TabSheet_Kassa)
    KassaOpbouwen();
  if (TabSheet_Kassa2)
    Kassa2Opbouwen();
  TDataMod_Ord* dm = DataMod_Ord;
  // A change of the current line restarts the photo's timer; the labels
  // follow the line and the header.
  regelVolger_ = std::make_unique<TDataSetVolger>(
      dm ? dm->Verkoop_Table : nullptr,
      [this] {
        // The texts follow the line at once; reading the picture from disk waits for the timer. No
        // timer is started once the main form is closing.
        RegelLabelsVullen();
        if (!hoofdscherm_->ClosingForm)
          Timer_KassaVerkoop->start();
      },
      true);
  handelingVolger_ = std::make_unique<TDataSetVolger>(
      dm ? dm->Verkoophandelingen_Table : nullptr, [this] { Kassa2_AfrekenPaneelVerversen(); }, true);
  // The touch tiles move the same article table, so this reacts only while the search path is in
  // view. Otherwise a tap on a tile would load pictures nobody sees.
  artikelVolger_ = std::make_unique<TDataSetVolger>(
      dm ? dm->Artikels_Table : nullptr,
      [this] {
        if (OverzichtToont(TabSheet_Zoekpad) && !hoofdscherm_->ClosingForm) {
          Timer_Zoekpad->start();
          ZoekpadArtikelLabel();
        }
      },
      true);
  zoekVolger_ = std::make_unique<TDataSetVolger>(
      dm ? dm->DeZoekAdmin_Query : nullptr, [this] { ZoekenArtikelLabel(); }, true);
  BonCommandosBijwerken();
}

TKassaPaginas::~TKassaPaginas() {
  // Clears the global pointer only if it is still this object's, so a newer instance stays
  // registered.
  if (gPaginas == this)
    gPaginas = nullptr;
}

// Arranges a list in three steps per field: place, caption and width. It needs a bound dataset,
// since the columns come from it, so it has to be called again after a new SetDataSet.
void TKassaPaginas::LijnKolommen(TcxGridDBTableView* view, const QStringList& zichtbaar) {
  if (!view || !view->DataSet())
    return;
  QHeaderView* kop = view->horizontalHeader();
  for (const QString& veld : view->ColumnFields())
    view->SetColumnVisible(veld, zichtbaar.contains(veld, Qt::CaseInsensitive));
  int plaats = 0;
  for (const QString& veld : zichtbaar) {
    // A field the dataset lacks is passed over without using up a place: for Aantal, Artikelcode,
    // Maat with Artikelcode absent, Maat lands at place 1.
    const int kolom = view->ColumnOfField(veld);
    if (kolom < 0)
      continue;
    // moveSection works with visual positions, and earlier moves shift them, so the current
    // position is looked up again for each field.
    kop->moveSection(kop->visualIndex(kolom), plaats++);
    if (veld == QLatin1String("GebruiktePrijsIncBTW") || veld == QLatin1String("PrijsIncBTW"))
      view->SetColumnCaption(veld, W("Prijs"));
    else if (veld == QLatin1String("BedragIncBTW"))
      view->SetColumnCaption(veld, W("Totaal"));
    // The description takes the spare width; the other columns fit their contents.
    kop->setSectionResizeMode(kolom, veld == QLatin1String("Omschrijving") ? QHeaderView::Stretch
                                                                           : QHeaderView::ResizeToContents);
  }
}

// Builds the first till page from top to bottom: customer, note and totals, sale bar, entry bar,
// current line, the three overview pages and the status line. Command buttons get just the name of
// their action here; KnoppenKoppelen connects them when the page shows.
void TKassaPaginas::KassaOpbouwen() {
  QWidget* p = TabSheet_Kassa;
  auto* kolom = new QVBoxLayout(p);
  kolom->setContentsMargins(4, 4, 4, 2);
  kolom->setSpacing(3);

  // Customer, note and totals.
  QHBoxLayout* boven = nullptr;
  kolom->addWidget(Rij(p, boven));
  auto* klant = new QGroupBox(W("Klant"), p);
  klant->setObjectName(QStringLiteral("GroupBox_Klant"));
  auto* klantRaster = new QGridLayout(klant);
  klantRaster->setContentsMargins(4, 2, 4, 2);
  klantRaster->setVerticalSpacing(0);
  int r = 0;
  for (const char* veld : {"Trefwoord", "Bedrijfsnaam", "Contactpersoon", "StraatNummer", "Postcode", "Plaats"}) {
    auto* l = Label(klant, QString());
    l->setObjectName(QStringLiteral("Label_Klant_") + QString::fromLatin1(veld));
    // Kassa2_AfrekenPaneelVerversen reads this property to know which customer field belongs in
    // the label. A new field therefore needs no more than its name in the list above.
    l->setProperty("Veld", QString::fromLatin1(veld));
    // A long company name is cut off and cannot widen the page.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    klantLabels_ << l;
    // Fills downwards in two columns of three: Trefwoord (r = 0) gets row 0, column 0, and Plaats
    // (r = 5) gets row 2, column 1. The buttons below take column 2 over the same three rows.
    klantRaster->addWidget(l, r % 3, r / 3);
    ++r;
  }
  auto* klantKnoppen = new QVBoxLayout;
  klantKnoppen->addWidget(CommandoKnop(klant, "Button_Kassa_KlantZoeken", W("Klant zoeken"), "Action_Kassa_KlantZoeken"));
  klantKnoppen->addWidget(CommandoKnop(klant, "Button_Kassa_Overzetten", W("&Overzetten"),
                                       "Action_Verkopen_VerkoopOverzettenNaarAndereKlant"));
  klantRaster->addLayout(klantKnoppen, 0, 2, 3, 1);
  boven->addWidget(klant, 3);
  auto* notitie = new QGroupBox(W("Notitie"), p);
  notitie->setObjectName(QStringLiteral("GroupBox_Notitie"));
  auto* notitieKolom = new QVBoxLayout(notitie);
  notitieKolom->setContentsMargins(4, 2, 4, 2);
  Memo_Notitie = new QPlainTextEdit(notitie);
  Memo_Notitie->setObjectName(QStringLiteral("Memo_Notitie"));
  Memo_Notitie->setTabChangesFocus(true);
  Memo_Notitie->setMaximumHeight(60);
  // eventFilter posts the sale when this field loses the focus, which keeps a typed note. The
  // binding to the field Aantekeningen is made at the end of this method.
  Memo_Notitie->installEventFilter(this);
  notitieKolom->addWidget(Memo_Notitie);
  boven->addWidget(notitie, 2);
  auto* totalen = new QWidget(p);
  totalen->setObjectName(QStringLiteral("Panel_Totalen"));
  auto* totaalRaster = new QGridLayout(totalen);
  totaalRaster->setContentsMargins(4, 0, 0, 0);
  totaalRaster->setVerticalSpacing(0);
  QFont groot = totalen->font();
  groot.setPointSizeF(groot.pointSizeF() * 1.8);
  groot.setBold(true);
  Label_Totaal = Label(totalen, QString(), "Label_Totaal");
  Label_Totaal->setFont(groot);
  Label_Totaal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label_Afgerond = Label(totalen, QString(), "Label_Afgerond");
  Label_Afgerond->setEnabled(false);
  Label_Afgerond->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  totaalRaster->addWidget(Label(totalen, W("Totaal")), 0, 0);
  totaalRaster->addWidget(Label_Totaal, 0, 1);
  totaalRaster->addWidget(Label(totalen, W("Afgerond")), 1, 0);
  totaalRaster->addWidget(Label_Afgerond, 1, 1);
  auto* afrekenen = CommandoKnop(totalen, "Button_Kassa_Afrekenen", W("Afrekenen"), "Action_Kassa_Afrekenen");
  afrekenen->setMinimumHeight(34);
  totaalRaster->addWidget(afrekenen, 0, 2, 2, 1);
  Button_KassaladeOpenen = CommandoKnop(totalen, "Button_Kassa_KassaladeOpenen", QString(), "Action_Kassa_KassaladeOpenen");
  // The button exists with its command but takes no room and no focus. KnoppenKoppelen leaves
  // buttons of zero width shown, also when their action is invisible.
  Button_KassaladeOpenen->setFixedWidth(0);
  Button_KassaladeOpenen->setFocusPolicy(Qt::NoFocus);
  totaalRaster->addWidget(Button_KassaladeOpenen, 0, 3, 2, 1);
  boven->addWidget(totalen, 2);

  // The sale bar.
  QHBoxLayout* verkoop = nullptr;
  kolom->addWidget(Rij(p, verkoop));
  verkoop->addWidget(CommandoKnop(p, "Button_Kassa_Nieuw", W("Nieuw"), "Action_Kassa_Nieuweverkoop"));
  verkoop->addWidget(CommandoKnop(p, "Button_Kassa_Vorige", W("Vorige"), "Action_Kassa_VorigeVerkoop"));
  verkoop->addWidget(CommandoKnop(p, "Button_Kassa_Volgende", W("Volgende"), "Action_Kassa_VolgendeVerkoop"));
  Label_Verkoopcode = Label(p, QString(), "Label_Verkoopcode");
  Label_Verkoopcode->setMinimumWidth(70);
  verkoop->addWidget(Label_Verkoopcode);
  verkoop->addWidget(CommandoKnop(p, "Button_Kassa_PrijzenWijzigen", W("&Prijzen wijzigen"),
                                  "Action_Verkopen_PrijzenWijzigen"));
  verkoop->addStretch(1);
  Edit_KassaZoekVerkoopOp = new QLineEdit(p);
  Edit_KassaZoekVerkoopOp->setObjectName(QStringLiteral("Edit_KassaZoekVerkoopOp"));
  Edit_KassaZoekVerkoopOp->setMaximumWidth(130);
  ComboBox_KassaZoekVerkoopOp = new QComboBox(p);
  ComboBox_KassaZoekVerkoopOp->setObjectName(QStringLiteral("ComboBox_KassaZoekVerkoopOp"));
  ComboBox_KassaZoekVerkoopOp->addItems({W("Referentienr"), W("Verkoopcode")});
  verkoop->addWidget(Edit_KassaZoekVerkoopOp);
  verkoop->addWidget(ComboBox_KassaZoekVerkoopOp);
  verkoop->addWidget(CommandoKnop(p, "Button_Kassa_VerkoopZoekenOp", W("Zoeken"), "Action_Kassa_VerkoopZoekenOp"));
  verkoop->addWidget(
      CommandoKnop(p, "Button_Kassa_LaatsteBonPrinten", W("Bon opnieuw printen"), "Action_Kassa_LaatsteBonPrinten"));

  // The entry bar: its Enter is the sale entry's.
  QHBoxLayout* invoer = nullptr;
  kolom->addWidget(Rij(p, invoer));
  invoer->addWidget(Label(p, W("Barcode of artikelcode")));
  cxButton3 = new QPushButton(W("Zoeken"), p);
  cxButton3->setObjectName(QStringLiteral("cxButton3"));
  // Keeps Enter in the barcode field from pressing this button as well.
  cxButton3->setAutoDefault(false);
  Edit_Barcode = new QLineEdit(p);
  Edit_Barcode->setObjectName(QStringLiteral("Edit_Barcode"));
  QFont invoerLetter = Edit_Barcode->font();
  invoerLetter.setPointSizeF(invoerLetter.pointSizeF() * 1.4);
  Edit_Barcode->setFont(invoerLetter);
  invoer->addWidget(Edit_Barcode, 1);
  invoer->addWidget(cxButton3);
  // Tab goes on as the bar reads: from the field to its "Zoeken" button,
  // then to the lines.
  QWidget::setTabOrder(Edit_Barcode, cxButton3);

  // The sale page: the line buttons and the current line.
  PageControl_Verkoop = new QStackedWidget(p);
  PageControl_Verkoop->setObjectName(QStringLiteral("PageControl_Verkoop"));
  auto* regelPagina = new QWidget(PageControl_Verkoop);
  regelPagina->setObjectName(QStringLiteral("TabSheet_Verkoop_Regel"));
  auto* regelKolom = new QVBoxLayout(regelPagina);
  regelKolom->setContentsMargins(0, 0, 0, 0);
  regelKolom->setSpacing(1);
  auto* regelRij = new QHBoxLayout;
  regelRij->setSpacing(3);
  regelKolom->addLayout(regelRij);
  auto* omlaag = new QPushButton(W("Omlaag"), regelPagina);
  omlaag->setObjectName(QStringLiteral("BitBtn3"));
  // The two line buttons take no focus of their own; their handlers put it on the sale list after
  // the move.
  omlaag->setFocusPolicy(Qt::NoFocus);
  connect(omlaag, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  auto* omhoog = new QPushButton(W("Omhoog"), regelPagina);
  omhoog->setObjectName(QStringLiteral("BitBtn4"));
  omhoog->setFocusPolicy(Qt::NoFocus);
  connect(omhoog, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  regelRij->addWidget(omlaag);
  regelRij->addWidget(omhoog);
  for (const auto& [naam, tekst, actie] :
       {std::tuple{"Button_Kassa_Minder", "Minder", "Action_Kassa_Minder"},
        std::tuple{"Button_Kassa_Meer", "Meer", "Action_Kassa_Meer"},
        std::tuple{"Button_Kassa_Aantal", "Aantal", "Action_Kassa_Aantal"},
        std::tuple{"Button_Kassa_Prijs", "Prijs", "Action_Kassa_Prijs"},
        std::tuple{"Button_Kassa_Weg", "Weg", "Action_Kassa_Weg"},
        std::tuple{"Button_Kassa_Extra", "Extra", "Action_Kassa_Extra"}}) {
    auto* k = CommandoKnop(regelPagina, naam, W(tekst), actie);
    // A click leaves the keyboard focus where it was, so the cashier can go on scanning in the
    // barcode field after changing a line.
    k->setFocusPolicy(Qt::NoFocus);
    regelRij->addWidget(k);
  }
  auto* regelVelden = new QGridLayout;
  regelVelden->setVerticalSpacing(0);
  regelVelden->setHorizontalSpacing(4);
  int c = 0;
  for (const auto& [veld, tekst] : {std::pair{"Artikelcode", "Artikelcode:"}, std::pair{"Omschrijving", "Omschrijving:"},
                                    std::pair{"Maat", "Maat"}, std::pair{"Extrainfo", "Extra:"},
                                    std::pair{"Aantal", "Aantal:"}, std::pair{"GebruiktePrijsIncBTW", "Prijs:"},
                                    std::pair{"BedragIncBTW", "Totaal:"}}) {
    // Caption and value sit side by side in pairs of columns: Maat, the third field with c = 2,
    // has its caption in column 4 and its value in column 5.
    regelVelden->addWidget(Label(regelPagina, W(tekst)), 0, c * 2);
    auto* waarde = Label(regelPagina, QString());
    waarde->setObjectName(QStringLiteral("Label_Regel_") + QString::fromLatin1(veld));
    // RegelLabelsVullen reads the field name from this property and decides by it whether to
    // format an amount.
    waarde->setProperty("Veld", QString::fromLatin1(veld));
    // A long description or remark is cut, never widening the page.
    waarde->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    waarde->setMinimumWidth(40);
    regelLabels_ << waarde;
    regelVelden->addWidget(waarde, 0, c * 2 + 1);
    regelVelden->setColumnStretch(c * 2 + 1, QString::fromLatin1(veld) == QLatin1String("Omschrijving") ? 3 : 1);
    ++c;
  }
  regelKolom->addLayout(regelVelden);
  PageControl_Verkoop->addWidget(regelPagina);
  // The height is taken once from the finished page, so the space below does not shift with the
  // texts. Controls added to the page after this line would not be counted.
  PageControl_Verkoop->setFixedHeight(PageControl_Verkoop->sizeHint().height());
  kolom->addWidget(PageControl_Verkoop);

  // The page commands and the three overview pages.
  QHBoxLayout* paginaKnoppen = nullptr;
  kolom->addWidget(Rij(p, paginaKnoppen));
  Action_Kassa_Verkooplijst = PaginaActie(p, "Action_Kassa_Verkooplijst", W("Verkooplijst (F5)"), Qt::Key_F5);
  Action_Kassa_Zoekpad = PaginaActie(p, "Action_Kassa_Zoekpad", W("Zoekpad (F6)"), Qt::Key_F6);
  Action_Kassa_Zoeken = PaginaActie(p, "Action_Kassa_Zoeken", W("Zoeken (F7)"), Qt::Key_F7);
  connect(Action_Kassa_Verkooplijst, &QAction::triggered, this, [this] { Action_Kassa_VerkooplijstExecute(); });
  connect(Action_Kassa_Zoekpad, &QAction::triggered, this, [this] { Action_Kassa_ZoekpadExecute(); });
  connect(Action_Kassa_Zoeken, &QAction::triggered, this, [this] { Action_Kassa_ZoekenExecute(); });
  for (QAction* a : {Action_Kassa_Verkooplijst, Action_Kassa_Zoekpad, Action_Kassa_Zoeken}) {
    auto* k = new QToolButton(p);
    k->setObjectName(QStringLiteral("Knop_") + a->objectName());
    k->setDefaultAction(a);
    // Set after setDefaultAction, because that call copies the action's own state to the button,
    // and these actions are not checkable.
    k->setCheckable(true);
    k->setFocusPolicy(Qt::NoFocus);
    paginaKnoppen->addWidget(k);
  }
  paginaKnoppen->addStretch(1);

  PageControl_Overzichten = new QStackedWidget(p);
  PageControl_Overzichten->setObjectName(QStringLiteral("PageControl_Overzichten"));
  TabSheet_Verkooplijst = new QWidget(PageControl_Overzichten);
  TabSheet_Verkooplijst->setObjectName(QStringLiteral("TabSheet_Verkooplijst"));
  auto* lijst = new QVBoxLayout(TabSheet_Verkooplijst);
  lijst->setContentsMargins(0, 0, 0, 0);
  Splitter_KassaFoto = new QSplitter(Qt::Horizontal, TabSheet_Verkooplijst);
  Splitter_KassaFoto->setObjectName(QStringLiteral("Splitter_KassaFoto"));
  Splitter_KassaFoto->setToolTip(W("Foto"));
  TDataMod_Ord* dm = DataMod_Ord;
  Grid_Kassa = new TbrcxGrid(QStringLiteral("Grid_Kassa"), Splitter_KassaFoto);
  // The view starts without a dataset. TabSheet_KassaShow arranges its columns once one has been
  // bound.
  Grid_KassaVerkopen2DBTableView1 = Grid_Kassa->AddView(QStringLiteral("Grid_KassaVerkopen2DBTableView1"), nullptr);
  Lijst(Grid_KassaVerkopen2DBTableView1);
  // The view's present delegate is fetched and wrapped, so normal lines keep their usual look and
  // negative stock is drawn red.
  Grid_KassaVerkopen2DBTableView1->setItemDelegate(
      new TNegatieveVoorraad(Grid_KassaVerkopen2DBTableView1, Grid_KassaVerkopen2DBTableView1->itemDelegate()));
  Grid_Kassa->Loaded();
  Panel_KassaFoto = new QWidget(Splitter_KassaFoto);
  Panel_KassaFoto->setObjectName(QStringLiteral("Panel_KassaFoto"));
  auto* fotoKolom = new QVBoxLayout(Panel_KassaFoto);
  fotoKolom->setContentsMargins(0, 0, 0, 0);
  Image1 = Label(Panel_KassaFoto, QString(), "Image1");
  Image1->setAlignment(Qt::AlignCenter);
  // Lets the splitter squeeze the photo panel almost shut. Without it a loaded picture would
  // impose its own size as the minimum.
  Image1->setMinimumSize(1, 1);
  Image1->installEventFilter(this);
  fotoKolom->addWidget(Image1);
  Splitter_KassaFoto->addWidget(Grid_Kassa);
  Splitter_KassaFoto->addWidget(Panel_KassaFoto);
  Splitter_KassaFoto->setStretchFactor(0, 1);
  // Starts with the photo panel closed to a single pixel. KassaFotoTonen takes a width of 1 or
  // less as closed and loads nothing, so pictures cost no time until the cashier pulls the panel
  // open.
  Splitter_KassaFoto->setSizes({600, 1});
  // Dragging does not change the current line, so the follower stays quiet; this call brings the
  // picture when the panel opens.
  connect(Splitter_KassaFoto, &QSplitter::splitterMoved, this, [this] { KassaFotoTonen(); });
  lijst->addWidget(Splitter_KassaFoto);
  PageControl_Overzichten->addWidget(TabSheet_Verkooplijst);
  TabSheet_Zoekpad = ZoekpadOpbouwen();
  PageControl_Overzichten->addWidget(TabSheet_Zoekpad);
  TabSheet_Zoeken = ZoekenOpbouwen();
  PageControl_Overzichten->addWidget(TabSheet_Zoeken);
  kolom->addWidget(PageControl_Overzichten, 1);
  connect(PageControl_Overzichten, &QStackedWidget::currentChanged, this, [this, p] {
    // The three page buttons form no exclusive group. A page change therefore clears them by their
    // name prefix and then checks the one that belongs to the page now in front.
    for (QToolButton* k : p->findChildren<QToolButton*>())
      if (k->objectName().startsWith(QLatin1String("Knop_Action_Kassa_")))
        k->setChecked(false);
    const QString naam = PageControl_Overzichten->currentWidget()->objectName();
    const QString actie = naam == QLatin1String("TabSheet_Zoekpad") ? QStringLiteral("Knop_Action_Kassa_Zoekpad")
                          : naam == QLatin1String("TabSheet_Zoeken") ? QStringLiteral("Knop_Action_Kassa_Zoeken")
                                                                     : QStringLiteral("Knop_Action_Kassa_Verkooplijst");
    if (auto* k = TabSheet_Kassa->findChild<QToolButton*>(actie))
      k->setChecked(true);
  });

  // The status line.
  QHBoxLayout* status = nullptr;
  kolom->addWidget(Rij(p, status));
  status->addWidget(Label(p, W("Medewerker:")));
  Label_Medewerker = Label(p, QString(), "Label_Medewerker");
  status->addWidget(Label_Medewerker);
  status->addSpacing(20);
  status->addWidget(Label(p, W("Kassa:")));
  Label_Kassa = Label(p, QString(), "Label_Kassa");
  status->addWidget(Label_Kassa);
  status->addStretch(1);

  // Binds the memo to the sale header. The table may be null when there is no data module; the
  // page is still built.
  notitie_ = std::make_unique<TDataControls>(dm ? dm->Verkoophandelingen_Table : nullptr, this);
  notitie_->Koppelen(Memo_Notitie, QStringLiteral("Aantekeningen"));
}

// Builds the search path: group, category and subcategory lists from left to right, then the
// articles with a photo panel. The lists get their width from the click handlers, so a level
// without rows takes up a single pixel.
QWidget* TKassaPaginas::ZoekpadOpbouwen() {
  auto* pagina = new QWidget(PageControl_Overzichten);
  pagina->setObjectName(QStringLiteral("TabSheet_Zoekpad"));
  auto* kolom = new QVBoxLayout(pagina);
  kolom->setContentsMargins(0, 0, 0, 0);
  auto* rij = new QHBoxLayout;
  // Builds one level list. The filter on the view, not the grid, receives the Enter and focus
  // events by which the cashier walks the levels from the keyboard.
  const auto lijst = [&](const char* naam, const char* view, const QString& titel) {
    auto* g = new TbrcxGrid(QString::fromLatin1(naam), pagina);
    TcxGridDBTableView* v = g->AddView(QString::fromLatin1(view), nullptr, titel);
    Lijst(v);
    v->installEventFilter(this);
    g->Loaded();
    rij->addWidget(g);
    return g;
  };
  Grid_Kassa_Artikelgroep = lijst("Grid_Kassa_Artikelgroep", "Grid_Kassa_ArtikelgroepDBTableView1", W("Groep"));
  Grid_Kassa_Categorie = lijst("Grid_Kassa_Categorie", "Grid_Kassa_CategorieDBTableView1", W("Categorie"));
  Grid_Kassa_Subcategorie = lijst("Grid_Kassa_Subcategorie", "Grid_Kassa_SubcategorieDBTableView1", W("Subcategorie"));
  // This width also serves the other two lists: dxGroepClick and dxCategorieClick copy it to open
  // a level, and use 1 to close it.
  Grid_Kassa_Artikelgroep->setFixedWidth(170);
  Splitter_ZoekpadFoto = new QSplitter(Qt::Horizontal, pagina);
  Splitter_ZoekpadFoto->setObjectName(QStringLiteral("Splitter_ZoekpadFoto"));
  Grid_Kassa_ZoekpadArtikelen = new TbrcxGrid(QStringLiteral("Grid_Kassa_ZoekpadArtikelen"), Splitter_ZoekpadFoto);
  TcxGridDBTableView* artikelen =
      Grid_Kassa_ZoekpadArtikelen->AddView(QStringLiteral("Grid_Kassa_ZoekpadArtikelenDBTableView1"), nullptr);
  Lijst(artikelen);
  artikelen->installEventFilter(this);
  Grid_Kassa_ZoekpadArtikelen->Loaded();
  Panel_ZoekpadFoto = new QWidget(Splitter_ZoekpadFoto);
  Panel_ZoekpadFoto->setObjectName(QStringLiteral("Panel_ZoekpadFoto"));
  auto* foto = new QVBoxLayout(Panel_ZoekpadFoto);
  foto->setContentsMargins(0, 0, 0, 0);
  ImageZoekpad = Label(Panel_ZoekpadFoto, QString(), "ImageZoekpad");
  ImageZoekpad->setAlignment(Qt::AlignCenter);
  ImageZoekpad->setMinimumSize(1, 1);
  ImageZoekpad->installEventFilter(this);
  foto->addWidget(ImageZoekpad);
  Splitter_ZoekpadFoto->addWidget(Grid_Kassa_ZoekpadArtikelen);
  Splitter_ZoekpadFoto->addWidget(Panel_ZoekpadFoto);
  Splitter_ZoekpadFoto->setStretchFactor(0, 1);
  // As on the sale list, the photo panel starts closed at one pixel and ZoekpadFotoTonen loads
  // nothing until it is wider.
  Splitter_ZoekpadFoto->setSizes({600, 1});
  connect(Splitter_ZoekpadFoto, &QSplitter::splitterMoved, this, [this] { ZoekpadFotoTonen(); });
  rij->addWidget(Splitter_ZoekpadFoto, 1);
  kolom->addLayout(rij, 1);
  auto* onder = new QHBoxLayout;
  Label_ZoekpadArtikel = Label(pagina, QString(), "Label_ZoekpadArtikel");
  onder->addWidget(Label_ZoekpadArtikel, 1);
  onder->addWidget(CommandoKnop(pagina, "Button_Kassa_Zoekpad_Toevoegen", W("Toevoegen"), "Action_Kassa_Zoekpad_Toevoegen"));
  kolom->addLayout(onder);
  for (const auto& [grid, klik] : {std::pair{Grid_Kassa_Artikelgroep, &TKassaPaginas::dxGroepClick},
                             std::pair{Grid_Kassa_Categorie, &TKassaPaginas::dxCategorieClick},
                             std::pair{Grid_Kassa_Subcategorie, &TKassaPaginas::dxSubcategorieClick}}) {
    // A level list has one view. A mouse click and an activation from the keyboard both call the
    // handler of that level, which narrows the articles.
    TcxGridDBTableView* v = grid->Views().first();
    connect(v, &QAbstractItemView::clicked, this, [this, klik] { (this->*klik)(); });
    connect(v, &QAbstractItemView::activated, this, [this, klik] { (this->*klik)(); });
  }
  return pagina;
}

// Builds the search page: four fields with a toggle each on the left, the hits on the right. The
// checked toggle, and not the field with the focus, decides what Action_Kassa_Zoeken_ZoekenExecute
// searches on.
QWidget* TKassaPaginas::ZoekenOpbouwen() {
  auto* pagina = new QWidget(PageControl_Overzichten);
  pagina->setObjectName(QStringLiteral("TabSheet_Zoeken"));
  auto* kolom = new QHBoxLayout(pagina);
  kolom->setContentsMargins(0, 0, 0, 0);
  auto* links = new QGridLayout;
  auto* groep = new QButtonGroup(pagina);
  groep->setObjectName(QStringLiteral("ButtonGroup_Zoeken"));
  groep->setExclusive(true);
  int r = 0;
  // Builds one row and gives the new field and toggle back through the reference parameters, so
  // the member pointers are filled on the spot.
  const auto veld = [&](const char* naam, const char* knop, const char* tekst, QLineEdit*& edit, QToolButton*& toggle) {
    toggle = new QToolButton(pagina);
    toggle->setObjectName(QString::fromLatin1(knop));
    toggle->setText(W(tekst));
    toggle->setCheckable(true);
    toggle->setFocusPolicy(Qt::NoFocus);
    toggle->setMinimumWidth(95);
    groep->addButton(toggle);
    edit = new QLineEdit(pagina);
    edit->setObjectName(QString::fromLatin1(naam));
    // The connection outlives this call, so it captures a plain copy of the pointer and not the
    // reference parameter.
    QToolButton* t = toggle;
    // textEdited comes from typing and not from setText or clear. Typing in a field thus chooses
    // it, while emptying the fields in TabSheet_ZoekenShow leaves the choice alone.
    connect(edit, &QLineEdit::textEdited, t, [t] { t->setChecked(true); });
    connect(edit, &QLineEdit::returnPressed, this, [this] { Action_Kassa_Zoeken_ZoekenExecute(); });
    links->addWidget(toggle, r, 0);
    links->addWidget(edit, r, 1);
    ++r;
  };
  veld("Edit_ZoekenBarcode", "Knop_ZoekenBarcode", "Barcode:", Edit_ZoekenBarcode, Knop_ZoekenBarcode);
  veld("Edit_ZoekenArtikelcode", "Knop_ZoekenArtikelcode", "Artikelcode:", Edit_ZoekenArtikelcode,
       Knop_ZoekenArtikelcode);
  veld("Edit_ZoekenOmschrijving", "Knop_ZoekenOmschrijving", "Omschrijving:", Edit_ZoekenOmschrijving,
       Knop_ZoekenOmschrijving);
  veld("Edit_ZoekenArtikelcode2", "Knop_ZoekenArtikelcode2", "Artikelcode2:", Edit_ZoekenArtikelcode2,
       Knop_ZoekenArtikelcode2);
  // The group is exclusive, so one toggle stays checked from here on; the search falls back on the
  // same field.
  Knop_ZoekenOmschrijving->setChecked(true);
  auto* techniek = new QGroupBox(W("Zoektechniek"), pagina);
  techniek->setObjectName(QStringLiteral("GroupBox_Zoektechniek"));
  auto* t = new QHBoxLayout(techniek);
  Radio_BegintMet = new QRadioButton(W("Begint met"), techniek);
  Radio_BegintMet->setObjectName(QStringLiteral("Radio_BegintMet"));
  Radio_Bevat = new QRadioButton(W("Bevat"), techniek);
  Radio_Bevat->setObjectName(QStringLiteral("Radio_Bevat"));
  Radio_Bevat->setChecked(true);
  t->addWidget(Radio_BegintMet);
  t->addWidget(Radio_Bevat);
  links->addWidget(techniek, r++, 0, 1, 2);
  Action_Kassa_Zoeken_Zoeken = new QAction(W("Zoeken"), pagina);
  Action_Kassa_Zoeken_Zoeken->setObjectName(QStringLiteral("Action_Kassa_Zoeken_Zoeken"));
  connect(Action_Kassa_Zoeken_Zoeken, &QAction::triggered, this, [this] { Action_Kassa_Zoeken_ZoekenExecute(); });
  auto* zoek = new QPushButton(W("Zoeken"), pagina);
  zoek->setObjectName(QStringLiteral("Button_Kassa_Zoeken_Zoeken"));
  zoek->setAutoDefault(false);
  connect(zoek, &QPushButton::clicked, Action_Kassa_Zoeken_Zoeken, &QAction::trigger);
  links->addWidget(zoek, r++, 1);
  // r now points just past the last row used; stretching that empty row pushes the fields to the
  // top.
  links->setRowStretch(r, 1);
  auto* linksVak = new QWidget(pagina);
  linksVak->setLayout(links);
  linksVak->setMaximumWidth(330);
  kolom->addWidget(linksVak);
  auto* rechts = new QVBoxLayout;
  Grid_Kassa_ZoekenArtikelen = new TbrcxGrid(QStringLiteral("Grid_Kassa_ZoekenArtikelen"), pagina);
  TcxGridDBTableView* v =
      Grid_Kassa_ZoekenArtikelen->AddView(QStringLiteral("Grid_Kassa_ZoekenArtikelenDBTableView1"), nullptr);
  Lijst(v);
  v->installEventFilter(this);
  v->SetGridMode(true);
  Grid_Kassa_ZoekenArtikelen->Loaded();
  rechts->addWidget(Grid_Kassa_ZoekenArtikelen, 1);
  auto* onder = new QHBoxLayout;
  Label_ZoekenArtikel = Label(pagina, QString(), "Label_ZoekenArtikel");
  onder->addWidget(Label_ZoekenArtikel, 1);
  onder->addWidget(CommandoKnop(pagina, "Button_Kassa_Zoeken_Toevoegen", W("Toevoegen"), "Action_Kassa_Zoeken_Toevoegen"));
  rechts->addLayout(onder);
  kolom->addLayout(rechts, 1);
  return pagina;
}

// Builds the touch till as three columns: side pages on the left, group and article tiles in the
// middle, and the checkout panel with the sale lines, totals, number pad and barcode field on the
// right. The paging, search and navigation actions belong to the page and are connected here; the
// other buttons wait for KnoppenKoppelen.
void TKassaPaginas::Kassa2Opbouwen() {
  QWidget* p = TabSheet_Kassa2;
  auto* rij = new QHBoxLayout(p);
  rij->setContentsMargins(2, 2, 2, 2);
  rij->setSpacing(4);
  TDataMod_Ord* dm = DataMod_Ord;

  // The side pages, tabs on the left.
  PageControl_POS = new QTabWidget(p);
  PageControl_POS->setObjectName(QStringLiteral("PageControl_POS"));
  PageControl_POS->setTabPosition(QTabWidget::West);
  PageControl_POS->setMaximumWidth(250);
  auto* kassaPagina = new QWidget(PageControl_POS);
  kassaPagina->setObjectName(QStringLiteral("TabSheet_Kassa2_Kassa"));
  auto* kk = new QVBoxLayout(kassaPagina);
  kk->setContentsMargins(2, 2, 2, 2);
  auto* order = new QGroupBox(W("Order zoeken"), kassaPagina);
  auto* ok = new QGridLayout(order);
  Edit_Kassa2ZoekVerkoopOp = new QLineEdit(order);
  Edit_Kassa2ZoekVerkoopOp->setObjectName(QStringLiteral("Edit_Kassa2ZoekVerkoopOp"));
  ComboBox_Kassa2ZoekVerkoopOp = new QComboBox(order);
  ComboBox_Kassa2ZoekVerkoopOp->setObjectName(QStringLiteral("ComboBox_Kassa2ZoekVerkoopOp"));
  ComboBox_Kassa2ZoekVerkoopOp->addItems({W("Referentienr"), W("Verkoopcode")});
  ok->addWidget(Edit_Kassa2ZoekVerkoopOp, 0, 0, 1, 2);
  ok->addWidget(ComboBox_Kassa2ZoekVerkoopOp, 1, 0);
  ok->addWidget(CommandoKnop(order, "Button_Kassa2_VerkoopZoekenOp", W("Zoeken"), "Action_Kassa2_VerkoopZoekenOp"), 1, 1);
  kk->addWidget(order);
  Memo_Notitie2 = new QPlainTextEdit(kassaPagina);
  Memo_Notitie2->setObjectName(QStringLiteral("Memo_Notitie2"));
  Memo_Notitie2->setTabChangesFocus(true);
  Memo_Notitie2->setMaximumHeight(70);
  Memo_Notitie2->installEventFilter(this);
  kk->addWidget(Memo_Notitie2);
  kk->addWidget(
      CommandoKnop(kassaPagina, "Button_Kassa2_LaatsteBonPrinten", W("Bon opnieuw printen"), "Action_Kassa_LaatsteBonPrinten"));
  kk->addWidget(
      CommandoKnop(kassaPagina, "Button_Kassa2_LaatsteBonMailen", W("Bon opnieuw mailen"), "Action_Kassa_LaatsteBonMailen"));
  auto* klant = new QGroupBox(W("Klant"), kassaPagina);
  auto* kl = new QVBoxLayout(klant);
  kl->setSpacing(0);
  for (const char* veld : {"Bedrijfsnaam", "Contactpersoon", "StraatNummer", "Plaats"}) {
    auto* l = Label(klant, QString());
    l->setObjectName(QStringLiteral("Label_Kassa2_Klant_") + QString::fromLatin1(veld));
    l->setProperty("Veld", QString::fromLatin1(veld));
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    klantLabels2_ << l;
    kl->addWidget(l);
  }
  // This label has no member pointer. Kassa2_AfrekenPaneelVerversen finds it by its object name,
  // so the two must stay the same.
  auto* code = Label(klant, QString(), "Label_Kassa2_Verkoopcode");
  kl->addWidget(code);
  Edit_Referentienummer = new QLineEdit(klant);
  Edit_Referentienummer->setObjectName(QStringLiteral("Edit_Referentienummer"));
  Edit_Referentienummer->setPlaceholderText(W("Referentie"));
  Edit_Referentienummer->setToolTip(W("Referentie"));
  // Filtered for the same reason as the note: leaving the field posts the sale with the typed
  // reference.
  Edit_Referentienummer->installEventFilter(this);
  kl->addWidget(Edit_Referentienummer);
  kl->addWidget(CommandoKnop(klant, "Button_Kassa2_Overzetten", W("&Overzetten"),
                             "Action_Verkopen_VerkoopOverzettenNaarAndereKlant"));
  kk->addWidget(klant);
  kk->addStretch(1);
  PageControl_POS->addTab(kassaPagina, W("Kassa"));

  TabSheet_Kassa2_Artikelen = new QWidget(PageControl_POS);
  TabSheet_Kassa2_Artikelen->setObjectName(QStringLiteral("TabSheet_Kassa2_Artikelen"));
  auto* ak = new QVBoxLayout(TabSheet_Kassa2_Artikelen);
  ak->setContentsMargins(2, 2, 2, 2);
  for (const auto& [naam, tekst, actie] : {std::tuple{"Button_Kassa2_Artikel_Weg", "Weg", "Action_Kassa_Weg"},
                                           std::tuple{"Button_Kassa2_Artikel_Aantal", "Aantal", "Action_Kassa_Aantal"},
                                           std::tuple{"Button_Kassa2_Artikel_Prijs", "Prijs", "Action_Kassa_Prijs"},
                                           std::tuple{"Button_Kassa2_Artikel_Extra", "Extra", "Action_Kassa_Extra"}})
    ak->addWidget(CommandoKnop(TabSheet_Kassa2_Artikelen, naam, W(tekst), actie));
  Image_Kassa2_Artikelen = Label(TabSheet_Kassa2_Artikelen, QString(), "Image_Kassa2_Artikelen");
  Image_Kassa2_Artikelen->setAlignment(Qt::AlignCenter);
  Image_Kassa2_Artikelen->setMinimumSize(1, 1);
  ak->addWidget(Image_Kassa2_Artikelen, 1);
  PageControl_POS->addTab(TabSheet_Kassa2_Artikelen, W("Artikel"));

  TabSheet_Kassa2_Queue = new QWidget(PageControl_POS);
  TabSheet_Kassa2_Queue->setObjectName(QStringLiteral("TabSheet_Kassa2_Queue"));
  auto* qk = new QVBoxLayout(TabSheet_Kassa2_Queue);
  qk->setContentsMargins(2, 2, 2, 2);
  qk->addWidget(CommandoKnop(TabSheet_Kassa2_Queue, "Button_Kassa2_Wachtrij_InDeWacht", W("Huidige bon in de wacht"),
                             "Action_Kassa2_Wachtrij_InDeWacht"));
  qk->addStretch(1);
  PageControl_POS->addTab(TabSheet_Kassa2_Queue, W("Wachtrij"));

  TabSheet_Kassa2_Extra = new QWidget(PageControl_POS);
  TabSheet_Kassa2_Extra->setObjectName(QStringLiteral("TabSheet_Kassa2_Extra"));
  auto* ek = new QVBoxLayout(TabSheet_Kassa2_Extra);
  ek->setContentsMargins(2, 2, 2, 2);
  for (const auto& [naam, tekst, actie] :
       {std::tuple{"Button_Kassa2_Dagverslag", "Kassadagverslag", "Action_Kassa_Dagverslag"},
        std::tuple{"Button_Kassa2_Kassarapport80mm", "Kassarapport - 80mm", "Action_Kassa_Kassarapport80mmAfdrukken"},
        std::tuple{"Button_Kassa2_KassarapportA4", "Kassarapport - A4", "Action_Kassa_KassarapportA4Afdrukken"},
        std::tuple{"Button_Kassa2_Dagomzetuitsplitsing", "&Dagomzetuitsplitsing", "Action_Overzichten_Dagomzetuitsplitsing"},
        std::tuple{"Button_Kassa2_BestelpatronenInstellen", "Bestelpatronen instellen",
                   "Action_Verkopen_BestelpatronenInstellen"},
        std::tuple{"Button_Kassa2_Picklijsten", "Picklijsten", "Action_Kassa2_Picklijsten"}})
    ek->addWidget(CommandoKnop(TabSheet_Kassa2_Extra, naam, W(tekst), actie));
  ek->addStretch(1);
  PageControl_POS->addTab(TabSheet_Kassa2_Extra, W("Extra"));
  // KassaFotoTonen skips the touch till's picture while the article tab is hidden. Opening the tab
  // therefore starts the timer, or the picture of the current line would wait for the next change
  // of line.
  connect(PageControl_POS, &QTabWidget::currentChanged, this, [this] {
    if (PageControl_POS->currentWidget() == TabSheet_Kassa2_Artikelen && !hoofdscherm_->ClosingForm)
      Timer_KassaVerkoop->start();
  });
  rij->addWidget(PageControl_POS);

  // The tiles: groups above, articles below, each with its paging buttons.
  auto* tegels = new QWidget(p);
  tegels->setObjectName(QStringLiteral("Panel_Kassa2_Tegels"));
  auto* tk = new QVBoxLayout(tegels);
  tk->setContentsMargins(0, 0, 0, 0);
  tk->setSpacing(2);
  const auto bladerKnop = [this](QWidget* ouder, QAction* a, const QString& pijl) {
    auto* k = new QToolButton(ouder);
    k->setObjectName(QStringLiteral("Knop_") + a->objectName());
    k->setDefaultAction(a);
    // Must follow setDefaultAction, which puts the action's own text on the button; the arrow then
    // replaces it.
    k->setText(pijl);
    k->setFocusPolicy(Qt::NoFocus);
    k->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    k->setMinimumWidth(34);
    return k;
  };
  auto* groepenBalk = new QHBoxLayout;
  groepenBalk->addWidget(Label(tegels, W("Groepen")));
  Kassa2_Groepen_Grid_BreadCrumb = Label(tegels, W("Home"), "Kassa2_Groepen_Grid_BreadCrumb");
  groepenBalk->addWidget(Kassa2_Groepen_Grid_BreadCrumb, 1);
  Action_Kassa2_GroepenGrid_Terug = PaginaActie(p, "Action_Kassa2_GroepenGrid_Terug", W("Terug"), {});
  Action_Kassa2_GroepenGrid_Home = PaginaActie(p, "Action_Kassa2_GroepenGrid_Home", W("Home / Snelkassa"), {});
  connect(Action_Kassa2_GroepenGrid_Terug, &QAction::triggered, this, [this] { Kassa2GroepenNavigeren(true, false); });
  connect(Action_Kassa2_GroepenGrid_Home, &QAction::triggered, this, [this] { Kassa2GroepenNavigeren(false, true); });
  for (QAction* a : {Action_Kassa2_GroepenGrid_Terug, Action_Kassa2_GroepenGrid_Home}) {
    auto* k = new QPushButton(a->text(), tegels);
    k->setObjectName(QStringLiteral("Button_") + a->objectName());
    k->setFocusPolicy(Qt::NoFocus);
    k->setMinimumHeight(32);
    connect(k, &QPushButton::clicked, a, &QAction::trigger);
    groepenBalk->addWidget(k);
  }
  tk->addLayout(groepenBalk);
  Action_Kassa2_GroepenGrid_ScrollUp = PaginaActie(p, "Action_Kassa2_GroepenGrid_ScrollUp", W("Volgende"), {});
  Action_Kassa2_GroepenGrid_ScrollDown = PaginaActie(p, "Action_Kassa2_GroepenGrid_ScrollDown", W("Vorige"), {});
  Action_Kassa2_ArtikelenGrid_ScrollUp = PaginaActie(p, "Action_Kassa2_ArtikelenGrid_ScrollUp", W("Volgende"), {});
  Action_Kassa2_ArtikelenGrid_ScrollDown = PaginaActie(p, "Action_Kassa2_ArtikelenGrid_ScrollDown", W("Vorige"), {});
  auto* groepenRij = new QHBoxLayout;
  Kassa2_Groepen_Grid = new TKassaTegels(QStringLiteral("Kassa2_Groepen_Grid"), tegels);
  groepenRij->addWidget(Kassa2_Groepen_Grid, 1);
  auto* gk = new QVBoxLayout;
  // The action names run against the arrows. ScrollDown is captioned "Vorige", sits on the upward
  // arrow and passes false to Kassa2_GridScrollen; ScrollUp is "Volgende", sits on the downward
  // arrow and passes true.
  gk->addWidget(bladerKnop(tegels, Action_Kassa2_GroepenGrid_ScrollDown, QStringLiteral("\u25B2")));
  gk->addWidget(bladerKnop(tegels, Action_Kassa2_GroepenGrid_ScrollUp, QStringLiteral("\u25BC")));
  groepenRij->addLayout(gk);
  tk->addLayout(groepenRij, 1);
  auto* artikelBalk = new QHBoxLayout;
  artikelBalk->addWidget(Label(tegels, W("Artikelen")));
  ComboBox_Kassa2_Artikelen_ZoekenOp = new QComboBox(tegels);
  ComboBox_Kassa2_Artikelen_ZoekenOp->setObjectName(QStringLiteral("ComboBox_Kassa2_Artikelen_ZoekenOp"));
  ComboBox_Kassa2_Artikelen_ZoekenOp->addItems({W("Omschrijving"), W("Barcode"), W("Artikelcode"), W("Artikelcode 2")});
  Edit_Kassa2_Artikelen_ZoekenOpText = new QLineEdit(tegels);
  Edit_Kassa2_Artikelen_ZoekenOpText->setObjectName(QStringLiteral("Edit_Kassa2_Artikelen_ZoekenOpText"));
  Action_Kassa2_Artikelen_Zoeken = PaginaActie(p, "Action_Kassa2_Artikelen_Zoeken", W("Zoeken"), {});
  connect(Action_Kassa2_Artikelen_Zoeken, &QAction::triggered, this, [this] { Action_Kassa2_Artikelen_ZoekenExecute(); });
  // Enter in the field and the button beside it trigger the same action, so both follow one path.
  connect(Edit_Kassa2_Artikelen_ZoekenOpText, &QLineEdit::returnPressed, Action_Kassa2_Artikelen_Zoeken,
          &QAction::trigger);
  auto* zoekKnop = new QPushButton(W("Zoeken"), tegels);
  zoekKnop->setObjectName(QStringLiteral("Button_Action_Kassa2_Artikelen_Zoeken"));
  zoekKnop->setFocusPolicy(Qt::NoFocus);
  connect(zoekKnop, &QPushButton::clicked, Action_Kassa2_Artikelen_Zoeken, &QAction::trigger);
  artikelBalk->addWidget(ComboBox_Kassa2_Artikelen_ZoekenOp);
  artikelBalk->addWidget(Edit_Kassa2_Artikelen_ZoekenOpText, 1);
  artikelBalk->addWidget(zoekKnop);
  tk->addLayout(artikelBalk);
  auto* artikelRij = new QHBoxLayout;
  Kassa2_Artikelen_Grid = new TKassaTegels(QStringLiteral("Kassa2_Artikelen_Grid"), tegels);
  // Article tiles keep this caption field. The group tiles get theirs per level in
  // Kassa2GroepenNavigeren, because the category table names its rows in another field.
  Kassa2_Artikelen_Grid->BijschriftVeld = QStringLiteral("Omschrijving");
  artikelRij->addWidget(Kassa2_Artikelen_Grid, 1);
  auto* ak2 = new QVBoxLayout;
  ak2->addWidget(bladerKnop(tegels, Action_Kassa2_ArtikelenGrid_ScrollDown, QStringLiteral("\u25B2")));
  ak2->addWidget(bladerKnop(tegels, Action_Kassa2_ArtikelenGrid_ScrollUp, QStringLiteral("\u25BC")));
  artikelRij->addLayout(ak2);
  tk->addLayout(artikelRij, 1);
  rij->addWidget(tegels, 1);
  connect(Action_Kassa2_GroepenGrid_ScrollUp, &QAction::triggered, this,
          [this] { Kassa2_GridScrollen(QStringLiteral("Kassa2_Groepen_Grid"), true); });
  connect(Action_Kassa2_GroepenGrid_ScrollDown, &QAction::triggered, this,
          [this] { Kassa2_GridScrollen(QStringLiteral("Kassa2_Groepen_Grid"), false); });
  connect(Action_Kassa2_ArtikelenGrid_ScrollUp, &QAction::triggered, this,
          [this] { Kassa2_GridScrollen(QStringLiteral("Kassa2_Artikelen_Grid"), true); });
  connect(Action_Kassa2_ArtikelenGrid_ScrollDown, &QAction::triggered, this,
          [this] { Kassa2_GridScrollen(QStringLiteral("Kassa2_Artikelen_Grid"), false); });
  // A tap on a group tile goes one level down: neither back nor home.
  connect(Kassa2_Groepen_Grid, &TKassaTegels::Getikt, this, [this] { Kassa2GroepenNavigeren(false, false); });
  connect(Kassa2_Artikelen_Grid, &TKassaTegels::Getikt, this, [this] {
    if (ArtikelTegelGekozen)
      ArtikelTegelGekozen();
    else
      BR_NOT_BUILT_YET("THoofdscherm.Kassa2_Artikelen_GridClick");
  });
  // Chooses the colour of a group tile from the row being drawn, not from the dataset's current
  // record, since one dataset supplies many tiles.
  const auto groepKleur = [](TDataSet& ds, const TDbRow& r) {
    const TField* f = ds.FindField(QStringLiteral("poscolor"));
    const bool kleuren = InstellingNrOphalen(tInstellingNr::POS_Tiles_UseColors, QString(), false);
    // Falls back on colour 0 when colours are off, the dataset has no such field, the row is
    // shorter than the field's position, or the value is null. The length test keeps the index
    // inside the row.
    if (!kleuren || !f || f->Index() >= static_cast<int>(r.size()) || r[f->Index()].IsNull())
      return PosColorByIndex(0);
    return PosColorByIndex(static_cast<int>(r[f->Index()].ToInt64()));
  };
  Kassa2_Groepen_Grid->TegelKleur = groepKleur;
  Kassa2_Artikelen_Grid->TegelKleur = [](TDataSet& ds, const TDbRow& r) {
    if (!InstellingNrOphalen(tInstellingNr::POS_Tiles_UseColors, QString(), false))
      return PosColorByIndex(0);
    // Reads one number from the row being drawn, with 0 for an absent field, a short row or a null
    // value. The colour choice below thus gets two plain numbers.
    const auto waarde = [&](const char* naam) -> qint64 {
      const TField* f = ds.FindField(QString::fromLatin1(naam));
      return f && f->Index() < static_cast<int>(r.size()) && !r[f->Index()].IsNull() ? r[f->Index()].ToInt64() : 0;
    };
    return PosColorForArticle(static_cast<int>(waarde("Snelkoppeling")), static_cast<int>(waarde("poscolor")));
  };

  // The checkout panel.
  Panel_Kassa2_Checkout = new QWidget(p);
  Panel_Kassa2_Checkout->setObjectName(QStringLiteral("Panel_Kassa2_Checkout"));
  Panel_Kassa2_Checkout->setFixedWidth(300);
  auto* ck = new QVBoxLayout(Panel_Kassa2_Checkout);
  ck->setContentsMargins(0, 0, 0, 0);
  ck->setSpacing(3);
  Grid_Kassa2 = new TbrcxGrid(QStringLiteral("Grid_Kassa2"), Panel_Kassa2_Checkout);
  GridDBTableView_Kassa2 = Grid_Kassa2->AddView(QStringLiteral("GridDBTableView_Kassa2"), nullptr);
  Lijst(GridDBTableView_Kassa2);
  // Same wrapping as on the first till page, so negative stock is marked in both line lists.
  GridDBTableView_Kassa2->setItemDelegate(
      new TNegatieveVoorraad(GridDBTableView_Kassa2, GridDBTableView_Kassa2->itemDelegate()));
  Grid_Kassa2->Loaded();
  ck->addWidget(Grid_Kassa2, 1);
  auto* totaal = new QGridLayout;
  QFont groot = Panel_Kassa2_Checkout->font();
  groot.setPointSizeF(groot.pointSizeF() * 1.8);
  groot.setBold(true);
  Label_Kassa2_Totaal = Label(Panel_Kassa2_Checkout, QString(), "Label_Kassa2_Totaal");
  Label_Kassa2_Totaal->setFont(groot);
  Label_Kassa2_Totaal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label_Kassa2_Afgerond = Label(Panel_Kassa2_Checkout, QString(), "Label_Kassa2_Afgerond");
  Label_Kassa2_Afgerond->setEnabled(false);
  Label_Kassa2_Afgerond->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  totaal->addWidget(Label(Panel_Kassa2_Checkout, W("Totaal")), 0, 0);
  totaal->addWidget(Label_Kassa2_Totaal, 0, 1);
  totaal->addWidget(Label(Panel_Kassa2_Checkout, W("Afgerond")), 1, 0);
  totaal->addWidget(Label_Kassa2_Afgerond, 1, 1);
  ck->addLayout(totaal);
  auto* afrekenen =
      CommandoKnop(Panel_Kassa2_Checkout, "Button_Kassa2_Afrekenen", W("Afrekenen"), "Action_Kassa_Afrekenen");
  afrekenen->setMinimumHeight(40);
  afrekenen->setFocusPolicy(Qt::NoFocus);
  ck->addWidget(afrekenen);
  auto* midden = new QHBoxLayout;
  NummerPad_Kassa2 = new TNummerPad(Panel_Kassa2_Checkout);
  NummerPad_Kassa2->setObjectName(QStringLiteral("NummerPad_Kassa2"));
  midden->addWidget(NummerPad_Kassa2, 3);
  auto* regelKnoppen = new QVBoxLayout;
  regelKnoppen->setSpacing(2);
  for (const auto& [naam, tekst, actie] :
       {std::tuple{"Button_Kassa2_Weg", "Weg", "Action_Kassa_Weg"},
        std::tuple{"Button_Kassa2_Meer", "Meer", "Action_Kassa_Meer"},
        std::tuple{"Button_Kassa2_Minder", "Minder", "Action_Kassa_Minder"},
        std::tuple{"Button_Kassa2_Prijs", "Prijs", "Action_Kassa_Prijs"},
        std::tuple{"Button_Kassa2_Totaalprijs", "Totaalprijs", "Action_Kassa2_TotaalPrijsWijzigen"}}) {
    auto* k = CommandoKnop(Panel_Kassa2_Checkout, naam, W(tekst), actie);
    k->setFocusPolicy(Qt::NoFocus);
    regelKnoppen->addWidget(k);
  }
  midden->addLayout(regelKnoppen, 2);
  ck->addLayout(midden);
  auto* invoer = new QHBoxLayout;
  Edit_Barcode2 = new QLineEdit(Panel_Kassa2_Checkout);
  Edit_Barcode2->setObjectName(QStringLiteral("Edit_Barcode2"));
  Edit_Barcode2->setPlaceholderText(W("Barcode"));
  // The field is created before this line because the pad takes it as its target.
  NummerPad_Kassa2->SetDoel(Edit_Barcode2);
  cxButton32 = new QPushButton(W("Zoeken"), Panel_Kassa2_Checkout);
  cxButton32->setObjectName(QStringLiteral("cxButton32"));
  cxButton32->setAutoDefault(false);
  invoer->addWidget(Edit_Barcode2, 1);
  invoer->addWidget(cxButton32);
  ck->addLayout(invoer);
  rij->addWidget(Panel_Kassa2_Checkout);

  // The note and the reference are two bindings on the same sale header as the first page's note,
  // so both pages work on one record.
  notitie2_ = std::make_unique<TDataControls>(dm ? dm->Verkoophandelingen_Table : nullptr, this);
  notitie2_->Koppelen(Memo_Notitie2, QStringLiteral("Aantekeningen"));
  referentie_ = std::make_unique<TDataControls>(dm ? dm->Verkoophandelingen_Table : nullptr, this);
  referentie_->Koppelen(Edit_Referentienummer, QStringLiteral("Referentienummer"));
  // The tiles as the till settings lay them out (the settings dialog lays
  // them out again whenever it loads).
  try {
    KassaTegelsInrichten(KassaTegelIndelingLezen(QString()));
  } catch (...) {
    // Without readable settings the design's four by four stays.
  }
}

// Sees the events of the filtered photos, note fields and lists before they do. Returning true
// swallows an event; the cases that merely take notice, such as posting a note, go on to the
// default at the end.
bool TKassaPaginas::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (object == Image1) {
      Image1DblClick();
      return true;
    }
    if (object == ImageZoekpad) {
      ImageZoekpadDblClick();
      return true;
    }
  }
  // A note or reference typed is kept when the cashier leaves the field.
  if (event->type() == QEvent::FocusOut &&
      (object == Memo_Notitie || object == Memo_Notitie2 || object == Edit_Referentienummer)) {
    TDataSet* h = DataMod_Ord ? DataMod_Ord->Verkoophandelingen_Table : nullptr;
    try {
      // A post is made only while the header is being edited or inserted; in browse state there is
      // nothing to save.
      if (h && h->Active() && (h->State() == dsEdit || h->State() == dsInsert))
        h->Post();
    } catch (...) {
      // The sale's own checks report a refused post when it is next posted.
    }
  }
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    // Remembers on which object Enter went down. Auto-repeat is left out, so a key that is held
    // while the focus moves does not count as pressed on the new list.
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !k->isAutoRepeat())
      enterIngedrukt_ = object;
  }
  if (event->type() == QEvent::KeyRelease) {
    auto* k = static_cast<QKeyEvent*>(event);
    // A list acts on the release of an Enter pressed on it: the Enter that
    // ran the search in a field moves the focus here before its key comes
    // up, and must not add the first hit as well.
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
        (k->isAutoRepeat() || enterIngedrukt_ != object)) {
      // Example: Enter in Edit_ZoekenOmschrijving runs the search and moves the focus to the hits.
      // The release arrives at the hits, enterIngedrukt_ is not that list, and the event is
      // swallowed. A second, full press on the list does add the article. The memory is wiped on
      // the real release and kept during auto-repeat.
      if (!k->isAutoRepeat())
        enterIngedrukt_ = nullptr;
      return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      enterIngedrukt_ = nullptr;
      const QString naam = object->objectName();
      if (naam == QLatin1String("Grid_Kassa_CategorieDBTableView1")) {
        // A width below 2 means the subcategory list is closed because the category has none; the
        // focus then skips to the articles.
        QWidget* doel = Grid_Kassa_Subcategorie->width() >= 2
                            ? static_cast<QWidget*>(Grid_Kassa_Subcategorie->Views().first())
                            : static_cast<QWidget*>(Grid_Kassa_ZoekpadArtikelen->Views().first());
        doel->setFocus(Qt::OtherFocusReason);
        return true;
      }
      if (naam == QLatin1String("Grid_Kassa_ArtikelgroepDBTableView1")) {
        // The same test one level up: from the group list to the categories if they are open, else
        // straight to the articles.
        QWidget* doel = Grid_Kassa_Categorie->width() >= 2
                            ? static_cast<QWidget*>(Grid_Kassa_Categorie->Views().first())
                            : static_cast<QWidget*>(Grid_Kassa_ZoekpadArtikelen->Views().first());
        doel->setFocus(Qt::OtherFocusReason);
        return true;
      }
      if (naam == QLatin1String("Grid_Kassa_SubcategorieDBTableView1")) {
        Grid_Kassa_ZoekpadArtikelen->Views().first()->setFocus(Qt::OtherFocusReason);
        return true;
      }
      // Enter on a line in one of the two article lists stands for the "Toevoegen" button of that
      // page. The action is looked up by name at this moment, as its object belongs to another
      // module or the main form.
      const char* actie = naam == QLatin1String("Grid_Kassa_ZoekpadArtikelenDBTableView1")  ? "Action_Kassa_Zoekpad_Toevoegen"
                          : naam == QLatin1String("Grid_Kassa_ZoekenArtikelenDBTableView1") ? "Action_Kassa_Zoeken_Toevoegen"
                                                                                            : nullptr;
      if (actie) {
        if (QAction* a = ActieOpNaam(hoofdscherm_, QString::fromLatin1(actie)); a && a->isEnabled())
          a->trigger();
        else
          NotBuiltYet(actie);
        return true;
      }
    } else if (object->objectName() == QLatin1String("Grid_Kassa_ArtikelgroepDBTableView1")) {
      // Runs on the release of other keys in the group list, the arrows among them. The table has
      // moved to the new group by then, so the articles can be narrowed to it.
      dxGroepClick();
    }
  }
  if (event->type() == QEvent::FocusIn) {
    const QString naam = object->objectName();
    // Reaching a level by keyboard gives no click. Taking the focus therefore narrows the articles
    // to that list's current row in the same way.
    if (naam == QLatin1String("Grid_Kassa_CategorieDBTableView1"))
      dxCategorieClick();
    else if (naam == QLatin1String("Grid_Kassa_SubcategorieDBTableView1"))
      dxSubcategorieClick();
  }
  return QObject::eventFilter(object, event);
}

// Connects the command buttons of both pages to their actions. It runs at each show of a till
// page: buttons already connected are skipped, and those whose action was not found stay disabled
// and get another chance the next time.
void TKassaPaginas::KnoppenKoppelen() {
  for (QWidget* pagina : {TabSheet_Kassa, TabSheet_Kassa2}) {
    if (!pagina)
      continue;
    for (QAbstractButton* k : pagina->findChildren<QAbstractButton*>()) {
      const QString naam = k->property("Actie").toString();
      if (naam.isEmpty() || k->property("Gekoppeld").toBool())
        continue;
      QAction* a = ActieOpNaam(hoofdscherm_, naam);
      if (!a) {
        k->setEnabled(false);
        continue;
      }
      // Without this mark a second visit would connect the button again, and one click would then
      // run the command twice.
      k->setProperty("Gekoppeld", true);
      // Copies the action's state to the button, once now and again whenever the action reports a
      // change. Nobody else should set these buttons enabled or visible, since the next change
      // would overwrite it. A zero-width button stays shown regardless.
      const auto volgen = [k, a] {
        k->setEnabled(a->isEnabled());
        k->setVisible(a->isVisible() || k->width() == 0);
        if (!a->toolTip().isEmpty())
          k->setToolTip(a->toolTip());
      };
      volgen();
      connect(k, &QAbstractButton::clicked, a, [a] {
        if (a->isEnabled())
          a->trigger();
      });
      // The button is the context of this connection, so it ends with the button and the captured
      // pointer is not used afterwards.
      connect(a, &QAction::changed, k, volgen);
    }
  }
}

// Calls the namespace's function of the same name. The leading colons are needed: an unqualified
// call would find this method again and recurse without end.
void TKassaPaginas::BonCommandosBijwerken() {
  ::brevanto::BonCommandosBijwerken();
}

// Being in front within the stack is not enough, as the stack keeps its current page while the
// cashier works in another main tab. So the first till page must be the active one too. A null
// page gives false.
bool TKassaPaginas::OverzichtToont(const QWidget* pagina) const {
  return pagina && PageControl_Overzichten && hoofdscherm_->ActievePagina() == QLatin1String("TabSheet_Kassa") &&
         PageControl_Overzichten->currentWidget() == pagina;
}

// Prepares whichever till page has just come to the front, in a fixed order: commands, lists,
// displays, tile order, sale, labels, and the focus last. Calls for other tabs return at once.
void TKassaPaginas::TabSheet_KassaShow() {
  const QString tab = hoofdscherm_->ActievePagina();
  const bool kassa2 = tab == QLatin1String("TabSheet_Kassa2");
  if (!kassa2 && tab != QLatin1String("TabSheet_Kassa"))
    return;
  // The busy cursor and the progress window live as long as these two objects, so they disappear
  // however the method is left.
  TBusyCursor bezig;
  TVordering vordering(30818, QString(), QString(), false, QStringLiteral("Point of sale is booting"), 0, true);
  KnoppenKoppelen();
  BonCommandosBijwerken();
  TDataMod_Ord* dm = DataMod_Ord;
  if (kassa2 && dm && GridDBTableView_Kassa2) {
    // Binds the list on the first visit and leaves it alone as long as it shows the same table.
    // The columns can be arranged only after the binding, because LijnKolommen does nothing
    // without a dataset.
    if (GridDBTableView_Kassa2->DataSet() != dm->Verkoop_Table) {
      GridDBTableView_Kassa2->SetDataSet(dm->Verkoop_Table);
      LijnKolommen(GridDBTableView_Kassa2, kKassa2Kolommen);
      // The footer adds up the number of items and the amounts; Kassa2_AfrekenPaneelVerversen
      // recalculates it when the header changes.
      GridDBTableView_Kassa2->SetSummary(QStringLiteral("Aantal"), TDataSet::agSum);
      GridDBTableView_Kassa2->SetSummary(QStringLiteral("BedragIncBTW"), TDataSet::agSum);
      GridDBTableView_Kassa2->ShowFooter = true;
      GridDBTableView_Kassa2->UpdateStrips();
    }
  }
  if (!kassa2 && Grid_KassaVerkopen2DBTableView1 && Grid_KassaVerkopen2DBTableView1->DataSet())
    LijnKolommen(Grid_KassaVerkopen2DBTableView1, kKassaKolommen);
  // 2. The sales list.
  if (!kassa2)
    Action_Kassa_VerkooplijstExecute();
  // 3. The pole display's greeting.
  if (GetSales_POS_Customerdisplay_On())
    ShowOnCustomerDisplay(GetSales_POS_Customerdisplay_Port(), GetSales_POS_Customerdisplay_Text(), QString(), false);
  // 4. The pages.
  if (!kassa2) {
    PageControl_Verkoop->setCurrentIndex(0);
    // Brings the search path to the front for one round of events, so that it is laid out, and
    // then puts the sale list back. TabSheet_ZoekpadShow is not called here, so the article range
    // is left as it was.
    PageControl_Overzichten->setCurrentWidget(TabSheet_Zoekpad);
    QApplication::processEvents();
    PageControl_Overzichten->setCurrentWidget(TabSheet_Verkooplijst);
    QApplication::processEvents();
  } else if (dm) {
    for (TDataSet* t : {static_cast<TDataSet*>(dm->ArtikelGroepen_Table), static_cast<TDataSet*>(dm->Categorieen_Table),
                        static_cast<TDataSet*>(dm->Subcategorieen_Table)})
      if (t && t->IndexName() != QLatin1String("VolgordeNr"))
        t->SetIndexName(QStringLiteral("VolgordeNr"));
  }
  // 5. Marking lines of articles below zero.
  hoofdscherm_->ArtNegComVoorraadMarkeren = GetSales_POS_ArtNegComVoorraadMarkeren();
  // 6. The till sale (an empty one of today is reused).
  if (dm)
    dm->NieuweVerkoophandeling(sctPOS);
  // 7. The customer display on its own monitor.
  CustomerDisplayStarten();
  // Fills the labels once by hand after the new sale, so they are right at the end of the visit
  // without relying on a follower having fired.
  KassaLabelsVullen();
  RegelLabelsVullen();
  Kassa2_AfrekenPaneelVerversen();
  // 8. The barcode field.
  hoofdscherm_->KassaBarcodeVeldFocussen();
}

// Brings the sale list to the front and returns the cashier to scanning.
void TKassaPaginas::Action_Kassa_VerkooplijstExecute() {
  PageControl_Overzichten->setCurrentWidget(TabSheet_Verkooplijst);
  hoofdscherm_->KassaBarcodeVeldFocussen();
}

void TKassaPaginas::Action_Kassa_ZoekpadExecute() {
  // The page must be in front before TabSheet_ZoekpadShow runs: ZoekpadFotoTonen, called from
  // there, loads nothing while the page is hidden.
  PageControl_Overzichten->setCurrentWidget(TabSheet_Zoekpad);
  TabSheet_ZoekpadShow();
}

void TKassaPaginas::Action_Kassa_ZoekenExecute() {
  PageControl_Overzichten->setCurrentWidget(TabSheet_Zoeken);
  // Empties the fields of the previous search; the description field then gets the focus, matching
  // the toggle that is checked at the start.
  TabSheet_ZoekenShow();
  Edit_ZoekenOmschrijving->setFocus(Qt::OtherFocusReason);
}

// Moves the table and not the view's selection, so the follower on the sale lines refreshes the
// labels and the photo. At the end of the list it stays put, and the list gets the focus in both
// cases.
void TKassaPaginas::BitBtn3Click() {
  TcxGridDBTableView* v = Grid_KassaVerkopen2DBTableView1;
  TDataSet* ds = v ? v->DataSet() : nullptr;
  if (ds && ds->Active() && !ds->Eof())
    ds->Next();
  if (v)
    v->setFocus(Qt::OtherFocusReason);
}

// The counterpart that goes one line up; it stops at the first line.
void TKassaPaginas::BitBtn4Click() {
  TcxGridDBTableView* v = Grid_KassaVerkopen2DBTableView1;
  TDataSet* ds = v ? v->DataSet() : nullptr;
  if (ds && ds->Active() && !ds->Bof())
    ds->Prior();
  if (v)
    v->setFocus(Qt::OtherFocusReason);
}

// True while the touch till is the active page and its article tab is in front, which is when the
// picture there can be seen.
bool TKassaPaginas::Kassa2ArtikelPaginaToont() const {
  return hoofdscherm_->ActievePagina() == QLatin1String("TabSheet_Kassa2") && PageControl_POS &&
         PageControl_POS->currentWidget() == TabSheet_Kassa2_Artikelen;
}

// Runs 200 ms after the last change of line. The old picture is cleared first, so a line without a
// picture does not keep showing that of the line before.
void TKassaPaginas::Timer_KassaVerkoopTimer() {
  if (hoofdscherm_->ClosingForm)
    return;
  Timer_KassaVerkoop->stop();
  try {
    if (Image1)
      Image1->clear();
    TDataSet* regels = DataMod_Ord ? DataMod_Ord->Verkoop_Table : nullptr;
    // A line that is still being edited or inserted is left alone; the picture is for settled
    // lines.
    if (regels && regels->Active() && regels->State() == dsBrowse && !regels->IsEmpty())
      KassaFotoTonen();
  } catch (...) {
    // A picture that cannot be shown leaves the panel empty.
  }
}

// Shows the picture of the current sale line on whichever till page can display it. It is called
// by the timer and by the splitter, and stops the timer so that a pending tick does not load the
// same file again.
void TKassaPaginas::KassaFotoTonen() {
  Timer_KassaVerkoop->stop();
  // On the first page the photo panel must be open wider than one pixel; on the touch till the
  // article tab must be in front. If neither holds, no query and no file access take place.
  const bool kassa = hoofdscherm_->ActievePagina() == QLatin1String("TabSheet_Kassa") && Panel_KassaFoto &&
                     Panel_KassaFoto->width() > 1;
  const bool kassa2 = Kassa2ArtikelPaginaToont();
  if (hoofdscherm_->ClosingForm || (!kassa && !kassa2))
    return;
  QLabel* doel = kassa ? Image1 : Image_Kassa2_Artikelen;
  doel->clear();
  TDataSet* regels = DataMod_Ord ? DataMod_Ord->Verkoop_Table : nullptr;
  // Gives -1 without a current line, for which ArtikelFoto reports nothing found, so the label
  // stays empty.
  const int artikel = Geheel(regels, "Artikelnr");
  // True lets a shortcut show the picture of the article it stands for.
  const rArtikelFoto f = ArtikelFoto(artikel, true);
  if (!f.gevonden)
    return;
  // The touch till uses the large picture and scales it to its label. The first page shows the
  // small or the large one in its own size, depending on what the last double click chose.
  const bool groot = kassa2 || KassaFotoGroot;
  FotoLaden(doel, (groot ? GeefMapPicturesArticlesBig() : GeefMapPicturesArticlesSmall()) + (groot ? f.groot : f.klein),
            kassa);
}

void TKassaPaginas::Image1DblClick() {
  // The choice is kept, so lines chosen afterwards on the first page open in the same size until
  // the next double click.
  KassaFotoGroot = !KassaFotoGroot;
  TDataSet* regels = DataMod_Ord ? DataMod_Ord->Verkoop_Table : nullptr;
  const rArtikelFoto f = ArtikelFoto(Geheel(regels, "Artikelnr"), false);
  if (!f.gevonden)
    return;
  FotoLaden(Image1, KassaFotoGroot ? GeefMapPicturesArticlesBig() + f.groot : GeefMapPicturesArticlesSmall() + f.klein,
            true);
}

// The search path's version of the photo timer: clears the old picture, then loads one if the
// article table has a current row.
void TKassaPaginas::Timer_ZoekpadTimer() {
  if (hoofdscherm_->ClosingForm)
    return;
  Timer_Zoekpad->stop();
  try {
    if (ImageZoekpad)
      ImageZoekpad->clear();
    TDataSet* a = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
    if (a && a->Active() && !a->IsEmpty())
      ZoekpadFotoTonen();
  } catch (...) {
    // A picture that cannot be shown leaves the panel empty.
  }
}

void TKassaPaginas::ZoekpadFotoTonen() {
  Timer_Zoekpad->stop();
  // No file is read while the page is hidden or its photo panel is closed to one pixel.
  if (hoofdscherm_->ClosingForm || !OverzichtToont(TabSheet_Zoekpad) || !Panel_ZoekpadFoto ||
      Panel_ZoekpadFoto->width() <= 1)
    return;
  ImageZoekpad->clear();
  TDataSet* a = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
  // The article table itself holds the picture name, so no query is needed here, unlike for a sale
  // line. An empty name leaves the panel empty.
  const QString klein = Tekst(a, QStringLiteral("FotoKlein"));
  if (!klein.isEmpty())
    FotoLaden(ImageZoekpad, GeefMapPicturesArticlesSmall() + klein, true);
}

// Loads the large picture for a closer look. There is no switch to remember: the next change of
// article shows the small one again.
void TKassaPaginas::ImageZoekpadDblClick() {
  TDataSet* a = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
  const QString grootBestand = Tekst(a, QStringLiteral("FotoGroot"));
  if (!grootBestand.isEmpty())
    FotoLaden(ImageZoekpad, GeefMapPicturesArticlesBig() + grootBestand, true);
}

// Limits the article table to one branch of the tree. The key follows the index set below: group,
// category, subcategory, with an empty value for a level that is not chosen. Group 4 and category
// 2 are passed as 4, 2 and empty. The same key is lower and upper bound.
void TKassaPaginas::ArtikelBereik(const QList<TDbValue>& sleutel) {
  TDataSet* a = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
  if (!a || !a->Active())
    return;
  // Bound lists stay still during the change of index and range and refresh once at the end.
  a->DisableControls();
  try {
    // A pending edit is saved first, because the new index and range move the table off that
    // record.
    if (a->State() == dsEdit || a->State() == dsInsert)
      a->Post();
    // The range applies to the fields of the current index, so the index has to be in place before
    // SetRange.
    if (a->IndexName() != QLatin1String("ArtgrpCatSubcatOms"))
      a->SetIndexName(QStringLiteral("ArtgrpCatSubcatOms"));
    a->SetRange(sleutel, sleutel);
  } catch (...) {
    // The controls must be released on the failing path as well, or the lists would stay frozen;
    // the error itself goes on to the caller.
    a->EnableControls();
    throw;
  }
  a->EnableControls();
}

// Opens the search path from the group that is current in the table. The category and subcategory
// lists start closed and open when the cashier chooses a group and a category.
void TKassaPaginas::TabSheet_ZoekpadShow() {
  TBusyCursor bezig;
  TDataMod_Ord* dm = DataMod_Ord;
  // Shortcuts are not listed here: a condition of the list's own, which
  // the engine applies, not a callback per row. The list is bound only
  // while its page shows, so the condition is set each time.
  TcxGridDBTableView* lijst = Grid_Kassa_ZoekpadArtikelen->Views().first();
  // An article whose flag is empty counts as an ordinary article, hence the test for NULL beside
  // the one for false.
  const QString geenSnelkoppeling = QStringLiteral("(IsSnelkoppeling IS NULL) OR (IsSnelkoppeling = FALSE)");
  if (lijst->DataSet())
    lijst->SetOwnCondition(geenSnelkoppeling);
  // One pixel and not hidden: eventFilter and the click handlers read the width to see whether a
  // level is open.
  Grid_Kassa_Categorie->setFixedWidth(1);
  Grid_Kassa_Subcategorie->setFixedWidth(1);
  if (dm && dm->ArtikelGroepen_Table && dm->ArtikelGroepen_Table->Active() && !dm->ArtikelGroepen_Table->IsEmpty())
    ArtikelBereik({dm->ArtikelGroepen_Table->FieldByName(QStringLiteral("Artikelgroepnr")).Value(), TDbValue(), TDbValue()});
  Grid_Kassa_Artikelgroep->Views().first()->setFocus(Qt::OtherFocusReason);
  ZoekpadArtikelLabel();
  ZoekpadFotoTonen();
}

// Narrows the articles to the chosen group and opens the category list if there are categories to
// show. It is reached by mouse, activation and key release alike, so it may run more than once for
// the same group.
void TKassaPaginas::dxGroepClick() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm || !dm->Artikels_Table || !dm->Artikels_Table->Active() || !dm->ArtikelGroepen_Table ||
      !dm->ArtikelGroepen_Table->Active() || dm->ArtikelGroepen_Table->IsEmpty())
    return;
  const bool heeftCategorieen = dm->Categorieen_Table && dm->Categorieen_Table->Active() && !dm->Categorieen_Table->IsEmpty();
  // With categories the list gets the group list's width, 170 as built; without them it gets 1,
  // which counts as closed.
  Grid_Kassa_Categorie->setFixedWidth(heeftCategorieen ? Grid_Kassa_Artikelgroep->width() : 1);
  // Choosing a group makes an earlier category choice void, so the subcategories close until a
  // category is chosen.
  Grid_Kassa_Subcategorie->setFixedWidth(1);
  ArtikelBereik({dm->ArtikelGroepen_Table->FieldByName(QStringLiteral("Artikelgroepnr")).Value(), TDbValue(), TDbValue()});
}

// One level deeper: opens the subcategories if there are rows and narrows to group and category.
// It also runs when the category list merely gets the focus.
void TKassaPaginas::dxCategorieClick() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm || !dm->Artikels_Table || !dm->Artikels_Table->Active() || !dm->Categorieen_Table ||
      !dm->Categorieen_Table->Active() || dm->Categorieen_Table->IsEmpty())
    return;
  const bool heeftSub =
      dm->Subcategorieen_Table && dm->Subcategorieen_Table->Active() && !dm->Subcategorieen_Table->IsEmpty();
  Grid_Kassa_Subcategorie->setFixedWidth(heeftSub ? Grid_Kassa_Artikelgroep->width() : 1);
  // The group number comes from the category row itself, so the two parts of the key belong
  // together.
  ArtikelBereik({dm->Categorieen_Table->FieldByName(QStringLiteral("Artikelgroep")).Value(),
                 dm->Categorieen_Table->FieldByName(QStringLiteral("Categorienr")).Value(), TDbValue()});
}

// The deepest level: the key is complete, and there is no further list to open.
void TKassaPaginas::dxSubcategorieClick() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm || !dm->Artikels_Table || !dm->Artikels_Table->Active() || !dm->Subcategorieen_Table ||
      !dm->Subcategorieen_Table->Active() || dm->Subcategorieen_Table->IsEmpty())
    return;
  ArtikelBereik({dm->Subcategorieen_Table->FieldByName(QStringLiteral("Artikelgroep")).Value(),
                 dm->Subcategorieen_Table->FieldByName(QStringLiteral("Categorie")).Value(),
                 dm->Subcategorieen_Table->FieldByName(QStringLiteral("Subcategorienr")).Value()});
}

void TKassaPaginas::ZoekpadArtikelLabel() {
  if (!Label_ZoekpadArtikel)
    return;
  TDataSet* a = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
  // Clears the line when the range holds no articles, because ArtikelRegel would otherwise leave a
  // euro sign with a zero amount.
  if (!a || !a->Active() || a->IsEmpty()) {
    Label_ZoekpadArtikel->clear();
    return;
  }
  Label_ZoekpadArtikel->setText(ArtikelRegel(a));
}

void TKassaPaginas::TabSheet_ZoekenShow() {
  TBusyCursor bezig;
  // clear does not send textEdited, so the toggle chosen for the previous search stays checked
  // while the texts go.
  for (QLineEdit* e : {Edit_ZoekenBarcode, Edit_ZoekenArtikelcode, Edit_ZoekenOmschrijving, Edit_ZoekenArtikelcode2})
    e->clear();
  Edit_ZoekenOmschrijving->setFocus(Qt::OtherFocusReason);
}

// Runs the search for the checked toggle and binds the hits to the list. Description is the
// starting choice and holds when none of the other three toggles is checked.
void TKassaPaginas::Action_Kassa_Zoeken_ZoekenExecute() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm || !dm->DeZoekAdmin_Query)
    return;
  TBusyCursor bezig;
  tKassaZoekVeld veld = tKassaZoekVeld::Omschrijving;
  QLineEdit* edit = Edit_ZoekenOmschrijving;
  if (Knop_ZoekenBarcode->isChecked()) {
    veld = tKassaZoekVeld::Barcode;
    edit = Edit_ZoekenBarcode;
  } else if (Knop_ZoekenArtikelcode->isChecked()) {
    veld = tKassaZoekVeld::Artikelcode;
    edit = Edit_ZoekenArtikelcode;
  } else if (Knop_ZoekenArtikelcode2->isChecked()) {
    veld = tKassaZoekVeld::Artikelcode2;
    edit = Edit_ZoekenArtikelcode2;
  }
  TcxGridDBTableView* v = Grid_Kassa_ZoekenArtikelen->Views().first();
  // The list lets go of the query while it is reopened, so it does not follow a dataset that is
  // changing under it. After binding again its columns have to be arranged anew.
  v->SetDataSet(nullptr);
  KassaZoekenOpenen(*dm->DeZoekAdmin_Query, veld, edit->text(), Radio_Bevat->isChecked());
  v->SetDataSet(dm->DeZoekAdmin_Query);
  LijnKolommen(v, {QStringLiteral("Omschrijving"), QStringLiteral("Artikelcode"), QStringLiteral("Maat"),
                   QStringLiteral("Barcode"), QStringLiteral("PrijsIncBTW")});
  ZoekenArtikelLabel();
  // The Enter that started the search may still be down at this point; eventFilter swallows its
  // release, so the first hit is not added by accident.
  v->setFocus(Qt::OtherFocusReason);
}

// Follows the current hit and empties the line when the search found nothing or the query is
// closed.
void TKassaPaginas::ZoekenArtikelLabel() {
  if (!Label_ZoekenArtikel)
    return;
  TDataSet* q = DataMod_Ord ? DataMod_Ord->DeZoekAdmin_Query : nullptr;
  if (!q || !q->Active() || q->IsEmpty()) {
    Label_ZoekenArtikel->clear();
    return;
  }
  Label_ZoekenArtikel->setText(ArtikelRegel(q));
}

void TKassaPaginas::RegelLabelsVullen() {
  TDataSet* regels = DataMod_Ord ? DataMod_Ord->Verkoop_Table : nullptr;
  for (QLabel* l : regelLabels_) {
    const QString veld = l->property("Veld").toString();
    const bool bedrag = veld == QLatin1String("GebruiktePrijsIncBTW") || veld == QLatin1String("BedragIncBTW");
    // The price and the line total are formatted as amounts, the rest is shown as text. Without a
    // line the amounts take the text path too and stay blank, where Bedrag would write a zero.
    l->setText(bedrag && regels && regels->Active() && !regels->IsEmpty()
                   ? Bedrag(regels, veld.toLatin1().constData())
                   : Tekst(regels, veld));
  }
}

void TKassaPaginas::KassaLabelsVullen() {
  // A negative employee number shows as blank and not as a number.
  if (Label_Medewerker)
    Label_Medewerker->setText(LoggedInEmployeeNumber < 0 ? QString()
                                                         : QStringLiteral("%1 %2").arg(LoggedInEmployeeNumber).arg(
                                                               LoggedInEmployeeName));
  if (Label_Kassa)
    Label_Kassa->setText(HuidigeKassaOmschrijving);
}

// Refreshes what both pages show of the sale header: totals, sale code, customer and the footer.
// The follower on the header calls it, and TabSheet_KassaShow does so once per visit. Widgets of a
// page that was not built are null and passed over.
void TKassaPaginas::Kassa2_AfrekenPaneelVerversen() {
  TDataMod_Ord* dm = DataMod_Ord;
  TDataSet* h = dm ? dm->Verkoophandelingen_Table : nullptr;
  TDataSet* k = dm ? dm->Klanten_Table : nullptr;
  // Without an open sale both amounts read as a formatted zero.
  const QString totaal = Bedrag(h, "BedragIncBTW");
  const QString afgerond = Bedrag(h, "BedragIncBTWAfgerond");
  for (QLabel* l : {Label_Totaal, Label_Kassa2_Totaal})
    if (l)
      l->setText(totaal);
  for (QLabel* l : {Label_Afgerond, Label_Kassa2_Afgerond})
    if (l)
      l->setText(afgerond);
  const QString code = Tekst(h, QStringLiteral("Verkoopcode"));
  if (Label_Verkoopcode)
    Label_Verkoopcode->setText(code);
  if (TabSheet_Kassa2)
    if (auto* l = TabSheet_Kassa2->findChild<QLabel*>(QStringLiteral("Label_Kassa2_Verkoopcode")))
      l->setText(code);
  // One loop serves the customer labels of both pages, since they carry their field name as a
  // property. Without a current customer the texts become empty.
  for (QLabel* l : klantLabels_ + klantLabels2_)
    l->setText(Tekst(k, l->property("Veld").toString()));
  if (GridDBTableView_Kassa2 && GridDBTableView_Kassa2->DataSet())
    GridDBTableView_Kassa2->RecalcFooter();
  if (Panel_Kassa2_Checkout)
    Panel_Kassa2_Checkout->update();
  // A receipt made meanwhile (a checkout ends in a new sale) enables them.
  BonCommandosBijwerken();
}

// --- the touch till's tiles ---------------------------------------------------------

void TKassaPaginas::Kassa2_ArtikelFilterBeeindigen() {
  TDataSet* a = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
  // Acts only if a text filter is on. Otherwise ordinary navigation would set the table's filter
  // switch back to a value saved long before.
  if (a && tekstFilter_) {
    // The module's own condition (archived articles left out) comes back,
    // and the filter's switch as it stood before the text filter.
    tekstFilter_ = false;
    DataMod_Ord->ArtikelsFilterZetten(QString());
    a->SetFiltered(filterWasAan_);
  }
  if (Edit_Kassa2_Artikelen_ZoekenOpText) {
    // The coloured field and its text are cleared in either case, so the field does not suggest a
    // search that no longer applies.
    Edit_Kassa2_Artikelen_ZoekenOpText->clear();
    Edit_Kassa2_Artikelen_ZoekenOpText->setStyleSheet(QString());
  }
}

// Moves the tiles through groups, categories, subcategories and articles, and narrows the article
// tiles to match. The flags mean one level down when both are false, back with terug, and the
// start with home, which wins over terug.
void TKassaPaginas::Kassa2GroepenNavigeren(bool terug, bool home) {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm || !Kassa2_Groepen_Grid)
    return;
  // The previous step may have hidden the group tiles; they are shown again first and hidden below
  // if the new level has no rows.
  Kassa2_Groepen_Grid->show();
  // Ends a text search before a new range is set, or the articles of the chosen group would still
  // be filtered by the old text.
  Kassa2_ArtikelFilterBeeindigen();
  TDataSet* groepen = dm->ArtikelGroepen_Table;
  TDataSet* categorieen = dm->Categorieen_Table;
  TDataSet* subcategorieen = dm->Subcategorieen_Table;
  // The level is not stored but read from the dataset the tiles show; no dataset means the article
  // level. Three taps from the start thus give categories, subcategories and then articles. Back
  // leads to the categories from both the subcategory and the article level, and from the
  // categories to the start.
  TDataSet* nu = Kassa2_Groepen_Grid->DataSet();
  enum { Home, Categorieen, Subcategorieen, Artikelen } niveau = Home;
  if (!home) {
    if (nu == groepen)
      niveau = terug ? Home : Categorieen;
    else if (nu == categorieen)
      niveau = terug ? Home : Subcategorieen;
    else if (nu == subcategorieen)
      niveau = terug ? Categorieen : Artikelen;
    else
      niveau = terug ? Categorieen : Artikelen;
  }
  // The names, and the key values below, are read before First moves the table that will be shown.
  // The chosen rows are still current here and would be lost after that move.
  const QString groepNaam = Tekst(groepen, QStringLiteral("Omschrijving"));
  const QString catNaam = Tekst(categorieen, QStringLiteral("Categorie"));
  const QString subNaam = Tekst(subcategorieen, QStringLiteral("Omschrijving"));
  const QString scheiding = QStringLiteral(" > ");
  TDataSet* tonen = nullptr;
  QString pad;
  QList<TDbValue> bereik;
  switch (niveau) {
    case Home:
      tonen = groepen;
      Kassa2_Groepen_Grid->BijschriftVeld = QStringLiteral("Omschrijving");
      pad = W("Home");
      // The start uses a fixed key and not the current group, so its article tiles do not depend
      // on which group was visited last.
      bereik = {TDbValue(-5), TDbValue(), TDbValue()};
      break;
    case Categorieen:
      tonen = categorieen;
      Kassa2_Groepen_Grid->BijschriftVeld = QStringLiteral("Categorie");
      pad = groepNaam;
      bereik = {groepen->FieldByName(QStringLiteral("Artikelgroepnr")).Value(), TDbValue(), TDbValue()};
      break;
    case Subcategorieen:
      tonen = subcategorieen;
      Kassa2_Groepen_Grid->BijschriftVeld = QStringLiteral("Omschrijving");
      pad = groepNaam + scheiding + catNaam;
      // Both values come from the category that was tapped, so the key stays consistent even if
      // the group table has moved.
      bereik = {categorieen->FieldByName(QStringLiteral("Artikelgroep")).Value(),
                categorieen->FieldByName(QStringLiteral("Categorienr")).Value(), TDbValue()};
      break;
    case Artikelen:
      // tonen stays null at this level: there are no further groups to tap, so the group tiles are
      // hidden and the articles remain.
      pad = groepNaam + scheiding + catNaam + scheiding + subNaam;
      bereik = {subcategorieen->FieldByName(QStringLiteral("Artikelgroep")).Value(),
                subcategorieen->FieldByName(QStringLiteral("Categorie")).Value(),
                subcategorieen->FieldByName(QStringLiteral("Subcategorienr")).Value()};
      break;
  }
  if (tonen && tonen->Active())
    tonen->First();
  Kassa2_Groepen_Grid->SetDataSet(tonen);
  // A level without rows hides the group tiles too. For a group without categories the articles
  // are then shown alone, and "Terug" still works because the category table remains bound to the
  // tiles.
  if (!tonen || !tonen->Active() || tonen->IsEmpty())
    Kassa2_Groepen_Grid->hide();
  TDataSet* artikelen = dm->Artikels_Table;
  if (artikelen && artikelen->Active()) {
    // The article tiles let go of the table while its range changes and take it back from the
    // first record. They stay unbound while losgemaakt_ is set.
    Kassa2_Artikelen_Grid->SetDataSet(nullptr);
    ArtikelBereik(bereik);
    artikelen->First();
    if (!losgemaakt_)
      Kassa2_Artikelen_Grid->SetDataSet(artikelen);
  }
  // The caption field may have changed together with the dataset, so the tiles are refreshed after
  // both are in place.
  Kassa2_Groepen_Grid->Verversen();
  Kassa2_Groepen_Grid_BreadCrumb->setText(pad);
}

// Pages one of the two tile grids, chosen by object name; another name does nothing. The
// "Volgende" actions pass true and the "Vorige" actions false.
void TKassaPaginas::Kassa2_GridScrollen(const QString& grid, bool omhoog) {
  TKassaTegels* t = grid == QLatin1String("Kassa2_Groepen_Grid")     ? Kassa2_Groepen_Grid
                    : grid == QLatin1String("Kassa2_Artikelen_Grid") ? Kassa2_Artikelen_Grid
                                                                     : nullptr;
  if (t)
    t->Bladeren(omhoog);
}

// Searches the articles by text instead of by group. The filter stays in force until
// Kassa2GroepenNavigeren ends it through Kassa2_ArtikelFilterBeeindigen.
void TKassaPaginas::Action_Kassa2_Artikelen_ZoekenExecute() {
  TDataSet* a = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
  if (!a || !a->Active())
    return;
  TBusyCursor bezig;
  // Unbinds the tiles during the filtering, so they are not redrawn from a half-changed table.
  Kassa2_Artikelen_Grid->SetDataSet(nullptr);
  // Keeps the switch as it stood before the first text search. A second search in a row must not
  // save it again, because by then it may reflect the text filter itself.
  if (!tekstFilter_)
    filterWasAan_ = a->Filtered();
  tekstFilter_ = true;
  a->DisableControls();
  try {
    // Lifts the limit of the group last chosen, so the search covers the whole article table and
    // not just that branch.
    a->CancelRange();
    KassaArtikelTekstFilter(*a, ComboBox_Kassa2_Artikelen_ZoekenOp->currentIndex(),
                            Edit_Kassa2_Artikelen_ZoekenOpText->text());
    a->First();
  } catch (...) {
    // Releases the controls before passing the error on, as ArtikelBereik does, so bound lists do
    // not stay frozen.
    a->EnableControls();
    throw;
  }
  a->EnableControls();
  Kassa2_Artikelen_Grid->SetDataSet(a);
  // The light green field shows the cashier that the tiles are filtered; ending the filter takes
  // the colour off again.
  Edit_Kassa2_Artikelen_ZoekenOpText->setStyleSheet(QStringLiteral("background-color: rgb(192, 220, 192);"));
}

// Takes both tile grids off their tables. The flag is set first, so navigation in the meantime
// still narrows the article table but does not bind the article tiles to it again.
void TKassaPaginas::Kassa2_KnoppenGridsLosmaken() {
  losgemaakt_ = true;
  if (Kassa2_Groepen_Grid)
    Kassa2_Groepen_Grid->SetDataSet(nullptr);
  if (Kassa2_Artikelen_Grid)
    Kassa2_Artikelen_Grid->SetDataSet(nullptr);
}

// Clears the flag before navigating, because Kassa2GroepenNavigeren tests it before binding the
// article tiles. The tiles come back at the start level and not where the cashier left them.
void TKassaPaginas::Kassa2_KnoppenGridsKoppelen() {
  losgemaakt_ = false;
  Kassa2GroepenNavigeren(false, true);
}

// Applies rows, columns, letter size and weight from the till settings to both tile grids. It may
// be called again at any time to lay them out anew.
void TKassaPaginas::KassaTegelsInrichten(const rKassaTegelIndeling& indeling) {
  // Both grids are made in the same build step, so this one test covers them; without the touch
  // till there is nothing to lay out.
  if (!Kassa2_Groepen_Grid)
    return;
  Kassa2_Artikelen_Grid->SetIndeling(indeling.artikelRijen, indeling.artikelKolommen);
  Kassa2_Artikelen_Grid->LetterGrootte = indeling.artikelLetter;
  Kassa2_Artikelen_Grid->Vet = indeling.artikelVet;
  Kassa2_Groepen_Grid->SetIndeling(indeling.groepRijen, indeling.groepKolommen);
  Kassa2_Groepen_Grid->LetterGrootte = indeling.groepLetter;
  Kassa2_Groepen_Grid->Vet = indeling.groepVet;
  // The letter size and weight are plain fields that repaint nothing when assigned, so the repaint
  // is asked for once they are set.
  Kassa2_Artikelen_Grid->update();
  Kassa2_Groepen_Grid->update();
}

}  // namespace brevanto
