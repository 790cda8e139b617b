// The settings window's links page (the program's API, carriers, reviews and
// services) and the accounting link page. Each group is a switch with its
// parameters; the links themselves run elsewhere.
#include "shell/settings/U_InstellingenApi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSet.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_RadioGroup.h"
#include "platform/ui/U_TokenEdit.h"
#include "publication/U_PublicatieVensters.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "shell/settings/U_InstellingenPagina.h"
#include "shopconfig/U_MultiShop.h"
#include "shopconfig/U_WinkelVensters.h"

namespace brevanto {

// --- the plain rules ----------------------------------------------------------------

rMyParcelKeuze MyParcelRegels(bool belgieGekozen, bool bpostGekozen) {
  // Works out the MyParcel choices from two flags, without touching a control, so
  // MyParcelToepassen can apply the result in one go. The Netherlands with bpost gives country 1
  // and carrier 1; Belgium with bpost gives 2 and 2, with Saturday shown, Monday hidden and the
  // PostNL types off.
  rMyParcelKeuze k;
  // Country and carrier count from 1, as they are stored; the radio groups count from 0.
  k.land = belgieGekozen ? 2 : 1;
  // The Dutch service ships with PostNL only.
  k.vervoerder = k.land == 2 && bpostGekozen ? 2 : 1;
  // The lines from here on use the corrected country and carrier and not the arguments. A bpost
  // choice that the country rules out must not switch on the options of bpost, so the carrier has
  // to be settled first.
  k.vervoerderKiesbaar = k.land == 2;
  k.maandagZichtbaar = k.vervoerder == 1;
  k.zaterdagZichtbaar = k.vervoerder == 2;
  k.postnlTypesAan = k.vervoerder == 1;
  return k;
}

// Chooses the shop number to store. If the user chose nothing and the loaded number is not in the
// list, the loaded one is kept: with shops "1" and "2" and "5" loaded, saving gives "5" again.
// Once the user picks the second shop it gives "2". An empty list therefore does not wipe the
// setting.
QString BetaalverzoekShop(const QStringList& shopNummers, int gekozen, const QString& geladen, bool gewijzigd) {
  if (!gewijzigd && !shopNummers.contains(geladen))
    return geladen;
  // value returns an empty text for an index outside the list, such as the -1 of a combo box
  // without a choice.
  return shopNummers.value(gekozen);
}

QString UploadMapUitleg() {
  // Two sentences for the translation: one word of its list holds at most
  // 255 characters.
  return WoordSnelVertalen(
             QStringLiteral("De upload map is de map waarin de webwinkel de geüploade documenten bewaart, relatief ten "
                            "opzichte van de root van de webwinkel.")) +
         QLatin1Char(' ') +
         WoordSnelVertalen(QStringLiteral("Kies bij voorkeur een map buiten de webroot die wel via FTP bereikbaar is. "
                                          "Zonder upload map komen de documenten in de submap \"/data/secure\""));
}

namespace {

// Counts from Sunday as 0 to Saturday as 6. The index is not checked, so the caller has to stay
// within that range, as the loop in MyParcel does.
QString Dag(int dag) {
  static const char* const kDagen[] = {"Zondag", "Maandag", "Dinsdag", "Woensdag", "Donderdag", "Vrijdag", "Zaterdag"};
  return QString::fromUtf8(kDagen[dag]);
}

// Names a control and hands it back with its own type, so that it can be created, named and
// assigned in one expression.
template <class T>
T* Benoemd(T* control, const QString& naam) {
  control->setObjectName(naam);
  return control;
}

// The list has no parent yet; it gets one when the caller adds it to a layout that belongs to a
// widget.
QComboBox* Keuzelijst(const QString& sleutel, const QStringList& items) {
  auto* lijst = Benoemd(new QComboBox, QStringLiteral("Combo_") + sleutel);
  lijst->addItems(items);
  return lijst;
}

// A switch with its parameters below it, ticked in its title.
QGroupBox* Schakelgroep(QVBoxLayout* kolom, const QString& titel, const QString& sleutel) {
  auto* groep = Benoemd(new QGroupBox(titel), QStringLiteral("Group_") + sleutel);
  // A checkable group box disables its contents while it is unticked, which makes the title the
  // switch for the fields below.
  groep->setCheckable(true);
  // Qt ticks a group box when it becomes checkable, so it is unticked here to start in the off
  // position until the stored value is loaded.
  groep->setChecked(false);
  kolom->addWidget(groep);
  return groep;
}

QGroupBox* Groep(QVBoxLayout* kolom, const QString& titel) {
  auto* groep = new QGroupBox(titel);
  kolom->addWidget(groep);
  return groep;
}

// One list for the label formats of both MyParcel and SendCloud, built at the first call. A change
// in its items or their order affects both carriers.
const QStringList& LabelFormaten() {
  static const QStringList formaten{QStringLiteral("A6"), QStringLiteral("A4 - Links boven"),
                                    QStringLiteral("A4 - Rechts boven"), QStringLiteral("A4 - Links onder"),
                                    QStringLiteral("A4 - Rechts onder")};
  return formaten;
}

// The links page and the accounting page as one object. Plain settings go through Binden; the
// public key, cut-off time, project ids, payment request shop and feed price table are handled by
// hand in Laden, Opslaan and the methods around the table.
class TInstellingenApi : public TInstellingenPagina {
 public:
  // The first four methods add their groups to the same page, so the order of the calls is the
  // order on screen. PaginaTonen compares with the code 1000 given here, and the two must stay
  // equal.
  explicit TInstellingenApi(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    QVBoxLayout* api = NieuwePagina(1000);
    Algemeen(api);
    MyParcel(api);
    SendCloud(api);
    Diensten(api);
    Boekhouding(NieuwePagina(1010));
  }

  void Laden() override {
    // The bound controls are loaded first: MyParcelToepassen at the end works from the country and
    // carrier they then show.
    TInstellingenPagina::Laden();
    const QString shop = Omgeving().MultishopSuffix();
    publiekeSleutel_->setPlainText(InstellingNrOphalenTekst(tInstellingNr::API_APIv3_PublicKey, QString(), QString()));
    aanlevermoment_->setTime(GetEOrders_API_MyParcelNL_CutoffTime());
    // The project ids belong to the shop of the suffix and are read for it; Opslaan has to use the
    // same suffix to write them back to the same place.
    projecten_->SetTekst(InstellingNrOphalenTekst(tInstellingNr::API_Channable_ProjectID, shop, QString()));
    ShopsLaden();
    // Called outright, so the carrier's options are right after loading whether or not the loading
    // changed a radio group and raised its signal.
    MyParcelToepassen();
  }

  // The base class saves the bound controls; the lines after it save the values Laden fetched by
  // hand. The public key is not among them, since this page only shows it.
  void Opslaan() override {
    TInstellingenPagina::Opslaan();
    const QString shop = Omgeving().MultishopSuffix();
    SetEOrders_API_MyParcelNL_CutoffTime(aanlevermoment_->time());
    InstellingNrOpslaanTekst(tInstellingNr::API_Channable_ProjectID, shop, projecten_->Tekst());
    // Without shops the pointer stays null and an empty list is passed on. The combo box is empty
    // then, nothing can be picked, and BetaalverzoekShop returns the number that was loaded.
    const QStringList* nummers = MultiShop && MultiShop->ListsExist() ? MultiShop->ShopNrList() : nullptr;
    InstellingNrOpslaanTekst(
        tInstellingNr::API_PaymentRequest_InInvoiceMultishop, QString(),
        BetaalverzoekShop(nummers ? *nummers : QStringList(), shops_->currentIndex(), geladenShop_, shopGewijzigd_));
    FeedprijzenPosten();
  }

  // The feed price table is opened when its page is shown and not when the window is built, so a
  // user who stays on other pages does not wait for it.
  void PaginaTonen(int code) override {
    if (code == 1000)
      FeedprijzenTonen();
  }

  // Posts before it closes, because closing a table with a row still being edited could lose that
  // row. The next PaginaTonen opens the table again.
  void DialoogSluiten() override {
    // The referrers are edited in their table itself: a pending row is kept
    // whichever button closed the window.
    FeedprijzenPosten();
    // Closes only a table that exists and is open; the page may never have been shown.
    if (TMBTable* t = Feedprijzen(); t && t->Active()) {
      try {
        t->Close();
      } catch (...) {
        // An error while closing is reported here and goes no further, so the window can still
        // finish closing.
        ApplicationException(std::current_exception());
      }
    }
  }

 private:
  // --- "Algemeen": the shop's API credentials and key pair ------------------------------

  void Algemeen(QVBoxLayout* kolom) {
    // A layout made with a widget as parent installs itself on that widget, so the group needs no
    // separate setLayout.
    auto* form = new QFormLayout(Groep(kolom, QStringLiteral("Brevanto API, Apps && onderdelen - Algemeen")));
    QLineEdit* id = PaginaVeld(QStringLiteral("EOrders_API_Common_ID"));
    TGeheimEdit* geheim = PaginaVeld<TGeheimEdit>(QStringLiteral("EOrders_API_Common_Secret"));
    form->addRow(QStringLiteral("API ID:"), id);
    form->addRow(QStringLiteral("API Secret:"), geheim);
    publiekeSleutel_ = Benoemd(new QPlainTextEdit, QStringLiteral("Memo_API_APIv3_PublicKey"));
    // The key can be read and copied but not typed over. It has no entry in Binden and changes
    // only through the key dialog.
    publiekeSleutel_->setReadOnly(true);
    publiekeSleutel_->setMaximumHeight(90);
    form->addRow(QStringLiteral("Public key"), publiekeSleutel_);
    QPushButton* keys = PaginaKnop(QStringLiteral("Keys beheren"), QStringLiteral("Button_KeysBeheren"));
    form->addRow(QString(), keys);
    QObject::connect(keys, &QPushButton::clicked, publiekeSleutel_, [this] { KeysBeheren(); });
    Binden({
        {id, BR_ACCESSOR(EOrders_API_Common_ID)},
        {geheim, BR_ACCESSOR(EOrders_API_Common_Secret)},
    });
  }

  // Shows the key as stored after the dialog, whether or not a new pair was made there.
  void KeysBeheren() {
    // A click during loading is ignored, so the dialog does not open over a page that is still
    // being filled.
    if (Omgeving().Loading())
      return;
    TRSAKeysGenereren_Dialoog(1);
    // The window stores a new pair at once; its public half is shown.
    publiekeSleutel_->setPlainText(InstellingNrOphalenTekst(tInstellingNr::API_APIv3_PublicKey, QString(), QString()));
  }

  // --- MyParcel ------------------------------------------------------------------------------

  void MyParcel(QVBoxLayout* kolom) {
    QGroupBox* groep = Schakelgroep(kolom, QStringLiteral("MyParcel"), QStringLiteral("EOrders_API_MyParcelNL"));
    auto* binnen = new QVBoxLayout(groep);
    // The order of the buttons matters: index 0 is stored as 1 and index 1 as 2, and
    // MyParcelToepassen takes index 1 for Belgium. The carrier group below works the same way,
    // with bpost at index 1.
    land_ =
        Benoemd(new TRadioGroup(QString(), {QStringLiteral("MyParcel Nederland"), QStringLiteral("MyParcel België")}),
                QStringLiteral("Radio_API_MyParcel_API"));
    vervoerder_ =
        Benoemd(new TRadioGroup(QStringLiteral("Vervoerder"), {QStringLiteral("PostNL"), QStringLiteral("bpost")}),
                QStringLiteral("Radio_API_MyParcel_DefaultCarrier"));
    auto* keuzes = new QHBoxLayout;
    keuzes->addWidget(land_);
    keuzes->addWidget(vervoerder_);
    keuzes->addStretch(1);
    binnen->addLayout(keuzes);

    auto* form = new QFormLayout;
    QLineEdit* gebruiker = PaginaVeld(QStringLiteral("EOrders_API_MyParcelNL_UserName"));
    TGeheimEdit* sleutel = PaginaVeld<TGeheimEdit>(QStringLiteral("EOrders_API_MyParcelNL_APIKey"));
    QComboBox* label = Keuzelijst(
        QStringLiteral("EOrders_API_MyParcelNL_StdLabel"),
        {QStringLiteral("Pakket"), QStringLiteral("Brievenbuspakje"), QStringLiteral("Ongefrankeerde label")});
    QComboBox* formaat = Keuzelijst(QStringLiteral("EOrders_API_MyParcelNL_StdLabelFormat"), LabelFormaten());
    aanlevermoment_ = Benoemd(new QTimeEdit, QStringLiteral("Time_EOrders_API_MyParcelNL_CutoffTime"));
    aanlevermoment_->setDisplayFormat(QStringLiteral("HH:mm"));
    QLineEdit* vertraging = PaginaVeld(QStringLiteral("EOrders_API_MyParcel_DropoffDelay"));
    form->addRow(QStringLiteral("Gebruikersnaam:"), gebruiker);
    form->addRow(QStringLiteral("API Key:"), sleutel);
    form->addRow(QStringLiteral("Standaard label:"), label);
    form->addRow(QStringLiteral("Std. label format:"), formaat);
    form->addRow(QStringLiteral("Aanlevermoment:"), aanlevermoment_);
    form->addRow(QStringLiteral("Verwerkingsdagen:"), vertraging);
    binnen->addLayout(form);

    auto* dagenGroep = new QGroupBox(QStringLiteral("Aanleverdagen"));
    auto* dagen = new QHBoxLayout(dagenGroep);
    QList<QCheckBox*> dagVakjes;
    // The loop number ties three things together: the name of the day, the object name ending in
    // that number and the position in dagVakjes. Box 0 is Sunday and is bound to DropoffDay0.
    for (int dag = 0; dag < 7; ++dag)
      dagVakjes << PaginaVinkje(dagen, Dag(dag), QStringLiteral("EOrders_API_MyParcel_DropoffDay%1").arg(dag));
    binnen->addWidget(dagenGroep);
    // The Monday and Saturday boxes are both made and bound here; MyParcelToepassen shows the one
    // that goes with the carrier and hides the other.
    maandag_ = PaginaVinkje(binnen, QStringLiteral("Levering op maandag mogelijk"),
                            QStringLiteral("EOrders_API_MyParcel_MondayDelivery"));
    zaterdag_ = PaginaVinkje(binnen, QStringLiteral("Levering op zaterdag mogelijk"),
                             QStringLiteral("EOrders_API_MyParcel_SaturdayDelivery"));

    auto* uitsluitenGroep = new QGroupBox(QStringLiteral("Bezorgtypes uitsluiten"));
    auto* uitsluiten = new QHBoxLayout(uitsluitenGroep);
    ochtend_ = PaginaVinkje(uitsluiten, QStringLiteral("Ochtend"),
                            QStringLiteral("EOrders_API_MyParcel_ExcludeDeliveryType1"));
    // Standard delivery is what remains when every other type is excluded.
    QCheckBox* standaard = PaginaVinkje(uitsluiten, QStringLiteral("Standaard"), QStringLiteral("MyParcel_Standaard"));
    // This box is for display. It has no entry in Binden, so it is neither loaded nor saved.
    standaard->setEnabled(false);
    avond_ =
        PaginaVinkje(uitsluiten, QStringLiteral("Avond"), QStringLiteral("EOrders_API_MyParcel_ExcludeDeliveryType3"));
    // Pickup is a local because it stays available with either carrier; the three types beside it
    // are members, since they are disabled for bpost.
    QCheckBox* afhaal =
        PaginaVinkje(uitsluiten, QStringLiteral("Afhaal"), QStringLiteral("EOrders_API_MyParcel_ExcludeDeliveryType4"));
    express_ = PaginaVinkje(uitsluiten, QStringLiteral("Afhaal - express"),
                            QStringLiteral("EOrders_API_MyParcel_ExcludeDeliveryType5"));
    binnen->addWidget(uitsluitenGroep);

    // Both groups run the same method, as a change of country can also change the carrier. That
    // inner change raises the signal of the second group, which regelsBezig_ holds back.
    QObject::connect(land_, &TRadioGroup::ItemIndexChanged, groep, [this] { MyParcelToepassen(); });
    QObject::connect(vervoerder_, &TRadioGroup::ItemIndexChanged, groep, [this] { MyParcelToepassen(); });

    // The two choices are stored as 1 and 2, shown as the first and second
    // button; anything else stored shows the first.
    auto eenOfTwee = [](tInstellingNr nr) {
      // Stored 2 gives index 1. Stored 1, any other number such as 7, and a missing setting, which
      // reads as 1, give index 0. The setting number is captured by value because the function is
      // called long after eenOfTwee has returned.
      return EigenBron([nr](const QString&) { return QVariant(InstellingNrOphalenInt(nr, QString(), 1) == 2 ? 1 : 0); },
                       [nr](const QVariant& waarde, const QString&) {
                         // Index 1 is stored as 2 and anything else as 1, so a group without a
                         // choice also leaves a valid number. The shop argument is unused: the
                         // choice is one for the administration.
                         InstellingNrOpslaanInt(nr, QString(), waarde.toInt() == 1 ? 2 : 1);
                       });
    };
    // The day boxes are bound by position, so their order has to follow the loop that made them.
    Binden({
        {groep, BR_ACCESSOR(EOrders_API_MyParcelNL)},
        {land_, eenOfTwee(tInstellingNr::API_MyParcel_API)},
        {vervoerder_, eenOfTwee(tInstellingNr::API_MyParcel_DefaultCarrier)},
        {gebruiker, BR_ACCESSOR(EOrders_API_MyParcelNL_UserName)},
        {sleutel, BR_ACCESSOR(EOrders_API_MyParcelNL_APIKey)},
        {label, BR_ACCESSOR(EOrders_API_MyParcelNL_StdLabel)},
        {formaat, BR_ACCESSOR(EOrders_API_MyParcelNL_StdLabelFormat)},
        {dagVakjes[0], BR_ACCESSOR(EOrders_API_MyParcel_DropoffDay0)},
        {dagVakjes[1], BR_ACCESSOR(EOrders_API_MyParcel_DropoffDay1)},
        {dagVakjes[2], BR_ACCESSOR(EOrders_API_MyParcel_DropoffDay2)},
        {dagVakjes[3], BR_ACCESSOR(EOrders_API_MyParcel_DropoffDay3)},
        {dagVakjes[4], BR_ACCESSOR(EOrders_API_MyParcel_DropoffDay4)},
        {dagVakjes[5], BR_ACCESSOR(EOrders_API_MyParcel_DropoffDay5)},
        {dagVakjes[6], BR_ACCESSOR(EOrders_API_MyParcel_DropoffDay6)},
        {maandag_, BR_ACCESSOR(EOrders_API_MyParcel_MondayDelivery)},
        {zaterdag_, BR_ACCESSOR(EOrders_API_MyParcel_SaturdayDelivery)},
        // Kept as typed: the shop reads the text.
        {vertraging,
         EigenBron(
             [](const QString&) { return QVariant(GetEOrders_API_MyParcel_DropoffDelay()); },
             [](const QVariant& waarde, const QString&) { SetEOrders_API_MyParcel_DropoffDelay(waarde.toString()); }),
         brGetypt, 0},
        {ochtend_, BR_ACCESSOR(EOrders_API_MyParcel_ExcludeDeliveryType1)},
        {avond_, BR_ACCESSOR(EOrders_API_MyParcel_ExcludeDeliveryType3)},
        {afhaal, BR_ACCESSOR(EOrders_API_MyParcel_ExcludeDeliveryType4)},
        {express_, BR_ACCESSOR(EOrders_API_MyParcel_ExcludeDeliveryType5)},
    });
  }

  // The country decides the carrier, the carrier the delivery options; the
  // options hidden or disabled keep their values and are saved all the same.
  void MyParcelToepassen() {
    // Setting the carrier below can raise ItemIndexChanged and lead straight back here. The flag
    // makes that inner call return, while the outer one goes on with the values it has already
    // worked out.
    if (regelsBezig_)
      return;
    regelsBezig_ = true;
    const rMyParcelKeuze k = MyParcelRegels(land_->ItemIndex() == 1, vervoerder_->ItemIndex() == 1);
    // With the Netherlands and bpost chosen the rule gives carrier 1, index 0, so the group goes
    // from index 1 to 0. The earlier choice is not remembered: going back to Belgium leaves PostNL
    // selected.
    if (vervoerder_->ItemIndex() != k.vervoerder - 1)
      vervoerder_->SetItemIndex(k.vervoerder - 1);
    // For the Netherlands the group is disabled after it was put on PostNL, so the user sees the
    // carrier in use but cannot change it.
    vervoerder_->setEnabled(k.vervoerderKiesbaar);
    maandag_->setVisible(k.maandagZichtbaar);
    zaterdag_->setVisible(k.zaterdagZichtbaar);
    // Pickup is left out on purpose of the loop, as it does not depend on the carrier.
    for (QCheckBox* type : {ochtend_, avond_, express_})
      type->setEnabled(k.postnlTypesAan);
    // Has to be cleared on the way out; while it is set, later changes of country or carrier would
    // have no effect.
    regelsBezig_ = false;
  }

  // --- SendCloud ----------------------------------------------------------------------------

  void SendCloud(QVBoxLayout* kolom) {
    QGroupBox* groep = Schakelgroep(kolom, QStringLiteral("SendCloud"), QStringLiteral("EOrders_API_SendCloud"));
    auto* form = new QFormLayout(groep);
    // The setting called UserName holds the public key and the one called APIKey the secret key.
    // The labels on screen say which is which.
    QLineEdit* publiek = PaginaVeld(QStringLiteral("EOrders_API_SendCloud_UserName"));
    TGeheimEdit* geheim = PaginaVeld<TGeheimEdit>(QStringLiteral("EOrders_API_SendCloud_APIKey"));
    QComboBox* formaat = Keuzelijst(QStringLiteral("EOrders_API_SendCloud_StdLabel"), LabelFormaten());
    form->addRow(QStringLiteral("Publieke sleutel:"), publiek);
    form->addRow(QStringLiteral("Geheime sleutel:"), geheim);
    form->addRow(QStringLiteral("Std. label format:"), formaat);
    Binden({
        {groep, BR_ACCESSOR(EOrders_API_SendCloud)},
        {publiek, BR_ACCESSOR(EOrders_API_SendCloud_UserName)},
        {geheim, BR_ACCESSOR(EOrders_API_SendCloud_APIKey)},
        {formaat, BR_ACCESSOR(EOrders_API_SendCloud_StdLabel)},
    });
  }

  // --- reviews, campaigns and the other services -----------------------------------------

  void Diensten(QVBoxLayout* kolom) {
    using N = tInstellingNr;
    QGroupBox* kiyoh =
        Schakelgroep(kolom, QStringLiteral("Kiyoh / Klantenvertellen V2"), QStringLiteral("API_KiyohV2"));
    auto* kiyohForm = new QFormLayout(kiyoh);
    QLineEdit* locatie = PaginaVeld(QStringLiteral("API_KiyohV2_LocationID"));
    TGeheimEdit* kiyohToken = PaginaVeld<TGeheimEdit>(QStringLiteral("API_KiyohV2_APIToken"));
    auto* vertraging = Benoemd(new QSpinBox, QStringLiteral("Spin_API_KiyohV2_Vertraging"));
    // The default limit of a QSpinBox is 99, so a longer delay would be cut off without this
    // range.
    vertraging->setRange(0, 999);
    kiyohForm->addRow(QStringLiteral("Locatie ID:"), locatie);
    kiyohForm->addRow(QStringLiteral("API token:"), kiyohToken);
    kiyohForm->addRow(QStringLiteral("Vertraging (dagen):"), vertraging);

    QCheckBox* campagnes = PaginaVinkje(kolom, QStringLiteral("Automatische e-mailcampagnes"),
                                        QStringLiteral("EOrders_API_AutoMailCampaign"));

    QCheckBox* oci = PaginaVinkje(kolom, QStringLiteral("OCI-koppeling"), QStringLiteral("EOrders_API_OCI"));
    QCheckBox* ociCode =
        PaginaVinkje(kolom, QStringLiteral("Artikelcode gebruiken in de plaats van het internnummer van het artikel"),
                     QStringLiteral("EOrders_API_OCIArticlecode"));
    QCheckBox* budget =
        PaginaVinkje(kolom, QStringLiteral("Budgetgarantie"), QStringLiteral("EOrders_API_BudgetWaranty"));

    QCheckBox* feedprijzen =
        PaginaVinkje(kolom, QStringLiteral("Feedprijzen"), QStringLiteral("EOrders_API_Feedprices"));
    // The grid stands directly below the switch it belongs to. Its rows live in a database table
    // and not in a setting, and are posted separately.
    FeedprijzenGrid(kolom);

    QCheckBox* abonnementen =
        PaginaVinkje(kolom, QStringLiteral("Abonnementen"), QStringLiteral("EOrders_API_Subscription"));
    auto* mempayForm = new QFormLayout;
    TGeheimEdit* mempay = PaginaVeld<TGeheimEdit>(QStringLiteral("EOrders_API_Subscription_MempayAPIToken"));
    mempayForm->addRow(QStringLiteral("Mempay API token:"), mempay);
    kolom->addLayout(mempayForm);
    QCheckBox* mempayTest =
        PaginaVinkje(kolom, QStringLiteral("Test"), QStringLiteral("EOrders_API_Subscription_MempayTest"));

    QCheckBox* uploaden = PaginaVinkje(kolom, QStringLiteral("Documenten uploaden bij online bestelling"),
                                       QStringLiteral("EOrders_API_UploadDocsInCart"));
    auto* uploadForm = new QFormLayout;
    QLineEdit* uploadMap = PaginaVeld(QStringLiteral("EOrders_API_UploadDocsInCart_Map"));
    uploadForm->addRow(QStringLiteral("Upload map:"), uploadMap);
    kolom->addLayout(uploadForm);
    // Holds a fixed explanation from UploadMapUitleg. It is a read-only text box and not a field,
    // so there is nothing in it to save.
    auto* uitleg = Benoemd(new QPlainTextEdit, QStringLiteral("Memo_UploadMapUitleg"));
    uitleg->setReadOnly(true);
    uitleg->setPlainText(UploadMapUitleg());
    uitleg->setMaximumHeight(80);
    kolom->addWidget(uitleg);
    auto* groottes = new QFormLayout(Groep(kolom, QStringLiteral("Maximale upload grootte")));
    QLineEdit* grootte1 = PaginaVeld(QStringLiteral("EOrders_API_UploadDocsInCart_SizeType1"));
    QLineEdit* grootte2 = PaginaVeld(QStringLiteral("EOrders_API_UploadDocsInCart_SizeType2"));
    groottes->addRow(QStringLiteral("Document type 1:"), grootte1);
    groottes->addRow(QStringLiteral("Document type 2:"), grootte2);

    QCheckBox* declaratie =
        PaginaVinkje(kolom, QStringLiteral("Declaratie verzekeraar"), QStringLiteral("WShop_DeclarInsurer"));
    QCheckBox* bsn =
        PaginaVinkje(kolom, QStringLiteral("Veld BSN-nummer tonen"), QStringLiteral("WShop_DeclarInsurer_BSN"));

    QCheckBox* disqus = PaginaVinkje(kolom, QStringLiteral("Disqus blog"), QStringLiteral("WShop_Social_Disqus_Use"));
    auto* disqusForm = new QFormLayout;
    QLineEdit* disqusNaam = PaginaVeld(QStringLiteral("WShop_Social_Disqus_Sitename"));
    disqusForm->addRow(QStringLiteral("Site naam (Disqus):"), disqusNaam);
    kolom->addLayout(disqusForm);

    QCheckBox* scanApp = PaginaVinkje(kolom, QStringLiteral("Scan-app"), QStringLiteral("API_ScanApp"));

    QCheckBox* betaalverzoeken =
        PaginaVinkje(kolom, QStringLiteral("Betaalverzoeken"), QStringLiteral("API_PaymentRequest"));
    QCheckBox* bijBestelling =
        PaginaVinkje(kolom, QStringLiteral("Automatisch nieuw betaalverzoek bij mislukte betaling in de webwinkel"),
                     QStringLiteral("API_PaymentRequest_OnOrder"));
    QCheckBox* inFactuur =
        PaginaVinkje(kolom, QStringLiteral("Betaalverzoeken in facturen op kunnen nemen (QR-code en/of link)"),
                     QStringLiteral("API_PaymentRequest_InInvoice"));
    // Starts empty. ShopsLaden fills it, since the shops depend on the administration, and Opslaan
    // turns the chosen position back into a shop number.
    shops_ = Benoemd(new QComboBox, QStringLiteral("Combo_API_PaymentRequest_InInvoiceMultishop"));
    kolom->addWidget(shops_);
    // activated is sent for a choice by the user and not for changes made by code, so filling the
    // list in ShopsLaden does not count as a change. BetaalverzoekShop needs that difference to
    // keep a stored shop that is not listed.
    QObject::connect(shops_, &QComboBox::activated, shops_, [this] { shopGewijzigd_ = true; });

    QCheckBox* channable = PaginaVinkje(kolom, QStringLiteral("Channable"), QStringLiteral("API_Channable"));
    auto* channableForm = new QFormLayout;
    TGeheimEdit* channableToken = PaginaVeld<TGeheimEdit>(QStringLiteral("API_Channable_APItoken"));
    QLineEdit* bedrijf = PaginaVeld(QStringLiteral("API_Channable_CompanyID"));
    // Kept as a member because it is not bound: Laden and Opslaan pass its tokens as one text, per
    // shop.
    projecten_ = Benoemd(new TTokenEdit, QStringLiteral("Token_API_Channable_ProjectID"));
    channableForm->addRow(QStringLiteral("API token:"), channableToken);
    channableForm->addRow(QStringLiteral("Company ID:"), bedrijf);
    channableForm->addRow(QStringLiteral("Project ID's*:"), projecten_);
    kolom->addLayout(channableForm);
    QPushButton* feed =
        PaginaKnop(QStringLiteral("Channable feed instellen"), QStringLiteral("Button_ChannableFeedInstellen"));
    kolom->addWidget(feed, 0, Qt::AlignLeft);
    // Opens another dialog, and not while the page is still loading, for the same reason as in
    // KeysBeheren.
    QObject::connect(feed, &QPushButton::clicked, feed, [this] {
      if (!Omgeving().Loading())
        TVergelijkingsitesDefinitiesDialoog(1);
    });

    auto* loyaliteit = new QVBoxLayout(Groep(kolom, QStringLiteral("Loyaliteitsmodule")));
    QCheckBox* voorraadmailer =
        PaginaVinkje(loyaliteit, QStringLiteral("Voorraadmailer"), QStringLiteral("API_Loyalty_Restockmailer"));
    QCheckBox* winkelier = PaginaVinkje(
        loyaliteit,
        QStringLiteral("Ontvang (als webwinkelier) een e-mail zodra iemand zich aanmeld voor een voorraadmail"),
        QStringLiteral("API_Loyalty_Restockmailer_NotifyShop"));
    QCheckBox* nabestelling = PaginaVinkje(
        loyaliteit,
        QStringLiteral("Aanmeldmogelijkheid ook aanwezig bij artikelen die bestelbaar zijn bij een negatieve voorraad"),
        QStringLiteral("API_Loyalty_Restockmailer_OnBackorder"));

    // Entries marked brPerShop are the Kiyoh, OCI and Disqus settings; the others here carry no
    // such mark. Moving a setting between the two kinds would make it look in another place than
    // where its value was stored.
    Binden({
        {kiyoh, Nummer(N::API_KiyohV2, false), brPerShop},
        {locatie, Nummer(N::API_KiyohV2_LocationID, QString()), brPerShop},
        {kiyohToken, Nummer(N::API_KiyohV2_APIToken, QString()), brPerShop},
        {vertraging, Nummer(N::API_KiyohV2_Vertraging, 0), brPerShop},
        {campagnes, BR_ACCESSOR(EOrders_API_AutoMailCampaign)},
        {oci, BR_ACCESSOR(EOrders_API_OCI), brPerShop},
        {ociCode, BR_ACCESSOR(EOrders_API_OCIArticlecode), brPerShop},
        {budget, BR_ACCESSOR(EOrders_API_BudgetWaranty)},
        {feedprijzen, BR_ACCESSOR(EOrders_API_Feedprices)},
        {abonnementen, BR_ACCESSOR(EOrders_API_Subscription)},
        {mempay, BR_ACCESSOR(EOrders_API_Subscription_MempayAPIToken)},
        {mempayTest, BR_ACCESSOR(EOrders_API_Subscription_MempayTest)},
        {uploaden, BR_ACCESSOR(EOrders_API_UploadDocsInCart)},
        // The folder as stored (the shop's own form is made where it is sent).
        {uploadMap, EigenBron([](const QString&) { return QVariant(GetEOrders_API_UploadDocsInCart_Map(false)); },
                              [](const QVariant& waarde, const QString&) {
                                // Written as typed, matching the reader, which asks for the stored
                                // form with false. Reading a converted path here and saving it
                                // would change the setting without the user having touched it.
                                SetEOrders_API_UploadDocsInCart_Map(waarde.toString());
                              })},
        {grootte1, Nummer(N::EOrders_API_UploadDocsInCart_SizeType1, 5), brGeen, 5},
        {grootte2, Nummer(N::EOrders_API_UploadDocsInCart_SizeType2, 5), brGeen, 5},
        {declaratie, BR_ACCESSOR(WShop_DeclarInsurer)},
        {bsn, BR_ACCESSOR(WShop_DeclarInsurer_BSN)},
        {disqus, BR_ACCESSOR(WShop_Social_Disqus_Use), brPerShop},
        {disqusNaam, BR_ACCESSOR(WShop_Social_Disqus_Sitename), brPerShop},
        {scanApp, Nummer(N::API_ScanApp, false)},
        {betaalverzoeken, Nummer(N::API_PaymentRequest, false)},
        {bijBestelling, Nummer(N::API_PaymentRequest_OnOrder, true)},
        {inFactuur, Nummer(N::API_PaymentRequest_InInvoice, false)},
        {channable, Nummer(N::API_Channable, false)},
        {channableToken, Nummer(N::API_Channable_APItoken, QString())},
        {bedrijf, Nummer(N::API_Channable_CompanyID, QString())},
        {voorraadmailer, Nummer(N::API_Loyalty_Restockmailer, false)},
        {winkelier, Nummer(N::API_Loyalty_Restockmailer_NotifyShop, true)},
        {nabestelling, Nummer(N::API_Loyalty_Restockmailer_OnBackorder, false)},
    });
  }

  // The shops of the administration, the stored one chosen (the base
  // administration when none is stored).
  void ShopsLaden() {
    geladenShop_ = InstellingNrOphalenTekst(tInstellingNr::API_PaymentRequest_InInvoiceMultishop, QString(), QString());
    // Cleared at each load, so a choice made before it does not count as a change to the newly
    // loaded setting.
    shopGewijzigd_ = false;
    if (MultiShop && MultiShop->ListsExist())
      MultiShop->FillComboBoxWithShops(shops_, geladenShop_);
    else
      shops_->clear();
  }

  // --- the feed-price referrers: their table edited in the grid ---------------------------

  void FeedprijzenGrid(QVBoxLayout* kolom) {
    grid_ = new TbrcxGrid(QStringLiteral("Grid_Feedpricereferrers"));
    grid_->setMinimumHeight(160);
    view_ = grid_->AddView(QStringLiteral("Grid_FeedpricereferrersDBTableView1"), nullptr);
    // Rows are edited and added in the grid itself. There is no separate form, which is why a row
    // can still be pending when the window saves or closes.
    view_->Editing = true;
    view_->AllowInsert = true;
    view_->ShowGroupByBox = false;
    view_->UpdateStrips();
    kolom->addWidget(grid_);
    QPushButton* nieuw = PaginaKnop(QStringLiteral("Nieuw"), QStringLiteral("Button_Feedprijzen_Nieuw"));
    QPushButton* verwijderen =
        PaginaKnop(QStringLiteral("Verwijderen"), QStringLiteral("Button_Feedprijzen_Verwijderen"));
    auto* knoppen = new QHBoxLayout;
    knoppen->addWidget(nieuw);
    knoppen->addWidget(verwijderen);
    knoppen->addStretch(1);
    kolom->addLayout(knoppen);
    QObject::connect(nieuw, &QPushButton::clicked, grid_, [this] { FeedprijsNieuw(); });
    QObject::connect(verwijderen, &QPushButton::clicked, grid_, [this] { FeedprijsVerwijderen(); });
  }

  // Looked up at each use and not kept, since the table belongs to a data module that can be
  // replaced. Without a data module the result is null.
  TMBTable* Feedprijzen() const { return DataMod_Ord ? DataMod_Ord->feedpricereferrers_Table : nullptr; }

  // Opens the table if needed, ties it to the grid and limits the columns. It runs each time the
  // page is shown and skips the steps that are already done.
  void FeedprijzenTonen() {
    // Lives until the method returns, by whichever path, so the busy cursor also ends after a
    // failed open.
    TBusyCursor bezig;
    TMBTable* t = Feedprijzen();
    if (t && !t->Active()) {
      try {
        t->Open();
      } catch (...) {
        // A failed open is reported and the method goes on; the table is then not active and the
        // test further down ends it before the columns are touched.
        ApplicationException(std::current_exception());
      }
    }
    // The data module is made anew per administration.
    if (view_->DataSet() != t)
      view_->SetDataSet(t);
    // Done once for the life of the page, and not until a table is open. After a failed open the
    // flag stays false, so a later visit to the page still gets it done.
    if (!gridGeladen_ && t && t->Active()) {
      grid_->Loaded();
      gridGeladen_ = true;
    }
    // The columns below come from an open table, so there is nothing to arrange without one.
    if (!t || !t->Active())
      return;
    for (const QString& veld : view_->ColumnFields()) {
      // Compared in lower case, so the way the database writes the field names does not matter.
      // Columns other than param and url are hidden.
      const QString v = veld.toLower();
      view_->SetColumnVisible(veld, v == QLatin1String("param") || v == QLatin1String("url"));
    }
    view_->SetColumnCaption(QStringLiteral("param"), QStringLiteral("Parameter"));
    view_->SetColumnCaption(QStringLiteral("url"), QStringLiteral("URL"));
  }

  // A pending row is posted; one the table refuses is reported and dropped,
  // and the window goes on.
  void FeedprijzenPosten() { TabelRijPosten(Feedprijzen()); }

  // The focus moves to the grid only when the new row was really made, so the user can type in it
  // at once; otherwise it stays on the button.
  void FeedprijsNieuw() {
    if (TabelRijNieuw(view_, Feedprijzen()))
      view_->setFocus(Qt::OtherFocusReason);
  }

  void FeedprijsVerwijderen() { TabelRijVerwijderen(Feedprijzen()); }

  // --- "Boekhouding" ----------------------------------------------------------------------

  void Boekhouding(QVBoxLayout* kolom) {
    QCheckBox* twinfield =
        PaginaVinkje(kolom, QStringLiteral("Twinfield API koppeling"), QStringLiteral("API_Account_Twinfield"));
    Binden({{twinfield, Nummer(tInstellingNr::API_Account_Twinfield, false)}});
  }

  QPlainTextEdit* publiekeSleutel_ = nullptr;
  TRadioGroup* land_ = nullptr;
  TRadioGroup* vervoerder_ = nullptr;
  QTimeEdit* aanlevermoment_ = nullptr;
  QCheckBox* maandag_ = nullptr;
  QCheckBox* zaterdag_ = nullptr;
  // These three are kept together because MyParcelToepassen enables them for PostNL and disables
  // them for bpost.
  QCheckBox* ochtend_ = nullptr;
  QCheckBox* avond_ = nullptr;
  QCheckBox* express_ = nullptr;
  QComboBox* shops_ = nullptr;
  // The shop number as read by ShopsLaden, which may be one that is not in the list.
  QString geladenShop_;
  // True once the user has picked a shop since the last load.
  bool shopGewijzigd_ = false;
  TTokenEdit* projecten_ = nullptr;
  TbrcxGrid* grid_ = nullptr;
  TcxGridDBTableView* view_ = nullptr;
  // Remembers that grid_ has had its Loaded call, which FeedprijzenTonen makes one time.
  bool gridGeladen_ = false;
  // True while MyParcelToepassen is at work, to stop it from entering itself through the signal of
  // the carrier group.
  bool regelsBezig_ = false;
};

}  // namespace

// The way to make the page from outside, as the class itself is local to this source file. The
// caller becomes the owner of the page object.
std::unique_ptr<TInstellingenPagina> MaakInstellingenApi(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenApi>(omgeving);
}

}  // namespace brevanto
