/*
 * Builds, checks and publishes the shop's mail campaign templates. Campaigns are read from the
 * emailcampagne table into plain records, and the publication routine takes such a list through
 * fixed stages: syntax check, question, slug check, writing to a temporary folder, upload. Each
 * stage can end the run with its own outcome, and the checks come before the first file is written
 * because the API call and the upload reach the live shop. The slug ties the stages together: it
 * names the file, identifies the campaign to the API and must be unique. The transfer uses the
 * shared FTPDialoog window, which is released before the outcome is returned.
 */
#include "relations/U_AutomatischeMailCampagnes.h"

#include "data/administrations/U_Archief.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_files.h"
#include "publication/transport/D_FTP.h"
#include "publication/transport/U_FTPActieLijst.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "weborders/U_API.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>

namespace brevanto {

namespace {

// Message numbers mostly come in pairs: the first is the message itself, the one ending in Inhoud
// goes along as the last argument of ShowMessageDialog. kMsgNietGeschreven has no such partner and
// is shown alone, with the path as its second value.
constexpr int kMsgPubliceren = 30814;
constexpr int kMsgPublicerenInhoud = 30815;
constexpr int kMsgGeenServerMap = 30816;
constexpr int kMsgGeenServerMapInhoud = 30817;
constexpr int kMsgOudeSyntax = 30930;
constexpr int kMsgOudeSyntaxInhoud = 30931;
constexpr int kMsgZelfdeSlug = 32530;
constexpr int kMsgZelfdeSlugInhoud = 32531;
constexpr int kMsgGeenSlug = 32532;
constexpr int kMsgGeenSlugInhoud = 32533;
constexpr int kMsgUploadsMislukt = 32534;
constexpr int kMsgUploadsMisluktInhoud = 32535;
constexpr int kMsgNietGeschreven = 32536;

// The shop's application waits a moment between two files; the transport's
// own pause keeps the window responsive meanwhile.
constexpr int kPauzeNaBestandMs = 800;

// In Twig a template that extends another supplies blocks which replace those of the same name in
// the base. This line therefore has to stand above the blocks, and the block names in kBasisRegels
// have to match those of the base mail.
const QString kExtendsRegel = QStringLiteral(R"({% extends "@tpl/mail/base_campaign.eml.twig" %})");

// The text the shop's mail starts from. Each campaign is a copy the
// retailer then adapts; the shop's application fills in data, articles,
// utm_params and unsubscription_url for each mail it sends.
const char* const kBasisRegels[] = {
    "{% block text_body %}",
    "{% spaceless %}",
    "Geachte {{ data.name }},",
    "",
    "Enige tijd geleden heeft u bij ons een bestelling geplaatst. De onderstaande producten zijn "
    "inmiddels misschien aan vervanging toe:",
    "",
    "{% for article in articles %}",
    "- {{ article.description }}: {{ article.pricedisplay }}",
    "{% endfor %}",
    "",
    "U kunt deze producten eenvoudig opnieuw bestellen in onze webwinkel: {{ url('homepage') }}",
    "",
    "Dit bericht wordt eenmalig per bestelling verstuurd. Wilt u deze berichten niet meer ontvangen? "
    "Meld u dan af via {{ unsubscription_url }}",
    "{% endspaceless %}",
    "{% endblock %}",
    "",
    "{% block html_body %}",
    "<container>",
    "  <row>",
    "    <columns>",
    "      <p>Geachte {{ data.name }},</p>",
    "      <p>Enige tijd geleden heeft u bij ons een bestelling geplaatst. De onderstaande producten zijn "
    "inmiddels misschien aan vervanging toe.</p>",
    "    </columns>",
    "  </row>",
    "  {% for article in articles %}",
    "  {% set article_url = url('article_show', utm_params|merge({'id': article.id, 'urlitem': article.urlitem, "
    "'group_urlitem': article.group_urlitem, 'gid': article.gid, 'utm_content': 'product'})) %}",
    "  <row>",
    "    <columns small=\"4\" large=\"3\">",
    "      {% if article.hasPicture('small') %}",
    "      <a href=\"{{ article_url }}\"><img src=\"{{ absolute_url(asset(article.getPicture('small'))) }}\" "
    "alt=\"{{ article.description }}\"></a>",
    "      {% endif %}",
    "    </columns>",
    "    <columns small=\"8\" large=\"9\">",
    "      <h4><a href=\"{{ article_url }}\">{{ article.description }}</a></h4>",
    "      <p>Nu voor {{ article.priceDisplay|raw }}</p>",
    "    </columns>",
    "  </row>",
    "  <spacer size=\"16\"></spacer>",
    "  {% endfor %}",
    "  <row>",
    "    <columns>",
    "      <button href=\"{{ url('homepage', utm_params|merge({'utm_content': 'orderbutton'})) }}\">Opnieuw "
    "bestellen</button>",
    "    </columns>",
    "  </row>",
    "  <spacer size=\"16\"></spacer>",
    "  <row>",
    "    <columns>",
    "      <p>Dit bericht wordt eenmalig per bestelling verstuurd. Bezoek ook eens "
    "<a href=\"{{ url('homepage', utm_params|merge({'utm_content': 'footerlink'})) }}\">onze webwinkel</a>. "
    "Wilt u deze berichten niet meer ontvangen? <a href=\"{{ unsubscription_url }}\">Meld u dan af</a>.</p>",
    "    </columns>",
    "  </row>",
    "</container>",
    "{% endblock %}",
    "",
    "{% block text_footer %}{# Text Footer is niet nodig, de unsubscription_url staat in de text_body. #}"
    "{% endblock %}",
};

// The constructs of the template language the shop used before Twig.
const char* const kOudeSyntax[] = {"{assign ", "{$http_pref}", "{$utm}", "{$name}", "{foreach ", "{$article."};

}  // namespace

// With metExtends the result starts with the extends line and an empty line, then the blocks;
// without it the first line is the text_body block. The lines are joined, so there is no CR after
// the last one.
QString MailCampagneBasisTemplate(bool metExtends) {
  QStringList regels;
  if (metExtends) {
    regels << kExtendsRegel << QString();
  }
  for (const char* regel : kBasisRegels)
    regels << QString::fromUtf8(regel);
  return regels.join(u'\r');
}

QString MailCampagneBasisTemplate() {
  return MailCampagneBasisTemplate(!FrameworkVersieNieuwerDan(0));
}

// A plain, case-sensitive search for the listed fragments, stopping at the first hit. "{$name}" is
// found, while Twig's "{{ data.name }}" matches none of them. The unfinished fragments, such as
// "{$article.", catch whatever field name follows.
bool MailCampagneOudeSyntax(const QString& sjabloon) {
  for (const char* oud : kOudeSyntax)
    if (sjabloon.contains(QLatin1String(oud)))
      return true;
  return false;
}

// The file name, the subject sent to the API and the conflict check all take their slug from here.
// Changing the replacement character changes the names of campaigns already on the shop, so their
// old files would no longer be overwritten.
QString MailCampagneSlug(const QString& naam) {
  return SafeFileName(naam, u'-');
}

QString MailCampagneBestandsnaam(const QString& slug) {
  return slug + QStringLiteral(".1.eml.twig");
}

// The columns are taken by position, so the SELECT list, the indexes 0 to 3 and the field order of
// rAutoMailCampagne have to change together. The order by number also decides which of two
// clashing campaigns is reported as the first.
QList<rAutoMailCampagne> MailCampagnesLezen() {
  const TDbResult r =
      OpzoekRijen(QStringLiteral("SELECT nummer, naam, onderwerp, template FROM emailcampagne ORDER BY nummer"));
  QList<rAutoMailCampagne> campagnes;
  campagnes.reserve(static_cast<qsizetype>(r.rows.size()));
  for (const auto& rij : r.rows)
    campagnes.append({static_cast<int>(rij[0].ToInt64()), rij[1].ToText(), rij[2].ToText(), rij[3].ToText()});
  return campagnes;
}

// Walks the list once and remembers the index at which each lower-cased slug was first seen. With
// slugs "Voer", "hond" and "voer" at indexes 0, 1 and 2, the third finds key "voer" at index 0 and
// the campaigns 0 and 2 are returned. The search ends at the first problem, so a second clash
// shows up on the next attempt.
rSlugConflict MailCampagneSlugConflict(const QList<rAutoMailCampagne>& campagnes) {
  QHash<QString, qsizetype> gezien;
  for (qsizetype i = 0; i < campagnes.size(); ++i) {
    const QString slug = MailCampagneSlug(campagnes[i].naam);
    // An empty slug is caught before the lookup, so two nameless campaigns are reported as having
    // no slug and not as sharing one. Returning the same campaign twice is how the caller tells
    // the two cases apart.
    if (slug.isEmpty())
      return {true, campagnes[i], campagnes[i]};
    // The shop's server may well compare file names without regard to case.
    const QString sleutel = slug.toLower();
    if (const auto it = gezien.constFind(sleutel); it != gezien.constEnd())
      return {true, campagnes[*it], campagnes[i]};
    gezien.insert(sleutel, i);
  }
  return {};
}

bool MailCampagneBestandSchrijven(const QString& pad, const QString& sjabloon, bool unixRegeleinden) {
  // CR LF is tried first; otherwise one such line end would match as CR and again as LF, and add
  // an empty line. Since a stored text may use CR alone, as the base template does, splitting on
  // LF only would leave it as one long line.
  static const QRegularExpression regeleinde(QStringLiteral("\r\n|\r|\n"));
  QStringList regels = sjabloon.split(regeleinde);
  // A text ending in a line end has no empty last line.
  if (!regels.isEmpty() && regels.last().isEmpty())
    regels.removeLast();
  // Every line gets an ending, the last one too: "a\rb" becomes "a\r\nb\r\n" in the default form.
  // An empty template gives no lines and so an empty file, which still counts as written.
  const QByteArray einde = unixRegeleinden ? QByteArrayLiteral("\n") : QByteArrayLiteral("\r\n");
  QByteArray inhoud;
  for (const QString& regel : regels)
    inhoud += regel.toUtf8() + einde;
  // QSaveFile writes to a temporary file and puts it in place on commit. The early returns skip
  // the commit, so a failed or short write leaves no half template under the final name.
  QSaveFile f(pad);
  if (!f.open(QIODevice::WriteOnly))
    return false;
  if (f.write(inhoud) != inhoud.size())
    return false;
  return f.commit();
}

// "www\shop" gives "www/shop/data/campaigns/templates". An empty target folder first becomes "/",
// so the result is then the absolute path "/data/campaigns/templates".
QString MailCampagneServerMap(const QString& doelmap) {
  QString map = QString(doelmap).replace(u'\\', u'/');
  if (!map.endsWith(u'/'))
    map += u'/';
  return map + QStringLiteral("data/campaigns/templates");
}

namespace {

// Uploads the written files; the connection is closed and the window freed
// on every path.
rCampagnePublicatieUitkomst Uploaden(const QString& map, const QStringList& bestanden, const QString& titel) {
  rCampagnePublicatieUitkomst u;
  u.bestanden = static_cast<int>(bestanden.size());
  // A window of an earlier transfer still open is closed first: this one
  // needs its own connection.
  if (FTPDialoog)
    FTPDialoogVrijgeven();
  rConnectionSettings s;
  LoadConnectionSettings(QString(), ctrfNone, -1, s);
  TFTPDialoog* ftp = FTPDialoogMaken();
  if (!ftp) {
    u.uitkomst = tCampagnePublicatie::cpGeenVerbinding;
    u.mislukt = u.bestanden;
    return u;
  }
  ftp->show();
  // Stays false both when the connection fails and when the folder does not open, so the two cases
  // share one message and outcome further down.
  bool mapOpen = false;
  if (ftp->LegVerbinding(s)) {
    const QString serverMap = MailCampagneServerMap(s.Doelmap);
    mapOpen = ftp->OpenDirectory(serverMap, serverMap, ctrfNone);
    if (mapOpen) {
      const bool naarUnix = GetEOrders_FTPForceASCIIFilesToUnix();
      for (const QString& naam : bestanden) {
        // After a stop the loop runs on without sending, so that the remaining files are counted.
        // Stopped during the third of five files: that one counts through the test after Upload,
        // the fourth and fifth here, and mislukt ends at 3. A failed upload without a stop does
        // not keep the next files from being tried.
        if (ftp->Stop) {
          ++u.mislukt;
          continue;
        }
        if (!ftp->Upload(QDir(map).filePath(naam), serverMap, naam, false, naarUnix) || ftp->Stop)
          ++u.mislukt;
        FTPPauze(kPauzeNaBestandMs);
      }
    }
  }
  // The window is hidden and its pending events handled before it is released, and the messages
  // below come after that. From FTPDialoogVrijgeven on, ftp must not be used again, which is why
  // the outcome is kept in u and mapOpen.
  ftp->SluitVerbinding();
  ftp->Stop = true;
  ftp->hide();
  QApplication::processEvents();
  FTPDialoogVrijgeven();

  if (!mapOpen) {
    // Also when the connection itself failed: the templates did not reach
    // the shop's folder either way.
    ShowMessageDialog(titel, kMsgGeenServerMap, QString(), QString(), kMsgWaarschuwing, kMsgGeenServerMapInhoud);
    u.uitkomst = tCampagnePublicatie::cpGeenServerMap;
    u.mislukt = u.bestanden;
    return u;
  }
  // One failed file is enough for this outcome, even when the others arrived. The message gives
  // both numbers, for example 1 of 5.
  if (u.mislukt > 0) {
    ShowMessageDialog(titel, kMsgUploadsMislukt, QString::number(u.mislukt), QString::number(u.bestanden),
                      kMsgWaarschuwing, kMsgUploadsMisluktInhoud);
    u.uitkomst = tCampagnePublicatie::cpUploadFouten;
    return u;
  }
  u.uitkomst = tCampagnePublicatie::cpGepubliceerd;
  return u;
}

}  // namespace

rCampagnePublicatieUitkomst MailCampagnesPubliceren(const QList<rAutoMailCampagne>& campagnes, const QString& titel) {
  rCampagnePublicatieUitkomst u;
  // One template in the old language stops the publication of the whole list, and this is tested
  // before the user is asked.
  for (const rAutoMailCampagne& c : campagnes)
    if (MailCampagneOudeSyntax(c.sjabloon)) {
      ShowMessageDialog(titel, kMsgOudeSyntax, QString(), QString(), kMsgWaarschuwing, kMsgOudeSyntaxInhoud);
      u.uitkomst = tCampagnePublicatie::cpOudeSyntax;
      return u;
    }
  if (ShowMessageDialog(titel, kMsgPubliceren, QString(), QString(), kMsgJaNee, kMsgPublicerenInhoud) != kMrYes) {
    u.uitkomst = tCampagnePublicatie::cpNietGevraagd;
    return u;
  }
  // The question has been asked by now even for an empty list. Yes then ends with the initial
  // outcome cpNiets, while No has already given cpNietGevraagd.
  if (campagnes.isEmpty())
    return u;
  // Checked before the folder is touched or the shop told anything: one
  // campaign's file would otherwise replace the other's on the shop.
  if (const rSlugConflict conflict = MailCampagneSlugConflict(campagnes); conflict.gevonden) {
    // Equal numbers mean MailCampagneSlugConflict returned one campaign twice, so the message is
    // about a missing slug and shows its number and name. Otherwise the names of both campaigns
    // are shown.
    if (conflict.eerste.nummer == conflict.tweede.nummer)
      ShowMessageDialog(titel, kMsgGeenSlug, QString::number(conflict.eerste.nummer), conflict.eerste.naam,
                        kMsgWaarschuwing, kMsgGeenSlugInhoud);
    else
      ShowMessageDialog(titel, kMsgZelfdeSlug, conflict.eerste.naam, conflict.tweede.naam, kMsgWaarschuwing,
                        kMsgZelfdeSlugInhoud);
    u.uitkomst = tCampagnePublicatie::cpSlugConflict;
    return u;
  }

  TBusyCursor bezig;
  const QString temp = GeefAdminTempMap();
  // An empty temporary folder has to stay an empty path: joined with the name it would become a
  // relative folder, and the purge would then work in the current directory. The purge matters
  // because the listing below takes whatever ".eml.twig" files it finds, including those of a
  // campaign since renamed or deleted.
  const QString map = temp.isEmpty() ? QString() : QDir(temp).filePath(QStringLiteral("bremailcampaign"));
  if (!map.isEmpty())
    DirPurge(map, false, true);
  if (map.isEmpty() || !ForceFolder(map)) {
    ShowMessageDialog(titel, kMsgNietGeschreven, QString(), map, kMsgWaarschuwing);
    u.uitkomst = tCampagnePublicatie::cpSchrijfFout;
    return u;
  }
  // The transport converts line ends only in its ASCII mode, which the
  // upload leaves to the server's default: a shop that wants Unix line ends
  // gets them from the file itself.
  const bool naarUnix = GetEOrders_FTPForceASCIIFilesToUnix();
  // Writing the file and sending the subject happen per campaign. When the third file cannot be
  // written nothing is uploaded, but the subjects of the first two have already gone to the API.
  for (const rAutoMailCampagne& c : campagnes) {
    const QString slug = MailCampagneSlug(c.naam);
    const QString pad = QDir(map).filePath(MailCampagneBestandsnaam(slug));
    if (!MailCampagneBestandSchrijven(pad, c.sjabloon, naarUnix)) {
      ShowMessageDialog(titel, kMsgNietGeschreven, c.naam, pad, kMsgWaarschuwing);
      u.uitkomst = tCampagnePublicatie::cpSchrijfFout;
      return u;
    }
    // The shop's answer is not checked: the API routine reports what it
    // must, and the template goes up all the same.
    QString onderwerp = c.onderwerp;
    QString antwoord;
    SetMailCampaignSubject(slug, onderwerp, antwoord);
  }
  // The upload list comes from the folder and not from the campaigns, sorted by name. Its length
  // becomes the total that the outcome reports.
  QStringList bestanden = QDir(map).entryList({QStringLiteral("*.eml.twig")}, QDir::Files, QDir::Name);
  if (bestanden.isEmpty())
    return u;
  return Uploaden(map, bestanden, titel);
}

}  // namespace brevanto
