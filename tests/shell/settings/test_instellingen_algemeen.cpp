// The general pages of the settings window (general, administrative,
// pictures, reports, articles, labels) on the real window, store and
// settings table: every control loads its setting and accepting writes it
// under its key, read back by SQL.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "data/settings/U_InstellingGeheim.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/net/U_HttpClient.h"
#include "platform/ui/U_RadioGroup.h"
#include "relations/D_WebViewForm.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "shell/settings/U_InstellingenAlgemeen.h"
#include "shell/shell_test_helpers.h"
#include "support/U_TestGraphFake.h"
#include "support/U_TestHttpServers.h"
#include "support/core/U_TestDatabase.h"

using namespace brevanto;

namespace {

// --- helpers shared by the tests of this file ----------------------------------------

template <class T>
T* Control(QWidget& venster, const QString& naam) {
  return test::VensterControl<T>(venster, naam);
}

// Typing into a field as the user does: each character through the
// field's key handling (its validator included).
void Typen(QWidget* veld, const QString& tekst) {
  // A character that the field refuses just drops out and the next one is still sent: -3 typed
  // into a field for digits leaves 3. Setting the text from code would skip that check.
  // sendEvent() handles each key before it returns, so the order holds.
  for (const QChar teken : tekst) {
    QKeyEvent druk(QEvent::KeyPress, 0, Qt::NoModifier, QString(teken));
    QApplication::sendEvent(veld, &druk);
  }
}

QString SleutelKolom(TDbConnection& db) {
  // Quoted by the connection itself, so that the same statements serve both engines.
  return db.Quote(QStringLiteral("key"));
}

// The stored text of a key as the table holds it; "<none>" without a row.
QString Opgeslagen(TDbConnection& db, const QString& sleutel) {
  // The marker keeps a missing row apart from a row with empty text. Tests depend on the
  // difference: an untouched empty password leaves no row, a cleared one leaves an empty value.
  return test::OpgeslagenInstelling(db, sleutel).value_or(QStringLiteral("<none>"));
}

// A value stored from outside the window (another workstation, an older
// version): straight into the table, the store's caches forgotten.
void Zet(TDbConnection& db, const QString& sleutel, const QString& waarde) {
  // Delete and insert together work whether or not the row exists, without an upsert.
  db.Execute(QStringLiteral("DELETE FROM settings WHERE %1 = ?").arg(SleutelKolom(db)), {TDbValue(sleutel)});
  db.Execute(QStringLiteral("INSERT INTO settings (%1, value) VALUES (?, ?)").arg(SleutelKolom(db)),
             {TDbValue(sleutel), TDbValue(waarde)});
  // Only after the write: a cache cleared earlier could be filled again with the old value, and
  // the next load of the window would then miss the new one.
  InstellingenCacheWissen();
  InstellingenTabellenVerversen();
}

void Weg(TDbConnection& db, const QString& sleutel) {
  // Taking the row away is not the same as storing an empty text: without a row the default of the
  // key applies, or a fallback to an older key.
  db.Execute(QStringLiteral("DELETE FROM settings WHERE %1 = ?").arg(SleutelKolom(db)), {TDbValue(sleutel)});
  InstellingenCacheWissen();
  InstellingenTabellenVerversen();
}

// One control of the table tests: how it is set, what accepting stores, and
// the other way round what a stored text shows.
struct rControlGeval {
  const char* control;
  const char* sleutel;
  QVariant zetten;      // checked, button, text, value or index
  const char* bewaard;  // the stored text after accepting
  // Differs from the text saved by the accept in each row of the table, so the second half of the
  // round can't pass on what the first half left behind.
  const char* laden;    // a text stored from outside
  // Has to have the type that ControlWaarde() returns for the control: a number for a radio group,
  // spin box or combo box, a bool for a check box, text for an edit field.
  QVariant getoond;     // what the control shows of it
};

void ControlZetten(QWidget& venster, const rControlGeval& g) {
  const QString naam = QString::fromLatin1(g.control);
  QWidget* c = Control<QWidget>(venster, naam);
  // The kind of control decides how the value goes in. Radio buttons are clicked and edit fields
  // are typed into, so their handlers and validators take part; the other kinds are set directly.
  // A kind without a rule throws, so a new row in the table can't pass without having been set.
  if (auto* radio = qobject_cast<TRadioGroup*>(c))
    radio->Button(g.zetten.toInt())->click();
  else if (auto* box = qobject_cast<QCheckBox*>(c))
    box->setChecked(g.zetten.toBool());
  else if (auto* spin = qobject_cast<QSpinBox*>(c))
    spin->setValue(g.zetten.toInt());
  else if (auto* combo = qobject_cast<QComboBox*>(c))
    combo->setCurrentIndex(g.zetten.toInt());
  else if (auto* veld = qobject_cast<QLineEdit*>(c)) {
    // Typing adds to what was loaded: without this, 587 typed after a loaded port 25 would give
    // 25587.
    veld->clear();
    Typen(veld, g.zetten.toString());
  } else
    throw std::runtime_error("no rule for " + naam.toStdString());
}

QVariant ControlWaarde(QWidget& venster, const char* control) {
  QWidget* c = Control<QWidget>(venster, QString::fromLatin1(control));
  // The counterpart of ControlZetten(), with the same kinds in the same order; a new kind needs a
  // branch in both. A radio group or combo box without a choice answers -1, which the tests of
  // unknown stored numbers count on.
  if (auto* radio = qobject_cast<TRadioGroup*>(c))
    return radio->ItemIndex();
  if (auto* box = qobject_cast<QCheckBox*>(c))
    return box->isChecked();
  if (auto* spin = qobject_cast<QSpinBox*>(c))
    return spin->value();
  if (auto* combo = qobject_cast<QComboBox*>(c))
    return combo->currentIndex();
  if (auto* veld = qobject_cast<QLineEdit*>(c))
    return veld->text();
  throw std::runtime_error(std::string("no rule for ") + control);
}

// Every bound control of the general pages.
const QList<rControlGeval>& AlgemeneControls() {
  // Built once at the first call and then shared by the tests on both engines. What a plain set
  // and read back can't describe has its own test further down: the SMTP password, the Office 365
  // account and the grid of currency rates.
  static const QList<rControlGeval> gevallen{
      // Algemeen
      {"Radio_Com_OpenMainWindow_OnAdminOpen", "Com_OpenMainWindow_OnAdminOpen", 2, "2", "1", 1},
      {"Edit_Barcoding_Clients_FirstNumbers", "Barcoding_Clients_FirstNumbers", "281", "281", "271", "271"},
      {"Edit_Barcoding_Articles_FirstNumbers", "Barcoding_Articles_FirstNumbers", "21", "21", "22", "22"},
      {"Edit_Barcoding_Employee_FirstNumbers", "Barcoding_Employee_FirstNumbers", "285", "285", "286", "286"},
      {"Edit_Barcoding_Locations_FirstNumbers", "Barcoding_Locations_FirstNumbers", "287", "287", "288", "288"},
      // The buttons are MAPI, SMTP, Office 365; the stored numbers 0, 2, 1.
      {"Radio_Backoffice_Mail_MailEngine", "Backoffice_Mail_MailEngine", 2, "1", "0", 0},
      {"Edit_EMail_SMTP_Server", "EMail_SMTP_Server", "smtp.winkel.nl", "smtp.winkel.nl", "mail.elders.nl",
       "mail.elders.nl"},
      {"Edit_EMail_SMTP_Port", "EMail_SMTP_Port", "587", "587", "465", "465"},
      {"CheckBox_EMail_SMTP_Auth", "EMail_SMTP_Auth", false, "FALSE", "TRUE", true},
      {"CheckBox_EMail_TlsSsl_Auth", "EMail_TlsSsl_Auth", true, "TRUE", "FALSE", false},
      {"Edit_EMail_SMTP_UserName", "EMail_SMTP_UserName", "winkel", "winkel", "kassa", "kassa"},
      {"Edit_EMail_SMTP_Name", "EMail_SMTP_Name", "De Winkel", "De Winkel", "Het Filiaal", "Het Filiaal"},
      {"Edit_EMail_SMTP_EMail", "EMail_SMTP_EMail", "info@winkel.nl", "info@winkel.nl", "a@b.nl", "a@b.nl"},
      {"Edit_EMail_SMTP_MessagePauze", "EMail_SMTP_MessagePauze", "7", "7", "3", "3"},
      {"Edit_EMail_SMTP_BlockPauze", "EMail_SMTP_BlockPauze", "150", "150", "90", "90"},
      {"Edit_EMail_SMTP_MessagePBlock", "EMail_SMTP_MessagePBlock", "30", "30", "15", "15"},
      {"Radio_Com_DocumentFormat", "Com_DocumentFormat", 1, "1", "0", 0},
      {"Radio_Alg_RTFOpenPrintVia", "Alg_RTFOpenPrintVia", 1, "1", "0", 0},
      // Administratief
      {"Radio_Common_Money_ExTax", "Common_Money_ExTax", 1, "TRUE", "FALSE", 0},
      {"Edit_Orders_AdminLeadingLetters", "Orders_AdminLeadingLetters", "AB", "AB", "XY", "XY"},
      {"CheckBox_AlgAdmin_VATCountriesEU", "AlgAdmin_VATCountriesEU", true, "TRUE", "FALSE", false},
      // Afbeeldingen
      {"Spin_Articles_AddingPicture_DimMini", "Articles_AddingPicture_DimMini", 110, "110", "90", 90},
      {"Spin_Articles_AddingPicture_DimSmall", "Articles_AddingPicture_DimSmall", 160, "160", "140", 140},
      {"Spin_Articles_AddingPicture_DimBig", "Articles_AddingPicture_DimBig", 410, "410", "390", 390},
      {"Spin_Articles_AddingPicture_DimZoom", "Articles_AddingPicture_DimZoom", 1210, "1210", "1190", 1190},
      {"Spin_AlgAfb_Art_Lightbox", "AlgAfb_Art_Lightbox", 2010, "2010", "1990", 1990},
      {"Spin_AlgAfb_Art_LightboxPreview", "AlgAfb_Art_LightboxPreview", 70, "70", "50", 50},
      {"Spin_AlgAfb_Art_Option", "AlgAfb_Art_Option", 360, "360", "340", 340},
      {"Spin_AlgAfb_Art_Biblio", "AlgAfb_Art_Biblio", 170, "170", "130", 130},
      {"Spin_AlgAfb_ArtGr_Big", "AlgAfb_ArtGr_Big", 2020, "2020", "1980", 1980},
      {"Spin_AlgAfb_ArtGr_Mini", "AlgAfb_ArtGr_Mini", 610, "610", "590", 590},
      {"Spin_AlgAfb_Content_Banner", "AlgAfb_Content_Banner", 2030, "2030", "1970", 1970},
      {"Spin_AlgAfb_DelPay_Del", "AlgAfb_DelPay_Del", 55, "55", "45", 45},
      {"Spin_AlgAfb_DelPay_Pay", "AlgAfb_DelPay_Pay", 56, "56", "44", 44},
      {"Spin_AlgAfb_Home_Highl", "AlgAfb_Home_Highl", 2040, "2040", "1960", 1960},
      {"Spin_AlgAfb_Home_Slider", "AlgAfb_Home_Slider", 2050, "2050", "1950", 1950},
      // Overzichten
      {"CheckBox_AlgReport_RevenueBreakd_SecCur_Show", "AlgReport_RevenueBreakd_SecCur_Show", true, "TRUE", "FALSE",
       false},
      // Artikelen
      {"CheckBox_Data_Articles_StdReduction", "Data_Articles_StdReduction", true, "TRUE", "FALSE", false},
      {"CheckBox_WShop_ArtCalcForms", "WShop_ArtCalcForms", true, "TRUE", "FALSE", false},
      {"CheckBox_EOrders_CompPartialDelivery", "EOrders_CompPartialDelivery", true, "TRUE", "FALSE", false},
      {"CheckBox_Art_PictureOptionLists", "Art_PictureOptionLists", true, "TRUE", "FALSE", false},
      // Labels afdrukken
      {"CheckBox_Labels_Articles_List_CleanOnFormShow", "Labels_Articles_List_CleanOnFormShow", true, "TRUE", "FALSE",
       false},
      // Beheer & onderhoud
      {"CheckBox_Managing_Logfile_General", "Managing_Logfile_General", true, "TRUE", "FALSE", false},
      {"CheckBox_Managing_Logfile_AutoActions", "Managing_Logfile_AutoActions", true, "TRUE", "FALSE", false},
      {"CheckBox_Managing_Logfile_WeborderProcessing", "Managing_Logfile_WeborderProcessing", true, "TRUE", "FALSE",
       false},
      {"CheckBox_Managing_Logfile_POSHandeling", "Managing_Logfile_POSHandeling", true, "TRUE", "FALSE", false},
      {"CheckBox_Managing_Logfile_StatusSwitchSales", "Managing_Logfile_StatusSwitchSales", true, "TRUE", "FALSE",
       false},
      {"CheckBox_Managing_Logfile_NotProcessedOnlineOrder", "Managing_Logfile_NotProcessedOnlineOrder", true, "TRUE",
       "FALSE", false},
      {"CheckBox_Managing_Logfile_ListOfPrinters", "Managing_Logfile_ListOfPrinters", true, "TRUE", "FALSE", false},
      {"Combo_Manag_Log_PSP", "Manag_Log_PSP", 3, "3", "4", 4},
  };
  return gevallen;
}

// Sets every control, accepts, reads each key back by SQL; then stores
// other values from outside and reads them back into the controls.
void RondgangControleren(TDbConnection& db) {
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  // All controls are set before the one accept, so two controls that wrote to the same key would
  // show up as a wrong value for one of them.
  for (const rControlGeval& g : AlgemeneControls())
    ControlZetten(dlg, g);
  ASSERT_TRUE(dlg.InstellingenToepassen());
  for (const rControlGeval& g : AlgemeneControls())
    EXPECT_EQ(Opgeslagen(db, QString::fromLatin1(g.sleutel)), QString::fromUtf8(g.bewaard)) << g.control;

  // Changes the table behind the window's back. The controls still hold the first set of values
  // until the load below, so that load has to replace each of them.
  for (const rControlGeval& g : AlgemeneControls())
    Zet(db, QString::fromLatin1(g.sleutel), QString::fromUtf8(g.laden));
  dlg.InstellingenLaden(false);
  for (const rControlGeval& g : AlgemeneControls())
    EXPECT_EQ(ControlWaarde(dlg, g.control), g.getoond) << g.control;
}

class InstellingenAlgemeen : public test::TVensterAdministratie {
 protected:
  void TearDown() override {
    // The shared window has to go before the base class takes down the administration it works on.
    // Tests that build their own dialog on the stack don't need this.
    delete InstellingenDialoog;
    test::TVensterAdministratie::TearDown();
  }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  QString Sql(const QString& sleutel) { return Opgeslagen(Db(), sleutel); }
  void SqlZetten(const QString& sleutel, const QString& waarde) { Zet(Db(), sleutel, waarde); }
};

// The same round on both engines.
class InstellingenAlgemeenOpEngine : public test::TVensterAdministratieOpEngine {};

}  // namespace

// --- the plain rules ---------------------------------------------------------------------

TEST(InstellingenAlgemeenRegels, SecondCurrencyRatesReadAsStored) {
  // Dates are stored as a count of days with 30 December 1899 as day zero. That makes 45292 the
  // first of January 2024, and 45474, which is 182 days more, the first of July.
  const QDate jan(2024, 1, 1);
  const QDate jul(2024, 7, 1);
  const struct {
    const char* opgeslagen;
    QList<rValutaKoers> koersen;
    const char* waarom;
  } gevallen[] = {
      {"", {}, "nothing stored"},
      {"45292;1.0825;45474;1.07", {{jan, 1.0825}, {jul, 1.07}}, "two rates"},
      {"abc;2;45292;1.5", {{jan, 1.5}}, "a pair whose date is no number is dropped"},
      {"45292;1.5;45474", {{jan, 1.5}}, "an odd last field is ignored"},
      {"45292", {}, "a date alone is no pair"},
      {"45292;abc", {{jan, 1}}, "a rate that is no number reads as 1"},
      {"45292;", {{jan, 1}}, "an empty rate reads as 1"},
      {"45292.75;2", {{jan, 2}}, "a fraction of a day is a time on that day"},
      {";2;45474;1.07", {{jul, 1.07}}, "an empty date is no date"},
      {"1e300;2;45292;3", {{jan, 3}}, "a day number beyond any calendar is no date"},
      {"-1;2", {{QDate(1899, 12, 29), 2}}, "a day before day zero"},
  };
  // The text is read in fixed pairs of date and rate. A bad date takes its own rate with it, so in
  // abc;2;45292;1.5 the 2 is never tried as a date and the second pair still reads well. A bad
  // rate keeps its date and becomes 1.
  for (const auto& g : gevallen)
    EXPECT_EQ(ValutaKoersenLezen(QString::fromLatin1(g.opgeslagen)), g.koersen) << g.waarom;
}

TEST(InstellingenAlgemeenRegels, SecondCurrencyRatesWrittenAsTheFormatSays) {
  const struct {
    QList<rValutaKoers> koersen;
    const char* tekst;
    const char* waarom;
  } gevallen[] = {
      {{}, "", "no rows"},
      {{{QDate(2024, 1, 1), 1.0825}, {QDate(2024, 7, 1), 1.07}}, "45292;1.0825;45474;1.07", "in the rows' order"},
      {{{QDate(), 2}, {QDate(2024, 1, 1), 1.5}, {QDate(), 3}}, "45292;1.5", "a row without a date is not written"},
      {{{QDate(2024, 7, 1), 2}, {QDate(2024, 1, 1), 0.5}}, "45474;2;45292;0.5", "not sorted: as the user left them"},
      {{{QDate(1899, 12, 30), 1}}, "0;1", "day zero"},
  };
  // The date alone decides whether a row is written. Of three rows with only the middle one dated,
  // just 45292;1.5 remains, without empty fields for the other two.
  for (const auto& g : gevallen)
    EXPECT_EQ(ValutaKoersenSchrijven(g.koersen), QString::fromLatin1(g.tekst)) << g.waarom;
  const QString tekst = QStringLiteral("45292;1.0825;45474;1.07");
  // This holds for well-formed text only. What the reading drops does not return: abc;2;45292;1.5
  // would be written back as 45292;1.5.
  EXPECT_EQ(ValutaKoersenSchrijven(ValutaKoersenLezen(tekst)), tekst) << "a stored text survives a load and a save";
}

TEST(InstellingenAlgemeenRegels, MailEngineButtonsAndStoredNumbers) {
  const struct {
    int engine;
    int knop;
  } gevallen[] = {{0, 0}, {2, 1}, {1, 2}};
  // The buttons stand in another order than the stored numbers: 1 and 2 change places and 0 stays.
  // Storing the button index as it is would swap SMTP and Office 365.
  for (const auto& g : gevallen) {
    EXPECT_EQ(MailEngineKnop(g.engine), g.knop) << g.engine;
    EXPECT_EQ(KnopMailEngine(g.knop), g.engine) << g.knop;
  }
  for (int onbekend : {-1, 3, 7})
    EXPECT_EQ(MailEngineKnop(onbekend), -1) << "a stored " << onbekend << " shows no button";
  // No button stays -1 on the way back too, so an unknown stored number never turns into a real
  // engine when the window is accepted.
  EXPECT_EQ(KnopMailEngine(-1), -1);
  EXPECT_EQ(Office365Status(QString()), "Not connected");
  EXPECT_EQ(Office365Status(QStringLiteral("Jan Jansen")), "Connected to account of Jan Jansen");
}

// --- load and save through the window ------------------------------------------------------

TEST_P(InstellingenAlgemeenOpEngine, EveryControlRoundTripsThroughItsKey) {
  // Takes the connection of the fixture's administration, so the SQL checks look at the same
  // database that the window writes to.
  RondgangControleren(admin.DataMod().EDBDatabase.Connection());
}

INSTANTIATE_TEST_SUITE_P(Engines, InstellingenAlgemeenOpEngine, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

TEST_F(InstellingenAlgemeen, NothingStoredShowsTheDefaultsOfTheKeys) {
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  const struct {
    const char* control;
    // Compared with ControlWaarde(), so the same types apply as in the table of controls. The mail
    // engine shows button 1 here, which stands for the stored number 2.
    QVariant waarde;
  } gevallen[] = {
      {"Radio_Com_OpenMainWindow_OnAdminOpen", 0},
      // The prefixes' defaults are the store's, not an empty field.
      {"Edit_Barcoding_Clients_FirstNumbers", "291"},
      {"Edit_Barcoding_Articles_FirstNumbers", "20"},
      {"Edit_Barcoding_Employee_FirstNumbers", "295"},
      {"Edit_Barcoding_Locations_FirstNumbers", "297"},
      {"Radio_Backoffice_Mail_MailEngine", 1},
      {"Edit_ikBackoffice_Mail_Office365_Connected", "Not connected"},
      {"Edit_EMail_SMTP_Server", ""},
      {"Edit_EMail_SMTP_Port", "25"},
      {"CheckBox_EMail_SMTP_Auth", true},
      {"CheckBox_EMail_TlsSsl_Auth", false},
      {"Edit_EMail_SMTP_Password", ""},
      {"Edit_EMail_SMTP_MessagePauze", "5"},
      {"Edit_EMail_SMTP_BlockPauze", "100"},
      {"Edit_EMail_SMTP_MessagePBlock", "20"},
      {"Radio_Com_DocumentFormat", 0},
      {"Radio_Alg_RTFOpenPrintVia", 0},
      {"Radio_Common_Money_ExTax", 0},
      {"CheckBox_AlgAdmin_VATCountriesEU", false},
      {"Spin_Articles_AddingPicture_DimMini", 100},
      {"Spin_Articles_AddingPicture_DimSmall", 150},
      {"Spin_Articles_AddingPicture_DimBig", 400},
      {"Spin_Articles_AddingPicture_DimZoom", 1200},
      {"Spin_AlgAfb_Art_Lightbox", 2000},
      {"Spin_AlgAfb_Art_LightboxPreview", 60},
      {"Spin_AlgAfb_Art_Option", 350},
      {"Spin_AlgAfb_Art_Biblio", 150},
      {"Spin_AlgAfb_ArtGr_Big", 2000},
      {"Spin_AlgAfb_ArtGr_Mini", 600},
      {"Spin_AlgAfb_Content_Banner", 2000},
      {"Spin_AlgAfb_DelPay_Del", 50},
      {"Spin_AlgAfb_DelPay_Pay", 50},
      {"Spin_AlgAfb_Home_Highl", 2000},
      {"Spin_AlgAfb_Home_Slider", 2000},
      {"CheckBox_AlgReport_RevenueBreakd_SecCur_Show", false},
      {"CheckBox_EOrders_CompPartialDelivery", false},
      {"CheckBox_Labels_Articles_List_CleanOnFormShow", false},
      {"Combo_Manag_Log_PSP", 0},
  };
  for (const auto& g : gevallen)
    EXPECT_EQ(ControlWaarde(dlg, g.control), g.waarde) << g.control;
  // A question during the load would come up each time the window is opened.
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "loading asks nothing";
}

TEST_F(InstellingenAlgemeen, AcceptingUnchangedWritesTheDefaultsTheControlsShow) {
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  // An accept writes what the controls show, also when nobody touched them. From then on a default
  // is a stored value like any other, and the checks below name the exceptions.
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Sql("Barcoding_Clients_FirstNumbers"), "291");
  EXPECT_EQ(Sql("EMail_SMTP_Port"), "25");
  // The default button is 1, SMTP, and it is stored as 2.
  EXPECT_EQ(Sql("Backoffice_Mail_MailEngine"), "2");
  EXPECT_EQ(Sql("AlgAfb_Art_Option"), "350");
  EXPECT_EQ(Sql("EMail_SMTP_Password"), "<none>") << "an untouched empty secret writes nothing";
  EXPECT_EQ(Sql("ikBackoffice_Mail_Office365_Connected"), "<none>") << "the account status is no accept's business";
  // An empty grid is written as an empty text, so here there is a row, unlike for the two keys
  // above.
  EXPECT_EQ(Sql("AlgReport_RevenueBreakd_SecCur_Rates"), "");
}

TEST_F(InstellingenAlgemeen, NumberTextsThatAreNoNumbersSaveTheirFallbacks) {
  const struct {
    const char* control;
    const char* sleutel;
    // Each row fills either this field or the next and leaves the other null; the loop uses that
    // to choose between typing and setting.
    const char* getypt;  // typed: the timing fields take digits only
    const char* gezet;   // put in by the program, past the field's rules
    const char* bewaard;
  } gevallen[] = {
      {"Edit_EMail_SMTP_Port", "EMail_SMTP_Port", "", nullptr, "25"},
      {"Edit_EMail_SMTP_Port", "EMail_SMTP_Port", "abc", nullptr, "25"},
      {"Edit_EMail_SMTP_Port", "EMail_SMTP_Port", "2x5", nullptr, "25"},
      {"Edit_EMail_SMTP_Port", "EMail_SMTP_Port", nullptr, " 2525 ", "2525"},
      // Not a number is -1, for which the store keeps the key's default.
      {"Edit_EMail_SMTP_MessagePauze", "EMail_SMTP_MessagePauze", "", nullptr, "5"},
      {"Edit_EMail_SMTP_MessagePauze", "EMail_SMTP_MessagePauze", "abc", nullptr, "5"},
      {"Edit_EMail_SMTP_MessagePauze", "EMail_SMTP_MessagePauze", "-3", nullptr, "3"},
      {"Edit_EMail_SMTP_MessagePauze", "EMail_SMTP_MessagePauze", nullptr, "-3", "5"},
      {"Edit_EMail_SMTP_MessagePauze", "EMail_SMTP_MessagePauze", "0", nullptr, "0"},
      {"Edit_EMail_SMTP_BlockPauze", "EMail_SMTP_BlockPauze", "", nullptr, "100"},
      {"Edit_EMail_SMTP_BlockPauze", "EMail_SMTP_BlockPauze", nullptr, "1,5", "100"},
      {"Edit_EMail_SMTP_MessagePBlock", "EMail_SMTP_MessagePBlock", "", nullptr, "20"},
      {"Edit_EMail_SMTP_MessagePBlock", "EMail_SMTP_MessagePBlock", "x1y2", nullptr, "12"},
  };
  TInstellingenDialoog dlg;
  for (const auto& g : gevallen) {
    // 77 is neither a default nor an expected result in this table. An accept that skipped the key
    // would leave it standing and fail the check.
    SqlZetten(QString::fromLatin1(g.sleutel), QStringLiteral("77"));
    dlg.InstellingenLaden(false);
    auto* veld = Control<QLineEdit>(dlg, QString::fromLatin1(g.control));
    veld->clear();
    // The same text can end differently by the two ways. Typed, -3 loses its minus and is saved as
    // 3; put in by code it arrives as a negative number and the default 5 is saved.
    if (g.getypt)
      Typen(veld, QString::fromLatin1(g.getypt));
    else
      veld->setText(QString::fromLatin1(g.gezet));
    ASSERT_TRUE(dlg.InstellingenToepassen());
    // The message includes the text left in the field, which tells a refused character from a
    // wrong conversion.
    EXPECT_EQ(Sql(QString::fromLatin1(g.sleutel)), g.bewaard)
        << g.control << " " << (g.getypt ? g.getypt : g.gezet) << " (field: " << veld->text().toStdString() << ")";
  }
}

TEST_F(InstellingenAlgemeen, TheStoreKeepsTheDefaultForANegativePause) {
  const struct {
    // Holds the setter itself, so the three keys share one loop and no window takes part: the rule
    // has to hold for callers outside the dialog too.
    std::function<void(int)> zetten;
    const char* sleutel;
    int waarde;
    const char* bewaard;
  } gevallen[] = {
      {SetEMail_SMTP_MessagePauze, "EMail_SMTP_MessagePauze", -1, "5"},
      {SetEMail_SMTP_MessagePauze, "EMail_SMTP_MessagePauze", -9, "5"},
      {SetEMail_SMTP_MessagePauze, "EMail_SMTP_MessagePauze", 0, "0"},
      {SetEMail_SMTP_BlockPauze, "EMail_SMTP_BlockPauze", -1, "100"},
      {SetEMail_SMTP_BlockPauze, "EMail_SMTP_BlockPauze", 12, "12"},
      {SetEMail_SMTP_MessagePBlock, "EMail_SMTP_MessagePBlock", -2, "20"},
  };
  for (const auto& g : gevallen) {
    g.zetten(g.waarde);
    // The check reads the table by SQL and not through the store, so the settings are saved first.
    // A value of -9 must arrive as 5, while 0 is a valid pause and stays 0.
    InstellingenTabellenBewaren();
    EXPECT_EQ(Sql(QString::fromLatin1(g.sleutel)), g.bewaard) << g.sleutel << " " << g.waarde;
  }
}

TEST_F(InstellingenAlgemeen, AStoredNumberOutsideAChoiceLeavesItsSettingAsItWas) {
  const struct {
    const char* control;
    const char* sleutel;
    const char* opgeslagen;
  } gevallen[] = {
      {"Radio_Com_OpenMainWindow_OnAdminOpen", "Com_OpenMainWindow_OnAdminOpen", "7"},
      {"Radio_Backoffice_Mail_MailEngine", "Backoffice_Mail_MailEngine", "5"},
      {"Radio_Com_DocumentFormat", "Com_DocumentFormat", "9"},
      {"Radio_Alg_RTFOpenPrintVia", "Alg_RTFOpenPrintVia", "-3"},
      {"Combo_Manag_Log_PSP", "Manag_Log_PSP", "12"},
  };
  // All rows are stored before the window is made, so one load and one accept cover the five
  // choices together.
  for (const auto& g : gevallen)
    SqlZetten(QString::fromLatin1(g.sleutel), QString::fromLatin1(g.opgeslagen));
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  for (const auto& g : gevallen)
    EXPECT_EQ(ControlWaarde(dlg, g.control), -1) << g.control << " shows no item";
  // Nothing chosen must mean nothing changed. The engine 5 shows no button, the button -1
  // translates to -1, and 5 is still in the table afterwards. Otherwise an accept meant for
  // another page would replace a number that this window doesn't know.
  ASSERT_TRUE(dlg.InstellingenToepassen());
  for (const auto& g : gevallen)
    EXPECT_EQ(Sql(QString::fromLatin1(g.sleutel)), g.opgeslagen) << g.control;
}

TEST_F(InstellingenAlgemeen, MailEngineOfAnOlderVersionComesFromTheSMTPSwitch) {
  const struct {
    const char* smtp;
    int knop;
    const char* bewaard;
  } gevallen[] = {{"TRUE", 1, "2"}, {"true", 1, "2"}, {"FALSE", 0, "0"}, {"ja", 0, "0"}};
  TInstellingenDialoog dlg;
  for (const auto& g : gevallen) {
    // Needed in each round, because the accept at the end of the loop writes this key. With the
    // row in place the load would use it and never look at the old switch.
    Weg(Db(), QStringLiteral("Backoffice_Mail_MailEngine"));
    SqlZetten(QStringLiteral("EMail_SMTP_Enabled"), QString::fromLatin1(g.smtp));
    dlg.InstellingenLaden(false);
    // Only the word true, in capitals or not, chooses SMTP. Another text such as ja counts as off
    // and gives MAPI, button 0.
    EXPECT_EQ(ControlWaarde(dlg, "Radio_Backoffice_Mail_MailEngine"), g.knop) << g.smtp;
    ASSERT_TRUE(dlg.InstellingenToepassen());
    // The accept turns the derived choice into a stored one: button 1 becomes 2, button 0 stays 0.
    EXPECT_EQ(Sql("Backoffice_Mail_MailEngine"), g.bewaard) << g.smtp;
  }
}

TEST_F(InstellingenAlgemeen, PictureSizesAreClampedToTheirRange) {
  const struct {
    const char* control;
    const char* sleutel;
    const char* opgeslagen;
    // Two rules meet here. A number outside the range moves to the nearest limit, 0 to 1 and
    // 250000 to 99999, while a text that is no number gives the default of the key, 50 for this
    // one.
    int getoond;
  } gevallen[] = {
      {"Spin_Articles_AddingPicture_DimMini", "Articles_AddingPicture_DimMini", "0", 1},
      {"Spin_AlgAfb_Art_Option", "AlgAfb_Art_Option", "-5", 1},
      {"Spin_AlgAfb_Home_Slider", "AlgAfb_Home_Slider", "250000", 99999},
      {"Spin_AlgAfb_DelPay_Del", "AlgAfb_DelPay_Del", "abc", 50},
  };
  for (const auto& g : gevallen)
    SqlZetten(QString::fromLatin1(g.sleutel), QString::fromLatin1(g.opgeslagen));
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  for (const auto& g : gevallen)
    EXPECT_EQ(ControlWaarde(dlg, g.control), g.getoond) << g.control;
  // What is shown is what is saved, so an accept replaces the stored 250000 by 99999, even when
  // the user never touched the box.
  ASSERT_TRUE(dlg.InstellingenToepassen());
  for (const auto& g : gevallen)
    EXPECT_EQ(Sql(QString::fromLatin1(g.sleutel)), QString::number(g.getoond)) << g.control;

  auto* spin = Control<QSpinBox>(dlg, QStringLiteral("Spin_AlgAfb_Art_Biblio"));
  // The box keeps the limits itself, so values set by code are held to them as well as stored
  // ones.
  spin->setValue(0);
  EXPECT_EQ(spin->value(), 1) << "a picture is at least one pixel";
  spin->setValue(1000000);
  EXPECT_EQ(spin->value(), 99999);
}

// --- the SMTP password ---------------------------------------------------------------------

TEST_F(InstellingenAlgemeen, TheSMTPPasswordNeverComesBackAndIsStoredProtected) {
  // An older version stored it in clear.
  SqlZetten(QStringLiteral("EMail_SMTP_Password"), QStringLiteral("oud-Geheim-1"));
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  // Its own kind of field, because empty text has two meanings here: left alone, or cleared on
  // purpose. Only the second may remove the password.
  auto* veld = Control<TGeheimEdit>(dlg, QStringLiteral("Edit_EMail_SMTP_Password"));
  EXPECT_TRUE(veld->text().isEmpty());
  EXPECT_FALSE(veld->placeholderText().isEmpty()) << "it says a password is set";
  EXPECT_EQ(veld->echoMode(), QLineEdit::Password);

  ASSERT_TRUE(dlg.InstellingenToepassen());
  // The prefix marks a protected value. A password found in clear text is rewritten in that form
  // by an accept, though the user did nothing to the field.
  EXPECT_TRUE(Sql("EMail_SMTP_Password").startsWith("brenc1:")) << "protected at the untouched accept";
  EXPECT_FALSE(Sql("EMail_SMTP_Password").contains("oud-Geheim-1"));
  // Without this the getter could answer from memory; now it has to turn the protected text in the
  // table back into the password.
  InstellingenCacheWissen();
  EXPECT_EQ(GetEMail_SMTP_Password(), "oud-Geheim-1") << "an untouched accept keeps it";

  dlg.InstellingenLaden(false);
  EXPECT_TRUE(veld->text().isEmpty());
  // Typed and not set by code, so the field sees it as a change by the user.
  Typen(veld, QStringLiteral("nieuw-Geheim-2"));
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_TRUE(Sql("EMail_SMTP_Password").startsWith("brenc1:"));
  EXPECT_EQ(GetEMail_SMTP_Password(), "nieuw-Geheim-2");

  // The whole stored text is kept for the comparison below, since the prefix alone would not show
  // that the value had been written anew.
  const QString beschermd = Sql("EMail_SMTP_Password");
  dlg.InstellingenLaden(false);
  EXPECT_TRUE(veld->text().isEmpty()) << "what is stored never comes back into the field";
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Sql("EMail_SMTP_Password"), beschermd) << "untouched and protected: nothing written";

  // Leaving the field empty would keep the password, as the accept above just showed. Wissen() is
  // what makes the empty field count as a change.
  veld->Wissen();
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Sql("EMail_SMTP_Password"), "");
  EXPECT_EQ(GetEMail_SMTP_Password(), "");
  // Both passwords in this test contain the word searched for, so one look at each dialog covers
  // the old and the new one.
  for (const auto& d : scope->Dialogs())
    EXPECT_FALSE(d.instruction.contains("Geheim") || d.content.contains("Geheim"));
}

// --- Office 365 -------------------------------------------------------------------------------

TEST_F(InstellingenAlgemeen, ConnectingOffice365WithoutAnApplicationIdSaysSoAndStoresNothing) {
  // Stored before the load, so that there is an existing connection that a failed attempt could
  // damage.
  SqlZetten(QStringLiteral("ikBackoffice_Mail_Office365_Connected"), QStringLiteral("Connected to account of Jan"));
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  auto* status = Control<QLineEdit>(dlg, QStringLiteral("Edit_ikBackoffice_Mail_Office365_Connected"));
  EXPECT_EQ(status->text(), "Connected to account of Jan");
  EXPECT_TRUE(status->isReadOnly());
  auto* applicatie = Control<QLineEdit>(dlg, QStringLiteral("Edit_Backoffice_Mail_Office365_ApplicationID"));
  EXPECT_TRUE(applicatie->text().isEmpty());

  // The answer has to be ready before the click, because the message opens and is answered while
  // click() is still running.
  scope->AnswerButton(1);
  Control<QPushButton>(dlg, QStringLiteral("Button_Office365Verbinden"))->click();
  ASSERT_EQ(scope->Dialogs().size(), 1);
  // The text may stand in either part of the message; the test only requires that the missing
  // field is named.
  EXPECT_TRUE(scope->Dialogs()[0].content.contains("Applicatie-ID:") ||
              scope->Dialogs()[0].instruction.contains("Applicatie-ID:"));
  EXPECT_EQ(status->text(), "Connected to account of Jan") << "a failed connect changes nothing";
  EXPECT_EQ(Sql("ikBackoffice_Mail_Office365_Connected"), "Connected to account of Jan");
  // No row at all: the attempt stopped before there was a token to keep.
  EXPECT_EQ(Sql("Backoffice_Mail_Office365_RefreshToken"), "<none>");
}

TEST_F(InstellingenAlgemeen, ConnectingOffice365SignsInAndIsStoredAtOnceAndKeptAfterCancel) {
  test::TTestCertificates certificaten;
  test::TTestGraphFake fake(certificaten);
  ASSERT_TRUE(fake.Ready()) << fake.Error().toStdString();
  net::SetExtraTrustedCaFile(certificaten.CaFile());
  // The sign-in and the mail service both point at the local fake, so the whole exchange stays on
  // this machine. Its certificate is accepted through the extra authority set just above.
  SetBackoffice_Mail_Office365_LoginHost(fake.Host());
  SetBackoffice_Mail_Office365_GraphHost(fake.Host());
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  auto* status = Control<QLineEdit>(dlg, QStringLiteral("Edit_ikBackoffice_Mail_Office365_Connected"));
  // The spaces are deliberate: the id is trimmed before use, and app-7 is what the table must hold
  // after the click, without an accept.
  Control<QLineEdit>(dlg, QStringLiteral("Edit_Backoffice_Mail_Office365_ApplicationID"))->setText(" app-7 ");

  // The sign-in window: its page reaches the redirect with the code.
  scope->AnswerForm(QDialog::Accepted, [&fake](QDialog& form) {
    // The cast to a reference throws when some other form opens, so the handler can't go on with
    // the wrong window.
    auto& venster = dynamic_cast<TWebViewForm&>(form);
    // The fake gets the address that the window itself built, and its answer goes through the
    // window's own check, which has to take the code out of it.
    venster.TekstControleren(fake.Aanmelden(venster.FURL), true);
    EXPECT_FALSE(venster.FCode.isEmpty());
  });
  scope->AnswerButton(100);
  Control<QPushButton>(dlg, QStringLiteral("Button_Office365Verbinden"))->click();
  // Put back before the checks start: a failing ASSERT leaves the test at once and would carry the
  // extra authority into the tests that follow.
  net::SetExtraTrustedCaFile(QString());
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Dialogs()[0].instruction.contains("Connected to account of Jan Tester") ||
              scope->Dialogs()[0].content.contains("Connected to account of Jan Tester"));
  EXPECT_EQ(status->text(), "Connected to account of Jan Tester");
  EXPECT_EQ(Sql("ikBackoffice_Mail_Office365_Connected"), "Connected to account of Jan Tester")
      << "stored at the click";
  EXPECT_EQ(Sql("Backoffice_Mail_Office365_ApplicationID"), "app-7") << "the id the connect used";
  EXPECT_TRUE(Sql("Backoffice_Mail_Office365_RefreshToken").startsWith("brenc1:")) << "kept protected";

  // The cancel reloads the controls from the store. Because the click has already stored the
  // account, the reload finds the new status and there is nothing to undo.
  dlg.reject();
  EXPECT_EQ(Sql("ikBackoffice_Mail_Office365_Connected"), "Connected to account of Jan Tester");
  EXPECT_EQ(status->text(), "Connected to account of Jan Tester") << "the reload after the cancel shows it";
}

TEST_F(InstellingenAlgemeen, DeletingTheOffice365AccountIsStoredAtOnceAndKeptAfterCancel) {
  SqlZetten(QStringLiteral("Backoffice_Mail_Office365_RefreshToken"), QStringLiteral("token-123"));
  SqlZetten(QStringLiteral("ikBackoffice_Mail_Office365_Connected"), QStringLiteral("Connected to account of Jan"));
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  auto* status = Control<QLineEdit>(dlg, QStringLiteral("Edit_ikBackoffice_Mail_Office365_Connected"));
  Control<QPushButton>(dlg, QStringLiteral("Button_Office365Verwijderen"))->click();
  // The words are only for display. What is stored is an empty text, and Office365Status() makes
  // this line out of an empty account name.
  EXPECT_EQ(status->text(), "Not connected");
  // The row stays with an empty value, so the token itself is gone from the table and the check
  // doesn't expect the marker for a missing row.
  EXPECT_EQ(Sql("Backoffice_Mail_Office365_RefreshToken"), "");
  EXPECT_EQ(Sql("ikBackoffice_Mail_Office365_Connected"), "");
  EXPECT_TRUE(scope->Dialogs().isEmpty());

  // Cancelling must not bring the token back: the delete was stored at the click and not held
  // until an accept.
  dlg.reject();
  EXPECT_EQ(Sql("Backoffice_Mail_Office365_RefreshToken"), "");
  EXPECT_EQ(Sql("ikBackoffice_Mail_Office365_Connected"), "");
  EXPECT_EQ(status->text(), "Not connected");
}

// --- second currency ----------------------------------------------------------------------------

TEST_F(InstellingenAlgemeen, TheRatesGroupFollowsTheSecondCurrencyBoxAtOnce) {
  SqlZetten(QStringLiteral("AlgReport_RevenueBreakd_SecCur_Show"), QStringLiteral("TRUE"));
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  auto* box = Control<QCheckBox>(dlg, QStringLiteral("CheckBox_AlgReport_RevenueBreakd_SecCur_Show"));
  auto* groep = Control<QGroupBox>(dlg, QStringLiteral("GroupBox_Koersen"));
  // isHidden() asks for the state set on the group itself. isVisible() would be false throughout,
  // because this dialog is never shown.
  EXPECT_FALSE(groep->isHidden());
  box->click();
  EXPECT_TRUE(groep->isHidden());
  box->click();
  EXPECT_FALSE(groep->isHidden());
  // The third click leaves the box off and the group hidden, the opposite of the stored TRUE, so
  // only a real reload can make the group appear again.
  box->click();
  dlg.reject();
  EXPECT_FALSE(groep->isHidden()) << "the reload shows the stored choice again";
}

TEST_F(InstellingenAlgemeen, RatesAreEditedInTheirGrid) {
  SqlZetten(QStringLiteral("AlgReport_RevenueBreakd_SecCur_Rates"), QStringLiteral("45292;1.0825;45474;1.07"));
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  auto* grid = Control<QTableWidget>(dlg, QStringLiteral("Grid_AlgReport_RevenueBreakd_SecCur_Rates"));
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->item(0, 0)->data(Qt::EditRole).toDate(), QDate(2024, 1, 1));
  EXPECT_DOUBLE_EQ(grid->item(0, 1)->data(Qt::EditRole).toDouble(), 1.0825);
  EXPECT_EQ(grid->item(1, 0)->data(Qt::EditRole).toDate(), QDate(2024, 7, 1));

  auto* nieuw = Control<QPushButton>(dlg, QStringLiteral("Button_KoersNieuw"));
  auto* weg = Control<QPushButton>(dlg, QStringLiteral("Button_KoersVerwijderen"));
  // The new row comes last and becomes the current one, ready to be filled in. It has no date yet,
  // which is why the accept below leaves it out.
  nieuw->click();
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->currentRow(), 2);
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Sql("AlgReport_RevenueBreakd_SecCur_Rates"), "45292;1.0825;45474;1.07") << "the empty row is not written";

  // A date given, the rate left empty: the rate an unreadable one reads as.
  auto* datum = new QTableWidgetItem;
  // 45536 is 62 days after 45474: the whole of July and August. The accept before didn't remove
  // the undated row from the grid, so row 2 is still there to take the date.
  datum->setData(Qt::EditRole, QDate(2024, 9, 1));
  // The grid takes ownership of the item, so the test doesn't delete it.
  grid->setItem(2, 0, datum);
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Sql("AlgReport_RevenueBreakd_SecCur_Rates"), "45292;1.0825;45474;1.07;45536;1");

  // The current cell is in the rate column, but the button removes the whole row. The rows below
  // move up: July becomes row 0 and September row 1.
  grid->setCurrentCell(0, 1);
  weg->click();
  ASSERT_EQ(grid->rowCount(), 2);
  auto* koers = new QTableWidgetItem;
  koers->setData(Qt::EditRole, 1.125);
  // Row 1 is September after the delete, so its rate changes from 1 to 1.125 and July keeps 1.07.
  grid->setItem(1, 1, koers);
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Sql("AlgReport_RevenueBreakd_SecCur_Rates"), "45474;1.07;45536;1.125");

  // Sets the grid to have no current cell, the state in which the delete button has no row to work
  // on.
  grid->setCurrentCell(-1, -1);
  weg->click();
  EXPECT_EQ(grid->rowCount(), 2) << "without a current row nothing is deleted";

  SqlZetten(QStringLiteral("AlgReport_RevenueBreakd_SecCur_Rates"), QStringLiteral("abc;2;45292;1.5"));
  // The same window again: the load has to empty the grid first, or the two rows from before would
  // still be counted.
  dlg.InstellingenLaden(false);
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 0)->data(Qt::EditRole).toDate(), QDate(2024, 1, 1));
  EXPECT_DOUBLE_EQ(grid->item(0, 1)->data(Qt::EditRole).toDouble(), 1.5);
  SqlZetten(QStringLiteral("AlgReport_RevenueBreakd_SecCur_Rates"), QStringLiteral("45292;1.5;45474"));
  dlg.InstellingenLaden(false);
  EXPECT_EQ(grid->rowCount(), 1) << "three parts load one row";
}

// --- visibility, names, the resize button ------------------------------------------------------------

TEST_F(InstellingenAlgemeen, TheEUVATGroupShowsOnlyWithTheNewerShopEngineAtEveryShow) {
  // Makes the one shared window that all rounds below show again. The group therefore has to be
  // judged at each show and not only when the window is built.
  InstellingenDialoogMaken();
  // Nothing stored, then the versions in turn; each show asks again.
  for (const char* versie : {"", "0", "2", "0", "1"}) {
    if (*versie)
      SqlZetten(QStringLiteral("WShop_Engine_TVLVersion"), QString::fromLatin1(versie));
    else
      Weg(Db(), QStringLiteral("WShop_Engine_TVLVersion"));
    // An empty entry stands for no row at all and, like 0, keeps the group hidden; 1 and 2 show
    // it.
    const bool zichtbaar = QByteArray(versie) == "2" || QByteArray(versie) == "1";
    // Proves that the handler ran. If the window never opened, the check inside it would be
    // skipped without a sound.
    bool gezien = false;
    scope->AnswerForm(QDialog::Rejected, [&](QDialog& venster) {
      gezien = true;
      EXPECT_EQ(!Control<QGroupBox>(venster, QStringLiteral("GroupBox_AlgAdmin_VATCountriesEU"))->isHidden(), zichtbaar)
          << "engine version '" << versie << "'";
    });
    InstellingenDialoogTonen();
    EXPECT_TRUE(gezien);
  }
}

TEST_F(InstellingenAlgemeen, TheCompositionBoxIsTheOneTheWindowAsks) {
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  auto* box = Control<QCheckBox>(dlg, QStringLiteral("CheckBox_EOrders_CompPartialDelivery"));
  EXPECT_EQ(box->text(), "Samenstelling van artikelen en/of deelleveringen");
  // No accept in between: the window answers from the box as it stands now, not from the stored
  // setting.
  box->setChecked(true);
  EXPECT_TRUE(dlg.SamenstellingAan());
  box->setChecked(false);
  EXPECT_FALSE(dlg.SamenstellingAan());
}

TEST_F(InstellingenAlgemeen, ResizingSavesTheSizesFirstWithoutClosing) {
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  // Different from the default 400, so finding 640 in the table means that the button saved it.
  Control<QSpinBox>(dlg, QStringLiteral("Spin_Articles_AddingPicture_DimBig"))->setValue(640);
  // Cancelling the question about the kinds stops the resizing itself. The sizes are saved before
  // that question, so they must be in the table all the same.
  scope->AnswerForm(QDialog::Rejected);  // which kinds: cancelled
  Control<QPushButton>(dlg, QStringLiteral("Button_AfbeeldingenTerugSchalen"))->click();
  EXPECT_EQ(Sql("Articles_AddingPicture_DimBig"), "640");
  EXPECT_TRUE(scope->Forms().contains("InputCheckboxesDialoog")) << scope->Forms().join(",").toStdString();
  // An accept would have set the result to 1.
  EXPECT_EQ(dlg.result(), 0) << "the window was not closed";
}

TEST_F(InstellingenAlgemeen, ResizingDoesNotRunWhenTheSaveFailed) {
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  Control<QSpinBox>(dlg, QStringLiteral("Spin_Articles_AddingPicture_DimBig"))->setValue(640);
  // Refuses each insert into the settings, whatever the key. RAISE belongs to SQLite, so this test
  // stays with the fixture that has no choice of engine.
  Db().Execute(
      QStringLiteral("CREATE TRIGGER weiger_instelling BEFORE INSERT ON settings "
                     "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
  scope->AnswerButton(101);  // the error: close
  Control<QPushButton>(dlg, QStringLiteral("Button_AfbeeldingenTerugSchalen"))->click();
  // Dropped straight after the click, so nothing that still writes settings after this point runs
  // into it.
  Db().Execute(QStringLiteral("DROP TRIGGER weiger_instelling"));
  EXPECT_EQ(scope->Dialogs().size(), 1) << "the failed save was reported";
  // The list of kinds is the first form of the resizing. Its absence shows that the work stopped
  // at the failed save, before pictures could be scaled to sizes that were never stored.
  EXPECT_TRUE(scope->Forms().isEmpty()) << "nothing was resized";
  EXPECT_EQ(Sql("Articles_AddingPicture_DimBig"), "<none>");
}

// --- the labels switch and its numbered twin ---------------------------------------------------------

TEST_F(InstellingenAlgemeen, TheLabelsSwitchHasASetterSharingItsNumberedKey) {
  // Written by name and read by number, then the other way round below: both ways have to reach
  // the same key, or one part of the program would miss what another has set.
  SetLabels_Articles_List_CleanOnFormShow(true);
  InstellingenTabellenBewaren();
  EXPECT_EQ(Sql("Labels_Articles_List_CleanOnFormShow"), "TRUE");
  // False is passed along here and true is expected, so the answer has to come from what the named
  // setter stored.
  EXPECT_TRUE(InstellingNrOphalen(tInstellingNr::Labels_Articles_List_CleanOnFormShow, QString(), false));
  InstellingNrOpslaanBool(tInstellingNr::Labels_Articles_List_CleanOnFormShow, QString(), false);
  InstellingenTabellenBewaren();
  // The getter by name has to see the change made by number, and the SQL check after it shows that
  // the shared key holds FALSE and not just the memory.
  EXPECT_FALSE(GetLabels_Articles_List_CleanOnFormShow());
  EXPECT_EQ(Sql("Labels_Articles_List_CleanOnFormShow"), "FALSE");
}
