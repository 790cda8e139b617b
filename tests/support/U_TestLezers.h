#pragma once
// Independent readers of what the program writes: poppler's PDF tools,
// zbar's barcode scanner and Python's email package, run as the user would
// run them.

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace brevanto::test {

// Runs a command-line tool and gives its standard output; false when it is
// missing, fails or runs longer than a minute (the reason in *fout).
bool ToolUitvoer(const QString& tool, const QStringList& argumenten, QByteArray* uitvoer, QString* fout = nullptr);

// The barcodes zbarimg reads in a picture file, one "TYPE:data" per symbol;
// extra settings such as "-Scode39.ascii" go before the file.
QStringList GescandeCodes(const QString& beeldBestand, const QStringList& instellingen = {});

// The same for a picture in memory (written as PNG into the folder first).
QStringList GescandeCodes(const QImage& beeld, const QString& map, const QStringList& instellingen = {});

// The text pdftotext reads from a PDF, with its layout kept; pages are
// separated by form feeds.
QString PdfTekst(const QString& pdf);

// What pdfinfo says of a PDF (the key "Pages" and the first page's size as
// "Page size", or per page with -f/-l in extra).
QString PdfInfo(const QString& pdf, const QStringList& extra = {});

// The page images pdftoppm renders of a PDF at the resolution, as PNG files in
// the folder (one per page, in page order).
QStringList PdfPaginaBeelden(const QString& pdf, int dpi, const QString& map);

// Mail messages as Python's email package reads them (tests/support/
// mail_reader.py, BytesParser with policy.default): per file the decoded
// subject, the mailboxes, the header names, the line ends and the part tree
// with texts, names, content ids and the SHA-256 of each file. Empty with
// *fout set when the reader fails.
QList<QJsonObject> MailsLezen(const QStringList& bestanden, QString* fout = nullptr);
// The same for one message in memory.
QJsonObject MailLezen(const QByteArray& bericht, QString* fout = nullptr);

// The parts of a tree from MailLezen, depth first, the multiparts included.
QList<QJsonObject> MailDelen(const QJsonObject& boom);

}  // namespace brevanto::test
