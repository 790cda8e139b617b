#pragma once
// Setting and reading the settings window's controls as a test of a page
// does, whatever kind of control a binding uses, and a settings row written
// past the store as another workstation would. Two forms: typed values
// (ControlZetten, ControlLezen) and the texts of a table of cases
// (ZetControl, LeesControl).
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTime>
#include <QTimeEdit>
#include <QVariant>

#include <gtest/gtest.h>

#include "data/settings/U_Instellingen.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_RadioGroup.h"
#include "platform/ui/U_TokenEdit.h"
#include "shell/settings/U_InstellingenBinding.h"
#include "support/U_TestToetsen.h"

namespace brevanto::test {

// Stores a settings row as another workstation would (any row of the key in
// another case goes) and forgets what the store cached.
inline void InstellingBewaren(TDbConnection& db, const QString& sleutel, const QString& waarde) {
  db.Execute(QStringLiteral("DELETE FROM settings WHERE lower(\"key\") = lower(?)"), {sleutel});
  db.Execute(QStringLiteral("INSERT INTO settings (\"key\", value) VALUES (?, ?)"), {sleutel, waarde});
  InstellingenCacheWissen();
}

// A control set to a value: a radio group's item (clicked as the user does
// when the item is enabled, else set as the page's load sets it), a check
// box or checkable group, a list's item (a text value picks the item of
// that text, added when the list lacks it), a spin's number, a time
// "HH:mm", a token editor's, a memo's or an edit's text (an edit typed key
// by key when typen).
inline void ControlZetten(QWidget* w, const QVariant& waarde, bool typen = false) {
  if (auto* radio = qobject_cast<TRadioGroup*>(w)) {
    QAbstractButton* knop = radio->Button(waarde.toInt());
    if (knop->isEnabled() && radio->isEnabled())
      knop->click();
    else
      knop->setChecked(true);
  } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
    check->setChecked(waarde.toBool());
  } else if (auto* groep = qobject_cast<QGroupBox*>(w)) {
    groep->setChecked(waarde.toBool());
  } else if (auto* lijst = qobject_cast<QComboBox*>(w)) {
    if (waarde.typeId() == QMetaType::QString) {
      if (lijst->findText(waarde.toString()) < 0)
        lijst->addItem(waarde.toString());
      lijst->setCurrentIndex(lijst->findText(waarde.toString()));
    } else {
      lijst->setCurrentIndex(waarde.toInt());
    }
  } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
    spin->setValue(waarde.toInt());
  } else if (auto* getal = qobject_cast<QDoubleSpinBox*>(w)) {
    getal->setValue(waarde.toDouble());
  } else if (auto* tijd = qobject_cast<QTimeEdit*>(w)) {
    tijd->setTime(QTime::fromString(waarde.toString(), QStringLiteral("HH:mm")));
  } else if (auto* ids = qobject_cast<TTokenEdit*>(w)) {
    ids->SetTekst(waarde.toString());
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
    memo->setPlainText(waarde.toString());
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    if (typen) {
      edit->clear();
      Typen(edit, waarde.toString());
    } else {
      edit->setText(waarde.toString());
    }
  } else {
    ADD_FAILURE() << "no way to set " << w->objectName().toStdString();
  }
}

// What a control shows, as ControlZetten sets it; a list gives its text when
// soort is QString, else its index.
inline QVariant ControlLezen(QWidget* w, QMetaType::Type soort = QMetaType::UnknownType) {
  if (auto* radio = qobject_cast<TRadioGroup*>(w))
    return radio->ItemIndex();
  if (auto* check = qobject_cast<QCheckBox*>(w))
    return check->isChecked();
  if (auto* groep = qobject_cast<QGroupBox*>(w))
    return groep->isChecked();
  if (auto* lijst = qobject_cast<QComboBox*>(w))
    return soort == QMetaType::QString ? QVariant(lijst->currentText()) : QVariant(lijst->currentIndex());
  if (auto* spin = qobject_cast<QSpinBox*>(w))
    return spin->value();
  if (auto* getal = qobject_cast<QDoubleSpinBox*>(w))
    return getal->value();
  if (auto* tijd = qobject_cast<QTimeEdit*>(w))
    return tijd->time().toString(QStringLiteral("HH:mm"));
  if (auto* ids = qobject_cast<TTokenEdit*>(w))
    return ids->Tekst();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
    return memo->toPlainText();
  if (auto* edit = qobject_cast<QLineEdit*>(w))
    return edit->text();
  ADD_FAILURE() << "no way to read " << w->objectName().toStdString();
  return {};
}

// The same, of the kind of an expected value.
inline QVariant ControlLezen(QWidget* w, const QVariant& soortVan) {
  return ControlLezen(w, static_cast<QMetaType::Type>(soortVan.typeId()));
}

// The same with the values as the texts a table of cases writes: "1"/"0"
// for a switch, a lookup list's key, a list's item text.
inline void ZetControl(QWidget* c, const QString& waarde) {
  if (auto* check = qobject_cast<QCheckBox*>(c))
    check->setChecked(waarde == QLatin1String("1"));
  else if (auto* radio = qobject_cast<TRadioGroup*>(c))
    radio->SetItemIndex(waarde.toInt());
  else if (auto* groep = qobject_cast<QGroupBox*>(c))
    groep->setChecked(waarde == QLatin1String("1"));
  else if (auto* lookup = qobject_cast<TLookupCombo*>(c))
    lookup->setCurrentIndex(lookup->findData(waarde.toInt()));
  else if (auto* combo = qobject_cast<QComboBox*>(c))
    combo->setCurrentIndex(combo->findText(waarde));
  else if (auto* edit = qobject_cast<QLineEdit*>(c))
    edit->setText(waarde);
  else
    ADD_FAILURE() << "no rule for " << c->objectName().toStdString();
}

inline QString LeesControl(QWidget* c) {
  if (auto* check = qobject_cast<QCheckBox*>(c))
    return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  if (auto* radio = qobject_cast<TRadioGroup*>(c))
    return QString::number(radio->ItemIndex());
  if (auto* groep = qobject_cast<QGroupBox*>(c))
    return groep->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  if (auto* lookup = qobject_cast<TLookupCombo*>(c))
    return lookup->Sleutel().isValid() ? lookup->Sleutel().toString() : QString();
  if (auto* combo = qobject_cast<QComboBox*>(c))
    return combo->currentText();
  if (auto* edit = qobject_cast<QLineEdit*>(c))
    return edit->text();
  ADD_FAILURE() << "no rule for " << c->objectName().toStdString();
  return {};
}

}  // namespace brevanto::test
