#pragma once
// The full-window editor of the program's formatted texts (mail texts,
// newsletter and media-block texts, descriptions): a word processor on the
// program's RTF files, with the merge fields of the mails.

#include <QComboBox>
#include <QDialog>
#include <QFontComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

#include "foundation/U_RichTextEdit.h"
#include "relations/U_RichEditRibbon.h"

namespace brevanto {

class TRichViewEditDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TRichViewEditDialoog(QWidget* owner = nullptr);

  // The file to edit and to save; a file that does not exist yet starts empty.
  QString Bestandsnaam;
  // Offer the "&Velden" menu of merge fields.
  bool KlantVeldenTonen = true;

  TRichTextEdit* Editor() const { return FEditor; }
  QMenu* VeldenMenu() const { return FVelden; }
  QComboBox* StijlenBox() const { return FRibbon->StijlenBox(); }
  QPushButton* AccepterenButton() const { return FAccept; }
  // The merge-field commands in menu order (26).
  const QList<QAction*>& VeldCommandos() const { return FVeldActies; }
  // The command that inserts the newsletter's unsubscribe link.
  QAction* AfmeldlinkCommando() const { return FAfmeldlink; }
  QAction* Actie(const QString& objectName) const;

  // Accepting: unused styles deleted, paragraph marks normalised, saved.
  // False (and a message) when the file cannot be written.
  bool Opslaan();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildVelden();
  void UpdateCaption();
  void Print(bool preview);
  void LinkActivated(const QString& href);

  TRichTextEdit* FEditor;
  TRichEditRibbon* FRibbon;
  QMenu* FVelden = nullptr;
  QList<QAction*> FVeldActies;
  QAction* FAfmeldlink = nullptr;
  QList<QAction*> FDeclaratieActies;
  QPushButton* FOpschonen;
  QPushButton* FAccept;
  QPushButton* FCancel;
};

}  // namespace brevanto
