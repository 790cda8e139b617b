#pragma once
// The bulk price change of the catalogue, without a window: the sales
// prices (with tiers and option lines), the prices from the purchase price
// and the group margins, and the prices of one price type, over a part of
// the group tree.
//
// A run is all or nothing: one transaction on the connection, the range
// read page by page by key and written by key with prepared statements,
// every new price computed exactly and rounded by the program's rule. A
// progress callback that answers false rolls the run back; so does an
// article that another workstation (or a window of this one) holds in
// edit, or a price that does not fit, and the result names it.
//
// A shortcut in the range stands for its mother: the mother changes once
// and its shortcuts take its prices afterwards, in the same transaction.
// Every article whose price changed is marked changed since publication.

#include "platform/base/U_Currency.h"
#include "platform/db/U_DbValue.h"

#include <QString>

#include <functional>
#include <optional>

namespace brevanto {

class TDbConnection;

// The node of the group tree a run starts from: each level's number, null
// where the node has none (the loose-articles node: all three null).
struct rPrijsGroep {
  TDbValue groep;
  TDbValue categorie;
  TDbValue subcategorie;
};

enum class tPrijsBasis { HuidigePrijs, Inkoopprijs };
enum class tPrijsWijze { Procentueel, Bedrag };
enum class tMargeBereik { GeselecteerdeGroep, GroepEnSubgroepen, AlleGroepen };

struct rStandaardPrijsOpties {
  Currency opslag;
  bool onderliggendeGroepen = true;
  bool nulPrijzenWijzigen = false;
  tPrijsBasis basis = tPrijsBasis::HuidigePrijs;
  tPrijsWijze wijze = tPrijsWijze::Procentueel;
  bool optieprijzen = true;
  bool staffelprijzen = true;
};

struct rMargePrijsOpties {
  bool afrondenOpEenDecimaal = true;
  tMargeBereik bereik = tMargeBereik::GeselecteerdeGroep;
};

struct rSpecialePrijsOpties {
  Currency opslag;
  int prijssoort = -1;  // -1: none chosen, nothing happens
  bool onderliggendeGroepen = true;
  bool nulPrijzenWijzigen = false;
  tPrijsWijze wijze = tPrijsWijze::Procentueel;
};

// Called after each page of the range with the percentage done (0..100);
// false stops the run and rolls it back.
using TPrijsVoortgang = std::function<bool(int procent)>;

struct rPrijsWijzigingUitkomst {
  enum tStatus {
    Gedaan,        // committed
    Geannuleerd,   // stopped by the callback: nothing changed
    Vastgehouden,  // an article of the range is held in edit: nothing changed
    Fout,          // a price could not be computed or stored: nothing changed
  };
  tStatus status = Gedaan;
  int artikelen = 0;  // articles changed (Gedaan)
  int prijzen = 0;    // prices written: articles, option lines, price rows
  int artikel = -1;   // the article held or failing, when known
  QString melding;    // the engine's or the computation's text (Fout, Vastgehouden)
};

// A surcharge as the user typed it: the user's number format, else "."
// decimals; empty reads as 0. No value when the text is no amount.
std::optional<Currency> OpslagLezen(const QString& tekst);

// One changed price: (surcharge / 100 + 1) x base or surcharge + base,
// rounded to two decimals. Throws ECurrencyOverflow when it does not fit.
Currency NieuwePrijs(Currency basis, Currency opslag, tPrijsWijze wijze);

// A price from the purchase price and a margin percentage; first to one
// decimal when asked, then to two.
Currency MargePrijs(Currency inkoopprijs, Currency marge, bool afrondenOpEenDecimaal);

rPrijsWijzigingUitkomst PrijzenWijzigenStandaard(TDbConnection& db, const rPrijsGroep& node,
                                                 const rStandaardPrijsOpties& opties,
                                                 const TPrijsVoortgang& voortgang = {});
rPrijsWijzigingUitkomst PrijzenWijzigenMarge(TDbConnection& db, const rPrijsGroep& node,
                                             const rMargePrijsOpties& opties, const TPrijsVoortgang& voortgang = {});
rPrijsWijzigingUitkomst PrijzenWijzigenSpeciaal(TDbConnection& db, const rPrijsGroep& node,
                                                const rSpecialePrijsOpties& opties,
                                                const TPrijsVoortgang& voortgang = {});

// The data module's article table and its tables of the first two options
// read again, back on the article that was current; after every run.
void PrijzenWijzigenTabellenVerversen();

// The condition of the articles whose price differs from their remembered
// old price (or has none while the old price has one), on Artikels.
QString GewijzigdePrijzenConditie();
// Makes every current price the remembered old price: one statement. The
// rows it wrote.
qint64 GewijzigdePrijzenOpschonen(TDbConnection& db);

}  // namespace brevanto
