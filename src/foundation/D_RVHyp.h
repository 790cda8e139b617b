#pragma once
// The insert-hyperlink window of the rich-text editor, with the program's own
// link kinds (an article, an article group or a content page of the shop)
// and the administration's downloadable files; and the window of a link's
// colours and underline.

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/rtf/U_RichDocument.h"

namespace brevanto {

// A link's look: colours, hover colours and when it is underlined.
struct rLinkLook {
  QColor color, background, underlineColor;
  QColor hoverColor, hoverBackground, hoverUnderlineColor;
  tLinkUnderline underline = tLinkUnderline::luAlways;
};

class TfrmRVHypProps : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmRVHypProps(QWidget* owner = nullptr);
  void SetLook(const rLinkLook& look);
  rLinkLook Look() const;

 private:
  QPushButton* ColourButton(QColor* colour, const QString& caption);
  rLinkLook FLook;
  QComboBox* FUnderline;
  QList<std::pair<QPushButton*, QColor*>> FButtons;
  void Refresh();
};

class TfrmRVHyp : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmRVHyp(QWidget* owner = nullptr);

  QLineEdit* edtText;
  QComboBox* cmbTarget;
  QPushButton* btnArtikel;
  QPushButton* btnGroep;
  QPushButton* btnContent;
  QPushButton* btnAttributes;
  QDialogButtonBox* buttons;

  // The link's text is given (a link on existing content): the text edit is
  // disabled.
  void SetText(const QString& text, bool editable);
  QString Target() const { return cmbTarget->currentText().trimmed(); }
  rLinkLook Look;

  // Fills the target list with the entries of the administration's
  // "download" folder (names starting with "." left out).
  void FillDownloads();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateOk();
};

}  // namespace brevanto
