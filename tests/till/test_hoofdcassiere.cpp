// The head-cashier check and the head cashiers' list on both engines, through
// the data module's real table: codes asked hidden and kept only in their
// protected form, the log naming the head cashier by number, the sale line
// by number too, duplicates refused by the key (also from a second process).
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_files.h"
#include "platform/ui/U_GridTableView.h"
#include "sales/U_VerkoopTotalen.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestHoofdcassiere.h"
#include "support/core/U_TestWerknemers.h"
#include "till/D_KassaReferenties.h"
#include "till/U_Hoofdcassiere.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace brevanto;

namespace {

class Hoofdcassiere : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    FormRunnerWaits() = {1, 1};
    ForgetHuidigeHoofdcassiere();
  }
  void TearDown() override {
    venster.reset();
    ForgetHuidigeHoofdcassiere();
    test::TDataModTest::TearDown();
  }
  QString Beschermd(const QString& code) { return BeschermdeHoofdcassiereCode(AdminFolderExpanded(), code); }
  // A head cashier with a clear code, stored as the program stores it; its number.
  int HoofdcassiereToevoegen(const QString& code, const QString& wie, bool verwijderd = false) {
    const int nummer = test::HoofdcassiereToevoegen(Db(), code, wie, verwijderd);
    Dm().KassaHoofdcassieres_Table->Refresh();
    return nummer;
  }
  void AlleenKassa() {
    test::WerknemerToevoegen({2, "Kassier", {}, true, false, {}, false});
    Db().Execute("UPDATE Werknemers SET " + UserRightColumn(urtOnlyPOS) + " = TRUE WHERE Nummer = 2");
    brModulesEnRechten().GetUserrights(2);
    ASSERT_TRUE(brModulesEnRechten().ur_OnlyPOS());
  }
  // The next input box is answered with this text (nullptr: cancelled); what
  // the box looked like is kept.
  void CodeGeven(const char* code) {
    test::HoofdcassiereCodeGeven(*scope, code ? std::optional<QString>(QString::fromUtf8(code)) : std::nullopt,
                                 &gezien);
  }
  QString Log() {
    QFile f(LogFilePath(16));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  test::rCodeVraag gezien;
  std::unique_ptr<TKassaHoofdcassieresDialoog> venster;
};

}  // namespace

TEST_P(Hoofdcassiere, TheProtectedFormIsAKeyedHashThatIgnoresCase) {
  const QString a = Beschermd("abc12");
  EXPECT_TRUE(QRegularExpression("^#[0-9a-f]{19}$").match(a).hasMatch()) << a.toStdString();
  EXPECT_EQ(a.size(), 20) << "fits the column";
  EXPECT_EQ(Beschermd("ABC12"), a);
  EXPECT_NE(Beschermd("abc13"), a);
  EXPECT_TRUE(IsBeschermdeHoofdcassiereCode(a));
  EXPECT_FALSE(IsBeschermdeHoofdcassiereCode("abc12"));
  // Under another administration's key the same code has another form: a
  // copied table reveals nothing that works elsewhere.
  QTemporaryDir ander;
  ASSERT_TRUE(ander.isValid());
  EXPECT_NE(BeschermdeHoofdcassiereCode(ander.path(), "abc12"), a);
}

TEST_P(Hoofdcassiere, AnIndependentReaderComputesTheSameProtectedForm) {
  // openssl derives the purpose's key from the administration's key file
  // (HKDF-SHA-256) and signs the upper-cased code with it (HMAC-SHA-256).
  const QString beschermd = Beschermd("abc12");
  QFile sleutelBestand(AdminFolderExpanded() + "/secrets.key");
  ASSERT_TRUE(sleutelBestand.open(QIODevice::ReadOnly));
  const QString sleutel = QString::fromLatin1(sleutelBestand.readAll().toHex());
  const auto openssl = [](const QStringList& argumenten, const QByteArray& invoer) {
    QProcess p;
    p.start(QStringLiteral("openssl"), argumenten);
    p.write(invoer);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(10000));
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
  };
  const QString afgeleid =
      openssl({"kdf", "-keylen", "32", "-kdfopt", "digest:SHA256", "-kdfopt", "hexkey:" + sleutel, "-kdfopt",
               "salt:brevanto-derived-key", "-kdfopt", "info:kassahoofdcassieres.code", "HKDF"},
              {})
          .remove(u':')
          .toLower();
  ASSERT_EQ(afgeleid.size(), 64) << afgeleid.toStdString();
  const QString mac = openssl({"dgst", "-sha256", "-mac", "HMAC", "-macopt", "hexkey:" + afgeleid}, "ABC12")
                          .section(QStringLiteral("= "), 1);
  ASSERT_EQ(mac.size(), 64) << mac.toStdString();
  EXPECT_EQ(beschermd, "#" + mac.left(19));
}

TEST_P(Hoofdcassiere, TheCheckAsksTheCodeHiddenAndAcceptsOnlyALivingHeadCashier) {
  AlleenKassa();
  const int anna = HoofdcassiereToevoegen("abc12", "Anna");
  HoofdcassiereToevoegen("oud7", "Oud", /*verwijderd=*/true);
  const struct {
    const char* getypt;  // nullptr: the box cancelled
    bool toegestaan;
  } gevallen[] = {{"abc12", true}, {"ABC12", true},  {"abc13", false}, {"oud7", false},
                  {"", false},     {nullptr, false}, {"ab cd", false}};
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.getypt ? g.getypt : "cancelled");
    ForgetHuidigeHoofdcassiere();
    const QString logVoor = Log();
    CodeGeven(g.getypt);
    EXPECT_EQ(HoofdcassiereControle(hccAantal, false), g.toegestaan);
    EXPECT_EQ(gezien.titel, "Caissière code");
    EXPECT_TRUE(gezien.verborgen) << "the code is typed hidden";
    EXPECT_EQ(HuidigeHoofdcassiere(), g.toegestaan ? anna : 0);
    const QString nieuw = Log().mid(logVoor.size());
    if (g.toegestaan) {
      EXPECT_TRUE(
          nieuw.contains(QStringLiteral("Used cashiercode: %1 - Permission type: NumberModification").arg(anna)))
          << nieuw.toStdString();
      EXPECT_FALSE(nieuw.contains("abc12", Qt::CaseInsensitive)) << "the code never goes into the log";
    } else {
      EXPECT_TRUE(nieuw.isEmpty()) << nieuw.toStdString();
    }
  }
}

TEST_P(Hoofdcassiere, AForcedCardPaymentAsksAlsoAnEmployeeWithoutTheTillOnlyRight) {
  const int anna = HoofdcassiereToevoegen("77", "Anna");
  EXPECT_TRUE(HoofdcassiereControle(hccPrijs, false)) << "the back office changes prices without a code";
  EXPECT_EQ(LaatsteHoofdcassiereCode(), "");
  CodeGeven("77");
  EXPECT_TRUE(HoofdcassiereControle(hccPinAccepteren, true));
  EXPECT_TRUE(Log().trimmed().endsWith(" - Permission type: PINTransactionAccept")) << Log().toStdString();
  // The sale line records who consented by number, never by code.
  EXPECT_EQ(LaatsteHoofdcassiereCode(), QString::number(anna));
  EXPECT_EQ(HoofdcassiereToestemmingNaam(9), "Unknown");
}

TEST_P(Hoofdcassiere, APriceChangedByHandRecordsTheHeadCashiersNumberOnTheLine) {
  TMBTable& klanten = *Dm().Klanten_Table;
  klanten.Append();
  klanten.FieldByName("Bedrijfsnaam").SetAsString("Klant");
  klanten.Post();
  const int klant = klanten.FieldByName("Nummer").AsInteger();
  Db().Execute("INSERT INTO Verkoophandelingen (Nummer, Klantnr, Datum) VALUES (61, ?, ?)",
               {klant, QDate::currentDate()});
  Db().Execute(
      "INSERT INTO Verkoop (Verkoophandelingnr, Klantnr, Artikelnr, Aantal, Bedrag, VerleendeKorting) "
      "VALUES (61, ?, 1, 1, 3, 0)",
      {klant});
  ASSERT_TRUE(Dm().Verkoophandeling_Vinden(klant, 61));
  AlleenKassa();
  const int anna = HoofdcassiereToevoegen("abc12", "Anna");
  CodeGeven("abc12");
  ASSERT_TRUE(HoofdcassiereControle(hccPrijs, false));
  Dm().Verkoop_PrijsHandmatigVeranderen(Currency::FromInteger(2));
  EXPECT_EQ(Waarde("SELECT hoofdcassierecode FROM Verkoop WHERE Verkoophandelingnr = 61").ToText(),
            QString::number(anna));
}

TEST_P(Hoofdcassiere, WithoutHeadCashiersNobodyIsAsked) {
  AlleenKassa();
  HoofdcassiereToevoegen("oud7", "Oud", /*verwijderd=*/true);
  EXPECT_TRUE(HoofdcassiereControle(hccPinAccepteren, true));
  EXPECT_TRUE(scope->Forms().isEmpty());
}

namespace {

class HoofdcassiereLijst : public Hoofdcassiere {
 protected:
  TKassaHoofdcassieresDialoog& Open() {
    venster.reset();
    venster = std::make_unique<TKassaHoofdcassieresDialoog>(nullptr);
    venster->show();
    QApplication::processEvents();
    return *venster;
  }
  TMBTable& Tabel() { return *Dm().KassaHoofdcassieres_Table; }
};

}  // namespace

TEST_P(HoofdcassiereLijst, ANewHeadCashierIsAskedItsCodeAndKeptProtected) {
  HoofdcassiereToevoegen("zz1", "Zoë");
  auto& d = Open();
  EXPECT_EQ(d.windowTitle(), "Hoofdcaissières");
  EXPECT_EQ(d.actNieuw->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
  EXPECT_EQ(d.edtCode->text(), "******") << "the code is shown masked";
  const int codeKolom = d.GridView()->ColumnOfField("code");
  ASSERT_GE(codeKolom, 0);
  const QHeaderView* kop = d.GridView()->horizontalHeader();
  EXPECT_LT(kop->visualIndex(d.GridView()->ColumnOfField("omschrijving")), kop->visualIndex(codeKolom))
      << "who it is comes first";
  EXPECT_EQ(d.GridView()->model()->index(0, codeKolom).data().toString(), "******");

  // A cancelled code begins nothing.
  CodeGeven(nullptr);
  d.Nieuw();
  EXPECT_EQ(Tabel().State(), dsBrowse);

  CodeGeven("Abc12");
  d.Nieuw();
  EXPECT_EQ(gezien.titel, "Code");
  EXPECT_FALSE(gezien.verborgen) << "shown as typed while it is given";
  ASSERT_EQ(Tabel().State(), dsInsert);
  EXPECT_EQ(d.focusWidget(), d.edtOmschrijving);
  test::Typen(d.edtOmschrijving, "Anna");
  ASSERT_TRUE(d.Bewaren());
  EXPECT_EQ(Waarde("SELECT code FROM kassahoofdcassieres WHERE omschrijving = 'Anna'").ToText(), Beschermd("abc12"));
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM kassahoofdcassieres WHERE omschrijving = 'Anna' AND aanmaakdatum IS NOT NULL")
                .ToInt64(),
            1)
      << "the data module dated it";
  // Sorted by who it is.
  Tabel().First();
  EXPECT_EQ(Tabel().FieldByName("omschrijving").AsString(), "Anna");

  // A code given before, in other capitals or to a deleted head cashier, is
  // refused by the key when posted; the window stays on the row.
  HoofdcassiereToevoegen("weg1", "Weg", /*verwijderd=*/true);
  for (const char* dubbel : {"ABC12", "WEG1"}) {
    SCOPED_TRACE(dubbel);
    CodeGeven(dubbel);
    d.Nieuw();
    ASSERT_EQ(Tabel().State(), dsInsert);
    test::Typen(d.edtOmschrijving, "Tweede");
    scope->AnswerButton(100);
    EXPECT_FALSE(d.Bewaren());
    EXPECT_TRUE(scope->Shown(30753));
    EXPECT_EQ(Tabel().State(), dsInsert);
    d.OngedaanMaken();
  }
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM kassahoofdcassieres").ToInt64(), 3);
}

TEST_P(HoofdcassiereLijst, TwoWorkstationsGivingTheSameCodeAtOnceStoreItOnce) {
  auto& d = Open();
  // The other workstation writes the same code and holds its transaction.
  test::TOtherWriter ander(Db().Params(),
                           QStringLiteral("INSERT INTO kassahoofdcassieres (code, omschrijving) VALUES ('%1', 'Ander')")
                               .arg(Beschermd("samen1")),
                           /*commit=*/true);
  ASSERT_TRUE(ander.Holds());
  CodeGeven("samen1");
  d.Nieuw();
  ASSERT_EQ(Tabel().State(), dsInsert);
  test::Typen(d.edtOmschrijving, "Hier");
  // The other commits while this post waits for it: the key refuses ours.
  std::thread loslaten([&ander] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ander.Release();
  });
  scope->AnswerButton(100);
  const bool bewaard = d.Bewaren();
  loslaten.join();
  if (!bewaard && !scope->Shown(30753)) {
    // The wait ended before the other committed (locked): posted again now
    // that it has, the key refuses it.
    scope->AnswerButton(100);
    EXPECT_FALSE(d.Bewaren());
  }
  EXPECT_TRUE(scope->Shown(30753));
  EXPECT_EQ(Tabel().State(), dsInsert);
  d.OngedaanMaken();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM kassahoofdcassieres WHERE code = ?", {Beschermd("SAMEN1")}).ToInt64(), 1);
  EXPECT_EQ(Waarde("SELECT omschrijving FROM kassahoofdcassieres").ToText(), "Ander");
}

BREVANTO_ON_BOTH_ENGINES(Hoofdcassiere);
BREVANTO_ON_BOTH_ENGINES(HoofdcassiereLijst);
