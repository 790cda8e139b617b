/*
 * Builds a window with a label above two bars that run from 0 to 100, and keeps
 * SiteAanmakenVersie7Dialoog pointing at the window made last.
 */
#include "publication/D_SiteAanmakenVersie7.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace brevanto {

TSiteAanmakenVersie7Dialoog* SiteAanmakenVersie7Dialoog = nullptr;

TSiteAanmakenVersie7Dialoog::TSiteAanmakenVersie7Dialoog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SiteAanmakenVersie7Dialoog"));
  auto* layout = new QVBoxLayout(this);
  Label_TaakVordering = new QLabel(this);
  ProgressBar_Onderdeel = new QProgressBar(this);
  ProgressBar_ZipPublication = new QProgressBar(this);
  for (QProgressBar* bar : {ProgressBar_Onderdeel, ProgressBar_ZipPublication})
    bar->setRange(0, 100);
  layout->addWidget(Label_TaakVordering);
  layout->addWidget(ProgressBar_Onderdeel);
  layout->addWidget(ProgressBar_ZipPublication);
  SiteAanmakenVersie7Dialoog = this;
}

TSiteAanmakenVersie7Dialoog::~TSiteAanmakenVersie7Dialoog() {
  // When another window has been made since, the pointer is that one's and must stay.
  if (SiteAanmakenVersie7Dialoog == this)
    SiteAanmakenVersie7Dialoog = nullptr;
}

}  // namespace brevanto
