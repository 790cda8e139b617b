// The article window's archive and delete commands, and the restore of an
// archived article by dropping it on a node of the archive tree.
#include "catalogue/D_Artikelen.h"

#include "catalogue/U_ArtikelenArchiverenVerwijderen.h"
#include "catalogue/U_GroepenTree.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_brcxGrid.h"
#include "platform/ui/U_GridTableView.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QTreeWidget>

namespace brevanto {

namespace {

// Drops on the archive tree: any drag that comes from the article grid is
// accepted over a node; the drop takes the grid's articles out of the
// archive into that node.
class TArchiefSlepen : public QObject {
 public:
  explicit TArchiefSlepen(TArtikelenDialoog& venster) : QObject(&venster), venster_(venster) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (UitGrid(e->source()) && Node(e->position().toPoint()) != nullptr)
          e->acceptProposedAction();
        else
          e->ignore();
        return true;
      }
      case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        QTreeWidgetItem* node = Node(e->position().toPoint());
        if (!UitGrid(e->source()) || node == nullptr) {
          e->ignore();
          return true;
        }
        e->acceptProposedAction();
        venster_.TreeView_ArchiefDragDrop(node);
        return true;
      }
      default:
        return QObject::eventFilter(object, event);
    }
  }

 private:
  bool UitGrid(const QObject* bron) const {
    for (const QObject* o = bron; o != nullptr; o = o->parent())
      if (o == venster_.Grid_Artikelen2DBTableView1)
        return true;
    return false;
  }
  QTreeWidgetItem* Node(const QPoint& plek) const { return venster_.TreeView_Archief->itemAt(plek); }

  TArtikelenDialoog& venster_;
};

}  // namespace

void TArtikelenDialoog::ArchiefSlepenInstellen() {
  if (TreeView_Archief != nullptr)
    TreeView_Archief->viewport()->installEventFilter(new TArchiefSlepen(*this));
}

void TArtikelenDialoog::TreeView_ArchiefDragDrop(const QTreeWidgetItem* node) {
  if (node == nullptr)
    return;
  TDbValue groep, categorie, subcategorie;
  GroepNodeNaarSleutels(node, groep, categorie, subcategorie);
  if (groep.IsNull())
    return;
  const QList<int> artikelen = CreateListOfSelectedArticles();
  for (const int artikel : artikelen)
    ArtikelUitArchiefHalen(artikel, groep, categorie, subcategorie);
  if (DataMod_Ord != nullptr && DataMod_Ord->Artikels_Table != nullptr && DataMod_Ord->Artikels_Table->Active())
    DataMod_Ord->Artikels_Table->Refresh();
}

void TArtikelenDialoog::Action_Bestand_ArchiverenExecute() {
  TDataSet* ds = Artikelen();
  if (ds == nullptr || !ds->Active() || ds->IsEmpty())
    return;
  ArtikelenArchiveren(CreateListOfSelectedArticles(), windowTitle());
}

void TArtikelenDialoog::Action_Bestand_VerwijderenExecute() {
  TDataSet* ds = Artikelen();
  if (ds == nullptr || !ds->Active() || ds->IsEmpty())
    return;
  GridBijwerkenBegin();
  struct rEinde {
    TArtikelenDialoog& venster;
    ~rEinde() { venster.GridBijwerkenEinde(); }
  } einde{*this};
  ArtikelenVerwijderen(CreateListOfSelectedArticles());
}

void TArtikelenDialoog::TreeView_ArchiefDragDrop(QTreeWidgetItem* node, const QList<int>&) {
  // The dragged rows are the grid's selection, which the restore reads itself.
  TreeView_ArchiefDragDrop(static_cast<const QTreeWidgetItem*>(node));
}

}  // namespace brevanto
