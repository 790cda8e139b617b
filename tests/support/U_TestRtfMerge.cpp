/*
 * Builds a small fixed set of in-memory tables for RTF merge tests and hands them to a merge
 * engine. The constructor defines, opens and fills the tables; Attach registers them by name, with
 * the detail link and the variables; the other methods change the data for one test. Edits work on
 * the record a table stands on, so the constructor and both setters leave the header table on its
 * first record.
 */
#include "support/U_TestRtfMerge.h"

#include "platform/rtf/U_RtfMerge.h"

namespace brevanto::test {

QByteArray Rtf(const QByteArray& body) {
  return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n" + body + "\n}";
}

rMergeData::rMergeData()
    : fact(std::make_unique<TMemTable>()), lines(std::make_unique<TMemTable>()), empty(std::make_unique<TMemTable>()) {
  fact->AddField(QStringLiteral("Factnr"), ftInteger);
  fact->AddField(QStringLiteral("CustCompanyname"), ftMemo);
  fact->AddField(QStringLiteral("Discount"), ftBoolean);
  fact->AddField(QStringLiteral("VAT"), ftBoolean);
  fact->AddField(QStringLiteral("InvTotal"), ftDecimal);
  fact->AddField(QStringLiteral("Weight"), ftFloat);
  fact->AddField(QStringLiteral("Empty"), ftString, 20);
  fact->AddField(QStringLiteral("Logo"), ftBlob);
  fact->Open();
  const struct {
    int nr;
    const char* name;
  } headers[] = {{20260001, "Acme Trading"}, {20260002, "Beta"}};
  for (const auto& h : headers) {
    fact->Append();
    fact->FieldByName(QStringLiteral("Factnr")).SetAsInteger(h.nr);
    fact->FieldByName(QStringLiteral("CustCompanyname")).SetAsString(QString::fromUtf8(h.name));
    fact->FieldByName(QStringLiteral("Discount")).SetAsBoolean(true);
    fact->FieldByName(QStringLiteral("VAT")).SetAsBoolean(false);
    fact->FieldByName(QStringLiteral("InvTotal")).SetAsDecimalRaw(12345000);
    fact->FieldByName(QStringLiteral("Weight")).SetAsFloat(1500.25);
    fact->Post();
  }
  fact->First();

  lines->AddField(QStringLiteral("Factnr"), ftInteger);
  lines->AddField(QStringLiteral("Description"), ftString, 60);
  lines->AddField(QStringLiteral("Amount"), ftDecimal);
  lines->Open();
  // The second row belongs to the other header, so the rows of 20260001 are not adjacent. Linked
  // on Factnr, the first header has Fountain pen, Ink and Paper, the second just Stamp.
  const struct {
    int nr;
    const char* text;
    qint64 raw;
  } rows[] = {{20260001, "Fountain pen", 25000},
              {20260002, "Stamp", 10000},
              {20260001, "Ink", 100000},
              {20260001, "Paper", 30000}};
  for (const auto& r : rows) {
    lines->Append();
    lines->FieldByName(QStringLiteral("Factnr")).SetAsInteger(r.nr);
    lines->FieldByName(QStringLiteral("Description")).SetAsString(QString::fromUtf8(r.text));
    lines->FieldByName(QStringLiteral("Amount")).SetAsDecimalRaw(r.raw);
    lines->Post();
  }
  lines->First();

  // One field and no records: open, yet nothing to loop over.
  empty->AddField(QStringLiteral("Name"), ftString, 20);
  empty->Open();
}

void rMergeData::Attach(TRtfMerge& engine) {
  // The engine gets plain pointers and the unique_ptrs keep ownership, so this object must outlive
  // the engine's use of the tables.
  engine.ZetDataset(QStringLiteral("Fact"), fact.get());
  engine.ZetDataset(QStringLiteral("Factlines"), lines.get());
  engine.ZetDataset(QStringLiteral("Empty"), empty.get());
  engine.ZetDetail(QStringLiteral("Factlines"), QStringLiteral("Fact"),
                   {{QStringLiteral("Factnr"), QStringLiteral("Factnr")}});
  engine.ZetVariabele(QStringLiteral("Datum"), QStringLiteral("28 december 2026"));
  engine.ZetVariabele(QStringLiteral("AdminLeadingChars"), QStringLiteral("BR"));
}

void rMergeData::SetCompany(const QString& name) {
  // Edit changes the current record, so the cursor has to be on the first header before it.
  fact->First();
  fact->Edit();
  fact->FieldByName(QStringLiteral("CustCompanyname")).SetAsString(name);
  fact->Post();
  fact->First();
}

void rMergeData::SetPicture(const QByteArray& bytes) {
  fact->First();
  fact->Edit();
  // Empty bytes clear the field instead of storing a value, which takes an earlier picture away
  // again.
  if (bytes.isEmpty())
    fact->FieldByName(QStringLiteral("Logo")).Clear();
  else
    fact->FieldByName(QStringLiteral("Logo")).SetAsBytes(bytes);
  fact->Post();
  fact->First();
}

void rMergeData::AddLine(const QString& description, qint64 amountRaw) {
  lines->Append();
  // The number comes from the header the fact table stands on, not from a fixed value: 20260001 as
  // long as the cursor is on the first record.
  lines->FieldByName(QStringLiteral("Factnr")).SetAsInteger(fact->FieldByName(QStringLiteral("Factnr")).AsInteger());
  lines->FieldByName(QStringLiteral("Description")).SetAsString(description);
  lines->FieldByName(QStringLiteral("Amount")).SetAsDecimalRaw(amountRaw);
  lines->Post();
}

}  // namespace brevanto::test
