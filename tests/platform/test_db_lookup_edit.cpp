// The lookup control on an administration of 100,000 customers, on both
// engines: the stored key shown through one keyed read, the typed prefix
// listed a page at a time (the rows the engine returned counted), the
// keyboard, and the key written to the bound field.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/ui/U_DBLookupEdit.h"
#include "platform/ui/U_DataControls.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

constexpr test::rBenchGrootte kGrootte{.customers = 100000};

void Toets(QWidget* w, int toets, Qt::KeyboardModifiers mod = Qt::NoModifier, const QString& tekst = {}) {
  QKeyEvent druk(QEvent::KeyPress, toets, mod, tekst);
  QApplication::sendEvent(w, &druk);
}

class DBLookupEdit : public test::TBenchAdministratieTest {
 protected:
  DBLookupEdit() : TBenchAdministratieTest(kGrootte) {}
  void SetUp() override {
    TBenchAdministratieTest::SetUp();
    lookup.SetBron(&admin->DataMod().EDBDatabase, {QStringLiteral("Klanten"), QStringLiteral("Nummer"),
                                                   QStringLiteral("Bedrijfsnaam"), QStringLiteral("Trefwoord")});
    lookup.SetWachttijd(0);
    lookup.resize(300, 30);
  }
  void Typen(const QString& tekst) {
    lookup.Edit()->setFocus();
    lookup.Edit()->setText(QString());
    for (const QChar c : tekst)
      Toets(lookup.Edit(), 0, Qt::NoModifier, QString(c));
    lookup.Zoeken();  // what the wait's timer does
  }
  qint64 Teruggegeven() const { return admin->DataMod().EDBDatabase.Connection().RowsReturned(); }
  TDBLookupEdit lookup;
};

TEST_P(DBLookupEdit, TheStoredKeyShowsItsDescriptionThroughOneKeyedRead) {
  const TDbResult r =
      Db().Execute(QStringLiteral("SELECT Nummer, Bedrijfsnaam FROM Klanten WHERE Bedrijfsnaam <> '' AND Nummer > "
                                  "90000 ORDER BY Nummer LIMIT 1"));
  ASSERT_EQ(r.rows.size(), 1u);
  const qint64 nummer = r.rows[0][0].ToInt64();
  TDbConnection& c = Db();
  const qint64 statements = c.StatementCount(), rijen = c.RowsReturned();
  lookup.SetSleutel(QVariant(nummer));
  EXPECT_EQ(c.StatementCount() - statements, 1);
  EXPECT_EQ(c.RowsReturned() - rijen, 1);
  EXPECT_EQ(lookup.Edit()->text(), r.rows[0][1].ToText());
  EXPECT_EQ(lookup.Sleutel().toLongLong(), nummer);
  EXPECT_FALSE(lookup.LijstZichtbaar()) << "showing a key lists nothing";

  // A key whose row is gone: kept, shown empty; no key: nothing read.
  lookup.SetSleutel(QVariant(999999999));
  EXPECT_EQ(lookup.Edit()->text(), "");
  EXPECT_EQ(lookup.Sleutel().toLongLong(), 999999999);
  const qint64 voor = c.StatementCount();
  lookup.SetSleutel(QVariant());
  EXPECT_EQ(c.StatementCount(), voor);
}

TEST_P(DBLookupEdit, ATypedPrefixIsListedAPageAtATimeWithoutReadingTheTable) {
  const qint64 passend =
      Db().Execute(QStringLiteral("SELECT COUNT(*) FROM Klanten WHERE Bedrijfsnaam LIKE 'jans%'")).Scalar().ToInt64();
  ASSERT_GT(passend, 1000) << "the generator's companies \"Jansen B.V.\" and \"Janssen B.V.\"";
  const qint64 voor = Teruggegeven();
  Typen(QStringLiteral("jans"));  // lower case: matched without regard to case
  ASSERT_TRUE(lookup.LijstZichtbaar());
  EXPECT_EQ(lookup.LijstRijen(), lookup.PaginaGrootte());
  EXPECT_LT(Teruggegeven() - voor, 4 * TDbTable::kPageSize) << "one page, not the " << passend << " rows";
  for (int i = 0; i < lookup.LijstRijen(); ++i)
    EXPECT_TRUE(lookup.LijstTekst(i).startsWith(QStringLiteral("Jans"))) << lookup.LijstTekst(i).toStdString();

  // Page Down reads one page further, in the description's order, no row twice.
  const qint64 eerstePagina = Teruggegeven();
  Toets(lookup.Edit(), Qt::Key_PageDown);
  Toets(lookup.Edit(), Qt::Key_PageDown);
  EXPECT_EQ(lookup.LijstRijen(), 3 * lookup.PaginaGrootte()) << "the pages up to the row Page Down went to";
  // (A page reads one row more, to know whether more follow.)
  EXPECT_LE(Teruggegeven() - eerstePagina, 2 * (lookup.PaginaGrootte() + 1));
  EXPECT_EQ(lookup.Lijst()->currentIndex().row(), 2 * lookup.PaginaGrootte());
  // Scrolling on to the end meets every matching row once, in order.
  while (lookup.Lijst()->model()->canFetchMore({}))
    lookup.Lijst()->model()->fetchMore({});
  EXPECT_EQ(lookup.LijstRijen(), passend);
  QSet<qint64> sleutels;
  for (int i = 0; i < lookup.LijstRijen(); ++i) {
    sleutels << lookup.LijstSleutel(i).toLongLong();
    if (i > 0)
      EXPECT_LE(lookup.LijstTekst(i - 1).compare(lookup.LijstTekst(i), Qt::CaseInsensitive), 0) << i;
  }
  EXPECT_EQ(sleutels.size(), passend);

  // A text nothing begins with lists nothing and shows no list.
  Typen(QStringLiteral("zzzq"));
  EXPECT_EQ(lookup.LijstRijen(), 0);
  EXPECT_FALSE(lookup.LijstZichtbaar());
}

TEST_P(DBLookupEdit, ChoosingWritesTheKeyToTheBoundFieldAndEscPutsTheStoredOneBack) {
  TMBTable& k = *admin->DataMod().Klanten_Table;
  ASSERT_TRUE(k.Active());
  k.First();
  const qint64 eigen = k.FieldByName(QStringLiteral("Nummer")).AsInteger();
  TDataControls controls(&k, nullptr);
  controls.Koppelen(&lookup, QStringLiteral("Moederbedrijf"));
  // Its own customer is not offered as its parent.
  lookup.SetVoorwaarde(QStringLiteral("Nummer <> ?"), {eigen});
  EXPECT_TRUE(lookup.Edit()->text().isEmpty());

  // Rows of one company name told apart by keyword and place.
  rLookupBron bron = lookup.Bron();
  bron.toelichting = QStringLiteral("Trefwoord;Plaats");
  lookup.SetBron(&admin->DataMod().EDBDatabase, bron);
  lookup.show();
  Typen(QStringLiteral("Vis"));
  ASSERT_TRUE(lookup.LijstZichtbaar());
  const QString getoond = lookup.Lijst()->model()->index(0, 0).data().toString();
  const TDbResult eerste = Db().Execute(QStringLiteral("SELECT Trefwoord, Plaats FROM Klanten WHERE Nummer = ?"),
                                        {TDbValue::FromVariant(lookup.LijstSleutel(0))});
  EXPECT_EQ(getoond,
            lookup.LijstTekst(0) + "  (" + eerste.rows[0][0].ToText() + ", " + eerste.rows[0][1].ToText() + ")");
  // The list stands right under the edit, at least as wide, and leaves the
  // focus in the edit; its picture is kept.
  QWidget* lijst = lookup.Lijst()->window();
  EXPECT_EQ(lijst->geometry().top(), lookup.Edit()->mapToGlobal(QPoint(0, lookup.Edit()->height())).y());
  EXPECT_GE(lijst->width(), lookup.Edit()->width());
  EXPECT_FALSE(lijst->isActiveWindow());
  QDir().mkpath(test::AfdrukMap());
  const QPixmap beeld = lookup.grab();
  QPixmap samen(std::max(beeld.width(), lijst->width()), beeld.height() + lijst->height());
  samen.fill(Qt::white);
  {
    QPainter p(&samen);
    p.drawPixmap(0, 0, beeld);
    p.drawPixmap(0, beeld.height(), lijst->grab());
  }
  EXPECT_TRUE(samen.save(test::AfdrukMap() + "/" + QGuiApplication::platformName() + "-dblookupedit-lijst.png"));
  Toets(lookup.Edit(), Qt::Key_Down);
  const QVariant gekozen = lookup.LijstSleutel(1);
  const QString naam = lookup.LijstTekst(1);
  Toets(lookup.Edit(), Qt::Key_Return);
  EXPECT_FALSE(lookup.LijstZichtbaar());
  EXPECT_EQ(lookup.Edit()->text(), naam);
  EXPECT_EQ(k.State(), dsEdit);
  EXPECT_EQ(k.FieldByName(QStringLiteral("Moederbedrijf")).AsInteger(), gekozen.toLongLong());
  EXPECT_NE(gekozen.toLongLong(), eigen);

  // Typing without choosing, then Esc twice: the list closes, then the
  // stored key's description comes back; the field is untouched.
  Typen(QStringLiteral("Bak"));
  ASSERT_TRUE(lookup.LijstZichtbaar());
  Toets(lookup.Edit(), Qt::Key_Escape);
  EXPECT_FALSE(lookup.LijstZichtbaar());
  EXPECT_EQ(lookup.Edit()->text(), "Bak");
  Toets(lookup.Edit(), Qt::Key_Escape);
  EXPECT_EQ(lookup.Edit()->text(), naam);
  EXPECT_EQ(k.FieldByName(QStringLiteral("Moederbedrijf")).AsInteger(), gekozen.toLongLong());

  // An emptied edit that is left clears the key.
  lookup.Edit()->setText(QString());
  QFocusEvent weg(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(lookup.Edit(), &weg);
  EXPECT_TRUE(k.FieldByName(QStringLiteral("Moederbedrijf")).IsNull());
  k.Cancel();
}

// Real key presses in a window: Tab into the lookup, typing lists, Down and
// Enter choose without accepting the window, Esc closes the list and then
// puts the stored text back, and only then does Enter reach the default
// button.
TEST_P(DBLookupEdit, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  QDialog d;
  auto* voor = new QLineEdit(&d);
  auto* lk = new TDBLookupEdit(&d);
  rLookupBron bron = lookup.Bron();
  bron.toelichting = QStringLiteral("Plaats");
  lk->SetBron(&admin->DataMod().EDBDatabase, bron);
  lk->SetWachttijd(50);
  auto* ok = new QPushButton(QStringLiteral("OK"), &d);
  ok->setDefault(true);
  auto* layout = new QVBoxLayout(&d);
  layout->addWidget(voor);
  layout->addWidget(lk);
  layout->addWidget(ok);
  QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
  QVariant gekozen;
  QObject::connect(lk, &TDBLookupEdit::SleutelGekozen, &d, [&](const QVariant& v) { gekozen = v; });
  d.resize(420, 140);
  d.show();
  d.activateWindow();
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  voor->setFocus();
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), lk->Edit());
  test::XToetsen({"type", "Vis"});
  ASSERT_TRUE(test::WaitUntil([&] { return lk->LijstZichtbaar(); })) << "typing lists the matches";
  EXPECT_EQ(QApplication::focusWidget(), lk->Edit()) << "the list leaves the focus in the edit";
  EXPECT_TRUE(d.isActiveWindow());
  QDir().mkpath(test::AfdrukMap());
  EXPECT_TRUE(
      d.screen()->grabWindow(0).save(test::AfdrukMap() + "/" + QGuiApplication::platformName() + "-dblookupedit.png"));
  test::XToetsen({"key", "Down"});
  test::XToetsen({"key", "Return"});
  EXPECT_FALSE(lk->LijstZichtbaar());
  EXPECT_TRUE(d.isVisible()) << "Enter chose in the list, not the window's button";
  EXPECT_EQ(gekozen, lk->LijstSleutel(1));
  EXPECT_EQ(lk->Edit()->text(), lk->LijstTekst(1));
  const QString naam = lk->Edit()->text();
  lk->Edit()->selectAll();
  test::XToetsen({"type", "Bak"});
  ASSERT_TRUE(test::WaitUntil([&] { return lk->LijstZichtbaar(); }));
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(lk->LijstZichtbaar());
  EXPECT_TRUE(d.isVisible());
  test::XToetsen({"key", "Escape"});
  EXPECT_EQ(lk->Edit()->text(), naam) << "the stored key's text back";
  EXPECT_TRUE(d.isVisible());
  test::XToetsen({"key", "Return"});
  EXPECT_FALSE(d.isVisible()) << "Enter without a list reaches the default button";
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST(DBLookupEditOpX, TheKeyboardOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/DBLookupEdit.TheKeyboardOnARealDisplay/SQLite", {"dblookupedit"});
}

INSTANTIATE_TEST_SUITE_P(Engines, DBLookupEdit, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
