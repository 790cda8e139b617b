/*
 * Makes a batch of till sales in the data module's own tables, takes each through the checkout
 * model and notes its progress in a file. Within a sale the order is fixed: the head is posted
 * first, then its lines, and only then is the model made and filled. The result is one line of
 * text, with the counts or with the exception that ended the batch.
 */
#include "support/workstation/U_WerkplekAfrekenen.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/db/U_DbConnection.h"
#include "relations/U_DataMod_Print.h"
#include "till/U_Afrekenen.h"

#include <QCoreApplication>
#include <QFile>

#include <memory>
#include <random>

namespace brevanto::test {

QString WerkplekAfrekeningen(TDataMod_Ord& dm, const QString& argumenten) {
  const QStringList a = argumenten.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (a.size() < 3)
    return QStringLiteral("error usage");
  const int aantal = a[0].toInt();
  QList<int> artikelen;
  for (const QString& s : a[1].split(QLatin1Char(','), Qt::SkipEmptyParts))
    artikelen << s.toInt();
  QFile voortgang(a[2]);
  // Unbuffered, so that each line is handed to the system at once and outlives a sudden end of the
  // process: a last "pending" without an answer then names the sale that was under way.
  voortgang.open(QIODevice::Append | QIODevice::Unbuffered);
  static std::unique_ptr<TDataMod_Print> print;
  if (!DataMod_Print)
    print = std::make_unique<TDataMod_Print>();
  // Nobody watches: the print module's pauses between its steps are left out.
  TDataMod_Print::TestHook().opWachten = [](int) {};
  // The same till and count draw the same articles and quantities again: till 2 with 5 sales seeds
  // 2 * 7919 + 5 = 15843.
  std::mt19937 rng(static_cast<unsigned>(HuidigeKassanummer * 7919 + aantal));
  TDbConnection& db = dm.EDBDatabase.Connection();
  int klaar = 0;
  int geweigerd = 0;
  try {
    for (int i = 0; i < aantal; ++i) {
      int klant = -1;
      int verkoop = -1;
      dm.NieuweVerkoophandeling(sctPOS, -1, -1, -1, -1, true, klant, verkoop);
      TMBTable& kop = *dm.Verkoophandelingen_Table;
      if (kop.State() == dsEdit || kop.State() == dsInsert)
        kop.Post();
      verkoop = kop.FieldByName(QStringLiteral("Nummer")).AsInteger();
      const int regels = 1 + static_cast<int>(rng() % 3);
      for (int r = 0; r < regels; ++r) {
        TMBTable& t = *dm.Verkoop_Table;
        const int stuks = 1 + static_cast<int>(rng() % 4);
        t.Append();
        t.FieldByName(QStringLiteral("Artikelnr")).SetAsInteger(artikelen[static_cast<int>(rng() % artikelen.size())]);
        t.FieldByName(QStringLiteral("Aantal")).SetAsCurrency(Currency::FromInteger(stuks));
        // The amount is for the whole line, the second line at 3.01 a piece and the others at
        // 3.59: 2, 1 and 4 pieces give 7.18, 3.01 and 14.36.
        t.FieldByName(QStringLiteral("Bedrag"))
            .SetAsCurrency(Currency::FromText(r % 2 ? u"3.01" : u"3.59") * stuks);
        t.Post();
      }
      voortgang.write(QStringLiteral("pending %1\n").arg(verkoop).toUtf8());
      TAfrekenModel m;
      bool gedaan = false;
      if (m.BetaalwijzenVullen() && !m.Rijen.isEmpty()) {
        m.Bonkeuze = 1;
        m.BedragZetten(0, AfrekenBedragTekst(m.BedragIncBTWAfgerond + Currency::FromText(u"2.65")));
        gedaan = Afrekenen(m, false);
      }
      if (gedaan) {
        ++klaar;
        const QString nummer =
            db.Execute(QStringLiteral("SELECT Factuurnummer FROM Factuur WHERE Verkoophandelingnr = ?"), {verkoop})
                .Scalar()
                .ToText();
        // The total noted is BedragIncBTW, not the rounded amount that the payment was based on.
        voortgang.write(QStringLiteral("done %1 %2 %3\n").arg(verkoop).arg(nummer, m.BedragIncBTW.ToText()).toUtf8());
      } else {
        ++geweigerd;
        voortgang.write(QStringLiteral("refused %1\n").arg(verkoop).toUtf8());
      }
      QCoreApplication::processEvents();
    }
  } catch (const std::exception& e) {
    return QStringLiteral("error ") + QString::fromUtf8(e.what());
  }
  return QStringLiteral("checkedout %1 refused %2").arg(klaar).arg(geweigerd);
}

}  // namespace brevanto::test
