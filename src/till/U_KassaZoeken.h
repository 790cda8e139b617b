#pragma once
// The till's article search: the statement of the search page's list and of
// the touch till's article text filter, built here without any window so that
// both engines can be asked the same question by a test.
//
// What the cashier types is matched literally: "%", "_" and "\" are escaped
// and the pattern is bound, never written into the statement; text columns
// compare by the layer's case rule on both engines. Archived articles (group
// -2) and shortcuts are left out by the statement itself, so the list pages
// through the engine however many articles match.

#include "platform/db/U_DbValue.h"

#include <QList>
#include <QString>

namespace brevanto {

class TDataSet;
class TDbPagedQuery;

// The field whose toggle is down on the search page.
enum class tKassaZoekVeld : std::uint8_t { Barcode, Artikelcode, Omschrijving, Artikelcode2 };

// The column of the articles table a search field looks in.
QString KassaZoekKolom(tKassaZoekVeld veld);

// The LIKE pattern of a typed text: escaped, "%" behind it, and in front of
// it too when the text may stand anywhere ("Bevat").
QString KassaZoekPatroon(const QString& tekst, bool bevat);

struct rKassaZoekOpdracht {
  QString sql;
  QList<TDbValue> params;
};
// The search list's statement: the article's description, barcode, price,
// codes, size, number, shortcut flag and VAT rate, with the rate's height.
rKassaZoekOpdracht KassaZoekOpdracht(tKassaZoekVeld veld, const QString& tekst, bool bevat);

// Opens the paged query on the search (closing it first), keyed on the
// article's number and ordered by description. The price including VAT is a
// calculated field, made by the catalogue's VAT rule from the price and the
// article's rate for the rows a page reads.
void KassaZoekenOpenen(TDbPagedQuery& query, tKassaZoekVeld veld, const QString& tekst, bool bevat);

// The touch till's article text filter on a dataset of the articles: the
// column of the choice (1 barcode, 2 article code, 3 second article code,
// else description) holding the text anywhere, archived articles left out.
// A bound condition of the dataset's filter, switched on.
void KassaArtikelTekstFilter(TDataSet& artikelen, int keuze, const QString& tekst);

}  // namespace brevanto
