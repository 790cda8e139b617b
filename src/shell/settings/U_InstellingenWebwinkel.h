#pragma once
// The rules of the web shop's own settings page and the template page that do
// not need the window: how the packed lists are stored (slave names and
// numbers, mail campaigns), which bot check and side menu a stored number
// means, what the newsletter module shows, and the coupon chooser.

#include <QList>
#include <QString>
#include <QStringList>

namespace brevanto {

// --- slave names and numbers: one entry per memo line, stored joined with "|" ---
// The memo's lines of a stored text (an empty text has none).
QStringList SlaafRegelsLezen(const QString& opgeslagen);
// The stored text of the memo's lines. A last empty line (the memo's text
// ends with a line break) is no entry.
QString SlaafRegelsOpslaan(const QStringList& regels);
// A line the list refuses: a "|" in it would split it into two entries at
// the next load.
bool SlaafRegelGeweigerd(const QString& regel);

// --- mail campaigns: "locale|event|group" records joined with "~" ---
struct rMailCampagne {
  QString locale;
  QString event;
  QString group;
  bool operator==(const rMailCampagne&) const = default;
};
// The records of a stored text in their order; a record of fewer than three
// parts is dropped, parts after the third are ignored.
QList<rMailCampagne> MailCampagnesLezen(const QString& opgeslagen);
// The stored text of the rows. A "|" or "~" that reached a field anyway is
// left out, so that no field can split its record or the list.
QString MailCampagnesSchrijven(const QList<rMailCampagne>& rijen);
// A group the grid refuses: it holds "|" or "~".
bool MailCampagneGroepGeweigerd(const QString& groep);
// The fixed choices of the locale and event columns.
const QStringList& MailCampagneLocales();
const QStringList& MailCampagneEvents();

// --- bot check ---
// The button of a stored choice: 1 reCaptcha, 2 hCaptcha, anything else none.
int BotCheckKnop(int opgeslagen);
// The choice of a shop as the page shows it: the numbered choice when it was
// ever stored, else the older yes/no key (yes is reCaptcha), else none.
int BotCheckLezen(const QString& shop);
inline constexpr int kBotCheckGeen = 0;
inline constexpr int kBotCheckReCaptcha = 1;
inline constexpr int kBotCheckHCaptcha = 2;

// --- side menu: 0 left, 1 right, 2 none, 3 both; anything else shows left ---
int ZijmenuKnop(int opgeslagen);

// --- newsletter module: 0 none, 1 the standard newsletter, 2 MailCampaigns ---
struct rNieuwsbriefZicht {
  bool aanmelding = false;  // the two subscription items
  bool api = false;         // the API credentials
  bool campagnes = false;   // the mail-campaign grid
};
rNieuwsbriefZicht NieuwsbriefZichtbaarheid(int module);
// Whether choosing the module warns that the standard newsletter's form is
// unprotected: module 1 without reCaptcha or hCaptcha.
bool NieuwsbriefZonderBotCheck(int module, int botCheck);

// Lets the user choose one of the administration's coupon codes (the coupon
// table is opened when closed), the current code preselected. The chosen
// code, or empty when the user cancelled or chose nothing.
QString KortingsbonKiezen(const QString& huidig);

}  // namespace brevanto
