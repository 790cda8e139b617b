/*
 * Checks the label layout file and the EAN-13 bar code. The layout tests start from one sample
 * made by Schaplabel; they write it, read it back, or spoil it in a single way, and compare what
 * the writer, the reader and the check say about it. Bad content reaches the reader through the
 * fixture's own Schrijf, since the real writer refuses it. The bar code tests need no files: they
 * go from check digit to full code to the row of modules.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "platform/barcode/U_Ean13.h"
#include "platform/print/U_LabelLayout.h"
#include "support/U_TestEnvironment.h"

using namespace brevanto;

namespace {

class LabelLayout : public test::TTempFolderTest {
 protected:
  // Writes the bytes without any check, which is how damaged and foreign files get on disk. The
  // file is closed before the path is returned, so the caller can read it at once.
  QString Schrijf(const QString& naam, const QByteArray& inhoud) {
    const QString pad = Path() + QLatin1Char('/') + naam;
    QFile f(pad);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhoud);
    return pad;
  }
  QString Schrijf(const QString& naam, const QJsonObject& o) { return Schrijf(naam, QJsonDocument(o).toJson()); }
};

// A shelf label of three by eight on A4 with one item of every kind.
rLabelLayout Schaplabel() {
  // Built anew on each call, so a test can change its copy without touching the expected values of
  // another.
  rLabelLayout l;
  l.soort = tlArtikelen;
  l.pagina.formaat = QStringLiteral("A4");
  // Label size, columns, rows, left and top margin, then the two pitches, in millimetres. It fills
  // A4 closely: 3 x 70 is the full 210 of the width and 0.5 + 8 x 37 = 296.5 stays under 297. One
  // more column no longer fits, which a refused case below uses.
  l.raster = {QSizeF(70, 37), 3, 8, 0, 0.5, 70, 37};
  l.wachtrij = QStringLiteral("Winkel");
  rLabelItem t;
  t.soort = tLabelItemSoort::likTekst;
  t.vak = QRectF(2, 2, 66, 8);
  t.tekst = QStringLiteral("\\ArtikelLabels:[ArtName]\\");
  t.lettertype.punten = 12;
  t.lettertype.vet = true;
  t.uitlijning = Qt::AlignHCenter | Qt::AlignVCenter;
  t.passen = tLabelPassen::lpVerkleinen;
  rLabelItem v;
  v.soort = tLabelItemSoort::likVeld;
  v.vak = QRectF(40, 12, 28, 10);
  v.veld = QStringLiteral("ArtPriceincvat");
  // Rotation, alignment and the text under the bar code get values that differ between items, so a
  // value lost or put at the wrong item is noticed.
  v.rotatie = 90;
  v.uitlijning = Qt::AlignRight | Qt::AlignBottom;
  rLabelItem b;
  b.soort = tLabelItemSoort::likBarcode;
  b.barcode = tLabelBarcode::lbEan13;
  b.vak = QRectF(2, 12, 36, 22);
  b.veld = QStringLiteral("ArtBarcode");
  b.tekstOnder = false;
  rLabelItem a;
  a.soort = tLabelItemSoort::likAfbeelding;
  a.vak = QRectF(60, 25, 8, 8);
  // The part in brackets is kept as text; writing and reading must not replace it by a folder.
  a.bestand = QStringLiteral("[admin_path]/logo.png");
  rLabelItem lijn;
  lijn.soort = tLabelItemSoort::likLijn;
  lijn.vak = QRectF(2, 11, 66, 0.5);
  lijn.lijndikte = 0.2;
  rLabelItem r;
  r.soort = tLabelItemSoort::likRechthoek;
  r.vak = QRectF(0.5, 0.5, 69, 36);
  r.gevuld = true;
  // The order counts: the tests compare the items by their place in this list.
  l.items = {t, v, b, a, lijn, r};
  return l;
}

}  // namespace

TEST_F(LabelLayout, WhatIsWrittenReadsBackItemForItem) {
  const QString pad = Path() + QStringLiteral("/schap.lbl");
  QString fout;
  ASSERT_TRUE(LabelLayoutSchrijven(pad, Schaplabel(), &fout)) << fout.toStdString();
  // UTF-8 JSON with the format's name and version.
  QFile f(pad);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QJsonObject json = QJsonDocument::fromJson(f.readAll()).object();
  // These names are the file format itself. Reading back alone would not notice a rename made in
  // the reader and the writer together, while files already saved would stop working.
  EXPECT_EQ(json.value("format").toString(), "brevanto-label");
  EXPECT_EQ(json.value("version").toInt(), 1);
  EXPECT_EQ(json.value("kind").toString(), "articles");

  rLabelLayout l;
  ASSERT_TRUE(LabelLayoutLezen(pad, l, &fout)) << fout.toStdString();
  const rLabelLayout o = Schaplabel();
  EXPECT_EQ(l.soort, tlArtikelen);
  EXPECT_EQ(l.pagina.formaat, "A4");
  EXPECT_EQ(l.raster.kolommen, 3);
  EXPECT_EQ(l.raster.rijen, 8);
  EXPECT_DOUBLE_EQ(l.raster.boven, 0.5);
  EXPECT_EQ(l.wachtrij, "Winkel");
  ASSERT_EQ(l.items.size(), o.items.size());
  for (int i = 0; i < o.items.size(); ++i) {
    SCOPED_TRACE(i);
    const rLabelItem& a = l.items.at(i);
    const rLabelItem& b = o.items.at(i);
    EXPECT_EQ(a.soort, b.soort);
    EXPECT_EQ(a.vak, b.vak);
    EXPECT_EQ(a.rotatie, b.rotatie);
    EXPECT_EQ(a.tekst, b.tekst);
    EXPECT_EQ(a.veld, b.veld);
    EXPECT_EQ(a.bestand, b.bestand);
    EXPECT_EQ(a.barcode, b.barcode);
    EXPECT_EQ(a.tekstOnder, b.tekstOnder);
    EXPECT_EQ(a.uitlijning, b.uitlijning);
    EXPECT_EQ(a.gevuld, b.gevuld);
    EXPECT_DOUBLE_EQ(a.lijndikte, b.lijndikte);
    // The font and the way of fitting are asked back for the two kinds that show text; for the
    // others the test leaves them open.
    if (b.soort == tLabelItemSoort::likTekst || b.soort == tLabelItemSoort::likVeld) {
      EXPECT_EQ(a.passen, b.passen);
      EXPECT_EQ(a.lettertype.vet, b.lettertype.vet);
      EXPECT_DOUBLE_EQ(a.lettertype.punten, b.lettertype.punten);
    }
  }
  // The page as it lies, and the cells on it.
  EXPECT_NEAR(l.PaginaMm().width(), 210, 0.1);
  // Cells count from 0, row by row: 4 is column 1 of row 1, so x = 0 + 1 x 70 = 70 and y = 0.5 + 1
  // x 37 = 37.5.
  EXPECT_EQ(l.CelMm(4), QRectF(70, 37.5, 70, 37));
}

TEST_F(LabelLayout, MembersItDoesNotKnowSurviveASave) {
  // Members are added at three levels, the layout, the grid and an item, since each level has to
  // keep what it does not know.
  QJsonObject json = LabelLayoutNaarJson(Schaplabel());
  json.insert("designerNotes", "kept");
  QJsonObject grid = json.value("grid").toObject();
  grid.insert("gutterColour", "#ff0000");
  // value() gives a copy, so the changed grid has to be put back; the same goes for the item and
  // the list below.
  json.insert("grid", grid);
  QJsonArray items = json.value("items").toArray();
  QJsonObject eerste = items.at(0).toObject();
  eerste.insert("shadow", true);
  items.replace(0, eerste);
  json.insert("items", items);
  const QString pad = Schrijf("nieuwer.lbl", json);

  rLabelLayout l;
  QString fout;
  ASSERT_TRUE(LabelLayoutLezen(pad, l, &fout)) << fout.toStdString();
  l.raster.kolommen = 2;  // an edit here
  ASSERT_TRUE(LabelLayoutSchrijven(pad, l, &fout)) << fout.toStdString();
  QFile f(pad);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QJsonObject terug = QJsonDocument::fromJson(f.readAll()).object();
  EXPECT_EQ(terug.value("designerNotes").toString(), "kept");
  EXPECT_EQ(terug.value("grid").toObject().value("gutterColour").toString(), "#ff0000");
  // The edit must win over the value in the old file, while the unknown member beside it stays.
  EXPECT_EQ(terug.value("grid").toObject().value("columns").toInt(), 2);
  EXPECT_TRUE(terug.value("items").toArray().at(0).toObject().value("shadow").toBool());
}

TEST_F(LabelLayout, AFileThatIsNoLayoutSaysWhy) {
  const QJsonObject goed = LabelLayoutNaarJson(Schaplabel());
  const QByteArray goedeTekst = QJsonDocument(goed).toJson();
  // Only the version differs, so the refusal can come from nothing else; the same goes for the
  // format name below.
  QJsonObject versie2 = goed;
  versie2.insert("version", 2);
  QJsonObject anderFormaat = goed;
  anderFormaat.insert("format", "other-labels");

  // Each case has the content and the reason expected for it. The binary one is given its length,
  // because it starts with a zero byte. An empty file counts as foreign, while a layout cut in
  // half is recognised as ours and damaged.
  const struct {
    const char* naam;
    QByteArray inhoud;
    tLabelLeesFout soort;
  } gevallen[] = {
      // Another label program's project: binary, or its own text format.
      {"project.lbl", QByteArray("\x00\x01LL-PROJECT\x00\xff\xfe", 15), tLabelLeesFout::llVreemdProject},
      {"ini.lbl", "[Description]\r\nLabelProject=1\r\n", tLabelLeesFout::llVreemdProject},
      {"ander.lbl", QJsonDocument(anderFormaat).toJson(), tLabelLeesFout::llVreemdProject},
      // Ours, broken off halfway or damaged.
      {"kapot.lbl", goedeTekst.left(goedeTekst.size() / 2), tLabelLeesFout::llBeschadigd},
      {"leeg.lbl", "", tLabelLeesFout::llVreemdProject},
      {"versie.lbl", QJsonDocument(versie2).toJson(), tLabelLeesFout::llOnbekendeVersie},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    rLabelLayout l;
    // A mark to recognise the layout by: after a failed read it must still be there, so a caller
    // can go on with the layout it had.
    l.wachtrij = "untouched";
    QString fout;
    tLabelLeesFout soort = tLabelLeesFout::llGeen;
    EXPECT_FALSE(LabelLayoutLezen(Schrijf(g.naam, g.inhoud), l, &fout, &soort));
    EXPECT_EQ(soort, g.soort);
    EXPECT_FALSE(fout.isEmpty());
    EXPECT_EQ(l.wachtrij, "untouched");  // nothing half-read is handed back
  }
  tLabelLeesFout soort = tLabelLeesFout::llGeen;
  rLabelLayout l;
  // The error text is optional: the reader must accept a null pointer for it. A file that is not
  // there has a reason of its own.
  EXPECT_FALSE(LabelLayoutLezen(Path() + "/missing.lbl", l, nullptr, &soort));
  EXPECT_EQ(soort, tLabelLeesFout::llNietGevonden);
}

TEST_F(LabelLayout, SizesAndGridsThatMakeNoLabelAreRefused) {
  // Returns a fresh sample with one change, so every case below is wrong in just one way. Four
  // columns take 4 x 70 = 280 of the 210 mm, and a pitch of 60 under labels of 70 lets them
  // overlap by 10.
  const auto met = [](const std::function<void(rLabelLayout&)>& wijzig) {
    rLabelLayout l = Schaplabel();
    wijzig(l);
    return l;
  };
  const struct {
    const char* wat;
    rLabelLayout layout;
  } gevallen[] = {
      {"negative label width", met([](rLabelLayout& l) { l.raster.label.setWidth(-70); })},
      {"zero label height", met([](rLabelLayout& l) { l.raster.label.setHeight(0); })},
      {"label larger than its page", met([](rLabelLayout& l) { l.raster = {QSizeF(300, 37), 1, 1, 0, 0, 300, 37}; })},
      {"grid wider than the page", met([](rLabelLayout& l) { l.raster.kolommen = 4; })},
      {"0 columns", met([](rLabelLayout& l) { l.raster.kolommen = 0; })},
      {"negative margin", met([](rLabelLayout& l) { l.raster.links = -1; })},
      {"overlapping labels", met([](rLabelLayout& l) { l.raster.hPitch = 60; })},
      {"unknown page name", met([](rLabelLayout& l) { l.pagina.formaat = "A44"; })},
      {"negative item box", met([](rLabelLayout& l) { l.items[0].vak.setWidth(-3); })},
      {"rotation 45", met([](rLabelLayout& l) { l.items[0].rotatie = 45; })},
      {"font of 0 points", met([](rLabelLayout& l) { l.items[0].lettertype.punten = 0; })},
      {"10,000 items", met([](rLabelLayout& l) {
         // A copy and not a reference, because the list it comes from is emptied on the next line.
         const rLabelItem item = l.items.first();
         l.items.clear();
         for (int i = 0; i < 10000; ++i)
           l.items.append(item);
       })},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.wat);
    // An empty text means that the layout is good, so here there must be a complaint.
    EXPECT_FALSE(LabelLayoutControle(g.layout).isEmpty());
    // Neither written nor, written by hand, read.
    const QString pad = Path() + "/fout.lbl";
    // Starts without the file, so that its presence after the refusal could come from this case
    // alone.
    QFile::remove(pad);
    QString fout;
    EXPECT_FALSE(LabelLayoutSchrijven(pad, g.layout, &fout));
    EXPECT_FALSE(QFile::exists(pad));
    rLabelLayout l;
    tLabelLeesFout soort = tLabelLeesFout::llGeen;
    // LabelLayoutNaarJson converts without checking, which lets a wrong layout into a file as if
    // written by hand. The reader must find it well-formed but invalid, and not call it damaged.
    EXPECT_FALSE(LabelLayoutLezen(Schrijf("hand.lbl", LabelLayoutNaarJson(g.layout)), l, &fout, &soort));
    EXPECT_EQ(soort, tLabelLeesFout::llOngeldig);
  }
  // A roll label is its own page: the DYMO address label of 28 x 89 mm.
  rLabelLayout rol = Schaplabel();
  rol.soort = tlDymo;
  rol.pagina = {};
  // The page has no size of its own; it follows from the label, as the last check shows.
  rol.pagina.wachtrijMedia = true;
  rol.raster = {QSizeF(89, 28), 1, 1, 0, 0, 89, 28};
  // A layout without items is valid, as for a label just begun.
  rol.items = {};
  EXPECT_EQ(LabelLayoutControle(rol), QString());
  EXPECT_EQ(rol.PaginaMm(), QSizeF(89, 28));
}

TEST_F(LabelLayout, AnOldFileStaysWholeWhenTheNewOneCannotBeWritten) {
  const QString pad = Path() + QStringLiteral("/schap.lbl");
  ASSERT_TRUE(LabelLayoutSchrijven(pad, Schaplabel(), nullptr));
  QFile f(pad);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray voor = f.readAll();
  // An open QFile cannot be opened again, and the same object reads the file a second time below.
  f.close();
  // A layout that is refused leaves the file as it was.
  rLabelLayout kapot = Schaplabel();
  // The check must come before the file is touched; opening it for writing first would already
  // have emptied it.
  kapot.raster.kolommen = 0;
  EXPECT_FALSE(LabelLayoutSchrijven(pad, kapot, nullptr));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), voor);
  // A folder that is not there gives a reason.
  QString fout;
  // The writer does not create missing folders but fails with a text.
  EXPECT_FALSE(LabelLayoutSchrijven(Path() + "/no/such/folder/x.lbl", Schaplabel(), &fout));
  EXPECT_FALSE(fout.isEmpty());
}

// --- EAN-13 ---------------------------------------------------------------------------

TEST(Ean13, CheckDigitsOfTwelveAndThirteenDigits) {
  // From the left the digits weigh 1 and 3 in turn: 20 + 3 x 23 = 89, and 1 is missing to reach
  // 90.
  EXPECT_EQ(Ean13ControleCijfer("400638133393"), 1);
  // 33 + 3 x 27 = 114, so 6 brings it to 120.
  EXPECT_EQ(Ean13ControleCijfer("871234567890"), 6);
  // A sum that is already a multiple of ten gives 0 and not 10.
  EXPECT_EQ(Ean13ControleCijfer("000000000000"), 0);
  // Twelve digits get their check digit; thirteen are returned as they are if the last one is
  // right.
  EXPECT_EQ(Ean13Code("400638133393"), "4006381333931");
  EXPECT_EQ(Ean13Code("4006381333931"), "4006381333931");
  // A wrong check digit, letters, spaces and other lengths carry nothing.
  for (const char* fout : {"4006381333932", "40063813339A", "ABCDEFGHIJKL", "4006381 33393", "40063813339",
                           "40063813339311", "", "４００６３８１３３３９３"}) {
    SCOPED_TRACE(fout);
    // The last case has twelve full-width digits. QChar::isDigit accepts those, so a test by that
    // function alone would let them through.
    EXPECT_EQ(Ean13Code(QString::fromUtf8(fout)), QString());
  }
}

TEST(Ean13, ModulesFollowTheSymbology) {
  tEan13Modules m;
  ASSERT_TRUE(Ean13Modules("4006381333931", m));
  // Writes a stretch of modules as ones and zeros, a one being a bar, so a failure shows the
  // pattern.
  const auto bits = [&](int van, int n) {
    QString s;
    for (int i = van; i < van + n; ++i)
      s += m[i] ? '1' : '0';
    return s;
  };
  // The 95 modules are 3 for the start, 6 x 7 for the left digits, 5 for the centre from 45, 6 x 7
  // for the right digits from 50 and 3 for the end from 92.
  EXPECT_EQ(bits(0, 3), "101");
  EXPECT_EQ(bits(45, 5), "01010");
  EXPECT_EQ(bits(92, 3), "101");
  // First digit 4: parity LGLLGG. The second digit 0 in L, the third 0 in G,
  // the first right digit 3 in R.
  EXPECT_EQ(bits(3, 7), "0001101");
  // The first digit is not drawn; it shows only in the choice between L and G. G is L inverted and
  // read backwards: 0001101 becomes 1110010 and then 0100111.
  EXPECT_EQ(bits(10, 7), "0100111");
  // R is L inverted: 0111101 for a 3 becomes 1000010.
  EXPECT_EQ(bits(50, 7), "1000010");
  EXPECT_TRUE(Ean13IsGuard(0));
  // 47 lies in the middle of the centre guard, 45 to 49; module 3 below is the first of a digit.
  EXPECT_TRUE(Ean13IsGuard(47));
  EXPECT_FALSE(Ean13IsGuard(3));
  // A wrong check digit is refused here as well, so no bars are made for a code that Ean13Code
  // turns down.
  EXPECT_FALSE(Ean13Modules("4006381333932", m));
}
