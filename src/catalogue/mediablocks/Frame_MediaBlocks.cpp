/*
 * Edits the ordered list of content blocks that belongs to one owner, such as an article, an extra
 * page or an article group. SetDataSource binds fMap to the owner's folder and loads its lines;
 * LijstTonen rebuilds the list widget and fData from those lines, and Tonen fills the page that
 * fits the selected block. Changes in the fields go back through EigenschappenOpslaan, or straight
 * into the block file for HTML and widget code. The flag fTonen is up while the fields are being
 * filled, so that filling them does not count as an edit. SetType decides which new-block commands
 * can be seen.
 */
#include "catalogue/mediablocks/Frame_MediaBlocks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "catalogue/D_ArtikelgroepSelecteren.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Images.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_files.h"
#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_RichText.h"
#include "platform/ui/U_Presenter.h"
#include "relations/D_RichViewEditDialoog.h"
#include "relations/U_DataMod_Print.h"
#include "sales/U_VerkoopVensters.h"
#include "shell/services/U_CentralModule.h"
#include "shopconfig/U_LinkTagKiezen.h"
#include "shopconfig/U_MultiShop.h"
#include "shopconfig/U_WebwinkelGroepID.h"

namespace brevanto {

namespace {

// Page types as bits: mbtStandaard 1, mbtZijmenu 2, mbtTopmenu 4, mbtContent 8, mbtHomepagina 16, mbtVoetmenu 32.
constexpr quint8 S = 1, Z = 2, T = 4, C = 8, H = 16, V = 32;

// Which new-block command stands where and for which page types.
struct rCommando {
  const char* extensie;
  char menu;  // 'l' layout group, 'a' general, 'o' overviews, 'w' widgets, 'h' hyperlinks
  // A sum of the bits above. For example S | Z | C | H | V is 1 + 2 + 8 + 16 + 32 = 59, which
  // lacks the 4 of mbtTopmenu, so such a command is hidden for a top menu. The value 0 hides a
  // command for every page type, while its action is still made.
  quint8 types;
};
// The order here is the order in the menus. The layout entry stands before the first 'a' entry
// because the constructor puts a separator at that point. Each extension must be one that
// MediaBlokSoortVanExtensie knows, as the constructor uses its result unchecked.
const rCommando kCommandos[] = {
    {"blockslayout", 'l', Z | C | H | V},
    {"rvf", 'a', S | Z | C | H | V},
    {"jpg", 'a', S | Z | C | H | V},
    {"swf", 'a', S | Z | C | H | V},
    {"wmv", 'a', 0},  // its entry is hidden
    {"mp3", 'a', S | Z | C | H | V},
    {"youtube", 'a', S | Z | C | H | V},
    {"html", 'a', S | Z | C | H | V},
    {"disqusblog", 'a', S | Z | C | H | V},
    {"catalog", 'o', Z | T | V},
    {"catalog_exp", 'o', Z | T | V},
    {"content_exp", 'o', Z | T | V},
    {"content", 'o', Z | T | V},
    {"content_subpages", 'o', C},
    {"spotlight_promoarticles", 'o', H},
    {"spotlight_attentionarticles", 'o', H},
    {"login", 'w', Z | V},
    {"cart", 'w', Z | V},
    {"social", 'w', Z | V},
    {"my_account", 'w', Z | T | V},
    {"search", 'w', Z | T | V},
    {"newsletter", 'w', Z | C | H | V},
    {"contact_widget", 'w', Z | C | H | V},
    {"countdown", 'w', Z | C | H | V},
    {"menutext", 'w', T},
    {"language_selection", 'w', T},
    {"frontslider", 'w', H},
    {"highlight_blocks", 'w', H},
    {"catalog_widget", 'w', C | H},
    {"filter_widget", 'w', Z},
    {"tags_widget", 'w', Z | C | V},
    {"externallink", 'h', T},
    {"articlelink", 'h', T},
    {"articlegrouplink", 'h', T},
    {"articlegroupviewlink", 'h', T},
    {"loginpagelink", 'h', T},
    {"searchpagelink", 'h', T},
    {"orderhistorypagelink", 'h', T},
    {"registrationpagelink", 'h', T},
    {"homepagelink", 'h', T},
    {"contentpagesviewlink", 'h', T},
    {"contentpagelink", 'h', T},
    {"cartlink", 'h', T},
    {"cartpopuplink", 'h', T},
};
constexpr quint8 kOverzichten = Z | T | C | V, kWidgets = Z | T | C | H | V, kHyperlinks = T;

// The default text a link command fills in.
QString StandaardLinkTekst(tBlockType t) {
  // Types without a case give an empty string, which Nieuw takes as "no default": it then neither
  // fills the text field nor saves the properties an extra time.
  switch (t) {
    case btHyperlinkArticleLink:
      return QStringLiteral("Artikel");
    case btHyperlinkArticlegroupLink:
      return QStringLiteral("Artikelgroep");
    case btHyperlinkArticlegroupviewLink:
      return QStringLiteral("Artikelgroepen");
    case btHyperlinkLoginpageLink:
      return QStringLiteral("Inloggen");
    case btHyperlinkSearchpageLink:
      return QStringLiteral("Zoeken");
    case btHyperlinkOrderhistorypageLink:
      return QStringLiteral("Bestelgeschiedenis");
    case btHyperlinkRegistrationpageLink:
      return QStringLiteral("Registreren");
    case btHyperlinkHomepageLink:
      return QStringLiteral("Home");
    case btHyperlinkContentpageLink:
      return QStringLiteral("Content");
    case btHyperlinkCartLink:
    case btHyperlinkCartpopupLink:
      return QStringLiteral("Winkelwagen");
    default:
      return {};
  }
}

// Packs a memo into one line for a property value by ending each line with '|'. The lines "a" and
// "b" become "a|b|"; an empty memo gives an empty string and not a lone "|", so that nothing is
// stored for it.
QString PijpTekst(const QPlainTextEdit* memo) {
  QString uit;
  for (const QString& regel : memo->toPlainText().split(QLatin1Char('\n')))
    uit += regel + QLatin1Char('|');
  return memo->toPlainText().isEmpty() ? QString() : uit;
}
// The reverse of PijpTekst. Only one closing '|' is taken off, since that one ends the last line:
// "a|b|" shows as two lines, and "a||" as "a" followed by an empty line, just as it was typed.
void PijpTekstTonen(const QString& tekst, QPlainTextEdit* memo) {
  QString t = tekst;
  if (t.endsWith(QLatin1Char('|')))
    t.chop(1);
  memo->setPlainText(t.replace(QLatin1Char('|'), QLatin1Char('\n')));
}

// The values are used as indexes in Pages, so their order must be the order in which the
// constructor calls pagina(). A new page needs its name here at the same position, or Tonen brings
// up the wrong page.
enum tPagina { pLeeg, pTekst, pAfbeelding, pHtml, pMedia, pWidget, pDisqus, pLayout, pHyperlink, pKnop };

}  // namespace

// Builds the menus, the pages and the connections, and leaves the frame unbound. Nothing can be
// added or edited before SetDataSource has given it an owner.
TMediaBlocks::TMediaBlocks(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("MediaBlocks"));
  ListView_Blokken = new QListWidget(this);
  ListView_Blokken->setObjectName(QStringLiteral("ListView_Blokken"));
  ListView_Blokken->setMinimumWidth(180);
  Button_Nieuw = new QToolButton(this);
  Button_Nieuw->setObjectName(QStringLiteral("Button_Nieuw"));
  Button_Nieuw->setText(WoordSnelVertalen(QStringLiteral("Nieuw")));
  Button_Nieuw->setPopupMode(QToolButton::InstantPopup);
  Menu_Nieuw = new QMenu(Button_Nieuw);
  Button_Nieuw->setMenu(Menu_Nieuw);
  Menu_Overzichten = new QMenu(WoordSnelVertalen(QStringLiteral("Overzichten / lijsten")), Menu_Nieuw);
  Menu_Widgets = new QMenu(WoordSnelVertalen(QStringLiteral("Widgets")), Menu_Nieuw);
  Menu_Hyperlinks = new QMenu(WoordSnelVertalen(QStringLiteral("Hyperlinks")), Menu_Nieuw);
  bool algemeen = false;
  for (const rCommando& c : kCommandos) {
    // The pointer is used without a test a few lines down and is also captured by the action, so
    // the description must exist as long as this frame does.
    const rMediaBlokSoort* soort = MediaBlokSoortVanExtensie(QLatin1String(c.extensie));
    QMenu* menu = c.menu == 'o'   ? Menu_Overzichten
                  : c.menu == 'w' ? Menu_Widgets
                  : c.menu == 'h' ? Menu_Hyperlinks
                                  : Menu_Nieuw;
    // The first general entry gets a separator in front of it, which sets the layout command
    // apart. Layout and general commands both land in Menu_Nieuw itself; the other three kinds go
    // to submenus that are added after the loop.
    if (c.menu == 'a' && !algemeen) {
      Menu_Nieuw->addSeparator();
      algemeen = true;
    }
    QAction* a = menu->addAction(WoordSnelVertalen(QString::fromUtf8(soort->commando)));
    a->setObjectName(QStringLiteral("Action_Nieuw_") + QLatin1String(c.extensie));
    connect(a, &QAction::triggered, this, [this, soort] { Nieuw(*soort); });
    // Kept so that SetType can find the action by its extension and show or hide it.
    fCommandos.append({QLatin1String(c.extensie), a});
  }
  Menu_Nieuw->addSeparator();
  Menu_Nieuw->addMenu(Menu_Overzichten);
  Menu_Nieuw->addMenu(Menu_Widgets);
  Menu_Nieuw->addMenu(Menu_Hyperlinks);
  Button_Verwijderen = new QPushButton(WoordSnelVertalen(QStringLiteral("Verwijderen")), this);
  Button_Verwijderen->setObjectName(QStringLiteral("Button_Verwijderen"));
  Button_Omhoog = new QPushButton(WoordSnelVertalen(QStringLiteral("Omhoog")), this);
  Button_Omhoog->setObjectName(QStringLiteral("Button_Omhoog"));
  Button_Omlaag = new QPushButton(WoordSnelVertalen(QStringLiteral("Omlaag")), this);
  Button_Omlaag->setObjectName(QStringLiteral("Button_Omlaag"));
  for (QPushButton* b : {Button_Verwijderen, Button_Omhoog, Button_Omlaag})
    b->setAutoDefault(false);

  Pages = new QStackedWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  // Makes an empty page and appends it to Pages. The position it gets is its tPagina value, so
  // these calls must not be reordered on their own.
  const auto pagina = [this](const char* naam) {
    auto* p = new QWidget(Pages);
    p->setObjectName(QLatin1String(naam));
    Pages->addWidget(p);
    return p;
  };
  const auto edit = [](QWidget* ouder, const char* naam) {
    auto* e = new QLineEdit(ouder);
    e->setObjectName(QLatin1String(naam));
    return e;
  };
  const auto vinkje = [](QWidget* ouder, const char* naam, const QString& caption) {
    auto* b = new QCheckBox(WoordSnelVertalen(caption), ouder);
    b->setObjectName(QLatin1String(naam));
    return b;
  };
  const QString leesMeer = QStringLiteral("Blok deels verbergen achter een \"lees-meer\" knop");
  pagina("Page_Leeg");
  {
    QWidget* p = pagina("Page_Tekst");
    auto* k = new QVBoxLayout(p);
    Text_Voorbeeld = new QPlainTextEdit(p);
    Text_Voorbeeld->setObjectName(QStringLiteral("Text_Voorbeeld"));
    Text_Voorbeeld->setReadOnly(true);
    Button_TekstBewerken = new QPushButton(WoordSnelVertalen(QStringLiteral("Wijzigen")), p);
    Button_TekstBewerken->setObjectName(QStringLiteral("Button_TekstBewerken"));
    Check_TekstLeesMeer = vinkje(p, "Check_TekstLeesMeer", leesMeer);
    k->addWidget(Text_Voorbeeld, 1);
    k->addWidget(Button_TekstBewerken, 0, Qt::AlignLeft);
    k->addWidget(Check_TekstLeesMeer);
  }
  {
    QWidget* p = pagina("Page_Afbeelding");
    auto* f = new QFormLayout(p);
    Image_Afbeelding = new QLabel(p);
    Image_Afbeelding->setObjectName(QStringLiteral("Image_Afbeelding"));
    Image_Afbeelding->setFixedSize(140, 100);
    Image_Afbeelding->setFrameShape(QFrame::StyledPanel);
    f->addRow(Image_Afbeelding);
    Edit_AfloopDatum = new QDateTimeEdit(p);
    Edit_AfloopDatum->setObjectName(QStringLiteral("Edit_AfloopDatum"));
    Edit_AfloopDatum->setCalendarPopup(true);
    f->addRow(QStringLiteral("Afloop datum && tijd:"), Edit_AfloopDatum);
    Edit_Titel = edit(p, "Edit_Titel");
    f->addRow(QStringLiteral("Titel:"), Edit_Titel);
    Edit_TekstNaAfloop = edit(p, "Edit_TekstNaAfloop");
    f->addRow(QStringLiteral("Tekst na afloop:"), Edit_TekstNaAfloop);
    Edit_AltTekst = edit(p, "Edit_AltTekst");
    f->addRow(QStringLiteral("Alternatieve tekst:"), Edit_AltTekst);
    Edit_AfbLink = edit(p, "Edit_AfbLink");
    f->addRow(QStringLiteral("Link:"), Edit_AfbLink);
    auto* link = new QHBoxLayout;
    Button_LinkArtikel = new QPushButton(WoordSnelVertalen(QStringLiteral("Link naar artikel")), p);
    Button_LinkGroep = new QPushButton(WoordSnelVertalen(QStringLiteral("Link naar artikelgroep")), p);
    Button_LinkContent = new QPushButton(WoordSnelVertalen(QStringLiteral("Link naar content pagina's")), p);
    for (QPushButton* b : {Button_LinkArtikel, Button_LinkGroep, Button_LinkContent}) {
      b->setAutoDefault(false);
      link->addWidget(b);
    }
    link->addStretch(1);
    f->addRow(QString(), link);
    Check_VerbergenNaAfloop = vinkje(p, "Check_VerbergenNaAfloop", QStringLiteral("Verbergen na afloop"));
    f->addRow(Check_VerbergenNaAfloop);
    Check_AfbLeesMeer = vinkje(p, "Check_AfbLeesMeer", leesMeer);
    f->addRow(Check_AfbLeesMeer);
  }
  {
    QWidget* p = pagina("Page_Html");
    auto* k = new QVBoxLayout(p);
    Memo_Html = new QPlainTextEdit(p);
    Memo_Html->setObjectName(QStringLiteral("Memo_Html"));
    Check_HtmlLeesMeer = vinkje(p, "Check_HtmlLeesMeer", leesMeer);
    k->addWidget(Memo_Html, 1);
    k->addWidget(Check_HtmlLeesMeer);
  }
  {
    QWidget* p = pagina("Page_Media");
    auto* k = new QVBoxLayout(p);
    Button_MediaOpenen = new QPushButton(WoordSnelVertalen(QStringLiteral("Openen")), p);
    Button_MediaOpenen->setObjectName(QStringLiteral("Button_MediaOpenen"));
    Button_MediaOpenen->setMinimumHeight(60);
    k->addWidget(Button_MediaOpenen);
    k->addStretch(1);
  }
  {
    QWidget* p = pagina("Page_Widget");
    auto* k = new QVBoxLayout(p);
    Memo_Widget = new QPlainTextEdit(p);
    Memo_Widget->setObjectName(QStringLiteral("Memo_Widget"));
    k->addWidget(Memo_Widget);
  }
  {
    QWidget* p = pagina("Page_Disqus");
    auto* k = new QVBoxLayout(p);
    k->addWidget(new QLabel(QStringLiteral("Disqus blog"), p));
    k->addStretch(1);
  }
  {
    QWidget* p = pagina("Page_Layout");
    auto* f = new QFormLayout(p);
    Combo_Layout = new QComboBox(p);
    Combo_Layout->setObjectName(QStringLiteral("Combo_Layout"));
    // The index of the chosen entry is what gets stored under "layout", not its text. A new layout
    // therefore belongs at the end: an entry put in between would shift the meaning of blocks
    // already saved. With an eighth index added, the limit in Tonen must follow.
    Combo_Layout->addItems({"1 - 1 blok per rij", "1/1 - 2 gelijke blokken per rij",
                            "1/2 - 2 blokken per rij in de verhouding 1/3 en 2/3",
                            "2/1 - 2 blokken per rij in de verhouding 2/3 en 1/3", "1/1/1 - 3 gelijke blokken per rij",
                            "1/2/1 - 3 blokken per rij in de verhouding 1/4, 2/4 en 1/4",
                            "1/1/1/1 - 4 gelijke blokken per rij", "1/1/1/1/1/1 - 6 gelijke blokken per rij"});
    f->addRow(QStringLiteral("Layout:"), Combo_Layout);
    Edit_CssStijl = edit(p, "Edit_CssStijl");
    f->addRow(QStringLiteral("CSS-stijl:"), Edit_CssStijl);
  }
  {
    QWidget* p = pagina("Page_Hyperlink");
    auto* f = new QFormLayout(p);
    Combo_Implementation = new QComboBox(p);
    Combo_Implementation->setObjectName(QStringLiteral("Combo_Implementation"));
    // Stored by index as well: 0 intern, 1 iframe, 2 auto, 3 manual. HyperlinkVeldenTonen compares
    // with these numbers, so the order is fixed.
    Combo_Implementation->addItems({"intern", "iframe", "auto", "manual"});
    f->addRow(QStringLiteral("Implementation"), Combo_Implementation);
    Label_HlTekst = new QLabel(QStringLiteral("Tekst"), p);
    Edit_HlTekst = edit(p, "Edit_HlTekst");
    f->addRow(Label_HlTekst, Edit_HlTekst);
    Edit_HlExterneLink = edit(p, "Edit_HlExterneLink");
    f->addRow(QStringLiteral("Externe link"), Edit_HlExterneLink);
    Edit_HlInternnummer = edit(p, "Edit_HlInternnummer");
    Button_HlKiezen = new QPushButton(p);
    Button_HlKiezen->setObjectName(QStringLiteral("Button_HlKiezen"));
    Button_HlKiezen->setAutoDefault(false);
    auto* intern = new QHBoxLayout;
    intern->addWidget(Edit_HlInternnummer, 1);
    intern->addWidget(Button_HlKiezen);
    f->addRow(QStringLiteral("Internnummer"), intern);
    Edit_HlCss = edit(p, "Edit_HlCss");
    f->addRow(QStringLiteral("CSS-class"), Edit_HlCss);
    Combo_Cartlabel = new QComboBox(p);
    Combo_Cartlabel->setObjectName(QStringLiteral("Combo_Cartlabel"));
    // The index goes into the property "cartlabel", so the order of these four must stay as it is;
    // the translated text is only for the screen.
    Combo_Cartlabel->addItems({WoordSnelVertalen(QStringLiteral("Aantal producten")),
                               WoordSnelVertalen(QStringLiteral("Aantal orderregels")),
                               WoordSnelVertalen(QStringLiteral("Indicator (geen aantallen)")),
                               WoordSnelVertalen(QStringLiteral("Geen label"))});
    f->addRow(QStringLiteral("Winkelwagen label"), Combo_Cartlabel);
    Check_Shopnaam = vinkje(p, "Check_Shopnaam", QStringLiteral("Naam van de webshop tonen"));
    Check_Land = vinkje(p, "Check_Land", QStringLiteral("Land tonen"));
    Check_Socials = vinkje(p, "Check_Socials", QStringLiteral("Social media widget tonen"));
    f->addRow(Check_Shopnaam);
    f->addRow(Check_Land);
    f->addRow(Check_Socials);
    Memo_HlHtml = new QPlainTextEdit(p);
    Memo_HlHtml->setObjectName(QStringLiteral("Memo_HlHtml"));
    Memo_HlHtml->setMaximumHeight(80);
    f->addRow(QStringLiteral("HTML"), Memo_HlHtml);
    Memo_HlCss = new QPlainTextEdit(p);
    Memo_HlCss->setObjectName(QStringLiteral("Memo_HlCss"));
    Memo_HlCss->setMaximumHeight(80);
    f->addRow(QStringLiteral("CSS"), Memo_HlCss);
    Check_HlLeesMeer = vinkje(p, "Check_HlLeesMeer", leesMeer);
    f->addRow(Check_HlLeesMeer);
  }
  {
    QWidget* p = pagina("Page_Knop");
    auto* k = new QVBoxLayout(p);
    Button_Bewerken = new QPushButton(WoordSnelVertalen(QStringLiteral("Wijzigen")), p);
    Button_Bewerken->setObjectName(QStringLiteral("Button_Bewerken"));
    Label_Set = new QLabel(p);
    Label_Set->setObjectName(QStringLiteral("Label_Set"));
    k->addWidget(Button_Bewerken, 0, Qt::AlignLeft);
    k->addWidget(Label_Set);
    k->addStretch(1);
  }

  auto* links = new QVBoxLayout;
  links->addWidget(ListView_Blokken, 1);
  auto* knoppen = new QHBoxLayout;
  knoppen->addWidget(Button_Nieuw);
  knoppen->addWidget(Button_Verwijderen);
  knoppen->addWidget(Button_Omhoog);
  knoppen->addWidget(Button_Omlaag);
  links->addLayout(knoppen);
  auto* hoofd = new QHBoxLayout(this);
  hoofd->addLayout(links);
  hoofd->addWidget(Pages, 1);

  // A change of row shows the new block. LijstTonen also causes this signal when it clears the
  // list and when it selects a row; Tonen copes with the first because no row is current then.
  connect(ListView_Blokken, &QListWidget::currentRowChanged, this, [this] { Tonen(); });
  connect(Button_Verwijderen, &QPushButton::clicked, this, &TMediaBlocks::Verwijderen);
  connect(Button_Omhoog, &QPushButton::clicked, this, [this] { Verplaatsen(-1); });
  connect(Button_Omlaag, &QPushButton::clicked, this, [this] { Verplaatsen(+1); });
  connect(Button_TekstBewerken, &QPushButton::clicked, this, &TMediaBlocks::TekstBewerken);
  // Saving on leaving a field.
  for (QLineEdit* e : {Edit_AltTekst, Edit_AfbLink, Edit_Titel, Edit_TekstNaAfloop, Edit_CssStijl, Edit_HlTekst,
                       Edit_HlExterneLink, Edit_HlInternnummer, Edit_HlCss})
    connect(e, &QLineEdit::editingFinished, this, &TMediaBlocks::EigenschappenOpslaan);
  // The signal toggled also comes when code calls setChecked, as Tonen does for every block it
  // shows. The test of fTonen in EigenschappenOpslaan is what stops a save at that moment.
  for (QCheckBox* b : {Check_TekstLeesMeer, Check_AfbLeesMeer, Check_VerbergenNaAfloop, Check_HtmlLeesMeer,
                       Check_Shopnaam, Check_Land, Check_Socials, Check_HlLeesMeer})
    connect(b, &QCheckBox::toggled, this, &TMediaBlocks::EigenschappenOpslaan);
  // The signal activated comes only from a choice by the user, not from setCurrentIndex, so
  // showing a block does not trigger these.
  for (QComboBox* c : {Combo_Layout, Combo_Cartlabel, Combo_Implementation})
    connect(c, &QComboBox::activated, this, &TMediaBlocks::EigenschappenOpslaan);
  connect(Edit_AfloopDatum, &QDateTimeEdit::editingFinished, this, &TMediaBlocks::EigenschappenOpslaan);
  // A second connection on the same combo. Qt runs slots in the order they were connected, so the
  // choice is saved first and then the fields that belong to it are shown or hidden.
  connect(Combo_Implementation, &QComboBox::activated, this, [this](int i) {
    if (const TBestandData* d = Data(ListView_Blokken->currentRow()))
      HyperlinkVeldenTonen(d->BlockType, i);
  });
  // The HTML text and the widget code are the block file itself, saved on every change.
  for (QPlainTextEdit* memo : {Memo_Html, Memo_Widget})
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] {
      // setPlainText in Tonen raises textChanged too. Without this test, just selecting a block
      // would write its file again, and a file read as Windows-1252 would turn into UTF-8 without
      // any edit.
      if (fTonen)
        return;
      // Empty when no block is selected; there is then no file to write to.
      const QString bestand = BlokBestand();
      if (!bestand.isEmpty())
        MediaBlokBestandSchrijven(bestand, memo->toPlainText().toUtf8(), nullptr);
    });
  for (QPlainTextEdit* memo : {Memo_HlHtml, Memo_HlCss})
    connect(memo, &QPlainTextEdit::textChanged, this, [this] {
      if (!fTonen)
        EigenschappenOpslaan();
    });
  connect(Button_LinkArtikel, &QPushButton::clicked, this, [this] {
    QString nummer, tekst;
    if (ArtikelLinkTagKiezen(nummer, tekst)) {
      // Builds a tag such as {link_article=12|Blue chair}. A setText from code does not raise
      // editingFinished, so the save has to be called here; the same goes for the group and
      // content buttons below.
      Edit_AfbLink->setText(QStringLiteral("{link_article=") + nummer + QLatin1Char('|') + tekst + QLatin1Char('}'));
      EigenschappenOpslaan();
    }
  });
  connect(Button_LinkGroep, &QPushButton::clicked, this, [this] {
    QString id, naam;
    if (GroepLinkTagKiezen(id, naam)) {
      Edit_AfbLink->setText(QStringLiteral("{link_group=") + id + QLatin1Char('|') + naam + QLatin1Char('}'));
      EigenschappenOpslaan();
    }
  });
  connect(Button_LinkContent, &QPushButton::clicked, this, [this] {
    QString nummer, naam;
    if (ContentLinkTagKiezen(nummer, naam)) {
      Edit_AfbLink->setText(QStringLiteral("{link_content=") + nummer + QLatin1Char('|') + naam + QLatin1Char('}'));
      EigenschappenOpslaan();
    }
  });
  connect(Button_HlKiezen, &QPushButton::clicked, this, [this] {
    const TBestandData* d = Data(ListView_Blokken->currentRow());
    if (!d)
      return;
    // The button serves four block types. Article and group links have choosers of their own; the
    // last branch covers both the content page link and the contact widget, which refers to a
    // content page as well.
    if (d->BlockType == btHyperlinkArticleLink) {
      const QString gekozen = ArtikelSelecteren(asdtEmpty, false, false, -1, 1);
      // Only the part before the first comma counts: "12,15" gives 12. An empty answer gives 0,
      // fails the test below and leaves the field as it was.
      const int nr = gekozen.section(QLatin1Char(','), 0, 0).toInt();
      if (nr >= 1)
        Edit_HlInternnummer->setText(QString::number(nr));
    } else if (d->BlockType == btHyperlinkArticlegroupLink) {
      // The dialog reports through these two variables. They are set to -1 first, so that an
      // earlier choice cannot be mistaken for a new one when the dialog closes without a group.
      GekozenNiveau = GekozenNummer = -1;
      if (RunDialog(ArtikelgroepSelecterenDialoog) == kMrOk && GekozenNummer != -1)
        Edit_HlInternnummer->setText(WebwinkelGroepID(GekozenNiveau, GekozenNummer));
    } else {
      QString nummer, naam;
      if (ContentLinkTagKiezen(nummer, naam) && nummer.toInt() > 0)
        Edit_HlInternnummer->setText(nummer);
    }
    // Runs after a cancelled choice too; the fields are then unchanged and the same values are
    // written once more.
    EigenschappenOpslaan();
  });
  connect(Button_MediaOpenen, &QPushButton::clicked, this, [this] {
    const QString bestand = BlokBestand();
    if (!bestand.isEmpty())
      OpenFile(bestand);
  });
  connect(Button_Bewerken, &QPushButton::clicked, this, [this] {
    // The slider and the highlight sets have editors of their own, reached
    // through the central module's commands (which say so while an editor
    // is not available yet).
    const TBestandData* d = Data(ListView_Blokken->currentRow());
    // Only the highlight block has its own command; everything else that uses this button goes to
    // the slider's editor.
    const QString opdracht = d && d->BlockType == btHighlightblocks
                                 ? QStringLiteral("Action_Layout_Highlightblocks")
                                 : QStringLiteral("Action_Layout_Afbeeldingenslider");
    if (QAction* actie = CentralModule ? CentralModule->Actie(opdracht) : nullptr)
      actie->trigger();
    else
      ShowMessageDialog(QString(), -1, QString(), QString(), kMsgInformatie, -1,
                        WoordSnelVertalen(QStringLiteral("Deze functie is in deze versie nog niet beschikbaar.")));
  });
  // This must come after the menus are filled, because SetType looks up an action for each command
  // and uses it without a test. UnsetAll then turns the buttons off until there is an owner.
  SetType(mbtStandaard);
  UnsetAll();
}

// The child widgets still exist here, since QWidget deletes them only after this body has run, so
// UnsetAll can still use the list and the buttons.
TMediaBlocks::~TMediaBlocks() {
  UnsetAll();
}

// Gives the entry for a list row, or nullptr for -1 or a row past the end, so callers can pass
// currentRow() as it comes. The pointer goes into fData and is no longer valid once LijstTonen has
// rebuilt it; do not keep it across a call that relists.
const TBestandData* TMediaBlocks::Data(int index) const {
  return index >= 0 && index < fData.size() ? &fData.at(index) : nullptr;
}

// A plain search by extension; nullptr when the extension has no command. SetType may skip that
// test because it walks the same table the constructor filled fCommandos from.
QAction* TMediaBlocks::Commando(const QString& extensie) const {
  for (const auto& [e, a] : fCommandos)
    if (e == extensie)
      return a;
  return nullptr;
}

// Binds the frame to another owner. The four fields must be set before MapBepalen, which makes the
// folder from them, and the folder must be known before StructuurLaden can read its lines.
// LijstTonen then turns the buttons on if DeField is not empty.
void TMediaBlocks::SetDataSource(tMediaBlocksKoppelingsType DeKoppelingsType, const QString& DeField,
                                 const QString& DeToevoeging, const QString& DeTaal) {
  Pages->setCurrentIndex(pLeeg);
  fLinkType = DeKoppelingsType;
  fField = DeField;
  fAddition = DeToevoeging;
  fLang = DeTaal;
  MapBepalen();
  StructuurLaden();
}

void TMediaBlocks::MapBepalen() {
  // Named only: the folder is made by the first block written into it.
  fMap = TMediaBlokMap::VanEigenaar(fLinkType, fField, fAddition, fLang);
}

void TMediaBlocks::StructuurLaden() {
  // The row number is remembered across a reload, and the first row is taken when none was
  // selected. Because only the number is kept, a switch to another owner lands on the same
  // position in the new list, or on its last block when that list is shorter.
  const int index = std::max(0, ListView_Blokken->currentRow());
  QString fout;
  if (!fMap.Laden(&fout))
    ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, fout);
  // Also done after a failed load: the list then shows whatever lines fMap holds, and does not
  // keep the blocks of the previous owner.
  LijstTonen(index);
}

// Stores the structure of a bound folder; without one there is nothing to store and no message
// appears.
void TMediaBlocks::StructuurOpslaan() {
  QString fout;
  if (fMap.Gebonden() && !fMap.Opslaan(&fout))
    ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, fout);
}

// Rebuilds the list widget and fData together from the lines of fMap and selects row index. Every
// change to the structure ends here, so the widget is never adjusted piece by piece.
void TMediaBlocks::LijstTonen(int index) {
  fTonen = true;
  fData.clear();
  ListView_Blokken->clear();
  for (const QString& regel : fMap.Regels()) {
    const rMediaBlokSoort& s = MediaBlokSoort(regel);
    // One entry per list row in the same order. Data depends on this, as it uses the row number as
    // the index in fData.
    fData.append({-1, regel, s.blokType});
    auto* item = new QListWidgetItem(WoordSnelVertalen(QString::fromUtf8(s.caption)), ListView_Blokken);
    item->setToolTip(regel);
    // A layout heads the blocks after it.
    if (s.blokType != btBlockslayout)
      item->setText(QStringLiteral("    ") + item->text());
  }
  fTonen = false;
  // An empty owner key means there is nowhere to put a block. Nieuw and Verwijderen test the same
  // field, so both the buttons and the methods hold to this.
  const bool gebonden = !fField.isEmpty();
  Button_Nieuw->setEnabled(gebonden);
  Button_Verwijderen->setEnabled(gebonden);
  Button_Omhoog->setEnabled(gebonden);
  Button_Omlaag->setEnabled(gebonden);
  if (ListView_Blokken->count() > 0) {
    // A row past the end falls back to the last one: after removing row 3 of four blocks three are
    // left, and min(3, 2) selects row 2. Selecting the row already calls Tonen through the signal.
    ListView_Blokken->setCurrentRow(std::min(index, ListView_Blokken->count() - 1));
    ListView_Blokken->scrollToItem(ListView_Blokken->currentItem());
  }
  // An empty list selects no row and so may give no signal; this call makes sure the empty page is
  // shown then.
  Tonen();
}

// Shows only the commands that fit the kind of page. It can be called again at any time, and does
// not touch the blocks already in the list.
void TMediaBlocks::SetType(tMediaBlockType MediaBlockType) {
  fMediaBlockType = MediaBlockType;
  // The place of the type in its enumeration is the number of the bit: place 2 gives 1 << 2 = 4,
  // the value of T. The constants S to V must keep matching that order.
  const quint8 bit = static_cast<quint8>(1u << static_cast<int>(MediaBlockType));
  for (const rCommando& c : kCommandos) {
    bool zichtbaar = (c.types & bit) != 0;
    // This widget also needs the use of article tags to be on. The setting is read here, so a
    // change to it shows in the menu only after the next SetType.
    if (QLatin1String(c.extensie) == QLatin1String("tags_widget"))
      zichtbaar = zichtbaar && GetEOrders_UseArticletags();
    Commando(QLatin1String(c.extensie))->setVisible(zichtbaar);
  }
  Menu_Overzichten->menuAction()->setVisible((kOverzichten & bit) != 0);
  Menu_Widgets->menuAction()->setVisible((kWidgets & bit) != 0);
  Menu_Hyperlinks->menuAction()->setVisible((kHyperlinks & bit) != 0);
}

// Lets go of the owner without writing anything. Clearing fField is what makes Nieuw and
// Verwijderen return at once; the link type, addition and language keep their old values and mean
// nothing until SetDataSource sets them again.
void TMediaBlocks::UnsetAll() {
  fData.clear();
  fMap = TMediaBlokMap();
  fField.clear();
  ListView_Blokken->clear();
  Pages->setCurrentIndex(pLeeg);
  for (QWidget* w : {static_cast<QWidget*>(Button_Nieuw), static_cast<QWidget*>(Button_Verwijderen),
                     static_cast<QWidget*>(Button_Omhoog), static_cast<QWidget*>(Button_Omlaag)})
    w->setEnabled(false);
}

// The full path of the selected block's file, or an empty string without a selection. Callers test
// for empty before they open or write.
QString TMediaBlocks::BlokBestand() const {
  const TBestandData* d = Data(ListView_Blokken->currentRow());
  return d ? fMap.BlokPad(d->FileName) : QString();
}

// Marks the owner as changed for publication after a block was added, removed or its text edited.
// The key in fField is not passed on: the table found by name is, so that table must be standing
// on the owner's row.
void TMediaBlocks::EigenaarMarkeren() {
  if (!DataMod_Ord)
    return;
  const auto markeer = [](const char* naam, tSetPublicatieStatusType soort) {
    // A table that is missing, closed or empty is skipped quietly, so the frame also works where
    // the owner's table is not open.
    if (TDataSet* t = DataMod_Ord->Component(QLatin1String(naam)); t && t->Active() && !t->IsEmpty())
      DataMod_Ord->SetPublicatieStatus(*t, soort, -1, false);
  };
  switch (fLinkType) {
    case mbktArticles:
      markeer("Artikels_Table", spstArtikelen);
      break;
    case mbktExtrapages:
      markeer("CatalogusPaginas_Table", spstExtrapaginas);
      break;
    case mbktArticlegroups:
      // For groups the addition tells the level: "1" article group, "2" category, "3" subcategory.
      // Each level has its own table, and another value marks nothing.
      if (fAddition == QLatin1String("1"))
        markeer("ArtikelGroepen_Table", spstArtikelgroepen);
      else if (fAddition == QLatin1String("2"))
        markeer("Categorieen_Table", spstCategorieen);
      else if (fAddition == QLatin1String("3"))
        markeer("Subcategorieen_Table", spstSubcategorieen);
      break;
    default:
      break;
  }
}

// Makes a block from a picked file, or an empty one when bron starts with "nieuw.". On success the
// new block is listed and selected, which Nieuw relies on; the name is returned, and an empty name
// means that it failed and the user has been told.
QString TMediaBlocks::BlokAanmaken(const QString& bron, tBlockType type, const QString& extensie) {
  TBusyCursor busy;
  QString ext = extensie;
  QString bronBestand;
  if (!bron.startsWith(QLatin1String("nieuw."))) {
    bronBestand = ExpandCompanyFolderMacro(bron);
    // For a picked file its own suffix replaces the one of the command: a picture Foto.JPG becomes
    // a "jpg" block although the command says otherwise. For a countdown that gives
    // "jpg.countdown", which keeps it apart from an ordinary picture.
    ext = QFileInfo(bronBestand).suffix().toLower();
    if (type == btCountDown)
      ext += QStringLiteral(".countdown");
  }
  QString fout;
  const QString naam = fMap.BlokAanmaken(ext, bronBestand, ListView_Blokken->currentRow(), &fout);
  if (naam.isEmpty()) {
    // Nothing is listed without its file.
    ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, fout);
    return {};
  }
  // fMap decides where the new line goes, so the row is looked up by name afterwards and not
  // worked out from the old selection.
  LijstTonen(static_cast<int>(fMap.Regels().indexOf(naam)));
  EigenaarMarkeren();
  return naam;
}

// Carries out one new-block command: picks a file if the type needs one, makes the block, fills in
// the default link text and opens the editor for a text block. Each step stops the rest when it is
// cancelled or fails.
void TMediaBlocks::Nieuw(const rMediaBlokSoort& soort) {
  if (fField.isEmpty())
    return;
  const QString ext = QLatin1String(soort.extensie);
  if (soort.blokType == btHighlightblocks) {
    HighlightNieuw();
    return;
  }
  // These types cannot start empty: their content is a file the user chooses. If that choice is
  // cancelled, no block is made.
  const bool bestand = soort.blokType == btImage || soort.blokType == btCountDown || soort.blokType == btFlash ||
                       soort.blokType == btWMV || soort.blokType == btMP3;
  QString naam;
  if (bestand) {
    TBROpenDialog kies(QString(), soort.blokType == btImage || soort.blokType == btCountDown ? ocdtPictureDefault : 0,
                       QString(), false);
    if (!kies.Execute(false))
      return;
    naam = BlokAanmaken(kies.fFileName, soort.blokType, ext);
  } else {
    naam = BlokAanmaken(QStringLiteral("nieuw.") + ext, soort.blokType, ext);
  }
  if (naam.isEmpty())
    return;
  const QString standaard = StandaardLinkTekst(soort.blokType);
  if (!standaard.isEmpty()) {
    // BlokAanmaken has already selected the new block, so the field and the save belong to that
    // block. The save is called by hand because setText does not raise editingFinished.
    Edit_HlTekst->setText(WoordSnelVertalen(standaard));
    EigenschappenOpslaan();
  }
  if (soort.blokType == btText)
    TekstBewerken();
}

// A highlight block only refers to a set, so the set is chosen first and the block made
// afterwards; cancelling the choice leaves no block without a set behind.
void TMediaBlocks::HighlightNieuw() {
  TMBTable* sets = DataMod_Ord ? DataMod_Ord->Highlightblocksets_Table : nullptr;
  if (!sets)
    return;
  if (!sets->Active())
    sets->Open();
  QStringList regels;
  // Runs parallel to regels: both get one entry per record, so the position of the chosen line
  // gives the id of its set.
  QList<QString> ids;
  for (sets->First(); !sets->Eof(); sets->Next()) {
    const int shop = sets->FieldByName(QStringLiteral("multishopid")).AsInteger();
    regels << sets->FieldByName(QStringLiteral("title")).AsString() + QStringLiteral("  -  ") +
                  (MultiShop ? MultiShop->GetMultiShopNameBasedOnIntnr(shop) : QString());
    ids << sets->FieldByName(QStringLiteral("id")).AsString();
  }
  QString antwoord;
  InputBoxWithFormatShort(WoordSnelVertalen(QStringLiteral("Set selecteren")), QString(),
                          WoordSnelVertalen(QStringLiteral("Set")), QString(), ifChoice, false, false,
                          regels.join(QLatin1String(kInputListSeparator)), antwoord);
  // The set of the chosen row: two shops may have sets of one title.
  const qsizetype rij = regels.indexOf(antwoord);
  if (antwoord.isEmpty() || rij < 0)
    return;
  const QString naam =
      BlokAanmaken(QStringLiteral("nieuw.highlight_blocks"), btHighlightblocks, QStringLiteral("highlight_blocks"));
  if (naam.isEmpty())
    return;
  // Starts from empty properties and does not read them first: the block was made just now, so
  // there is nothing to preserve. The id of the set goes under "text", where Tonen looks for it.
  TMediaBlokEigenschappen e;
  e.Zetten(QStringLiteral("text"), ids.at(rij));
  fMap.EigenschappenSchrijven(naam, e);
  // The block was already shown once while it was being made, before its set was stored; showing
  // it again fills in the name of the set.
  Tonen();
}

// Asks for confirmation and leaves the removal itself to BlokVerwijderen, which does it without a
// question.
void TMediaBlocks::Verwijderen() {
  const int index = ListView_Blokken->currentRow();
  if (index < 0 || fField.isEmpty())
    return;
  if (ShowMessageDialog(GeefBericht(QStringLiteral("7217")), 7216, QString(), QString(), kMsgJaNee) != kMrYes)
    return;
  BlokVerwijderen();
}

void TMediaBlocks::BlokVerwijderen() {
  const int index = ListView_Blokken->currentRow();
  QString fout;
  // When the removal fails, the list stays as it is, with the same block selected, and the owner
  // is not marked.
  if (!fMap.BlokVerwijderen(index, &fout)) {
    ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, fout);
    return;
  }
  LijstTonen(index);
  EigenaarMarkeren();
}

// Moves the selected block one place; a negative richting is up, any other value down.
void TMediaBlocks::Verplaatsen(int richting) {
  const int index = ListView_Blokken->currentRow();
  QString fout;
  if (!fMap.Verplaatsen(index, richting, &fout)) {
    // A refusal without an error text stays silent, so only a move that comes with a reason shows
    // a message.
    if (!fout.isEmpty())
      ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, fout);
    return;
  }
  // The selection follows the block: row 2 moved up is selected again as row 1. Only the sign of
  // richting counts here.
  LijstTonen(index + (richting < 0 ? -1 : 1));
}

// Shows on the shared hyperlink page just the fields that the block type uses. It changes
// visibility and labels only, no values; hidden fields keep their contents. Tonen calls it for
// each block, and the implementation combo calls it again at every choice.
void TMediaBlocks::HyperlinkVeldenTonen(tBlockType t, int implementatie) {
  const bool nieuwsbrief = t == btPredefined_newsletter;
  const bool module = InstellingNrOphalenInt(tInstellingNr::WShop_NewsLet_Module, QString(), 0) == 2;
  // The free HTML and CSS belong to the newsletter's choices 2 (auto) and 3 (manual). With choice
  // 1 (iframe) both memos are hidden and the external link is shown in their place.
  const bool autoManual = nieuwsbrief && module && (implementatie == 2 || implementatie == 3);
  const auto rij = [](QWidget* veld, bool zichtbaar) {
    // In a QFormLayout the label is a widget of its own, so hiding only the field would leave its
    // caption standing alone.
    veld->setVisible(zichtbaar);
    if (auto* f = qobject_cast<QFormLayout*>(veld->parentWidget()->layout()))
      if (QWidget* label = f->labelForField(veld))
        label->setVisible(zichtbaar);
  };
  rij(Combo_Implementation, nieuwsbrief && module);
  rij(Edit_HlTekst, !nieuwsbrief);
  Label_HlTekst->setText(t == btYouTube ? QStringLiteral("YouTube video ID") : QStringLiteral("Tekst"));
  rij(Edit_HlExterneLink, t == btHyperlinkExterneLink || (nieuwsbrief && implementatie == 1));
  const bool intern = t == btHyperlinkArticleLink || t == btHyperlinkArticlegroupLink ||
                      t == btHyperlinkContentpageLink || t == btContactWidget;
  Edit_HlInternnummer->setVisible(intern);
  Button_HlKiezen->setVisible(intern);
  // This field sits in a nested row with its button, so labelForField does not find the caption by
  // the field. The label is searched by its text instead, which must stay equal to the one given
  // to addRow in the constructor.
  if (auto* f = qobject_cast<QFormLayout*>(Edit_HlInternnummer->parentWidget()->layout()))
    for (int r = 0; r < f->rowCount(); ++r)
      if (QLayoutItem* item = f->itemAt(r, QFormLayout::LabelRole);
          item && item->widget() && static_cast<QLabel*>(item->widget())->text() == QLatin1String("Internnummer"))
        item->widget()->setVisible(intern);
  Button_HlKiezen->setText(t == btHyperlinkArticleLink ? WoordSnelVertalen(QStringLiteral("Artikel selecteren"))
                           : t == btHyperlinkArticlegroupLink
                               ? WoordSnelVertalen(QStringLiteral("Artikelgroep selecteren"))
                               : WoordSnelVertalen(QStringLiteral("Contentpagina selecteren")));
  rij(Edit_HlCss, !nieuwsbrief && t != btYouTube && t != btCatalogWidget && t != btFilterWidget);
  rij(Combo_Cartlabel, t == btHyperlinkCartLink || t == btHyperlinkCartpopupLink);
  for (QCheckBox* b : {Check_Shopnaam, Check_Land, Check_Socials})
    b->setVisible(t == btContactWidget);
  rij(Memo_HlHtml, t == btContactWidget || autoManual);
  rij(Memo_HlCss, autoManual);
  Check_HlLeesMeer->setVisible(t == btYouTube);
}

// Reads the selected block afresh from its files and fills the page for its kind of editor.
// Without a selection the empty page is shown.
void TMediaBlocks::Tonen() {
  const TBestandData* d = Data(ListView_Blokken->currentRow());
  if (!d) {
    Pages->setCurrentIndex(pLeeg);
    return;
  }
  // Up until the end of the method: the setters below raise the same signals as an edit by the
  // user. Any early return added after this line must lower it again, or later edits are no longer
  // saved.
  fTonen = true;
  const rMediaBlokSoort& s = MediaBlokSoort(d->FileName);
  const QString bestand = fMap.BlokPad(d->FileName);
  const TMediaBlokEigenschappen e = fMap.EigenschappenLezen(d->FileName);
  switch (s.editor) {
    case medTekst: {
      TRichDocument doc;
      const tRichFileLoad geladen = bestand.isEmpty() ? tRichFileLoad::rflMissing : LoadRichTextFile(bestand, doc);
      // A missing file leaves doc empty and shows as an empty text. Only a file that exists but
      // cannot be read gets the explanation, so that it does not look like a block without text.
      Text_Voorbeeld->setPlainText(
          geladen == tRichFileLoad::rflUnreadable
              ? WoordSnelVertalen(QStringLiteral(
                    "Deze tekst is in de opmaak van een oudere versie bewaard en kan niet worden getoond. Bij het "
                    "bewaren van een nieuwe tekst blijft het oude bestand naast de nieuwe tekst bewaard."))
              : PlainText(doc));
      Check_TekstLeesMeer->setChecked(e.Boolean(QStringLiteral("collapsible")));
      Pages->setCurrentIndex(pTekst);
      break;
    }
    case medAfbeelding: {
      const bool countdown = s.blokType == btCountDown;
      QImage beeld;
      // Cleared first, so a block whose picture is missing or cannot be loaded shows an empty
      // frame and not the picture of the block before it.
      Image_Afbeelding->clear();
      if (!bestand.isEmpty() && LoadPictureSafe(countdown ? bestand : bestand, beeld, false))
        Image_Afbeelding->setPixmap(QPixmap::fromImage(beeld.scaled(Image_Afbeelding->size(), Qt::KeepAspectRatio)));
      for (QWidget* w : {static_cast<QWidget*>(Edit_AfloopDatum), static_cast<QWidget*>(Edit_Titel),
                         static_cast<QWidget*>(Edit_TekstNaAfloop), static_cast<QWidget*>(Check_VerbergenNaAfloop)}) {
        // The end date, title, text afterwards and hide option apply to a countdown only; an
        // ordinary picture uses the same page without them, captions included.
        w->setVisible(countdown);
        if (QWidget* l = static_cast<QFormLayout*>(w->parentWidget()->layout())->labelForField(w))
          l->setVisible(countdown);
      }
      Check_AfbLeesMeer->setVisible(!countdown);
      Button_LinkArtikel->setVisible(!countdown);
      // A missing or unreadable date is shown as the present moment. For a countdown, the next
      // save of any field on this page stores that moment as its date.
      const QDateTime datum = MediaBlokDatumLezen(e.Waarde(QStringLiteral("date")));
      Edit_AfloopDatum->setDateTime(datum.isValid() ? datum : QDateTime::currentDateTime());
      Edit_Titel->setText(e.Waarde(QStringLiteral("title")));
      Edit_TekstNaAfloop->setText(e.Waarde(QStringLiteral("title2")));
      // Mind the keys: the alternative text is kept under "link" and the link itself under "text".
      // EigenschappenOpslaan uses the same pairs, so the two places must be changed together.
      Edit_AltTekst->setText(e.Waarde(QStringLiteral("link")));
      Edit_AfbLink->setText(e.Waarde(QStringLiteral("text")));
      Check_VerbergenNaAfloop->setChecked(e.Boolean(QStringLiteral("hide")));
      Check_AfbLeesMeer->setChecked(e.Boolean(QStringLiteral("collapsible")));
      Pages->setCurrentIndex(pAfbeelding);
      break;
    }
    case medHtml:
    case medWidget: {
      QFile f(bestand);
      QString tekst;
      if (!bestand.isEmpty() && f.open(QIODevice::ReadOnly))
        tekst = DecodeText(f.readAll(), tNoBomRule::nbrUtf8ElseWindows1252).text;
      if (s.editor == medHtml) {
        Memo_Html->setPlainText(tekst);
        // The block file of an HTML block is the HTML itself and has no room for properties, so
        // the read-more option comes from a companion file beside it. EigenschappenOpslaan takes
        // the same route.
        Check_HtmlLeesMeer->setChecked(
            TMediaBlokEigenschappen::Lezen(fMap.MetgezelPad(d->FileName)).Boolean(QStringLiteral("collapsible")));
        Pages->setCurrentIndex(pHtml);
      } else {
        Memo_Widget->setPlainText(tekst);
        Pages->setCurrentIndex(pWidget);
      }
      break;
    }
    case medMedia:
      Pages->setCurrentIndex(pMedia);
      break;
    case medDisqus:
      Pages->setCurrentIndex(pDisqus);
      break;
    case medLayout:
      // The 7 is the last index of the eight entries in Combo_Layout, as the 3 used below is for
      // the four entries of the implementation and cart label combos. Keep number and list in
      // step.
      Combo_Layout->setCurrentIndex(e.Keuze(QStringLiteral("layout"), 7));
      Edit_CssStijl->setText(e.Waarde(QStringLiteral("css-style")));
      Pages->setCurrentIndex(pLayout);
      break;
    case medHyperlink: {
      const int implementatie = e.Keuze(QStringLiteral("implementation"), 3);
      Combo_Implementation->setCurrentIndex(implementatie);
      Edit_HlTekst->setText(e.Waarde(QStringLiteral("text")));
      // One property serves both fields, since a block uses either an external address or an
      // internal number. Both are filled here; which one is seen, and which one is saved, depends
      // on the block type.
      const QString link = e.Waarde(QStringLiteral("link"));
      Edit_HlExterneLink->setText(link);
      Edit_HlInternnummer->setText(link);
      Combo_Cartlabel->setCurrentIndex(e.Keuze(QStringLiteral("cartlabel"), 3));
      Check_Shopnaam->setChecked(e.Boolean(QStringLiteral("show_shopname")));
      Check_Land->setChecked(e.Boolean(QStringLiteral("show_country")));
      Check_Socials->setChecked(e.Boolean(QStringLiteral("show_socials")));
      PijpTekstTonen(e.Waarde(QStringLiteral("html")), Memo_HlHtml);
      // The newsletter's CSS is a text of several lines packed with '|', while the other types
      // keep a single class name under the same key.
      if (s.blokType == btPredefined_newsletter)
        PijpTekstTonen(e.Waarde(QStringLiteral("css")), Memo_HlCss);
      else
        Edit_HlCss->setText(e.Waarde(QStringLiteral("css")));
      Check_HlLeesMeer->setChecked(e.Boolean(QStringLiteral("collapsible")));
      HyperlinkVeldenTonen(s.blokType, implementatie);
      Pages->setCurrentIndex(pHyperlink);
      break;
    }
    case medKnop: {
      QString set;
      if (s.blokType == btHighlightblocks && DataMod_Ord) {
        const QString id = e.Waarde(QStringLiteral("text"));
        TMBTable* sets = DataMod_Ord->Highlightblocksets_Table;
        if (!sets->Active())
          sets->Open();
        // Three outcomes: a set that is found shows its title, an id without a set shows that it
        // no longer exists, and a block without an id leaves the label empty. Locate moves the
        // position in the shared table of sets.
        if (!id.isEmpty() && sets->Locate(QStringLiteral("id"), {id.toInt()})) {
          set = sets->FieldByName(QStringLiteral("title")).AsString();
          const int shop = sets->FieldByName(QStringLiteral("multishopid")).AsInteger();
          if (shop > 0 && MultiShop)
            set += QStringLiteral(" - ") + MultiShop->GetMultiShopNameBasedOnIntnr(shop);
        } else if (!id.isEmpty()) {
          set = WoordSnelVertalen(QStringLiteral("Bestaat niet meer")) + QStringLiteral(" - ") +
                WoordSnelVertalen(QStringLiteral("Niet zichtbaar"));
        }
      }
      Label_Set->setText(set);
      Pages->setCurrentIndex(pKnop);
      break;
    }
    default:
      Pages->setCurrentIndex(pLeeg);
      break;
  }
  fTonen = false;
}

// Writes the fields of the visible page back to the selected block. All field signals end here, so
// one changed field saves the whole page.
void TMediaBlocks::EigenschappenOpslaan() {
  if (fTonen)
    return;
  const TBestandData* d = Data(ListView_Blokken->currentRow());
  if (!d)
    return;
  const rMediaBlokSoort& s = MediaBlokSoort(d->FileName);
  // The stored properties are read first and only this page's keys replaced, so whatever else is
  // stored for the block is carried along.
  TMediaBlokEigenschappen e = fMap.EigenschappenLezen(d->FileName);
  switch (s.editor) {
    case medAfbeelding:
      // An ordinary picture must not get a date, though the hidden date field always holds one.
      // The other countdown fields are written for both kinds.
      if (s.blokType == btCountDown)
        e.Zetten(QStringLiteral("date"), MediaBlokDatumSchrijven(Edit_AfloopDatum->dateTime()));
      e.Zetten(QStringLiteral("title"), Edit_Titel->text());
      e.Zetten(QStringLiteral("title2"), Edit_TekstNaAfloop->text());
      e.Zetten(QStringLiteral("link"), Edit_AltTekst->text());
      e.Zetten(QStringLiteral("text"), Edit_AfbLink->text());
      e.ZettenBoolean(QStringLiteral("hide"), Check_VerbergenNaAfloop->isChecked());
      e.ZettenBoolean(QStringLiteral("collapsible"), Check_AfbLeesMeer->isChecked());
      break;
    case medTekst:
      e.ZettenBoolean(QStringLiteral("collapsible"), Check_TekstLeesMeer->isChecked());
      break;
    case medHtml:
      // Replaces the properties read above by those of the companion file, for the same reason as
      // in Tonen.
      e = TMediaBlokEigenschappen::Lezen(fMap.MetgezelPad(d->FileName));
      e.ZettenBoolean(QStringLiteral("collapsible"), Check_HtmlLeesMeer->isChecked());
      break;
    case medLayout:
      e.Zetten(QStringLiteral("layout"), QString::number(Combo_Layout->currentIndex()));
      e.Zetten(QStringLiteral("css-style"), Edit_CssStijl->text());
      break;
    case medHyperlink:
      e.Zetten(QStringLiteral("text"), Edit_HlTekst->text());
      // Written for every type on this page first. For a newsletter the case below sets "css"
      // again from its memo, so this line must stay ahead of the switch.
      e.Zetten(QStringLiteral("css"), Edit_HlCss->text());
      switch (s.blokType) {
        case btPredefined_newsletter:
          e.Zetten(QStringLiteral("link"), Edit_HlExterneLink->text());
          e.Zetten(QStringLiteral("implementation"), QString::number(Combo_Implementation->currentIndex()));
          e.Zetten(QStringLiteral("html"), PijpTekst(Memo_HlHtml));
          e.Zetten(QStringLiteral("css"), PijpTekst(Memo_HlCss));
          break;
        case btHyperlinkExterneLink:
          e.Zetten(QStringLiteral("link"), Edit_HlExterneLink->text());
          break;
        case btHyperlinkArticleLink:
        case btHyperlinkArticlegroupLink:
        case btHyperlinkContentpageLink:
          // These types take "link" from the number field. Types that fall to the default keep the
          // link they had, because neither link field is shown for them.
          e.Zetten(QStringLiteral("link"), Edit_HlInternnummer->text());
          break;
        case btHyperlinkCartLink:
        case btHyperlinkCartpopupLink:
          e.Zetten(QStringLiteral("cartlabel"), QString::number(Combo_Cartlabel->currentIndex()));
          break;
        case btYouTube:
          e.ZettenBoolean(QStringLiteral("collapsible"), Check_HlLeesMeer->isChecked());
          break;
        case btContactWidget:
          e.Zetten(QStringLiteral("link"), Edit_HlInternnummer->text());
          e.ZettenBoolean(QStringLiteral("show_shopname"), Check_Shopnaam->isChecked());
          e.ZettenBoolean(QStringLiteral("show_country"), Check_Land->isChecked());
          e.ZettenBoolean(QStringLiteral("show_socials"), Check_Socials->isChecked());
          e.Zetten(QStringLiteral("html"), PijpTekst(Memo_HlHtml));
          break;
        default:
          break;
      }
      break;
    default:
      // Media, widget code, Disqus and button pages have no properties to save from here.
      return;
  }
  QString fout;
  bool ok;
  if (s.editor == medHtml)
    ok = e.Schrijven(fMap.MetgezelPad(d->FileName), {QStringLiteral("collapsible")}, &fout) && fMap.Opslaan(&fout);
  else
    ok = fMap.EigenschappenSchrijven(d->FileName, e, &fout);
  if (!ok)
    ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, fout);
}

// Opens the rich text editor on the block's file. The dialog gets the path only, so what it saves
// is seen here by reading the file again.
void TMediaBlocks::TekstBewerken() {
  const QString bestand = BlokBestand();
  if (bestand.isEmpty())
    return;
  const int index = ListView_Blokken->currentRow();
  TRichViewEditDialoog d(this);
  d.KlantVeldenTonen = false;
  d.Bestandsnaam = bestand;
  const int uitkomst = Presenter().ShowModalForm(d);
  // Done whatever the outcome of the dialog. The relisting and the mark on the owner, in contrast,
  // follow only after OK; index brings the selection back to the same block.
  StructuurOpslaan();
  if (uitkomst == kMrOk) {
    LijstTonen(index);
    EigenaarMarkeren();
  }
}

}  // namespace brevanto
