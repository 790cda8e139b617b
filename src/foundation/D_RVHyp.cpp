/*
 * Holds two windows for a hyperlink: TfrmRVHyp takes its text and target, TfrmRVHypProps its
 * colours and underlining. The target is one editable field: the user types it, picks an entry of
 * the download folder, or has a button write a link tag into it. The properties window edits its
 * own copy of the look, which TfrmRVHyp passes in from Look and takes back only after OK.
 */
#include "foundation/D_RVHyp.h"

#include <QColorDialog>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "foundation/U_Internationaliseer.h"
#include "platform/ui/U_Presenter.h"
#include "shell/services/U_CentralModule.h"
#include "shopconfig/U_LinkTagKiezen.h"

namespace brevanto {

TfrmRVHypProps::TfrmRVHypProps(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmRVHypProps"));
  setWindowTitle(WoordSnelVertalen(QStringLiteral("Eigenschappen hyperlink")));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(WoordSnelVertalen(QStringLiteral("Normaal"))), 0, 1);
  grid->addWidget(new QLabel(WoordSnelVertalen(QStringLiteral("Onder de muis"))), 0, 2);
  const QStringList rows = {WoordSnelVertalen(QStringLiteral("Tekst")),
                            WoordSnelVertalen(QStringLiteral("Achtergrond")),
                            WoordSnelVertalen(QStringLiteral("Onderstreping"))};
  // Pointers into FLook, in the order of rows. The buttons write through them, so FLook has to
  // remain the same object as long as the window lives.
  QColor* normal[] = {&FLook.color, &FLook.background, &FLook.underlineColor};
  QColor* hover[] = {&FLook.hoverColor, &FLook.hoverBackground, &FLook.hoverUnderlineColor};
  for (int r = 0; r < 3; ++r) {
    grid->addWidget(new QLabel(rows[r]), r + 1, 0);
    grid->addWidget(ColourButton(normal[r], rows[r]), r + 1, 1);
    grid->addWidget(ColourButton(hover[r], rows[r]), r + 1, 2);
  }
  FUnderline = new QComboBox;
  // The order has to match the values of tLinkUnderline, because SetLook and Look cast between the
  // index and the enum.
  FUnderline->addItems({WoordSnelVertalen(QStringLiteral("Altijd onderstrepen")),
                        WoordSnelVertalen(QStringLiteral("Nooit onderstrepen")),
                        WoordSnelVertalen(QStringLiteral("Onderstrepen onder de muis"))});
  grid->addWidget(FUnderline, 4, 0, 1, 3);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(box);
  Refresh();
}

QPushButton* TfrmRVHypProps::ColourButton(QColor* colour, const QString& caption) {
  auto* button = new QPushButton;
  // Keeps Enter from opening the picker while this button has the focus.
  button->setAutoDefault(false);
  button->setMinimumWidth(60);
  button->setAccessibleName(caption);
  FButtons << std::make_pair(button, colour);
  connect(button, &QPushButton::clicked, this, [this, button, colour, caption] {
    // The button stays down while its picker is open.
    button->setDown(true);
    // An unset colour opens the picker on black. Cancel returns an invalid colour, and the old
    // value, set or unset, then stays.
    const QColor chosen = QColorDialog::getColor(colour->isValid() ? *colour : QColor(Qt::black), this, caption);
    button->setDown(false);
    if (chosen.isValid())
      *colour = chosen;
    Refresh();
  });
  return button;
}

// An invalid colour means that none is set: the button then reads "Standaard" and drops its style
// sheet, so it loses an earlier background.
void TfrmRVHypProps::Refresh() {
  for (const auto& [button, colour] : FButtons) {
    button->setText(colour->isValid() ? colour->name() : WoordSnelVertalen(QStringLiteral("Standaard")));
    button->setStyleSheet(colour->isValid() ? QStringLiteral("background-color:%1").arg(colour->name()) : QString());
  }
}

void TfrmRVHypProps::SetLook(const rLinkLook& look) {
  // Assigns into the existing FLook, so the pointers in FButtons stay valid and Refresh shows the
  // new colours.
  FLook = look;
  FUnderline->setCurrentIndex(static_cast<int>(look.underline));
  Refresh();
}

rLinkLook TfrmRVHypProps::Look() const {
  // The colours are current in FLook, but a changed underline choice is only in the combo box and
  // is added to the copy here.
  rLinkLook look = FLook;
  look.underline = static_cast<tLinkUnderline>(FUnderline->currentIndex());
  return look;
}

TfrmRVHyp::TfrmRVHyp(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmRVHyp"));
  setWindowTitle(WoordSnelVertalen(QStringLiteral("Hyperlink invoegen")));
  edtText = new QLineEdit;
  cmbTarget = new QComboBox;
  cmbTarget->setEditable(true);
  // Enter in the field does not add the typed target to the list.
  cmbTarget->setInsertPolicy(QComboBox::NoInsert);
  cmbTarget->setMinimumWidth(320);
  btnArtikel = new QPushButton(WoordSnelVertalen(QStringLiteral("Artikel")));
  btnGroep = new QPushButton(WoordSnelVertalen(QStringLiteral("Artikelgroep")));
  btnContent = new QPushButton(WoordSnelVertalen(QStringLiteral("Content pagina")));
  btnAttributes = new QPushButton(WoordSnelVertalen(QStringLiteral("Eigenschappen...")));
  for (QPushButton* b : {btnArtikel, btnGroep, btnContent, btnAttributes})
    b->setAutoDefault(false);
  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);

  auto* form = new QFormLayout;
  form->addRow(WoordSnelVertalen(QStringLiteral("Tekst:")), edtText);
  form->addRow(WoordSnelVertalen(QStringLiteral("Doel:")), cmbTarget);
  auto* tags = new QHBoxLayout;
  tags->addWidget(btnArtikel);
  tags->addWidget(btnGroep);
  tags->addWidget(btnContent);
  tags->addStretch();
  tags->addWidget(btnAttributes);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(tags);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(edtText, &QLineEdit::textChanged, this, &TfrmRVHyp::UpdateOk);
  connect(cmbTarget, &QComboBox::currentTextChanged, this, &TfrmRVHyp::UpdateOk);
  connect(btnArtikel, &QPushButton::clicked, this, [this] {
    QString nummer, omschrijving;
    // A cancelled choice leaves the target as it was. Number 12 with description Lamp gives
    // {link_article=12|Lamp}, replacing the whole field.
    if (ArtikelLinkTagKiezen(nummer, omschrijving))
      cmbTarget->setCurrentText(QStringLiteral("{link_article=") + nummer + QLatin1Char('|') + omschrijving +
                                QLatin1Char('}'));
  });
  connect(btnGroep, &QPushButton::clicked, this, [this] {
    QString id, naam;
    // An accepted choice without an id also leaves the target alone.
    if (GroepLinkTagKiezen(id, naam) && !id.isEmpty())
      cmbTarget->setCurrentText(QStringLiteral("{link_group=") + id + QLatin1Char('|') + naam + QLatin1Char('}'));
  });
  connect(btnContent, &QPushButton::clicked, this, [this] {
    QString nummer, naam;
    if (ContentLinkTagKiezen(nummer, naam))
      cmbTarget->setCurrentText(QStringLiteral("{link_content=") + nummer + QLatin1Char('|') + naam + QLatin1Char('}'));
  });
  connect(btnAttributes, &QPushButton::clicked, this, [this] {
    TfrmRVHypProps props(this);
    props.SetLook(Look);
    // Look is replaced only after OK, so Cancel drops every change made in the properties window.
    if (Presenter().ShowModalForm(props) == QDialog::Accepted)
      Look = props.Look();
  });
  // Both fields start empty, so OK starts disabled.
  UpdateOk();
}

void TfrmRVHyp::SetText(const QString& text, bool editable) {
  edtText->setText(text);
  edtText->setEnabled(editable);
  // Called directly because enabling or disabling the field emits no textChanged, nor does setting
  // the text it already has.
  UpdateOk();
}

void TfrmRVHyp::UpdateOk() {
  // With a fixed text OK is available even without a target. Otherwise both are needed; Target()
  // is trimmed, so a target of only spaces counts as empty, while a text of only spaces does not.
  const bool ok = !edtText->isEnabled() || (!Target().isEmpty() && !edtText->text().isEmpty());
  buttons->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

void TfrmRVHyp::FillDownloads() {
  // Clearing the list and adding a first entry both change the edit field, so what was entered is
  // kept here and put back last.
  const QString current = cmbTarget->currentText();
  cmbTarget->clear();
  if (CentralModule && !CentralModule->AdminFolder.isEmpty()) {
    // Only list what exists: an administration without the folder has none.
    const QDir folder(CentralModule->AdminFolder_BSlash + QStringLiteral("download"));
    if (folder.exists())
      for (const QString& name :
           QDir(CentralModule->DownloadDir())
               .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        if (!name.startsWith(QLatin1Char('.')))
          cmbTarget->addItem(name);
  }
  cmbTarget->setCurrentText(current);
}

void TfrmRVHyp::showEvent(QShowEvent* event) {
  // Refilled at each show, so files added since the last time appear. The focus then goes to the
  // text, or to the target when the text is fixed.
  FillDownloads();
  QDialog::showEvent(event);
  (edtText->isEnabled() ? static_cast<QWidget*>(edtText) : cmbTarget)->setFocus();
}

}  // namespace brevanto
