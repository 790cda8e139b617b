/*
 * Builds the start page's tiles from two constant tables and runs the command behind a clicked
 * tile. The constructor looks up each tile's action once and stores it on the button as a
 * property; a click passes through TegelKlik, which reads it back from there. The untranslated
 * caption is the key throughout: it forms the object name by which Tegel finds a button, and both
 * TegelTekst2 methods rely on that lookup. Translation touches only the text shown.
 */
#include "shell/mainwindow/U_StartTegels.h"

#include "foundation/U_Internationaliseer.h"
#include "platform/ui/U_Iconen.h"
#include "platform/ui/U_StroomLayout.h"
#include "shell/commands/U_ActionList.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// One tile: groep is an index into kGroepen, and tekst is both the caption to translate and the
// lookup key, so it must stay unique.
struct rTegel {
  int groep;
  const char* tekst;
  bool groot;
  const char* icoon;
  const char* actie;  // empty: the agenda page
};

constexpr const char* kGroepen[] = {"CRM - Relatiebeheer", "ERP - Commercieel beheer", "E-commerce - Webwinkel",
                                    "Rapporten", "Extra"};

// Within a group the tiles appear in table order. A groep outside 0 to 4 matches no pass of the
// constructor's loop, so that tile would not be created.
constexpr rTegel kTegels[] = {
    {0, "Klanten", true, "system-users", "Action_Bewerken_Klanten"},
    {0, "Leveranciers", false, "x-office-address-book", "Action_Bewerken_Leveranciers"},
    {0, "Werknemers", false, "user-identity", "Action_Bewerken_Werknemers"},
    {0, "Agenda", false, "view-calendar", ""},
    {0, "E-mail", false, "mail-message-new", "Action_Extra_EmailVersturen"},
    {1, "Artikelen", true, "package", "Action_Bewerken_Artikelen"},
    {1, "Verkopen", true, "view-financial-list", "Action_Verkopen_Verkopen"},
    {1, "Inkopen", false, "document-import", "Action_Inkoop_Inkopen"},
    {1, "Voorraad", false, "view-statistics", "Action_Overzichten_Besteladvies"},
    {1, "Artikellabels", false, "tag", "Action_Bestand_AfdrukkenArtikelsLabels"},
    {2, "Template", false, "story-editor", "Action_Bewerken_Template"},
    {2, "Content", false, "document-edit", "Action_Webwinkel_Content"},
    {2, "Bezorgvormen", false, "mail-send", "Action_Bewerken_Bezorgvormen"},
    {2, "Betaalwijzen", false, "view-currency-list", "Action_Bewerken_Betalingswijzen"},
    {2, "Voorbeeld", false, "document-preview", "Action_Webwinkel_Publicatievoorbeeld5"},
    {2, "Publiceren", false, "document-send", "Action_Webwinkel_Publiceren5"},
    {3, "Omzetuitsplitsing", true, "office-chart-pie", "Action_Overzichten_Omzetuitsplitsing"},
    {3, "Inkoop en verkoop overzichten", false, "view-statistics", "Action_Overzichten_Verkoopoverzichten"},
    {3, "Kassarapport", false, "document-print", "Action_Overzichten_KassaOverzicht"},
    {4, "Eigenschappen", false, "documentinfo", "Action_Bestand_Eigenschappen"},
    {4, "Help", false, "help-contents", "Action_Help_Help"},
    {4, "Administratie checken", false, "tools-check-spelling", "Action_Bestand_AdministratieChecken"},
};

}  // namespace

TStartTegels::TStartTegels(const std::function<QAction*(const QString&)>& zoekActie, QAction* agenda, QWidget* parent)
    : QFrame(parent) {
  setObjectName(QStringLiteral("DashboardWidget_Tegels"));
  // The selectors name this frame's object name, so renaming the frame without changing them would
  // lose the tile colours.
  setStyleSheet(
      QStringLiteral("#DashboardWidget_Tegels QToolButton { color: white; border: 1px solid #2B579A;"
                     " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3469BA, stop:1 #2B579A); }"
                     "#DashboardWidget_Tegels QToolButton:hover, #DashboardWidget_Tegels QToolButton:focus"
                     " { border: 2px solid #F2C811; }"
                     "#DashboardWidget_Tegels QToolButton:disabled { color: #d0d0d0; }"));
  auto* kolom = new QVBoxLayout(this);
  kolom->setContentsMargins(8, 5, 8, 5);
  kolom->setSpacing(5);
  QFont titelFont = font();
  titelFont.setPixelSize(16);
  QFont tegelFont = font();
  tegelFont.setPixelSize(16);
  for (int g = 0; g < static_cast<int>(std::size(kGroepen)); ++g) {
    auto* titel = new QLabel(WoordSnelVertalen(QString::fromUtf8(kGroepen[g])), this);
    titel->setFont(titelFont);
    kolom->addWidget(titel);
    // A group's tiles wrap to the width they have.
    auto* rij = new TStroomLayout(4);
    // Each group scans the whole table, so rows of one group need not be adjacent.
    for (const rTegel& t : kTegels) {
      if (t.groep != g)
        continue;
      auto* tegel = new QToolButton(this);
      // Named after the untranslated caption, so that Tegel("Klanten") finds the tile in whatever
      // language is shown.
      tegel->setObjectName(QStringLiteral("Tegel_") + QString::fromUtf8(t.tekst));
      tegel->setText(WoordSnelVertalen(QString::fromUtf8(t.tekst)));
      tegel->setFont(tegelFont);
      tegel->setIcon(ThemaIcoon(QString::fromLatin1(t.icoon), /*wit=*/true));
      tegel->setIconSize(QSize(t.groot ? 64 : 32, t.groot ? 64 : 32));
      tegel->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      // A large tile is twice as wide but equally high: "Klanten" gets at least 220 by 110,
      // "Leveranciers" 110 by 110.
      tegel->setMinimumSize(t.groot ? QSize(220, 110) : QSize(110, 110));
      tegel->setFocusPolicy(Qt::StrongFocus);
      // An empty command name selects the agenda action. When the result is null the tile is still
      // shown, but clicking it does nothing.
      QAction* actie = *t.actie ? zoekActie(QString::fromLatin1(t.actie)) : agenda;
      tegel->setProperty("Actie", actie ? actie->objectName() : QString());
      connect(tegel, &QToolButton::clicked, this, [this, tegel, actie] {
        if (actie)
          TegelKlik(tegel);
      });
      // Stored as QObject* because TegelKlik reads exactly that type back before casting it to
      // QAction.
      tegel->setProperty("TegelActie", QVariant::fromValue(static_cast<QObject*>(actie)));
      rij->addWidget(tegel);
      tegels_ << tegel;
    }
    kolom->addLayout(rij);
  }
  // The stretch takes the spare height, keeping the groups together at the top.
  kolom->addStretch(1);
}

void TStartTegels::AllesZichtbaar() {
  for (QToolButton* tegel : tegels_)
    tegel->setVisible(true);
}

QToolButton* TStartTegels::Tegel(const QString& tekst) const {
  return findChild<QToolButton*>(QStringLiteral("Tegel_") + tekst);
}

// The raw second text is kept as a property, so the getter need not split the caption. With
// "Klanten" and "3" the button shows the translated caption, a line break and 3.
void TStartTegels::TegelTekst2(const QString& tekst, const QString& tekst2) {
  QToolButton* tegel = Tegel(tekst);
  if (!tegel)
    return;
  tegel->setProperty("Tekst2", tekst2);
  const QString titel = WoordSnelVertalen(tekst);
  tegel->setText(tekst2.isEmpty() ? titel : titel + QLatin1Char('\n') + tekst2);
}

QString TStartTegels::TegelTekst2(const QString& tekst) const {
  const QToolButton* tegel = Tegel(tekst);
  return tegel ? tegel->property("Tekst2").toString() : QString();
}

// Also ignores calls made while the block is disabled, since a direct call does not pass through
// the button's own enabled check.
void TStartTegels::TegelKlik(QToolButton* tegel) {
  if (!isEnabled())
    return;
  auto* actie = qobject_cast<QAction*>(tegel->property("TegelActie").value<QObject*>());
  if (!actie)
    return;
  // Disabling the frame disables its child buttons too. trigger() returns only after the directly
  // connected slots have run, so the block stays disabled even if a command processes events
  // meanwhile.
  setEnabled(false);
  try {
    actie->trigger();
  } catch (...) {
    // Enabled again before rethrowing; otherwise one failed command would leave all tiles dead.
    // The caller still receives the exception.
    setEnabled(true);
    throw;
  }
  setEnabled(true);
}

}  // namespace brevanto
