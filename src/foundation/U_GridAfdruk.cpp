/*
 * Prints the rows of a grid view as tables on a paged device, directly or through a preview. For
 * each print a TOpmaak is built from the link's settings, and its constructor measures how many
 * lines fit on a page. The rows are then walked twice: Tellen counts the lines, which gives the
 * page total, and Tekenen makes the pages and hands them to TRichPrint in parts of limited size.
 * Both walks must produce the same lines, or the page numbers go wrong. PrintTo keeps this order,
 * and Print and Preview put their dialogs and messages around it.
 */
#include "foundation/U_GridAfdruk.h"

#include "foundation/U_BusyCursor.h"
#include "foundation/U_GridWalker.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_RichPrint.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_Presenter.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPaintEngine>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QTextCursor>
#include <QTextTable>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace brevanto {

namespace {

constexpr double kMmPerInch = 25.4;
// The cells' padding, in the document's units (96 per inch).
constexpr double kCelRuimte = 2;

// A twip is 1/1440 inch, so the 210 mm width of A4 becomes 210 * 1440 / 25.4 = 11905.5, rounded to
// 11906.
int Twips(double mm) {
  return static_cast<int>(std::lround(mm * 1440.0 / kMmPerInch));
}

QString T(const char* woord) {
  return WoordSnelVertalen(QString::fromUtf8(woord));
}

// Chooses how a smallest or largest value is compared: these types as numbers, the others as dates
// or as text.
bool IsGetal(tDbFieldType type) {
  return type == ftInteger || type == ftLargeint || type == ftSmallint || type == ftFloat || type == ftDecimal;
}

// A total of one column over the rows of a group or of the whole grid, as
// the rows are walked: amounts and whole numbers added as amounts, floats
// as floats.
struct rTotaal {
  TDataSet::tAggregate soort = TDataSet::agNone;
  // For agCount the rows counted; for the other kinds the values that were not null, which makes
  // it the divisor of an average and the test for an empty sum.
  qint64 aantal = 0;
  Currency som;
  double somFloat = 0;
  std::optional<TDbValue> min, max;

  void Tel(const TField& veld, const TDbValue& v) {
    if (soort == TDataSet::agCount) {
      // A count takes rows with a null value too, except in a boolean column, where just the true
      // ones count: true, false and null give 1 there, while three rows of a text column give 3
      // even if one is null.
      if (veld.DataType() != ftBoolean || (!v.IsNull() && v.ToBool()))
        ++aantal;
      return;
    }
    // Nulls leave before the counter goes up, so 10, null and 20 average to 15 and not to 10.
    if (v.IsNull())
      return;
    ++aantal;
    if (soort == TDataSet::agSum || soort == TDataSet::agAverage) {
      // Waarde makes this same choice by the field's type to find the sum again; the two tests
      // must stay alike.
      if (veld.DataType() == ftFloat)
        somFloat += v.ToDouble();
      else
        som += Currency::FromRaw(v.ToDecimalRaw());
      return;
    }
    // Numbers must be compared as numbers, since as text "10" would come before "9". What is
    // neither a number nor a date follows the alphabetical order of the user's locale.
    const auto kleiner = [&](const TDbValue& a, const TDbValue& b) {
      if (IsGetal(veld.DataType()))
        return a.ToDouble() < b.ToDouble();
      if (a.Kind() == TDbValue::vkDate || a.Kind() == TDbValue::vkDateTime)
        return a.ToDateTime() < b.ToDateTime();
      return QString::localeAwareCompare(a.ToText(), b.ToText()) < 0;
    };
    // The first value that is not null becomes both the smallest and the largest. Both are kept
    // whichever was asked for, and Waarde picks one; an equal value does not replace the one held.
    if (!min || kleiner(v, *min))
      min = v;
    if (!max || kleiner(*max, v))
      max = v;
  }

  // The total as a value of the field's kind (null for none).
  TDbValue Waarde(const TField& veld) const {
    // Without values a sum, average, minimum or maximum is null, which prints as an empty cell; a
    // count of nothing is a real 0.
    switch (soort) {
      case TDataSet::agCount:
        return TDbValue(static_cast<long long>(aantal));
      case TDataSet::agSum:
        if (veld.DataType() == ftFloat)
          return aantal ? TDbValue(somFloat) : TDbValue();
        return aantal ? TDbValue::Decimal(som.Raw()) : TDbValue();
      case TDataSet::agAverage:
        if (aantal == 0)
          return TDbValue();
        if (veld.DataType() == ftFloat)
          return TDbValue(somFloat / static_cast<double>(aantal));
        // The average stays a decimal by dividing the raw amount and rounding to its smallest
        // unit: a raw sum of 10001 over 2 values gives 5000.5, stored as 5001.
        return TDbValue::Decimal(
            static_cast<std::int64_t>(std::llround(static_cast<double>(som.Raw()) / static_cast<double>(aantal))));
      case TDataSet::agMin:
        return min.value_or(TDbValue());
      case TDataSet::agMax:
        return max.value_or(TDbValue());
      default:
        return TDbValue();
    }
  }
};

// The kind decides how PaginaToevoegen draws a line: rGroep as one indented bold cell across the
// table, rRij cell by cell in the plain font, and both kinds of footer cell by cell in bold.
enum class tRegel { rRij, rGroep, rGroepVoet, rVoet };

struct rRegel {
  tRegel soort = tRegel::rRij;
  // The depth of the group, 0 for the outermost; a group caption is indented by it.
  int niveau = 0;
  QStringList cellen;  // a group row: its caption only
};

}  // namespace

// The code and the measures must change together: PaginaOpmaak goes by the code for A4, while
// TOpmaak goes by the measures. They are those of the upright sheet; Landscape is kept apart.
void rGridPagina::SetA4() {
  PaperCode = kPapierA4;
  PaperWidth = 210;
  PaperHeight = 297;
}

// With this code PaginaOpmaak builds the paper from the two measures, so both must be filled in,
// in millimetres.
void rGridPagina::SetCustom(double widthMm, double heightMm) {
  PaperCode = kPapierEigen;
  PaperWidth = widthMm;
  PaperHeight = heightMm;
}

// The layout of one print of the link's view on one device: the columns,
// the page set-up, the header and footer, and how many lines a page holds.
class TGridPrintLink::TOpmaak {
 public:
  // The order of the steps counts: the columns and fonts must be known before the header and
  // footer are made, and the text area must be final before Ruimte measures lines in it. The
  // dataset must be there and open, which PageCount and PrintTo check first.
  TOpmaak(const TGridPrintLink& link, TcxGridDBTableView& view, QPagedPaintDevice& device)
      : link_(link), view_(view), device_(device), instellingen_(UserFormatSettings()) {
    ds_ = view.DataSet();
    const QList<TGridKolom> zichtbaar = ZichtbareKolommen(view);
    double totaal = 0;
    for (const TGridKolom& k : zichtbaar) {
      rKolom kolom;
      kolom.veld = k.veld;
      kolom.field = k.field;
      kolom.kop = view.ColumnCaption(k.field->FieldName());
      kolom.rechts = (view.ColumnAlignment(k.field->FieldName()) & Qt::AlignRight) != 0;
      kolom.formaat = link.DisplayFormat(k.field->FieldName());
      kolom.groepTotaal = view.GroupSummary(k.field->FieldName());
      kolom.totaal = view.Summary(k.field->FieldName());
      const int c = view.ColumnOfField(k.field->FieldName());
      // The width on screen serves just as a ratio. A column that the grid does not show as a
      // section counts as 100, and a very narrow one as 10 so that it keeps some room on paper.
      kolom.breedte = std::max(10, c >= 0 ? view.horizontalHeader()->sectionSize(c) : 100);
      totaal += kolom.breedte;
      // One column with a total is enough to give every group a footer line, or the report its
      // closing line. Tellen and Tekenen both go by these two flags.
      groepVoeten_ = groepVoeten_ || (view.ShowGroupFooters && kolom.groepTotaal != TDataSet::agNone);
      voet_ = voet_ || (link.PrintFooter && kolom.totaal != TDataSet::agNone);
      kolommen_.append(kolom);
    }
    // Shares of the text width, so the table fills the page whatever the screen widths add up to:
    // widths of 150 and 50 become 75 and 25 percent.
    for (rKolom& k : kolommen_)
      k.procent = 100.0 * k.breedte / std::max(1.0, totaal);

    const rGridPagina& p = link.Page;
    pagina_.given = true;
    pagina_.paperWidth = Twips(p.PaperWidth);
    pagina_.paperHeight = Twips(p.PaperHeight);
    pagina_.landscape = p.Landscape;
    pagina_.marginLeft = Twips(p.MarginLeft);
    pagina_.marginRight = Twips(p.MarginRight);
    pagina_.marginTop = Twips(p.MarginTop);
    pagina_.marginBottom = Twips(p.MarginBottom);
    pagina_.headerY = Twips(p.Header);
    pagina_.footerY = Twips(p.Footer);

    font_ = QFont();
    font_.setPointSizeF(link.FontSize);
    vet_ = font_;
    vet_.setBold(true);
    titelFont_ = vet_;
    titelFont_.setPointSizeF(link.FontSize + 2);
    // Taken once for the whole print, so that all pages show the same time and the text written is
    // the one KopVoetMaken measured.
    moment_ = DateTimeText(QDateTime::currentDateTime());

    // The page's text width first (the header and footer push the text
    // down, not sideways), then the header and footer in it.
    TRichDocument leeg;
    leeg.PageSetup() = pagina_;
    breedte_ = TRichPrint::Tekstvlak(leeg, device_).width();
    KopVoetMaken(leeg);
    // Measured again now that leeg carries its header and footer, because they take height from
    // the text; Ruimte divides this height into lines.
    vlak_ = TRichPrint::Tekstvlak(leeg, device_);
    breedte_ = vlak_.width();

    const bool titel = !link.ReportTitle.isEmpty() && link.TitleMode != tGridTitel::gtNone;
    eersteTitel_ = titel;
    verdereTitel_ = titel && link.TitleMode == tGridTitel::gtEveryPage;
    // Measuring lays out several trial pages, so the later pages get a measurement of their own
    // only when the title stands on the first page alone.
    eersteRuimte_ = Ruimte(eersteTitel_);
    verdereRuimte_ = eersteTitel_ == verdereTitel_ ? eersteRuimte_ : Ruimte(verdereTitel_);
  }

  // The lines of the rows: a pass that only counts.
  qint64 Tellen() {
    // Must count each line that Tekenen places: group captions, rows, group footers and the
    // closing footer. Two groups of three rows with both kinds of footer make 2 + 6 + 2 + 1 = 11
    // lines.
    qint64 regels = 0;
    TGridWandeling w;
    w.groepBegin = [&](int, const QString&) {
      ++regels;
      return true;
    };
    w.groepEinde = [&](int) {
      if (groepVoeten_)
        ++regels;
      return true;
    };
    w.rij = [&](const TDbRow&) {
      ++regels;
      return true;
    };
    // Without groups each row is one line, so no walk over the rows is needed here.
    if (!view_.Grouped()) {
      // Ungrouped, the engine counts.
      regels = ds_->CountUpTo(std::numeric_limits<qint64>::max());
    } else {
      ElkeRij(view_, w);
    }
    return regels + (voet_ ? 1 : 0);
  }

  // Rounds up for the pages after the first. With room for 40 lines on the first page and 45 on
  // the others, 100 lines give 1 + (60 + 44) / 45 = 3 pages. No lines still give one page, for the
  // captions.
  int Paginas(qint64 regels) const {
    if (regels <= eersteRuimte_)
      return 1;
    return static_cast<int>(1 + (regels - eersteRuimte_ + verdereRuimte_ - 1) / verdereRuimte_);
  }

  // Draws the pages van to tot (1 is the first) of the totaal pages; the
  // pages drawn, or -1 with the reason. The lines of the pages before van
  // are only counted, and the walk stops after page tot.
  int Tekenen(int totaal, int van, int tot, QString* fout) {
    grootsteDeel_ = 0;
    van = std::max(1, van);
    TRichPrint print;
    // The total must be known before the first page is drawn, since a header or footer may print
    // it on each page; that is why PrintTo counts first.
    print.PaginaTotaal = totaal;
    print.EerstePagina = van;
    if (!print.Beginnen(pagina_, device_, fout))
      return -1;
    std::unique_ptr<TRichDocument> deel;
    int inDeel = 0;
    int pagina = 0;  // the pages of the report made so far, drawn or passed
    QList<rRegel> regels;
    // Counts the lines of pages that are passed over as well, for which regels stays empty; the
    // size of regels can therefore not replace it.
    qint64 opPagina = 0;
    // Both end the walk early through a callback that returns false. klaar says that the last page
    // asked for was reached, mislukt that drawing failed, and the checks after the walk need the
    // difference.
    bool mislukt = false, klaar = false;
    // Sends the gathered pages to the device and frees their document, so that no more than one
    // part is in memory at a time. Without pages waiting it does nothing and succeeds.
    const auto deelAf = [&] {
      if (!deel)
        return true;
      const int n = print.Verder(*deel, fout);
      grootsteDeel_ = std::max(grootsteDeel_, n);
      deel.reset();
      inDeel = 0;
      mislukt = n < 0;
      // A long report keeps the windows drawn, without taking the user's
      // input while the grid is walked.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      return !mislukt;
    };
    // Closes the current page: it is added to the part when it lies in the range and is merely
    // counted otherwise. False stops the walk, after a failure or after page tot.
    const auto paginaAf = [&] {
      ++pagina;
      if (pagina >= van) {
        if (!deel) {
          deel = NieuwDocument();
          inDeel = 0;
        }
        QTextCursor c(&deel->Doc());
        c.movePosition(QTextCursor::End);
        // The page break depends on the place within the part, but the title on the page's number
        // in the whole report.
        PaginaToevoegen(c, inDeel == 0, pagina == 1 ? eersteTitel_ : verdereTitel_, regels);
        ++inDeel;
      }
      regels.clear();
      opPagina = 0;
      if (inDeel >= kPaginasPerDeel && !deelAf())
        return false;
      // The pages still waiting in deel are not lost by stopping here; the last deelAf after the
      // walk draws them.
      if (pagina >= tot) {
        klaar = true;
        return false;
      }
      return true;
    };
    // Room for one more line: a new page when this one is full; false to
    // stop the walk.
    const auto ruimteMaken = [&] {
      // A full page is closed when the next line arrives and not when its last line is placed, so
      // a report that exactly fills its last page gets no empty page after it.
      const qint64 ruimte = pagina == 0 ? eersteRuimte_ : verdereRuimte_;
      return opPagina < ruimte || paginaAf();
    };
    // A page passed keeps no lines.
    const auto bewaard = [&] { return pagina + 1 >= van; };
    const auto plaatsen = [&](rRegel r) {
      ++opPagina;
      if (bewaard())
        regels.append(std::move(r));
    };
    // The way in for lines whose text is ready. Room is made first, because that may start a new
    // page and so decide whether the line is kept.
    const auto regel = [&](rRegel r) {
      if (!ruimteMaken())
        return false;
      plaatsen(std::move(r));
      return true;
    };
    QList<QList<rTotaal>> open;  // the totals of each open group level
    // The totals of the closing footer; they run over all rows and are never reset by a group.
    QList<rTotaal> eind = Totalen(false);
    const auto telRij = [&](const TDbRow& rij) {
      for (QList<rTotaal>& niveau : open)
        for (int k = 0; k < kolommen_.size(); ++k)
          niveau[k].Tel(*kolommen_.at(k).field, rij[static_cast<size_t>(kolommen_.at(k).veld)]);
      for (int k = 0; k < kolommen_.size(); ++k)
        eind[k].Tel(*kolommen_.at(k).field, rij[static_cast<size_t>(kolommen_.at(k).veld)]);
    };
    TGridWandeling w;
    w.groepBegin = [&](int niveau, const QString& kop) {
      // Levels from this depth down belong to earlier groups and go first, so that the new totals
      // land at index niveau and rows are not added to a group that has ended.
      while (open.size() > niveau)
        open.removeLast();
      open.append(Totalen(true));
      return regel({tRegel::rGroep, niveau, {kop}});
    };
    w.groepEinde = [&](int niveau) {
      // The level is taken off even when no group footers are printed; otherwise later rows would
      // go on counting in a closed group.
      QList<rTotaal> totalen = open.isEmpty() ? Totalen(true) : open.takeLast();
      if (!groepVoeten_)
        return true;
      return regel({tRegel::rGroepVoet, niveau, TotaalCellen(totalen)});
    };
    w.rij = [&](const TDbRow& rij) {
      // The totals count every row; the texts only of the pages drawn.
      telRij(rij);
      // Has to come before bewaard is asked: it may close the page, and the row then belongs to
      // the next one, perhaps the first page to be drawn. On pages passed over the cell texts are
      // not made, which saves the formatting.
      if (!ruimteMaken())
        return false;
      QStringList cellen;
      if (bewaard())
        for (const rKolom& k : kolommen_)
          cellen << Tekst(k, rij[static_cast<size_t>(k.veld)]);
      plaatsen({tRegel::rRij, 0, cellen});
      return true;
    };
    // A walk that was cut short is still good when klaar shows that page tot was reached.
    bool goed = ElkeRij(view_, w) || klaar;
    goed = goed && !mislukt;
    // Only a walk that ran to its end has complete totals. The footer is a line like the others
    // and may itself need a new page.
    if (goed && !klaar && voet_)
      goed = regel({tRegel::rVoet, 0, TotaalCellen(eind)}) || klaar;
    // The last page, also of a grid without rows (its captions).
    if (goed && !klaar && (opPagina > 0 || pagina == 0))
      goed = paginaAf() || klaar;
    // Draws the last part, which usually holds fewer than kPaginasPerDeel pages.
    goed = goed && !mislukt && deelAf();
    const int getekend = print.Getekend();
    // Also reached after a failure in the walk, so that the print begun above is ended in that
    // case too.
    print.Beeindigen();
    if (!goed) {
      if (fout && fout->isEmpty())
        *fout = QStringLiteral("The pages could not be drawn");
      return -1;
    }
    return getekend;
  }

 private:
  struct rKolom {
    // The place of the column's value in a TDbRow.
    int veld = 0;
    const TField* field = nullptr;
    QString kop;
    bool rechts = false;
    QString formaat;
    TDataSet::tAggregate groepTotaal = TDataSet::agNone;
    TDataSet::tAggregate totaal = TDataSet::agNone;
    int breedte = 100;
    // The share of the text width, from which both the table and the shortening of texts work.
    double procent = 0;
  };

  // One total for each column, also for those without one, so that index k means the same column
  // here and in kolommen_.
  QList<rTotaal> Totalen(bool groep) const {
    QList<rTotaal> t;
    for (const rKolom& k : kolommen_) {
      rTotaal r;
      r.soort = groep ? k.groepTotaal : k.totaal;
      t.append(r);
    }
    return t;
  }

  // A column without a total gives an empty cell, which keeps the others under their own captions.
  // The kind of total goes along because Tekst prints a count differently.
  QStringList TotaalCellen(const QList<rTotaal>& totalen) const {
    QStringList cellen;
    for (int k = 0; k < kolommen_.size(); ++k)
      cellen << (totalen.at(k).soort == TDataSet::agNone
                     ? QString()
                     : Tekst(kolommen_.at(k), totalen.at(k).Waarde(*kolommen_.at(k).field), totalen.at(k).soort));
    return cellen;
  }

  // A value as the column prints it: in its number pattern when it has one,
  // else as the grid shows it.
  QString Tekst(const rKolom& k, const TDbValue& v, TDataSet::tAggregate totaal = TDataSet::agNone) const {
    if (v.IsNull())
      return QString();
    // A count is a number of rows and not a value of the column, so the column's pattern is passed
    // over: twelve rows print as 12 even where amounts show two decimals.
    if (totaal == TDataSet::agCount)
      return QLocale().toString(v.ToInt64());
    if (!k.formaat.isEmpty() && (v.Kind() == TDbValue::vkDecimal || v.Kind() == TDbValue::vkInt))
      return FormatFloat(k.formaat, Currency::FromRaw(v.ToDecimalRaw()), instellingen_);
    if (!k.formaat.isEmpty() && v.Kind() == TDbValue::vkFloat)
      return FormatFloat(k.formaat, v.ToDouble(), instellingen_);
    return TDataSetModel::DisplayText(*k.field, v);
  }

  // Each part of the print is a document of its own and needs the same page set-up, font, header
  // and footer, or pages would change in form where a new part begins.
  std::unique_ptr<TRichDocument> NieuwDocument() const {
    auto doc = std::make_unique<TRichDocument>();
    doc->PageSetup() = pagina_;
    doc->Doc().setDefaultFont(font_);
    // Indexed by tHeaderFooter; KopVoetMaken fills a place only when its header or footer has
    // text.
    for (int k = 0; k < 4; ++k)
      if (kopVoet_[k])
        KopVoetKopieren(*kopVoet_[k], doc->MakeHeaderFooter(static_cast<tHeaderFooter>(k)));
    return doc;
  }

  // Works on a copy, so the original stays in kopVoet_ for the parts that follow.
  static void KopVoetKopieren(const TRichDocument& van, TRichDocument& naar) {
    naar.Doc().setDefaultFont(van.Doc().defaultFont());
    std::unique_ptr<QTextDocument> kopie = van.CloneText();
    TRichDocument::CopyText(*kopie, naar.Doc());
  }

  // The padding in the device's own dots: at 1200 dots per inch the 2 units become 2 * 1200 / 96 =
  // 25.
  double CelRuimte() const { return kCelRuimte * device_.logicalDpiX() / 96.0; }

  // Shortens a text that is too wide with an ellipsis instead of letting it wrap. Ruimte counts on
  // lines of equal height, and a wrapped cell would push the end of the page onto the next sheet.
  // The padding on both sides and two spare dots are taken off first.
  QString Passend(const QString& tekst, const QFont& font, double breedte) const {
    const QFontMetricsF fm(font, &device_);
    return fm.elidedText(tekst, Qt::ElideRight, std::max(1.0, breedte - 2 * CelRuimte() - 2));
  }

  // One page: the title (or a line of the smallest height, after the page
  // break), then a table of the captions and the lines.
  void PaginaToevoegen(QTextCursor& c, bool eersteInDocument, bool titel, const QList<rRegel>& regels) const {
    QTextBlockFormat blok;
    if (!eersteInDocument)
      blok.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextCharFormat kop;
    if (titel) {
      kop.setFont(titelFont_);
      blok.setBottomMargin(4);
    } else {
      QFont klein = font_;
      klein.setPointSizeF(1);
      kop.setFont(klein);
    }
    // A new document already holds one empty block. The first page uses that one, as an inserted
    // block would leave an empty line above it; later pages need a new block to carry the page
    // break.
    if (eersteInDocument) {
      c.setBlockFormat(blok);
      c.setBlockCharFormat(kop);
    } else {
      c.insertBlock(blok, kop);
    }
    if (titel)
      c.insertText(link_.ReportTitle, kop);

    // insertTable makes no table without columns, so a view that shows none still gets one.
    const int kolommen = std::max<int>(1, static_cast<int>(kolommen_.size()));
    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setCellSpacing(0);
    tf.setCellPadding(kCelRuimte);
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QList<QTextLength> breedtes;
    for (const rKolom& k : kolommen_)
      breedtes << QTextLength(QTextLength::PercentageLength, k.procent);
    if (!breedtes.isEmpty())
      tf.setColumnWidthConstraints(breedtes);
    // Row 0 holds the captions, which is why line r is written to table row r + 1.
    QTextTable* tabel = c.insertTable(1 + static_cast<int>(regels.size()), kolommen, tf);
    QTextCharFormat gewoon;
    gewoon.setFont(font_);
    QTextCharFormat vet;
    vet.setFont(vet_);
    // Writes one cell. breedte is the room in the device's dots, to which the text is shortened,
    // while inspringen is a margin in the document's units.
    const auto cel = [&](int rij, int kol, const QString& tekst, const QTextCharFormat& fmt, bool rechts,
                         double breedte, int inspringen = 0) {
      QTextCursor cc = tabel->cellAt(rij, kol).firstCursorPosition();
      QTextBlockFormat bf;
      bf.setAlignment(rechts ? Qt::AlignRight : Qt::AlignLeft);
      if (inspringen > 0)
        bf.setLeftMargin(inspringen);
      cc.setBlockFormat(bf);
      cc.insertText(Passend(tekst, fmt.font(), breedte), fmt);
    };
    const auto breedteVan = [&](int k) { return breedte_ * kolommen_.at(k).procent / 100.0; };
    for (int k = 0; k < kolommen_.size(); ++k)
      cel(0, k, kolommen_.at(k).kop, vet, kolommen_.at(k).rechts, breedteVan(k));
    QTextTableCellFormat grijs;
    grijs.setBackground(QColor(0xD9, 0xD9, 0xD9));
    for (int r = 0; r < regels.size(); ++r) {
      const rRegel& regel = regels.at(r);
      const int rij = r + 1;
      if (regel.soort == tRegel::rGroep) {
        tabel->mergeCells(rij, 0, 1, kolommen);
        // 12 units for each level. The room for the text shrinks by the same distance in dots:
        // level 2 is 24 units, which is 150 dots at 600 dots per inch.
        const int inspringen = 12 * regel.niveau;
        cel(rij, 0, regel.cellen.value(0), vet, false, breedte_ - inspringen * device_.logicalDpiX() / 96.0,
            inspringen);
        if (link_.Shading)
          tabel->cellAt(rij, 0).setFormat(grijs);
        continue;
      }
      const QTextCharFormat& fmt = regel.soort == tRegel::rRij ? gewoon : vet;
      for (int k = 0; k < kolommen_.size(); ++k)
        cel(rij, k, regel.cellen.value(k), fmt, kolommen_.at(k).rechts, breedteVan(k));
    }
    c.movePosition(QTextCursor::End);
  }

  // The lines a page holds below its title (or its smallest line), its
  // captions included in the table: measured on the device by laying out
  // one page of the link's own form.
  qint64 Ruimte(bool titel) const {
    const double hoogte = vlak_.height();
    // The height of a trial page with n rows. It is built by PaginaToevoegen, the same method that
    // draws the real pages, so a change of form there is measured along. The columns, the fonts
    // and breedte_ must be set by then.
    const auto meet = [&](int n) {
      TRichDocument doc;
      doc.PageSetup() = pagina_;
      doc.Doc().setDefaultFont(font_);
      QList<rRegel> regels;
      for (int i = 0; i < n; ++i)
        regels.append({tRegel::rRij, 0, QStringList(kolommen_.size(), QStringLiteral("Wg"))});
      QTextCursor c(&doc.Doc());
      PaginaToevoegen(c, true, titel, regels);
      return TRichPrint::TekstHoogte(doc, device_, breedte_);
    };
    // The second row adds exactly one line's height, and what is left of the first measurement is
    // the fixed part with title and captions. With 90 and 110 dots a line is 20 and the fixed part
    // 70, so a height of 1070 holds (1070 - 70) / 20 = 50 lines.
    const double een = meet(1), twee = meet(2);
    const double regel = std::max(1.0, twee - een);
    // At least 1, even on paper too small for it: Paginas divides by this number, and a page must
    // take a line for the walk to get on.
    qint64 n = std::max<qint64>(1, static_cast<qint64>(std::floor((hoogte - (een - regel)) / regel)));
    // Measured again at that size: a line less until it fits.
    while (n > 1 && meet(static_cast<int>(n)) > hoogte)
      --n;
    return n;
  }

  // One of the three parts of a header or footer with its fields: the date
  // and time printed as text, page numbers as the page fields the printing
  // fills in.
  void DeelSchrijven(QTextCursor& c, const QString& tekst, const QTextCharFormat& fmt) const {
    QString rest = tekst;
    rest.replace(QLatin1String(kGridVeldDatumTijd), moment_);
    // The "1" only holds the place; the PageField property marks it as a page field, in the font
    // of the text around it.
    const auto veld = [&](tPageField soort) {
      QTextCharFormat f = fmt;
      f.setProperty(RichProp::PageField, static_cast<int>(soort));
      c.insertText(QStringLiteral("1"), f);
    };
    while (!rest.isEmpty()) {
      const qsizetype van = rest.indexOf(QLatin1String(kGridVeldPaginaVan));
      const qsizetype pag = rest.indexOf(QLatin1String(kGridVeldPagina));
      const qsizetype tot = rest.indexOf(QLatin1String(kGridVeldPaginas));
      // Looks for the field that comes first in the rest. The text before it is written, then the
      // field, and the loop goes on behind it until no field is left.
      qsizetype eerste = -1;
      for (qsizetype p : {van, pag, tot})
        if (p >= 0 && (eerste < 0 || p < eerste))
          eerste = p;
      if (eerste < 0) {
        c.insertText(rest, fmt);
        break;
      }
      c.insertText(rest.left(eerste), fmt);
      // When two fields begin at the same position, the order of these tests decides, and this one
      // goes first.
      if (eerste == van) {
        // "Pagina @@1 van @@2" in the user's language, its two places the
        // page fields.
        const QString zin = T("Pagina @@1 van @@2");
        const qsizetype een = zin.indexOf(QLatin1String("@@1")), twee = zin.indexOf(QLatin1String("@@2"));
        // A translation that lacks one of the two places, or has them in reverse order, falls back
        // to the page, a slash and the total. The 3 below is the length of "@@1".
        if (een >= 0 && twee > een) {
          c.insertText(zin.left(een), fmt);
          veld(tPageField::pfPage);
          c.insertText(zin.mid(een + 3, twee - een - 3), fmt);
          veld(tPageField::pfNumPages);
          c.insertText(zin.mid(twee + 3), fmt);
        } else {
          veld(tPageField::pfPage);
          c.insertText(QStringLiteral(" / "), fmt);
          veld(tPageField::pfNumPages);
        }
        rest = rest.mid(eerste + qsizetype(qstrlen(kGridVeldPaginaVan)));
      } else if (eerste == pag) {
        veld(tPageField::pfPage);
        rest = rest.mid(eerste + qsizetype(qstrlen(kGridVeldPagina)));
      } else {
        veld(tPageField::pfNumPages);
        rest = rest.mid(eerste + qsizetype(qstrlen(kGridVeldPaginas)));
      }
    }
  }

  // The header and footer: a row of three parts, left, centre and right,
  // each as wide as its text needs when the thirds do not hold it.
  void KopVoetMaken(TRichDocument& doel) {
    const QString* delen[2] = {link_.PageHeader, link_.PageFooter};
    for (int kv = 0; kv < 2; ++kv) {
      const QString* d = delen[kv];
      // Without any text no header or footer is made, and the rows get its height.
      if (d[0].isEmpty() && d[1].isEmpty() && d[2].isEmpty())
        continue;
      const tHeaderFooter soort = kv == 0 ? tHeaderFooter::hfHeader : tHeaderFooter::hfFooter;
      auto deel = std::make_unique<TRichDocument>();
      deel->Doc().setDefaultFont(font_);
      const QFontMetricsF fm(font_, &device_);
      double nodig[3];
      for (int i = 0; i < 3; ++i) {
        // A sample of the widest text expected: 8888 stands in for each page number, so that
        // numbers of up to four digits fit the measured width.
        QString voorbeeld = d[i];
        voorbeeld.replace(QLatin1String(kGridVeldDatumTijd), moment_);
        voorbeeld.replace(QLatin1String(kGridVeldPaginaVan), T("Pagina @@1 van @@2")
                                                                 .replace(QLatin1String("@@1"), QStringLiteral("8888"))
                                                                 .replace(QLatin1String("@@2"), QStringLiteral("8888")));
        voorbeeld.replace(QLatin1String(kGridVeldPagina), QStringLiteral("8888"));
        voorbeeld.replace(QLatin1String(kGridVeldPaginas), QStringLiteral("8888"));
        nodig[i] = voorbeeld.isEmpty() ? 0 : fm.horizontalAdvance(voorbeeld) + 2 * CelRuimte() + 4;
      }
      double procent[3] = {100.0 / 3, 100.0 / 3, 100.0 / 3};
      const double derde = breedte_ / 3;
      if (nodig[0] > derde || nodig[1] > derde || nodig[2] > derde) {
        // The centre keeps its third if the sides leave that much, but gets at least what it
        // needs; the sides share the rest by need. On a width of 900 with needs of 100, 200 and
        // 450, the centre keeps 300 and the sides divide 600 into about 109 and 491.
        const double midden = std::min(breedte_, std::max(nodig[1], std::min(derde, breedte_ - nodig[0] - nodig[2])));
        const double rest = std::max(0.0, breedte_ - midden);
        const double zijden = std::max(1.0, nodig[0] + nodig[2]);
        procent[1] = 100 * midden / breedte_;
        procent[0] = nodig[0] + nodig[2] > 0 ? 100 * rest * nodig[0] / zijden / breedte_ : 100 * rest / 2 / breedte_;
        procent[2] = std::max(0.0, 100 - procent[0] - procent[1]);
      }
      QTextTableFormat tf;
      tf.setBorder(0);
      tf.setCellSpacing(0);
      tf.setCellPadding(kCelRuimte);
      tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
      tf.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, procent[0]),
                                    QTextLength(QTextLength::PercentageLength, procent[1]),
                                    QTextLength(QTextLength::PercentageLength, procent[2])});
      QTextCursor c(&deel->Doc());
      // The document's own empty block stays above the table; at one point high it takes hardly
      // any room from the page.
      QTextCharFormat klein;
      QFont kleinFont = font_;
      kleinFont.setPointSizeF(1);
      klein.setFont(kleinFont);
      c.setBlockCharFormat(klein);
      QTextTable* tabel = c.insertTable(1, 3, tf);
      QTextCharFormat fmt;
      fmt.setFont(font_);
      const Qt::Alignment uitlijning[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
      for (int i = 0; i < 3; ++i) {
        QTextCursor cc = tabel->cellAt(0, i).firstCursorPosition();
        QTextBlockFormat bf;
        bf.setAlignment(uitlijning[i]);
        cc.setBlockFormat(bf);
        DeelSchrijven(cc, d[i], fmt);
      }
      // The copy in doel lets the constructor measure the text area with it; the original is kept
      // for NieuwDocument.
      KopVoetKopieren(*deel, doel.MakeHeaderFooter(soort));
      kopVoet_[static_cast<int>(soort)] = std::move(deel);
    }
  }

  // The link, the view and the device are held by reference and must outlive this object, which
  // PageCount and PrintTo ensure by keeping it a local variable.
  const TGridPrintLink& link_;
  TcxGridDBTableView& view_;
  QPagedPaintDevice& device_;
  TFormatSettings instellingen_;
  TDataSet* ds_ = nullptr;
  QList<rKolom> kolommen_;
  bool groepVoeten_ = false;
  bool voet_ = false;
  rPageSetup pagina_;
  QFont font_, vet_, titelFont_;
  QString moment_;
  std::unique_ptr<TRichDocument> kopVoet_[4];
  QRectF vlak_;
  // The width of the text area in the device's dots, the same measure the font metrics use.
  double breedte_ = 1;
  bool eersteTitel_ = false, verdereTitel_ = false;
  qint64 eersteRuimte_ = 1, verdereRuimte_ = 1;

 public:
  // The highest page count a single call of Verder returned; PrintTo copies it to the link.
  int grootsteDeel_ = 0;
};

TGridPrintLink::TGridPrintLink(const QString& name) : Name(name) {}

TGridPrintLink::~TGridPrintLink() = default;

// Field names are kept in lower case, so that they match whatever their spelling. An empty pattern
// takes the entry away, and the column prints again as the grid shows it.
void TGridPrintLink::SetDisplayFormat(const QString& field, const QString& pattern) {
  if (pattern.isEmpty())
    formats_.remove(field.toLower());
  else
    formats_.insert(field.toLower(), pattern);
}

QString TGridPrintLink::DisplayFormat(const QString& field) const {
  return formats_.value(field.toLower());
}

QString TGridPrintLink::DateTimeText(const QDateTime& moment) {
  const TFormatSettings s = UserFormatSettings();
  return FormatDateTime(s.ShortDateFormat + QLatin1Char(' ') + s.LongTimeFormat, moment, s);
}

// 0 means that there is no open dataset; an open one without rows gives 1, the page with the
// captions. A grouped view is walked completely for this.
int TGridPrintLink::PageCount(QPagedPaintDevice& device) {
  if (!Component || !Component->DataSet() || !Component->DataSet()->Active())
    return 0;
  TOpmaak opmaak(*this, *Component, device);
  return opmaak.Paginas(opmaak.Tellen());
}

int TGridPrintLink::PrintTo(QPagedPaintDevice& device, QString* error, int fromPage, int toPage) {
  // Cleared first, so that a call that fails before counting does not leave the total of an
  // earlier print.
  paginasGeteld_ = 0;
  if (!Component || !Component->DataSet() || !Component->DataSet()->Active()) {
    if (error)
      *error = QStringLiteral("the grid shows no open dataset");
    return -1;
  }
  TOpmaak opmaak(*this, *Component, device);
  paginasGeteld_ = opmaak.Paginas(opmaak.Tellen());
  // The range is brought within the report: of 12 pages, 11 to 20 becomes 11 to 12, and a start
  // past the end becomes the last page. A toPage of 0 or less means up to the last page.
  const int van = std::clamp(fromPage, 1, paginasGeteld_);
  const int tot = toPage <= 0 ? paginasGeteld_ : std::clamp(toPage, van, paginasGeteld_);
  const int paginas = opmaak.Tekenen(paginasGeteld_, van, tot, error);
  grootsteDeel_ = opmaak.grootsteDeel_;
  return paginas;
}

namespace {

// The page set-up in Qt's terms for the printer and its dialogs. QMarginsF takes its values in the
// order left, top, right, bottom.
QPageLayout PaginaOpmaak(const rGridPagina& p) {
  const QPageSize papier = p.PaperCode == kPapierA4
                               ? QPageSize(QPageSize::A4)
                               : QPageSize(QSizeF(p.PaperWidth, p.PaperHeight), QPageSize::Millimeter);
  return QPageLayout(papier, p.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(p.MarginLeft, p.MarginTop, p.MarginRight, p.MarginBottom), QPageLayout::Millimeter);
}

}  // namespace

// True only when the pages were drawn without an error. Cancelling the dialog gives false without
// a message, while a missing printer or a failure is told to the user here.
bool TGridPrintLink::Print() {
  const QString titel = PrintTitle.isEmpty() ? ReportTitle : PrintTitle;
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    ShowMessageDialog(titel, 32790, QString(), QString(), kMsgWaarschuwing);
    return false;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(titel);
  printer.setPageLayout(PaginaOpmaak(Page));
  QPrintDialog dialoog(&printer);
  dialoog.setObjectName(QStringLiteral("PrintDialog"));
  // The choice of a page range is switched off, because the call of PrintTo below passes no range.
  dialoog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  if (Presenter().ShowModalForm(dialoog) != QDialog::Accepted)
    return false;
  QString fout;
  int paginas = -1;
  {
    // In a block of its own, so that the busy cursor is gone before a message can appear.
    TBusyCursor bezig;
    paginas = PrintTo(printer, &fout);
  }
  // The printer's state is asked as well, since it can report an error that the page count does
  // not show. Without a reason in fout the message names the printer.
  if (paginas < 0 || printer.printerState() == QPrinter::Error) {
    ShowMessageDialog(titel, 32791, titel, fout.isEmpty() ? printer.printerName() : fout, kMsgWaarschuwing);
    return false;
  }
  return true;
}

void TGridPrintLink::Preview() {
  const QString titel = PrintTitle.isEmpty() ? ReportTitle : PrintTitle;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(titel);
  printer.setPageLayout(PaginaOpmaak(Page));
  QPrintPreviewDialog dialoog(&printer);
  dialoog.setObjectName(QStringLiteral("PrintPreviewDialog"));
  dialoog.setWindowTitle(titel);
  // The preview keeps every page it shows as a picture: it shows a window
  // of kVoorbeeldPaginas pages, moved by two buttons of its tool bar, so
  // that a report of a million rows previews in bounded memory. Printing
  // from it prints every page.
  int eerste = 1, totaal = 0;
  auto* vorige = new QAction(T("Vorige pagina's"), &dialoog);
  vorige->setObjectName(QStringLiteral("ActionVorigePaginas"));
  auto* volgende = new QAction(T("Volgende pagina's"), &dialoog);
  volgende->setObjectName(QStringLiteral("ActionVolgendePaginas"));
  // The buttons go into the dialog's own tool bar; should it have none, the preview still opens
  // with its first pages.
  if (auto* balk = dialoog.findChild<QToolBar*>()) {
    balk->addSeparator();
    balk->addAction(vorige);
    balk->addAction(volgende);
  }
  auto* beeld = dialoog.findChild<QPrintPreviewWidget*>();
  // updatePreview makes the dialog send paintRequested again, and the handler below then draws the
  // window that starts at eerste.
  QObject::connect(vorige, &QAction::triggered, &dialoog, [&] {
    eerste = std::max(1, eerste - kVoorbeeldPaginas);
    if (beeld)
      beeld->updatePreview();
  });
  QObject::connect(volgende, &QAction::triggered, &dialoog, [&] {
    // Moves on only when the next window has a page to show. With a window of 10 and 25 pages,
    // eerste goes 1, 11, 21 and stays there, because 31 is past the end.
    if (eerste + kVoorbeeldPaginas <= totaal)
      eerste += kVoorbeeldPaginas;
    if (beeld)
      beeld->updatePreview();
  });
  QObject::connect(&dialoog, &QPrintPreviewDialog::paintRequested, &dialoog, [&](QPrinter* p) {
    // The paper and margins as the preview's page set-up has them now: the
    // user may have changed them there.
    const QPageLayout gezien = p->pageLayout();
    // Goes into Page, because PrintTo lays out the text by Page and not by the printer's own
    // layout. The values stay in the link after the preview closes.
    const QSizeF maat = gezien.pageSize().size(QPageSize::Millimeter);
    if (gezien.pageSize().id() == QPageSize::A4)
      Page.SetA4();
    else
      Page.SetCustom(maat.width(), maat.height());
    Page.Landscape = gezien.orientation() == QPageLayout::Landscape;
    const QMarginsF m = gezien.margins(QPageLayout::Millimeter);
    Page.MarginLeft = m.left();
    Page.MarginTop = m.top();
    Page.MarginRight = m.right();
    Page.MarginBottom = m.bottom();
    // The preview draws into pictures; a printer chosen from it prints.
    const bool voorbeeld = p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Picture;
    QString fout;
    int getekend = 0;
    {
      TBusyCursor bezig;
      getekend = voorbeeld ? PrintTo(*p, &fout, eerste, eerste + kVoorbeeldPaginas - 1) : PrintTo(*p, &fout);
    }
    if (voorbeeld) {
      // Known only after PrintTo has counted, and counted anew at each drawing, since other
      // margins give another number of pages.
      totaal = paginasGeteld_;
      // Fewer pages after a change of margins: the last window.
      if (eerste > totaal && totaal > 0)
        eerste = 1 + (totaal - 1) / kVoorbeeldPaginas * kVoorbeeldPaginas;
      // The buttons follow the new total, so neither can be pressed when there is no window on its
      // side.
      vorige->setEnabled(eerste > 1);
      volgende->setEnabled(eerste + kVoorbeeldPaginas <= totaal);
      if (getekend > 0)
        dialoog.setWindowTitle(QStringLiteral("%1 (%2-%3 / %4)")
                                   .arg(titel)
                                   .arg(eerste)
                                   .arg(eerste + getekend - 1)
                                   .arg(totaal));
    }
    if (getekend < 0)
      ShowMessageDialog(titel, 32791, titel, fout, kMsgWaarschuwing);
    // The page set-up the user sees keeps its margins.
    p->setPageLayout(gezien);
  });
  Presenter().ShowModalForm(dialoog);
}

TComponentPrinter::TComponentPrinter() = default;

TComponentPrinter::~TComponentPrinter() = default;

// A name that exists already, in whatever case, gives back its link with the settings it has. The
// printer owns the links; the list holds shared pointers, so a pointer handed out stays valid when
// more links are added.
TGridPrintLink* TComponentPrinter::AddLink(const QString& name) {
  if (TGridPrintLink* bestaand = Link(name))
    return bestaand;
  links_.append(std::make_shared<TGridPrintLink>(name));
  return links_.last().get();
}

// Null when no link has the name, which the caller must check.
TGridPrintLink* TComponentPrinter::Link(const QString& name) const {
  for (const auto& l : links_)
    if (l->Name.compare(name, Qt::CaseInsensitive) == 0)
      return l.get();
  return nullptr;
}

}  // namespace brevanto
