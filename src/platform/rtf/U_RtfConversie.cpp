#include "platform/rtf/U_RtfConversie.h"

#include <QFile>

#include "platform/rtf/U_Rtf.h"

namespace brevanto {

QString RichTextBestandNaarRtf(const QString& bestand) {
  // The program's text files hold RTF already; what is not RTF (a text of the
  // former editor) cannot be converted here.
  QFile file(bestand);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QByteArray bytes = file.readAll();
  if (!LooksLikeRtf(bytes))
    return {};
  return QString::fromLatin1(bytes);
}

}  // namespace brevanto
