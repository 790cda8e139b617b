#include "foundation/D_GetalIngeven.h"

#include "foundation/U_FormatSettings.h"
#include "foundation/U_NummerPad.h"
#include "platform/ui/U_IntegerEdit.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QFont>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <optional>

namespace brevanto {

TGetalIngeven_Dialoog* GetalIngeven_Dialoog = nullptr;

TGetalIngeven_Dialoog::TGetalIngeven_Dialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("GetalIngeven_Dialoog"));
  dxCalcDisplay1 = new TDoubleEdit(this);
  dxCalcDisplay1->setObjectName(QStringLiteral("dxCalcDisplay1"));
  dxCalcDisplay1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont groot = dxCalcDisplay1->font();
  groot.setPointSizeF(groot.pointSizeF() * 1.8);
  dxCalcDisplay1->setFont(groot);
  NummerPad = new TNummerPad(TNummerPad::GetalIndeling(), this);
  NummerPad->setObjectName(QStringLiteral("NummerPad"));
  NummerPad->SetDoel(dxCalcDisplay1);
  btnAccepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  btnAccepteren->setObjectName(QStringLiteral("btnAccepteren"));
  btnAccepteren->setDefault(true);
  btnAccepteren->setAutoDefault(true);
  btnAnnuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  btnAnnuleren->setObjectName(QStringLiteral("btnAnnuleren"));
  btnAnnuleren->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(dxCalcDisplay1);
  layout->addWidget(NummerPad, 1);
  layout->addLayout(KnoppenRij({btnAccepteren, btnAnnuleren}));
  connect(btnAccepteren, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
  setMinimumSize(260, 340);
  dxCalcDisplay1->setFocus();
}

void TGetalIngeven_Dialoog::Voorbereiden(const QString& caption, const QString& tekst) {
  setWindowTitle(caption);
  dxCalcDisplay1->setText(tekst);
  dxCalcDisplay1->selectAll();
  dxCalcDisplay1->setFocus();
}

namespace {

// The text with "." as its decimal separator when it is a number in the
// format of these separators; empty when it is not.
QString NaarPunt(const QString& tekst, QChar decimaal, QChar duizend) {
  const QString d = QRegularExpression::escape(QString(decimaal));
  const QString g = QRegularExpression::escape(QString(duizend));
  // Grouping only as the format writes it: one to three digits, then groups
  // of three ("1.234,5" on a comma workstation, never "1.5" as fifteen).
  const QRegularExpression vorm(QStringLiteral("^([-+]?)(\\d+|\\d{1,3}(?:%1\\d{3})+)?(?:%2(\\d*))?$").arg(g, d));
  const auto m = vorm.match(tekst);
  if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
    return {};
  QString heel = m.captured(2);
  heel.remove(duizend);
  return m.captured(1) + (heel.isEmpty() ? QStringLiteral("0") : heel) +
         (m.captured(3).isEmpty() ? QString() : QStringLiteral(".") + m.captured(3));
}

}  // namespace

tGetalLezing GetalIngevenLezen(const QString& tekst, Currency oud, Currency& waarde) {
  waarde = oud;
  const QString t = tekst.trimmed();
  if (t.isEmpty())
    return glGeenGetal;
  const TFormatSettings fs = UserFormatSettings();
  QString punt = NaarPunt(t, fs.DecimalSeparator, fs.ThousandSeparator);
  if (punt.isEmpty() && fs.DecimalSeparator != QLatin1Char('.'))
    punt = NaarPunt(t, QLatin1Char('.'), QChar(0xFFFF));
  if (punt.isEmpty())
    return glGeenGetal;
  // The digits before the separator decide "too large" before any amount is
  // made of them, so a text of a hundred digits is no overflow of its own.
  QString heel = punt.section(QLatin1Char('.'), 0, 0);
  heel.remove(QLatin1Char('-')).remove(QLatin1Char('+'));
  while (heel.size() > 1 && heel.startsWith(QLatin1Char('0')))
    heel.remove(0, 1);
  if (heel.size() > 12)
    return glTeGroot;
  const std::optional<Currency> c = Currency::TryFromText(punt.startsWith(QLatin1Char('+')) ? punt.mid(1) : punt);
  if (!c)
    return glGeenGetal;
  if (c->Abs() >= Currency::FromInteger(kGetalIngevenGrens))
    return glTeGroot;
  waarde = *c;
  return glGetal;
}

}  // namespace brevanto
