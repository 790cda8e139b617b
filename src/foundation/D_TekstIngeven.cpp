#include "foundation/D_TekstIngeven.h"

#include <QLineEdit>

#include <limits>

namespace brevanto {

TTekstIngeven_Dialoog* TekstIngeven_Dialoog = nullptr;

TTekstIngeven_Dialoog::TTekstIngeven_Dialoog(QWidget* owner) : TInputBoxWithFormatDialoog(owner) {
  setObjectName(QStringLiteral("TekstIngeven_Dialoog"));
  Edit1 = MaskEdit;
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Voorbereiden(QString(), QString());
}

void TTekstIngeven_Dialoog::Voorbereiden(const QString& caption, const QString& tekst) {
  // A remark may be long (a pasted text): the field's default limit of
  // 32,767 characters would cut it without a word.
  Prepare(caption, QString(), caption, tekst, ifAnyText, false, QString(), QString(), QString(), QString(), false,
          std::numeric_limits<int>::max());
  setMinimumWidth(360);
}

}  // namespace brevanto
