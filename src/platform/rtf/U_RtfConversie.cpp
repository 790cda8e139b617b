#include "platform/rtf/U_RtfConversie.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

QString RichTextBestandNaarRtf(const QString& bestand) {
  Q_UNUSED(bestand);
  BR_NOT_BUILT_YET("RichTextBestandNaarRtf");
  return {};
}

}  // namespace brevanto
