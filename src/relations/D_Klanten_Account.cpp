// The customers window's online account: the login name, the password (only
// its bcrypt hash and salt are stored), the account's links and multishops,
// the budget, and the VAT-number check of the financial group.
#include "relations/D_Klanten.h"
#include "relations/D_Klanten_Hulp.h"

#include "catalogue/U_CatalogusVensters.h"
#include "data/administrations/U_Archief.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_EncryptIt.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DataSet.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/U_VIESControle.h"
#include "relations/U_WachtwoordOnline.h"

#include <QAction>
#include <QComboBox>
#include <QUuid>

namespace brevanto {

namespace {

using klanten::HeeftRijen;
using klanten::InBewerking;

// The widest login name the column holds.
constexpr int kInlognaamLengte = 150;
// The cost of the shop's password hashes.
constexpr int kWachtwoordKosten = 13;

}  // namespace

// --- login name --------------------------------------------------------------------------

bool TKlantenDialoog::InlognaamInGebruik(const QString& naam) const {
  if (!DataMod_Ord)
    return false;
  // The column compares without regard to case on both engines, through its
  // index; the current customer counts too.
  return !DataMod_Ord->EDBDatabase.Connection()
              .Execute(QStringLiteral("SELECT 1 FROM Klanten WHERE ShopCode = ?"), {naam})
              .IsEmpty();
}

void TKlantenDialoog::Action_GeregKlant_InlognaamBewerkenExecute() {
  TDataSet* k = Klanten();
  if (!HeeftRijen(k))
    return;
  const QString titel = WoordSnelVertalen(QStringLiteral("Inlognaam"));
  QString naam, tweede, resultaat;
  bool vink = false;
  InputBoxWithFormat(titel, QString(), titel, QString(), ifLoginName, false, false, QString(), QString(), tweede,
                     QString(), vink, resultaat, kInlognaamLengte);
  naam = resultaat.trimmed();
  // The box lets only the characters of a login name through; a name that
  // came past it otherwise (pasted) is refused the same way.
  if (naam.isEmpty() || naam.size() > kInlognaamLengte ||
      !naam.contains(QRegularExpression(InputFormatPattern(ifLoginName))))
    return;
  if (InlognaamInGebruik(naam)) {
    ShowMessageDialog(titel, 30731, naam, QString(), kMsgWaarschuwing, 30732);
    return;
  }
  if (!InBewerking(k))
    k->Edit();
  if (k->FieldByName(QStringLiteral("li_uuid")).AsString().isEmpty() && FrameworkVersieNieuwerDan(0))
    k->FieldByName(QStringLiteral("li_uuid")).SetAsString(QUuid::createUuid().toString(QUuid::WithoutBraces).toLower());
  k->FieldByName(QStringLiteral("ShopCode")).SetAsString(naam);
  k->Post();
  ActiesBijwerken();
}

void TKlantenDialoog::Action_GeregKlant_InlognaamVerwijderenExecute() {
  TDataSet* k = Klanten();
  if (!HeeftRijen(k))
    return;
  if (!InBewerking(k))
    k->Edit();
  k->FieldByName(QStringLiteral("ShopCode")).Clear();
  k->Post();
  ActiesBijwerken();
}

// --- password ----------------------------------------------------------------------------

void TKlantenDialoog::Action_GeregKlant_WachtwoordBewerkenExecute() {
  TDataSet* k = Klanten();
  if (!HeeftRijen(k))
    return;
  const QString titel = WoordSnelVertalen(QStringLiteral("Wachtwoord"));
  if (!k->FieldByName(QStringLiteral("li_encpassword")).AsString().isEmpty() &&
      ShowMessageDialog(titel, 30733, QString(), QString(), kMsgJaNee, 30734) != kMrYes)
    return;
  QString wachtwoord;
  InputBoxWithFormatShort(titel, QString(), titel, QString(), ifAnyText, /*password=*/true, false, QString(),
                          wachtwoord);
  if (wachtwoord.isEmpty() || !k->Active())
    return;
  QString salt;
  const QString hash = HashShopPassword(wachtwoord, kWachtwoordKosten, salt);
  wachtwoord.fill(QLatin1Char(' '));
  // A password bcrypt cannot take (a NUL character) leaves the stored one.
  if (hash.isEmpty())
    return;
  if (!InBewerking(k))
    k->Edit();
  k->FieldByName(QStringLiteral("li_encpassword")).SetAsString(hash);
  k->FieldByName(QStringLiteral("li_salt")).SetAsString(salt);
  k->Post();
}

void TKlantenDialoog::Action_GeregKlant_WachtwoordVerwijderenExecute() {
  TDataSet* k = Klanten();
  if (!HeeftRijen(k))
    return;
  if (!InBewerking(k))
    k->Edit();
  k->FieldByName(QStringLiteral("ShopWachtwoord")).Clear();
  k->FieldByName(QStringLiteral("li_encpassword")).Clear();
  k->Post();
}

void TKlantenDialoog::Action_GeregKlant_WachtwoordOnlineUpdatenExecute() {
  TDataSet* k = Klanten();
  if (!HeeftRijen(k))
    return;
  // Without a login name the update says so itself (30907).
  if (!KlantVastleggen())
    return;
  WachtwoordOnlineUpdaten(this, HuidigeKlant());
}

// --- links and multishops ----------------------------------------------------------------

void TKlantenDialoog::Action_GeregKlant_Link_NieuwExecute() {
  TDataSet* l = DataMod_Ord ? DataMod_Ord->klantaccountlinks_Table : nullptr;
  if (!l || !HeeftRijen(Klanten()))
    return;
  if (!l->Active())
    l->Open();
  if (InBewerking(l))
    l->Post();
  l->Append();
  View_Links->setFocus();
  ActiesBijwerken();
}

void TKlantenDialoog::Action_GeregKlant_Link_VerwijderenExecute() {
  TDataSet* l = DataMod_Ord ? DataMod_Ord->klantaccountlinks_Table : nullptr;
  if (!HeeftRijen(l))
    return;
  if (InBewerking(l))
    l->Cancel();
  if (!l->IsEmpty())
    RijenVerwijderen(*l, {l->FieldByName(QStringLiteral("nummer")).AsInteger()}, false);
  ActiesBijwerken();
}

void TKlantenDialoog::Action_GeregKlant_Link_OmhoogExecute() {
  if (DataMod_Ord)
    Verplaatsen(*DataMod_Ord->klantaccountlinks_Table, QStringLiteral("nummer"), QStringLiteral("klantnr"), QString(),
                QString(), true);
}

void TKlantenDialoog::Action_GeregKlant_Link_OmlaagExecute() {
  if (DataMod_Ord)
    Verplaatsen(*DataMod_Ord->klantaccountlinks_Table, QStringLiteral("nummer"), QStringLiteral("klantnr"), QString(),
                QString(), false);
}

void TKlantenDialoog::Action_GeregKlant_Multishop_NieuwExecute() {
  TDataSet* m = DataMod_Ord ? DataMod_Ord->klantenlimshop_Table : nullptr;
  if (!m || !HeeftRijen(Klanten()) || !ComboBox_Multishop || ComboBox_Multishop->currentIndex() < 0)
    return;
  const int shop = ComboBox_Multishop->currentData().toInt();
  if (!m->Active())
    m->Open();
  // A shop the account has already stays once.
  if (m->Locate(QStringLiteral("mshop"), {shop}))
    return;
  m->Append();
  m->FieldByName(QStringLiteral("mshop")).SetAsInteger(shop);
  m->Post();
  ActiesBijwerken();
}

void TKlantenDialoog::Action_GeregKlant_Multishop_VerwijderenExecute() {
  TDataSet* m = DataMod_Ord ? DataMod_Ord->klantenlimshop_Table : nullptr;
  if (!HeeftRijen(m))
    return;
  try {
    m->Delete();
  } catch (const EAbort&) {
    // The user kept the row.
  }
  ActiesBijwerken();
}

void TKlantenDialoog::Action_GeregKlant_BudgetInstellenExecute() {
  TDataSet* k = Klanten();
  if (!HeeftRijen(k))
    return;
  KlantVastleggen();
  const int shop =
      ComboBox_Multishop && ComboBox_Multishop->currentIndex() >= 0 ? ComboBox_Multishop->currentData().toInt() : 0;
  TBudgetinstellenDialoog(k->FieldByName(QStringLiteral("ShopCode")).AsString(), shop);
}

// --- VAT number --------------------------------------------------------------------------

void TKlantenDialoog::Action_Financieel_VIEScheckExecute() {
  if (!HeeftRijen(Klanten()))
    return;
  KlantVastleggen();
  // The service is asked the country and number the VAT number gives;
  // nothing is stored.
  VIESControleUitvoeren(this, QString(), Klanten()->FieldByName(QStringLiteral("BTWnr")).AsString());
}

}  // namespace brevanto
