/*
 * Turns plug-in items into visible entries, either as actions on a toolbar or menu or as the
 * parallel lists behind an image combo box. Both routes pass bitmaps through the same image helper
 * and carry on after a message when one cannot be added. For actions, a click leads from the
 * stored list position back to the item, then through Execute to the subclass's DoExecute. The
 * helper must therefore still hold the rendered items when a click arrives.
 */
#include "uZOLTPlugInManagerTBX.h"

#include "uZOLTMessageBox.h"

#include "UI/Graphics.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"

#include "RTL/Strings.h"

#include <QAction>
#include <QImage>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

int ZOLTAddPlugInItemImage(TCustomImageList &ImageList, const QImage &Bitmap) {
    // Has to come first: a null image has height 0, so the corner below would be read at row -1.
    if (Bitmap.isNull())
        return -1;
    // A bitmap's transparent colour is the colour of its bottom-left pixel; a picture with its
    // own transparency needs none.
    const QColor Corner = Bitmap.pixelColor(0, Bitmap.height() - 1);
    // An alpha channel alone is not enough. With a corner alpha of 0 the picture is added as it
    // is; with an opaque corner (255) the corner colour becomes the mask.
    if (Bitmap.hasAlphaChannel() && Corner.alpha() < 255) {
        if (ImageList.Add(Bitmap) < 0)
            return -1;
    } else if (ImageList.AddMasked(Bitmap, QColorToColor(Corner)) < 0) {
        return -1;
    }
    return ImageList.Count() - 1;
}

void ZOLTShowPlugInItemImageProblem(const QString &Title) {
    ZOLTShowMessage(QStringLiteral("Could not load pluginitemlink item image: ") + Title);
}

// -- TZOLTPlugInConsumerHelperTBX

TZOLTPlugInConsumerHelperTBX::~TZOLTPlugInConsumerHelperTBX() {
    // The click handlers capture this helper, so they are cut before it goes. Actions already
    // destroyed with their widget read as null here and are skipped.
    for (const QPointer<QAction> &Action : FActions)
        if (Action)
            QObject::disconnect(Action, &QAction::triggered, nullptr, nullptr);
}

void TZOLTPlugInConsumerHelperTBX::RenderItems(QWidget *TBItem, TCustomImageList *ImageList) {
    if (!TBItem)
        return;
    // The loop runs over the list returned by actions(), so removing entries does not disturb it.
    // Actions with another parent are only detached.
    for (QAction *Action : TBItem->actions()) {
        TBItem->removeAction(Action);
        if (Action->parent() == TBItem)
            Action->deleteLater();
    }
    FActions.clear();
    auto *Toolbar = qobject_cast<QToolBar *>(TBItem);
    for (int I = 0; I < Items().Count(); ++I) {
        TZOLTPlugInItem *Item = Items().Items(I);
        auto *Action = new QAction(Item->Title, TBItem);
        // A click looks up this position in the helper's current list, so the order must not
        // change while these entries are in use.
        Action->setData(I);
        if (ImageList && Item->Bitmap && !Item->Bitmap->isNull()) {
            const int Index = ZOLTAddPlugInItemImage(*ImageList, *Item->Bitmap);
            if (Index >= 0)
                Action->setIcon(ImageList->GetIcon(Index));
            else
                ZOLTShowPlugInItemImageProblem(Item->Title);
        }
        QObject::connect(Action, &QAction::triggered, Action, [this, Action] {
            Guarded([&] { Execute(FindItemByListIndex(Action->data().toInt())); });
        });
        TBItem->addAction(Action);
        FActions.append(Action);
        // Comes after addAction because the toolbar has no button for the action until then. In a
        // menu Toolbar is null and the flag has no effect.
        const auto *ToolbarItem = dynamic_cast<const TZOLTPlugInItemToolbar *>(Item);
        if (Toolbar && ToolbarItem && ToolbarItem->ShowCaption)
            if (auto *Button = qobject_cast<QToolButton *>(Toolbar->widgetForAction(Action)))
                Button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
}

void TZOLTPlugInConsumerHelperTBX::Execute(TZOLTPlugInItem *Item) {
    DoExecute(Item);
}

// -- TZOLTPlugInConsumerHelperExecuteTBX

TZOLTPlugInConsumerHelperExecuteTBX::~TZOLTPlugInConsumerHelperExecuteTBX() = default;

// Running works by position, so the pointer is mapped back to one; an item not in this list is
// ignored.
void TZOLTPlugInConsumerHelperExecuteTBX::DoExecute(TZOLTPlugInItem *Item) {
    const int ListIdx = Items().IndexOf(Item);
    if (ListIdx >= 0)
        ExecuteItemByListIndex(ListIdx, QString());
}

// -- TZOLTPlugInConsumerHelperDXImageEdit

TZOLTPlugInConsumerHelperDXImageEdit::TZOLTPlugInConsumerHelperDXImageEdit(TStrings *Values,
                                                                           TStrings *Descriptions,
                                                                           TStrings *ImageIndexes)
    : FValues(Values)
    , FDescriptions(Descriptions)
    , FImageIndexes(ImageIndexes) {}

TZOLTPlugInConsumerHelperDXImageEdit::~TZOLTPlugInConsumerHelperDXImageEdit() = default;

void TZOLTPlugInConsumerHelperDXImageEdit::DoRender(const TZOLTPlugInItemList &Items,
                                                    const TZOLTPlugInGroupList &,
                                                    TImageList *ImageList) {
    FValues->Clear();
    FDescriptions->Clear();
    FImageIndexes->Clear();
    // With four images already in the list and one added per bitmap, items without, with and
    // without a bitmap get 0, 4 and 4. A failed bitmap also repeats the previous index, which
    // keeps the three lists aligned.
    int LastImage = 0;
    for (int I = 0; I < Items.Count(); ++I) {
        const TZOLTPlugInItem *Item = Items.Items(I);
        FValues->Add(Item->Index);
        FDescriptions->Add(Item->Title);
        if (!ImageList)
            continue;
        if (Item->Bitmap && !Item->Bitmap->isNull()) {
            const int Index = ZOLTAddPlugInItemImage(*ImageList, *Item->Bitmap);
            if (Index >= 0)
                LastImage = Index;
            else
                ZOLTShowPlugInItemImageProblem(Item->Title);
        }
        FImageIndexes->Add(QString::number(LastImage));
    }
}
