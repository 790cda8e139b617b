#pragma once
// The word processor's menus and tool bar over a TRichTextEdit: edit, font,
// paragraph, insert and table commands, the style, font and size boxes that
// follow the caret. The windows that edit the program's formatted texts and
// its RTF documents share them; each adds its own file commands to the
// "Bestand" menu (and menus of its own after the others).

#include <QComboBox>
#include <QFontComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QTextListFormat>
#include <QToolBar>

#include <functional>

#include "foundation/U_RichTextEdit.h"

namespace brevanto {

class TRichEditRibbon : public QObject {
  Q_OBJECT
 public:
  // The menus, bar and boxes are made as children of host (its actions too,
  // so host->findChild finds them by name); the editor is the host's.
  TRichEditRibbon(QWidget* host, TRichTextEdit* editor);

  QMenuBar* MenuBar() const { return FMenuBar; }
  QToolBar* ToolBar() const { return FToolBar; }
  QMenu* BestandMenu() const { return FBestand; }
  QComboBox* StijlenBox() const { return FStijlen; }
  QAction* Actie(const QString& objectName) const;

  // A command in a menu, its shortcut working wherever the host has focus.
  QAction* Add(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& keys,
               const std::function<void()>& run, bool checkable = false);
  // The style box filled from the document's styles and the program's basic
  // styles (which the document gains when it lacks them).
  void StijlenVullen();
  void UpdateFormatControls();
  // Read-only: only the commands that change nothing stay (copy, select
  // all, find).
  void AlleenLezen(bool alleenLezen);

 private:
  void BuildMenus();
  void ApplyStyle(const QString& name);
  void MergeChar(const std::function<void(QTextCharFormat&)>& change);
  void ChooseColour(bool background, QWidget* button);
  void FontDialog();
  void ParagraphDialog();
  void List(QTextListFormat::Style style);
  void InsertPicture();
  void InsertHyperlink();
  void InsertTable();
  void FindReplace(bool replace);
  void TableCommand(const QString& command);

  QWidget* FHost;
  TRichTextEdit* FEditor;
  QMenuBar* FMenuBar;
  QToolBar* FToolBar;
  QMenu* FBestand = nullptr;
  QFontComboBox* FFamily;
  QComboBox* FSize;
  QComboBox* FStijlen;
  bool FUpdating = false;
  QString FFindText;
};

}  // namespace brevanto
