#pragma once
// The media-block page of an article as the shop's page builder renders it.

#include <QString>

namespace brevanto {

// The text of the article's "l" (groot) or "s" media block; mode 1 is the
// plain form, tweede asks for the block's second variant as well.
QString BuildMediaBlocksPage(int artikelnummer, bool groot, int modus, QString* tweede = nullptr);

}  // namespace brevanto
