#pragma once
// Data for merge tests: an invoice's header rows ("Fact"), its lines
// ("Factlines", the detail of "Fact" on "Factnr"), an empty dataset and two
// variables, as the print module fills them, in memory tables.

#include <QByteArray>
#include <QString>

#include <memory>

#include "platform/db/U_MemTable.h"

namespace brevanto {
class TRtfMerge;
}

namespace brevanto::test {

// An RTF document around a body of RTF.
QByteArray Rtf(const QByteArray& body);

struct rMergeData {
  rMergeData();
  // Gives the engine the datasets, the detail link and the variables.
  void Attach(TRtfMerge& engine);
  // The first header's company name and picture.
  void SetCompany(const QString& name);
  void SetPicture(const QByteArray& bytes);
  // Adds a line to the first header.
  void AddLine(const QString& description, qint64 amountRaw);

  std::unique_ptr<TMemTable> fact;
  std::unique_ptr<TMemTable> lines;
  std::unique_ptr<TMemTable> empty;
};

}  // namespace brevanto::test
