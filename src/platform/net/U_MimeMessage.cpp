/*
 * Turns a mail record into the bytes that go on the wire, and checks and reads the addresses that
 * end up in it. The builder passes sender and recipients through the same check as typed lists,
 * sets the headers, nests text, pictures and attachments in multiparts and lets GMime write the
 * whole into memory. Failures come back as false or an empty result, with the reason in the
 * optional fout, which success leaves untouched. The only state kept between calls is GMime's
 * one-time start and a MIME database, so the functions that use GMime start it first. Each
 * function that makes a GMime object hands its caller one reference, which TGRef normally holds.
 */
#include "platform/net/U_MimeMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

// GLib names a member "signals", which Qt's keyword macro would rewrite.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include <mutex>

namespace brevanto::net {

namespace {

// Callers on several threads wait in call_once until the first has finished g_mime_init, so none
// uses GMime half started.
void GMimeStarten() {
  static std::once_flag once;
  std::call_once(once, [] { g_mime_init(); });
}

// GObject references that go with their scope.
template <typename T>
class TGRef {
 public:
  // Takes over the reference the caller holds and adds none, so it suits the result of a
  // g_mime_..._new call but not a borrowed pointer.
  explicit TGRef(T* object = nullptr) : object_(object) {}
  ~TGRef() {
    if (object_)
      g_object_unref(object_);
  }
  // A copy would release the same single reference a second time.
  TGRef(const TGRef&) = delete;
  TGRef& operator=(const TGRef&) = delete;
  T* get() const { return object_; }
  // Drops the old reference and takes over the new one, so the object passed in must not be the
  // one already held.
  void reset(T* object) {
    if (object_)
      g_object_unref(object_);
    object_ = object;
  }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_;
};

// A header text as one line: CR, LF and the other control characters
// become spaces, so a subject or name can never start a header of its own.
QByteArray EenRegel(const QString& tekst) {
  QString schoon;
  schoon.reserve(tekst.size());
  // Tracks a run of control characters, so that CR LF gives one space: "A\r\nB" becomes "A B".
  // Ordinary spaces are kept as typed.
  bool wasRuimte = false;
  for (const QChar c : tekst) {
    const bool controle = c.unicode() < 0x20 || c.unicode() == 0x7f;
    if (controle) {
      if (!wasRuimte)
        schoon += QLatin1Char(' ');
      wasRuimte = true;
    } else {
      schoon += c;
      wasRuimte = false;
    }
  }
  return schoon.trimmed().toUtf8();
}

// The upper bound comes first because isLetterOrNumber also accepts letters such as "é". The dot
// is not in the set: its place in the address has rules of its own, which the caller checks.
bool IsAtomTeken(QChar c) {
  if (c.unicode() > 0x7e)
    return false;
  if (c.isLetterOrNumber())
    return true;
  return QStringLiteral("!#$%&'*+/=?^_`{|}~-").contains(c);
}

QString Domein(const QString& envelopAdres) {
  return envelopAdres.section(QLatin1Char('@'), -1);
}

// Reads the whole file into memory. The param wat is the word the message uses for the file, such
// as "picture"; inhoud is only meaningful when the result is true.
bool Bestand(const QString& pad, const QString& wat, QByteArray& inhoud, QString* fout) {
  const QFileInfo info(pad);
  QString reden;
  if (pad.isEmpty() || !info.exists())
    reden = QStringLiteral("it does not exist");
  else if (info.isDir())
    reden = QStringLiteral("it is a folder");
  else {
    QFile file(pad);
    if (!file.open(QIODevice::ReadOnly))
      reden = file.errorString();
    else
      inhoud = file.readAll();
    // readAll returns what it got even when reading breaks off, so only the error state tells a
    // partial read from a complete one.
    if (reden.isEmpty() && file.error() != QFileDevice::NoError)
      reden = file.errorString();
  }
  if (reden.isEmpty())
    return true;
  if (fout)
    *fout = QStringLiteral("The %1 \"%2\" cannot be read: %3.").arg(wat, pad, reden);
  return false;
}

// A part holding the bytes, base64 on the wire.
GMimePart* BinairDeel(const QByteArray& inhoud, const QString& mimeType) {
  // "image/png" splits into "image" and "png"; an empty type falls back to
  // application/octet-stream.
  const QByteArray type = mimeType.section(QLatin1Char('/'), 0, 0).toLatin1();
  const QByteArray subtype = mimeType.section(QLatin1Char('/'), 1).toLatin1();
  GMimePart* part = g_mime_part_new_with_type(type.isEmpty() ? "application" : type.constData(),
                                              subtype.isEmpty() ? "octet-stream" : subtype.constData());
  // The memory stream copies the buffer, and wrapper and part each hold a reference to what they
  // are given, so both TGRefs may let go on return.
  TGRef<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(inhoud.constData(), size_t(inhoud.size())));
  TGRef<GMimeDataWrapper> wrapper(g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
  g_mime_part_set_content(part, wrapper.get());
  g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
  return part;
}

// The body as UTF-8 text, its transfer encoding the best for 7-bit
// transport (quoted-printable, or base64 for text that is mostly not ASCII).
GMimePart* TekstDeel(const QString& tekst, bool html) {
  QString regels = tekst;
  // CR LF must go first: replacing single CRs first would turn each CR LF into two line ends.
  // "a\r\nb\rc" becomes "a\nb\nc".
  regels.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  regels.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const QByteArray utf8 = regels.toUtf8();
  GMimePart* part = g_mime_part_new_with_type("text", html ? "html" : "plain");
  g_mime_object_set_content_type_parameter(GMIME_OBJECT(part), "charset", "utf-8");
  TGRef<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(utf8.constData(), size_t(utf8.size())));
  TGRef<GMimeDataWrapper> wrapper(g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
  g_mime_part_set_content(part, wrapper.get());
  // Needs the content set above, since GMime scans it to choose the encoding.
  g_mime_part_set_content_encoding(part, g_mime_part_get_best_content_encoding(part, GMIME_ENCODING_CONSTRAINT_7BIT));
  return part;
}

// The name the receiver sees: a file name only, never a path.
QString ZichtbareNaam(const QString& naam, const QString& pad) {
  QString kort = naam;
  // Backslashes count as separators too, so "C:\map\a.pdf" gives "a.pdf" on every platform. A name
  // that ends in a separator leaves nothing and falls back to the file name in the path.
  kort.replace(QLatin1Char('\\'), QLatin1Char('/'));
  kort = kort.section(QLatin1Char('/'), -1);
  if (kort.isEmpty() || kort == QLatin1String(".") || kort == QLatin1String(".."))
    kort = QFileInfo(pad).fileName();
  return QString::fromUtf8(EenRegel(kort));
}

// Stops at the first bad address, with the earlier ones already on the message; the caller then
// drops the whole message.
bool AdressenToevoegen(GMimeMessage* message, GMimeAddressType soort, const QList<rMailAdres>& adressen,
                       QString* fout) {
  for (const rMailAdres& adres : adressen) {
    QString envelop;
    if (!MailAdresControleren(adres.adres, fout, &envelop))
      return false;
    // The checked form is pure ASCII (local part by rule, domain by its ACE form), so toLatin1
    // loses nothing.
    g_mime_message_add_mailbox(message, soort, EenRegel(adres.naam).constData(), envelop.toLatin1().constData());
  }
  return true;
}

}  // namespace

// Looks at the name only and never opens the file, so a name without a known extension gets the
// default type whatever it holds.
QString MailMimeType(const QString& bestandsnaam) {
  const QString suffix = QFileInfo(bestandsnaam).suffix().toLower();
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
    return QStringLiteral("image/jpeg");
  static const QMimeDatabase database;
  const QMimeType type = database.mimeTypeForFile(bestandsnaam, QMimeDatabase::MatchExtension);
  if (!type.isValid() || type.isDefault())
    return QStringLiteral("application/octet-stream");
  return type.name();
}

// Runs from cheap text checks to the domain check, and each failure leaves through the lambda mis
// with its own reason. The envelop is written only on success, so a caller's variable keeps its
// old value otherwise.
bool MailAdresControleren(const QString& adres, QString* fout, QString* envelop) {
  const QString tekst = adres.trimmed();
  auto mis = [&](const QString& reden) {
    if (fout)
      *fout =
          QStringLiteral("\"%1\" is not a valid e-mail address: %2.").arg(QString::fromUtf8(EenRegel(adres)), reden);
    return false;
  };
  if (tekst.isEmpty())
    return mis(QStringLiteral("it is empty"));
  for (const QChar c : tekst)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.isSpace())
      return mis(QStringLiteral("it holds a space or a line break"));
  const qsizetype at = tekst.lastIndexOf(QLatin1Char('@'));
  if (at <= 0 || at == tekst.size() - 1)
    return mis(QStringLiteral("it needs a name before and a domain after the \"@\""));
  const QString lokaal = tekst.left(at);
  if (lokaal.size() > 64)
    return mis(QStringLiteral("the part before the \"@\" is longer than 64 characters"));
  if (lokaal.startsWith(QLatin1Char('.')) || lokaal.endsWith(QLatin1Char('.')) || lokaal.contains(QLatin1String("..")))
    return mis(QStringLiteral("a dot stands first, last or twice before the \"@\""));
  for (const QChar c : lokaal)
    if (c != QLatin1Char('.') && !IsAtomTeken(c))
      return mis(QStringLiteral("the part before the \"@\" holds \"%1\"").arg(c));
  // An international domain goes in its ASCII form; the mail servers on the
  // way all know that one.
  const QByteArray ace = QUrl::toAce(tekst.mid(at + 1));
  if (ace.isEmpty())
    return mis(QStringLiteral("the domain is not valid"));
  const QList<QByteArray> labels = ace.split('.');
  if (labels.size() < 2)
    return mis(QStringLiteral("the domain needs a dot"));
  for (const QByteArray& label : labels) {
    if (label.isEmpty() || label.size() > 63 || label.startsWith('-') || label.endsWith('-'))
      return mis(QStringLiteral("the domain is not valid"));
    for (const char c : label)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-'))
        return mis(QStringLiteral("the domain is not valid"));
  }
  const QString uit = lokaal + QLatin1Char('@') + QString::fromLatin1(ace);
  // Counts the ASCII form, which can be longer than what was typed: "münchen.de" becomes
  // "xn--mnchen-3ya.de".
  if (uit.size() > 254)
    return mis(QStringLiteral("it is longer than 254 characters"));
  if (envelop)
    *envelop = uit;
  return true;
}

QList<rMailAdres> MailAdressenLezen(const QString& lijst, QString* fout) {
  GMimeStarten();
  // Line breaks become spaces here, so they do not separate entries; only commas and semicolons
  // do.
  const QString tekst = QString::fromUtf8(EenRegel(lijst));
  // Each entry apart (split at commas and semicolons outside quotes and
  // angle brackets), so that one the parser would pass over quietly is
  // reported, and a group ("Naam: a@b.nl;") never hides a recipient.
  QStringList delen;
  QString deel;
  bool inAanhalingstekens = false;
  int hoek = 0;
  for (const QChar c : tekst) {
    if (c == QLatin1Char('"'))
      inAanhalingstekens = !inAanhalingstekens;
    else if (!inAanhalingstekens && c == QLatin1Char('<'))
      ++hoek;
    else if (!inAanhalingstekens && c == QLatin1Char('>') && hoek > 0)
      --hoek;
    if (!inAanhalingstekens && hoek == 0 && (c == QLatin1Char(',') || c == QLatin1Char(';'))) {
      delen << deel;
      deel.clear();
    } else {
      deel += c;
    }
  }
  // The last entry has no separator after it and is added here.
  delen << deel;
  QList<rMailAdres> adressen;
  for (const QString& d : std::as_const(delen)) {
    // Doubled or trailing separators are allowed. A blank list therefore gives an empty result
    // without setting fout, unlike a failure.
    if (d.trimmed().isEmpty())
      continue;
    TGRef<InternetAddressList> list(internet_address_list_parse(nullptr, d.toUtf8().constData()));
    // The entry must parse to exactly one address. The pointer is borrowed from list, so the texts
    // are copied below before list goes out of scope.
    InternetAddress* ia = list && internet_address_list_length(list.get()) == 1
                              ? internet_address_list_get_address(list.get(), 0)
                              : nullptr;
    if (!ia || !INTERNET_ADDRESS_IS_MAILBOX(ia)) {
      if (fout)
        *fout = QStringLiteral("\"%1\" is not a valid e-mail address.").arg(d.trimmed());
      return {};
    }
    const char* naam = internet_address_get_name(ia);
    const char* adres = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(ia));
    rMailAdres a{QString::fromUtf8(naam ? naam : ""), QString::fromUtf8(adres ? adres : "")};
    // One bad address discards the whole list, so a caller never mails only part of the
    // recipients. The address is kept as parsed; its envelope form is made again when the message
    // is built.
    if (!MailAdresControleren(a.adres, fout))
      return {};
    adressen << a;
  }
  return adressen;
}

QByteArray MimeBerichtBouwen(const rMimeBericht& bericht, QString* fout) {
  GMimeStarten();
  TGRef<GMimeMessage> message(g_mime_message_new(TRUE));
  QString afzender;
  if (!MailAdresControleren(bericht.afzender.adres, fout, &afzender))
    return {};
  g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_FROM, EenRegel(bericht.afzender.naam).constData(),
                             afzender.toLatin1().constData());
  if (!AdressenToevoegen(message.get(), GMIME_ADDRESS_TYPE_TO, bericht.aan, fout) ||
      !AdressenToevoegen(message.get(), GMIME_ADDRESS_TYPE_CC, bericht.cc, fout))
    return {};
  g_mime_message_set_subject(message.get(), EenRegel(bericht.onderwerp).constData(), "utf-8");

  const QDateTime datum = bericht.datum.isValid() ? bericht.datum : QDateTime::currentDateTime();
  // Keeps the moment but writes it in this machine's time zone, whatever zone datum carries.
  GDateTime* gdatum = g_date_time_new_from_unix_local(datum.toSecsSinceEpoch());
  g_mime_message_set_date(message.get(), gdatum);
  g_date_time_unref(gdatum);
  QString domein = bericht.berichtIdDomein.trimmed();
  domein = domein.isEmpty() ? Domein(afzender) : QString::fromLatin1(QUrl::toAce(domein));
  char* id = g_mime_utils_generate_message_id(domein.toLatin1().constData());
  g_mime_message_set_message_id(message.get(), id);
  g_free(id);

  // The body, with its pictures beside it in a multipart/related so that
  // readers show them in the text and not as files; plain text has nothing
  // to show them in, so there they go with the files.
  TGRef<GMimeObject> body(GMIME_OBJECT(TekstDeel(bericht.tekst, bericht.html)));
  QList<rMailBijlage> bijlagen = bericht.bijlagen;
  if (bericht.html && !bericht.afbeeldingen.isEmpty()) {
    GMimeMultipart* related = g_mime_multipart_new_with_subtype("related");
    // A related multipart names the type of its root part, and without a start parameter the root
    // is the first part, so the text is added before the pictures.
    g_mime_object_set_content_type_parameter(GMIME_OBJECT(related), "type", "text/html");
    g_mime_multipart_add(related, body.get());
    for (const rMailAfbeelding& afbeelding : bericht.afbeeldingen) {
      QByteArray inhoud;
      if (!Bestand(afbeelding.pad, QStringLiteral("picture"), inhoud, fout)) {
        // No TGRef holds related yet, so this early return has to release it; the text part keeps
        // its own reference in body.
        g_object_unref(related);
        return {};
      }
      const QString type = afbeelding.mimeType.isEmpty() ? MailMimeType(afbeelding.pad) : afbeelding.mimeType;
      TGRef<GMimePart> part(BinairDeel(inhoud, type));
      g_mime_object_set_disposition(GMIME_OBJECT(part.get()), "inline");
      g_mime_part_set_filename(part.get(), ZichtbareNaam(afbeelding.contentId, afbeelding.pad).toUtf8().constData());
      // Must match what the HTML uses after "cid:"; GMime adds the angle brackets around it.
      g_mime_part_set_content_id(part.get(), EenRegel(afbeelding.contentId).constData());
      g_mime_multipart_add(related, GMIME_OBJECT(part.get()));
    }
    // Drops our reference to the text part, which related keeps alive, and takes over the one to
    // related.
    body.reset(GMIME_OBJECT(related));
  } else if (!bericht.html) {
    for (const rMailAfbeelding& afbeelding : bericht.afbeeldingen)
      bijlagen << rMailBijlage{afbeelding.pad, QFileInfo(afbeelding.pad).fileName(), afbeelding.mimeType};
  }

  GMimeObject* top = body.get();
  // Declared outside the block because top borrows from it until the message takes its own
  // reference.
  TGRef<GMimeMultipart> mixed;
  if (!bijlagen.isEmpty()) {
    mixed.reset(g_mime_multipart_new_with_subtype("mixed"));
    g_mime_multipart_add(mixed.get(), body.get());
    for (const rMailBijlage& bijlage : bijlagen) {
      QByteArray inhoud;
      if (!Bestand(bijlage.pad, QStringLiteral("attachment"), inhoud, fout))
        return {};
      const QString naam = ZichtbareNaam(bijlage.naam, bijlage.pad);
      // Chosen from the name the receiver sees, not the path: a file stored as "x1" but named
      // "rapport.pdf" goes as a PDF.
      const QString type = bijlage.mimeType.isEmpty() ? MailMimeType(naam) : bijlage.mimeType;
      TGRef<GMimePart> part(BinairDeel(inhoud, type));
      g_mime_object_set_disposition(GMIME_OBJECT(part.get()), "attachment");
      g_mime_part_set_filename(part.get(), naam.toUtf8().constData());
      g_mime_multipart_add(mixed.get(), GMIME_OBJECT(part.get()));
    }
    top = GMIME_OBJECT(mixed.get());
  }
  g_mime_message_set_mime_part(message.get(), top);

  GMimeFormatOptions* options = g_mime_format_options_new();
  // Parts hold plain LF line ends until here; writing turns them into the CR LF that mail
  // requires.
  g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
  g_mime_format_options_set_param_encoding_method(options, GMIME_PARAM_ENCODING_METHOD_RFC2231);
  TGRef<GMimeStream> uit(g_mime_stream_mem_new());
  const ssize_t geschreven = g_mime_object_write_to_stream(GMIME_OBJECT(message.get()), options, uit.get());
  g_mime_format_options_free(options);
  if (geschreven < 0) {
    if (fout)
      *fout = QStringLiteral("The message could not be built.");
    return {};
  }
  // The array belongs to the stream, so the bytes are copied out before uit is released.
  GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(uit.get()));
  return QByteArray(reinterpret_cast<const char*>(bytes->data), static_cast<qsizetype>(bytes->len));
}

}  // namespace brevanto::net
