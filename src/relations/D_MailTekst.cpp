/*
 * One dialog that loads a mail template into the mail window, saves the mail's text as a template
 * or only picks a template's name, depending on the DialogType that the caller sets before showing
 * it. Showing it adapts the captions and reads the folder; the button and a double click then both
 * end in OpenenOpslaan. Text travels between the file and the mail window that Venster returns, as
 * .txt for plain and .rvf for formatted text. A name is checked by MailTekstNaamToegestaan before
 * a file is read or written, so that it cannot carry a path.
 */
#include "relations/D_MailTekst.h"

#include "data/administrations/U_Mappen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_System.h"
#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_RichText.h"
#include "platform/ui/U_KnoppenRij.h"
#include "platform/ui/U_RegWdwState.h"
#include "relations/U_MailTekstVenster.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

// The mail window that is used when no AlternativeSendDialog is set; see Venster.
IMailTekstVenster* MailTekstVenster = nullptr;
// The result of the selecting mode. It is still empty after a cancel, because the constructor
// clears it.
QString GeselecteerdMailSjabloon;
TMailVersturenOpenenOpslaanDialoog* MailVersturenOpenenOpslaanDialoog = nullptr;

namespace {

// Both extensions are four characters long, and BestandOpenen relies on that when it cuts them off
// to get the subject.
const QString kTxt = QStringLiteral(".txt");
const QString kRvf = QStringLiteral(".rvf");

// The longest file name the file systems the program runs on keep, in bytes.
constexpr qsizetype kLangsteNaamBytes = 255;

// Shows why a typed name was refused.
void NaamGeweigerd(const QString& titel, const QString& naam) {
  ShowMessageDialog(titel, 32000, naam, QString(), kMsgWaarschuwing);
}

}  // namespace

bool MailTekstNaamToegestaan(const QString& naam) {
  // A name of spaces before its extension is no name either.
  const qsizetype punt = naam.lastIndexOf(QLatin1Char('.'));
  // "  .txt" is refused because only spaces precede the point. In ".txt" the point is at position
  // 0, so the first test sees the whole name and the second one refuses it.
  if ((punt > 0 ? naam.left(punt) : naam).trimmed().isEmpty() || naam.startsWith(QLatin1Char('.')))
    return false;
  // Both kinds of slash are refused on every platform, and two points in a row anywhere, so
  // "a..b.txt" is no valid name either.
  if (naam.contains(QLatin1Char('/')) || naam.contains(QLatin1Char('\\')) || naam.contains(QLatin1String("..")))
    return false;
  for (const QChar c : naam)
    if (c.unicode() < 0x20)
      return false;
  // Counted in UTF-8 bytes and not in characters: an "é" takes two. With ".txt" behind it, a name
  // of 251 plain letters just fits.
  return naam.toUtf8().size() <= kLangsteNaamBytes;
}

TMailVersturenOpenenOpslaanDialoog::TMailVersturenOpenenOpslaanDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("MailVersturenOpenenOpslaanDialoog"));
  setWindowTitle(QStringLiteral("Openen"));
  new TPJRegWdwState(this);
  GeselecteerdMailSjabloon.clear();
  // Asked once, here. Listing, opening and saving all use this same folder.
  EMailSjabloonMap = GeefMapEmailtemplates();

  ShellListView1 = new QListWidget(this);
  ShellListView1->setObjectName(QStringLiteral("ShellListView1"));
  ShellListView1->setViewMode(QListView::ListMode);
  ShellListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  Label_Bestandsnaam = new QLabel(QStringLiteral("Bestandsnaam:"), this);
  Label_Bestandsnaam->setObjectName(QStringLiteral("Label_Bestandsnaam"));
  Edit_BestandsNaam = new QLineEdit(this);
  Edit_BestandsNaam->setObjectName(QStringLiteral("Edit_BestandsNaam"));
  Label_Bestandsnaam->setBuddy(Edit_BestandsNaam);
  Button_OpenenOpslaan = new QPushButton(QStringLiteral("&Openen"), this);
  Button_OpenenOpslaan->setObjectName(QStringLiteral("Button_OpenenOpslaan"));
  // Enter in the name edit presses this button.
  Button_OpenenOpslaan->setDefault(true);
  Button_Annuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));
  Button_Annuleren->setAutoDefault(false);

  auto* naamRij = new QHBoxLayout;
  naamRij->addWidget(Label_Bestandsnaam);
  naamRij->addWidget(Edit_BestandsNaam, 1);
  auto* kolom = new QVBoxLayout(this);
  kolom->addWidget(ShellListView1, 1);
  kolom->addLayout(naamRij);
  kolom->addLayout(KnoppenRij({Button_OpenenOpslaan, Button_Annuleren}));
  setTabOrder(Edit_BestandsNaam, Button_OpenenOpslaan);
  setTabOrder(Button_OpenenOpslaan, Button_Annuleren);
  setTabOrder(Button_Annuleren, ShellListView1);
  setMinimumSize(360, 260);

  // Also follows the arrow keys. The item is null when there is no current one any more, and the
  // typed name is then kept.
  connect(ShellListView1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item, QListWidgetItem*) {
    if (item)
      Edit_BestandsNaam->setText(item->text());
  });
  // Clicking the item that is already current gives no change signal. This puts its name back
  // after something else was typed.
  connect(ShellListView1, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Edit_BestandsNaam->setText(item->text()); });
  connect(ShellListView1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    Edit_BestandsNaam->setText(item->text());
    Button_OpenenOpslaan->click();
  });
  connect(Button_OpenenOpslaan, &QPushButton::clicked, this, [this] { OpenenOpslaan(); });
  connect(Button_Annuleren, &QPushButton::clicked, this, &QDialog::reject);
}

// The alternative window goes first when there is one. Both can be null, so callers test the
// result.
IMailTekstVenster* TMailVersturenOpenenOpslaanDialoog::Venster() const {
  return AlternativeSendDialog ? AlternativeSendDialog : MailTekstVenster;
}

void TMailVersturenOpenenOpslaanDialoog::showEvent(QShowEvent* event) {
  // The caller sets the mode after the window was made and translated.
  switch (DialogType) {
    case mvooOpenen:
      setWindowTitle(WoordSnelVertalen(QStringLiteral("Openen")));
      Button_OpenenOpslaan->setText(WoordSnelVertalen(QStringLiteral("&Openen")));
      break;
    case mvooOpslaan:
      setWindowTitle(WoordSnelVertalen(QStringLiteral("Opslaan")));
      Button_OpenenOpslaan->setText(WoordSnelVertalen(QStringLiteral("Op&slaan")));
      // The mail's subject is proposed as the file name. BestandOpenen does the reverse and makes
      // the name the subject.
      if (IMailTekstVenster* venster = Venster())
        Edit_BestandsNaam->setText(venster->Onderwerp());
      break;
    case mvooSelecteren:
      setWindowTitle(WoordSnelVertalen(QStringLiteral("Selecteren")));
      Button_OpenenOpslaan->setText(WoordSnelVertalen(QStringLiteral("&Selecteren")));
      break;
  }
  LijstVullen();
  QDialog::showEvent(event);
  // With everything selected, the first key typed replaces the proposed name.
  Edit_BestandsNaam->setFocus();
  Edit_BestandsNaam->selectAll();
}

void TMailVersturenOpenenOpslaanDialoog::LijstVullen() {
  // The edit keeps what the mode put there: filling the list selects nothing.
  const QSignalBlocker stil(ShellListView1);
  ShellListView1->clear();
  const QDir map(EMailSjabloonMap);
  // Read again each time the dialog is shown, sorted by name without regard to case.
  const QStringList bestanden = map.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  ShellListView1->addItems(bestanden);
}

// True lets OpenenOpslaan close the dialog, false keeps it open for another choice.
bool TMailVersturenOpenenOpslaanDialoog::BestandOpenen(const QString& BestandsNaam) {
  const bool txt = BestandsNaam.endsWith(kTxt);
  const bool rvf = BestandsNaam.endsWith(kRvf);
  if (!txt && !rvf)
    return true;
  IMailTekstVenster* venster = Venster();
  if (!venster)
    return false;
  if (!MailTekstNaamToegestaan(BestandsNaam)) {
    NaamGeweigerd(windowTitle(), BestandsNaam);
    return false;
  }
  const QString pad = QDir(EMailSjabloonMap).filePath(BestandsNaam);
  // "Groet.txt" has nine characters, so the first five remain: "Groet".
  const QString onderwerp = BestandsNaam.left(BestandsNaam.size() - 4);
  if (txt) {
    QString tekst;
    // The file is read completely before the mail window is touched, so a failed read leaves the
    // mail as it was.
    try {
      tekst = LoadTextAutoDetect(pad);
    } catch (const EFileError& fout) {
      ShowMessageDialog(windowTitle(), 32002, BestandsNaam, fout.Reason(), kMsgWaarschuwing);
      return false;
    }
    // The lines as they were saved: the line break after the last one is no
    // empty line of the text.
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Comes after the pairs, or each "\r\n" would become two line breaks. "a\r\nb\r\n" turns into
    // "a\nb\n", and dropping the last break gives "a\nb".
    tekst.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (tekst.endsWith(QLatin1Char('\n')))
      tekst.chop(1);
    venster->ZetBerichtIndeling(IMailTekstVenster::kPlatteTekst);
    venster->ZetPlatteTekst(tekst);
    venster->ZetOnderwerp(onderwerp);
    return true;
  }
  // Read once on the side first, so that a file that is no RTF leaves the
  // mail window's body as it was.
  TRichDocument proef;
  switch (LoadRichTextFile(pad, proef)) {
    case tRichFileLoad::rflMissing:
      ShowMessageDialog(windowTitle(), 32002, BestandsNaam, WoordSnelVertalen(QStringLiteral("Bestand niet gevonden")),
                        kMsgWaarschuwing);
      return false;
    case tRichFileLoad::rflUnreadable:
      ShowMessageDialog(windowTitle(), 32001, BestandsNaam, QString(), kMsgWaarschuwing);
      return false;
    case tRichFileLoad::rflLoaded:
      break;
  }
  // The mail window is switched to formatted text only now that the trial read has succeeded.
  venster->ZetBerichtIndeling(IMailTekstVenster::kOpgemaakt);
  // This second read goes straight into the mail window's own document.
  if (LoadRichTextFile(pad, venster->OpgemaakteTekst()) != tRichFileLoad::rflLoaded) {
    // Changed between the two reads.
    venster->OpgemaakteTekstOpmaken();
    ShowMessageDialog(windowTitle(), 32001, BestandsNaam, QString(), kMsgWaarschuwing);
    return false;
  }
  venster->OpgemaakteTekstOpmaken();
  venster->ZetOnderwerp(onderwerp);
  return true;
}

void TMailVersturenOpenenOpslaanDialoog::OpenenOpslaan() {
  switch (DialogType) {
    case mvooOpenen:
      if (BestandOpenen(Edit_BestandsNaam->text()))
        accept();
      break;
    case mvooOpslaan:
      Opslaan();
      break;
    case mvooSelecteren:
      // Nothing is read in this mode; the name alone is handed to the caller.
      GeselecteerdMailSjabloon = Edit_BestandsNaam->text();
      accept();
      break;
  }
}

void TMailVersturenOpenenOpslaanDialoog::Opslaan() {
  IMailTekstVenster* venster = Venster();
  // The active tab of the mail window decides what is saved and with which extension.
  const bool opgemaakt = venster && venster->OpgemaakteTabActief();
  const QString extensie = opgemaakt ? kRvf : kTxt;
  QString naam = Edit_BestandsNaam->text();
  // "Groet" becomes "Groet.txt" for plain text. Another extension is kept as part of the name, so
  // "Groet.rvf" then becomes "Groet.rvf.txt".
  if (!naam.endsWith(extensie))
    naam += extensie;
  // Only a name inside the folder: nothing is written anywhere else.
  if (!MailTekstNaamToegestaan(naam)) {
    NaamGeweigerd(windowTitle(), naam);
    Edit_BestandsNaam->setFocus();
    return;
  }
  const QString pad = QDir(EMailSjabloonMap).filePath(naam);
  // Any answer but yes returns to the dialog, where another name can be given.
  if (QFileInfo::exists(pad) && ShowMessageDialog(windowTitle(), 5008, naam, QString(), kMsgJaNee) != kMrYes)
    return;
  if (venster) {
    if (opgemaakt) {
      QString fout;
      if (!SaveRichTextFile(venster->OpgemaakteTekst(), pad, &fout))
        ShowMessageDialog(windowTitle(), 31160, naam, fout, kMsgWaarschuwing);
    } else {
      QString tekst = venster->PlatteTekst();
      // Leaves single line feeds only, so that no line keeps a carriage return at its end after
      // the split.
      tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      try {
        SaveTextAsUTF8(tekst.split(QLatin1Char('\n')), pad, QStringConverter::Utf8, /*writeBOM=*/true);
      } catch (const EFileError& fout) {
        // Nothing was written: the window stays open for another name.
        ShowMessageDialog(windowTitle(), 31160, naam, fout.Reason(), kMsgWaarschuwing);
        return;
      }
    }
  }
  accept();
}

}  // namespace brevanto
