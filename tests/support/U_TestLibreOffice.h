#pragma once
// LibreOffice Writer as an independent reader and writer of documents: run
// headless with a profile of its own in a temporary folder, so that it
// neither reads nor writes the user's, and no other test shares it.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace brevanto::test {

class TLibreOffice {
 public:
  TLibreOffice();
  // Whether LibreOffice is installed.
  bool Ready() const { return !soffice_.isEmpty(); }

  // Converts the file ("txt:Text (encoded):UTF8", "odt", "pdf", "rtf", ...)
  // and returns the converted file's path (empty on failure).
  QString Convert(const QString& input, const QString& target, const QString& inputFilter = {});
  // Writes content into the file name in the work folder, converts it and
  // returns the converted file's bytes: empty when it could not be written,
  // converted or read (Log() tells which).
  QByteArray ConvertBytes(const QString& name, const QByteArray& content, const QString& target,
                          const QString& inputFilter = {});
  // The merged document as plain text (UTF-8), through the text filter.
  QString ToText(const QString& name, const QByteArray& content);
  QString Log() const { return log_; }
  QString Folder() const { return dir_.path(); }

 private:
  QString Out() const { return dir_.path() + QStringLiteral("/out"); }
  QTemporaryDir dir_;
  QString soffice_;
  QString log_;
};

}  // namespace brevanto::test
