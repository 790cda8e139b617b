/*
 * Turns the layout into text and back, and moves that text in and out of the logged-in employee's
 * row. Reading starts from the defaults, splits the text into items, collects them in a hash by
 * lower-case key and lets each value that can be read replace its default. Writing walks the same
 * columns, rows and cells with the same key builder, so a key changed on one side must change on
 * the other. Loading and saving share one layout object and one employees table, whose current row
 * both of them move.
 */
#include "shell/mainwindow/U_DashboardLayout.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Modules.h"
#include "foundation/U_Internationaliseer.h"

#include <QHash>
#include <QStringList>

namespace brevanto {

namespace {

// Indexed by the zero-based column and cell numbers, so these must stay within 0 to 2. The letters
// are part of the stored keys: changing one orphans texts already saved.
constexpr char kKolom[] = "ABC";
constexpr char kCel[] = "XYZ";

// Builds the key prefix of a column, row or cell; a negative number leaves that level out. Rows
// count from 1 in the text: (0, 1, 2) gives "tA.t2.tZ" and (0, 1) gives "tA.t2".
QString Sleutel(int kolom, int rij = -1, int cel = -1) {
  QString s = QStringLiteral("t") + QLatin1Char(kKolom[kolom]);
  if (rij >= 0)
    s += QStringLiteral(".t") + QString::number(rij + 1);
  if (cel >= 0)
    s += QStringLiteral(".t") + QLatin1Char(kCel[cel]);
  return s;
}

// The items of the text: "|", blanks and control characters separate them
// outside double quotes; a quoted stretch keeps them, "" inside is one quote.
QStringList Items(const QString& tekst) {
  QStringList items;
  QString huidig;
  bool inQuotes = false;
  // Remembers that a quote was opened in this item, so that "" on its own still yields an empty
  // item where bare separators yield none.
  bool gezien = false;
  for (qsizetype i = 0; i < tekst.size(); ++i) {
    const QChar c = tekst.at(i);
    if (inQuotes) {
      if (c == QLatin1Char('"')) {
        // Looks one character ahead before closing: a doubled quote adds one quote and skips its
        // twin, so "a ""b""" reads as a "b".
        if (i + 1 < tekst.size() && tekst.at(i + 1) == QLatin1Char('"')) {
          huidig += c;
          ++i;
        } else {
          inQuotes = false;
        }
      } else {
        huidig += c;
      }
      continue;
    }
    if (c == QLatin1Char('"')) {
      inQuotes = true;
      gezien = true;
    } else if (c == QLatin1Char('|') || c == QLatin1Char(' ') || c.unicode() < 32) {
      // Several separators in a row add nothing, since there is no text and no quote between them.
      if (gezien || !huidig.isEmpty())
        items << huidig;
      huidig.clear();
      gezien = false;
    } else {
      huidig += c;
    }
  }
  // The last item has no separator behind it; one whose closing quote is missing is kept as well.
  if (gezien || !huidig.isEmpty())
    items << huidig;
  return items;
}

// Lower-cases the key to match the hash. The value is compared without regard to case but not
// trimmed; a missing key or any other word leaves waarde as the caller set it.
void LeesBool(const QHash<QString, QString>& w, const QString& sleutel, bool& waarde) {
  const auto it = w.constFind(sleutel.toLower());
  if (it == w.constEnd())
    return;
  const QString v = it->toLower();
  if (v == QLatin1String("true") || v == QLatin1String("t") || v == QLatin1String("-1"))
    waarde = true;
  else if (v == QLatin1String("false") || v == QLatin1String("f") || v == QLatin1String("0"))
    waarde = false;
}

void LeesInt(const QHash<QString, QString>& w, const QString& sleutel, int& waarde) {
  const auto it = w.constFind(sleutel.toLower());
  if (it == w.constEnd())
    return;
  // An empty, non-numeric or overflowing value clears ok, and the default stays.
  bool ok = false;
  const int v = it->trimmed().toInt(&ok);
  if (ok)
    waarde = v;
}

QString Bool(bool b) {
  return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// An item as written: quoted only when it holds a separator or a quote.
QString Item(const QString& sleutel, const QString& waarde) {
  QString item = sleutel + QLatin1Char('=') + waarde;
  bool quoten = false;
  for (const QChar c : item)
    quoten = quoten || c == QLatin1Char(' ') || c == QLatin1Char('"') || c == QLatin1Char('|') || c.unicode() < 32;
  // The quotes go round the whole item, key included, with inner quotes doubled, which is the form
  // Items takes apart again.
  if (quoten)
    item = QLatin1Char('"') + item.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
  return item;
}

}  // namespace

QString DashboardCelNaam(int kolom, int rij, int cel) {
  return QString(QLatin1Char(kKolom[kolom])) + QString::number(rij + 1) + QLatin1Char(kCel[cel]);
}

rDashboardLayout DashboardStandaard(bool administrator) {
  rDashboardLayout l;
  // Column A: the tiles in A1X, rows 2 and 3 closed.
  l.Kolommen[0].Visible = true;
  l.Kolommen[0].Rijen[0].Visible = true;
  l.Cel(0, 0, 0) = {true, 1};
  // These cells are marked open inside a closed row, so opening row 2 alone is enough to bring
  // them up.
  for (int c = 0; c < 3; ++c)
    l.Cel(0, 1, c).Visible = true;
  // Column B: revenue distribution, sales to handle, announcements.
  l.Kolommen[1].Visible = true;
  l.Kolommen[1].Rijen[0].Visible = administrator;
  // Without administrator rights the cell is closed but still holds widget 2.
  l.Cel(1, 0, 0) = {administrator, 2};
  l.Kolommen[1].Rijen[1].Visible = true;
  l.Cel(1, 1, 0) = {true, 3};
  l.Kolommen[1].Rijen[2].Visible = true;
  l.Cel(1, 2, 0) = {true, 4};
  // Column C closed, everything inside it open.
  for (int r = 0; r < 3; ++r) {
    // The column's own flag stays false; its cells keep widget 0, the empty one.
    l.Kolommen[2].Rijen[r].Visible = true;
    for (int c = 0; c < 3; ++c)
      l.Cel(2, r, c).Visible = true;
  }
  return l;
}

rDashboardLayout DashboardTekstLezen(const QString& tekst, bool administrator) {
  rDashboardLayout l = DashboardStandaard(administrator);
  QHash<QString, QString> waarden;
  for (const QString& item : Items(tekst)) {
    const qsizetype is = item.indexOf(QLatin1Char('='));
    // Skips an item without "=" or with nothing before it. The split is at the first "=", so the
    // value may contain more of them.
    if (is <= 0)
      continue;
    // When a key occurs twice the last one wins.
    waarden.insert(item.left(is).trimmed().toLower(), item.mid(is + 1));
  }
  for (int k = 0; k < 3; ++k) {
    LeesBool(waarden, Sleutel(k) + QStringLiteral(".Visible"), l.Kolommen[k].Visible);
    for (int r = 0; r < 3; ++r) {
      LeesBool(waarden, Sleutel(k, r) + QStringLiteral(".Visible"), l.Kolommen[k].Rijen[r].Visible);
      for (int c = 0; c < 3; ++c) {
        LeesBool(waarden, Sleutel(k, r, c) + QStringLiteral(".Visible"), l.Cel(k, r, c).Visible);
        LeesInt(waarden, Sleutel(k, r, c) + QStringLiteral(".Widget"), l.Cel(k, r, c).Widget);
      }
    }
  }
  LeesInt(waarden, QStringLiteral("set.revenue.Periode"), l.RevenuePeriode);
  LeesInt(waarden, QStringLiteral("set.revenue.Extradata"), l.RevenueExtradata);
  LeesInt(waarden, QStringLiteral("set.revenuepercountry.Periode"), l.RevenuePerCountryPeriode);
  LeesInt(waarden, QStringLiteral("set.runningarticles.Periode"), l.RunningArticlesPeriode);
  LeesInt(waarden, QStringLiteral("set.target.Scope"), l.TargetScope);
  // Looked up directly rather than through a helper, so the key must be in lower case here,
  // although it is written as "set.target.Target".
  if (const auto it = waarden.constFind(QStringLiteral("set.target.target")); it != waarden.constEnd()) {
    bool ok = false;
    const double v = it->trimmed().toDouble(&ok);  // "." always, whatever the user's format
    if (ok)
      l.TargetTarget = v;
  }
  return l;
}

QString DashboardTekstMaken(const rDashboardLayout& l) {
  QStringList items;
  for (int k = 0; k < 3; ++k) {
    items << Item(Sleutel(k) + QStringLiteral(".Visible"), Bool(l.Kolommen[k].Visible));
    for (int r = 0; r < 3; ++r) {
      items << Item(Sleutel(k, r) + QStringLiteral(".Visible"), Bool(l.Kolommen[k].Rijen[r].Visible));
      for (int c = 0; c < 3; ++c) {
        // A cell under a closed column or row is written as FALSE without its widget. After
        // reading back, its own flag is therefore off and its widget is the default again, even if
        // the layout in memory held something else.
        const bool open = l.Kolommen[k].Visible && l.Kolommen[k].Rijen[r].Visible && l.Cel(k, r, c).Visible;
        items << Item(Sleutel(k, r, c) + QStringLiteral(".Visible"), Bool(open));
        if (open)
          items << Item(Sleutel(k, r, c) + QStringLiteral(".Widget"), QString::number(l.Cel(k, r, c).Widget));
      }
    }
  }
  // Seventeen significant digits let the target return as exactly the same double; 0.1 is written
  // as 0.10000000000000001.
  items << Item(QStringLiteral("set.revenue.Periode"), QString::number(l.RevenuePeriode))
        << Item(QStringLiteral("set.revenue.Extradata"), QString::number(l.RevenueExtradata))
        << Item(QStringLiteral("set.revenuepercountry.Periode"), QString::number(l.RevenuePerCountryPeriode))
        << Item(QStringLiteral("set.runningarticles.Periode"), QString::number(l.RunningArticlesPeriode))
        << Item(QStringLiteral("set.target.Scope"), QString::number(l.TargetScope))
        << Item(QStringLiteral("set.target.Target"), QString::number(l.TargetTarget, 'g', 17));
  return items.join(QLatin1Char('|'));
}

QString DashboardWidgetNaam(int widget) {
  // Translates the common prefix and the name separately, so each needs its own entry;
  // untranslated, widget 2 reads "Omzetgrafiek - Omzetverdeling".
  const auto grafiek = [](const char* naam) {
    return WoordSnelVertalen(QStringLiteral("Omzetgrafiek")) + QStringLiteral(" - ") +
           WoordSnelVertalen(QString::fromUtf8(naam));
  };
  switch (widget) {
    case 0:
      return WoordSnelVertalen(QStringLiteral("Leeg"));
    case 1:
      return WoordSnelVertalen(QStringLiteral("Tegels"));
    case 2:
      return grafiek("Omzetverdeling");
    case 3:
      return WoordSnelVertalen(QStringLiteral("Nog te behandelen verkopen"));
    case 4:
      return WoordSnelVertalen(QStringLiteral("Mededelingen"));
    case 5:
      return WoordSnelVertalen(QStringLiteral("Taken"));
    case 6:
      return WoordSnelVertalen(QStringLiteral("Omzetgegevens"));
    case 7:
      return grafiek("Omzetgroei");
    case 8:
      return grafiek("Aantal facturen verdeling");
    case 9:
      return grafiek("Aantal facturen groei");
    case 10:
      return WoordSnelVertalen(QStringLiteral("Target"));
    case 11:
      return grafiek("Omzet per land");
    case 12:
      return grafiek("Omzet per artikelgroep");
    case 13:
      return grafiek("Gemiddelde omzet per klant");
    case 14:
      return WoordSnelVertalen(QStringLiteral("Hardlopers op basis van omzet"));
    case 15:
      return WoordSnelVertalen(QStringLiteral("Hardlopers op basis van marge"));
    default:
      // A number outside 0 to 15 gives an empty label.
      return {};
  }
}

rDashboardLayout& DashboardLayout() {
  // Made at the first call with the defaults of a non-administrator, which hold until
  // DashboardLaden replaces them. Callers get a reference and change the shared layout itself.
  static rDashboardLayout layout = DashboardStandaard(false);
  return layout;
}

namespace {

// The employees table on the logged-in employee's row; nullptr without it.
TMBTable* WerknemerRij() {
  if (!DataMod_Ord || !DataMod_Ord->Werknemers_Table)
    return nullptr;
  TMBTable* t = DataMod_Ord->Werknemers_Table;
  if (!t->Active())
    t->Open();
  // A negative employee number is turned down before Locate, so the table's current row is not
  // moved for it.
  if (LoggedInEmployeeNumber < 0 || !t->Locate(QStringLiteral("Nummer"), {TDbValue(LoggedInEmployeeNumber)}))
    return nullptr;
  return t;
}

}  // namespace

void DashboardLaden() {
  const TMBTable* t = WerknemerRij();
  // Without a row the text is empty, which leaves the pure defaults. The assignment below replaces
  // the whole layout, so changes not yet saved are lost.
  const QString tekst = t ? t->FieldByName(QStringLiteral("dashboard")).AsString() : QString();
  DashboardLayout() = DashboardTekstLezen(tekst, brModulesEnRechten().ur_Administrator());
}

void DashboardOpslaan() {
  const QString tekst = DashboardTekstMaken(DashboardLayout());
  TMBTable* t = WerknemerRij();
  if (!t)
    return;
  // The row must be in edit state before the field is set, and Post is what stores it.
  t->Edit();
  t->FieldByName(QStringLiteral("dashboard")).SetAsString(tekst);
  t->Post();
}

}  // namespace brevanto
