/*
 * Puts an editable list of device paths under each port list and ties the two together for the
 * settings page. ApparaatPadenToevoegen creates and places the lists, then Koppel returns a
 * binding around a map from port name to path, shared by the signal handlers and the load and save
 * functions. Until loading fills the map, the handlers do nothing. After that, typing updates the
 * selected port's entry, switching ports shows the other entry, and saving writes the entries that
 * differ from the stored path.
 */
#include "till/U_ApparaatPaden.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QSerialPortInfo>

#include <memory>

#include "data/settings/U_InstellingSleutels.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "till/U_KassaApparaten.h"

namespace brevanto {
namespace {

// Must match the table in U_KassaApparaten.cpp: index 8 already gives the fallback com1, which the
// case-sensitive map would keep as a second key beside Com1.
constexpr int kPoorten = 8;

// The path shown per port name while the window is open; written on save.
using TPaden = QMap<QString, QString>;

QString OpgeslagenPad(const QString& naam) {
  const int index = [&] {
    for (int i = 0; i < kPoorten; ++i) {
      if (KassaApparaatNaam(i).compare(naam, Qt::CaseInsensitive) == 0)
        return i;
    }
    return 0;
  }();
  return KassaApparaatPad(index);
}

QComboBox* PadLijst(QComboBox* poortLijst, const QString& naam) {
  auto* lijst = new QComboBox(poortLijst->parentWidget());
  lijst->setObjectName(naam);
  lijst->setEditable(true);
  lijst->setInsertPolicy(QComboBox::NoInsert);
  lijst->addItems(GevondenApparaatPaden());
  lijst->lineEdit()->setMaxLength(1024);
  return lijst;
}

rInstellingBinding Koppel(QComboBox* poortLijst, QComboBox* padLijst) {
  auto paden = std::make_shared<TPaden>();
  const auto huidigeNaam = [poortLijst] { return KassaApparaatNaam(poortLijst->currentIndex()); };
  QObject::connect(poortLijst, &QComboBox::currentIndexChanged, padLijst, [=] {
    if (paden->isEmpty())
      return;
    // The index is already the new port's, so the editTextChanged this can raise puts the same
    // path back under the same name; the old port's text was stored as it was typed.
    padLijst->setEditText(paden->value(huidigeNaam()));
  });
  QObject::connect(padLijst, &QComboBox::editTextChanged, padLijst, [=](const QString& tekst) {
    if (!paden->isEmpty())
      paden->insert(huidigeNaam(), tekst.trimmed());
  });
  return {padLijst, EigenBron(
                        [=](const QString&) {
                          paden->clear();
                          for (int i = 0; i < kPoorten; ++i)
                            paden->insert(KassaApparaatNaam(i), KassaApparaatPad(i));
                          return QVariant(paden->value(huidigeNaam()));
                        },
                        [=](const QVariant& waarde, const QString&) {
                          paden->insert(huidigeNaam(), waarde.toString().trimmed());
                          for (auto it = paden->cbegin(); it != paden->cend(); ++it) {
                            // A path equal to the stored or default one is not written. A cleared
                            // field is written as empty text, which KassaApparaatPad answers with
                            // the default.
                            if (it.value() != OpgeslagenPad(it.key()))
                              LokaleInstellingOpslaan(KassaApparaatSleutel(it.key()), it.value());
                          }
                        })};
}

}  // namespace

QStringList GevondenApparaatPaden() {
  QStringList paden;
  const QDir byId(QStringLiteral("/dev/serial/by-id"));
  // The by-id entries are links to device nodes, which QDir::Files alone leaves out;
  // absoluteFilePath keeps the link's name instead of its target.
  for (const QFileInfo& f : byId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
    paden << f.absoluteFilePath();
  for (const QSerialPortInfo& poort : QSerialPortInfo::availablePorts()) {
    if (!paden.contains(poort.systemLocation()))
      paden << poort.systemLocation();
  }
  return paden;
}

TBindingTabel ApparaatPadenToevoegen(QComboBox* ladePoort, QBoxLayout* ladeWaar, QComboBox* displayPoort,
                                     QFormLayout* displayWaar) {
  QComboBox* lade = PadLijst(ladePoort, QStringLiteral("_Combo_Device_Cashdrawer"));
  auto* ladeRegel = new QHBoxLayout;
  auto* ladeLabel = new QLabel(QStringLiteral("Apparaat:"), ladePoort->parentWidget());
  ladeLabel->setBuddy(lade);
  ladeRegel->addWidget(ladeLabel);
  ladeRegel->addWidget(lade, 1);
  ladeWaar->addLayout(ladeRegel);

  QComboBox* display = PadLijst(displayPoort, QStringLiteral("_Combo_Device_Customerdisplay"));
  int rij = -1;
  QFormLayout::ItemRole rol{};
  displayWaar->getWidgetPosition(displayPoort, &rij, &rol);
  // One below the port list's own row; were that list not in the form, rij would be -1 and the new
  // row would come first.
  displayWaar->insertRow(rij + 1, QStringLiteral("Apparaat:"), display);
  return {Koppel(ladePoort, lade), Koppel(displayPoort, display)};
}

}  // namespace brevanto
