#pragma once
// The merge fields of a mail and the bodies built from them: the fields the
// "Velden" menu inserts, the merge of one recipient's text (every listed
// field, case-insensitive, all occurrences, in one pass so that a merged
// value is never merged again) and the HTML body with its pictures handed to
// the engine and its links rewritten by the mail's rules.

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QPlainTextEdit;

namespace brevanto {

class TRichDocument;

// One entry of the "Velden" menu: its tag, caption and the text it inserts.
struct rMailVeld {
  int tag;
  QString caption;
  QString veldTekst;  // tag 120 has none: its text is the shop's address
};
// Tags 100-117 and 120-127, in menu order.
const QList<rMailVeld>& MailVelden();
// The text a tag inserts (120: the base shop's address and "unsubscribe");
// empty for an unknown tag.
QString MailVeldTekst(int tag);
// The supplier fields (typed by the user; the menu offers none).
const QStringList& LeverancierVeldTeksten();
// The field of the tag replaces the editor's selection; an unknown tag
// inserts nothing.
void MailVeldInvoegen(QPlainTextEdit& editor, int tag);

// The values that are the same for every recipient of a run, read once
// when it starts: the coupon, the current order, invoice and declaration.
struct rMailRunWaarden {
  QString kortingscode, verkoopcode, referentienummer, factuurnummer;
  QString declaratieBedrag, declaratieOntvangen;
  bool declaratie = false;  // declaration values apply (setting on, a row there)
};
rMailRunWaarden MailRunWaardenLezen();

class TMailSamenvoeger {
 public:
  // voorLeveranciers: the supplier fields come from leverancier (-1: none).
  TMailSamenvoeger(bool voorLeveranciers, int leverancier, rMailRunWaarden waarden);
  // The text for one recipient (klantnummer -1: a loose address). html:
  // merged values are escaped for HTML.
  QString Samenvoegen(const QString& tekst, int klantnummer, bool html) const;

 private:
  bool FVoorLeveranciers;
  int FLeverancier;
  rMailRunWaarden FWaarden;
};

// Whether a text holds anything the merge resolves.
bool HeeftMailVelden(const QString& tekst);

// What the links of an HTML body need: the names in the download folder
// and the shop's address.
struct rMailLinkContext {
  QStringList downloadBestanden;
  QString baseUrl;
};
// The written target of a link in a mail; nieuwVenster tells whether it
// opens the shop's shared browser window.
QString MailLinkDoel(const QString& doel, const rMailLinkContext& context, bool& nieuwVenster);

// The HTML of the rich text as a mail body: written as a page with the
// subject as title into the folder "brhtmlmail" of the administration's
// temporary folder (emptied first), every picture handed to afbeelding
// (its path and file name; it answers the name the HTML is to refer to
// after "cid:"). Empty with *fout set when the folder cannot be written.
using TMailAfbeeldingAanbieden = std::function<QString(const QString& pad, const QString& bestandsnaam)>;
QString MailHtmlBouwen(const TRichDocument& doc, const QString& onderwerp, const rMailLinkContext& context,
                       const TMailAfbeeldingAanbieden& afbeelding, bool* heeftAfbeeldingen, QString* fout);

// The same in two steps, for a run that sends one body to many: the page
// and its picture files written once (false with *fout set when the folder
// cannot be written), then for each mail its pictures handed to afbeelding
// and referred to by what it answers. The files stay until the next body is
// written.
struct rMailHtmlPagina {
  QString html;
  QFileInfoList afbeeldingen;
};
bool MailHtmlPaginaSchrijven(const TRichDocument& doc, const QString& onderwerp, const rMailLinkContext& context,
                             rMailHtmlPagina& pagina, QString* fout);
QString MailHtmlVoorMail(const rMailHtmlPagina& pagina, const TMailAfbeeldingAanbieden& afbeelding,
                         bool* heeftAfbeeldingen);

}  // namespace brevanto
