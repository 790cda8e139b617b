#pragma once
// The text entry window: one free-text field "Edit1" under a caption the
// caller sets. It is the program's input box prepared for free text, without
// information line or second field, so that a caller that must know OK from
// Cancel (an unchanged text accepted still counts) can read both.
//
//   TTekstIngeven_Dialoog* TekstIngeven_Dialoog = nullptr;
//   CreateDialogForm(TekstIngeven_Dialoog, true, false);
//   TekstIngeven_Dialoog->Voorbereiden(WoordSnelVertalen("Extra"), oud);
//   if (ShowDialogModal(TekstIngeven_Dialoog, false) == QDialog::Accepted) ... ->Edit1->text()

#include "foundation/D_InputBoxWithFormat.h"

namespace brevanto {

class TTekstIngeven_Dialoog : public TInputBoxWithFormatDialoog {
  Q_OBJECT

 public:
  explicit TTekstIngeven_Dialoog(QWidget* owner = nullptr);

  // The caption (also the field's label) and the text the field starts with.
  void Voorbereiden(const QString& caption, const QString& tekst);

  // The field (the input box's MaskEdit); it takes a text of any length.
  QLineEdit* Edit1 = nullptr;
};

extern TTekstIngeven_Dialoog* TekstIngeven_Dialoog;

}  // namespace brevanto
