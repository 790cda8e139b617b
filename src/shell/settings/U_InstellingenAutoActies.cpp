// The settings window's page of automatic actions on status changes: the
// rules of settings_autoactions edited directly in a grid on the data
// module's table. The grid writes a row when the user leaves it; every save
// of the window posts a row still being edited.
#include "shell/settings/U_InstellingenAutoActies.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_Iconen.h"
#include "relations/U_RelatieVensters.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "shell/settings/U_InstellingenPagina.h"

namespace brevanto {

const QList<rAutoActieWaarde>& AutoActieTypen() {
  static const QList<rAutoActieWaarde> typen{{0, "Offerte"}, {1, "Bestelling"}, {2, "Vervallen"}};
  return typen;
}

const QList<rAutoActieWaarde>& AutoActieActies() {
  static const QList<rAutoActieWaarde> acties{
      {0, "Geen actie"},
      {1, "Factuur afdrukken"},
      {2, "Relatielabel afdrukken"},
      {3, "Parcellabel - MyParcel"},
      {4, "E-mail verzenden"},
      {5, "Factuur mailen"},
      {6, "Factuur afdrukken en mailen"},
      {7, "Channable shipment update"},
      {8, "Parcellabel - SendCloud"},
      {9, "Picklijst afdrukken"},
  };
  return acties;
}

QList<QPair<int, QString>> AutoActieLijst(const QList<rAutoActieWaarde>& waarden, bool opWoord) {
  QList<QPair<int, QString>> lijst;
  for (const rAutoActieWaarde& w : waarden)
    lijst.append({w.waarde, WoordSnelVertalen(QString::fromUtf8(w.woord))});
  if (opWoord)
    std::stable_sort(lijst.begin(), lijst.end(),
                     [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.second, b.second) < 0; });
  return lijst;
}

bool AutoActieMetBestand(const QVariant& actie) {
  if (!actie.isValid() || actie.isNull())
    return false;
  bool ok = false;
  const int waarde = actie.toInt(&ok);
  return ok && (waarde == kAutoActieRelatielabel || waarde == kAutoActieEmail);
}

namespace {

using TWaardeLijst = QList<QPair<int, QString>>;

// The value stored in a cell (null for none).
QVariant Opgeslagen(const QModelIndex& index) {
  return index.data(Qt::EditRole);
}

// A column that stores a number and shows its word from a value list; it is
// chosen from a drop-down list of the words in the list's order. A number the
// list does not hold (a status removed since) shows as the number and stays
// until another is chosen.
class TLookupKolom : public QStyledItemDelegate {
 public:
  TLookupKolom(const TWaardeLijst& lijst, QObject* parent) : QStyledItemDelegate(parent), lijst_(lijst) {}

  // The cell's number (as the grid shows it) as its word.
  QString displayText(const QVariant& waarde, const QLocale&) const override {
    bool ok = false;
    const int nummer = waarde.toString().toInt(&ok);
    if (!ok)
      return {};
    for (const auto& [sleutel, woord] : lijst_)
      if (sleutel == nummer)
        return woord;
    return QString::number(nummer);
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* lijst = new QComboBox(parent);
    lijst->setObjectName(QStringLiteral("Lookup"));
    for (const auto& [sleutel, woord] : lijst_)
      lijst->addItem(woord, sleutel);
    // A choice counts at once: the file column follows the action chosen.
    auto* zelf = const_cast<TLookupKolom*>(this);
    connect(lijst, &QComboBox::activated, zelf, [zelf, lijst] { emit zelf->commitData(lijst); });
    return lijst;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* lijst = static_cast<QComboBox*>(editor);
    const QVariant waarde = Opgeslagen(index);
    lijst->setCurrentIndex(waarde.isNull() ? -1 : lijst->findData(waarde.toInt()));
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    auto* lijst = static_cast<QComboBox*>(editor);
    if (lijst->currentIndex() >= 0 && lijst->currentData() != Opgeslagen(index))
      model->setData(index, lijst->currentData(), Qt::EditRole);
  }

  // A word stands left, as text does.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  }

 private:
  const TWaardeLijst& lijst_;
};

// The shell's picture 188, an arrow, stands between the status and the type
// of each rule: painted over the cell at its left edge, in a rectangle as
// wide as the 16-pixel picture plus 4 pixels.
constexpr int kPijlMaat = 16;

class TPijlKolom : public QStyledItemDelegate {
 public:
  explicit TPijlKolom(QObject* parent) : QStyledItemDelegate(parent) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    const QRect vak(option.rect.left(), option.rect.top(), kPijlMaat + 4, option.rect.height());
    Afbeelding().paint(painter, vak, Qt::AlignCenter);
  }
  static QIcon Afbeelding() { return ThemaIcoon(QStringLiteral("go-next")); }
};

// The file column: a text with a button at its end that chooses the file the
// way the row's action needs it.
class TBestandKolom : public QStyledItemDelegate {
 public:
  TBestandKolom(std::function<void(QLineEdit*)> kiezen, QObject* parent)
      : QStyledItemDelegate(parent), kiezen_(std::move(kiezen)) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    auto* edit = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
    if (edit == nullptr)
      return nullptr;
    QAction* knop = edit->addAction(ThemaIcoon(QStringLiteral("document-open")), QLineEdit::TrailingPosition);
    knop->setObjectName(QStringLiteral("Button_Bestand"));
    knop->setToolTip(WoordSnelVertalen(QStringLiteral("Bestand")));
    connect(knop, &QAction::triggered, edit, [kiezen = kiezen_, edit] { kiezen(edit); });
    return edit;
  }

 private:
  std::function<void(QLineEdit*)> kiezen_;
};

QPushButton* Knop(const QString& naam, const QString& tekst, QWidget* parent) {
  auto* knop = new QPushButton(tekst, parent);
  knop->setObjectName(naam);
  knop->setAutoDefault(false);
  knop->setDefault(false);
  return knop;
}

const QString kState = QStringLiteral("state");
const QString kType = QStringLiteral("type");
const QString kAction = QStringLiteral("action");
const QString kFile = QStringLiteral("file");
const QString kSort = QStringLiteral("sort");
const QString kId = QStringLiteral("id");
const QString kPijl = QStringLiteral("pijl");

class TInstellingenAutoActies : public TInstellingenPagina, private TDataLink {
 public:
  explicit TInstellingenAutoActies(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    QVBoxLayout* kolom = NieuwePagina(550);
    QWidget* pagina = kolom->parentWidget();
    auto* uitleg = new QLabel(QStringLiteral("Automatische acties bij handmatige statuswijzigingen."), pagina);
    uitleg->setObjectName(QStringLiteral("Label_AutoActies"));
    kolom->addWidget(uitleg);

    View = new TcxGridDBTableView(QStringLiteral("View_AutoActies"), pagina);
    View->setMinimumHeight(320);
    View->Editing = true;
    View->AllowInsert = true;
    // The rules keep the order of their sort numbers: the user neither sorts,
    // groups nor filters them.
    View->horizontalHeader()->setContextMenuPolicy(Qt::NoContextMenu);
    View->horizontalHeader()->setStretchLastSection(true);
    kolom->addWidget(View, 1);

    statusKolom_ = new TLookupKolom(statussen_, View);
    typeKolom_ = new TLookupKolom(typen_, View);
    actieKolom_ = new TLookupKolom(acties_, View);
    pijlKolom_ = new TPijlKolom(View);
    bestandKolom_ = new TBestandKolom([this](QLineEdit* edit) { BestandKiezen(edit); }, View);

    auto* knoppen = new QHBoxLayout;
    Button_Nieuw = Knop(QStringLiteral("Button_AutoActies_Nieuw"), QStringLiteral("Nieuw"), pagina);
    Button_Verwijderen = Knop(QStringLiteral("Button_AutoActies_Verwijderen"), QStringLiteral("Verwijderen"), pagina);
    Button_Omhoog = Knop(QStringLiteral("Button_AutoActies_Omhoog"), QStringLiteral("Omhoog"), pagina);
    Button_Omlaag = Knop(QStringLiteral("Button_AutoActies_Omlaag"), QStringLiteral("Omlaag"), pagina);
    for (QPushButton* knop : {Button_Nieuw, Button_Verwijderen, Button_Omhoog, Button_Omlaag})
      knoppen->addWidget(knop);
    knoppen->addStretch(1);
    kolom->addLayout(knoppen);
    QObject::connect(Button_Nieuw, &QPushButton::clicked, View, [this] { Nieuw(); });
    QObject::connect(Button_Verwijderen, &QPushButton::clicked, View, [this] { Verwijderen(); });
    QObject::connect(Button_Omhoog, &QPushButton::clicked, View, [this] { Verplaatsen(-1); });
    QObject::connect(Button_Omlaag, &QPushButton::clicked, View, [this] { Verplaatsen(+1); });

    WaardeLijstenOpbouwen();
  }
  ~TInstellingenAutoActies() override {
    if (tabel_)
      tabel_->RemoveLink(this);
  }

  // The value lists follow the interface language of this show.
  void DialoogTonen() override { WaardeLijstenOpbouwen(); }

  // The table was opened by the window's load, also while the rest of the
  // data module is closed: the grid shows it.
  void Laden() override {
    TInstellingenPagina::Laden();
    Koppelen(DataMod_Ord ? DataMod_Ord->SettingsAutoactions_Table : nullptr);
    StatussenLezen();
    KolommenInrichten();
    BestandKolomBijwerken();
    View->viewport()->update();
  }

  // A row not posted when the window closes without accepting is not kept
  // (accepting has posted it already).
  void DialoogSluiten() override {
    if (tabel_ && tabel_->Active() && (tabel_->State() == dsEdit || tabel_->State() == dsInsert))
      tabel_->Cancel();
  }

 private:
  // --- TDataLink: the file column follows the current row and its action ---
  void ActiveChanged(TDataSet&) override { BestandKolomBijwerken(); }
  void StateChanged(TDataSet&) override { BestandKolomBijwerken(); }
  void DataSetChanged(TDataSet&) override { BestandKolomBijwerken(); }
  void DataSetScrolled(TDataSet&) override { BestandKolomBijwerken(); }
  void RecordChanged(TDataSet&, TField*) override { BestandKolomBijwerken(); }
  void DataSetDestroyed(TDataSet&) override { tabel_ = nullptr; }

  void Koppelen(TMBTable* tabel) {
    if (tabel == tabel_ && View->DataSet() == tabel)
      return;
    if (tabel_)
      tabel_->RemoveLink(this);
    tabel_ = tabel;
    if (tabel_)
      tabel_->AddLink(this);
    View->SetDataSet(tabel_);
  }

  void WaardeLijstenOpbouwen() {
    typen_ = AutoActieLijst(AutoActieTypen(), /*opWoord=*/false);
    acties_ = AutoActieLijst(AutoActieActies(), /*opWoord=*/true);
    View->viewport()->update();
  }

  // The statuses as the status column offers them, sorted on their text.
  void StatussenLezen() {
    statussen_.clear();
    if (!DataMod_Ord || !DataMod_Ord->EDBDatabase.Connected())
      return;
    try {
      const TDbResult rijen = DataMod_Ord->EDBDatabase.Connection().Execute(
          QStringLiteral("SELECT Nummer, Omschrijving FROM Status ORDER BY Omschrijving, Nummer"));
      for (const TDbRow& r : rijen.rows)
        statussen_.append({static_cast<int>(r[0].ToInt64()), r[1].ToText()});
    } catch (const EDatabaseError&) {
      // A table that cannot be read leaves the list empty: the grid shows the
      // numbers.
    }
  }

  void KolommenInrichten() {
    if (!tabel_ || !tabel_->Active())
      return;
    const struct {
      const QString& veld;
      const char* kop;
    } koppen[] = {{kSort, "Volgorde"}, {kState, "Status"}, {kType, "Type"}, {kAction, "Actie"}, {kFile, "Bestand"}};
    for (const auto& k : koppen)
      View->SetColumnCaption(k.veld, WoordSnelVertalen(QString::fromUtf8(k.kop)));
    View->SetColumnCaption(kPijl, QStringLiteral(" "));
    View->SetColumnVisible(kId, false);
    View->SetColumnReadOnly(kSort, true);
    // The arrow stands between the status and the type.
    QHeaderView* kop = View->horizontalHeader();
    const int pijl = View->ColumnOfField(kPijl);
    const int status = View->ColumnOfField(kState);
    if (pijl >= 0 && status >= 0 && kop->visualIndex(pijl) != kop->visualIndex(status) + 1) {
      const int van = kop->visualIndex(pijl);
      int naar = kop->visualIndex(status) + 1;
      if (van < naar)
        --naar;
      kop->moveSection(van, naar);
    }
    if (pijl >= 0)
      kop->resizeSection(pijl, kPijlMaat + 8);
    const struct {
      const QString& veld;
      QAbstractItemDelegate* weergave;
    } weergaven[] = {{kState, statusKolom_},
                     {kType, typeKolom_},
                     {kAction, actieKolom_},
                     {kPijl, pijlKolom_},
                     {kFile, bestandKolom_}};
    for (const auto& w : weergaven)
      if (const int c = View->ColumnOfField(w.veld); c >= 0)
        View->setItemDelegateForColumn(c, w.weergave);
  }

  // The action of the row the grid stands on (null for none).
  QVariant HuidigeActie() {
    if (!tabel_ || !tabel_->Active() || (tabel_->State() != dsInsert && tabel_->IsEmpty()))
      return {};
    const TField* actie = tabel_->FindField(kAction);
    return actie && !actie->IsNull() ? actie->AsVariant() : QVariant();
  }

  // The file column is edited (and its button offered) only for the two
  // actions that use a file; another action keeps the stored file.
  void BestandKolomBijwerken() { View->SetColumnReadOnly(kFile, !AutoActieMetBestand(HuidigeActie())); }

  // The file button of the row being edited in the file column.
  void BestandKiezen(QLineEdit* edit) {
    try {
      const QVariant actie = HuidigeActie();
      if (!AutoActieMetBestand(actie))
        return;
      if (tabel_->State() == dsBrowse)
        tabel_->Edit();
      QString bestand;
      if (actie.toInt() == kAutoActieRelatielabel) {
        // A customer label layout, kept by its name alone.
        TBROpenDialog dialoog(GeefMapLabelsCustomers(), ocdtLBL, QString(), false);
        if (!dialoog.Execute(false) || dialoog.fFiles.isEmpty())
          return;
        bestand = QFileInfo(dialoog.fFiles.first()).fileName();
      } else {
        bestand = TMailVersturenOpenenOpslaanDialoog_Kiezen();
        if (bestand.isEmpty())
          return;
      }
      tabel_->FieldByName(kFile).SetAsString(bestand);
      if (edit)
        edit->setText(bestand);
    } catch (...) {
      ApplicationException(std::current_exception());
    }
  }

  // Posts the row being edited; false (the row stays as typed, the reason
  // shown) when it cannot be posted.
  bool RijBewaren() {
    if (!tabel_ || !tabel_->Active())
      return false;
    if (tabel_->State() != dsEdit && tabel_->State() != dsInsert)
      return true;
    try {
      tabel_->Post();
    } catch (const EAbort&) {
      return false;
    } catch (...) {
      ApplicationException(std::current_exception());
      return false;
    }
    return tabel_->State() == dsBrowse;
  }

  void Nieuw() {
    if (!RijBewaren())
      return;
    View->InsertRecord(/*append=*/true);
    View->setFocus(Qt::OtherFocusReason);
  }

  void Verwijderen() {
    if (!tabel_ || !tabel_->Active() || (tabel_->State() != dsInsert && tabel_->IsEmpty()))
      return;
    try {
      // The table's guard asks through the checked delete; "&Nee" keeps the row.
      tabel_->Delete();
    } catch (const EAbort&) {
    } catch (...) {
      ApplicationException(std::current_exception());
    }
    HuidigeRijTonen();
  }

  void Verplaatsen(int richting) {
    if (!DataMod_Ord || !RijBewaren() || tabel_->IsEmpty())
      return;
    try {
      if (richting < 0)
        DataMod_Ord->RecordVolgorde_Omhoog(*tabel_, kId, QString(), QString(), false, kSort, QString());
      else
        DataMod_Ord->RecordVolgorde_Omlaag(*tabel_, kId, QString(), QString(), false, kSort, QString());
    } catch (...) {
      ApplicationException(std::current_exception());
    }
    HuidigeRijTonen();
  }

  // The grid stands on the table's current record again.
  void HuidigeRijTonen() {
    if (!View->Model() || !tabel_ || !tabel_->Active() || tabel_->State() != dsBrowse)
      return;
    const int rij = View->Model()->PlaceCurrent();
    if (rij < 0 || rij >= View->model()->rowCount())
      return;
    const int kolom = View->currentIndex().isValid() ? View->currentIndex().column() : View->ColumnOfField(kState);
    View->setCurrentIndex(View->model()->index(rij, std::max(kolom, 0)));
    View->scrollTo(View->currentIndex());
  }

  TcxGridDBTableView* View = nullptr;
  QPushButton* Button_Nieuw = nullptr;
  QPushButton* Button_Verwijderen = nullptr;
  QPushButton* Button_Omhoog = nullptr;
  QPushButton* Button_Omlaag = nullptr;
  TMBTable* tabel_ = nullptr;
  TWaardeLijst statussen_, typen_, acties_;
  TLookupKolom* statusKolom_ = nullptr;
  TLookupKolom* typeKolom_ = nullptr;
  TLookupKolom* actieKolom_ = nullptr;
  TPijlKolom* pijlKolom_ = nullptr;
  TBestandKolom* bestandKolom_ = nullptr;
};

}  // namespace

std::unique_ptr<TInstellingenPagina> MaakInstellingenAutoActies(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenAutoActies>(omgeving);
}

}  // namespace brevanto
