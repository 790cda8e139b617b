// The automatic mail campaigns: the base template read and rendered by
// Twig itself (both framework forms) for a sample order, the check for the
// older template language, the slugs and the files written for the shop,
// the window (Ctrl+N, lower-case names, the base template pending until
// stored, closing with No), and the publication to the SFTP and FTP test
// servers with the subjects told to the fake shop's signed API.
#include "data/administrations/U_Archief.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "platform/ui/U_GridTableView.h"
#include "publication/transport/D_FTP.h"
#include "publication/transport/U_FTPActieLijst.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "publication/transport/U_SecureFTPObject.h"
#include "relations/D_AutomatischeMailCampagnes.h"
#include "relations/U_AutomatischeMailCampagnes.h"
#include "relations/U_RelatieVensters.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestFileServers.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestReferentielijst.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestVertaling.h"
#include "weborders/shop_api_test_helpers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace brevanto;

namespace {

constexpr int kJa = 100;  // the buttons of a yes/no question
constexpr int kNee = 101;

// Twig's reading of a template file (tests/support/data/twig_campagne.php).
QJsonObject TwigLezen(const QString& bestand) {
  // The script gets the template's path as its argument and must print one JSON object. Failures
  // come back as an object with "error" and without "ok", so a caller need only test "ok".
  QProcess php;
  php.start(test::FindTool(QStringLiteral("php")),
            {test::SourcePath(QStringLiteral("tests/support/data/twig_campagne.php")), bestand});
  // Also false when php could not be started at all, so that case gives the same message as
  // running longer than 30 seconds.
  if (!php.waitForFinished(30000))
    return {{QStringLiteral("error"), QStringLiteral("php did not finish")}};
  const QByteArray uit = php.readAllStandardOutput();
  const QJsonDocument doc = QJsonDocument::fromJson(uit);
  // Output that is no JSON object, such as a PHP warning printed in front of it, is returned as
  // the error text together with what went to standard error, so the failing test shows the cause.
  if (!doc.isObject())
    return {{QStringLiteral("error"), QString::fromUtf8(uit + php.readAllStandardError())}};
  return doc.object();
}

// The query values of the first link in html whose href starts with prefix.
QUrlQuery Link(const QString& html, const QString& prefix) {
  const qsizetype begin = html.indexOf(QStringLiteral("href=\"") + prefix);
  // Without such a link the query is empty and its values read as empty strings, so the caller's
  // comparisons fail instead of reading some other link.
  if (begin < 0)
    return {};
  // Skips the six characters of href=" so that start stands on the first character of the address;
  // the next quote ends it.
  const qsizetype start = begin + 6;
  // In HTML the separator is written &amp;. Left like that, "&amp;id=12" would be split into a key
  // "amp;id", and asking for "id" would find nothing.
  const QString href = html.mid(start, html.indexOf(u'"', start) - start).replace(QStringLiteral("&amp;"), "&");
  return QUrlQuery(QUrl(href).query());
}

TEST(MailCampagnes, TheBaseTemplateIsReadAndRenderedByTwigInBothForms) {
  QTemporaryDir map;
  // Both forms go through the same checks; they differ only in the opening lines, so everything
  // from the last line onwards must hold for either.
  for (const bool metExtends : {true, false}) {
    SCOPED_TRACE(metExtends ? "framework up to 10.1" : "newer framework");
    const QString sjabloon = MailCampagneBasisTemplate(metExtends);
    EXPECT_FALSE(sjabloon.contains(u'\n')) << "lines separated by CR alone";
    const QStringList regels = sjabloon.split(u'\r');
    if (metExtends) {
      ASSERT_GE(regels.size(), 2);
      EXPECT_EQ(regels[0], QStringLiteral(R"({% extends "@tpl/mail/base_campaign.eml.twig" %})"));
      EXPECT_EQ(regels[1], QString());
    } else {
      EXPECT_FALSE(sjabloon.contains(QStringLiteral("extends")));
    }
    // That the last piece is the footer block also proves that the template does not end in a CR,
    // since split would then leave an empty string here.
    EXPECT_EQ(regels.last(), QStringLiteral("{% block text_footer %}{# Text Footer is niet nodig, de "
                                            "unsubscription_url staat in de text_body. #}{% endblock %}"));
    EXPECT_FALSE(MailCampagneOudeSyntax(sjabloon));

    const QString bestand = map.filePath(metExtends ? "oud.1.eml.twig" : "nieuw.1.eml.twig");
    // Written by the same function that publication uses, so Twig reads the template with its line
    // ends already converted and not the bare CR text checked above.
    ASSERT_TRUE(MailCampagneBestandSchrijven(bestand, sjabloon));
    const QJsonObject r = TwigLezen(bestand);
    // Stops here on a Twig error: the bodies would be missing from the answer, and the checks
    // below would only repeat the failure.
    ASSERT_TRUE(r.value("ok").toBool()) << r.value("error").toString().toStdString();

    const QString tekst = r.value("text_body").toString();
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Geachte Jan de Vries,"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("- Inktpatroon zwart XL: € 24,95"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Fotopapier A4")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("https://shop.example.test/homepage")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("https://shop.example.test/unsubscribe/abc123")));

    const QString html = r.value("html_body").toString();
    for (const char* element : {"<container>", "<row>", "<columns", "<spacer", "<button"})
      EXPECT_TRUE(html.contains(QLatin1String(element))) << element;
    EXPECT_TRUE(html.contains(QStringLiteral("<p>Geachte Jan de Vries,</p>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Nu voor € 24,95")));
    EXPECT_TRUE(html.contains(QStringLiteral("Fotopapier A4 &amp; glans"))) << "the description escaped";
    // The picture only for the article that has one, its address absolute.
    EXPECT_EQ(html.count(QStringLiteral("<img ")), 1);
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"https://shop.example.test/assets/images/small/inkt-zwart.jpg\"")));
    // Both article links with the route's keys, the utm values kept.
    const QUrlQuery product = Link(html, QStringLiteral("https://shop.example.test/article_show?"));
    EXPECT_EQ(product.queryItemValue("id"), QStringLiteral("12"));
    EXPECT_EQ(product.queryItemValue("urlitem"), QStringLiteral("inktpatroon-zwart"));
    EXPECT_EQ(product.queryItemValue("group_urlitem"), QStringLiteral("inkt"));
    EXPECT_EQ(product.queryItemValue("gid"), QStringLiteral("3"));
    EXPECT_EQ(product.queryItemValue("utm_content"), QStringLiteral("product"));
    EXPECT_EQ(product.queryItemValue("utm_campaign"), QStringLiteral("inkt-patronen"));
    EXPECT_EQ(html.count(QStringLiteral("article_show?")), 3) << "picture and heading of one, heading of the other";
    // Looked up in the raw text, since Link returns just the first match and that is the other
    // article. The separators are therefore still written as &amp;.
    EXPECT_TRUE(html.contains(QStringLiteral("gid=4&amp;group_urlitem=papier&amp;id=15")));
    const QUrlQuery knop = Link(html, QStringLiteral("https://shop.example.test/homepage?"));
    EXPECT_EQ(knop.queryItemValue("utm_content"), QStringLiteral("orderbutton"));
    EXPECT_EQ(knop.queryItemValue("utm_source"), QStringLiteral("brevanto"));
    EXPECT_TRUE(html.contains(QStringLiteral("utm_content=footerlink")));
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"https://shop.example.test/unsubscribe/abc123\"")));
    // The block holds nothing but a Twig comment, which renders to nothing, so the footer must be
    // empty and not merely blank.
    EXPECT_EQ(r.value("text_footer").toString(), QString());
  }
}

// A construct counts as older when the brace is directly followed by a dollar sign and a name, or
// by a lower-case keyword with attributes. So "{$name}" is found, even in the middle of a word or
// an attribute, while "{$ name}" with its blank and "{foreach}" without attributes are not.
TEST(MailCampagnes, TheOlderTemplateLanguageIsFoundWhereverItStands) {
  struct rGeval {
    const char* sjabloon;
    bool oud;
  } const gevallen[] = {
      {"{foreach from=$articles item=article}", true},
      {"Geachte {$name},", true},
      {"<a href=\"{$http_pref}shop\">", true},
      {"x{$utm}y", true},
      {"{assign var=a value=1}", true},
      {"{$article.description}", true},
      {"{% for article in articles %}{{ article.description }}{% endfor %}", false},
      {"{{ name }} {$ name} {foreach}", false},  // not the older constructs
      {"{FOREACH from=$x}", false},              // the older language was lower case
      {"", false},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(MailCampagneOudeSyntax(QString::fromUtf8(g.sjabloon)), g.oud) << g.sjabloon;
}

TEST(MailCampagnes, SlugsNameTheFilesAndTwoCampaignsOnOneSlugAreFound) {
  EXPECT_EQ(MailCampagneSlug("inkt patronen"), QStringLiteral("inkt-patronen"));
  EXPECT_EQ(MailCampagneBestandsnaam(MailCampagneSlug("inkt patronen")), QStringLiteral("inkt-patronen.1.eml.twig"));
  EXPECT_EQ(MailCampagneSlug(QStringLiteral("ünïcode")), QStringLiteral("unicode"));
  // A name that looks like a path stays one file name in the folder.
  const QString buiten = MailCampagneSlug("../x");
  // A slash in the slug would place the file in another folder, both locally and on the server.
  // The name made from it must also pass the check the transport has for file names.
  EXPECT_FALSE(buiten.contains(u'/'));
  EXPECT_TRUE(FTPBestandsnaamGeldig(MailCampagneBestandsnaam(buiten))) << buiten.toStdString();
  EXPECT_EQ(MailCampagneSlug(QString()), QString());

  // The fields are number, name, subject and template. a and c have different names that both give
  // inkt-patronen, and leeg has no name to make a slug from.
  const rAutoMailCampagne a{1, "inkt patronen", "", ""}, b{2, "toner", "", ""}, c{3, "inkt-patronen", "", ""},
      leeg{4, "", "", ""};
  EXPECT_FALSE(MailCampagneSlugConflict({a, b}).gevonden);
  // b stands between the two, so the comparison has to reach beyond neighbours. The first of the
  // pair is the one that comes first in the list.
  const rSlugConflict twee = MailCampagneSlugConflict({a, b, c});
  ASSERT_TRUE(twee.gevonden);
  EXPECT_EQ(twee.eerste.nummer, 1);
  EXPECT_EQ(twee.tweede.nummer, 3);
  // A campaign without a slug is reported as a conflict with itself: both sides carry number 4.
  // Equal numbers thus tell this case from two campaigns that share a slug.
  const rSlugConflict zonder = MailCampagneSlugConflict({b, leeg});
  ASSERT_TRUE(zonder.gevonden);
  EXPECT_EQ(zonder.eerste.nummer, 4);
  EXPECT_EQ(zonder.tweede.nummer, 4);
  // Backslashes become slashes and the result has exactly one slash between the parts: "/www/"
  // does not give "/www//data", and an empty folder gives a path from the root.
  EXPECT_EQ(MailCampagneServerMap("\\www\\shop"), QStringLiteral("/www/shop/data/campaigns/templates"));
  EXPECT_EQ(MailCampagneServerMap("/www/"), QStringLiteral("/www/data/campaigns/templates"));
  EXPECT_EQ(MailCampagneServerMap(""), QStringLiteral("/data/campaigns/templates"));
}

TEST(MailCampagnes, TemplatesAreWrittenAsUtf8LinesWithCrLf) {
  QTemporaryDir map;
  const QString pad = map.filePath("x.1.eml.twig");
  // CR, LF and CR LF each count as one line end, and the pair is not taken for two. The closing CR
  // ends the last line without adding an empty one, so four lines come out.
  ASSERT_TRUE(MailCampagneBestandSchrijven(pad, QStringLiteral("a\rb\nc\r\nd é€\r")));
  EXPECT_EQ(test::ReadFile(pad), QByteArray("a\r\nb\r\nc\r\nd \xC3\xA9\xE2\x82\xAC\r\n"));
  // A megabyte of template goes as it stands.
  const QString groot = QString(1024 * 1024, u'x');
  ASSERT_TRUE(MailCampagneBestandSchrijven(pad, groot));
  // The text has no line end of its own, yet the last line is closed as well: 1048576 characters
  // plus the two bytes of CR LF.
  EXPECT_EQ(test::ReadFile(pad).size(), 1024 * 1024 + 2);
  // A missing folder is not created; the function returns false and leaves it to the caller to act
  // on that.
  EXPECT_FALSE(MailCampagneBestandSchrijven(map.filePath("geen/map/x.twig"), QStringLiteral("a")));
  // Unix line ends for a shop that wants them.
  ASSERT_TRUE(MailCampagneBestandSchrijven(pad, QStringLiteral("a\r\nb\r"), true));
  EXPECT_EQ(test::ReadFile(pad), QByteArray("a\nb\n"));
}

// --- the window ------------------------------------------------------------------------------

class MailCampagnesVenster : public test::TReferentielijstTest {
 protected:
  // Reads the stored names in order of number straight from the database, so a row still being
  // typed in the window does not appear in it.
  QStringList Namen() {
    QStringList uit;
    for (const TDbRow& r : Db().Execute("SELECT naam FROM emailcampagne ORDER BY nummer").rows)
      uit << r[0].ToText();
    return uit;
  }
  test::TVertaling vertaling;
};

TEST_P(MailCampagnesVenster, CtrlNFocusesTheNameAndTheNameIsStoredInLowerCase) {
  // Open returns a reference, so the window lives on outside this line and the test must not
  // delete it. The word class is needed because the function that opens the window has the same
  // name as the type.
  auto& d = Open<class TAutomatischeMailCampagnesDialoog>();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Automatische e-mailcampagnes"));
  EXPECT_EQ(d.actNieuw->objectName(), QStringLiteral("Action_Bestand_Nieuw"));
  EXPECT_TRUE(Dm().Emailcampagne_Table->Active()) << "opened for the window";
  EXPECT_FALSE(d.actOngedaanMaken->isEnabled());
  test::Toets(&d, Qt::Key_N, Qt::ControlModifier);
  // Asks for the focus within the dialog, which is known even when the window is not the active
  // one; the test on a real display asks the application instead.
  EXPECT_EQ(d.focusWidget(), d.edtNaam);
  test::Typen(d.edtNaam, QStringLiteral("Inkt Patronen"));
  test::Typen(d.edtOnderwerp, QStringLiteral("Tijd voor nieuwe inkt?"));
  EXPECT_TRUE(d.actOngedaanMaken->isEnabled());
  // Enter in the template memo is a new line, never a store or a close.
  d.memTemplate->setFocus();
  test::Typen(d.memTemplate, QStringLiteral("a"));
  test::Toets(d.memTemplate, Qt::Key_Return);
  test::Typen(d.memTemplate, QStringLiteral("b"));
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.memTemplate->toPlainText(), QStringLiteral("a\nb"));
  ASSERT_TRUE(d.Bewaren());
  EXPECT_EQ(Namen(), QStringList{"inkt patronen"});
  EXPECT_EQ(Waarde("SELECT onderwerp FROM emailcampagne").ToText(), QStringLiteral("Tijd voor nieuwe inkt?"));
  // Closing with No at the question publishes nothing but keeps the edits.
  d.Nieuw();
  test::Typen(d.edtNaam, QStringLiteral("toner"));
  // The answer has to be queued before reject, which stores the typed row first and then asks.
  // That order is why "toner" is in the table although the answer is No.
  scope->AnswerButton(kNee);
  d.reject();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"30814"});
  EXPECT_EQ(Namen(), (QStringList{"inkt patronen", "toner"}));
  // The folder under the administration's temporary map is where publication writes its files, so
  // its absence shows that nothing was written.
  EXPECT_FALSE(QDir(QDir(GeefAdminTempMap()).filePath("bremailcampaign")).exists());
}

TEST_P(MailCampagnesVenster, TheBaseTemplateFollowsTheFrameworkAndStaysPendingUntilStored) {
  Db().Execute("INSERT INTO emailcampagne (naam, onderwerp, template) VALUES ('inkt', 'Inkt', 'oud')");
  const QString bundel = GeefMapScriptsCoreBundle() + QStringLiteral("/BrevantoCoreBundle.php");
  // The dividing line lies between 10.1.3 and 10.4.3. A framework that cannot be found counts as
  // version 0 and so gets the older form with extends.
  struct rGeval {
    const char* versie;  // nullptr: no framework file, version "0"
    bool extends;
  } const gevallen[] = {{nullptr, true}, {"10.1.3", true}, {"10.4.3", false}};
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.versie ? g.versie : "none");
    Db().Execute("UPDATE emailcampagne SET template = 'oud'");
    // Takes away the file of the previous case or of an earlier test, so that the case without a
    // version really finds none.
    QFile::remove(bundel);
    if (g.versie)
      test::WriteFile(bundel,
                      QByteArray("<?php\nclass BrevantoCoreBundle {\n  public static function getVersion()\n  {\n"
                                 "    return '") +
                          g.versie + "';\n  }\n}\n");
    // The version found is remembered, so without this the second and third case would still be
    // judged by the answer of the first.
    FrameworkVersieCacheWissen();
    auto& d = Open<class TAutomatischeMailCampagnesDialoog>();
    ASSERT_TRUE(d.Tabel()->Locate("naam", {QStringLiteral("inkt")}));
    d.Action_Bewerken_Basistemplate->trigger();
    EXPECT_TRUE(d.Bewerkt()) << "put in edit";
    EXPECT_EQ(d.memTemplate->toPlainText().startsWith(QStringLiteral("{% extends")), g.extends);
    // The memo shows the new text while the table still holds the old one; both must be true for
    // the user to be able to undo it.
    EXPECT_EQ(Waarde("SELECT template FROM emailcampagne").ToText(), QStringLiteral("oud")) << "pending";
    // Undo takes it back; again and stored, the base text is the table's.
    d.OngedaanMaken();
    EXPECT_EQ(d.memTemplate->toPlainText(), QStringLiteral("oud"));
    d.Action_Bewerken_Basistemplate->trigger();
    ASSERT_TRUE(d.Bewaren());
    // Compared with the template as generated, with CR between its lines. The memo's own text uses
    // line feeds, so this also proves that showing and storing it did not change the line ends.
    EXPECT_EQ(Waarde("SELECT template FROM emailcampagne").ToText(), MailCampagneBasisTemplate(g.extends));
    scope->AnswerButton(kNee);
    d.reject();
  }
}

TEST_P(MailCampagnesVenster, AnOlderTemplateStopsThePublicationOfAllAndTheWindowStillCloses) {
  // One template is in order and the other has the older construct on its second line, after a CR.
  // Finding it in one campaign is enough to hold back both.
  Db().Execute(
      "INSERT INTO emailcampagne (naam, onderwerp, template) VALUES ('inkt', 'Inkt', '{% block x %}{% endblock %}'), "
      "('toner', 'Toner', 'Geachte klant,\r{foreach from=$articles item=a}{/foreach}')");
  auto& d = Open<class TAutomatischeMailCampagnesDialoog>();
  // Just one answer is queued, because the check comes before the question whether to publish;
  // that question, 30814, must not appear at all.
  scope->AnswerButton(1);  // 30930
  d.reject();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"30930"}) << "no question to publish";
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_EQ(scope->Dialogs()[0].title, QStringLiteral("Automatische e-mailcampagnes"));
  EXPECT_FALSE(QDir(QDir(GeefAdminTempMap()).filePath("bremailcampaign")).exists());
}

TEST_P(MailCampagnesVenster, WithoutCampaignsNothingIsWrittenNorConnected) {
  auto& d = Open<class TAutomatischeMailCampagnesDialoog>();
  // The hook is shared by the tests, so pauses recorded by an earlier one are removed first. An
  // empty list afterwards shows that the transport did not start, although the answer was Yes.
  FTPTestHook().gevraagdePauzes.clear();
  scope->AnswerButton(kJa);
  d.reject();
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"30814"});
  EXPECT_TRUE(FTPTestHook().gevraagdePauzes.isEmpty());
  EXPECT_EQ(FTPDialoog, nullptr);
  EXPECT_FALSE(QDir(QDir(GeefAdminTempMap()).filePath("bremailcampaign")).exists());
}

INSTANTIATE_TEST_SUITE_P(Engines, MailCampagnesVenster, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// Adds nothing to the fixture, but as a separate suite it can run on one engine and be repeated on
// another display by its name.
class MailCampagnesBeeld : public MailCampagnesVenster {};

TEST_P(MailCampagnesBeeld, HowItLooks) {
  Db().Execute("INSERT INTO emailcampagne (naam, onderwerp, template) VALUES ('inkt patronen', 'Inkt', 'x')");
  // Bekijk opens the window, takes the picture and closes it in one call, so the answer has to be
  // waiting beforehand.
  scope->AnswerButton(kNee);  // closing asks to publish
  Bekijk<class TAutomatischeMailCampagnesDialoog>(QStringLiteral("automatische-mailcampagnes"));
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"30814"});
}

TEST_P(MailCampagnesBeeld, ANewCampaignByKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  auto& d = Open<class TAutomatischeMailCampagnesDialoog>();
  d.activateWindow();
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  EXPECT_EQ(QApplication::focusWidget(), d.GridView()) << test::FocusNaam();
  test::XToetsen({"key", "ctrl+n"});
  EXPECT_EQ(QApplication::focusWidget(), d.edtNaam) << test::FocusNaam();
  test::XToetsen({"type", "Toner"});
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), d.edtOnderwerp) << test::FocusNaam();
  test::XToetsen({"type", "Nieuwe toner?"});
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), d.memTemplate) << test::FocusNaam();
  test::XToetsen({"type", "a"});
  test::XToetsen({"key", "Return"});
  test::XToetsen({"type", "b"});
  EXPECT_TRUE(d.isVisible()) << "Enter in the template is a new line";
  EXPECT_EQ(d.memTemplate->toPlainText(), QStringLiteral("a\nb"));
  // Esc cancels the new row first, then closes (asking to publish).
  test::XToetsen({"key", "Escape"});
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(d.Bewerkt());
  scope->AnswerButton(kNee);
  d.GridView()->setFocus();
  test::XToetsen({"key", "Escape"});
  if (d.isVisible())
    test::XToetsen({"key", "Escape"});  // the first one may only clear the list's search
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(Namen(), QStringList{});
}

// In English, as the central module's command opens it through the form
// runner: its captions translated and in the word file, nothing cut.
TEST_P(MailCampagnesBeeld, InEnglishEveryCaptionIsTranslatedAndNothingIsCut) {
  Db().Execute("INSERT INTO emailcampagne (naam, onderwerp, template) VALUES ('inkt patronen', 'Inkt', 'x')");
  // Made before the window, so that the captions are set while English is in force, and kept until
  // the test ends because it also gathers the texts that have no translation.
  test::TEngels engels;
  ASSERT_TRUE(engels.Actief());
  // The checks on the window sit inside the callback. If the window did not open they would be
  // passed over in silence, so this flag is tested at the end.
  bool gezien = false;
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& form) {
    auto& d = dynamic_cast<class TAutomatischeMailCampagnesDialoog&>(form);
    gezien = true;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Automatic e-mail campaigns"));
    const struct {
      QString gekregen, verwacht;
    } teksten[] = {
        {d.btnNieuw->text(), QStringLiteral("&New")},
        {d.btnVerwijderen->text(), QStringLiteral("&Delete")},
        {d.btnOngedaanMaken->text(), QStringLiteral("&Undo")},
        {d.btnSluiten->text(), QStringLiteral("&Close")},
        {d.btnBasistemplate->text(), QStringLiteral("Base template")},
        {d.GridView()->ColumnCaption(QStringLiteral("naam")), QStringLiteral("Name")},
    };
    for (const auto& t : teksten)
      EXPECT_EQ(t.gekregen, t.verwacht);
    test::Bekijken(d, QStringLiteral("automatische-mailcampagnes-en"));
    test::BekijkenOp1024(d, QStringLiteral("automatische-mailcampagnes-en-1024x768"));
  });
  scope->AnswerButton(kNee);  // closing asks to publish
  TAutomatischeMailCampagnesDialoog();
  EXPECT_TRUE(gezien);
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"30814"});
  // The texts not found are joined into one string, so a failure shows the whole list at once
  // instead of a count.
  EXPECT_EQ(engels.Verzameld().join(QStringLiteral(" | ")).toStdString(), std::string()) << "not in the word file";
}

// After a restart of the program the window opens where and as large as the
// user left it, its list with the columns as the user set them.
TEST_P(MailCampagnesBeeld, ARestartReopensItAsTheUserLeftItWithItsColumns) {
  Db().Execute("INSERT INTO emailcampagne (naam, onderwerp, template) VALUES ('inkt patronen', 'Inkt', 'x')");
  {
    // Layouts are stored while the program's main window runs.
    THoofdscherm hoofd;
    // The callback plays the user: it changes place, size and a column's width and leaves.
    // Rejected closes the window without accepting it, and the layout must be stored even then.
    scope->AnswerForm(QDialog::Rejected, [](QDialog& form) {
      auto& d = dynamic_cast<class TAutomatischeMailCampagnesDialoog&>(form);
      d.move(111, 66);
      d.resize(820, 560);
      d.GridView()->setColumnWidth(d.GridView()->ColumnOfField(QStringLiteral("naam")), 233);
    });
    scope->AnswerButton(kNee);
    TAutomatischeMailCampagnesDialoog();
    EXPECT_EQ(Waarde("SELECT count(*) FROM settings_gridviews WHERE grid = 'Grid_Emailcampagnes'").ToInt64(), 1)
        << "closing stored the layout";
  }
  // The next run: a new data module and main window, the window made anew.
  admin.Herstarten(false);
  ASSERT_TRUE(admin.Verbinden());
  ASSERT_TRUE(Dm().BestandenOpenen(false, false));
  THoofdscherm hoofd;
  // Filled from the callback because the window cannot be read after the call returns. If the
  // callback did not run, the width stays 0 and the comparison with 233 fails.
  QPoint waar;
  QSize grootte;
  int breedte = 0;
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& form) {
    auto& d = dynamic_cast<class TAutomatischeMailCampagnesDialoog&>(form);
    waar = d.pos();
    grootte = d.size();
    breedte = d.GridView()->columnWidth(d.GridView()->ColumnOfField(QStringLiteral("naam")));
  });
  scope->AnswerButton(kNee);
  TAutomatischeMailCampagnesDialoog();
  EXPECT_EQ(waar, QPoint(111, 66));
  EXPECT_EQ(grootte, QSize(820, 560));
  EXPECT_EQ(breedte, 233);
}

INSTANTIATE_TEST_SUITE_P(Engines, MailCampagnesBeeld, ::testing::Values(deSQLite), test::EngineName);

// Repeats the suite by its full name, prefix included. The list must hold the names under which
// the tests above take their pictures.
TEST(MailCampagnesBeeldOpX, TheWindowOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/MailCampagnesBeeld.*", {"automatische-mailcampagnes", "automatische-mailcampagnes-en",
                                                        "automatische-mailcampagnes-en-1024x768"});
}

// --- publishing to the shop ------------------------------------------------------------------

// The base shop's profile on the SFTP or FTP test server, its address the
// fake shop's https service.
class MailCampagnesWinkel : public test::TShopApiTest {
 protected:
  // A factor of 0 lets the pauses take no time while they are still recorded with the length asked
  // for, so a test can count them without waiting.
  void SetUp() override {
    TShopApiTest::SetUp();
    FTPTestHook().pauzeFactor = 0;
    FTPTestHook().gevraagdePauzes.clear();
  }
  // Starts one server, gives its account a www folder and points the base shop's profile at it.
  // The steps depend on each other: the settings, folder and account come from the running server.
  void Opzetten(bool viaFtp) {
    rConnectionSettings s;
    QString shopMap;
    if (viaFtp) {
      ftp = std::make_unique<test::TTestFtpServer>(test::tFtpTls::ftAangeboden, &shop.Certificates());
      ASSERT_TRUE(ftp->Ready()) << ftp->Error().toStdString();
      s = ftp->Settings();
      shopMap = ftp->ShopFolder();
      account = &ftp->Account();
    } else {
      sftp = std::make_unique<test::TTestSftpServer>();
      ASSERT_TRUE(sftp->Ready()) << sftp->Error().toStdString();
      s = sftp->Settings();
      shopMap = sftp->ShopFolder();
      account = &sftp->Account();
    }
    www = shopMap + "/www";
    ASSERT_TRUE(QDir().mkpath(www));
    // The folder is made by the test process and so belongs to its user; without the change of
    // owner the server's account could not write in it. Changing the owner needs the rights for
    // it.
    ASSERT_EQ(::chown(www.toLocal8Bit().constData(), account->Uid(), account->Gid()), 0);
    templates = www + "/data/campaigns/templates";
    TMBTable& p = *Dm().Ftpprofielen_Table;
    // Puts the table on the base shop's profile. Edit works on the current row, so without this
    // step the values could end up in another profile.
    ASSERT_TRUE(FTPProfielZoeken(QString(), -1));
    p.Edit();
    p.FieldByName("secure").SetAsBoolean(s.TypeVerbinding == tftpvSecureFTP);
    p.FieldByName("server").SetAsString(s.Host);
    p.FieldByName("username").SetAsString(s.UserName);
    p.FieldByName("port").SetAsInteger(s.Port);
    p.FieldByName("passive").SetAsBoolean(true);
    // Written with a backslash, which the server path turns round: \www becomes
    // /www/data/campaigns/templates, the same folder as templates seen from the shop's root.
    p.FieldByName("doelmap").SetAsString("\\www");
    p.FieldByName("authentication").SetAsInteger(saPassword);
    p.Post();
    // The password goes through its own function after the row is posted, and not along with the
    // other fields.
    FtpProfielWachtwoordZetten(p, s.Password);
  }
  // Yes to publishing, and to the SFTP server's host key seen for the first
  // time (asked while connecting).
  void JaOpDeVragen() {
    scope->AnswerButton(kJa);
    // The second answer is queued only for SFTP, and only while there is no file of known hosts.
    // The order follows the questions: first whether to publish, then the host key.
    if (sftp && !QFile::exists(SftpKnownHostsBestand()))
      scope->AnswerButton(kJa);
  }
  // The templates folder as the shop's account would have it.
  void TemplatesMap() {
    // Goes from the outer folder to the inner one and sets the owner at every level, since mkpath
    // would leave the folders it makes in the name of the test process.
    for (const QString& m : {www + "/data", www + "/data/campaigns", templates}) {
      ASSERT_TRUE(QDir().mkpath(m));
      ASSERT_EQ(::chown(m.toLocal8Bit().constData(), account->Uid(), account->Gid()), 0);
    }
  }
  void Campagne(const QString& naam, const QString& onderwerp, const QString& sjabloon) {
    Db().Execute("INSERT INTO emailcampagne (naam, onderwerp, template) VALUES (?, ?, ?)", {naam, onderwerp, sjabloon});
  }
  // Gives the subject calls the shop received, in order of arrival, each cut down to what follows
  // "&campaign=". A query ending in "&campaign=inkt&name=Inkt" becomes "inkt&name=Inkt".
  QStringList Onderwerpen() {
    QStringList uit;
    for (const QJsonObject& q : Shop())
      if (q.value("query").toString().contains("action=subject"))
        uit << q.value("query").toString().section("&campaign=", 1);
    return uit;
  }
  // The FTP server borrows the certificates of shop and so must not outlive it. account points
  // into whichever server is running and owns nothing: after a reset it is valid again only once
  // Opzetten has run.
  std::unique_ptr<test::TTestFtpServer> ftp;
  std::unique_ptr<test::TTestSftpServer> sftp;
  const test::TTestAccount* account = nullptr;
  QString www, templates;
};

TEST_P(MailCampagnesWinkel, EveryCampaignGoesToTheShopOverSftpAndFtp) {
  // The first campaign uses the form without extends. The second has accents in its name, no
  // subject, and a text with a CR and characters of two and three bytes, so slug, subject and
  // encoding are all put to the test.
  Campagne("inkt patronen", "Tijd voor nieuwe inkt?", MailCampagneBasisTemplate(false));
  Campagne(QStringLiteral("ünïcode"), QString(), QStringLiteral("Geachte {{ data.name }},\rtot ziens é€"));
  for (const bool viaFtp : {false, true}) {
    SCOPED_TRACE(viaFtp ? "FTP" : "SFTP");
    Opzetten(viaFtp);
    if (viaFtp)
      TemplatesMap();  // FTP opens the folder, it does not make it
    // The setting, and not the protocol, decides the line ends; tying it to viaFtp lets the two
    // passes cover both CR LF and LF.
    InstellingOpslaan(QStringLiteral("EOrders_FTPForceASCIIFilesToUnix"), viaFtp ? "TRUE" : "FALSE");
    shop.ClearRequests();
    FTPTestHook().gevraagdePauzes.clear();
    scope->Clear();
    JaOpDeVragen();
    const rCampagnePublicatieUitkomst u = MailCampagnesPubliceren(MailCampagnesLezen(), QStringLiteral("Campagnes"));
    EXPECT_EQ(u.uitkomst, tCampagnePublicatie::cpGepubliceerd) << scope->MessageNumbers().join(",").toStdString();
    EXPECT_EQ(u.bestanden, 2);
    EXPECT_EQ(u.mislukt, 0);
    EXPECT_EQ(FTPDialoog, nullptr) << "the transport window closed and freed";

    const QByteArray inkt = test::ReadFile(templates + "/inkt-patronen.1.eml.twig");
    const QByteArray uni = test::ReadFile(templates + "/unicode.1.eml.twig");
    const QByteArray einde = viaFtp ? "\n" : "\r\n";
    EXPECT_EQ(uni, "Geachte {{ data.name }}," + einde + "tot ziens \xC3\xA9\xE2\x82\xAC" + einde);
    // A template with n CRs has n + 1 lines and each is closed with CR LF, hence one CR more than
    // in the source. With Unix line ends none may be left.
    EXPECT_EQ(inkt.count('\r'), viaFtp ? 0 : MailCampagneBasisTemplate(false).count(u'\r') + 1);
    // What went up is what Twig reads.
    QTemporaryDir lokaal;
    test::WriteFile(lokaal.filePath("inkt-patronen.1.eml.twig"), inkt);
    EXPECT_TRUE(TwigLezen(lokaal.filePath("inkt-patronen.1.eml.twig")).value("ok").toBool());
    // One subject per campaign in table order; an empty subject is the slug.
    EXPECT_EQ(Onderwerpen(), (QStringList{"inkt-patronen&name=Tijd%20voor%20nieuwe%20inkt?", "unicode&name=unicode"}))
        << Onderwerpen().join(" | ").toStdString();
    for (const QJsonObject& q : Shop())
      EXPECT_EQ(test::Veld(q, "check"), QStringLiteral("signature-ok"));
    // Two files, so the pause of 800 must have been asked for twice; the list was emptied at the
    // start of this pass.
    EXPECT_EQ(FTPTestHook().gevraagdePauzes.count(800), 2) << "a pause after each file";
    // Stops the server before the next pass starts its own. JaOpDeVragen also relies on this: with
    // sftp null it knows that no host key will be asked for during the FTP pass.
    ftp.reset();
    sftp.reset();
  }
}

TEST_P(MailCampagnesWinkel, ARefusedSubjectCallStillUploadsAndAMissingFolderIsReported) {
  Campagne("inkt", "Inkt", "a");
  Opzetten(/*viaFtp=*/true);
  // The shop answers the subject call with 501 throughout this test. The upload does not depend on
  // that answer, as the second half shows.
  shop.Antwoord(QStringLiteral("/api"), test::Winkel(501, "not implemented"));
  // The FTP server's folder is not there: 30816, the subjects already sent.
  scope->AnswerButton(kJa);
  scope->AnswerButton(1);
  rCampagnePublicatieUitkomst u = MailCampagnesPubliceren(MailCampagnesLezen(), QStringLiteral("Campagnes"));
  EXPECT_EQ(u.uitkomst, tCampagnePublicatie::cpGeenServerMap);
  EXPECT_EQ(scope->MessageNumbers(), (QStringList{"30814", "30816"}));
  // The subject is told before the server's folder is opened, so the shop received it although no
  // file could follow.
  EXPECT_EQ(Onderwerpen().size(), 1);
  EXPECT_EQ(FTPDialoog, nullptr);
  // With the folder: uploaded although the subject call answered 501.
  TemplatesMap();
  scope->Clear();
  scope->AnswerButton(kJa);
  u = MailCampagnesPubliceren(MailCampagnesLezen(), QStringLiteral("Campagnes"));
  EXPECT_EQ(u.uitkomst, tCampagnePublicatie::cpGepubliceerd) << scope->MessageNumbers().join(",").toStdString();
  EXPECT_EQ(test::ReadFile(templates + "/inkt.1.eml.twig"), QByteArray("a\r\n"));
}

TEST_P(MailCampagnesWinkel, RefusedUploadsAreCountedAndReported) {
  Campagne("inkt", "Inkt", "a");
  Campagne("toner", "Toner", "b");
  Opzetten(/*viaFtp=*/false);
  TemplatesMap();
  // A folder on the shop under one template's name: that upload fails.
  ASSERT_TRUE(QDir().mkpath(templates + "/toner.1.eml.twig"));
  JaOpDeVragen();
  scope->AnswerButton(1);
  const rCampagnePublicatieUitkomst u = MailCampagnesPubliceren(MailCampagnesLezen(), QStringLiteral("Campagnes"));
  EXPECT_EQ(u.uitkomst, tCampagnePublicatie::cpUploadFouten) << scope->MessageNumbers().join(",").toStdString();
  // The count takes in the file that failed: two were offered and one of them was refused, which
  // the message gives as "1 van de 2".
  EXPECT_EQ(u.bestanden, 2);
  EXPECT_EQ(u.mislukt, 1);
  EXPECT_TRUE(scope->Shown(32534));
  const QList<rMessageDialogRequest>& d = scope->Dialogs();
  ASSERT_FALSE(d.isEmpty());
  EXPECT_TRUE(d.last().instruction.contains(QStringLiteral("1 van de 2"))) << d.last().instruction.toStdString();
  EXPECT_EQ(test::ReadFile(templates + "/inkt.1.eml.twig"), QByteArray("a\r\n"));
  EXPECT_TRUE(QFileInfo(templates + "/toner.1.eml.twig").isDir());
}

TEST_P(MailCampagnesWinkel, TwoCampaignsOnOneSlugStopBeforeAnythingIsSent) {
  Campagne("inkt patronen", "Inkt", "a");
  Campagne("toner", "Toner", "b");
  Campagne("inkt-patronen", "Inkt 2", "c");
  Opzetten(/*viaFtp=*/false);
  // The conflict is looked for after the user has said yes, so two answers are needed: one for the
  // question and one for message 32530. No answer for a host key is queued, as no connection is
  // made.
  scope->AnswerButton(kJa);
  scope->AnswerButton(1);
  rCampagnePublicatieUitkomst u = MailCampagnesPubliceren(MailCampagnesLezen(), QStringLiteral("Campagnes"));
  EXPECT_EQ(u.uitkomst, tCampagnePublicatie::cpSlugConflict);
  EXPECT_EQ(scope->MessageNumbers(), (QStringList{"30814", "32530"}));
  const QString melding = scope->Dialogs().last().instruction;
  EXPECT_TRUE(melding.contains(QStringLiteral("'inkt patronen'")) &&
              melding.contains(QStringLiteral("'inkt-patronen'")))
      << melding.toStdString();
  EXPECT_TRUE(Shop().isEmpty()) << "no subject told to the shop";
  EXPECT_FALSE(QFile::exists(templates));
  // A campaign whose name gives no slug stops it likewise.
  Db().Execute("DELETE FROM emailcampagne WHERE naam = 'inkt-patronen'");
  Campagne("", "Zonder naam", "d");
  scope->Clear();
  scope->AnswerButton(kJa);
  scope->AnswerButton(1);
  u = MailCampagnesPubliceren(MailCampagnesLezen(), QStringLiteral("Campagnes"));
  EXPECT_EQ(u.uitkomst, tCampagnePublicatie::cpSlugConflict);
  EXPECT_EQ(scope->MessageNumbers(), (QStringList{"30814", "32532"}));
  // The requests were not cleared between the two attempts, so this holds for both of them
  // together.
  EXPECT_TRUE(Shop().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, MailCampagnesWinkel, ::testing::Values(deSQLite), test::EngineName);

}  // namespace
