/*
 * Writes the rows of a grid view to an Excel sheet or an HTML table, and picks a file name for
 * such an export. Both writers first check that the view's dataset is open and small enough, then
 * take the visible columns and let ElkeRij feed them group captions and data rows through two
 * callbacks that share the output by reference. A callback that returns false makes the export
 * fail. Output goes to a temporary file first, and the export's own name is taken once the content
 * is complete.
 */
#include "foundation/U_GridExport.h"

#include "foundation/U_GridWalker.h"

#include "platform/db/U_DataSet.h"
#include "platform/ui/U_GridTableView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <functional>

namespace brevanto {

namespace {

// Always returns false, so that a caller can set the reason and fail in one return statement; a
// null error just drops the text.
bool Fout(QString* error, const QString& tekst) {
  if (error)
    *error = tekst;
  return false;
}

// Both exports pass through here, so the HTML table is held to the sheet's row limit too. Counting
// up to one past the limit is enough to tell that there are too many rows.
bool Klaar(TcxGridDBTableView& view, QString* error) {
  if (view.DataSet() == nullptr || !view.DataSet()->Active())
    return Fout(error, QStringLiteral("the grid shows no open dataset"));
  if (view.DataSet()->CountUpTo(kGridExportMaxRows + 1) > kGridExportMaxRows)
    return Fout(error, QStringLiteral("more than %1 rows do not fit on one sheet").arg(kGridExportMaxRows));
  return true;
}

bool IsGetal(tDbFieldType type) {
  return type == ftInteger || type == ftLargeint || type == ftSmallint || type == ftFloat || type == ftDecimal;
}

}  // namespace

bool GridViewNaarXlsx(TcxGridDBTableView& view, const QString& file, QString* error) {
  if (!Klaar(view, error))
    return false;
  const QList<TGridKolom> kolommen = ZichtbareKolommen(view);
  // The workbook is written to a name of its own and renamed when complete,
  // so that no half-written file carries the export's name.
  const QString tijdelijk = file + QStringLiteral(".part");
  // A part file left behind under this name would otherwise be in the way.
  QFile::remove(tijdelijk);
  lxw_workbook_options opties{};
  // In this mode libxlsxwriter flushes a row once a later one is begun, so cells must be written
  // in rising row order; rij only ever goes up.
  opties.constant_memory = LXW_TRUE;  // rows go straight to the file
  // The library's temporary files go to the export's own folder instead of the system's.
  const QByteArray tmpMap = QFile::encodeName(QFileInfo(file).absolutePath());
  opties.tmpdir = const_cast<char*>(tmpMap.constData());
  const QByteArray pad = QFile::encodeName(tijdelijk);
  lxw_workbook* boek = workbook_new_opt(pad.constData(), &opties);
  if (boek == nullptr)
    return Fout(error, QStringLiteral("%1 cannot be made").arg(file));
  lxw_worksheet* blad = workbook_add_worksheet(boek, nullptr);
  lxw_format* vet = workbook_add_format(boek);
  format_set_bold(vet);
  lxw_format* datum = workbook_add_format(boek);
  format_set_num_format(datum, "dd-mm-yyyy");
  lxw_format* moment = workbook_add_format(boek);
  format_set_num_format(moment, "dd-mm-yyyy hh:mm:ss");
  bool goed = blad != nullptr;
  for (int c = 0; goed && c < kolommen.size(); ++c)
    goed = worksheet_write_string(blad, 0, static_cast<lxw_col_t>(c), kolommen.at(c).kop.toUtf8().constData(), vet) ==
           LXW_NO_ERROR;
  // Row 0 holds the column captions, so data and group rows start at 1 and the last usable index
  // is kGridExportMaxRows itself.
  lxw_row_t rij = 1;
  // Group captions take rows of their own: the sheet may still fill up.
  const auto vol = [&] {
    if (rij <= static_cast<lxw_row_t>(kGridExportMaxRows))
      return false;
    Fout(error, QStringLiteral("more than %1 rows do not fit on one sheet").arg(kGridExportMaxRows));
    return true;
  };
  const auto groep = [&](int, const QString& kop) {
    if (vol())
      return false;
    if (worksheet_write_string(blad, rij, 0, kop.toUtf8().constData(), vet) != LXW_NO_ERROR)
      return Fout(error, QStringLiteral("%1 cannot be written").arg(file));
    ++rij;
    return true;
  };
  const auto schrijf = [&](const TDbRow& r) {
    if (vol())
      return false;
    for (int c = 0; c < kolommen.size(); ++c) {
      const TDbValue& v = r[static_cast<size_t>(kolommen.at(c).veld)];
      const auto kol = static_cast<lxw_col_t>(c);
      lxw_error e = LXW_NO_ERROR;
      if (kolommen.at(c).AlsTekst()) {
        // A number the event shows as a number stays a number cell.
        const QString tekst = kolommen.at(c).Tekst(v);
        bool getal = false;
        // The shown text only decides the kind of cell; the stored value is what is written. A 2.7
        // shown as "3" becomes a number cell holding 2.7, while "3 pcs" does not parse and stays
        // text.
        if (IsGetal(kolommen.at(c).type) && !v.IsNull())
          QLocale().toDouble(tekst, &getal);
        if (getal)
          e = worksheet_write_number(blad, rij, kol, v.ToDouble(), nullptr);
        else if (!tekst.isEmpty())
          e = worksheet_write_string(blad, rij, kol, tekst.toUtf8().constData(), nullptr);
      } else if (v.IsNull()) {
        continue;
      } else if (kolommen.at(c).type == ftBoolean) {
        e = worksheet_write_boolean(blad, rij, kol, v.ToBool() ? 1 : 0, nullptr);
      } else if (IsGetal(kolommen.at(c).type)) {
        e = worksheet_write_number(blad, rij, kol, v.ToDouble(), nullptr);
      } else if (v.Kind() == TDbValue::vkDate || v.Kind() == TDbValue::vkDateTime) {
        const QDateTime d = v.ToDateTime();
        // Milliseconds travel as a fraction of the seconds: 12 s and 250 ms gives 12.25.
        lxw_datetime dt{d.date().year(), d.date().month(),  d.date().day(),
                        d.time().hour(), d.time().minute(), d.time().second() + d.time().msec() / 1000.0};
        e = worksheet_write_datetime(blad, rij, kol, &dt, v.Kind() == TDbValue::vkDate ? datum : moment);
      } else if (v.Kind() == TDbValue::vkBlob) {
        continue;
      } else {
        // Always a text cell: a value starting with "=" stays a text.
        e = worksheet_write_string(blad, rij, kol, v.ToText().toUtf8().constData(), nullptr);
      }
      if (e != LXW_NO_ERROR) {
        Fout(error, QString::fromUtf8(lxw_strerror(e)));
        return false;
      }
    }
    ++rij;
    return true;
  };
  goed = goed && ElkeRij(view, {groep, {}, schrijf, {}});
  // Runs after a failure as well, because closing is what frees the workbook; the sheet and
  // formats belong to it and may not be used afterwards.
  const lxw_error sluiten = workbook_close(boek);
  if (!goed || sluiten != LXW_NO_ERROR) {
    QFile::remove(tijdelijk);
    // A failure to close replaces any reason set earlier by a callback.
    if (sluiten != LXW_NO_ERROR)
      Fout(error, QStringLiteral("%1 cannot be written: %2").arg(file, QString::fromUtf8(lxw_strerror(sluiten))));
    return false;
  }
  // QFile::rename does not overwrite, so an earlier export of this name has to go first.
  QFile::remove(file);
  if (!QFile::rename(tijdelijk, file)) {
    QFile::remove(tijdelijk);
    return Fout(error, QStringLiteral("%1 cannot be written").arg(file));
  }
  return true;
}

// QSaveFile keeps the rows in a temporary file until commit, so an existing export stays as it was
// when writing fails.
bool GridViewNaarHtml(TcxGridDBTableView& view, const QString& file, QString* error) {
  if (!Klaar(view, error))
    return false;
  const QList<TGridKolom> kolommen = ZichtbareKolommen(view);
  QSaveFile uit(file);
  if (!uit.open(QIODevice::WriteOnly))
    return Fout(error, QStringLiteral("%1 cannot be written: %2").arg(file, uit.errorString()));
  // Both texts go in through one arg call, so a "%1" inside a cell's value is not taken for a
  // place marker. Escaping keeps "<" and "&" in the data from being read as markup.
  const auto cel = [](const QString& tag, const QString& tekst) {
    return QStringLiteral("<%1>%2</%1>").arg(tag, tekst.toHtmlEscaped());
  };
  QString kop;
  for (const TGridKolom& k : kolommen)
    kop += cel(QStringLiteral("th"), k.kop);
  uit.write(QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>%1</title>\n</head>\n"
                           "<body>\n<table border=\"1\">\n<tr>%2</tr>\n")
                .arg(view.objectName().toHtmlEscaped(), kop)
                .toUtf8());
  const auto groep = [&](int, const QString& kop) {
    // The caption spans the whole table; with no visible columns the span is still 1. The caption
    // is filled in last, so a "%1" within it stays as it is.
    return uit.write(QStringLiteral("<tr><th colspan=\"%1\">%2</th></tr>\n")
                         .arg(std::max<qsizetype>(kolommen.size(), 1))
                         .arg(kop.toHtmlEscaped())
                         .toUtf8()) >= 0;
  };
  const auto schrijf = [&](const TDbRow& r) {
    QString regel = QStringLiteral("<tr>");
    for (const TGridKolom& k : kolommen) {
      const TDbValue& v = r[static_cast<size_t>(k.veld)];
      regel += cel(QStringLiteral("td"), k.AlsTekst()                                 ? k.Tekst(v)
                                         : v.IsNull() || v.Kind() == TDbValue::vkBlob ? QString()
                                                                                      : v.ToText());
    }
    regel += QStringLiteral("</tr>\n");
    return uit.write(regel.toUtf8()) >= 0;
  };
  const bool goed = ElkeRij(view, {groep, {}, schrijf, {}});
  if (!goed) {
    // A half-written table never takes the export's name.
    uit.cancelWriting();
    return Fout(error, QStringLiteral("%1 cannot be written: %2").arg(file, uit.errorString()));
  }
  uit.write("</table>\n</body>\n</html>\n");
  // Commit also fails when an earlier write went wrong, which covers the head and closing tags,
  // whose write results are not looked at.
  if (!uit.commit())
    return Fout(error, QStringLiteral("%1 cannot be written: %2").arg(file, uit.errorString()));
  return true;
}

// Gives the first numbered name that is free or can be freed, deleting the old file on the way. If
// GridExport~1 exists but cannot be removed, for instance because another program holds it open,
// GridExport~2 is tried next. The extension must bring its own dot, and the name is not reserved:
// no file is created here.
QString GridExportBestand(const QString& folder, const QString& extension) {
  const QString basis = QDir(folder).filePath(QStringLiteral("GridExport~%1") + extension);
  for (int n = 1;; ++n) {
    const QString kandidaat = basis.arg(n);
    if (!QFileInfo::exists(kandidaat) || QFile::remove(kandidaat))
      return kandidaat;
  }
}

}  // namespace brevanto
