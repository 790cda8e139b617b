#pragma once
// How the settings window moves values between its controls and the settings
// store. Each page describes its controls in a binding table: per control
// where its value lives (a named key through the store's own accessors, so
// that defaults, older keys, caches and setter rules stay the store's; or a
// numbered key with the page's default) and the rules of the page (per shop,
// the fallback of a number typed as text, written only when something is
// selected, a cleared list writes -1, copies kept as typed, secret). Loading
// and saving walk the table; nothing about a setting is written twice.
//
//   TBindingTabel tabel{
//       {CheckBox_Auth, BR_ACCESSOR(EMail_SMTP_Auth)},
//       {Edit_Poort, BR_ACCESSOR(EMail_SMTP_Port), 0, 25},
//       {Spin_Lightbox, Nummer(tInstellingNr::AlgAfb_Art_Lightbox, 2000)},
//   };
//   BindingenLaden(tabel, suffix);
//   BindingenOpslaan(tabel, suffix);
//
// Controls and what they hold:
//   QCheckBox, a checkable QGroupBox    a boolean
//   TRadioGroup                         its item index (a boolean source: item 1 = true)
//   TLookupCombo                        the key of the chosen row (below)
//   QComboBox                           its item index; editable: its text
//   QSpinBox                            an integer (clamped to its range)
//   QDoubleSpinBox                      a floating-point number
//   QLineEdit                           a text; for a number source the number as decimal text
//   TGeheimEdit                         a secret (below)
//   QPlainTextEdit                      a multi-line text (line breaks as the source gives them)
// A control a table names that is none of these raises std::logic_error at
// the first load: a page that binds a new kind of control must say how.

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <type_traits>

#include "data/settings/U_InstellingSleutels.h"
#include "platform/ui/U_LookupCombo.h"

class QAction;

namespace brevanto {

class TDataSet;

// Where one setting lives: read and write a value (bool, int, double or
// QString in a QVariant) under an optional shop suffix.
struct rInstellingBron {
  std::function<QVariant(const QString& shop)> lees;
  std::function<void(const QVariant& waarde, const QString& shop)> schrijf;
};

namespace detail {
template <class F>
auto RoepGetter(F get, const QString& shop) {
  if constexpr (std::is_invocable_v<F, const QString&, TDataSet*>)
    return get(shop, nullptr);
  else if constexpr (std::is_invocable_v<F, const QString&>)
    return get(shop);
  else if constexpr (std::is_invocable_v<F, TDataSet*>)
    return get(nullptr);
  else
    return get();
}
template <class F, class T>
void RoepSetter(F set, const T& waarde, const QString& shop) {
  if constexpr (std::is_invocable_v<F, T, const QString&>)
    set(waarde, shop);
  else
    set(waarde);
}
}  // namespace detail

// A named key through its Get/Set accessors (any of the store's accessor
// shapes: with or without shop, with or without table).
template <class G, class S>
rInstellingBron Accessor(G get, S set) {
  using T = std::decay_t<decltype(detail::RoepGetter(get, QString()))>;
  rInstellingBron bron;
  bron.lees = [get](const QString& shop) { return QVariant::fromValue(detail::RoepGetter(get, shop)); };
  bron.schrijf = [set](const QVariant& waarde, const QString& shop) {
    detail::RoepSetter(set, waarde.value<T>(), shop);
  };
  return bron;
}
#define BR_ACCESSOR(naam) ::brevanto::Accessor(&Get##naam, &Set##naam)

// A numbered key with the page's default; the default's type (bool, int,
// double, QString) decides how the key is read and written.
rInstellingBron Nummer(tInstellingNr nr, const QVariant& standaard);
// A numbered multi-line key (the store's line-break marker).
rInstellingBron NummerMemo(tInstellingNr nr, const QString& standaard = QString());
// A source of the page's own: any read and write.
rInstellingBron EigenBron(std::function<QVariant(const QString& shop)> lees,
                          std::function<void(const QVariant& waarde, const QString& shop)> schrijf);

enum tBindingRegel : unsigned {
  brGeen = 0,
  // Read and written with the window's shop suffix (the store falls back to
  // the bare key when the shop has none of its own).
  brPerShop = 1u << 0,
  // A lookup list, combo or radio group without a selection writes nothing.
  brAlleenBijKeuze = 1u << 1,
  // A lookup list whose selection the user cleared writes -1.
  brLeegMin1 = 1u << 2,
  // A number kept as the text the user typed (copies): shown as the stored
  // number, terugval when the stored text is no number; written as typed.
  brGetypt = 1u << 3,
};

struct rInstellingBinding {
  QWidget* control = nullptr;
  rInstellingBron bron;
  unsigned regels = brGeen;
  // A number typed as text that is no number is written as this.
  int terugval = 0;
};
using TBindingTabel = QList<rInstellingBinding>;

// Loads every control of the table from its setting; shop: the window's
// shop suffix, used by brPerShop bindings.
void BindingenLaden(const TBindingTabel& tabel, const QString& shop);
// Writes every control of the table to its setting.
void BindingenOpslaan(const TBindingTabel& tabel, const QString& shop);
void BindingLaden(const rInstellingBinding& binding, const QString& shop);
void BindingOpslaan(const rInstellingBinding& binding, const QString& shop);

// --- the plain rules ------------------------------------------------------------
// A number typed as text: its value, or terugval when it is no whole number
// (blanks around it are allowed).
int GetalTekstNaarInt(const QString& tekst, int terugval);
// A stored copies text as the number shown: the number, else standaard.
int AantalTekstLezen(const QString& opgeslagen, int standaard = 1);

// --- the controls the rules need -------------------------------------------------
// A secret (a password, a token): what is stored never comes back into the
// field. A stored value shows an empty field with the placeholder
// "ingesteld"; saving an untouched field writes nothing (a value found
// unprotected is protected then), typed text is stored, "Wissen" empties the
// stored value.
class TGeheimEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TGeheimEdit(QWidget* parent = nullptr);

  // Loading: whether something is stored; the field is emptied.
  void SetIngesteld(bool ingesteld);
  bool Ingesteld() const { return ingesteld_; }
  // Typed since loading, or cleared.
  bool Gewijzigd() const { return gewijzigd_; }
  bool Gewist() const { return gewist_; }
  void Wissen();
  QAction* WissenActie() const { return wissen_; }

 private:
  void PlaatshouderZetten();
  bool ingesteld_ = false;
  bool gewijzigd_ = false;
  bool gewist_ = false;
  bool laden_ = false;
  QAction* wissen_ = nullptr;
};

}  // namespace brevanto
