#pragma once
// The rules of the settings window's links page that are more than a
// binding: which MyParcel choices the chosen country and carrier allow, and
// which shop the payment-request list stores.

#include <QString>
#include <QStringList>

namespace brevanto {

// What the MyParcel group shows for the checked country and carrier
// buttons.
struct rMyParcelKeuze {
  // 1 Nederland, 2 België (API_MyParcel_API).
  int land = 1;
  // 1 PostNL, 2 bpost (API_MyParcel_DefaultCarrier): in the Netherlands
  // always PostNL.
  int vervoerder = 1;
  // The carrier can be chosen (Belgium only).
  bool vervoerderKiesbaar = false;
  bool maandagZichtbaar = true;
  bool zaterdagZichtbaar = false;
  // "Ochtend", "Avond" and "Afhaal - express" can be excluded (PostNL only).
  bool postnlTypesAan = true;
};
rMyParcelKeuze MyParcelRegels(bool belgieGekozen, bool bpostGekozen);

// The shop number the payment-request list stores: that of the entry
// chosen (empty for the base administration, the first entry). A stored
// number that is no shop any more (no entry was selected for it) is kept
// while the user did not choose another entry.
QString BetaalverzoekShop(const QStringList& shopNummers, int gekozen, const QString& geladen, bool gewijzigd);

// The fixed explanation beside the upload folder, in the interface language.
QString UploadMapUitleg();

}  // namespace brevanto
