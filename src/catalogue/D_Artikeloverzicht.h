#pragma once
// "Lopende verkopen en inkopen van artikel": for one article, what customers
// ordered (per order) and what was bought from suppliers (per purchase),
// each with what is still to be delivered. Both lists are grouped by the
// engine and read a page at a time. The article is the window's tag (0:
// none) or the one picked with "Se&lecteren".

#include <QDialog>

#include <memory>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace brevanto {

class TMBPagedQuery;
class TbrcxGrid;
class TcxGridDBTableView;

class TArtikeloverzichtDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TArtikeloverzichtDialoog(QWidget* owner = nullptr);
  ~TArtikeloverzichtDialoog() override;

  QPushButton* btnSelecteren = nullptr;
  QLineEdit* edtArtikel = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget* TabSheet_Verkoop = nullptr;
  QWidget* TabSheet_Inkoop = nullptr;
  TbrcxGrid* Grid_Verkoop = nullptr;
  TbrcxGrid* Grid_Inkoop = nullptr;
  QPushButton* btnSluiten = nullptr;

  // Shows the article's lists (and makes it the data module's current one).
  void ArtikelTonen(int artikel);
  void Selecteren();

  TMBPagedQuery* Verkoop() const { return verkoop_.get(); }
  TMBPagedQuery* Inkoop() const { return inkoop_.get(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void LijstOpenen(std::unique_ptr<TMBPagedQuery>& query, TcxGridDBTableView* view, const QString& sql,
                   const QString& sleutel, int artikel);
  TcxGridDBTableView* viewVerkoop_ = nullptr;
  TcxGridDBTableView* viewInkoop_ = nullptr;
  std::unique_ptr<TMBPagedQuery> verkoop_;
  std::unique_ptr<TMBPagedQuery> inkoop_;
  bool getoond_ = false;
};

extern class TArtikeloverzichtDialoog* ArtikeloverzichtDialoog;

}  // namespace brevanto
