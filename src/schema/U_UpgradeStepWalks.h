#pragma once
// The longer bodies of upgrade steps: walks over rows and files of the
// oldest steps and of a few later ones. Each runs inside its step's
// transaction and error trap (U_UpgradeRun.h).

#include <QString>

namespace brevanto {

class TUpgradeRun;

void Step2003_16_MemosToRichText(TUpgradeRun& u);
// Invoice lines take the article's texts; onlyEmpty: only lines without a
// description (the repeat of 2004.006).
void Step2004_001_InvoiceLinesFromArticles(TUpgradeRun& u, bool onlyEmpty);
// The delivery kind from the foreign-delivery flags; onlyNull: only rows
// without one.
void Step2004_003_DeliveryKind(TUpgradeRun& u, bool onlyNull);
void Step2004_026_MemosToTextFiles(TUpgradeRun& u);
void Step2004_039_PicturesToFiles(TUpgradeRun& u);
void Step2004_044_AddressesAndContacts(TUpgradeRun& u);
void Step2004_045_UpperCaseKeywords(TUpgradeRun& u, const QString& table);
void Step2006_015_TwoLetterLanguageCodes(TUpgradeRun& u);
void Step2006_016_TextFilesToNewCodes(TUpgradeRun& u);
void Step2006_028_ArticleLanguageCodes(TUpgradeRun& u);
void Step2006_05_ArticleOrder(TUpgradeRun& u);
void Step2009_003_TextFilesToMediaBlocks(TUpgradeRun& u);
void Step2009_012_MiniPictures(TUpgradeRun& u);
void Step2009_015_SelfClosingMetaTags(TUpgradeRun& u);
void Step2009_019_ShopLoginHashes(TUpgradeRun& u);
void Step2015_037_SliderPerShop(TUpgradeRun& u);
void Step2017_008_OrderDocumentsToFiles(TUpgradeRun& u);

// Replaces every occurrence of a text in a column (with or without regard to
// case), row by row, in the rows that match the condition (all when empty);
// a row is written only when its value changed.
void ReplaceInColumn(TUpgradeRun& u, const QString& table, const QString& column, const QString& from,
                     const QString& to, bool caseSensitive, const QString& where = {});

}  // namespace brevanto
