/*
 * Builds the settings rows for the provider's host and the signing key, with the bindings that
 * load and save them. The host binds straight to its setting; a key goes from a chosen PEM file
 * through a check into a state the lambdas share, and reaches the settings only when the page
 * saves. A hidden line edit carries the change flag: "1" marks a pending change, and emptying it
 * drops that change and shows the stored key again.
 */
#include "till/U_PinInstellingen.h"

#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_Presenter.h"
#include "till/U_PinBetaling.h"

#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace brevanto {

namespace {

// The key as the page holds it between loading and saving: the stored one,
// or one imported since (written only when the page is saved).
struct rSleutelStand {
  QByteArray nieuw;
  // Tells a removal from no change: nieuw is empty in both cases, but only a removal sets this.
  bool gewijzigd = false;
};

constexpr qint64 kMaxPemBytes = 64 * 1024;

}  // namespace

QString PinSleutelOmschrijving(const QByteArray& pem) {
  if (pem.trimmed().isEmpty())
    return WoordSnelVertalen(QStringLiteral("niet ingesteld"));
  pin::tSleutelFout fout = pin::tSleutelFout::sfGeen;
  const std::unique_ptr<pin::TPinSleutel> sleutel = pin::TPinSleutel::Laden(pem, &fout);
  if (!sleutel)
    return GeefBericht(QString::number(pin::SleutelMelding(fout)));
  return WoordSnelVertalen(QStringLiteral("ingesteld")) + QStringLiteral(" (SHA-256 ") + sleutel->Vingerafdruk() +
         QLatin1Char(')');
}

TBindingTabel PinInstellingenVelden(QFormLayout* regels, QWidget* ouder) {
  auto* host = new QLineEdit(ouder);
  host->setObjectName(QStringLiteral("Edit_POS_PIN_Host"));
  host->setMaxLength(253);
  regels->addRow(QStringLiteral("Betaaldienst (host):"), host);

  auto* rij = new QHBoxLayout;
  auto* omschrijving = new QLabel(ouder);
  omschrijving->setObjectName(QStringLiteral("Label_POS_PIN_PrivateKey"));
  omschrijving->setWordWrap(true);
  omschrijving->setTextInteractionFlags(Qt::NoTextInteraction);
  auto* importeren = new QPushButton(QStringLiteral("Sleutel importeren"), ouder);
  importeren->setObjectName(QStringLiteral("Button_POS_PIN_PrivateKey_Importeren"));
  importeren->setAutoDefault(false);
  auto* wissen = new QPushButton(QStringLiteral("Sleutel verwijderen"), ouder);
  wissen->setObjectName(QStringLiteral("Button_POS_PIN_PrivateKey_Verwijderen"));
  wissen->setAutoDefault(false);
  rij->addWidget(omschrijving, 1);
  rij->addWidget(importeren);
  rij->addWidget(wissen);
  regels->addRow(QStringLiteral("Ondertekensleutel:"), rij);
  // The binding's control: never shown, it holds no key text, only whether
  // the page changed the key.
  auto* merker = new QLineEdit(ouder);
  merker->setObjectName(QStringLiteral("Edit_POS_PIN_PrivateKey"));
  merker->hide();

  // Each lambda copies this pointer, so the state outlives the function.
  auto stand = std::make_shared<rSleutelStand>();
  QObject::connect(importeren, &QPushButton::clicked, ouder, [=] {
    rFileDialogRequest vraag;
    vraag.title = WoordSnelVertalen(QStringLiteral("Sleutel importeren"));
    vraag.nameFilters = {QStringLiteral("PEM (*.pem *.key)"), QStringLiteral("* (*)")};
    const rFileDialogAnswer antwoord = Presenter().ShowFileDialog(vraag);
    if (!antwoord.accepted || antwoord.paths.isEmpty())
      return;
    QFile bestand(antwoord.paths.first());
    QByteArray pem;
    // Asks for one byte past the limit: a file of 65536 bytes passes the size test below, a longer
    // one yields 65537 and is refused.
    if (bestand.open(QIODevice::ReadOnly))
      pem = bestand.read(kMaxPemBytes + 1);
    // Starts as unreadable because Laden isn't called for an oversized file, and the message still
    // needs a reason.
    pin::tSleutelFout fout = pin::tSleutelFout::sfOnleesbaar;
    if (pem.size() <= kMaxPemBytes && pin::TPinSleutel::Laden(pem, &fout)) {
      stand->nieuw = pem;
      stand->gewijzigd = true;
      merker->setText(QStringLiteral("1"));
      omschrijving->setText(PinSleutelOmschrijving(pem));
    } else {
      // The state isn't touched here, so an earlier import still waiting to be saved survives a
      // refused file.
      ShowMessageDialog(QString(), pin::SleutelMelding(fout), QString(), QString(), kMsgWaarschuwing);
    }
  });
  QObject::connect(wissen, &QPushButton::clicked, ouder, [=] {
    stand->nieuw.clear();
    stand->gewijzigd = true;
    merker->setText(QStringLiteral("1"));
    omschrijving->setText(PinSleutelOmschrijving({}));
  });

  // The marker's text "1" says the page changed the key; loading sets it
  // back to empty, which shows the stored key again.
  const auto opgeslagenTonen = [=] {
    stand->nieuw.clear();
    stand->gewijzigd = false;
    omschrijving->setText(PinSleutelOmschrijving(GetPOS_PIN_PrivateKey().toUtf8()));
  };
  QObject::connect(merker, &QLineEdit::textChanged, ouder, [=](const QString& tekst) {
    if (tekst.isEmpty())
      opgeslagenTonen();
  });
  const rInstellingBron sleutelBron = EigenBron(
      [=](const QString&) {
        // textChanged doesn't fire when the marker is already empty, so the stored key has to be
        // shown from here as well.
        if (!stand->gewijzigd)
          opgeslagenTonen();
        return QVariant(QString());
      },
      [=](const QVariant&, const QString&) {
        if (stand->gewijzigd && merker->text() == QLatin1String("1")) {
          // Must come before the clear: clearing the marker runs opgeslagenTonen, which empties
          // stand->nieuw and reads the setting back for the label. The other way round, an empty
          // key would be saved.
          SetPOS_PIN_PrivateKey(QString::fromUtf8(stand->nieuw));
          merker->clear();
        }
      });
  return {{host, BR_ACCESSOR(POS_PIN_Host)}, {merker, sleutelBron}};
}

}  // namespace brevanto
