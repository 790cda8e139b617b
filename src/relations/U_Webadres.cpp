/*
 * Turns stored text into an http or https address and passes it to the desktop, or refuses it with
 * a message. The opener goes through the address function, so what is opened is the rebuilt
 * address and not the stored text.
 */
#include "relations/U_Webadres.h"

#include "foundation/U_MessageDialog.h"
#include "foundation/U_System.h"

#include <QRegularExpression>
#include <QUrl>
#include <QWidget>

namespace brevanto {

QString WebsiteAdres(const QString& tekst) {
  const QString t = tekst.trimmed();
  // White space or a control character inside the text refuses it whole; at the ends it has been
  // trimmed.
  if (t.isEmpty() || t.contains(QRegularExpression(QStringLiteral("[\\x00-\\x20]"))))
    return {};
  // A scheme is letters before a ":"; "www.x.nl:8080" has a dot there and is
  // a host with a port.
  static const QRegularExpression schema(QStringLiteral("^([A-Za-z][A-Za-z0-9+-]*):"));
  const QRegularExpressionMatch m = schema.match(t);
  QString adres = t;
  if (m.hasMatch()) {
    const QString s = m.captured(1).toLower();
    if (s != QLatin1String("http") && s != QLatin1String("https")) {
      // "localhost:8080": a host and port, no scheme.
      if (!QRegularExpression(QStringLiteral("^[A-Za-z0-9-]+:[0-9]+(/|$)")).match(t).hasMatch())
        return {};
      adres = QStringLiteral("http://") + t;
    }
  } else {
    adres = QStringLiteral("http://") + t;
  }
  const QUrl url(adres, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty() ||
      (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
    return {};
  return url.toString(QUrl::FullyEncoded);
}

bool WebsiteOpenen(QWidget* venster, const QString& tekst) {
  if (tekst.trimmed().isEmpty())
    return false;
  const QString adres = WebsiteAdres(tekst);
  if (adres.isEmpty()) {
    ShowMessageDialog(venster ? venster->windowTitle() : QString(), 31840, tekst.trimmed(), QString(), kMsgWaarschuwing,
                      31841);
    return false;
  }
  return ShellOpen(adres);
}

}  // namespace brevanto
