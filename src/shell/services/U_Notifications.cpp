/*
 * Passes a notification through a repeat check, then on to a desktop alert, a log line and a row
 * in a table in memory. A refusal ends the call before all three, so it leaves no trace. What the
 * check remembers lies in the stored settings under the title number, while the rows last only as
 * long as the process. Showing the list walks those same rows and joins them into one text.
 */
#include "shell/services/U_Notifications.h"

#include "data/settings/U_Instellingen.h"
#include "foundation/D_MessagesDialog.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "platform/db/U_MemTable.h"
#include "platform/notify/U_DesktopNotification.h"
#include "shell/services/U_CentralModule.h"

#include <QDateTime>

namespace brevanto {

namespace {

constexpr int kTitleSize = 250;

// Whether the restriction lets the notification through; records the showing.
bool RestrictieStaatToe(int titelNummer, int restrictie) {
  // Returns before the stored value is read or written, so an unrestricted showing does not count
  // against a later restricted one.
  if (restrictie < 0)
    return true;
  const QString sleutel = QString::fromLatin1(kNotificationRestrictionKey);
  const QString naam = QString::number(titelNummer);
  const QString opgeslagen = RegistryWaardeOphalen(sleutel, naam);
  const QDate vandaag = QDate::currentDate();
  if (restrictie == 0) {
    // Only the mark "1" blocks here. A date left by a call with n > 0 for the same title number
    // lets one more through and is then overwritten.
    if (opgeslagen == QLatin1String("1"))
      return false;
    RegistryWaardeOpslaan(sleutel, naam, QStringLiteral("1"));
    return true;
  }
  if (!opgeslagen.isEmpty()) {
    // Written as yyyy-MM-dd; an older value in the user's short date form is
    // still read. One that is no date counts as n days ago.
    QDate laatst = QDate::fromString(opgeslagen, Qt::ISODate);
    if (!laatst.isValid() && !TryStrToDate(opgeslagen, UserFormatSettings(), laatst))
      laatst = QDate();
    // With n = 7 and a showing stored on the 1st, the 7th gives 6 days and is refused; the 8th
    // gives 7 and passes.
    const qint64 dagen = laatst.isValid() ? laatst.daysTo(vandaag) : restrictie;
    if (dagen < restrictie)
      return false;
  }
  // Reached only when the notification passes, so refused attempts do not restart the period.
  RegistryWaardeOpslaan(sleutel, naam, vandaag.toString(Qt::ISODate));
  return true;
}

}  // namespace

TMemTable& MemData_Alerts() {
  // Built on the first call and never deleted, so the returned reference stays valid. The table is
  // handed out still closed.
  static TMemTable* table = [] {
    auto* t = new TMemTable;
    t->AddField(QStringLiteral("stamp"), tDbFieldType::ftDateTime);
    t->AddField(QStringLiteral("title"), tDbFieldType::ftString, kTitleSize);
    t->AddField(QStringLiteral("body"), tDbFieldType::ftMemo);
    // Two notifications of one millisecond keep their order.
    t->AddAutoIncField(QStringLiteral("volgnr"));
    t->SetIndexFieldNames(QStringLiteral("stamp DESC;volgnr DESC"));
    return t;
  }();
  return *table;
}

void BRWindowsNotification(tWindowsNotificationKind cWindowsNotificationKind, int cTitleNummer, int cBodyNummer,
                           const QString& cBerichtAanvulling1, const QString& cBerichtAanvulling2, int cShowRestriction,
                           bool cSlowHiding) {
  const int weergaveMs = cSlowHiding ? kAlertSlowDisplayMs : kAlertDisplayMs;
  const int plaatje = cWindowsNotificationKind == wnkWarning ? 1 : 0;
  const bool alleenLog = cWindowsNotificationKind == wnkOnlyLoggingInBackground;
  // The order of the test matters: a log-only notification skips the call and so does not use up
  // the showing of its title number.
  if (!alleenLog && !RestrictieStaatToe(cTitleNummer, cShowRestriction))
    return;

  const QString titel = cTitleNummer < 1
                            ? QString()
                            : GeefBericht(QString::number(cTitleNummer), cBerichtAanvulling1, cBerichtAanvulling2);
  const QString tekst = cBodyNummer < 1
                            ? cBerichtAanvulling1 + QLatin1Char('\r') + cBerichtAanvulling2
                            : GeefBericht(QString::number(cBodyNummer), cBerichtAanvulling1, cBerichtAanvulling2);
  if (!alleenLog) {
    // The program's own alert window is the fallback for when the desktop call returns false.
    if (!DesktopNotify(titel, tekst, plaatje == 1, weergaveMs))
      TAlertWindowManager::Instance().Show(titel, tekst, plaatje, weergaveMs);
  }
  WriteLogLine(9, titel + QStringLiteral(" - ") + tekst);

  TMemTable& alerts = MemData_Alerts();
  // Opening is left to the first notification because the show command takes a closed table to
  // mean an empty list.
  if (!alerts.Active())
    alerts.Open();
  alerts.Append();
  alerts.FieldByName(QStringLiteral("stamp")).SetAsDateTime(QDateTime::currentDateTime());
  // Cut to the field's 250 characters; the log line above has the full title.
  alerts.FieldByName(QStringLiteral("title")).SetAsString(titel.left(kTitleSize));
  alerts.FieldByName(QStringLiteral("body")).SetAsString(tekst);
  alerts.Post();
  if (CentralModule)
    CentralModule->MeldingenTonen();
}

void BRWindowsShowNotifications() {
  TMemTable& alerts = MemData_Alerts();
  if (!alerts.Active())
    return;
  QString tekst;
  const QString cr = QStringLiteral("\r");
  alerts.First();
  while (!alerts.Eof()) {
    if (!tekst.isEmpty())
      tekst += cr + cr + QString(38, QLatin1Char('=')) + cr + cr;
    tekst +=
        FormatDateTime(UserFormatSettings().ShortDateFormat + QLatin1Char(' ') + UserFormatSettings().LongTimeFormat,
                       alerts.FieldByName(QStringLiteral("stamp")).AsDateTime(), UserFormatSettings()) +
        QStringLiteral(" - ") + alerts.FieldByName(QStringLiteral("title")).AsString() + cr + cr +
        alerts.FieldByName(QStringLiteral("body")).AsString();
    alerts.Next();
  }
  ShowMessagesWindow(WoordSnelVertalen(QStringLiteral("Meldingen")), tekst);
}

}  // namespace brevanto
