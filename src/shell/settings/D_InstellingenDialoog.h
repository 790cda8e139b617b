#pragma once
// The settings window ("Instellingen"): every option of the open
// administration and of this workstation, on pages chosen through a tree on
// the left. It is made once at start-up and lives for the whole run, hidden
// between uses. It only moves values between its controls and the settings
// store; the pages (U_Instellingen*.cpp) say which control holds which
// setting.
//
// Accepting writes every page in one transaction: a failed write leaves the
// settings as they were and keeps the window open. Cancelling, Esc and the
// close box write nothing; every close reloads the controls from the store.

#include <QDialog>
#include <QString>
#include <QStringList>

#include "shell/settings/U_InstellingenPagina.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace brevanto {

// The page the window opens on when it is next shown.
enum tInstellingenDialoogOpstartType { totNone, totWebwinkelEngine, totImageSizes };

class TInstellingenDialoog : public QDialog, public TInstellingenOmgeving {
  Q_OBJECT

 public:
  explicit TInstellingenDialoog(QWidget* owner = nullptr);
  ~TInstellingenDialoog() override;

  tInstellingenDialoogOpstartType OpstartType = totNone;
  bool WebPagesVisited = false;
  bool TemplateVarsLoaded = false;
  QString OptionValuesCache;

  QTreeWidget* TreeView1 = nullptr;
  QLabel* Label_Kop = nullptr;
  QStackedWidget* PageControl1 = nullptr;
  QWidget* TabSheet_Leeg = nullptr;
  QPushButton* Button_Accepteren = nullptr;
  QPushButton* Button_Annuleren = nullptr;

  // Opstart true: only the folder cache off and the settings tables
  // refreshed (the second pass at start-up). False: also every control
  // filled and the side effects of the loaded settings applied.
  void InstellingenLaden(bool Opstart);
  // Posts what was written to the settings tables, reopens them, then the
  // effects outside the table (the workstation's client/server switch).
  void InstellingenOpslaan();
  // The accept action without closing: every control to its setting, in one
  // transaction. False when a write failed: the error was shown, nothing is
  // stored, the window stays as it is.
  bool InstellingenToepassen();
  // "A&ccepteren": InstellingenToepassen under the busy cursor, then close.
  void Button_AccepterenClick();
  // Prepares the window for a show (the shop lists, printers, value lists,
  // the data module's tables closed, every control loaded, the first page).
  // The openers call it before the modal show, so that nothing it does runs
  // inside the show itself; a show without it (a direct show()) runs it
  // first.
  void FormShow();
  bool Voorbereid() const { return voorbereid_; }
  // After either button or the close box (and after a show that did not
  // happen): the controls reloaded, the data module's tables reopened.
  void FormClose();
  // A click on a tree node: its header, then its page.
  void TreeView1Click();

  // The tree node of a code, nullptr when there is none.
  QTreeWidgetItem* Node(int code) const;
  // Whether the node's page may be shown (maintenance: administrators only).
  bool NodeIngeschakeld(int code) const;
  // The code of the node selected in the tree.
  int GekozenCode() const;
  // The code of the page shown (0 for the empty page).
  int ActieveCode() const { return actieveCode_; }
  // Selects the node of a code and acts as if it was clicked.
  void NodeKiezen(int code);
  const TInstellingenPaginas& Paginas() const { return paginas_; }

  // TInstellingenOmgeving
  bool Loading() const override { return loading_; }
  QString MultishopSuffix() const override { return multishopSuffix_; }
  QString ShopNaam() const override { return shopNaam_; }
  void TemplateVarsGeladen() override { TemplateVarsLoaded = true; }
  bool TemplateVarsZijnGeladen() const override { return TemplateVarsLoaded; }
  QString Caption() const override { return windowTitle(); }
  QWidget* Venster() override { return this; }
  const QStringList& Printers() const override { return printers_; }
  bool Toepassen() override { return InstellingenToepassen(); }
  bool SamenstellingAan() const override;
  QString& OptieWaardenCache() override { return OptionValuesCache; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void BoomOpbouwen();
  void ZichtbaarheidToepassen();
  void PaginaVerlaten();

  TInstellingenPaginas paginas_;
  QString multishopSuffix_;
  QString shopNaam_;
  QStringList printers_;
  bool loading_ = false;
  bool voorbereid_ = false;
  int actieveCode_ = 0;
};

// The window while it exists (made at start-up).
extern TInstellingenDialoog* InstellingenDialoog;
// Makes the window when it does not exist yet (owned by the application).
TInstellingenDialoog& InstellingenDialoogMaken();

// Shows the window modally.
void InstellingenDialoogTonen();
// Opens the window on its picture settings (the database check's button).
void InstellingenTonenOpAfbeeldingen();
// The start-up passes of the main window: nothing while the window does
// not exist.
void InstellingenDialoogLaden(bool Opstart);

// The tree's nodes: text, code and parent code (0 at the top), in order.
struct rInstellingenNode {
  const char* tekst;
  int code;
  int ouder;
};
const QList<rInstellingenNode>& InstellingenNodes();

}  // namespace brevanto
