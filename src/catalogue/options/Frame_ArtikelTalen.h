#pragma once
// The "Talen && andere teksten" page of the article window as a frame of its
// own: the language list, and per language the article's texts, its media
// blocks and the texts of its option, date and picture-library lines. Choosing
// a language first brings that language's rows in line with the article's
// lines (one transaction), then filters the language tables to it.

#include <QWidget>

class QGroupBox;
class QListWidget;
class QStackedWidget;
class QTabWidget;

namespace brevanto {

class TArtikelVensterHost;
class TDataControls;
class TMediaBlocks;
class TcxGridDBTableView;

class TArtikelTalenFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TArtikelTalenFrame(QWidget* parent = nullptr, TArtikelVensterHost* host = nullptr);

  QGroupBox* Group_Talen = nullptr;
  QListWidget* NavBar_Talen = nullptr;
  QTabWidget* Tabs_Languages = nullptr;  // "Algemeen", "Media", "Promotie", "Opties"
  QWidget* Page_Algemeen = nullptr;
  QWidget* Page_Media = nullptr;
  QWidget* Page_Promotie = nullptr;
  QWidget* Page_Opties = nullptr;
  QGroupBox* Group_Crossmarketing = nullptr;
  QGroupBox* Group_Zoekmachines = nullptr;
  TMediaBlocks* MediaBlocks_Talen_Algemeen = nullptr;
  TMediaBlocks* MediaBlocks_Talen_Details = nullptr;
  // The option pages of the language: a list of the pages beside them.
  QListWidget* List_Languages_Options = nullptr;
  QStackedWidget* Tabs_Languages_Options = nullptr;
  // Whether the option page (0..9 lists, 10 dates, 11 library) is offered.
  bool OptiePaginaZichtbaar(int pagina) const;
  // The ten option lists' grids, the date lines' and the library's.
  TcxGridDBTableView* Grid_OptieTalen[10] = {};
  TcxGridDBTableView* Grid_DatumTalen = nullptr;
  TcxGridDBTableView* Grid_AfbeeldingTalen = nullptr;

  // Fills the language list (first entry selected when none was).
  void TalenTonen();
  // Loads the selected language.
  void NavBar_TalenClick();
  // Shows each option page of the language only when its table holds rows.
  void TaalPaginasTonen();
  // The code of the language loaded last, empty when none.
  const QString& Taalcode() const { return code_; }

 private:
  TArtikelVensterHost* host_;
  TDataControls* velden_ = nullptr;
  QString code_;
};

}  // namespace brevanto
