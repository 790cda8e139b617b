#pragma once
// The mail window's run without the window: the recipients as rows, the
// passes that turn them into mails, the copies of the attachments, the
// archive of each sent mail as contact moments, the newsletter marks and the
// report of the recipients whose mail did not go. The window only collects
// what the user chose and shows what comes back.

#include "foundation/U_Constanten.h"
#include "relations/U_MailEngine.h"
#include "relations/U_MailVelden.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace brevanto {

class TRichDocument;

// A row of the To, CC or BCC table: type 1 a customer (nummer its number),
// 0 a loose address. A row without an address is kept but never mailed.
struct rMailOntvanger {
  int type = 0;
  int nummer = -1;
  QString naam;
  QString email;
};
// The memo text of a table: each row's name (customers) or address (loose
// rows), joined by "; ".
QString OntvangersTekst(const QList<rMailOntvanger>& rijen);

enum tMailType { mtAlgemeen, mtVerkoopdocumenten };

// One mail of a pass: whom it goes to and the customer it is archived for
// (-1: a loose address).
struct rMailPasMail {
  rMailKop kop;
  rMailOntvanger ontvanger;
};
struct rMailPas {
  int rijen = 0;  // the rows of its table, the progress counts against them
  QList<rMailPasMail> mails;
};
// Pass 1 mails each To row; a single CC row with an address is CC on each
// of them and has no pass of its own, as a single BCC row is BCC; otherwise
// pass 2 mails each CC row and pass 3 each BCC row. Rows without address
// are passed over; passes without mails are left out.
QList<rMailPas> MailPassenPlannen(const QList<rMailOntvanger>& aan, const QList<rMailOntvanger>& cc,
                                  const QList<rMailOntvanger>& bcc);

// The addresses the supplier prompt's answer holds: spaces, commas,
// semicolons, backslashes and slashes separate them (a hyphen belongs to an
// address); empty parts are dropped.
QStringList AdressenUitInvoer(const QString& invoer);

// The attachments of one mail window: each a copy in a private folder, so
// that later changes to the chosen file do not reach the mail.
class TMailBijlagen {
 public:
  TMailBijlagen();
  // The copy's free name: the file's own name, else "%s (%d)%s" with a
  // counter from 1 ("offerte (1).pdf").
  static QString VrijeNaam(const QString& map, const QString& bestandsnaam);
  // False with *fout when the file is missing, a folder or unreadable.
  bool Toevoegen(const QString& bestand, QString* fout = nullptr);
  void Verwijderen(int index);
  void Leegmaken();
  // naam: the chosen file's name; pad: the copy.
  const QList<brevanto::net::rMailBijlage>& Lijst() const { return FLijst; }
  QString Map() const { return FMap.path(); }

 private:
  QTemporaryDir FMap;
  QList<brevanto::net::rMailBijlage> FLijst;
};

// What one run sends.
struct rMailOpdracht {
  QList<rMailOntvanger> aan, cc, bcc;
  QString onderwerp;
  bool html = false;
  QString platteTekst;
  const TRichDocument* opgemaakt = nullptr;  // the HTML body's rich text
  QList<brevanto::net::rMailBijlage> bijlagen;
  bool archiveren = true;
  bool bijlageArchiveren = true;
  bool nieuwsbrief = false;
  bool voorLeveranciers = false;
  int leverancier = -1;
  tMailType mailType = mtAlgemeen;
  rMailLinkContext links;
};

struct rMailMislukt {
  QString adres;
  QString naam;
  QString reden;
};
struct rMailUitkomst {
  bool gestart = false;  // false: nothing sent, startFout says why
  QString startFout;
  int verzonden = 0;
  QList<rMailMislukt> mislukt;
};

// Sends every mail of the passes through the engine. A mail that fails ends
// only itself; contact moments and newsletter marks follow only the mails
// that went. The values of the order, invoice and coupon are read once.
rMailUitkomst MailRunUitvoeren(const rMailOpdracht& opdracht, IMailEngine& engine, IMailVoortgang& voortgang,
                               IMailKlok& klok);

// The closing report of the recipients whose mail did not go (nothing when
// all went).
void MisluktRapporteren(const QString& titel, const rMailUitkomst& uitkomst);

// The saved body of an archived mail in the folder "brmail" of the
// administration's temporary folder, named after the subject: plain text as
// its lines (".txt"), an HTML body as its rich text (".rtf"). Empty with
// *fout when it cannot be written.
QString MailArchiefBestand(const QString& onderwerp, bool html, const QString& platteTekst, const TRichDocument* doc,
                           QString* fout = nullptr);

// The newsletter's customers: how many are marked, and the rows of every
// marked customer with their address.
int NieuwsbriefAantal();
QList<rMailOntvanger> NieuwsbriefOntvangers();
// Every mark cleared in one statement (a failure is ignored).
void NieuwsbriefMarkeringenWissen();
void NieuwsbriefMarkeringZetten(int klantnummer, bool aan);
// The newsletter's question (30800/30801) when customers are marked: Yes
// gives their rows, No clears every mark and gives none.
QList<rMailOntvanger> NieuwsbriefVragen(const QString& titel);

// The customer as a To row of that kind of address (ketNone: a loose row of
// the customer's address); false when the customer has no such address.
bool KlantOntvanger(int klantnummer, TCustomerMailType soort, rMailOntvanger& rij);

}  // namespace brevanto
