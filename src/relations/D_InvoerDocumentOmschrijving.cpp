/*
 * Lets a user type, print and accept a short text in a modal window, and holds the rules for which
 * text is acceptable and how it is trimmed. DocumentOmschrijvingVragen creates the window, fills
 * the memo, runs the window and reads the memo back whatever button closed it, so the memo alone
 * carries the text. Accepting therefore writes the trimmed text into the memo before closing, and
 * cancelling empties it. Printing takes the memo as it stands, untrimmed, and leaves the window
 * open.
 */
#include "relations/D_InvoerDocumentOmschrijving.h"

#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_KnoppenRij.h"
#include "platform/ui/U_RegWdwState.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace brevanto {

namespace {

// CRLF is folded first: replacing the single CRs first would turn each CRLF into two line ends and
// add blank lines. An empty text gives a list with one empty line.
QStringList Regels(const QString& tekst) {
  QString t = tekst;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t.split(QLatin1Char('\n'));
}

}  // namespace

bool NotitieAccepteerbaar(const QString& tekst) {
  for (const QString& regel : Regels(tekst))
    if (!regel.trimmed().isEmpty())
      return true;
  return false;
}

// Blank lines go from both ends only: "\n a\n\nb\n " becomes " a\n\nb", with the indent of the
// first kept line intact. A text of blank lines alone ends as an empty list, which the isEmpty
// tests catch before first() or last() is read.
QString NotitieBijgesneden(const QString& tekst) {
  QStringList regels = Regels(tekst);
  while (!regels.isEmpty() && regels.first().trimmed().isEmpty())
    regels.removeFirst();
  while (!regels.isEmpty() && regels.last().trimmed().isEmpty())
    regels.removeLast();
  return regels.join(QLatin1Char('\n'));
}

void NotitiePrinterInrichten(QPrinter& printer) {
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                    QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter));
}

void NotitieAfdrukken(QPrinter& printer, const QString& tekst) {
  // Laid out and drawn page by page on the printable area of the printer's
  // own page layout: QTextDocument::print would put its own 2 cm margins
  // inside the printer's.
  QPainter painter;
  if (!painter.begin(&printer))
    return;
  const QRectF pagina = printer.pageLayout().paintRectPixels(printer.resolution());
  QTextDocument doc;
  // The layout must measure at the printer's resolution. Without this device the 10-point font
  // would be laid out in screen pixels and come out far too small on a high-resolution page.
  doc.documentLayout()->setPaintDevice(&printer);
  QFont font = doc.defaultFont();
  font.setPointSizeF(10);
  doc.setDefaultFont(font);
  // QTextDocument has a margin of its own by default, which would be added to the page margins.
  doc.setDocumentMargin(0);
  doc.setPageSize(pagina.size());
  doc.setPlainText(tekst);
  const int paginas = std::max(1, doc.pageCount());
  for (int i = 0; i < paginas; ++i) {
    // The painter's begin has already opened the first page, so a new one is needed only between
    // pages.
    if (i > 0)
      printer.newPage();
    painter.save();
    // The document is one tall strip, cut into page-high slices. With pages 3000 pixels high, i =
    // 2 covers 6000 to 9000, and moving the painter up by 6000 puts that slice at the top of the
    // sheet.
    const QRectF deel(0, i * pagina.height(), pagina.width(), pagina.height());
    painter.translate(0, -deel.top());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = deel;
    doc.documentLayout()->draw(&painter, ctx);
    painter.restore();
  }
  painter.end();
}

TdlgInvoerDocumentOmschrijving* dlgInvoerDocumentOmschrijving = nullptr;

bool DocumentOmschrijvingVragen(bool notitie, QString& tekst) {
  CreateDialogForm(dlgInvoerDocumentOmschrijving, false, false);
  // Becomes null by itself when the window is destroyed during the modal loop, which the plain
  // global pointer would not show.
  QPointer<TdlgInvoerDocumentOmschrijving> dlg = dlgInvoerDocumentOmschrijving;
  if (!dlg)
    return false;
  dlg->notitie = notitie;
  dlg->SetTekst(tekst);
  const int resultaat = ShowDialogModal(dlgInvoerDocumentOmschrijving, false);
  if (dlg)
    tekst = dlg->Tekst();
  delete dlg.data();
  dlgInvoerDocumentOmschrijving = nullptr;
  return resultaat == kMrOk;
}

TdlgInvoerDocumentOmschrijving::TdlgInvoerDocumentOmschrijving(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgInvoerDocumentOmschrijving"));
  setWindowTitle(QStringLiteral("Notitie"));
  new TPJRegWdwState(this);

  Memo_ = new QPlainTextEdit(this);
  Memo_->setObjectName(QStringLiteral("Memo1"));
  Memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo_->setTabChangesFocus(true);

  Action_Afdrukken = new QAction(QStringLiteral("Af&drukken"), this);
  Action_Afdrukken->setObjectName(QStringLiteral("Action_Afdrukken"));
  Button_Afdrukken = new QPushButton(Action_Afdrukken->text(), this);
  Button_Afdrukken->setObjectName(QStringLiteral("Button_Afdrukken"));
  Button_Afdrukken->setAutoDefault(false);
  Button_Accepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button_Accepteren->setObjectName(QStringLiteral("Button_Accepteren"));
  Button_Accepteren->setDefault(true);
  Button_Annuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));
  Button_Annuleren->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo_, 1);
  auto* knoppen = KnoppenRij({Button_Accepteren, Button_Annuleren});
  knoppen->insertWidget(0, Button_Afdrukken);
  layout->addLayout(knoppen);
  setMinimumSize(360, 220);
  resize(480, 320);

  connect(Memo_, &QPlainTextEdit::textChanged, this, &TdlgInvoerDocumentOmschrijving::KnoppenBijwerken);
  connect(Action_Afdrukken, &QAction::triggered, this, &TdlgInvoerDocumentOmschrijving::Afdrukken);
  connect(Button_Afdrukken, &QPushButton::clicked, Action_Afdrukken, &QAction::trigger);
  connect(Button_Accepteren, &QPushButton::clicked, this, &TdlgInvoerDocumentOmschrijving::Accepteren);
  connect(Button_Annuleren, &QPushButton::clicked, this, &TdlgInvoerDocumentOmschrijving::reject);
  // The memo starts empty without a change signal, so the first state of the accept button is set
  // by hand.
  KnoppenBijwerken();
}

QString TdlgInvoerDocumentOmschrijving::Tekst() const {
  return Memo_->toPlainText();
}

void TdlgInvoerDocumentOmschrijving::SetTekst(const QString& tekst) {
  Memo_->setPlainText(tekst);
}

void TdlgInvoerDocumentOmschrijving::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Memo_->setFocus();
}

void TdlgInvoerDocumentOmschrijving::KnoppenBijwerken() {
  Button_Accepteren->setEnabled(NotitieAccepteerbaar(Memo_->toPlainText()));
}

void TdlgInvoerDocumentOmschrijving::Accepteren() {
  const QString tekst = Memo_->toPlainText();
  // Enter reaches the default button even while it is disabled.
  if (!NotitieAccepteerbaar(tekst))
    return;
  Memo_->setPlainText(NotitieBijgesneden(tekst));
  done(kMrOk);
}

// Escape and the close box also arrive here through QDialog, so they empty the memo too.
void TdlgInvoerDocumentOmschrijving::reject() {
  Memo_->clear();
  done(kMrAbort);
}

void TdlgInvoerDocumentOmschrijving::Afdrukken() {
  QPrinter printer(QPrinter::HighResolution);
  NotitiePrinterInrichten(printer);
  printer.setDocName(windowTitle());
  QPrintDialog dialoog(&printer, this);
  if (dialoog.exec() == QDialog::Accepted)
    NotitieAfdrukken(printer, Memo_->toPlainText());
}

}  // namespace brevanto
