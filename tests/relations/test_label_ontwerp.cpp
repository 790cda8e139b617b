// The label designer: items moved and sized with the keyboard, Tab between
// items, undo, save and read back, the preview, Esc asking before changes
// are dropped; new and existing labels opened from the print module, with
// the names that are refused; the window as the user sees it.
#include "foundation/D_InputBoxWithFormat.h"
#include "platform/print/U_LabelLayout.h"
#include "relations/D_LabelOntwerp.h"
#include "relations/U_DataMod_Print.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// A key pressed and released on the widget.
void Toets(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent druk(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(w, &druk);
  QKeyEvent los(QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(w, &los);
}

class LabelOntwerp : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    if (HasFatalFailure())
      return;
    dm.ArtikelLabels.Close();
    dm.ArtikelLabels.Open();
    pad = TDataMod_Print::LabelMap(tlArtikelen) + "/schap.lbl";
  }
  rLabelLayout Twee() {
    rLabelLayout l = TDataMod_Print::NieuweLabelLayout(tlArtikelen);
    rLabelItem a;
    a.vak = QRectF(2, 2, 30, 6);
    a.tekst = "\\ArtikelLabels:[ArtName]\\";
    rLabelItem b;
    b.soort = tLabelItemSoort::likBarcode;
    b.barcode = tLabelBarcode::lbEan13;
    b.veld = "ArtBarcode";
    b.vak = QRectF(2, 10, 40, 20);
    l.items = {a, b};
    return l;
  }
  // The name the input window is answered with.
  void Naam(const QString& naam) {
    scope->AnswerForm(QDialog::Accepted, [naam](QDialog& form) {
      static_cast<TInputBoxWithFormatDialoog&>(form).MaskEdit->setText(naam);
    });
  }
  TDataMod_Print dm;
  QString pad;
};

TEST_P(LabelOntwerp, ArrowKeysMoveTheSelectedBoxTabWalksTheItemsAndUndoGoesBack) {
  TLabelOntwerpDialoog d(nullptr, pad, Twee(), dm.ArtikelLabels);
  d.show();
  d.View->setFocus();
  d.Selecteren(0);
  Toets(d.View, Qt::Key_Right);
  Toets(d.View, Qt::Key_Right);
  Toets(d.View, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(d.Layout().items[0].vak, QRectF(4, 2.1, 30, 6));
  // Ctrl and an arrow size the box.
  Toets(d.View, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(d.Layout().items[0].vak.size(), QSizeF(29, 6));
  EXPECT_EQ(d.Layout().items[1].vak, QRectF(2, 10, 40, 20)) << "only the selected box moves";
  // Tab goes to the next item; past the last it leaves the label.
  Toets(d.View, Qt::Key_Tab);
  EXPECT_EQ(d.Geselecteerd(), 1);
  Toets(d.View, Qt::Key_Up);
  EXPECT_EQ(d.Layout().items[1].vak.topLeft(), QPointF(2, 9));
  Toets(d.View, Qt::Key_Backtab);
  EXPECT_EQ(d.Geselecteerd(), 0);
  // Every key was one step; undo walks them back.
  EXPECT_EQ(d.UndoStack()->count(), 5);
  for (int i = 0; i < 5; ++i)
    Toets(d.View, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(d.Layout().items[0].vak, QRectF(2, 2, 30, 6));
  EXPECT_EQ(d.Layout().items[1].vak, QRectF(2, 10, 40, 20));
  d.UndoStack()->redo();
  EXPECT_EQ(d.Layout().items[0].vak.x(), 3);
  scope->AnswerButton(101);  // Esc: the changes are dropped
  d.reject();
}

TEST_P(LabelOntwerp, ItemsFromTheFieldListAreSavedAndReadBack) {
  TLabelOntwerpDialoog d(nullptr, pad, TDataMod_Print::NieuweLabelLayout(tlArtikelen), dm.ArtikelLabels);
  // The field list is the kind's dataset.
  QStringList velden;
  for (int i = 0; i < d.Velden->count(); ++i)
    velden << d.Velden->item(i)->text();
  EXPECT_EQ(velden.size(), 39);
  EXPECT_TRUE(velden.contains("ArtVariable20"));
  d.ItemToevoegen(tLabelItemSoort::likTekst, "ArtName");
  d.ItemToevoegen(tLabelItemSoort::likBarcode, "ArtBarcode");
  d.ItemToevoegen(tLabelItemSoort::likRechthoek);
  ASSERT_EQ(d.Geselecteerd(), 2);
  d.ItemVerwijderen();
  d.Selecteren(1);
  // The properties panel: EAN-13 for the barcode.
  auto* symbologie = d.findChildren<QComboBox*>().at(0);
  for (QComboBox* c : d.findChildren<QComboBox*>())
    if (c->findText("EAN-13") >= 0)
      symbologie = c;
  symbologie->setCurrentIndex(symbologie->findText("EAN-13"));
  EXPECT_EQ(d.Layout().items[1].barcode, tLabelBarcode::lbEan13);
  EXPECT_TRUE(d.Gewijzigd());
  ASSERT_TRUE(d.Opslaan());
  EXPECT_FALSE(d.Gewijzigd());
  rLabelLayout l;
  QString fout;
  ASSERT_TRUE(LabelLayoutLezen(pad, l, &fout)) << fout.toStdString();
  ASSERT_EQ(l.items.size(), 2);
  EXPECT_EQ(l.items[0].tekst, "\\ArtikelLabels:[ArtName]\\");
  EXPECT_EQ(l.items[1].veld, "ArtBarcode");
  EXPECT_EQ(l.items[1].barcode, tLabelBarcode::lbEan13);
  // The preview of the first sheet: the field names on 24 labels.
  const QImage voorbeeld = d.Voorbeeld(72);
  ASSERT_FALSE(voorbeeld.isNull());
  EXPECT_NEAR(voorbeeld.width(), 595, 2);
  int donker = 0;
  for (int y = 0; y < voorbeeld.height(); y += 2)
    for (int x = 0; x < voorbeeld.width(); x += 2)
      donker += qGray(voorbeeld.pixel(x, y)) < 100;
  EXPECT_GT(donker, 500) << "bars and names on the preview";
  // Save as: another name, the old file stays.
  const QString ander = TDataMod_Print::LabelMap(tlArtikelen) + "/ander.lbl";
  ASSERT_TRUE(d.OpslaanAls(ander));
  EXPECT_TRUE(QFile::exists(pad));
  EXPECT_EQ(d.Pad(), ander);
}

TEST_P(LabelOntwerp, EscAsksBeforeDroppingChanges) {
  ASSERT_TRUE(LabelLayoutSchrijven(pad, Twee(), nullptr));
  QFile f(pad);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray voor = f.readAll();
  f.close();
  {
    // Nothing changed: closes without a question.
    TLabelOntwerpDialoog d(nullptr, pad, Twee(), dm.ArtikelLabels);
    d.show();
    d.reject();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(scope->MessageNumbers().isEmpty());
  }
  {
    TLabelOntwerpDialoog d(nullptr, pad, Twee(), dm.ArtikelLabels);
    d.show();
    d.Selecteren(0);
    d.Verplaatsen(5, 0);
    scope->AnswerButton(101);  // "Nee": dropped
    Toets(&d, Qt::Key_Escape);
    EXPECT_TRUE(scope->Shown(32097));
    EXPECT_FALSE(d.isVisible());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), voor);
    f.close();
  }
  {
    TLabelOntwerpDialoog d(nullptr, pad, Twee(), dm.ArtikelLabels);
    d.show();
    d.Selecteren(0);
    d.Verplaatsen(5, 0);
    scope->AnswerButton(100);  // "Ja": saved
    d.reject();
    rLabelLayout l;
    ASSERT_TRUE(LabelLayoutLezen(pad, l, nullptr));
    EXPECT_EQ(l.items[0].vak.x(), 7);
  }
}

TEST_P(LabelOntwerp, NewLabelsTakeAPlainNameAndAskBeforeReplacingOne) {
  int ontwerpen = 0;
  QString geopend;
  const auto ontwerper = [&](QDialog& form) {
    ++ontwerpen;
    auto& d = static_cast<TLabelOntwerpDialoog&>(form);
    geopend = d.Pad();
    // The designer offers the fields without rows.
    EXPECT_EQ(dm.Cust.RecordCount(), 0);
  };
  // Rows the kind's dataset held are gone in the designer.
  dm.Cust.Close();
  dm.Cust.Open();
  dm.Cust.Append();
  dm.Cust.Post();
  Naam("adres");
  scope->AnswerForm(QDialog::Rejected, ontwerper);
  dm.OpenNieuweLabel(tlCustomers);
  EXPECT_EQ(ontwerpen, 1);
  EXPECT_EQ(geopend, TDataMod_Print::LabelMap(tlCustomers) + "/adres.lbl");

  // Refused names: said so, and no designer.
  for (const QString& fout : {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                              QStringLiteral(".lbl"), QString(300, QLatin1Char('n'))}) {
    SCOPED_TRACE(fout.left(20).toStdString());
    Naam(fout);
    scope->AcceptInformation(32092);
    dm.OpenNieuweLabel(tlCustomers);
    EXPECT_TRUE(scope->Shown(32092));
    EXPECT_EQ(ontwerpen, 1);
  }
  // No name: nothing at all.
  const int berichten = static_cast<int>(scope->MessageNumbers().size());
  Naam("   ");
  dm.OpenNieuweLabel(tlCustomers);
  EXPECT_EQ(scope->MessageNumbers().size(), berichten);
  EXPECT_EQ(ontwerpen, 1);

  // An existing name: 5008, "Nee" keeps it, "Ja" opens the designer.
  ASSERT_TRUE(LabelLayoutSchrijven(TDataMod_Print::LabelMap(tlCustomers) + "/bestaat.lbl",
                                   TDataMod_Print::NieuweLabelLayout(tlCustomers), nullptr));
  Naam("bestaat.lbl");
  scope->AnswerButton(101);
  dm.OpenNieuweLabel(tlCustomers);
  EXPECT_TRUE(scope->Shown(5008));
  EXPECT_EQ(ontwerpen, 1);
  Naam("bestaat");
  scope->AnswerButton(100);
  scope->AnswerForm(QDialog::Rejected, ontwerper);
  dm.OpenNieuweLabel(tlCustomers);
  EXPECT_EQ(ontwerpen, 2);
  EXPECT_EQ(geopend, TDataMod_Print::LabelMap(tlCustomers) + "/bestaat.lbl");
}

TEST_P(LabelOntwerp, AnotherProgramsProjectIsDrawnAgainOnlyAfterConsent) {
  const QString oud = TDataMod_Print::LabelMap(tlArtikelen) + "/oud.lbl";
  QFile f(oud);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray("\x01\x02project\x00", 10));
  f.close();
  int ontwerpen = 0;
  scope->AcceptInformation(32090);
  scope->AnswerButton(101);
  dm.OpenLabel(tlArtikelen, oud);
  EXPECT_TRUE(scope->Shown(32090));
  EXPECT_TRUE(scope->Shown(5008));
  EXPECT_EQ(ontwerpen, 0);
  scope->AcceptInformation(32090);
  scope->AnswerButton(100);
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& form) {
    ++ontwerpen;
    // A fresh layout of the kind, not yet written over the old file.
    EXPECT_TRUE(static_cast<TLabelOntwerpDialoog&>(form).Layout().items.isEmpty());
  });
  dm.OpenLabel(tlArtikelen, oud);
  EXPECT_EQ(ontwerpen, 1);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("\x01\x02project"));
  f.close();
  // A damaged layout of ours is reported and not opened.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("{\"format\": \"brevanto-label\", \"vers");
  f.close();
  scope->AcceptInformation(32091);
  dm.OpenLabel(tlArtikelen, oud);
  EXPECT_TRUE(scope->Shown(32091));
  EXPECT_EQ(ontwerpen, 1);
}

TEST_P(LabelOntwerp, TheWindowAtItsMinimumSize) {
  rLabelLayout l = Twee();
  TLabelOntwerpDialoog d(nullptr, pad, l, dm.ArtikelLabels);
  d.Selecteren(1);
  test::Bekijken(d, "labelontwerp");
  EXPECT_EQ(QApplication::focusWidget(), d.View) << test::FocusNaam();
  EXPECT_TRUE(d.Button_Opslaan->isDefault());
  // At 1024 x 768 the label and both panels fit.
  d.resize(1024, 768);
  QApplication::processEvents();
  EXPECT_TRUE(test::Afgesneden(d).isEmpty()) << test::Afgesneden(d).join(", ").toStdString();
  EXPECT_TRUE(d.grab().save(test::AfdrukMap() + "/" + QGuiApplication::platformName() + "-labelontwerp-1024.png"));
  scope->AnswerButton(101);
  d.reject();
}

TEST_P(LabelOntwerp, TheDesignersKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  TLabelOntwerpDialoog d(nullptr, pad, Twee(), dm.ArtikelLabels);
  d.show();
  d.activateWindow();
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  EXPECT_EQ(QApplication::focusWidget(), d.View) << test::FocusNaam();
  // Tab picks the first item, the arrows move it.
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(d.Geselecteerd(), 0);
  test::XToetsen({"key", "Right"});
  test::XToetsen({"key", "shift+Down"});
  EXPECT_EQ(d.Layout().items[0].vak.topLeft(), QPointF(3, 2.1));
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(d.Geselecteerd(), 1);
  // Past the last item Tab leaves the label for the panels.
  test::XToetsen({"key", "Tab"});
  EXPECT_NE(QApplication::focusWidget(), d.View) << test::FocusNaam();
  // Esc asks before the moves are dropped.
  scope->AnswerButton(101);
  test::XToetsen({"key", "Escape"});
  EXPECT_TRUE(scope->Shown(32097));
  EXPECT_FALSE(d.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Engines, LabelOntwerp, ::testing::Values(deSQLite), test::EngineName);

TEST(LabelOntwerpOpX, TheDesignerOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/LabelOntwerp.*", {"labelontwerp", "labelontwerp-1024"});
}

}  // namespace
}  // namespace brevanto
