#pragma once
// The article label queue: the count of labels an article waits for lives in
// the article itself (AantalLabels, with labelssorting as its print order).
// Filling it from a sale or a purchase, clearing it, and turning it into the
// rows of the print data module's ArtikelLabels, one row per label. Headless:
// everything runs on a connection with bound statements, so the windows and
// the sales and purchase windows share one road.

#include <QList>
#include <QString>

namespace brevanto {

class TDbConnection;
class TPrintDataset;

// The lines a queue is filled from.
enum class tLabelBron { Verkoop, Inkoop };

// Clears the whole queue in one statement: AantalLabels, Label and
// labelssorting NULL wherever any of them is set. The rows it touched.
qint64 ArtikelLabelsWachtrijLegen(TDbConnection& db);

// Fills the queue from the lines of one sales handling (Verkoop) or
// purchase handling (Inkoop), in the order the handling's window lists
// them (Artikelindexering, then line code, then number): the
// queue is cleared first, then each line's article gets 1 label when
// maarEenStuk, else the line quantity rounded up to a whole number, and the
// line code as its sort key. An article on two lines keeps the later line's
// count; a negative quantity gives a negative count, which is not queued.
// One transaction: a failure leaves the queue as it was. The lines read.
int ArtikelLabelsVanHandeling(TDbConnection& db, tLabelBron bron, int handeling, bool maarEenStuk);

// What building the label rows did.
struct rArtikelLabelsOpbouw {
  int labels = 0;           // rows appended to the dataset
  int artikelen = 0;        // queued rows printed (their counts cleared)
  QList<int> nietGevonden;  // queued rows whose article is gone: they keep their count
};

// Appends to labels (open, fields declared as the print data module declares
// ArtikelLabels) one row per queued label, in queue order (labelssorting,
// then number). A shortcut (Snelkoppeling above 0) prints its mother's data.
// Prices are those of the article with and without VAT by its tariff (a
// tariff missing from the VAT table gives factor 1), prijzenExBtw saying how
// prices are stored; list prices stay empty when Adviesprijs is 0. Media
// blocks are read only with metMediablokken, once per article. The counts of
// the printed queue rows are cleared together afterwards, in one transaction.
rArtikelLabelsOpbouw ArtikelLabelsOpbouwen(TDbConnection& db, TPrintDataset& labels, bool prijzenExBtw,
                                           bool metMediablokken);

// The RTF of an article's media block ("s" short, "l" long): the first file
// "mediastructure.txt" in the block's folder lists that ends in ".rvf" and
// exists there; empty without one. Names that leave the folder are skipped.
QString ArtikelMediablokRtf(int artikelnummer, const QString& blok);

}  // namespace brevanto
