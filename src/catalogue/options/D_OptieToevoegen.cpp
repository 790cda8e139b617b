/*
 * Edits one option line or date entry through a form bound to a dataset row. Opbouwen creates the
 * controls, hides what the mode and the article's flags rule out, and binds the rest through
 * TDataControls. The mode globals are read while the form is built and one of them again on
 * accepting, so they must be set before construction and stay set until the dialog closes.
 * Accepting posts the row; reject goes through done, which cancels what is still pending.
 */
#include "catalogue/options/D_OptieToevoegen.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/D_ArtikelSelecteren.h"
#include "catalogue/U_CatalogusVensters.h"
#include "catalogue/variants/U_Varianten.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_KnoppenRij.h"

namespace brevanto {

bool OptieDialoogDatumModus = false;
bool OptieDialoogOptievariantModus = false;

namespace {
// True while the row has unposted work. Null counts as not edited, so callers can pass regels_
// unchecked.
bool Bewerkt(const TDataSet* ds) {
  return ds && (ds->State() == dsEdit || ds->State() == dsInsert);
}
}  // namespace

// Text that does not parse as an amount shows as an empty edit. Otherwise only the decimal point
// is replaced by the locale's own: with a decimal comma, 12.5 becomes 12,5, and no grouping is
// added here.
QString BedragTonen(const QString& opgeslagen) {
  const std::optional<Currency> c = Currency::TryFromText(opgeslagen);
  if (!c)
    return {};
  QString t = c->ToText();
  t.replace(QLatin1Char('.'), QLocale().decimalPoint());
  return t;
}

// Blank input is stored as empty text and not as an amount, so a cleared edit stays distinct from
// a typed 0. BedragUitInvoer reads the rest.
QString BedragOpslaan(const QString& getypt) {
  if (getypt.trimmed().isEmpty())
    return {};
  return BedragUitInvoer(getypt).ToText();
}

// The checks run in order: without a data module, or with its article table closed, both flags are
// false and no field is read. The price flag needs both article fields, so a set
// optiesalsarikelinverprijsv counts for nothing while optiesalsarikelinverkoop is off.
TOptieToevoegenDialoog::TOptieToevoegenDialoog(TDataSet* regels, QWidget* owner)
    : TOptieToevoegenDialoog(
          regels,
          DataMod_Ord && DataMod_Ord->Artikels_Table->Active() &&
              DataMod_Ord->Artikels_Table->FieldByName(QStringLiteral("optiesalsarikelinverkoop")).AsBoolean(),
          DataMod_Ord && DataMod_Ord->Artikels_Table->Active() &&
              DataMod_Ord->Artikels_Table->FieldByName(QStringLiteral("optiesalsarikelinverkoop")).AsBoolean() &&
              DataMod_Ord->Artikels_Table->FieldByName(QStringLiteral("optiesalsarikelinverprijsv")).AsBoolean(),
          owner) {}

// The two flags are combined again here because callers may pass them separately. regels_ and
// prijsVolgtArtikel_ have to be set before Opbouwen runs, since it reads both.
TOptieToevoegenDialoog::TOptieToevoegenDialoog(TDataSet* regels, bool optiesAlsArtikel, bool prijsVolgtArtikel,
                                               QWidget* owner)
    : QDialog(owner), regels_(regels), prijsVolgtArtikel_(optiesAlsArtikel && prijsVolgtArtikel) {
  setObjectName(QStringLiteral("OptieToevoegenDialoog"));
  Opbouwen(optiesAlsArtikel);
}

void TOptieToevoegenDialoog::Opbouwen(bool optiesAlsArtikel) {
  setWindowTitle(OptieDialoogDatumModus ? WoordSnelVertalen(QStringLiteral("Datum")) : QStringLiteral("Optie"));
  const auto regel = [this](const char* naam, const char* caption, QLabel*& label, QLineEdit*& edit) {
    label = new QLabel(QString::fromUtf8(caption), this);
    edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(naam));
    label->setBuddy(edit);
  };
  regel("Edit_Omschrijving", "Omschrijving:", Label_Omschrijving, Edit_Omschrijving);
  Edit_Omschrijving->setMinimumWidth(260);
  regel("Edit_Meerprijs", "Meerprijs:", Label_Meerprijs, Edit_Meerprijs);
  regel("Edit_Eenmalig", "Eenmalige meerprijs:", Label_Eenmalig, Edit_Eenmalig);
  regel("Edit_Inkoopprijs", "Inkoopprijs:", Label_Inkoopprijs, Edit_Inkoopprijs);
  regel("Edit_Gewicht", "Gewicht:", Label_Gewicht, Edit_Gewicht);
  Label_VerwerkenAls = new QLabel(QStringLiteral("Verwerken als:"), this);
  Label_VerwerkArtikel = new QLabel(this);
  Label_VerwerkArtikel->setObjectName(QStringLiteral("Label_VerwerkArtikel"));
  Label_VerwerkArtikel->setMinimumWidth(160);
  Button_ArtikelSelecteren = new QPushButton(QStringLiteral("Artikel selecteren"), this);
  Button_ArtikelSelecteren->setObjectName(QStringLiteral("Button_ArtikelSelecteren"));
  Button_VerwerkenVerwijderen = new QPushButton(QStringLiteral("Verwijderen"), this);
  Button_VerwerkenVerwijderen->setObjectName(QStringLiteral("Button_VerwerkenVerwijderen"));
  Label_Popup = new QLabel(QStringLiteral("Popup bericht:"), this);
  Memo_Popup = new QPlainTextEdit(this);
  Memo_Popup->setObjectName(QStringLiteral("Memo_Popup"));
  Memo_Popup->setTabChangesFocus(true);
  Memo_Popup->setMinimumHeight(60);
  Label_Popup->setBuddy(Memo_Popup);
  Button_PopupInfo = new QPushButton(QStringLiteral("?"), this);
  Button_PopupInfo->setObjectName(QStringLiteral("Button_PopupInfo"));
  Button_Accepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button_Accepteren->setObjectName(QStringLiteral("Button_Accepteren"));
  Button_Annuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));
  // No button is the default: Enter in a field neither accepts nor closes.
  for (QPushButton* b :
       {Button_ArtikelSelecteren, Button_VerwerkenVerwijderen, Button_PopupInfo, Button_Accepteren, Button_Annuleren}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }

  auto* form = new QFormLayout;
  form->addRow(Label_Omschrijving, Edit_Omschrijving);
  form->addRow(Label_Meerprijs, Edit_Meerprijs);
  form->addRow(Label_Eenmalig, Edit_Eenmalig);
  form->addRow(Label_Inkoopprijs, Edit_Inkoopprijs);
  form->addRow(Label_Gewicht, Edit_Gewicht);
  auto* verwerk = new QHBoxLayout;
  verwerk->addWidget(Label_VerwerkArtikel, 1);
  verwerk->addWidget(Button_ArtikelSelecteren);
  verwerk->addWidget(Button_VerwerkenVerwijderen);
  form->addRow(Label_VerwerkenAls, verwerk);
  auto* popup = new QHBoxLayout;
  popup->addWidget(Memo_Popup, 1);
  popup->addWidget(Button_PopupInfo, 0, Qt::AlignTop);
  form->addRow(Label_Popup, popup);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({Button_Annuleren, Button_Accepteren}));

  // Step by step as the modes say: the one-off surcharge hidden first, the
  // processing article only where options are processed as articles.
  Label_Eenmalig->hide();
  Edit_Eenmalig->hide();
  // These follow the article's setting first; the text-only branch further down hides them again
  // whatever the setting is, so it has to come later.
  for (QWidget* w :
       {static_cast<QWidget*>(Label_VerwerkenAls), static_cast<QWidget*>(Label_VerwerkArtikel),
        static_cast<QWidget*>(Button_ArtikelSelecteren), static_cast<QWidget*>(Button_VerwerkenVerwijderen)})
    w->setVisible(optiesAlsArtikel);

  velden_ = new TDataControls(regels_, this);
  const bool alleenTekst = OptieDialoogDatumModus || OptieDialoogOptievariantModus;
  // A date entry keeps its text in another field than an option line does. This binding is made in
  // every mode; the others follow only in normal mode.
  velden_->Koppelen(Edit_Omschrijving,
                    OptieDialoogDatumModus ? QStringLiteral("Omschrijving") : QStringLiteral("Optie"));
  // In the text-only modes the other controls stay unbound as well as hidden, so nothing in them
  // can reach the row.
  if (alleenTekst) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             Label_Meerprijs, Edit_Meerprijs, Label_Eenmalig, Edit_Eenmalig, Label_Inkoopprijs, Edit_Inkoopprijs,
             Label_Gewicht, Edit_Gewicht, Label_VerwerkenAls, Label_VerwerkArtikel, Button_ArtikelSelecteren,
             Button_VerwerkenVerwijderen, Label_Popup, Memo_Popup, Button_PopupInfo})
      w->hide();
  } else {
    // BedragTonen and BedragOpslaan are the two directions of one conversion: field text to edit,
    // edit back to field. The weight uses the same pair.
    velden_->Koppelen(Edit_Meerprijs, QStringLiteral("Prijs"), BedragTonen, BedragOpslaan);
    velden_->Koppelen(Edit_Eenmalig, QStringLiteral("eenmaligemeerprijs"), BedragTonen, BedragOpslaan);
    velden_->Koppelen(Edit_Inkoopprijs, QStringLiteral("Inkoopprijs"), BedragTonen, BedragOpslaan);
    velden_->Koppelen(Edit_Gewicht, QStringLiteral("gewicht"), BedragTonen, BedragOpslaan);
    velden_->Koppelen(Memo_Popup, QStringLiteral("popupbericht"));
    // This also brings back the one-off surcharge hidden earlier, unless the option's prices
    // follow the processing article.
    const bool bedragen = !prijsVolgtArtikel_;
    for (QWidget* w : {static_cast<QWidget*>(Label_Meerprijs), static_cast<QWidget*>(Edit_Meerprijs),
                       static_cast<QWidget*>(Label_Eenmalig), static_cast<QWidget*>(Edit_Eenmalig),
                       static_cast<QWidget*>(Label_Inkoopprijs), static_cast<QWidget*>(Edit_Inkoopprijs)})
      w->setVisible(bedragen);
    // Keeps the description label in step with the row, because the label itself is not bound to a
    // field.
    velden_->NaVernieuwen = [this] { VerwerkArtikelTonen(); };
  }
  setTabOrder(Edit_Omschrijving, Edit_Meerprijs);
  setTabOrder(Edit_Meerprijs, Edit_Eenmalig);
  setTabOrder(Edit_Eenmalig, Edit_Inkoopprijs);
  setTabOrder(Edit_Inkoopprijs, Edit_Gewicht);
  setTabOrder(Edit_Gewicht, Button_ArtikelSelecteren);
  setTabOrder(Button_ArtikelSelecteren, Button_VerwerkenVerwijderen);
  setTabOrder(Button_VerwerkenVerwijderen, Memo_Popup);
  setTabOrder(Memo_Popup, Button_PopupInfo);
  setTabOrder(Button_PopupInfo, Button_Annuleren);
  setTabOrder(Button_Annuleren, Button_Accepteren);

  connect(Button_Accepteren, &QPushButton::clicked, this, &TOptieToevoegenDialoog::Button_AccepterenClick);
  connect(Button_Annuleren, &QPushButton::clicked, this, &TOptieToevoegenDialoog::reject);
  connect(Button_ArtikelSelecteren, &QPushButton::clicked, this,
          &TOptieToevoegenDialoog::Button_ArtikelSelecterenClick);
  connect(Button_VerwerkenVerwijderen, &QPushButton::clicked, this,
          &TOptieToevoegenDialoog::Button_VerwerkenVerwijderenClick);
  connect(Button_PopupInfo, &QPushButton::clicked, this, &TOptieToevoegenDialoog::Button_PopupInfoClick);
  VerwerkArtikelTonen();
}

void TOptieToevoegenDialoog::VerwerkArtikelTonen() {
  // Only the one article, read by its key: never a list of all articles.
  QString tekst;
  // The field is looked up with FindField first because a table bound here may lack it. A null
  // number leaves the label empty and saves the query.
  if (regels_ && regels_->Active() && regels_->FindField(QStringLiteral("verwerkartikelnr"))) {
    const TField& nr = regels_->FieldByName(QStringLiteral("verwerkartikelnr"));
    if (!nr.IsNull())
      tekst =
          OpzoekWaarde(QStringLiteral("SELECT Omschrijving FROM Artikels WHERE Nummer = ?"), {nr.AsInteger()}).ToText();
  }
  Label_VerwerkArtikel->setText(tekst);
}

void TOptieToevoegenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Edit_Omschrijving->setFocus();
  Edit_Omschrijving->selectAll();
}

void TOptieToevoegenDialoog::keyPressEvent(QKeyEvent* event) {
  // Enter from either key block is accepted and stops here. Other keys go on to QDialog, where
  // Escape calls reject and so cancels the row.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TOptieToevoegenDialoog::Button_ArtikelSelecterenClick() {
  const rArtikelKeuze keuze = ArtikelKiezen();
  if (!keuze.Gekozen() || !regels_)
    return;
  // The row may not be in edit state at this moment, so it is put there before the field is set.
  // The new number stays pending until accepting posts it, and cancelling takes it back.
  if (!Bewerkt(regels_))
    regels_->Edit();
  regels_->FieldByName(QStringLiteral("verwerkartikelnr")).SetAsInteger(keuze.artikelnr);
  VerwerkArtikelTonen();
}

void TOptieToevoegenDialoog::Button_VerwerkenVerwijderenClick() {
  if (!regels_)
    return;
  if (!Bewerkt(regels_))
    regels_->Edit();
  // Clear leaves the field null, which VerwerkArtikelTonen shows as an empty label.
  regels_->FieldByName(QStringLiteral("verwerkartikelnr")).Clear();
  VerwerkArtikelTonen();
}

void TOptieToevoegenDialoog::Button_PopupInfoClick() {
  ShowMessageDialog(windowTitle(), 30955, QString(), QString(), kMsgInformatie);
}

void TOptieToevoegenDialoog::Button_AccepterenClick() {
  if (Bewerkt(regels_)) {
    // The amounts were hidden because they follow the processing article, so old values are
    // emptied before the post. A date entry is left alone, and fields the table lacks are skipped.
    if (!OptieDialoogDatumModus && prijsVolgtArtikel_)
      for (const char* veld : {"Prijs", "eenmaligemeerprijs", "Inkoopprijs"})
        if (TField* f = regels_->FindField(QLatin1String(veld)))
          f->Clear();
    regels_->Post();
    // A post the record rules refused leaves the row in edit: the dialog stays.
    if (Bewerkt(regels_))
      return;
  }
  // Reached with nothing pending, either posted or never edited, so the base version can be called
  // directly.
  QDialog::done(kMrOk);
}

// Escape and the window's close button arrive here too; done then cancels the row.
void TOptieToevoegenDialoog::reject() {
  done(kMrCancel);
}

void TOptieToevoegenDialoog::done(int r) {
  // Closing in any way discards what is still unposted.
  if (Bewerkt(regels_))
    regels_->Cancel();
  QDialog::done(r);
}

}  // namespace brevanto
