#pragma once
// The label designer: one label of a layout drawn at scale, its items moved
// and sized with the mouse or the arrow keys (1 mm, with Shift 0.1 mm),
// their properties and the page, grid and queue in panels beside it, the
// kind's fields to add from, undo, a preview of the first sheet, save,
// save as and print.

#include <QImage>
#include <QString>

#include "foundation/U_BaseForm.h"
#include "platform/print/U_LabelLayout.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QUndoStack;

namespace brevanto {

class TDataSet;
class TLabelVak;

class TLabelOntwerpDialoog : public TBaseForm {
  Q_OBJECT

 public:
  // The layout of the file (new or read); the dataset offers its fields and,
  // when it holds rows, fills the preview.
  TLabelOntwerpDialoog(QWidget* owner, const QString& pad, const rLabelLayout& layout, TDataSet& dataset);
  ~TLabelOntwerpDialoog() override;

  const rLabelLayout& Layout() const { return layout_; }
  QString Pad() const { return pad_; }
  bool Gewijzigd() const;

  // The selected item, -1 when none.
  int Geselecteerd() const { return geselecteerd_; }
  void Selecteren(int index);
  // Adds an item of the kind (for a field, barcode or picture: of the
  // field) in the label's top-left area and selects it.
  void ItemToevoegen(tLabelItemSoort soort, const QString& veld = QString());
  void ItemVerwijderen();
  // Moves or sizes the selected item by millimetres (one undo step).
  void Verplaatsen(double dx, double dy);
  void Vergroten(double dw, double dh);
  // The first sheet as the printer would get it: the dataset's rows, or
  // the field names when it has none.
  QImage Voorbeeld(int dpi = 96);
  // Saves to the file; false (reported) when it could not be written.
  bool Opslaan();
  bool OpslaanAls(const QString& pad);
  QUndoStack* UndoStack() const { return undo_; }

  QGraphicsView* View = nullptr;
  QListWidget* Velden = nullptr;
  QPushButton* Button_Opslaan = nullptr;
  QPushButton* Button_Sluiten = nullptr;

  void reject() override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void Opbouwen();
  void SceneOpbouwen();
  void PaneelVullen();
  void ItemPaneelVullen();
  // Replaces the layout by an edited copy as one undo step.
  void Wijzigen(const std::function<void(rLabelLayout&)>& wijziging);
  void Herstellen(const rLabelLayout& layout);
  void PaginaUitPaneel();
  void ItemUitPaneel();
  void VakVerplaatst(int index, const QRectF& mm);
  void VoorbeeldTonen();
  void Afdrukken();
  bool VraagOpslaan();

  friend class TLabelVak;
  QString pad_;
  rLabelLayout layout_;
  TDataSet& dataset_;
  QJsonObject opgeslagen_;
  int geselecteerd_ = -1;
  bool vullen_ = false;  // the panels are being filled: their signals change nothing
  QUndoStack* undo_ = nullptr;
  QGraphicsScene* scene_ = nullptr;
  QList<TLabelVak*> vakken_;

  // page and grid
  QComboBox* pagina_ = nullptr;
  QComboBox* stand_ = nullptr;
  QComboBox* wachtrij_ = nullptr;
  QDoubleSpinBox *paginaB_ = nullptr, *paginaH_ = nullptr, *labelB_ = nullptr, *labelH_ = nullptr;
  QSpinBox *kolommen_ = nullptr, *rijen_ = nullptr;
  QDoubleSpinBox *links_ = nullptr, *boven_ = nullptr, *hPitch_ = nullptr, *vPitch_ = nullptr;
  // the selected item
  QLabel* itemSoort_ = nullptr;
  QDoubleSpinBox *x_ = nullptr, *y_ = nullptr, *b_ = nullptr, *h_ = nullptr;
  QComboBox* rotatie_ = nullptr;
  QPlainTextEdit* tekst_ = nullptr;
  QComboBox* veld_ = nullptr;
  QComboBox* symbologie_ = nullptr;
  QCheckBox* tekstOnder_ = nullptr;
  QDoubleSpinBox* punten_ = nullptr;
  QCheckBox* vet_ = nullptr;
  QComboBox* uitlijning_ = nullptr;
  QComboBox* passen_ = nullptr;
  QDoubleSpinBox* lijndikte_ = nullptr;
  QCheckBox* gevuld_ = nullptr;
  QList<QWidget*> itemVelden_;
};

}  // namespace brevanto
