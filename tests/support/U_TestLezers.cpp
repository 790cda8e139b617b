/*
 * Runs outside command-line tools on files and turns their standard output into strings, lists or
 * JSON objects for the tests to compare. ToolUitvoer starts each tool and judges its exit; the
 * other readers build the arguments and parse what comes back. Input held in memory is first
 * written to a file, since the tools are given paths. Most readers give an empty result on
 * failure, and the mail readers also pass the reason on through fout.
 */
#include "support/U_TestLezers.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryFile>
#include <QUuid>

#include "support/U_TestEnvironment.h"
#include "support/U_TestNetwork.h"

namespace brevanto::test {

bool ToolUitvoer(const QString& tool, const QStringList& argumenten, QByteArray* uitvoer, QString* fout) {
  const QString pad = FindTool(tool);
  if (pad.isEmpty()) {
    if (fout)
      *fout = tool + QStringLiteral(" is not installed");
    return false;
  }
  QProcess p;
  p.start(pad, argumenten);
  // A program that could not be started also gives false here, so it gets the same message as one
  // that ran out of time.
  if (!p.waitForFinished(60000)) {
    StopProcess(p);
    if (fout)
      *fout = tool + QStringLiteral(" did not finish");
    return false;
  }
  // Filled before the exit code is judged, because GescandeCodes uses the output whatever the
  // result.
  if (uitvoer)
    *uitvoer = p.readAllStandardOutput();
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    if (fout)
      *fout = tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return false;
  }
  return true;
}

QStringList GescandeCodes(const QString& beeldBestand, const QStringList& instellingen) {
  QByteArray uit;
  // zbarimg ends with 4 when it found no symbol: then the list is empty.
  ToolUitvoer(QStringLiteral("zbarimg"),
              QStringList{QStringLiteral("-q"), QStringLiteral("--raw")} + instellingen +
                  QStringList{QStringLiteral("--nodbus"), beeldBestand},
              &uit);
  QStringList codes;
  // Output that ends in a newline splits into a last empty piece: "A\nB\n" gives "A", "B" and "",
  // and the test drops the third.
  for (const QByteArray& regel : uit.split('\n'))
    if (!regel.isEmpty())
      codes << QString::fromUtf8(regel);
  return codes;
}

QStringList GescandeCodes(const QImage& beeld, const QString& map, const QStringList& instellingen) {
  // The fresh id keeps several scans in one folder apart; the picture stays there afterwards, so
  // the folder's owner clears it.
  const QString bestand =
      QDir(map).filePath(QStringLiteral("scan-") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".png"));
  if (!beeld.save(bestand, "PNG"))
    return {};
  return GescandeCodes(bestand, instellingen);
}

QString PdfTekst(const QString& pdf) {
  QByteArray uit;
  // The final "-" sends the text to standard output instead of a file beside the PDF.
  if (!ToolUitvoer(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &uit))
    return {};
  return QString::fromUtf8(uit);
}

QString PdfInfo(const QString& pdf, const QStringList& extra) {
  QByteArray uit;
  if (!ToolUitvoer(QStringLiteral("pdfinfo"), extra + QStringList{pdf}, &uit))
    return {};
  return QString::fromUtf8(uit);
}

QStringList PdfPaginaBeelden(const QString& pdf, int dpi, const QString& map) {
  const QString voorvoegsel = QDir(map).filePath(QStringLiteral("pagina"));
  if (!ToolUitvoer(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-gray"), pdf,
                    voorvoegsel},
                   nullptr))
    return {};
  QStringList beelden;
  // Page numbers are padded to equal width, so name order is page order: 12 pages run from
  // pagina-01.png to pagina-12.png. Pictures left by an earlier call in the same folder would be
  // listed too, so each PDF needs a folder of its own.
  for (const QString& naam : QDir(map).entryList({QStringLiteral("pagina-*.png")}, QDir::Files, QDir::Name))
    beelden << QDir(map).filePath(naam);
  return beelden;
}

QList<QJsonObject> MailsLezen(const QStringList& bestanden, QString* fout) {
  QByteArray uit;
  if (!ToolUitvoer(QStringLiteral("python3"),
                   QStringList{SourcePath(QStringLiteral("tests/support/mail_reader.py"))} + bestanden, &uit, fout))
    return {};
  QList<QJsonObject> mails;
  for (const QByteArray& regel : uit.split('\n')) {
    if (regel.trimmed().isEmpty())
      continue;
    QJsonParseError foutJson{};
    const QJsonDocument doc = QJsonDocument::fromJson(regel, &foutJson);
    // A failed parse gives a null document and ends up here, as does valid JSON that is not an
    // object. One such line discards the mails already read.
    if (!doc.isObject()) {
      if (fout)
        *fout = QStringLiteral("the mail reader wrote no JSON: ") + foutJson.errorString();
      return {};
    }
    mails << doc.object();
  }
  if (mails.size() != bestanden.size()) {
    if (fout)
      *fout = QStringLiteral("the mail reader read %1 of %2 messages").arg(mails.size()).arg(bestanden.size());
    return {};
  }
  return mails;
}

QJsonObject MailLezen(const QByteArray& bericht, QString* fout) {
  QTemporaryFile bestand(QDir::tempPath() + QStringLiteral("/mail-XXXXXX.eml"));
  // The flush matters because another process reads the file and cannot see bytes still in this
  // one's buffer.
  if (!bestand.open() || bestand.write(bericht) != bericht.size() || !bestand.flush()) {
    if (fout)
      *fout = QStringLiteral("the message could not be written for the reader");
    return {};
  }
  const QList<QJsonObject> mails = MailsLezen({bestand.fileName()}, fout);
  return mails.isEmpty() ? QJsonObject() : mails.first();
}

QList<QJsonObject> MailDelen(const QJsonObject& boom) {
  // The part itself comes before its children: a root holding A (with child A1) and B gives root,
  // A, A1, B. A part without children yields an empty array, which ends the recursion.
  QList<QJsonObject> delen{boom};
  for (const QJsonValue& kind : boom.value(QStringLiteral("children")).toArray())
    delen << MailDelen(kind.toObject());
  return delen;
}

}  // namespace brevanto::test
