#pragma once
// The editor of one media-block folder (an article's texts, a group's, a
// content page's, the welcome text): lists the blocks, makes, deletes and
// moves them and edits each block's properties, saved when a field is left.
// Everything is read and written through TMediaBlokMap, the format the
// publication reads.

#include <QWidget>

#include "catalogue/mediablocks/U_MediaBlokMap.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace brevanto {

// What the block data of a list entry holds.
struct TBestandData {
  int AttNumber = -1;
  QString FileName;
  tBlockType BlockType = btNone;
};

class TMediaBlocks : public QWidget {
  Q_OBJECT
 public:
  explicit TMediaBlocks(QWidget* owner = nullptr);
  ~TMediaBlocks() override;

  void SetDataSource(tMediaBlocksKoppelingsType DeKoppelingsType, const QString& DeField, const QString& DeToevoeging,
                     const QString& DeTaal);
  void SetType(tMediaBlockType MediaBlockType);
  void UnsetAll();

  const TMediaBlokMap& Map() const { return fMap; }
  tMediaBlockType Type() const { return fMediaBlockType; }
  // The entry's data (nullptr out of range).
  const TBestandData* Data(int index) const;
  // The new-block command of an extension ("rvf", "jpg", "countdown", ...).
  QAction* Commando(const QString& extensie) const;
  // Makes a block from a template ("nieuw." + extension) or a source file;
  // the new file name, empty when nothing was made (the error was shown).
  QString BlokAanmaken(const QString& bron, tBlockType type, const QString& extensie);

  QListWidget* ListView_Blokken = nullptr;
  QToolButton* Button_Nieuw = nullptr;
  QMenu* Menu_Nieuw = nullptr;
  QMenu* Menu_Overzichten = nullptr;
  QMenu* Menu_Widgets = nullptr;
  QMenu* Menu_Hyperlinks = nullptr;
  QPushButton* Button_Verwijderen = nullptr;
  QPushButton* Button_Omhoog = nullptr;
  QPushButton* Button_Omlaag = nullptr;
  QStackedWidget* Pages = nullptr;
  // Text page.
  QPlainTextEdit* Text_Voorbeeld = nullptr;
  QPushButton* Button_TekstBewerken = nullptr;
  QCheckBox* Check_TekstLeesMeer = nullptr;
  // Picture page (and countdown).
  QLabel* Image_Afbeelding = nullptr;
  QLineEdit* Edit_AltTekst = nullptr;
  QLineEdit* Edit_AfbLink = nullptr;
  QPushButton* Button_LinkArtikel = nullptr;
  QPushButton* Button_LinkGroep = nullptr;
  QPushButton* Button_LinkContent = nullptr;
  QCheckBox* Check_AfbLeesMeer = nullptr;
  QDateTimeEdit* Edit_AfloopDatum = nullptr;
  QLineEdit* Edit_Titel = nullptr;
  QLineEdit* Edit_TekstNaAfloop = nullptr;
  QCheckBox* Check_VerbergenNaAfloop = nullptr;
  // HTML and widget pages.
  QPlainTextEdit* Memo_Html = nullptr;
  QCheckBox* Check_HtmlLeesMeer = nullptr;
  QPlainTextEdit* Memo_Widget = nullptr;
  // Media page.
  QPushButton* Button_MediaOpenen = nullptr;
  // Layout page.
  QComboBox* Combo_Layout = nullptr;
  QLineEdit* Edit_CssStijl = nullptr;
  // Hyperlink page.
  QComboBox* Combo_Implementation = nullptr;
  QLabel* Label_HlTekst = nullptr;
  QLineEdit* Edit_HlTekst = nullptr;
  QLineEdit* Edit_HlExterneLink = nullptr;
  QLineEdit* Edit_HlInternnummer = nullptr;
  QPushButton* Button_HlKiezen = nullptr;
  QLineEdit* Edit_HlCss = nullptr;
  QComboBox* Combo_Cartlabel = nullptr;
  QCheckBox* Check_Shopnaam = nullptr;
  QCheckBox* Check_Land = nullptr;
  QCheckBox* Check_Socials = nullptr;
  QPlainTextEdit* Memo_HlHtml = nullptr;
  QPlainTextEdit* Memo_HlCss = nullptr;
  QCheckBox* Check_HlLeesMeer = nullptr;
  // Button page (slider, highlight blocks).
  QPushButton* Button_Bewerken = nullptr;
  QLabel* Label_Set = nullptr;

  // Commands of the frame.
  void Verwijderen();
  void Verplaatsen(int richting);
  // Saves the properties of the selected block from the page's fields.
  void EigenschappenOpslaan();
  // Opens the rich-text editor on the selected text block.
  void TekstBewerken();

 private:
  void MapBepalen();
  void StructuurLaden();
  void StructuurOpslaan();
  void LijstTonen(int index);
  void BlokVerwijderen();
  QString BlokBestand() const;
  void Tonen();
  void EigenaarMarkeren();
  void Nieuw(const rMediaBlokSoort& soort);
  void HyperlinkVeldenTonen(tBlockType type, int implementatie);
  void HighlightNieuw();

  tMediaBlocksKoppelingsType fLinkType = mbktArticles;
  QString fField;
  QString fAddition;
  QString fLang;
  TMediaBlokMap fMap;
  tMediaBlockType fMediaBlockType = mbtStandaard;
  QList<TBestandData> fData;
  QList<QPair<QString, QAction*>> fCommandos;
  bool fTonen = false;  // filling the page: no saves
};

}  // namespace brevanto
