/*
 * Plans and carries out a mail run, and looks after what surrounds it: the recipients, the copied
 * attachments, the archive files and the newsletter marks. The recipient lists are first turned
 * into passes of separate mails; the run then takes each mail through the engine in a fixed order
 * of beginning, offering pictures and sending. A planned mail ends as either sent or failed with a
 * reason, also after a stop, so the outcome accounts for the whole plan. A row of type 1 stands
 * for a numbered customer, and that number decides whether fields, marks and contact moments
 * apply.
 */
#include "relations/U_MailVerzendRun.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/datamodule/U_RelatieOpzoeken.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_files.h"
#include "platform/rtf/U_RichText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace brevanto {

// A row of type 1 shows its name, other rows and nameless ones their address. The order of the
// rows is kept.
QString OntvangersTekst(const QList<rMailOntvanger>& rijen) {
  QStringList namen;
  for (const rMailOntvanger& r : rijen)
    namen << (r.type == 1 && !r.naam.isEmpty() ? r.naam : r.email);
  return namen.join(QStringLiteral("; "));
}

namespace {

brevanto::net::rMailAdres Adres(const rMailOntvanger& r) {
  // A loose row's name is its address: the mail shows no name then.
  return {r.type == 1 && r.naam != r.email ? r.naam : QString(), r.email};
}

}  // namespace

// Each recipient gets a mail of his own. A cc or bcc list of exactly one usable row travels along
// on the mails to the aan rows; a longer list becomes a pass by itself. With 3 aan, 1 cc and 2 bcc
// the first pass has 3 mails that each carry the cc, and the second has 2 mails, one for each bcc,
// making 5 in total.
QList<rMailPas> MailPassenPlannen(const QList<rMailOntvanger>& aan, const QList<rMailOntvanger>& cc,
                                  const QList<rMailOntvanger>& bcc) {
  const bool eenCc = cc.size() == 1 && !cc.first().email.trimmed().isEmpty();
  const bool eenBcc = bcc.size() == 1 && !bcc.first().email.trimmed().isEmpty();
  QList<rMailPas> passen;
  const auto pas = [&passen](const QList<rMailOntvanger>& rijen, auto zetten) {
    rMailPas p;
    // Counts the rows with a blank address too, so it can be higher than the number of mails in
    // the pass. The engine is told this figure.
    p.rijen = static_cast<int>(rijen.size());
    for (const rMailOntvanger& r : rijen) {
      if (r.email.trimmed().isEmpty())
        continue;
      rMailPasMail m;
      m.ontvanger = r;
      zetten(m.kop, Adres(r));
      p.mails << m;
    }
    // A pass without a usable address is dropped, so the engine never hears of it.
    if (!p.mails.isEmpty())
      passen << p;
  };
  pas(aan, [&](rMailKop& kop, const brevanto::net::rMailAdres& a) {
    kop.aan << a;
    if (eenCc)
      kop.cc << Adres(cc.first());
    if (eenBcc)
      kop.bcc << Adres(bcc.first());
  });
  if (!eenCc)
    pas(cc, [](rMailKop& kop, const brevanto::net::rMailAdres& a) { kop.cc << a; });
  if (!eenBcc)
    pas(bcc, [](rMailKop& kop, const brevanto::net::rMailAdres& a) { kop.bcc << a; });
  return passen;
}

// Whitespace, commas, semicolons and both slashes separate, and a series of them counts as one:
// "a, b;;c" gives three pieces. The pieces are not checked for being addresses, and duplicates
// stay.
QStringList AdressenUitInvoer(const QString& invoer) {
  static const QRegularExpression scheiding(QStringLiteral(R"([\s,;\\/]+)"));
  return invoer.split(scheiding, Qt::SkipEmptyParts);
}

// --- attachments ---------------------------------------------------------------------------------

TMailBijlagen::TMailBijlagen() = default;

// Answers a full path that does not exist yet, by numbering from 1: a second "list.pdf" becomes
// "list (1).pdf".
QString TMailBijlagen::VrijeNaam(const QString& map, const QString& bestandsnaam) {
  const QDir dir(map);
  if (!QFileInfo::exists(dir.filePath(bestandsnaam)))
    return dir.filePath(bestandsnaam);
  const QFileInfo info(bestandsnaam);
  // The number goes before the complete suffix, so "a.tar.gz" becomes "a (1).tar.gz". A name
  // without a suffix is used whole.
  const QString stam = info.completeSuffix().isEmpty() ? bestandsnaam : info.baseName();
  const QString extensie = info.completeSuffix().isEmpty() ? QString() : QLatin1Char('.') + info.completeSuffix();
  for (int n = 1;; ++n) {
    const QString kandidaat = dir.filePath(QStringLiteral("%1 (%2)%3").arg(stam).arg(n).arg(extensie));
    if (!QFileInfo::exists(kandidaat))
      return kandidaat;
  }
}

// Copies the file into the list's own folder, so later changes to the original do not reach the
// mail. When anything fails the list stays as it was.
bool TMailBijlagen::Toevoegen(const QString& bestand, QString* fout) {
  const QFileInfo info(bestand);
  if (!info.exists() || !info.isFile()) {
    if (fout)
      *fout = bestand + QStringLiteral(": ") + WoordSnelVertalen(QStringLiteral("Bestand bestaat niet"));
    return false;
  }
  if (!FMap.isValid()) {
    if (fout)
      *fout = FMap.errorString();
    return false;
  }
  const QString kopie = VrijeNaam(FMap.path(), info.fileName());
  if (!QFile::copy(info.absoluteFilePath(), kopie)) {
    if (fout)
      *fout = bestand + QStringLiteral(": ") + WoordSnelVertalen(QStringLiteral("Bestand kan niet gelezen worden"));
    return false;
  }
  // Keeps the original name beside the numbered copy, so two files of the same name from different
  // folders both keep that name in the list.
  FLijst << brevanto::net::rMailBijlage{kopie, info.fileName(), QString()};
  return true;
}

void TMailBijlagen::Verwijderen(int index) {
  if (index < 0 || index >= FLijst.size())
    return;
  // The file goes first, because its path is known only from the entry that is removed next.
  QFile::remove(FLijst.at(index).pad);
  FLijst.removeAt(index);
}

void TMailBijlagen::Leegmaken() {
  // Working from the end keeps the other entries in place. Each call shortens the list even when
  // its file cannot be deleted, so the loop ends.
  while (!FLijst.isEmpty())
    Verwijderen(static_cast<int>(FLijst.size()) - 1);
}

// --- archive and newsletter ----------------------------------------------------------------------

QString MailArchiefBestand(const QString& onderwerp, bool html, const QString& platteTekst, const TRichDocument* doc,
                           QString* fout) {
  const QString map = QDir(GeefAdminTempMap()).filePath(QStringLiteral("brmail"));
  if (!QDir().mkpath(map)) {
    if (fout)
      *fout = map;
    return {};
  }
  // A long subject is cut to 100 characters to keep the file name within bounds; a blank one gets
  // a fixed name.
  const QString naam = onderwerp.trimmed().isEmpty() ? QStringLiteral("brmail") : onderwerp.left(100);
  QString pad = UniqueFileName(map, naam, html ? QStringLiteral("rtf") : QStringLiteral("txt"));
  // Second attempt with the fixed name, for when no file name could be made from the subject.
  if (pad.isEmpty())
    pad = UniqueFileName(map, QStringLiteral("brmail"), html ? QStringLiteral("rtf") : QStringLiteral("txt"));
  if (html && doc)
    return SaveRichTextFile(*doc, pad, fout) ? pad : QString();
  QSaveFile f(pad);
  QString tekst = platteTekst;
  // Existing "\r\n" is reduced to "\n" first; without that step it would grow into "\r\r\n".
  tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  const QByteArray bytes = tekst.toUtf8();
  // QSaveFile puts the file in place only at commit, so a failed write leaves no partial text
  // under this path.
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
    if (fout)
      *fout = pad + QStringLiteral(": ") + f.errorString();
    return {};
  }
  return pad;
}

int NieuwsbriefAantal() {
  return static_cast<int>(
      OpzoekWaarde(QStringLiteral("SELECT COUNT(*) FROM Klanten WHERE nieuwsbriefselectie = ?"), {true}).ToInt64());
}

// The row indexes below follow the column order of the SELECT. A marked customer without an
// address is still listed here and drops out when the passes are planned, so fewer mails may go
// out than NieuwsbriefAantal counted.
QList<rMailOntvanger> NieuwsbriefOntvangers() {
  QList<rMailOntvanger> rijen;
  const TDbResult r = OpzoekRijen(QStringLiteral("SELECT Nummer, Bedrijfsnaam, Contactpersoon, EMail FROM Klanten "
                                                 "WHERE nieuwsbriefselectie = ? ORDER BY Nummer"),
                                  {true});
  for (const TDbRow& rij : r.rows) {
    rMailOntvanger o;
    o.type = 1;
    o.nummer = static_cast<int>(rij[0].ToInt64());
    o.naam = rij[1].ToText().isEmpty() ? rij[2].ToText() : rij[1].ToText();
    o.email = rij[3].ToText();
    rijen << o;
  }
  return rijen;
}

void NieuwsbriefMarkeringenWissen() {
  try {
    OpzoekVerbinding().Execute(
        QStringLiteral("UPDATE Klanten SET nieuwsbriefselectie = ? WHERE nieuwsbriefselectie = ?"), {false, true});
  } catch (const std::exception&) {
    // The marks are a convenience of the newsletter; a failed reset costs
    // no mail and is not worth stopping the window for.
  }
}

void NieuwsbriefMarkeringZetten(int klantnummer, bool aan) {
  try {
    // Runs after a mail has already gone, so a database error is swallowed here and cannot break
    // off the rest of the run.
    OpzoekVerbinding().Execute(QStringLiteral("UPDATE Klanten SET nieuwsbriefselectie = ? WHERE Nummer = ?"),
                               {aan, klantnummer});
  } catch (const std::exception&) {
  }
}

QList<rMailOntvanger> NieuwsbriefVragen(const QString& titel) {
  const int aantal = NieuwsbriefAantal();
  if (aantal <= 0)
    return {};
  // On yes the marks stay, and the run clears them one by one as mails are sent; customers whose
  // mail failed thus remain marked. Another answer clears the marks at once and gives an empty
  // list, the same result as when nobody was marked.
  if (ShowMessageDialog(titel, 30800, QString::number(aantal), QString(), kMsgJaNee, 30801) == kMrYes)
    return NieuwsbriefOntvangers();
  NieuwsbriefMarkeringenWissen();
  return {};
}

// Answers false and leaves rij alone when the customer is not found or has no address. The invoice
// type is passed on to GeefRelatieEmail, which picks the address and name.
bool KlantOntvanger(int klantnummer, TCustomerMailType soort, rMailOntvanger& rij) {
  auto q = OpenCompanyQuery(QStringLiteral("SELECT Nummer, Bedrijfsnaam, Contactpersoon, EMail, emailvoorfactuur "
                                           "FROM Klanten WHERE Nummer = ?"),
                            {klantnummer});
  if (q->IsEmpty())
    return false;
  QString email, naam;
  GeefRelatieEmail(*q, soort == ketInvoice, email, naam);
  if (email.isEmpty())
    return false;
  rij = {};
  // With ketNone the customer's address is used as a loose one: without a number the run merges no
  // customer values and adds no contact moment.
  rij.type = soort == ketNone ? 0 : 1;
  rij.nummer = soort == ketNone ? -1 : klantnummer;
  rij.email = email;
  rij.naam = naam.isEmpty() ? email : naam;
  return true;
}

// --- the run -------------------------------------------------------------------------------------

rMailUitkomst MailRunUitvoeren(const rMailOpdracht& opdracht, IMailEngine& engine, IMailVoortgang& voortgang,
                               IMailKlok& klok) {
  rMailUitkomst uitkomst;
  const QList<rMailPas> passen = MailPassenPlannen(opdracht.aan, opdracht.cc, opdracht.bcc);
  // A failed start returns with gestart still false and startFout filled, and Beeindigen is not
  // called.
  if (!engine.Starten(voortgang, klok, uitkomst.startFout))
    return uitkomst;
  uitkomst.gestart = true;
  const TMailSamenvoeger samenvoeger(opdracht.voorLeveranciers, opdracht.leverancier, MailRunWaardenLezen());
  const QString omschrijving = WoordSnelVertalen(QStringLiteral("E-mailbericht"));
  bool gestopt = false;
  rMailHtmlPagina pagina;
  bool paginaGeschreven = false;
  QString paginaFout;
  for (const rMailPas& pas : passen) {
    engine.PasBegint(pas.rijen);
    for (const rMailPasMail& mail : pas.mails) {
      const auto mislukt = [&](const QString& reden) {
        uitkomst.mislukt << rMailMislukt{mail.ontvanger.email, mail.ontvanger.naam, reden};
      };
      // After a stop the remaining mails are still walked through, so that each is reported as
      // failed without the engine being asked to begin it.
      if (gestopt) {
        mislukt(WoordSnelVertalen(QStringLiteral("Afgebroken")));
        continue;
      }
      QString fout;
      rMailKop kop = mail.kop;
      // The subject as typed: it is not merged.
      kop.onderwerp = opdracht.onderwerp;
      if (!engine.MailBeginnen(kop, fout)) {
        mislukt(fout);
        gestopt = engine.Afgebroken() || voortgang.Gestopt();
        continue;
      }
      const int nummer = mail.ontvanger.type == 1 ? mail.ontvanger.nummer : -1;
      rMailInhoud inhoud;
      inhoud.html = opdracht.html && opdracht.opgemaakt;
      inhoud.bijlagen = opdracht.bijlagen;
      QString platteTekst;
      if (inhoud.html) {
        // The page is the same for every mail of the run: written once,
        // each mail only hands its pictures to the engine and is merged.
        if (!paginaGeschreven) {
          // Set before the attempt, so a failed write is not repeated; paginaFout then fails each
          // later mail with the same reason.
          paginaGeschreven = true;
          MailHtmlPaginaSchrijven(*opdracht.opgemaakt, opdracht.onderwerp, opdracht.links, pagina, &paginaFout);
        }
        if (!paginaFout.isEmpty()) {
          mislukt(paginaFout);
          continue;
        }
        const QString html = MailHtmlVoorMail(
            pagina,
            [&engine](const QString& pad, const QString& naam) { return engine.AfbeeldingAanbieden(pad, naam); },
            nullptr);
        // Merging comes after the picture names were replaced, so a customer's value that happens
        // to contain such a name is left alone.
        inhoud.tekst = samenvoeger.Samenvoegen(html, nummer, true);
      } else {
        platteTekst = samenvoeger.Samenvoegen(opdracht.platteTekst, nummer, false);
        inhoud.tekst = platteTekst;
      }
      QString archief;
      // No error is asked for: when archiving fails archief stays empty, and the mail goes out
      // without a contact moment.
      if (opdracht.archiveren)
        archief = MailArchiefBestand(opdracht.onderwerp, inhoud.html, platteTekst, opdracht.opgemaakt);
      const bool gegaan = engine.MailVersturen(inhoud, fout);
      if (gegaan) {
        ++uitkomst.verzonden;
        // The mark is cleared only after this customer's mail has been sent, so a failed or
        // stopped one is still marked for a next newsletter.
        if (opdracht.mailType != mtVerkoopdocumenten && opdracht.nieuwsbrief && !opdracht.voorLeveranciers &&
            nummer >= 0)
          NieuwsbriefMarkeringZetten(nummer, false);
        // Attachments are recorded under the same condition, so without an archive file they get
        // no contact moment either.
        if (!archief.isEmpty() && nummer >= 0 && DataMod_Ord) {
          DataMod_Ord->ContactMomentToevoegen(dsKlanten, nummer,
                                              omschrijving + QStringLiteral(": ") + opdracht.onderwerp,
                                              LoggedInEmployeeName, archief, false, QDateTime());
          if (opdracht.bijlageArchiveren)
            for (const brevanto::net::rMailBijlage& b : opdracht.bijlagen)
              DataMod_Ord->ContactMomentToevoegen(
                  dsKlanten, nummer,
                  omschrijving + QStringLiteral(" (") + WoordSnelVertalen(QStringLiteral("Bijlage")) +
                      QStringLiteral("): ") + opdracht.onderwerp + QStringLiteral(" (") + b.naam + QLatin1Char(')'),
                  LoggedInEmployeeName, b.pad, false, QDateTime());
        }
      } else {
        mislukt(fout);
      }
      // The temporary file is removed whether the mail went or not, and only after the contact
      // moment was added from it.
      if (!archief.isEmpty())
        QFile::remove(archief);
      // Checked once the mail has been handled, so a stop takes effect from the next mail on and
      // carries over into later passes.
      if (engine.Afgebroken() || voortgang.Gestopt())
        gestopt = true;
    }
  }
  engine.Beeindigen();
  return uitkomst;
}

// Stays silent when nothing failed. Otherwise it shows both counts and one line for each failure;
// the name is left out when it is empty or equals the address.
void MisluktRapporteren(const QString& titel, const rMailUitkomst& uitkomst) {
  if (uitkomst.mislukt.isEmpty())
    return;
  QStringList regels;
  for (const rMailMislukt& m : uitkomst.mislukt)
    regels << (m.naam.isEmpty() || m.naam == m.adres ? m.adres : m.naam + QStringLiteral(" <") + m.adres + u'>') +
                  QStringLiteral(": ") + m.reden;
  ShowMessageDialog(titel, 32500, QString::number(uitkomst.mislukt.size()), QString::number(uitkomst.verzonden),
                    kMsgWaarschuwing, -2, regels.join(QLatin1Char('\n')));
}

}  // namespace brevanto
