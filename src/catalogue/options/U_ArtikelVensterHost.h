#pragma once
// What the pages of the article window need of the window around them: the
// selected articles, showing an article or a page, and a bracket around a
// grid's data update. Without a host the pages work on the data module's
// current article.

#include <QList>
#include <QString>

namespace brevanto {

class TArtikelVensterHost {
 public:
  virtual ~TArtikelVensterHost() = default;
  // The current article, and each selected row once when two or more are selected.
  virtual QList<int> CreateListOfSelectedArticles() = 0;
  // Makes the article current: its deepest tree level selected, located in the grid.
  virtual void ArtikelTonen(int artikel) = 0;
  // Shows a page of the window ("Algemeen", "Opties && varianten", ...).
  virtual void PaginaTonen(const QString& pagina) = 0;
  virtual void GridBijwerkenBegin() = 0;
  virtual void GridBijwerkenEinde() = 0;
};

// The data module's current article, -1 when there is none.
int HuidigArtikel();
// The host's selection, or the current article without a host.
QList<int> GeselecteerdeArtikelen(TArtikelVensterHost* host);

// Posts the pending edits of the article and its option tables, in this
// order: the article, the ten option lists, the date lines, the library
// choices (when open), the article's language row, the ten lists' language
// rows, the date lines' and the library choices' (when open).
void AlleBestandenPosten();

}  // namespace brevanto
