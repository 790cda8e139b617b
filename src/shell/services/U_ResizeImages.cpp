// Shrinking the stored pictures of every picture kind to the sizes the
// settings give them now.

#include "shell/services/U_ResizeImages.h"

#include "data/settings/U_Instellingen.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/D_InputCheckboxes.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_Images.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_files.h"
#include "shell/services/U_CentralModule.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace brevanto {

namespace {

// The log that picture failures go to.
constexpr quint8 kAfbeeldingenLog = 12;

// The folder and size are functions rather than values, because the table in Soorten is built once
// while folders and settings can change later. Each run asks again, so it uses what applies at
// that moment.
struct rAfbeeldingSoort {
  QStringList woorden;  // translated one by one, joined by " - "
  QString (*map)();
  // The size for a file of the kind (its name without folder).
  int (*maat)(const QString& bestand);
};

// This wrapper and the six after it give the folder functions the exact no-argument signature that
// the map pointer needs. Functions such as GeefMapPicturesGroups go into the table directly.
QString Mini() {
  return GeefMapPicturesArticlesMini();
}
QString Small() {
  return GeefMapPicturesArticlesSmall();
}
QString Big() {
  return GeefMapPicturesArticlesBig();
}
QString Zoom() {
  return GeefMapPicturesArticlesZoom();
}
QString Options() {
  return GeefMapPicturesArticlesOptions();
}
QString LightboxSmall() {
  return GeefMapPicturesArticlesLightboxSmall();
}
QString LightboxBig() {
  return GeefMapPicturesArticlesLightboxBig();
}

// The maat lambdas call this again for every folder entry, so no size is held over from an earlier
// run.
int Nummer(tInstellingNr nr, int standaard) {
  return InstellingNrOphalenInt(nr, QString(), standaard);
}

// The position in this list is the number of the kind: AfbeeldingSoortCaptions, the check boxes
// and AfbeeldingenTerugSchalen rely on the same order. Inserting or moving a row renumbers every
// kind after it.
const QList<rAfbeeldingSoort>& Soorten() {
  static const QList<rAfbeeldingSoort> soorten = {
      {{"Artikelen", "Mini"}, Mini, [](const QString&) { return GetArticles_AddingPicture_DimMini(); }},
      {{"Artikelen", "Klein"}, Small, [](const QString&) { return GetArticles_AddingPicture_DimSmall(); }},
      {{"Artikelen", "Groot"}, Big, [](const QString&) { return GetArticles_AddingPicture_DimBig(); }},
      {{"Artikelen", "Zoom"}, Zoom, [](const QString&) { return GetArticles_AddingPicture_DimZoom(); }},
      {{"Artikelen", "Opties"}, Options, [](const QString&) { return Nummer(tInstellingNr::AlgAfb_Art_Option, 350); }},
      {{"Artikelen", "Lightbox klein"},
       LightboxSmall,
       [](const QString&) { return Nummer(tInstellingNr::AlgAfb_Art_LightboxPreview, 60); }},
      {{"Artikelen", "Lightbox groot"},
       LightboxBig,
       [](const QString&) { return Nummer(tInstellingNr::AlgAfb_Art_Lightbox, 2000); }},
      {{"Artikelen", "Afbeeldingbibliotheken"},
       GeefMapPicturesPicturebiblio,
       [](const QString&) { return Nummer(tInstellingNr::AlgAfb_Art_Biblio, 150); }},
      // A group's small picture has "_" as the fourth character of its name.
      {{"Artikelgroepen"},
       GeefMapPicturesGroups,
       [](const QString& bestand) {
         // The length test comes first because at(3) must not be called on a shorter name.
         // "123_5.jpg" has "_" at index 3 and gets the AlgAfb_ArtGr_Mini size; "1234_5.jpg" has
         // "4" there and gets AlgAfb_ArtGr_Big.
         return bestand.size() > 3 && bestand.at(3) == QLatin1Char('_') ? Nummer(tInstellingNr::AlgAfb_ArtGr_Mini, 600)
                                                                        : Nummer(tInstellingNr::AlgAfb_ArtGr_Big, 2000);
       }},
      {{"Content pagina's", "Banner"},
       GeefMapPicturesContentBanner,
       [](const QString&) { return Nummer(tInstellingNr::AlgAfb_Content_Banner, 2000); }},
      {{"Bezorgvormen"},
       GeefMapPicturesDelivery,
       [](const QString&) { return Nummer(tInstellingNr::AlgAfb_DelPay_Del, 50); }},
      {{"Betalingswijzen"},
       GeefMapPicturesPayment,
       [](const QString&) { return Nummer(tInstellingNr::AlgAfb_DelPay_Pay, 50); }},
      {{"Homepagina", "Highlightblocks"},
       GeefMapPicturesHighlightblocks,
       [](const QString&) { return Nummer(tInstellingNr::AlgAfb_Home_Highl, 2000); }},
      {{"Homepagina", "Afbeeldingenslider"},
       GeefMapPicturesSlider,
       [](const QString&) { return Nummer(tInstellingNr::AlgAfb_Home_Slider, 2000); }},
  };
  return soorten;
}

// Whether the picture's header says it fits the box: such a picture is not
// decoded at all. A file whose header cannot be read is left to the resize,
// which reports it.
bool PastAl(const QString& bestand, int maat) {
  QImageReader lezer(bestand);
  const QSize grootte = lezer.size();
  // An unreadable header gives the size -1 x -1, which would pass both comparisons, so isValid has
  // to be tested as well. With maat 600, a picture of 600 x 400 fits and one of 601 x 10 does not.
  return grootte.isValid() && grootte.width() <= maat && grootte.height() <= maat;
}

}  // namespace

// Gives one caption per row of Soorten in the same order, since AfbeeldingenTerugSchalen looks
// captions up by kind number. They are translated on each call and not stored with the table.
QStringList AfbeeldingSoortCaptions() {
  QStringList captions;
  for (const rAfbeeldingSoort& soort : Soorten()) {
    QStringList delen;
    for (const QString& woord : soort.woorden)
      delen << WoordSnelVertalen(woord);
    // This kind has a single word but covers two sizes, so its caption names both: untranslated,
    // "Artikelgroepen - Groot && klein".
    if (soort.woorden.size() == 1 && soort.woorden.first() == QLatin1String("Artikelgroepen"))
      delen << WoordSnelVertalen(QStringLiteral("Groot")) + QStringLiteral(" && ") +
                   WoordSnelVertalen(QStringLiteral("klein"));
    captions << delen.join(QStringLiteral(" - "));
  }
  return captions;
}

// Works through the kinds one by one and lists each folder just before handling it. Closing the
// progress window ends the inner loop first, after which the test at the top of the outer loop
// ends the run; pictures already shrunk stay shrunk.
int AfbeeldingenTerugSchalen(const QList<int>& soorten) {
  const QStringList captions = AfbeeldingSoortCaptions();
  const QString titel = WoordSnelVertalen(QStringLiteral("Bestaande afbeeldingen terug schalen"));
  const QString bestanden = WoordSnelVertalen(QStringLiteral("bestanden"));
  TVordering vordering(-1, titel, QString(), true);
  VorderingMeetbaar();
  int teller = 0;
  const int n = static_cast<int>(soorten.size());
  for (int p = 0; p < n; ++p) {
    if (VorderingGesloten())
      break;
    const int nr = soorten[p];
    // This test guards the lookups in both Soorten and captions. A skipped number still counts in
    // n, so the bar jumps over its share.
    if (nr < 0 || nr >= Soorten().size())
      continue;
    const rAfbeeldingSoort& soort = Soorten()[nr];
    const QString map = soort.map();
    ForceFolder(map);
    // The folder's own entries: subfolders are counted, never entered.
    const QFileInfoList entries =
        QDir(map).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // An empty folder gives m = 0; the loop then never runs, so the division by m further down is
    // never reached with zero.
    const int m = static_cast<int>(entries.size());
    // "&&" is how a check box shows one "&"; the progress line shows it as is.
    const QString caption = QString(captions[nr]).replace(QStringLiteral("&&"), QStringLiteral("&"));
    for (int i = 0; i < m; ++i) {
      if (VorderingGesloten())
        break;
      const QFileInfo& entry = entries[i];
      // The size is asked per entry and not once per folder, because the article groups keep two
      // sizes in one folder and tell them apart by file name.
      const int maat = soort.maat(entry.fileName());
      if (maat <= 0) {
        // A size of nothing would shrink the picture into nothing.
        WriteLogLine(
            kAfbeeldingenLog,
            QStringLiteral("size %1 of \"%2\": not resized [%3]").arg(maat).arg(caption, entry.absoluteFilePath()));
      } else if (entry.isFile() && !PastAl(entry.absoluteFilePath(), maat)) {
        // Source and target are the same path, so the stored picture itself is replaced.
        ResizeImageFile(entry.absoluteFilePath(), entry.absoluteFilePath(), maat, maat, rmScale, rsAutomatic, true,
                        true, false);
      }
      ++teller;
      // Each kind gets an equal share of the bar, whatever its number of files. With n = 2, the
      // second kind (p = 1) at entry 5 of 10 gives (1 + 0.5) * 100 / 2 = 75. The cast to double
      // keeps i / m from being cut to 0.
      const double procent = (p + double(i) / m) * 100.0 / n;
      VorderingZetten(
          static_cast<int>(std::nearbyint(procent)),
          caption + QStringLiteral(" (") + QString::number(teller) + QLatin1Char(' ') + bestanden + QLatin1Char(')'));
    }
  }
  return teller;
}

// With cAutoStart every kind is shrunk without a question; otherwise the user picks the kinds and
// confirms, and any refusal leaves before a file is touched.
void TCentralModule::ResizeImages(bool cAutoStart) {
  QList<int> soorten;
  if (cAutoStart) {
    for (int i = 0; i < Soorten().size(); ++i)
      soorten << i;
  } else {
    QStringList gekozen;
    bool aangevinkt = false;
    if (!InputCheckboxes(WoordSnelVertalen(QStringLiteral("Bestaande afbeeldingen terug schalen")),
                         AfbeeldingSoortCaptions(), gekozen, true, QString(), aangevinkt))
      return;
    // Each choice comes back as text holding a kind number, the index of its caption in
    // AfbeeldingSoortCaptions.
    for (const QString& keuze : gekozen)
      soorten << keuze.toInt();
    if (soorten.isEmpty())
      return;
    // Shrinking overwrites the stored files, so every answer other than yes stops here.
    if (ShowMessageDialog(QString(), 31115, QString(), QString(), kMsgJaNee, 31116) != kMrYes)
      return;
  }
  AfbeeldingenTerugSchalen(soorten);
}

void Action_Beheer_ResizeImagesExecute() {
  if (CentralModule)
    CentralModule->ResizeImages(false);
}

}  // namespace brevanto
