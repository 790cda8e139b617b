#include "platform/rtf/U_RichPrint.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <functional>
#include <memory>

#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_Rtf.h"

namespace brevanto {

namespace {

struct rPaginaVeld {
  int positie;
  int lengte;
  tPageField soort;
  QTextCharFormat format;
};

QList<rPaginaVeld> PaginaVelden(const QTextDocument& doc) {
  QList<rPaginaVeld> velden;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const tPageField soort = PageFieldOf(f.charFormat());
      if (soort != tPageField::pfNone)
        velden.append({f.position(), f.length(), soort, f.charFormat()});
    }
  return velden;
}

// Puts each field's number in place of its last value; `paginaVan` gives the
// page a field stands on.
void VeldenVullen(QTextDocument& doc, const QList<rPaginaVeld>& velden, const std::function<int(int)>& paginaVan,
                  int aantal) {
  // From the back, so that the positions before stay valid.
  for (qsizetype i = velden.size() - 1; i >= 0; --i) {
    const rPaginaVeld& v = velden.at(i);
    const int getal = v.soort == tPageField::pfPage ? paginaVan(v.positie) : aantal;
    QTextCursor c(&doc);
    c.setPosition(v.positie);
    c.setPosition(v.positie + v.lengte, QTextCursor::KeepAnchor);
    c.insertText(QString::number(getal), v.format);
  }
}

// A text laid out for the device: the device's resolution for fonts,
// lengths of 96 per inch scaled to it, no margin of the document's own.
// `maat` is the page (a height of -1: one endless page of that width).
std::unique_ptr<QTextDocument> OpmaakKopie(const TRichDocument& bron, QPaintDevice& device, QSizeF maat) {
  // The formats are set on a first copy that has no layout; the content then
  // goes into a document with the device and the page already set, in one
  // insertion, and is laid out once, whole. A format changed on a laid out
  // document, or a page size given after the content, lays a long table out
  // again.
  std::unique_ptr<QTextDocument> doc = bron.CloneText();
  doc->setPageSize(QSizeF(0, 0));
  QTextFrameFormat fmt = doc->rootFrame()->frameFormat();
  fmt.setMargin(0);
  fmt.setPadding(0);
  fmt.setBorder(0);
  doc->rootFrame()->setFrameFormat(fmt);
  // Qt draws the repeated heading rows of a table without a border one
  // page too early as well (at the foot of the page before). An invisible
  // border of one unit lays the table out the same and repeats them right.
  QList<QTextTable*> tabellen;
  std::function<void(QTextFrame*)> zoek = [&](QTextFrame* frame) {
    for (QTextFrame* kind : frame->childFrames()) {
      if (auto* t = qobject_cast<QTextTable*>(kind); t && t->format().headerRowCount() > 0)
        tabellen << t;
      zoek(kind);
    }
  };
  zoek(doc->rootFrame());
  for (QTextTable* t : tabellen) {
    QTextTableFormat tf = t->format();
    if (tf.border() <= 0) {
      tf.setBorderCollapse(false);
      tf.setBorder(1);
      tf.setBorderStyle(QTextFrameFormat::BorderStyle_None);
      t->setFormat(tf);
    }
  }
  std::unique_ptr<QTextDocument> opgemaakt = TRichDocument::NewText();
  opgemaakt->documentLayout()->setPaintDevice(&device);
  opgemaakt->setPageSize(maat);
  TRichDocument::CopyText(*doc, *opgemaakt);
  return opgemaakt;
}

void TekenDeel(QPainter& p, QTextDocument& doc, const QRectF& zicht, QPointF plaats) {
  p.save();
  p.translate(plaats.x(), plaats.y() - zicht.top());
  p.setClipRect(zicht);
  QAbstractTextDocumentLayout::PaintContext ctx;
  ctx.clip = zicht;
  ctx.palette.setColor(QPalette::Text, Qt::black);
  doc.documentLayout()->draw(&p, ctx);
  p.restore();
}

}  // namespace

TRichPrint::TRichPrint() = default;

TRichPrint::~TRichPrint() {
  Beeindigen();
}

QRectF TRichPrint::Tekstvlak(const TRichDocument& doc, QPaintDevice& device) {
  const rPageSetup& ps = doc.PageSetup();
  const double dpiX = device.logicalDpiX(), dpiY = device.logicalDpiY();
  const auto x = [&](int twips) { return twips * dpiX / 1440.0; };
  const auto y = [&](int twips) { return twips * dpiY / 1440.0; };
  const QRectF pagina(0, 0, x(ps.PageWidth()), y(ps.PageHeight()));
  const double breedte = std::max(1.0, pagina.width() - x(ps.marginLeft) - x(ps.marginRight));
  // A header or footer taller than its margin pushes the text away from it,
  // as word processors do, instead of printing over it. The tallest variant
  // decides for every page, so that all pages have one height.
  double boven = y(ps.marginTop), onder = y(ps.marginBottom);
  const double ruimte = y(20);  // a point between header and text
  for (int k = 0; k < 4; ++k) {
    const auto soort = static_cast<tHeaderFooter>(k);
    const TRichDocument* deel = doc.HeaderFooter(soort);
    if (!deel || deel->IsEmpty())
      continue;
    const double hoogte = TekstHoogte(*deel, device, breedte);
    if (soort == tHeaderFooter::hfHeader || soort == tHeaderFooter::hfHeaderFirst)
      boven = std::max(boven, y(ps.headerY) + hoogte + ruimte);
    else
      onder = std::max(onder, y(ps.footerY) + hoogte + ruimte);
  }
  return QRectF(x(ps.marginLeft), boven, breedte, std::max(pagina.height() / 4, pagina.height() - boven - onder));
}

double TRichPrint::TekstHoogte(const TRichDocument& doc, QPaintDevice& device, double breedte) {
  return OpmaakKopie(doc, device, QSizeF(breedte, -1))->size().height();
}

int TRichPrint::Afdrukken(const TRichDocument& doc, QPagedPaintDevice& device, QString* fout) {
  FAfgebroken = false;
  // One document is a job of its own: its pages counted from 1 to its end.
  const int bewaard = PaginaTotaal, bewaardEerste = EerstePagina;
  PaginaTotaal = 0;
  EerstePagina = 1;
  int aantal = -1;
  if (Beginnen(doc.PageSetup(), device, fout))
    aantal = Verder(doc, fout);
  Beeindigen();
  PaginaTotaal = bewaard;
  EerstePagina = bewaardEerste;
  return aantal;
}

bool TRichPrint::Beginnen(const rPageSetup& ps, QPagedPaintDevice& device, QString* fout) {
  Beeindigen();
  FAfgebroken = false;
  FGetekend = 0;
  // The page as the document has it: a turned page is the upright size with
  // the landscape orientation, so that the print system sees a known paper.
  const double breedtePt = ps.PageWidth() / 20.0, hoogtePt = ps.PageHeight() / 20.0;
  const bool liggend = breedtePt > hoogtePt;
  const QPageSize papier(QSizeF(std::min(breedtePt, hoogtePt), std::max(breedtePt, hoogtePt)), QPageSize::Point);
  QPageLayout layout(papier, liggend ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
  layout.setMode(QPageLayout::FullPageMode);
  if (!device.setPageLayout(layout)) {
    if (fout)
      *fout = QStringLiteral("The device does not take a page of %1 x %2 pt").arg(breedtePt).arg(hoogtePt);
    return false;
  }
  auto p = std::make_unique<QPainter>();
  if (!p->begin(&device)) {
    if (fout)
      *fout = QStringLiteral("The device cannot be drawn on");
    return false;
  }
  // Pictures as their pixels are: a smoothed barcode no longer scans.
  p->setRenderHint(QPainter::SmoothPixmapTransform, false);
  FDevice = &device;
  FPainter = std::move(p);
  return true;
}

void TRichPrint::Beeindigen() {
  if (FPainter && FPainter->isActive())
    FPainter->end();
  FPainter.reset();
  FDevice = nullptr;
}

int TRichPrint::Verder(const TRichDocument& doc, QString* fout) {
  if (!FPainter || !FDevice) {
    if (fout)
      *fout = QStringLiteral("No print job was begun");
    return -1;
  }
  QPagedPaintDevice& device = *FDevice;
  QPainter& p = *FPainter;
  const rPageSetup& ps = doc.PageSetup();
  const double dpiY = device.logicalDpiY();
  const auto y = [&](int twips) { return twips * dpiY / 1440.0; };
  const double paginaHoogte = y(ps.PageHeight());
  const QRectF romp = Tekstvlak(doc, device);
  const int eerder = FGetekend + std::max(1, EerstePagina) - 1;

  std::unique_ptr<QTextDocument> tekst = OpmaakKopie(doc, device, romp.size());
  int aantal = std::max(1, tekst->pageCount());
  const auto totaal = [&] { return PaginaTotaal > 0 ? PaginaTotaal : aantal; };

  // Page fields in the text itself: the page each stands on after a first
  // layout. Filling them in can move a line; the count is taken again.
  const QList<rPaginaVeld> velden = PaginaVelden(*tekst);
  if (!velden.isEmpty()) {
    QAbstractTextDocumentLayout* opmaak = tekst->documentLayout();
    const auto paginaVan = [&](int positie) {
      const QTextBlock b = tekst->findBlock(positie);
      double top = opmaak->blockBoundingRect(b).top();
      if (const QTextLayout* l = b.layout()) {
        const QTextLine regel = l->lineForTextPosition(positie - b.position());
        if (regel.isValid())
          top += regel.y();
      }
      return eerder + static_cast<int>(top / romp.height()) + 1;
    };
    VeldenVullen(*tekst, velden, paginaVan, totaal());
    aantal = std::max(1, tekst->pageCount());
  }

  const auto stoppen = [&](const QString& reden) {
    if (auto* printer = dynamic_cast<QPrinter*>(&device); printer && FAfgebroken)
      printer->abort();
    Beeindigen();
    if (fout)
      *fout = reden;
    return -1;
  };
  for (int i = 0; i < aantal; ++i) {
    const int nummer = eerder + i + 1;
    if (OpPagina && !OpPagina(nummer, totaal())) {
      FAfgebroken = true;
      return stoppen(QStringLiteral("Stopped at page %1 of %2").arg(nummer).arg(totaal()));
    }
    if (FGetekend > 0 && !device.newPage())
      return stoppen(QStringLiteral("The device gives no page %1").arg(nummer));
    TekenDeel(p, *tekst, QRectF(0, i * romp.height(), romp.width(), romp.height()), romp.topLeft());

    for (bool kop : {true, false}) {
      const TRichDocument* deel = doc.HeaderFooterForPage(kop, nummer);
      if (!deel || deel->IsEmpty())
        continue;
      std::unique_ptr<QTextDocument> d = OpmaakKopie(*deel, device, QSizeF(romp.width(), -1));
      const QList<rPaginaVeld> deelVelden = PaginaVelden(*d);
      VeldenVullen(
          *d, deelVelden, [nummer](int) { return nummer; }, totaal());
      const double hoogte = d->size().height();
      const double top = kop ? y(ps.headerY) : paginaHoogte - y(ps.footerY) - hoogte;
      TekenDeel(p, *d, QRectF(0, 0, romp.width(), hoogte), QPointF(romp.left(), top));
    }
    ++FGetekend;
  }
  return aantal;
}

bool RtfBestandNaarPdf(const QString& rtf, const QString& pdf, QString* fout) {
  QFile in(rtf);
  if (!in.open(QIODevice::ReadOnly)) {
    if (fout)
      *fout = QStringLiteral("%1 cannot be read: %2").arg(rtf, in.errorString());
    return false;
  }
  const QByteArray bytes = in.readAll();
  in.close();
  TRichDocument doc;
  if (!ReadRtf(bytes, doc)) {
    if (fout)
      *fout = QStringLiteral("%1 is no RTF document").arg(rtf);
    return false;
  }
  QSaveFile uit(pdf);
  if (!uit.open(QIODevice::WriteOnly)) {
    if (fout)
      *fout = QStringLiteral("%1 cannot be written: %2").arg(pdf, uit.errorString());
    return false;
  }
  int paginas = -1;
  QString reden;
  {
    QPdfWriter writer(&uit);
    writer.setCreator(QStringLiteral("Brevanto"));
    TRichPrint afdruk;
    paginas = afdruk.Afdrukken(doc, writer, &reden);
  }
  if (paginas < 0) {
    uit.cancelWriting();
    if (fout)
      *fout = reden;
    return false;
  }
  if (!uit.commit()) {
    if (fout)
      *fout = QStringLiteral("%1 cannot be written: %2").arg(pdf, uit.errorString());
    return false;
  }
  return true;
}

}  // namespace brevanto
