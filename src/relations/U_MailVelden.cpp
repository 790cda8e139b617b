/*
 * Replaces the field texts in a mail by one recipient's values, and turns a formatted body into
 * HTML with its pictures as files. The lower-cased field text is the key that ties the merge
 * together: the two field tables supply the keys, the customer or supplier record and the run's
 * values fill them, and one pattern finds them in the text. The HTML route stands apart: a page is
 * written to a temporary folder, after which each mail gets its own copy with the picture names
 * replaced. That folder is shared, so writing a page removes the pictures of the page before it.
 */
#include "relations/U_MailVelden.h"

#include "catalogue/D_Kortingsschemas.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/datamodule/U_RelatieOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_NumbersAndDates.h"
#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_RichText.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "shopconfig/U_WebLinks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <QUuid>

namespace brevanto {

const QList<rMailVeld>& MailVelden() {
  static const QList<rMailVeld> velden = {
      {100, QStringLiteral("Aanhef"), QStringLiteral("\\Cust:[CustBeginning]\\")},
      {101, QStringLiteral("Aanhef naam"), QStringLiteral("\\Cust:[CustSalutationName]\\")},
      {102, QStringLiteral("Adresveld aanhef"), QStringLiteral("\\Cust:[CustAddressBeginning]\\")},
      {103, QStringLiteral("Barcode"), QStringLiteral("\\Cust:[CustBarcode]\\")},
      {104, QStringLiteral("Bedrijfsnaam"), QStringLiteral("\\Cust:[CustCompanyname]\\")},
      {105, QStringLiteral("BTW-nummer"), QStringLiteral("\\Cust:[CustVatnmber]\\")},
      {106, QStringLiteral("E-mail"), QStringLiteral("\\Cust:[CustEmail]\\")},
      {107, QStringLiteral("Fax"), QStringLiteral("\\Cust:[CustFax]\\")},
      {108, QStringLiteral("Geboortedatum"), QStringLiteral("\\Cust:[CustBirthday]\\")},
      {109, QStringLiteral("Land"), QStringLiteral("\\Cust:[CustCountry]\\")},
      {110, QStringLiteral("Mobiele telefoon"), QStringLiteral("\\Cust:[CustMobilephone]\\")},
      {111, QStringLiteral("Plaats"), QStringLiteral("\\Cust:[CustTown]\\")},
      {112, QStringLiteral("Postcode"), QStringLiteral("\\Cust:[CustZipcode]\\")},
      {113, QStringLiteral("Rekeningnummer"), QStringLiteral("\\Cust:[CustBankaccount]\\")},
      {114, QStringLiteral("Straat en nummer"), QStringLiteral("\\Cust:[CustStreetNumber]\\")},
      {115, QStringLiteral("Telefoon"), QStringLiteral("\\Cust:[CustPhone]\\")},
      {116, QStringLiteral("Trefwoord"), QStringLiteral("\\Cust:[CustCatchname]\\")},
      {117, QStringLiteral("Contactpersoon"), QStringLiteral("\\Cust:[CustName]\\")},
      {120, QStringLiteral("Afmeldlink voor nieuwsbrief"), QString()},
      {121, QStringLiteral("Geselecteerde kortingscode"), QStringLiteral("\\Coupon:[Selected]\\")},
      {122, QStringLiteral("Bestelling verkoopcode"), QStringLiteral("\\Order:[Ordercode]\\")},
      {123, QStringLiteral("Bestelling referentienummer"), QStringLiteral("\\Order:[Referenceorder]\\")},
      {124, QStringLiteral("Declaratie bedrag"), QStringLiteral("\\Order:[Declarationamount]\\")},
      {125, QStringLiteral("Ontvangen declaratie"), QStringLiteral("\\Order:[Declarationreceived]\\")},
      {126, QStringLiteral("Debiteurnummer"), QStringLiteral("\\Cust:[CustDebtorNumber]\\")},
      {127, QStringLiteral("Bestelling factuurnummer"), QStringLiteral("\\Order:[InvNumber]\\")},
  };
  return velden;
}

QString MailVeldTekst(int tag) {
  // Built on request because it follows the shop's address. The result is plain text and no field,
  // so the merge does not touch it afterwards.
  if (tag == 120) {
    const QString shop = GetShopUrl(QString(), false);
    if (!ShopUrlBekend(shop))
      return {};
    // An address that already ends in a slash gets no second one before the last part.
    return shop + (shop.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + QStringLiteral("unsubscribe");
  }
  for (const rMailVeld& v : MailVelden())
    if (v.tag == tag)
      return v.veldTekst;
  return {};
}

// Position is meaningful here: entry i is filled from entry i of kLeverancierKolommen. Both lists
// hold 24 entries, and adding, removing or moving one here needs the same change there, or
// suppliers' values end up under the wrong field.
const QStringList& LeverancierVeldTeksten() {
  static const QStringList velden = {
      QStringLiteral("\\Supplier:[SupCompanyname]\\"),
      QStringLiteral("\\Supplier:[SupCatchname]\\"),
      QStringLiteral("\\Supplier:[SupBarcode]\\"),
      QStringLiteral("\\Supplier:[SupVatnmber]\\"),
      QStringLiteral("\\Supplier:[SupName]\\"),
      QStringLiteral("\\Supplier:[SupStreetNumber]\\"),
      QStringLiteral("\\Supplier:[SupZipcode]\\"),
      QStringLiteral("\\Supplier:[SupTown]\\"),
      QStringLiteral("\\Supplier:[SupCountry]\\"),
      QStringLiteral("\\Supplier:[SupPhone]\\"),
      QStringLiteral("\\Supplier:[SupMobilephone]\\"),
      QStringLiteral("\\Supplier:[SupFax]\\"),
      QStringLiteral("\\Supplier:[SupEmail]\\"),
      QStringLiteral("\\Supplier:[SupBankacount]\\"),
      QStringLiteral("\\Supplier:[SupBirthday]\\"),
      QStringLiteral("\\Supplier:[SupDelivName]\\"),
      QStringLiteral("\\Supplier:[SupDelivStreetNumber]\\"),
      QStringLiteral("\\Supplier:[SupDelivZipcode]\\"),
      QStringLiteral("\\Supplier:[SupDelivTown]\\"),
      QStringLiteral("\\Supplier:[SupDelivCountry]\\"),
      QStringLiteral("\\Supplier:[SupDelivPhone]\\"),
      QStringLiteral("\\Supplier:[SupDelivMobilephone]\\"),
      QStringLiteral("\\Supplier:[SupDelivFax]\\"),
      QStringLiteral("\\Supplier:[SupBeginning]\\"),
  };
  return velden;
}

void MailVeldInvoegen(QPlainTextEdit& editor, int tag) {
  const QString tekst = MailVeldTekst(tag);
  // Leaving before insertText matters, as inserting an empty text would still delete the editor's
  // selection. This also covers tag 120 while the shop's address is not known.
  if (tekst.isEmpty())
    return;
  editor.textCursor().insertText(tekst);
}

namespace {

// The columns of a supplier, in the order of LeverancierVeldTeksten; empty
// names are fields that always stay empty.
const char* const kLeverancierKolommen[] = {
    "Bedrijfsnaam",
    "Trefwoord",
    "",
    "BTWnr",
    "Contactpersoon",
    "StraatNummer",
    "Postcode",
    "Plaats",
    "Land",
    "Telefoon",
    "MobieleTelefoon",
    "Fax",
    "EMail",
    "Rekeningnr1",
    "",
    "AfhContactpersoon",
    "AfhStraatNummer",
    "AfhPostcode",
    "AfhPlaats",
    "AfhLand",
    "AfhTelefoon",
    "AfhMobieleTelefoon",
    "AfhFax",
    "",
};

// The customer's column of each customer field tag that is one.
struct rKlantKolom {
  int tag;
  const char* kolom;
};
// Tags 100 to 102 and 108 are absent because the merge fills them separately: the salutation is
// composed from the record and the birthday needs a null check. The order of the rows has no
// meaning, since each one names its own tag.
const rKlantKolom kKlantKolommen[] = {
    {103, "Barcode"},      {104, "Bedrijfsnaam"},    {105, "BTWnr"},     {106, "EMail"},          {107, "Fax"},
    {109, "Land"},         {110, "MobieleTelefoon"}, {111, "Plaats"},    {112, "Postcode"},       {113, "Rekeningnr"},
    {114, "StraatNummer"}, {115, "Telefoon"},        {116, "Trefwoord"}, {117, "Contactpersoon"}, {126, "Debiteurnr"},
};

QString HtmlEscape(const QString& tekst) {
  return tekst.toHtmlEscaped();
}

// Reads the current row of the data set. A missing, closed or empty one gives an empty text, so
// callers need no check of their own.
QString Veld(TDataSet* ds, const char* naam) {
  if (!ds || !ds->Active() || ds->IsEmpty())
    return {};
  return ds->FieldByName(QString::fromLatin1(naam)).AsString();
}

// The prefix and name of a field text, lower-cased, as the merge looks
// them up.
const QRegularExpression& VeldPatroon() {
  // The name between the brackets may not hold a bracket or backslash, so a match cannot run on
  // from an unfinished field into the next one. Both outer backslashes belong to the match and
  // disappear with the field.
  static const QRegularExpression patroon(QStringLiteral(R"(\\(?:Cust|Coupon|Order|Supplier):\[[^\[\]\\]*\]\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
  return patroon;
}

}  // namespace

bool HeeftMailVelden(const QString& tekst) {
  // Only the prefix is tested, so a half-typed field also answers true. That costs a needless
  // merge and changes nothing in the text, because the pattern asks for the complete form.
  for (const char* p : {"\\Cust:", "\\Coupon:", "\\Order:", "\\Supplier:"})
    if (tekst.contains(QLatin1String(p), Qt::CaseInsensitive))
      return true;
  return false;
}

// Takes the values from the rows that are current at this moment and copies them as text, so
// moving to another order or invoice during the run does not alter later mails. Without the data
// module they stay empty and the declaration stays off.
rMailRunWaarden MailRunWaardenLezen() {
  rMailRunWaarden w;
  if (!DataMod_Ord)
    return w;
  TDataMod_Ord& dm = *DataMod_Ord;
  // The coupon counts only while the discount-schemes window shows it.
  if (KortingschemasDialoog)
    w.kortingscode = Veld(dm.Kortingsbonnen_Table, "Boncode");
  w.verkoopcode = Veld(dm.Verkoophandelingen_Table, "Verkoopcode");
  w.referentienummer = Veld(dm.Verkoophandelingen_Table, "Referentienummer");
  w.factuurnummer = Veld(dm.Factuur_Table, "Factuurnummer");
  TDataSet* d = dm.Verzekerdeclaratie_Table;
  if (GetWShop_DeclarInsurer() && d && d->Active() && !d->IsEmpty()) {
    w.declaratie = true;
    w.declaratieBedrag = FormatRounded(2, d->FieldByName(QStringLiteral("Saldo")).AsCurrency());
    w.declaratieOntvangen = FormatRounded(2, d->FieldByName(QStringLiteral("Ontvangen")).AsCurrency());
  }
  return w;
}

TMailSamenvoeger::TMailSamenvoeger(bool voorLeveranciers, int leverancier, rMailRunWaarden waarden)
    : FVoorLeveranciers(voorLeveranciers), FLeverancier(leverancier), FWaarden(std::move(waarden)) {}

QString TMailSamenvoeger::Samenvoegen(const QString& tekst, int klantnummer, bool html) const {
  // Saves the record query for a text without fields, which comes back unchanged.
  if (!HeeftMailVelden(tekst))
    return tekst;
  // Every listed field is known, empty until its record gives it a value;
  // a field that is not listed stays as typed.
  QHash<QString, QString> waarden;
  // Tag 120 has no field text here and would otherwise add an empty key.
  for (const rMailVeld& v : MailVelden())
    if (!v.veldTekst.isEmpty())
      waarden.insert(v.veldTekst.toLower(), QString());
  for (const QString& v : LeverancierVeldTeksten())
    waarden.insert(v.toLower(), QString());
  // Goes from tag to key through MailVeldTekst, so it suits only tags with a fixed field text and
  // not 120.
  const auto zet = [&waarden](int tag, const QString& waarde) { waarden[MailVeldTekst(tag).toLower()] = waarde; };

  if (FVoorLeveranciers) {
    // The supplier's record is read again at each call. With no supplier, or a number that is not
    // found, the listed fields merge to nothing.
    if (FLeverancier >= 0) {
      auto q = OpenCompanyQuery(QStringLiteral("SELECT * FROM Leveranciers WHERE Nummer = ?"), {FLeverancier});
      if (!q->IsEmpty())
        for (int i = 0; i < LeverancierVeldTeksten().size(); ++i)
          if (*kLeverancierKolommen[i])
            waarden[LeverancierVeldTeksten()[i].toLower()] =
                q->FieldByName(QString::fromLatin1(kLeverancierKolommen[i])).AsString();
    }
  } else if (klantnummer >= 0) {
    auto q = OpenCompanyQuery(QStringLiteral("SELECT * FROM Klanten WHERE Nummer = ?"), {klantnummer});
    if (!q->IsEmpty()) {
      for (const rKlantKolom& k : kKlantKolommen)
        zet(k.tag, q->FieldByName(QString::fromLatin1(k.kolom)).AsString());
      const TField& geboren = q->FieldByName(QStringLiteral("GeboorteDatum"));
      zet(108, geboren.IsNull() ? QString() : geboren.AsString());
      rContactTekst contact;
      // Without a salutation the three fields keep the empty value set above, so they vanish from
      // the mail instead of showing their field text.
      if (GeefContactpersoonAanhef(*q, contact)) {
        zet(100, contact.aanhef);
        zet(101, contact.naam);
        zet(102, contact.adresAanhef);
      }
      // The declaration is filled in only for a customer whose record was found; loose addresses
      // and suppliers get these fields empty.
      if (FWaarden.declaratie) {
        zet(124, FWaarden.declaratieBedrag);
        zet(125, FWaarden.declaratieOntvangen);
      }
    }
  }
  // These four do not depend on the recipient's record, so loose addresses and suppliers get them
  // as well.
  zet(121, FWaarden.kortingscode);
  zet(122, FWaarden.verkoopcode);
  zet(123, FWaarden.referentienummer);
  zet(127, FWaarden.factuurnummer);

  // One pass: what a value brings in is never read as a field again.
  QString uit;
  uit.reserve(tekst.size());
  qsizetype vanaf = 0;
  auto it = VeldPatroon().globalMatch(tekst);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    const auto gevonden = waarden.constFind(m.captured(0).toLower());
    // An unlisted field leaves vanaf where it was, so its text is copied along with the next
    // piece. With an unlisted field at 2 to 10 and a listed one at 15, vanaf is still 0 and the
    // next copy takes positions 0 to 14.
    if (gevonden == waarden.constEnd())
      continue;
    uit += QStringView(tekst).mid(vanaf, m.capturedStart(0) - vanaf);
    // Only the value is escaped, since the text around it is HTML already: a company name "A & B"
    // arrives as "A &amp; B".
    uit += html ? HtmlEscape(*gevonden) : *gevonden;
    vanaf = m.capturedEnd(0);
  }
  uit += QStringView(tekst).mid(vanaf);
  return uit;
}

QString MailLinkDoel(const QString& doel, const rMailLinkContext& context, bool& nieuwVenster) {
  QString uit = ExportLinkTarget(doel);
  // An unchanged target means ExportLinkTarget had nothing to convert; only then are link tags and
  // names from the download folder tried. A target that fits neither stays as it is.
  if (uit == doel) {
    if (doel.startsWith(QLatin1String("{link_"), Qt::CaseInsensitive))
      uit = LinkTagOmzetten(doel, 2);
    else if (context.downloadBestanden.contains(doel, Qt::CaseInsensitive))
      uit = context.baseUrl + QStringLiteral("data/mediablocks/") + doel;
  }
  nieuwVenster = false;
  if (uit.size() > 7)
    for (const char* p : {"HTTP://", "HTTP:\\\\", "HTTPS://", "HTTPS:\\\\"})
      if (uit.startsWith(QLatin1String(p), Qt::CaseInsensitive))
        nieuwVenster = true;
  return uit;
}

bool MailHtmlPaginaSchrijven(const TRichDocument& doc, const QString& onderwerp, const rMailLinkContext& context,
                             rMailHtmlPagina& pagina, QString* fout) {
  pagina = {};
  const QString map = QDir(GeefAdminTempMap()).filePath(QStringLiteral("brhtmlmail"));
  // Emptied for every body: a picture of the previous body must not go
  // with this one.
  QDir(map).removeRecursively();
  if (!QDir().mkpath(map)) {
    if (fout)
      *fout = map + QStringLiteral(": cannot be created");
    return false;
  }
  rShopHtmlOptions opties;
  opties.page = true;
  opties.pageTitle = onderwerp;
  opties.pictureFilePrefix = QStringLiteral("_brmail");
  // The context is held by reference, which suffices because the options live no longer than this
  // call.
  opties.linkTarget = [&context](const QString& doel, bool& nieuwVenster) {
    return MailLinkDoel(doel, context, nieuwVenster);
  };
  // A string of its own, so that a failed write is noticed even when the caller passed no fout.
  QString schrijfFout;
  pagina.html = WriteShopHtml(doc, map, QString(), opties, &schrijfFout);
  if (!schrijfFout.isEmpty()) {
    if (fout)
      *fout = schrijfFout;
    pagina = {};
    return false;
  }
  // Each file found in the folder counts as a picture of the page; the HTML itself is kept in
  // memory. Sorting by name fixes the order in which pictures are offered.
  pagina.afbeeldingen = QDir(map).entryInfoList(QDir::Files, QDir::Name);
  return true;
}

QString MailHtmlVoorMail(const rMailHtmlPagina& pagina, const TMailAfbeeldingAanbieden& afbeelding,
                         bool* heeftAfbeeldingen) {
  if (heeftAfbeeldingen)
    *heeftAfbeeldingen = !pagina.afbeeldingen.isEmpty();
  // Works on a copy, so the page keeps its file names and can serve the next mail.
  QString html = pagina.html;
  for (const QFileInfo& f : pagina.afbeeldingen) {
    const QString naam = afbeelding ? afbeelding(f.absoluteFilePath(), f.fileName()) : f.fileName();
    // Replaces the name wherever it occurs: a file a.png answered with "p1" becomes "cid:p1".
    // Without a callback the file name itself follows "cid:".
    html.replace(f.fileName(), QStringLiteral("cid:") + naam);
  }
  return html;
}

QString MailHtmlBouwen(const TRichDocument& doc, const QString& onderwerp, const rMailLinkContext& context,
                       const TMailAfbeeldingAanbieden& afbeelding, bool* heeftAfbeeldingen, QString* fout) {
  // Set beforehand, so the caller has a defined answer when writing the page fails.
  if (heeftAfbeeldingen)
    *heeftAfbeeldingen = false;
  rMailHtmlPagina pagina;
  if (!MailHtmlPaginaSchrijven(doc, onderwerp, context, pagina, fout))
    return {};
  return MailHtmlVoorMail(pagina, afbeelding, heeftAfbeeldingen);
}

}  // namespace brevanto
