#pragma once
// The rules of the automatic mail campaigns, without a window: the base
// template a new campaign starts from, the check for the older template
// language the shop no longer reads, and the publication of every
// campaign's template to the shop (the files written, each subject told to
// the shop's API, the files uploaded over the base shop's connection).
//
// The shop's server sends the mails itself; it finds a campaign's template
// by the campaign's slug (its name made safe for a file name), so two
// campaigns whose names give one slug, or a name that gives none, stop the
// publication before anything reaches the shop.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace brevanto {

class TFTPDialoog;

// One stored campaign.
struct rAutoMailCampagne {
  int nummer = 0;
  QString naam;
  QString onderwerp;
  QString sjabloon;
};

// The built-in base template, its lines separated by CR. The form for shop
// frameworks up to 10.1 extends the shop's base campaign mail; newer
// frameworks read the blocks as they stand.
QString MailCampagneBasisTemplate(bool metExtends);
// The form for the shop framework the administration carries.
QString MailCampagneBasisTemplate();

// Whether a template still holds a construct of the older template
// language ("{foreach ", "{$name}", ...).
bool MailCampagneOudeSyntax(const QString& sjabloon);

// The campaign's slug: the name made safe for a file name with "-".
QString MailCampagneSlug(const QString& naam);
// The published file's name: slug + ".1.eml.twig".
QString MailCampagneBestandsnaam(const QString& slug);

// The stored campaigns in table order (by number).
QList<rAutoMailCampagne> MailCampagnesLezen();

// The first two campaigns whose slugs are one, or a campaign whose name
// gives no slug (then eerste and tweede are that campaign).
struct rSlugConflict {
  bool gevonden = false;
  rAutoMailCampagne eerste;
  rAutoMailCampagne tweede;
};
rSlugConflict MailCampagneSlugConflict(const QList<rAutoMailCampagne>& campagnes);

// Writes a template as UTF-8 text lines with CR LF, or with LF alone for a
// shop that wants Unix line ends (CR, LF and CR LF in the stored text all
// end a line). False when the file could not be written.
bool MailCampagneBestandSchrijven(const QString& pad, const QString& sjabloon, bool unixRegeleinden = false);

// The remote folder of the templates: the profile's target folder with "\"
// turned into "/", a trailing "/", then "data/campaigns/templates".
QString MailCampagneServerMap(const QString& doelmap);

// What a publication did.
enum class tCampagnePublicatie {
  cpNiets,           // no campaigns: nothing sent, no connection made
  cpOudeSyntax,      // a template in the older language: nothing sent (30930)
  cpNietGevraagd,    // the user said No to publishing (30814)
  cpSlugConflict,    // two campaigns share a slug, or one has none: nothing sent
  cpSchrijfFout,     // a template file could not be written: nothing uploaded
  cpGeenVerbinding,  // the connection could not be made
  cpGeenServerMap,   // the remote folder could not be opened (30816)
  cpGepubliceerd,    // every file uploaded
  cpUploadFouten     // some uploads failed (counted in mislukt)
};
struct rCampagnePublicatieUitkomst {
  tCampagnePublicatie uitkomst = tCampagnePublicatie::cpNiets;
  int bestanden = 0;  // template files written
  int mislukt = 0;    // of those, uploads that failed
};

// The whole publication on closing the window: the syntax check, the
// question, the files under the administration's temporary folder
// "bremailcampaign", the subjects through the shop's API, the upload into
// the base shop's folder. Every message on the way is shown here (title:
// the window's caption). Pauses after each upload go through the
// transport's own pause (800 ms in use).
rCampagnePublicatieUitkomst MailCampagnesPubliceren(const QList<rAutoMailCampagne>& campagnes, const QString& titel);

}  // namespace brevanto
