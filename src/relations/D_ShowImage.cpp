/*
 * Shows one picture file in a dialog. The constructor builds an empty window, and Laden decodes
 * the file, hands the image to the picture control and fits the window to it, so Laden comes
 * before showing.
 */
#include "relations/D_ShowImage.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "foundation/U_BRImage.h"
#include "foundation/U_DataSetHelpers.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_KnoppenRij.h"

namespace brevanto {

TShowImageVenster::TShowImageVenster(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ShowImageDialoog"));
  setWindowTitle(QStringLiteral("Afbeelding"));
  setMinimumSize(320, 240);
  Image1 = new TBRImage(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  // The picture's own size puts no demand on the layout, so the window can be made smaller than
  // the picture.
  Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  Button_Sluiten = new QPushButton(QStringLiteral("&Sluiten"), this);
  Button_Sluiten->setObjectName(QStringLiteral("Button_Sluiten"));
  Button_Sluiten->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Image1, 1);
  layout->addLayout(KnoppenRij({Button_Sluiten}));
  connect(Button_Sluiten, &QPushButton::clicked, this, [this] { done(kMrClose); });
}

bool TShowImageVenster::Laden(const QString& bestand) {
  QImageReader lezer(bestand);
  lezer.setAutoTransform(true);
  const QImage plaatje = lezer.read();
  // Returning here leaves the caption, the size and an earlier picture as they were.
  if (plaatje.isNull())
    return false;
  SetCaptionSuffix(this, QFileInfo(bestand).fileName());
  Image1->SetPicture(plaatje);
  // Room for the picture at its own size, within most of the screen.
  const QScreen* scherm = screen() ? screen() : QGuiApplication::primaryScreen();
  const QSize ruimte = scherm ? scherm->availableGeometry().size() * 0.8 : QSize(1024, 768);
  const QSize rand = sizeHint() - Image1->sizeHint();
  // The minimum is applied last and so wins over the screen limit. With 1920x1080 available the
  // limit is 1536x864, which a 4000x3000 picture is cut down to.
  resize((plaatje.size() + rand).boundedTo(ruimte).expandedTo(minimumSize()));
  return true;
}

void TShowImageVenster::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Button_Sluiten->setFocus();
}

}  // namespace brevanto
