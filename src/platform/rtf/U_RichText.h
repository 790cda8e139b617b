#pragma once
// The formatted text in its other forms: HTML read in, the shop's HTML
// written out, plain text, and the program's text files (".rvf", which hold
// RTF).

#include <QString>

#include <functional>

namespace brevanto {

class TRichDocument;

// Replaces the document by the HTML's content. Nothing is fetched: pictures
// come only from "data:" addresses in the HTML; scripts are not kept.
void ImportHtml(const QString& html, TRichDocument& doc);

// The shop's HTML of a text (the body's content, no page around it): text
// escaped, text marked as "HTML code" written as it stands, link rules
// applied, pictures written as files into pictureFolder and referred to as
// pictureSrcPrefix + file name. Pictures that cannot be written are left out
// and reported in *error.
QString WriteShopHtml(const TRichDocument& doc, const QString& pictureFolder, const QString& pictureSrcPrefix,
                      QString* error = nullptr);

// What a writer of another kind of HTML (a mail body) changes of the shop's:
// its own link rules, a whole page around the body, a prefix for the names
// of the picture files.
struct rShopHtmlOptions {
  // The written target of a link; newWindow comes preset by the shop's rule
  // for web links and may be changed. Empty: the shop's link rules.
  std::function<QString(const QString& target, bool& newWindow)> linkTarget;
  // A page (UTF-8, the title, a white background) instead of the body's content.
  bool page = false;
  QString pageTitle;
  QString pictureFilePrefix;
};
QString WriteShopHtml(const TRichDocument& doc, const QString& pictureFolder, const QString& pictureSrcPrefix,
                      const rShopHtmlOptions& options, QString* error = nullptr);

// The text without formatting: paragraphs and line breaks as "\n", table
// cells separated by tabs, pictures left out.
QString PlainText(const TRichDocument& doc);

enum class tRichFileLoad { rflLoaded, rflMissing, rflUnreadable };

// Loads a text file of the program. A file that is not RTF (a text of the
// former editor) is unreadable: the document is then empty and the file is
// left as it is.
tRichFileLoad LoadRichTextFile(const QString& fileName, TRichDocument& doc);

// Saves atomically (a failed save keeps the old file). An unreadable file
// in the way is first moved aside as fileName + ".unreadable" and a line is
// logged, so that the former text is not lost. False with *error on failure.
bool SaveRichTextFile(const TRichDocument& doc, const QString& fileName, QString* error = nullptr);

}  // namespace brevanto
