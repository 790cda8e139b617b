#pragma once
// A group of pages of the settings window. Each group builds its pages (one
// widget per tree code), says how its controls are bound to the settings
// (binding tables, U_InstellingenBinding) and adds what its pages do beyond
// that. The window walks the groups at every show, load, save and close;
// a group never reaches into another group's controls except through the
// window (TInstellingenOmgeving).

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "shell/settings/U_InstellingenBinding.h"

class QCheckBox;
class QLayout;
class QPushButton;
class QWidget;
class QVBoxLayout;

namespace brevanto {

class TcxGridDBTableView;
class TDataSet;
class TMBTable;
class TInstellingenPagina;
class TRadioGroup;

// What a page group may ask of the settings window.
class TInstellingenOmgeving {
 public:
  virtual ~TInstellingenOmgeving() = default;
  // True while the window loads its controls: handlers that would ask a
  // question or change the system do nothing then.
  virtual bool Loading() const = 0;
  // The shop whose per-shop settings the window edits; empty for the base
  // administration.
  virtual QString MultishopSuffix() const = 0;
  // The name of that shop (the translation of "Basisadministratie" for the
  // base administration), for captions that name it.
  virtual QString ShopNaam() const = 0;
  // The template-variables page was shown for a template that has
  // variables: the next accept rewrites the shop's own values.
  virtual void TemplateVarsGeladen() = 0;
  // Whether that happened since this show.
  virtual bool TemplateVarsZijnGeladen() const = 0;
  // The window's caption (titles of the questions it asks).
  virtual QString Caption() const = 0;
  // The window, as owner of what the pages show.
  virtual QWidget* Venster() = 0;
  // The installed printers, read at this show.
  virtual const QStringList& Printers() const = 0;
  // Writes every control to its setting, as accepting does, without closing;
  // false when it failed (the error was shown, nothing was written).
  virtual bool Toepassen() = 0;
  // Whether "Samenstelling van artikelen en/of deelleveringen" on the
  // articles page is visible and ticked.
  virtual bool SamenstellingAan() const = 0;
  // The articles' option values, read once per opening by the page that
  // needs them (empty until then; emptied when the window closes).
  virtual QString& OptieWaardenCache() = 0;
};

class TInstellingenPagina {
 public:
  explicit TInstellingenPagina(TInstellingenOmgeving& omgeving) : omgeving_(omgeving) {}
  virtual ~TInstellingenPagina() = default;
  TInstellingenPagina(const TInstellingenPagina&) = delete;
  TInstellingenPagina& operator=(const TInstellingenPagina&) = delete;

  // The pages of the group by tree code.
  const QMap<int, QWidget*>& Paginas() const { return paginas_; }
  // The parts the group adds to pages of other groups, by tree code.
  const QMap<int, QWidget*>& Uitbreidingen() const { return uitbreidingen_; }
  // Whether the group shows controls on the page of a code (its own page or
  // a part of another's); it then hears PaginaTonen and PaginaVerlaten.
  bool HeeftPagina(int code) const { return paginas_.contains(code) || uitbreidingen_.contains(code); }

  // At every show of the window, before loading: value lists that depend on
  // the administration or the machine.
  virtual void DialoogTonen() {}
  // Fills every control from the settings (the window's Loading is set). The
  // default walks the binding tables.
  virtual void Laden();
  // Writes every control to its setting (inside the window's transaction).
  // The default walks the binding tables.
  virtual void Opslaan();
  // A page of the group is shown or left through the tree.
  virtual void PaginaTonen(int /*code*/) {}
  virtual void PaginaVerlaten(int /*code*/) {}
  // The window closes (after accept or cancel), before it reloads: pending
  // edits of the group's own tables are cancelled, its tables closed.
  virtual void DialoogSluiten() {}
  // After the window accepted and committed: effects outside the settings
  // table (the main window's copies of a setting).
  virtual void NaOpslaan() {}

 protected:
  // A new, empty page for a tree code: a scrolling column the group fills
  // (its layout is returned).
  QVBoxLayout* NieuwePagina(int code);
  // A part of the page of a code that another group makes: a column the
  // window places below that page's own groups (its layout is returned).
  QVBoxLayout* PaginaUitbreiden(int code);
  // The bindings walked by the default Laden and Opslaan, in this order.
  void Binden(const TBindingTabel& tabel) { bindingen_ += tabel; }
  const TBindingTabel& Bindingen() const { return bindingen_; }
  TInstellingenOmgeving& Omgeving() const { return omgeving_; }

 private:
  TInstellingenOmgeving& omgeving_;
  QMap<int, QWidget*> paginas_;
  QMap<int, QWidget*> uitbreidingen_;
  TBindingTabel bindingen_;
};

// The pages' own controls, named as their binding tables and tests find
// them: a check box "CheckBox_" + key and a radio group "Radio_" + key, each
// added to the layout; a push button that Enter in a field never presses.
QCheckBox* PaginaVinkje(QLayout* waar, const QString& tekst, const QString& sleutel);
TRadioGroup* PaginaKeuzes(QLayout* waar, const QString& titel, const QStringList& items, const QString& sleutel);
QPushButton* PaginaKnop(const QString& tekst, const QString& naam);
// A check box whose caption is a sentence: the caption wraps onto more lines
// when the page is narrow (a check box's own text never wraps and would
// widen the whole page). A click on the caption toggles the box, as a click
// on a box's own text does. The box is named "CheckBox_" + key when the key
// is given; the holder of both goes into the layout.
QCheckBox* PaginaVinkjeLang(QLayout* waar, const QString& tekst, const QString& naam);
// The field of a key, "Edit_" + key: a plain edit, or TGeheimEdit for a
// secret.
template <class T = QLineEdit>
T* PaginaVeld(const QString& sleutel) {
  auto* veld = new T;
  veld->setObjectName(QStringLiteral("Edit_") + sleutel);
  return veld;
}

// A grid of a page that edits a table of the data module directly.
// Whether a record of the table is being edited or inserted.
bool TabelInBewerking(const TDataSet* t);
// "Nieuw": a new record at the end, begun through the grid (which opens its
// row for typing) or else by the table. False when none could be begun (the
// reason was shown).
bool TabelRijNieuw(TcxGridDBTableView* view, TMBTable* t);
// A pending record is posted; one the table refuses is reported and
// cancelled, and the window goes on.
void TabelRijPosten(TMBTable* t);
// A pending record is cancelled (a failure is reported).
void TabelRijAnnuleren(TMBTable* t);
// "Verwijderen": a record being inserted is dropped, else the current one is
// deleted; a delete the user does not confirm keeps it.
void TabelRijVerwijderen(TMBTable* t);

using TInstellingenPaginas = std::vector<std::unique_ptr<TInstellingenPagina>>;

// The page groups of the window, one maker each (in their own units).
std::unique_ptr<TInstellingenPagina> MaakInstellingenAlgemeen(TInstellingenOmgeving& omgeving);
std::unique_ptr<TInstellingenPagina> MaakInstellingenBeheer(TInstellingenOmgeving& omgeving);
std::unique_ptr<TInstellingenPagina> MaakInstellingenVerkoopInkoop(TInstellingenOmgeving& omgeving);
std::unique_ptr<TInstellingenPagina> MaakInstellingenDocumenten(TInstellingenOmgeving& omgeving);
std::unique_ptr<TInstellingenPagina> MaakInstellingenAutoActies(TInstellingenOmgeving& omgeving);
std::unique_ptr<TInstellingenPagina> MaakInstellingenKassa(TInstellingenOmgeving& omgeving);
std::unique_ptr<TInstellingenPagina> MaakInstellingenWebwinkel(TInstellingenOmgeving& omgeving);
std::unique_ptr<TInstellingenPagina> MaakInstellingenTemplateVars(TInstellingenOmgeving& omgeving);
std::unique_ptr<TInstellingenPagina> MaakInstellingenWebArtikelen(TInstellingenOmgeving& omgeving);
std::unique_ptr<TInstellingenPagina> MaakInstellingenWebBestellen(TInstellingenOmgeving& omgeving);
std::unique_ptr<TInstellingenPagina> MaakInstellingenApi(TInstellingenOmgeving& omgeving);
std::unique_ptr<TInstellingenPagina> MaakInstellingenApiImport(TInstellingenOmgeving& omgeving);

}  // namespace brevanto
