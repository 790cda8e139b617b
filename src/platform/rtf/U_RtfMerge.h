#pragma once
// The merge engine of the program's documents: an RTF template whose text
// holds markers, filled from datasets and variables into an RTF document.
// Outside its markers the template's bytes are copied unchanged (page,
// headers, footers, styles, shapes), in one pass over the template.
//
// Markers are text of the document (a backslash in the text is "\\" in the
// RTF source); names are compared without regard to case:
//   \Dataset:[Field]\   \Dataset:Field\   \Dataset.Field\   a field
//   \Dataset:[Picture|20x20]\   a picture in a box of millimetres ("|35x")
//   \Name\                      a variable the run defines
//   \scan(Dataset)\ ... \endscan\   repeated once per record of Dataset
// Anything that looks like a marker but names nothing known stays as it
// stands. The syntax is documented for users in share/documents.

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace brevanto {

class TDataSet;
struct rRtfTemplate;

class TRtfMerge {
 public:
  TRtfMerge();
  ~TRtfMerge();
  TRtfMerge(const TRtfMerge&) = delete;
  TRtfMerge& operator=(const TRtfMerge&) = delete;

  // A dataset templates may name; null removes it.
  void ZetDataset(const QString& naam, TDataSet* data);
  // Makes a dataset the detail of another: inside a block of the master (or
  // of an enclosing detail) it runs through the rows whose detail fields
  // equal the master's fields; outside, it follows the master's current
  // record. Pairs are (detail field, master field).
  void ZetDetail(const QString& detail, const QString& master, const QList<QPair<QString, QString>>& velden);
  void ZetVariabele(const QString& naam, const QString& waarde);
  void WisVariabelen();
  // Decimal and thousands separators for numbers (default: the user's locale).
  void ZetGetalNotatie(QChar decimaal, QChar duizendtal);

  // Called per record a block scans (the dataset's name as the template
  // spells it, the record's number from 1, the records of the block); false
  // cancels the merge.
  std::function<bool(const QString& dataset, int recno, int aantal)> OpRecord;

  // The text of a message by its number with its two fill-ins; the program
  // sets it to its translated messages. Without it the English texts are
  // used.
  std::function<QString(int nummer, const QString& aanvulling1, const QString& aanvulling2)> Bericht;

  // Merges the template file into the output file. False with the reason in
  // *fout (naming the template and, for a block error, the marker); nothing
  // is written then. FoutNummer() gives the message of the last failure (0
  // after a success).
  bool Samenvoegen(const QString& sjabloon, const QString& uitvoer, QString* fout);
  // The same on bytes; the template is then named "(template)" in errors.
  bool SamenvoegenBytes(const QByteArray& sjabloon, QByteArray& uitvoer, QString* fout);
  int FoutNummer() const { return FFoutNummer; }

  // Whether the template's text holds that text, without regard to case:
  // a caller leaves out what no marker of the template can name (pictures
  // cost more to make than a merge). True when the template cannot be read,
  // so that the merge reports that.
  bool TekstBevat(const QString& sjabloon, const QString& tekst);

 private:
  struct rDetail {
    QString master;
    QList<QPair<QString, QString>> velden;
  };
  struct rCached {
    QDateTime changed;
    qint64 size = -1;
    std::shared_ptr<const rRtfTemplate> parsed;
  };
  class TRun;
  QString Fout(int nummer, const QString& aanvulling1, const QString& aanvulling2 = QString());
  // The parsed template of a file, from the cache while the file is
  // unchanged; null with the reason in *fout.
  std::shared_ptr<const rRtfTemplate> Geparsed(const QString& sjabloon, QString* fout);
  bool Merge(const std::shared_ptr<const rRtfTemplate>& parsed, const QString& naam, QByteArray& uitvoer,
             QString* fout);

  QHash<QString, TDataSet*> FDatasets;    // by lower-case name
  QHash<QString, QString> FDatasetNames;  // lower-case name -> the name as set
  QHash<QString, rDetail> FDetails;       // by lower-case detail name
  QHash<QString, QString> FVariabelen;    // by lower-case name
  QChar FDecimaal;
  QChar FDuizendtal;
  QHash<QString, rCached> FCache;
  int FFoutNummer = 0;  // parsed templates by file path
};

}  // namespace brevanto
