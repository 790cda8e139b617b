/*
 * Walks from a customer row to a rewritten user file on each shop's server. The command reads
 * login, hash and salt once, asks the user, then opens a fresh transport window per shop and hands
 * it to the per-shop step. That step downloads the index, looks up the id, downloads the user
 * file, rewrites it in memory, and uploads it from the same local path. The text functions touch
 * neither network nor disk. Cancelling is noticed through the transport window's Stop flag and the
 * shared progress window, both looked at between the steps.
 */
#include "relations/U_WachtwoordOnline.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_MessageDialog.h"
#include "publication/transport/D_FTP.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "shopconfig/U_MultiShop.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <optional>

namespace brevanto {

namespace {

constexpr int kMsgGeenVerbinding = 30757;
constexpr int kMsgVraag = 30906;
constexpr int kMsgNietBijgewerkt = 30907;
constexpr int kMsgVordering = 31887;

// Rewrites every element of that name whose content equals the first one's
// (without regard to case) to hold the value as CDATA, or removes them when
// the value is empty and removing is asked. False when none was there.
bool ElementHerschrijven(QString& tekst, const QString& naam, const QString& waarde, bool leegVerwijderen) {
  // Three captures: opening tag, content, closing tag, so the tags go back as they were found.
  // After the name only white space or ">" may follow, which keeps "<passwords>" out when looking
  // for "password". The content is matched lazily and over line ends, so a match stops at the
  // first closing tag. The name goes into the pattern unescaped and must hold no pattern
  // characters.
  const QRegularExpression element(
      QStringLiteral("(<%1(?:\\s[^>]*)?>)(.*?)(</%1\\s*>)").arg(naam),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch eerste = element.match(tekst);
  if (!eerste.hasMatch())
    return false;
  const QString inhoud = eerste.captured(2);
  QString uit;
  // End of the part of tekst already dealt with; everything from here to the next rewritten
  // element is copied unchanged.
  qsizetype vanaf = 0;
  auto it = element.globalMatch(tekst);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    // A skipped element leaves vanaf where it is, so it is copied along with the next stretch.
    // With contents "abc", "xyz" and "ABC" the first and third are rewritten and "xyz" stays.
    if (m.captured(2).compare(inhoud, Qt::CaseInsensitive) != 0)
      continue;
    uit += QStringView(tekst).mid(vanaf, m.capturedStart() - vanaf);
    if (!(leegVerwijderen && waarde.isEmpty()))
      uit += m.captured(1) + QStringLiteral("<![CDATA[") + waarde + QStringLiteral("]]>") + m.captured(3);
    // Moves past the element even when nothing was put in its place; that is what removes it.
    vanaf = m.capturedEnd();
  }
  uit += QStringView(tekst).mid(vanaf);
  tekst = uit;
  return true;
}

// No value means the file could not be opened; an empty file gives an empty string.
std::optional<QString> Lezen(const QString& pad) {
  QFile f(pad);
  if (!f.open(QIODevice::ReadOnly))
    return std::nullopt;
  return QString::fromUtf8(f.readAll());
}

}  // namespace

QString WachtwoordOnlineGebruikerId(const QString& indexTekst, const QString& inlognaam) {
  if (inlognaam.isEmpty())
    return {};
  static const QRegularExpression cijfers(QStringLiteral("^[0-9]{1,18}$"));
  // The CR of a CR LF line end has to go before the split: in "12:jan" it would otherwise belong
  // to the login field and the exact comparison would fail.
  for (QString regel : indexTekst.split(u'\n')) {
    if (regel.endsWith(u'\r'))
      regel.chop(1);
    const QStringList velden = regel.split(u':');
    if (velden.size() < 2 || velden[1] != inlognaam)
      continue;
    // The first line of the login decides; an id that is not a number
    // names no file of ours.
    const QString id = velden[0].trimmed();
    return cijfers.match(id).hasMatch() ? id : QString();
  }
  return {};
}

bool WachtwoordOnlineBestandBijwerken(QString& tekst, const QString& hash, const QString& salt) {
  // Works on a copy, so the caller's text is unchanged when there is no password element.
  QString nieuw = tekst;
  if (!ElementHerschrijven(nieuw, QStringLiteral("password"), hash, false))
    return false;
  // A file without salt element keeps what it has.
  ElementHerschrijven(nieuw, QStringLiteral("salt"), salt, true);
  tekst = nieuw;
  return true;
}

bool WachtwoordOnlineWinkelBijwerken(TFTPDialoog& ftp, const QString& doelmap, const QString& inlognaam,
                                     const QString& hash, const QString& salt) {
  // The transport path uses "/" and one separator before "data": "www\shop" becomes
  // "www/shop/data/users/".
  QString map = QString(doelmap).replace(u'\\', u'/');
  if (!map.endsWith(u'/'))
    map += u'/';
  map += QStringLiteral("data/users/");
  if (!ftp.OpenDirectory(map, map, ctrfNone)) {
    ShowMessageDialog(QString(), kMsgGeenVerbinding, QString(), QString(), kMsgWaarschuwing);
    return false;
  }
  const QString temp = GeefAdminTempMap();
  if (temp.isEmpty())
    return false;
  QDir().mkpath(temp);
  const QString lokaleIndex = QDir(temp).filePath(QStringLiteral("index.lst"));
  // The name is the same for each shop, so an index left from an earlier run must not be read as
  // this shop's.
  QFile::remove(lokaleIndex);
  if (!ftp.Download(map, QStringLiteral("index.lst"), lokaleIndex) || ftp.Stop)
    return false;
  const std::optional<QString> index = Lezen(lokaleIndex);
  QFile::remove(lokaleIndex);
  if (!index)
    return false;
  const QString id = WachtwoordOnlineGebruikerId(*index, inlognaam);
  if (id.isEmpty())
    return false;
  const QString naam = QStringLiteral("user_%1.xml").arg(id);
  const QString lokaal = QDir(temp).filePath(naam);
  QFile::remove(lokaal);
  if (!ftp.Download(map, naam, lokaal) || ftp.Stop || VorderingGesloten()) {
    QFile::remove(lokaal);
    return false;
  }
  std::optional<QString> tekst = Lezen(lokaal);
  bool bijgewerkt = false;
  if (tekst && WachtwoordOnlineBestandBijwerken(*tekst, hash, salt)) {
    QFile f(lokaal);
    // The flush is part of the test because a write may only reach Qt's buffer; without it a
    // failed disk write could still lead to an upload. The file is closed before the transport
    // window reads it.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(tekst->toUtf8()) >= 0 && f.flush()) {
      f.close();
      bijgewerkt = ftp.Upload(lokaal, map, naam, false, false) && !ftp.Stop;
    }
  }
  // The hash does not stay behind in the temporary folder.
  QFile::remove(lokaal);
  return bijgewerkt;
}

void WachtwoordOnlineUpdaten(QWidget* parent, int klantnummer) {
  Q_UNUSED(parent);
  const TDbResult r = OpzoekRijen(
      QStringLiteral("SELECT ShopCode, li_encpassword, li_salt FROM Klanten WHERE Nummer = ?"), {klantnummer});
  // No row and an empty login end the same way. Past this test a row exists, so hash and salt can
  // be read from r.rows[0].
  const QString inlognaam = r.rows.empty() ? QString() : r.rows[0][0].ToText();
  if (inlognaam.isEmpty()) {
    ShowMessageDialog(QString(), kMsgNietBijgewerkt, QString(), QString(), kMsgWaarschuwing);
    return;
  }
  if (ShowMessageDialog(QString(), kMsgVraag, inlognaam, QString(), kMsgJaNee) != kMrYes)
    return;
  const QString hash = r.rows[0][1].ToText();
  const QString salt = r.rows[0][2].ToText();
  // One empty shop number stands for the run without a shop list; it stays when MultiShop is
  // absent or gives no list.
  QStringList winkels{QString()};
  if (MultiShop) {
    if (!MultiShop->ListsExist())
      MultiShop->CreateShopLists();
    if (const QStringList* nummers = MultiShop->ShopNrList())
      winkels = *nummers;
  }
  TVordering vordering(kMsgVordering, QString(), inlognaam, /*sluitbaar=*/true);
  VorderingOnmeetbaar();
  for (const QString& winkel : winkels) {
    if (VorderingGesloten())
      break;
    if (GetEOrders_FTPNotAutoPublish(winkel))
      continue;
    // Starts at false for each shop, so a missing window, a failed connection and a failed update
    // all end in the same message.
    bool bijgewerkt = false;
    rConnectionSettings s;
    LoadConnectionSettings(winkel, ctrfNone, -1, s);
    TFTPDialoog* ftp = FTPDialoogMaken();
    if (ftp) {
      ftp->show();
      if (ftp->LegVerbinding(s)) {
        ftp->ZetTransferType(fbrtpDataTransferTypeUnknown);
        bijgewerkt = WachtwoordOnlineWinkelBijwerken(*ftp, s.Doelmap, inlognaam, hash, salt);
      }
      // Always closed and freed, whatever happened.
      ftp->SluitVerbinding();
      ftp->hide();
      // Lets the hiding be handled while the window still exists, before it is freed.
      QApplication::processEvents();
      FTPDialoogVrijgeven();
    }
    // After a cancel the shop at hand is left without a message, and the loop ends at its next
    // test.
    if (!bijgewerkt && !VorderingGesloten())
      ShowMessageDialog(QString(), kMsgNietBijgewerkt, QString(), QString(), kMsgWaarschuwing);
  }
}

}  // namespace brevanto
