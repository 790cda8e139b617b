#include "catalogue/D_Artikelreviews.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DataSet.h"
#include "platform/db/U_DbConnection.h"
#include "publication/transport/D_FTP.h"
#include "publication/transport/U_FTPActieLijst.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "shopconfig/U_MultiShop.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace brevanto {

namespace {

// Another workstation is downloading the reviews right now.
constexpr int kMsgElderBezig = 32330;

const QStringList& ReviewElementen() {
  static const QStringList namen{QStringLiteral("aid"),   QStringLiteral("language"), QStringLiteral("title"),
                                 QStringLiteral("rate"),  QStringLiteral("text"),     QStringLiteral("name"),
                                 QStringLiteral("email"), QStringLiteral("date")};
  return namen;
}

// The texts of the document element's direct children; false for a text
// that is no well-formed XML or that declares a document type (no entity of
// a posted file is ever expanded).
bool KindTeksten(const QByteArray& inhoud, QHash<QString, QString>& teksten) {
  QXmlStreamReader r(inhoud);
  int diepte = 0;
  while (!r.atEnd()) {
    const QXmlStreamReader::TokenType t = r.readNext();
    if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
      return false;
    if (t == QXmlStreamReader::StartElement) {
      ++diepte;
      if (diepte == 2) {
        const QString naam = r.name().toString();
        const QString tekst = r.readElementText(QXmlStreamReader::IncludeChildElements);
        if (r.hasError())
          return false;
        if (!teksten.contains(naam))
          teksten.insert(naam, tekst);
        --diepte;
      }
    } else if (t == QXmlStreamReader::EndElement) {
      --diepte;
    }
  }
  return !r.hasError() && diepte == 0;
}

int Geheel(const QString& tekst) {
  bool ok = false;
  const int n = tekst.trimmed().toInt(&ok);
  return ok ? n : 0;
}

void Log(TFTPDialoog* ftp, const QString& tekst) {
  if (ftp)
    FTPActieRegelToevoegen(&ftp->Lijst(), tekst);
}

struct rWinkelRun {
  TDataSet& reviews;
  const rReviewVoortgang& voortgang;
  rReviewsDownload& uitkomst;
  int positie = 0;
  void Stap() {
    ++positie;
    if (voortgang.Positie)
      voortgang.Positie(positie);
  }
};

// The names that came in, downloaded into the folder; the ones listed that
// may not be used stay on the server.
QStringList Downloaden(TFTPDialoog& ftp, const QString& map, const QString& lokaal, rWinkelRun& run) {
  QStringList namen;
  try {
    namen = ftp.GeefLijstBestanden(map, QStringLiteral("*.xml"));
  } catch (const std::exception&) {
    return {};
  }
  if (run.voortgang.Maximum)
    run.voortgang.Maximum(2 * static_cast<int>(namen.size()));
  QStringList binnen;
  for (const QString& naam : namen) {
    if (!ReviewBestandsnaamBruikbaar(naam)) {
      Log(&ftp, FTPNaamGeweigerdRegel(naam));
    } else if (ftp.Download(map, naam, QDir(lokaal).filePath(naam))) {
      binnen << naam;
    }
    run.Stap();
    if (ftp.Stop)
      break;
  }
  return binnen;
}

void WinkelDownloaden(const QString& winkel, rWinkelRun& run) {
  FTPDialoogVrijgeven();
  run.positie = 0;
  if (run.voortgang.Maximum)
    run.voortgang.Maximum(0);
  rConnectionSettings s;
  LoadConnectionSettings(winkel, ctrfNone, -1, s);
  TFTPDialoog* ftp = FTPDialoogMaken();
  if (!ftp)
    return;
  ftp->show();
  const QString map = ReviewMap(s.Doelmap);
  QStringList gelezen;
  if (ftp->LegVerbinding(s)) {
    ftp->ZetTransferType(fbrtpDataTransferTypeASCII);
    QStringList binnen;
    // Under the administration's temporary folder, and gone again on every
    // path: a review file holds a visitor's e-mail address.
    const QString temp = GeefAdminTempMap();
    QDir().mkpath(temp);
    QTemporaryDir lokaal(QDir(temp).filePath(QStringLiteral("reviews-XXXXXX")));
    if (lokaal.isValid() && ftp->OpenDirectory(map, map, ctrfNone))
      binnen = Downloaden(*ftp, map, lokaal.path(), run);
    ftp->SluitVerbinding();
    for (const QString& naam : binnen) {
      if (ReviewUitBestand(QDir(lokaal.path()).filePath(naam), run.reviews))
        gelezen << naam;
      else
        Log(ftp, QStringLiteral("%1: no review").arg(FTPNaamVoorMelding(naam)));
      run.Stap();
    }
    lokaal.remove();
    run.uitkomst.Toegevoegd += static_cast<int>(gelezen.size());
    if (!gelezen.isEmpty() && ftp->LegVerbinding(s)) {
      ftp->ZetTransferType(fbrtpDataTransferTypeASCII);
      if (ftp->OpenDirectory(map, map, ctrfNone)) {
        for (const QString& naam : gelezen) {
          try {
            ftp->Delete(map, naam);
            run.uitkomst.Verwijderd << naam;
          } catch (const std::exception&) {
            // Left on the server: its review is read again next time.
          }
          run.Stap();
        }
      }
      ftp->SluitVerbinding();
    }
  }
  if (run.voortgang.Positie && run.voortgang.Maximum) {
    run.voortgang.Maximum(std::max(1, run.positie));
    run.voortgang.Positie(std::max(1, run.positie));
  }
  // The user sees the last lines of the transfer window before it goes.
  FTPPauze(800);
  ftp->hide();
  FTPDialoogVrijgeven();
  if (run.voortgang.Verbergen)
    run.voortgang.Verbergen();
}

}  // namespace

QString ReviewMap(const QString& doelmap) {
  QString map = QString(doelmap).replace(u'\\', u'/');
  if (!map.endsWith(u'/'))
    map += u'/';
  return map + QStringLiteral("data/postedreviews");
}

bool ReviewBestandsnaamBruikbaar(const QString& naam) {
  return FTPBestandsnaamGeldig(naam) && !naam.contains(QStringLiteral("..")) && !naam.contains(u'/') &&
         !naam.contains(u'\\');
}

bool ReviewUitBestand(const QString& bestand, TDataSet& reviews) {
  QFile f(bestand);
  if (!f.open(QIODevice::ReadOnly))
    return false;
  QHash<QString, QString> t;
  if (!KindTeksten(f.readAll(), t))
    return false;
  for (const QString& naam : ReviewElementen())
    if (!t.contains(naam))
      return false;
  if (!reviews.Active())
    reviews.Open();
  reviews.Append();
  try {
    // Cut to the columns: a text the server refuses would keep the file on
    // the server and fail again at every download.
    reviews.FieldByName(QStringLiteral("Artikelnr")).SetAsInteger(Geheel(t.value(QStringLiteral("aid"))));
    reviews.FieldByName(QStringLiteral("Taal")).SetAsString(t.value(QStringLiteral("language")).left(2));
    reviews.FieldByName(QStringLiteral("Titel")).SetAsString(t.value(QStringLiteral("title")).left(75));
    reviews.FieldByName(QStringLiteral("Beoordeling")).SetAsInteger(Geheel(t.value(QStringLiteral("rate"))));
    reviews.FieldByName(QStringLiteral("Beschrijving")).SetAsString(t.value(QStringLiteral("text")));
    reviews.FieldByName(QStringLiteral("Naam")).SetAsString(t.value(QStringLiteral("name")).left(50));
    reviews.FieldByName(QStringLiteral("EMail")).SetAsString(t.value(QStringLiteral("email")).left(100));
    reviews.FieldByName(QStringLiteral("Datum")).SetAsString(t.value(QStringLiteral("date")).left(15));
    reviews.Post();
  } catch (const std::exception&) {
    reviews.Cancel();
    return false;
  }
  return true;
}

rReviewsDownload NieuweReviewsDownloaden(TDataSet& reviews, const rReviewVoortgang& voortgang) {
  rReviewsDownload uitkomst;
  TDbNamedLock slot(DataMod_Ord->EDBDatabase.Connection(), QString::fromLatin1(kReviewsDownloadSlot), 0);
  if (!slot.Held()) {
    uitkomst.EldersBezig = true;
    ShowMessageDialog(QString(), kMsgElderBezig, QString(), QString(), kMsgWaarschuwing);
    return uitkomst;
  }
  TBusyCursor bezig;
  QStringList winkels{QString()};
  if (GetEOrders_MultiShop_On() && MultiShop) {
    if (!MultiShop->ListsExist())
      MultiShop->CreateShopLists();
    if (const QStringList* nummers = MultiShop->ShopNrList(); nummers && !nummers->isEmpty())
      winkels = *nummers;
  }
  rWinkelRun run{reviews, voortgang, uitkomst};
  for (const QString& winkel : winkels)
    WinkelDownloaden(winkel, run);
  return uitkomst;
}

}  // namespace brevanto
