#pragma once
// One mail as bytes on the wire (RFC 5322 with MIME, CR LF line ends), built
// from a plain record so that every engine that needs the bytes (the SMTP
// engine, the tests' readers) builds them the same way. Encoded words in
// subjects and display names, RFC 2231 file names, line folding and the
// transfer encodings are left to GMime; a Bcc address never becomes a header.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace brevanto::net {

struct rMailAdres {
  QString naam;  // display name, may be empty
  QString adres;
};

// A file that goes with the mail: the path read when the bytes are built and
// the name the receiver sees.
struct rMailBijlage {
  QString pad;
  QString naam;
  QString mimeType;  // empty: chosen from the name
};

// A picture the HTML body refers to as "cid:" + contentId.
struct rMailAfbeelding {
  QString pad;
  QString contentId;
  QString mimeType;  // empty: chosen from the name
};

struct rMimeBericht {
  rMailAdres afzender;
  QList<rMailAdres> aan;
  QList<rMailAdres> cc;
  QString onderwerp;
  bool html = false;
  QString tekst;  // the body, plain or HTML
  QList<rMailAfbeelding> afbeeldingen;
  QList<rMailBijlage> bijlagen;
  QDateTime datum;          // invalid: now
  QString berichtIdDomein;  // empty: the sender's domain
};

// An address list as a mail header holds it ("Jan <jan@x.nl>, "Jansen, P."
// <p@y.nl>, z@w.nl"), read by GMime's parser: comma-separated, display names
// quoted or encoded, groups opened into their members. Entries without an
// address are left out.
QList<rMailAdres> AdreslijstLezen(const QString& tekst);

// The message as bytes; empty with *fout set when it cannot be built (an
// attachment or picture that does not read, an address that does not parse).
QByteArray MimeBerichtBouwen(const rMimeBericht& bericht, QString* fout = nullptr);

// Whether the text is one address a mail can go to: a local part of ASCII
// letters, digits and the usual signs (dots not first, last or doubled), a
// domain of at least two labels (an international one taken in its ASCII
// form), at most 254 characters, no space or line break. *envelop gets the
// form for the envelope and the headers.
bool MailAdresControleren(const QString& adres, QString* fout = nullptr, QString* envelop = nullptr);

// An address list as people type it ("Jan <jan@a.nl>, \"Vries, P.\" <p@b.nl>",
// separated by commas or semicolons), read by GMime's parser and each
// address checked; empty with *fout set when one does not check out.
QList<rMailAdres> MailAdressenLezen(const QString& lijst, QString* fout = nullptr);

// The MIME type a file goes as, by its name (".jpg" and ".jpeg" as
// "image/jpeg"); "application/octet-stream" when the name tells nothing.
QString MailMimeType(const QString& bestandsnaam);

}  // namespace brevanto::net
