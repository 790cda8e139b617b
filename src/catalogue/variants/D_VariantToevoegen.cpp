/*
 * Gathers the fields for one new variant article and passes them on to VariantAanmaken, with
 * amounts still as typed text. Showing the dialog settles which mother article and, with Tag 2,
 * which option-variant row is meant, so Tag has to be set before that. The chosen picture stays in
 * memory together with its format until accept. A caller reads the result from the dialog code,
 * kMrOk or kMrCancel, and from NieuwArtikel.
 */
#include "catalogue/variants/D_VariantToevoegen.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/options/D_OptieToevoegen.h"
#include "catalogue/variants/U_Varianten.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_files.h"
#include "platform/ui/U_IntegerEdit.h"
#include "platform/ui/U_KnoppenRij.h"

namespace brevanto {

TVariantToevoegenDialoog* VariantToevoegenDialoog = nullptr;

TVariantToevoegenDialoog::TVariantToevoegenDialoog(QWidget* owner, int moeder, int optievariant)
    : QDialog(owner), moeder_(moeder), optievariant_(optievariant) {
  setObjectName(QStringLiteral("VariantToevoegenDialoog"));
  setWindowTitle(QStringLiteral("Artikelvariant"));
  const auto edit = [this](const char* naam) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(naam));
    return e;
  };
  Edit_Basisomschrijving = edit("Edit_Basisomschrijving");
  Edit_Basisomschrijving->setReadOnly(true);
  Edit_Basisomschrijving->setFocusPolicy(Qt::NoFocus);
  Edit_Variantomschrijving = edit("Edit_Variantomschrijving");
  Edit_Variantomschrijving->setMinimumWidth(260);
  Edit_Artikelcode = edit("Edit_Artikelcode");
  Edit_Barcode = edit("Edit_Barcode");
  Edit_Verkoopprijs = edit("Edit_Verkoopprijs");
  Edit_Inkoopprijs = edit("Edit_Inkoopprijs");
  Edit_Gewicht = edit("Edit_Gewicht");
  Edit_Voorraad = new TIntegerEdit(this);
  Edit_Voorraad->setObjectName(QStringLiteral("Edit_Voorraad"));
  Image_Afbeelding = new QLabel(this);
  Image_Afbeelding->setObjectName(QStringLiteral("Image_Afbeelding"));
  Image_Afbeelding->setFixedSize(96, 96);
  Image_Afbeelding->setFrameShape(QFrame::StyledPanel);
  Image_Afbeelding->setAlignment(Qt::AlignCenter);
  Button_AfbeeldingNieuw = new QPushButton(QStringLiteral("Nieuw"), this);
  Button_AfbeeldingNieuw->setObjectName(QStringLiteral("Button_AfbeeldingNieuw"));
  Button_AfbeeldingVerwijderen = new QPushButton(QStringLiteral("Verwijderen"), this);
  Button_AfbeeldingVerwijderen->setObjectName(QStringLiteral("Button_AfbeeldingVerwijderen"));
  Button_Accepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button_Accepteren->setObjectName(QStringLiteral("Button_Accepteren"));
  Button_Annuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));
  // QDialog makes its push buttons auto-default, which would let Enter press one of them. Turning
  // that off works together with keyPressEvent, so that Enter in a field cannot accept or cancel
  // half-typed input.
  for (QPushButton* b : {Button_AfbeeldingNieuw, Button_AfbeeldingVerwijderen, Button_Accepteren, Button_Annuleren}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Basisomschrijving:"), Edit_Basisomschrijving);
  form->addRow(QStringLiteral("Variantomschrijving:"), Edit_Variantomschrijving);
  form->addRow(QStringLiteral("Artikelcode:"), Edit_Artikelcode);
  form->addRow(QStringLiteral("Barcode:"), Edit_Barcode);
  form->addRow(QStringLiteral("Verkoopprijs:"), Edit_Verkoopprijs);
  form->addRow(QStringLiteral("Inkoopprijs:"), Edit_Inkoopprijs);
  auto* beeld = new QHBoxLayout;
  beeld->addWidget(Image_Afbeelding);
  auto* beeldKnoppen = new QVBoxLayout;
  beeldKnoppen->addWidget(Button_AfbeeldingNieuw);
  beeldKnoppen->addWidget(Button_AfbeeldingVerwijderen);
  beeldKnoppen->addStretch(1);
  beeld->addLayout(beeldKnoppen);
  beeld->addStretch(1);
  form->addRow(QStringLiteral("Afbeelding:"), beeld);
  form->addRow(QStringLiteral("Gewicht:"), Edit_Gewicht);
  form->addRow(QStringLiteral("Voorraad:"), Edit_Voorraad);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({Button_Annuleren, Button_Accepteren}));

  connect(Button_AfbeeldingNieuw, &QPushButton::clicked, this, &TVariantToevoegenDialoog::Button_AfbeeldingNieuwClick);
  // Removing is setting a null image: the label empties and VariantAanmaken then skips the whole
  // picture step.
  connect(Button_AfbeeldingVerwijderen, &QPushButton::clicked, this, [this] { AfbeeldingZetten({}, {}); });
  connect(Button_Accepteren, &QPushButton::clicked, this, &TVariantToevoegenDialoog::Button_AccepterenClick);
  connect(Button_Annuleren, &QPushButton::clicked, this, &TVariantToevoegenDialoog::reject);
}

// The lookups happen here and not in the constructor because Tag is assigned after construction.
// The base price and description are filled again at each show, while the other typed fields and
// the picture are left as they were.
void TVariantToevoegenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  TMBTable* art = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
  // The number found is kept in moeder_, so a later show of the same dialog stays with that
  // article even when the current record has moved.
  if (moeder_ < 0 && art && art->Active() && !art->IsEmpty()) {
    // The mother's pending edit first: the variant takes its stored values.
    if (art->State() == dsEdit || art->State() == dsInsert)
      art->Post();
    moeder_ = art->FieldByName(QStringLiteral("Nummer")).AsInteger();
  }
  const TDbResult m = OpzoekVerbinding().Execute(
      QStringLiteral("SELECT Omschrijving, Prijs FROM Artikels WHERE Nummer = ?"), {moeder_});
  // Without a row both fields keep their content; a mother that has vanished is reported at
  // accept, when VariantAanmaken throws.
  if (!m.IsEmpty()) {
    Edit_Basisomschrijving->setText(m.rows[0][0].ToText());
    Edit_Verkoopprijs->setText(BedragTonen(m.rows[0][1].ToText()));
  }
  // For an option variant the description is proposed from the stored optietext. The row is looked
  // up by article and number together, so a row number of another article finds nothing.
  if (Tag == 2) {
    TMBTable* ov = DataMod_Ord ? DataMod_Ord->Artikeloptievarianten_Table : nullptr;
    if (optievariant_ < 0 && ov && ov->Active() && !ov->IsEmpty())
      optievariant_ = ov->FieldByName(QStringLiteral("nummer")).AsInteger();
    Edit_Variantomschrijving->setText(
        OpzoekWaarde(QStringLiteral("SELECT optietext FROM artikeloptievarianten2 WHERE artikelnr = ? AND nummer = ?"),
                     {moeder_, optievariant_})
            .ToText());
  }
  // Cleared at each show, so that a cancelled dialog does not report the article of an earlier
  // accept.
  NieuwArtikel = -1;
  Edit_Variantomschrijving->setFocus();
}

// A line edit passes Enter on to its dialog, where it is swallowed here. Other keys reach QDialog,
// whose handling of Escape ends in reject below.
void TVariantToevoegenDialoog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The full picture is kept for storing and the label gets a scaled copy: 400 x 200 pixels is shown
// as 96 x 48. Image and format are set together because VariantAanmaken picks the file extension
// from the format.
void TVariantToevoegenDialoog::AfbeeldingZetten(const QImage& beeld, const QByteArray& formaat) {
  beeld_ = beeld;
  formaat_ = formaat;
  Image_Afbeelding->setPixmap(
      beeld.isNull()
          ? QPixmap()
          : QPixmap::fromImage(beeld.scaled(Image_Afbeelding->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TVariantToevoegenDialoog::Button_AfbeeldingNieuwClick() {
  TBROpenDialog kies(QString(), ocdtPictureDefault, QString(), false);
  if (!kies.Execute(false))
    return;
  const QString bestand = ExpandCompanyFolderMacro(kies.fFileName);
  QImageReader lezer(bestand);
  // The content decides, so a PNG that carries a .jpg name is still read and remembered as PNG.
  lezer.setDecideFormatFromContent(true);
  // A picture past the reader's allocation limit or damaged loads as nothing.
  const QByteArray formaat = lezer.format();
  // The format is asked for before this read, because QImageReader can return an empty format once
  // the image has been read.
  const QImage beeld = lezer.read();
  if (beeld.isNull()) {
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1,
                      lezer.errorString().isEmpty() ? bestand : bestand + QStringLiteral(": ") + lezer.errorString());
    return;
  }
  AfbeeldingZetten(beeld, formaat);
}

// Accepting has three outcomes: an exception or a description that is too long leaves the dialog
// open with its input, and success closes it. Stock text that is empty or no number becomes 0, for
// which no stock mutation is made.
void TVariantToevoegenDialoog::Button_AccepterenClick() {
  rNieuweVariant v;
  v.moeder = moeder_;
  v.variantOmschrijving = Edit_Variantomschrijving->text();
  v.artikelcode = Edit_Artikelcode->text();
  v.barcode = Edit_Barcode->text();
  v.prijs = Edit_Verkoopprijs->text();
  v.inkoopprijs = Edit_Inkoopprijs->text();
  v.gewicht = Edit_Gewicht->text();
  v.voorraad = Edit_Voorraad->text().toInt();
  // -1 makes VariantAanmaken link through Artikelvarianten instead of filling an option-variant
  // row.
  v.optievariantNummer = Tag == 2 ? optievariant_ : -1;
  v.afbeelding = beeld_;
  v.afbeeldingFormaat = formaat_;
  rVariantUitkomst u;
  try {
    TBusyCursor busy;
    u = VariantAanmaken(OpzoekVerbinding(), v);
  } catch (const std::exception& e) {
    // Nothing was made; the dialog stays with what was typed.
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    return;
  }
  // Too long a description comes back as a count and not as an exception; nothing was written, so
  // the user can shorten the text by that number of characters and accept again.
  if (u.teVeel > 0) {
    ShowMessageDialog(QString(), 31260, QString::number(u.teVeel), QString(), kMsgWaarschuwing, 31261);
    return;
  }
  NieuwArtikel = u.artikel;
  // The rows were written outside these datasets, which show them after a refresh. A closed table
  // is left closed.
  if (DataMod_Ord) {
    if (DataMod_Ord->Artikelvarianten_Table->Active())
      DataMod_Ord->Artikelvarianten_Table->Refresh();
    if (DataMod_Ord->Artikeloptievarianten_Table->Active())
      DataMod_Ord->Artikeloptievarianten_Table->Refresh();
  }
  done(kMrOk);
}

// Escape and the window's close button also arrive here through QDialog, so they give the same
// kMrCancel as the button.
void TVariantToevoegenDialoog::reject() {
  done(kMrCancel);
}

}  // namespace brevanto
