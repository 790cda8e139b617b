#pragma once
// The reference-list window: a window over one table of the data module
// that a member (a small subclass) names, with the list of its rows on the
// left and the member's editors of the current row on the right.
//
// What every reference list shares:
// - the grid: read-only, with its layout kept per employee under the
//   window's and the grid's names, and incremental search (typing finds the
//   first row whose focused column starts with what was typed);
// - the commands "&Nieuw" (Ctrl+N: the pending edit posted, a new row
//   begun, the first editor focused), "&Verwijderen" (the current row,
//   through the data module's delete checks; a new row not yet stored is
//   only dropped), "&Ongedaan maken" (cancels the edit; enabled only while
//   editing or inserting) and "&Sluiten";
// - closing (by "&Sluiten", Esc or the window's close box) posts a pending
//   edit, or drops a new row the user never filled in; a post that fails
//   keeps the window open unless the member says otherwise;
// - Esc cancels a pending edit when the member offers "&Ongedaan maken" and
//   closes the window otherwise; Enter stores the row being edited and never
//   closes the window (there is no default button);
// - the tables the window needs are opened when they were closed, and only
//   those are closed again when the window goes.
//
// A member builds its editors into Editors() (bound through Velden()), may
// add buttons to the command bar and menus to the menu bar, and overrides
// the few rules that differ (which row counts as untouched, which editor a
// new row starts in, what is checked before a post).
//
// Each member is its own class, named as the program knows the window: the
// rights check keys on the class, the stored grid layout and window state
// on the window's object name.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QAction;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QGroupBox;
class QPushButton;

namespace brevanto {

class TDataSetVolger;

class TDataControls;
class TDataSet;
class TMBTable;
class TbrcxGrid;
class TcxGridDBTableView;

// A list of detail rows under the current row (the excluded articles of an
// assortment list, say): a titled box with its commands above its grid.
struct rDetailLijst {
  QGroupBox* vak = nullptr;
  TbrcxGrid* grid = nullptr;
  TcxGridDBTableView* view = nullptr;
  QHBoxLayout* commandos = nullptr;
  TMBTable* tabel = nullptr;
};

class TReferentielijstDialoog : public QDialog {
  Q_OBJECT

 public:
  ~TReferentielijstDialoog() override;

  // The commands, also without a click.
  void Nieuw();
  void Verwijderen();
  void OngedaanMaken();
  // Posts a pending edit (an untouched new row is dropped); false when the
  // post failed (the reason has been shown) and the row is still in edit.
  bool Bewaren();

  TMBTable* Tabel() const { return tabel_; }
  TbrcxGrid* Grid() const { return grid_; }
  TcxGridDBTableView* GridView() const { return view_; }
  TDataControls* Velden() const { return velden_; }
  QMenuBar* MenuBalk() const { return menuBalk_; }

  QAction* actNieuw = nullptr;
  QAction* actVerwijderen = nullptr;
  QAction* actOngedaanMaken = nullptr;
  QAction* actSluiten = nullptr;
  QPushButton* btnNieuw = nullptr;
  QPushButton* btnVerwijderen = nullptr;
  QPushButton* btnOngedaanMaken = nullptr;
  QPushButton* btnSluiten = nullptr;

  // Whether the table is in edit or insert state.
  bool Bewerkt() const;

 public slots:
  // "&Sluiten", the close box: posts first (see Bewaren); a failed post keeps
  // the window unless SluitenNaMislukteBewaring says otherwise.
  void reject() override;

 protected:
  // objectName: the window's name (the key of its stored layout and state);
  // caption: its title, translated with the window.
  TReferentielijstDialoog(const QString& objectName, const QString& caption, QWidget* owner);

  // Sets the window over the table: opens it when it is closed (and closes
  // it again when the window goes), orders the list by the fields given
  // ("Omschrijving") for as long as the window exists, and makes the grid
  // under gridName with one view viewName showing the fields listed.
  void TabelInstellen(TMBTable* tabel, const QString& volgorde, const QString& gridName, const QString& viewName,
                      const QStringList& kolommen);
  // Another table the window needs: opened when it is closed, closed again
  // when the window goes (only then).
  void TabelGebruiken(TDataSet* tabel);
  // The editors' area: a form beside the list. Bind editors through
  // Velden() and add them here.
  QFormLayout* Editors() const { return editors_; }
  // A line or a text editor with its label added to the editors' area
  // (bound through Velden() once the table is set).
  QLineEdit* TekstEditor(const char* objectName, const QString& label);
  QPlainTextEdit* MemoEditor(const char* objectName, const QString& label);
  // The editor that has the focus when the window shows, instead of the
  // list.
  void FocusBijTonen(QWidget* editor) { focusBijTonen_ = editor; }
  // The command bar: a member may add buttons after the standard ones.
  QHBoxLayout* Commandobalk() const { return commandos_; }
  // A command of the member's own: an action with its button on the
  // command bar, after the others.
  QAction* CommandoToevoegen(const char* objectName, const QString& caption, QPushButton*& button);
  // Adds a menu to the window's menu bar (shown once it has one).
  QMenu* MenuToevoegen(const QString& titel);
  // A list of detail rows of tabel (opened when closed, see TabelGebruiken)
  // in the editors' area, showing the fields listed; commands are added with
  // DetailCommando.
  rDetailLijst DetailToevoegen(TMBTable* tabel, const QString& titel, const QString& gridName, const QString& viewName,
                               const QStringList& kolommen);
  QAction* DetailCommando(rDetailLijst& detail, const char* objectName, const QString& caption);
  // Stores a pending edit of another table of the window; a store that fails
  // cancels the row when annuleren, else leaves it in edit. False when it
  // failed (the reason has been shown).
  bool RijBewaren(TDataSet* tabel, bool annuleren);

  // --- the rules a member may change -------------------------------------
  // The editor a new row starts in; default: the first editor.
  virtual QWidget* EersteEditor() const;
  // Begins the new row of "&Nieuw" once the pending edit is stored; false
  // when none was begun (the member asked for a value and got none).
  // Default: an empty row appended.
  virtual bool NieuweRij();
  // A new row that holds nothing the user gave: dropped rather than posted
  // on close. Default: every bound text is empty.
  virtual bool OngemoeideRij() const;
  // Checked before a post; false refuses it (the member has said why).
  virtual bool VoorBewaren() { return true; }
  // Whether the member offers "&Ongedaan maken" (and Esc cancels an edit).
  virtual bool HeeftOngedaanMaken() const { return true; }
  // Whether a window whose post failed on closing closes anyway (the edit
  // cancelled). Default: it stays open.
  virtual bool SluitenNaMislukteBewaring() const { return false; }
  // Runs after every change of the table's state or row, for controls that
  // follow them.
  virtual void Bijwerken();
  // On closing, before the list's own row: stores what the member edits in
  // its other tables; false counts as a failed post of the window.
  virtual bool AndereBewaren() { return true; }

  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CommandosBijwerken();
  void TabellenSluiten();

  std::unique_ptr<TDataSetVolger> staat_;
  std::vector<std::unique_ptr<TDataSetVolger>> detailStaat_;
  TMBTable* tabel_ = nullptr;
  TbrcxGrid* grid_ = nullptr;
  TcxGridDBTableView* view_ = nullptr;
  TDataControls* velden_ = nullptr;
  QMenuBar* menuBalk_ = nullptr;
  QFormLayout* editors_ = nullptr;
  QHBoxLayout* commandos_ = nullptr;
  QWidget* gridPlaats_ = nullptr;
  QWidget* focusBijTonen_ = nullptr;
  QList<TDataSet*> geopend_;
  QString vorigeIndexName_;
  QString vorigeIndexFieldNames_;
  bool volgordeGezet_ = false;
  bool sluit_ = false;
};

}  // namespace brevanto
