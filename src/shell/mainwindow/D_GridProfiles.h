#pragma once
// The profiles of one grid view: named copies of the arrangement of a grid's
// views, private to the employee or shared, kept in "settings_gridviews".
// The window lists the profiles the employee may use and opens, saves,
// deletes, exports (".brgp") and imports them, or puts the grid back to the
// arrangement its window was made with. The grid's header menu opens it.

#include <QDialog>

class QPushButton;

namespace brevanto {

class TbrcxGrid;
class TcxGridDBTableView;

class TGridProfiles_Dialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TGridProfiles_Dialoog(QWidget* owner = nullptr);
  ~TGridProfiles_Dialoog() override;

  // Binds the window to a view and an employee: the shared table shows the
  // profiles of that view (its window, grid and name) that are shared or
  // the employee's own; the one the view restored last is made current.
  void SetFilter(TcxGridDBTableView* cGridView, int cUserid);

  void Openen();
  void Opslaan();
  void Verwijderen();
  void Beginwaarden();
  void Exporteren();
  void Importeren();

  TcxGridDBTableView* Grid = nullptr;  // the profiles
  QPushButton* btnOpenen = nullptr;
  QPushButton* btnOpslaan = nullptr;
  QPushButton* btnVerwijderen = nullptr;
  QPushButton* btnBeginwaarden = nullptr;
  QPushButton* btnExporteren = nullptr;
  QPushButton* btnImporteren = nullptr;
  QPushButton* btnSluiten = nullptr;

 protected:
  void done(int result) override;

 private:
  TbrcxGrid* DeGrid() const;
  // The shared table when it may be used now.
  bool TabelBruikbaar() const;
  bool RijGekozen() const;
  // Asks for a profile's name and whether it is private; false on cancel or
  // an empty name.
  bool NaamVragen(const QString& voorstel, QString& naam, bool& prive);

  TcxGridDBTableView* fGridView = nullptr;
  int fUserid = 0;
};

extern TGridProfiles_Dialoog* GridProfiles_Dialoog;

// What a profile's name proposes as the export file's name: letters, digits,
// "-", "_", "+" and "." kept (accents folded), the rest "_", in lower case.
QString ProfielBestandsnaam(const QString& naam);
// Reads a profile file: UTF-8 after its byte-order mark, else Windows-1252.
QString LeesProfielBestand(const QByteArray& inhoud);

}  // namespace brevanto
