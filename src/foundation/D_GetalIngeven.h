#pragma once
// The number entry window: a caption the caller sets, the number display
// "dxCalcDisplay1" in the user's number format, a number pad for touch
// screens and "A&ccepteren" (the default) and "A&nnuleren". The caller makes
// it through the form runner, fills the display, shows it, reads the display
// with GetalIngevenLezen and frees it.

#include "foundation/U_Currency.h"

#include <QDialog>

class QPushButton;

namespace brevanto {

class TDoubleEdit;
class TNummerPad;

class TGetalIngeven_Dialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TGetalIngeven_Dialoog(QWidget* owner = nullptr);

  // The caption and the display's starting text (all of it selected, so
  // that typing replaces it).
  void Voorbereiden(const QString& caption, const QString& tekst);

  TDoubleEdit* dxCalcDisplay1 = nullptr;
  TNummerPad* NummerPad = nullptr;
  QPushButton* btnAccepteren = nullptr;
  QPushButton* btnAnnuleren = nullptr;
};

extern TGetalIngeven_Dialoog* GetalIngeven_Dialoog;

// How a typed number reads.
enum tGetalLezing : quint8 {
  glGetal,      // a number: in waarde
  glGeenGetal,  // no number (empty, letters, an exponent, two separators): waarde the old value
  glTeGroot,    // a number of 10^12 or more (either sign): waarde the old value
};

// The number of a typed text, exactly: in the user's format (its decimal
// separator, its thousands separator only between groups of three digits),
// else with "." as the decimal separator.
tGetalLezing GetalIngevenLezen(const QString& tekst, Currency oud, Currency& waarde);

// The largest amount the window accepts is below this.
inline constexpr std::int64_t kGetalIngevenGrens = 1000000000000LL;

}  // namespace brevanto
