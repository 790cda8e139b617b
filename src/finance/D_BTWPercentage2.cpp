#include "finance/D_BTWPercentage2.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "finance/U_BTWPerLand.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_DataSetVolger.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_DBLookupEdit.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace brevanto {

namespace {

constexpr int kOngeldigTarief = 32770;
constexpr int kLandenNietBijgewerkt = 32771;
constexpr int kBasistariefNietGezet = 32772;

const QString kBTW = QStringLiteral("BTW-tarieven");
// The size of a country row's ledger number.
constexpr int kGrootboekLengte = 10;

// The ledger number of a country row: chosen from the ledger accounts by
// number, the list showing each number with its description and read a page
// at a time as it scrolls. A country row keeps a number in ten characters:
// longer numbers are not offered, as they could not be stored.
class TGrootboekKeuze : public QStyledItemDelegate {
 public:
  explicit TGrootboekKeuze(QObject* ouder) : QStyledItemDelegate(ouder) {}

  QWidget* createEditor(QWidget* ouder, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* keuze = new TDBLookupEdit(ouder);
    keuze->setObjectName(QStringLiteral("lkpGrootboeknummer"));
    if (DataMod_Ord)
      keuze->SetBron(&DataMod_Ord->EDBDatabase, {QStringLiteral("Grootboeknummers"), QStringLiteral("Nummer"),
                                                 QStringLiteral("Nummer"), QString(),
                                                 QStringLiteral("LENGTH(Nummer) <= ?"), {kGrootboekLengte},
                                                 QStringLiteral("Omschrijving")});
    // A choice is written at once, as typing in the other cells is.
    connect(keuze, &TDBLookupEdit::SleutelGekozen, this, [this, keuze] {
      emit const_cast<TGrootboekKeuze*>(this)->commitData(keuze);
    });
    return keuze;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* keuze = static_cast<TDBLookupEdit*>(editor);
    const QVariant waarde = index.data(Qt::EditRole);
    keuze->SetSleutel(waarde.isNull() || waarde.toString().isEmpty() ? QVariant() : waarde);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    const QVariant sleutel = static_cast<TDBLookupEdit*>(editor)->Sleutel();
    if (sleutel != index.data(Qt::EditRole))
      model->setData(index, sleutel, Qt::EditRole);
  }
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& optie, const QModelIndex&) const override {
    editor->setGeometry(optie.rect);
  }
};

QWidget* Tab(QTabWidget* tabs, const char* naam, const QString& titel) {
  auto* tab = new QWidget(tabs);
  tab->setObjectName(QString::fromLatin1(naam));
  tabs->addTab(tab, titel);
  return tab;
}

QLineEdit* Tekstveld(QWidget* ouder, const char* naam) {
  auto* e = new QLineEdit(ouder);
  e->setObjectName(QString::fromLatin1(naam));
  return e;
}

QString OpScherm(const QString& opgeslagen) {
  const std::optional<Currency> waarde = Currency::TryFromText(opgeslagen);
  if (!waarde)
    return opgeslagen;
  QString tekst = waarde->ToText();
  return tekst.replace(QLatin1Char('.'), UserFormatSettings().DecimalSeparator);
}

}  // namespace

std::optional<Currency> BTWPercentageLezen(const QString& tekst) {
  static const QRegularExpression vorm(QStringLiteral("^\\s*(\\d{1,3})(?:[.,](\\d{0,4}))?\\s*$"));
  const QRegularExpressionMatch m = vorm.match(tekst);
  if (!m.hasMatch())
    return std::nullopt;
  const std::optional<Currency> waarde =
      Currency::TryFromText(m.captured(1) + QLatin1Char('.') + m.captured(2) + QLatin1Char('0'));
  if (!waarde || *waarde > Currency::FromInteger(100))
    return std::nullopt;
  return waarde;
}

TBTWPercentageDialoog2::TBTWPercentageDialoog2(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("BTWPercentageDialoog2"), QStringLiteral("BTW-tarieven"), owner) {
  TDataMod_Ord* dm = DataMod_Ord;
  TabelInstellen(dm ? dm->BTW_Table : nullptr, QStringLiteral("Omschrijving DESC"), QStringLiteral("Grid_BTW"),
                 QStringLiteral("Grid_BTWDBTableView1"), {QStringLiteral("Omschrijving"), QStringLiteral("Hoogte")});
  // The description first, then the rate under the caption the program
  // gives it.
  if (TcxGridDBTableView* view = GridView(); view && view->ColumnOfField(QStringLiteral("Omschrijving")) >= 0) {
    view->SetColumnCaption(QStringLiteral("Hoogte"), QStringLiteral("BTW-tarief"));
    QHeaderView* kop = view->horizontalHeader();
    kop->moveSection(kop->visualIndex(view->ColumnOfField(QStringLiteral("Omschrijving"))), 0);
  }
  // The country rows' ledger numbers are chosen from the ledger accounts.
  TabelGebruiken(dm ? dm->Grootboeknummers_Table : nullptr);
  landen_ = dm ? dm->btwperland_Table : nullptr;
  TabelGebruiken(landen_);
  // The countries of the tariff by their code, for as long as the window
  // shows them.
  if (landen_ && landen_->Active()) {
    vorigeLandenIndexName_ = landen_->IndexName();
    vorigeLandenIndexFieldNames_ = landen_->IndexFieldNames();
    landen_->SetIndexFieldNames(QStringLiteral("btwnaam;iso"));
    landenVolgordeGezet_ = true;
  }

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  tsBasis = Tab(PageControl, "tsBasis", QStringLiteral("Basis"));
  tsPerLand = Tab(PageControl, "tsPerLand", QStringLiteral("Afwijkende tarieven per EU land"));
  tsBoekhouding = Tab(PageControl, "tsBoekhouding", QStringLiteral("Boekhouding"));
  // The tabs of the current tariff go under the list, which takes the
  // window's width: the editors' area beside it stays empty here.
  Grid()->parentWidget()->layout()->addWidget(PageControl);
  if (auto* midden = qobject_cast<QBoxLayout*>(Editors()->parent()))
    midden->setStretchFactor(Editors(), 0);

  auto* basis = new QFormLayout(tsBasis);
  edtOmschrijving = Tekstveld(tsBasis, "edtOmschrijving");
  basis->addRow(QStringLiteral("Omschrijving:"), edtOmschrijving);
  edtHoogte = Tekstveld(tsBasis, "edtHoogte");
  edtHoogte->setMaximumWidth(120);
  auto* hoogte = new QHBoxLayout;
  hoogte->addWidget(edtHoogte);
  auto* procent = new QLabel(QStringLiteral("%"), tsBasis);
  procent->setObjectName(QStringLiteral("lblProcent"));
  hoogte->addWidget(procent);
  hoogte->addStretch(1);
  basis->addRow(QStringLiteral("BTW-tarief:"), hoogte);
  chkBasistarief = new QCheckBox(QStringLiteral("Basistarief"), tsBasis);
  chkBasistarief->setObjectName(QStringLiteral("chkBasistarief"));
  basis->addRow(chkBasistarief);

  auto* perLand = new QVBoxLayout(tsPerLand);
  auto* landCommandos = new QHBoxLayout;
  btnTariefLeegmaken = new QPushButton(QStringLiteral("Tarief leegmaken"), tsPerLand);
  btnTariefLeegmaken->setObjectName(QStringLiteral("btnTariefLeegmaken"));
  btnTariefLeegmaken->setAutoDefault(false);
  landCommandos->addWidget(btnTariefLeegmaken);
  landCommandos->addStretch(1);
  perLand->addLayout(landCommandos);
  Grid_PerLand = new TbrcxGrid(QStringLiteral("Grid_BTWPerLand"), tsPerLand);
  View_PerLand = Grid_PerLand->AddView(QStringLiteral("Grid_BTWPerLandDBTableView1"), landen_);
  if (landen_ && landen_->Active()) {
    const QStringList kolommen{QStringLiteral("iso"), QStringLiteral("hoogte"), QStringLiteral("grootboeknummer"),
                               QStringLiteral("boekhoudcodeverkoop")};
    for (int i = 0; i < landen_->FieldCount(); ++i) {
      const QString veld = landen_->Fields(i).FieldName();
      View_PerLand->SetColumnVisible(veld, kolommen.contains(veld, Qt::CaseInsensitive));
    }
    View_PerLand->SetColumnCaption(QStringLiteral("iso"), QStringLiteral("Land"));
    View_PerLand->SetColumnCaption(QStringLiteral("hoogte"), QStringLiteral("BTW-tarief"));
    View_PerLand->SetColumnCaption(QStringLiteral("grootboeknummer"), QStringLiteral("Grootboeknummer"));
    View_PerLand->SetColumnCaption(QStringLiteral("boekhoudcodeverkoop"), QStringLiteral("Verkoop-boekhoudcode"));
    // Rows come and go only as the EU countries do.
    View_PerLand->Editing = true;
    View_PerLand->AllowInsert = false;
    View_PerLand->AllowDelete = false;
    View_PerLand->SetColumnReadOnly(QStringLiteral("iso"), true);
    if (const int kolom = View_PerLand->ColumnOfField(QStringLiteral("grootboeknummer")); kolom >= 0)
      View_PerLand->setItemDelegateForColumn(kolom, new TGrootboekKeuze(View_PerLand));
  }
  Grid_PerLand->Loaded();
  perLand->addWidget(Grid_PerLand, 1);
  landenStaat_ = std::make_unique<TDataSetVolger>(
      landen_, [this] { btnTariefLeegmaken->setEnabled(landen_ && landen_->Active() && !landen_->IsEmpty()); },
      true);

  auto* boekhouding = new QFormLayout(tsBoekhouding);
  edtBoekhoudcodeVerkoop = Tekstveld(tsBoekhouding, "edtBoekhoudcodeVerkoop");
  boekhouding->addRow(QStringLiteral("Verkoop-boekhoudcode:"), edtBoekhoudcodeVerkoop);

  Velden()->Koppelen(edtOmschrijving, QStringLiteral("Omschrijving"));
  Velden()->Koppelen(edtHoogte, QStringLiteral("Hoogte"), OpScherm, [](const QString& getypt) {
    const std::optional<Currency> waarde = BTWPercentageLezen(getypt);
    return waarde ? waarde->ToText() : getypt;
  });
  Velden()->Koppelen(edtBoekhoudcodeVerkoop, QStringLiteral("BoekhoudcodeVerkoop"));
  connect(chkBasistarief, &QCheckBox::clicked, this, [this](bool aan) { BasistariefZetten(aan); });
  connect(btnTariefLeegmaken, &QPushButton::clicked, this, [this] { LandTariefLeegmaken(); });

  // A tariff's rate is checked whichever road posts it: the commands, the
  // closing, or moving to another tariff in the list.
  if (TMBTable* t = Tabel()) {
    auto vorige = t->BeforePost;
    t->BeforePost = [this, vorige](TDataSet& ds) {
      if (vorige)
        vorige(ds);
      const TField& veld = ds.FieldByName(QStringLiteral("Hoogte"));
      const QString getypt = edtHoogte->text();
      const std::optional<Currency> waarde = BTWPercentageLezen(getypt);
      if (!waarde || veld.IsNull() || veld.AsCurrency() != *waarde) {
        ShowMessageDialog(kBTW, kOngeldigTarief, getypt, QString(), kMsgWaarschuwing);
        Abort();
      }
    };
    vorigeBeforePost_ = std::move(vorige);
  }
  // A country's own rate is a percentage too; empty means the tariff's own.
  if (landen_) {
    auto vorige = landen_->BeforePost;
    landen_->BeforePost = [this, vorige](TDataSet& ds) {
      if (vorige)
        vorige(ds);
      const TField& veld = ds.FieldByName(QStringLiteral("hoogte"));
      if (veld.IsNull())
        return;
      const Currency waarde = veld.AsCurrency();
      if (waarde < Currency() || waarde > Currency::FromInteger(100)) {
        ShowMessageDialog(kBTW, kOngeldigTarief, OpScherm(veld.AsString()), QString(), kMsgWaarschuwing);
        Abort();
      }
    };
    vorigeLandenBeforePost_ = std::move(vorige);
  }

  PageControl->setCurrentWidget(tsBasis);
  PageControl->setTabVisible(PageControl->indexOf(tsPerLand),
                             InstellingNrOphalen(tInstellingNr::AlgAdmin_VATCountriesEU, QString(), false));
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { TabGetoond(); });

  setTabOrder(GridView(), PageControl);
  setTabOrder(PageControl, edtOmschrijving);
  setTabOrder(edtOmschrijving, edtHoogte);
  setTabOrder(edtHoogte, chkBasistarief);
  Bijwerken();
}

TBTWPercentageDialoog2::~TBTWPercentageDialoog2() {
  landenStaat_.reset();
  if (TMBTable* t = Tabel())
    t->BeforePost = vorigeBeforePost_;
  if (landen_) {
    landen_->BeforePost = vorigeLandenBeforePost_;
    if (landenVolgordeGezet_ && landen_->Active()) {
      try {
        if (landen_->State() == dsEdit || landen_->State() == dsInsert)
          landen_->Cancel();
        if (!vorigeLandenIndexFieldNames_.isEmpty())
          landen_->SetIndexFieldNames(vorigeLandenIndexFieldNames_);
        else
          landen_->SetIndexName(vorigeLandenIndexName_);
      } catch (const std::exception&) {
        // The rows keep this window's order; nothing is lost by that.
      }
    }
  }
}

QWidget* TBTWPercentageDialoog2::EersteEditor() const {
  PageControl->setCurrentWidget(tsBasis);
  return edtOmschrijving;
}

bool TBTWPercentageDialoog2::AndereBewaren() {
  return RijBewaren(landen_, /*annuleren=*/false);
}

void TBTWPercentageDialoog2::Bijwerken() {
  if (!PageControl)
    return;  // still being built
  TMBTable* t = Tabel();
  const bool actief = t && t->Active();
  const bool rij = actief && (!t->IsEmpty() || Bewerkt());
  PageControl->setEnabled(rij);
  const bool basis = rij && t->FieldByName(QStringLiteral("Basistarief")).AsBoolean();
  if (chkBasistarief->isChecked() != basis)
    chkBasistarief->setChecked(basis);
  // Another tariff became current while its country rows show: they are
  // brought up to date once the move has settled.
  if (rij && !Bewerkt() && PageControl->currentWidget() == tsPerLand &&
      t->FieldByName(QStringLiteral("Naam")).AsString() != bijgewerkt_ && !bijwerkenGepland_) {
    bijwerkenGepland_ = true;
    QTimer::singleShot(0, this, [this] {
      bijwerkenGepland_ = false;
      if (PageControl->currentWidget() == tsPerLand)
        LandenBijwerken();
    });
  }
}

void TBTWPercentageDialoog2::TabGetoond() {
  if (PageControl->currentWidget() == tsPerLand)
    LandenBijwerken();
}

void TBTWPercentageDialoog2::LandenBijwerken() {
  TMBTable* t = Tabel();
  if (bezig_ || !t || !t->Active() || !landen_ || !landen_->Active())
    return;
  // The rows follow the tariff's stored rate: a pending edit is stored
  // first; one that is refused keeps the user on the tariff's first tab.
  if (Bewerkt() && !Bewaren()) {
    PageControl->setCurrentWidget(tsBasis);
    return;
  }
  if (t->IsEmpty())
    return;
  if (!RijBewaren(landen_, /*annuleren=*/false))
    return;
  bezig_ = true;
  const QString naam = t->FieldByName(QStringLiteral("Naam")).AsString();
  bijgewerkt_ = naam;
  {
    TBusyCursor bezig;
    landen_->DisableControls();
    try {
      BTWPerLandBijwerken(naam);
    } catch (const std::exception& e) {
      ShowMessageDialog(windowTitle(), kLandenNietBijgewerkt, naam, QString::fromUtf8(e.what()), kMsgWaarschuwing);
    }
    try {
      landen_->Refresh();
      landen_->First();
    } catch (const std::exception&) {
      // The rows shown stay as they were; the next showing reads them again.
    }
    landen_->EnableControls();
  }
  bezig_ = false;
}

void TBTWPercentageDialoog2::BasistariefZetten(bool aan) {
  TMBTable* t = Tabel();
  if (!t || !t->Active() || (t->IsEmpty() && !Bewerkt())) {
    Bijwerken();
    return;
  }
  if (!aan) {
    // Unticking changes this tariff only.
    if (t->State() == dsBrowse)
      t->Edit();
    t->FieldByName(QStringLiteral("Basistarief")).SetAsBoolean(false);
    Bewaren();
    Bijwerken();
    return;
  }
  // The tariff as typed is stored first: the mark goes to a stored row.
  if (!Bewaren()) {
    Bijwerken();
    return;
  }
  const QString naam = t->FieldByName(QStringLiteral("Naam")).AsString();
  try {
    brevanto::BasistariefZetten(OpzoekVerbinding(), naam);
  } catch (const std::exception& e) {
    ShowMessageDialog(windowTitle(), kBasistariefNietGezet, QString::fromUtf8(e.what()), QString(), kMsgWaarschuwing);
  }
  // Every tariff's mark may have changed: the list reads them again.
  t->DisableControls();
  try {
    t->Refresh();
    t->Locate(QStringLiteral("Naam"), {naam});
  } catch (const std::exception&) {
    // The list keeps what it showed; the next move reads it again.
  }
  t->EnableControls();
  Bijwerken();
}

void TBTWPercentageDialoog2::LandTariefLeegmaken() {
  if (!landen_ || !landen_->Active() || landen_->IsEmpty())
    return;
  try {
    if (landen_->State() == dsBrowse)
      landen_->Edit();
    landen_->FieldByName(QStringLiteral("hoogte")).Clear();
  } catch (const std::exception& e) {
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    return;
  }
  RijBewaren(landen_, /*annuleren=*/false);
}

}  // namespace brevanto
