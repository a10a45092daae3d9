#pragma once

#include "KVLibGlobal.h"
#include "uZOLTPlugInManager.h"

#include <QList>
#include <QPointer>
#include <QString>

class QAction;
class QImage;
class QWidget;
class TCustomImageList;
class TStrings;

// Adds an item's bitmap to an image list, its bottom-left pixel standing for the transparent
// colour. The index of the last image added, or -1 when the list took none (a null bitmap, or
// one narrower than the list).
KVLIB_EXPORT int ZOLTAddPlugInItemImage(TCustomImageList &ImageList, const QImage &Bitmap);
// The plain message shown when an item's bitmap could not be added; the caller goes on.
KVLIB_EXPORT void ZOLTShowPlugInItemImageProblem(const QString &Title);

// Every item of one type as a sub-item of a toolbar or a menu (a QToolBar, a QMenu or any
// widget whose actions are its entries). A click runs DoExecute for the item.
class KVLIB_EXPORT TZOLTPlugInConsumerHelperTBX : public TZOLTPlugInConsumerHelper {
public:
    using TZOLTPlugInConsumerHelper::TZOLTPlugInConsumerHelper;
    ~TZOLTPlugInConsumerHelperTBX() override;

    // Removes the sub-items of TBItem (those it owns are freed later: a click may be running), then
    // one entry per item in list order: the title as caption, the list position as the entry's data
    // and, with ImageList, the item's bitmap.
    void RenderItems(QWidget *TBItem, TCustomImageList *ImageList);
    void Execute(TZOLTPlugInItem *Item);

protected:
    virtual void DoExecute(TZOLTPlugInItem *Item) = 0;

private:
    // The entries made here go quiet when the helper goes before its menu.
    QList<QPointer<QAction>> FActions;
};

// Runs the clicked item through the plug-in manager, with no custom data.
class KVLIB_EXPORT TZOLTPlugInConsumerHelperExecuteTBX : public TZOLTPlugInConsumerHelperTBX {
public:
    using TZOLTPlugInConsumerHelperTBX::TZOLTPlugInConsumerHelperTBX;
    ~TZOLTPlugInConsumerHelperExecuteTBX() override;

protected:
    void DoExecute(TZOLTPlugInItem *Item) override;
};

// Fills the three lists of an image combo box: the items' IDs, titles and image indexes. The
// lists are the caller's.
class KVLIB_EXPORT TZOLTPlugInConsumerHelperDXImageEdit : public TZOLTPlugInRenderer {
public:
    TZOLTPlugInConsumerHelperDXImageEdit(TStrings *Values, TStrings *Descriptions,
                                         TStrings *ImageIndexes);
    ~TZOLTPlugInConsumerHelperDXImageEdit() override;

protected:
    // Groups are ignored. Without ImageList the image indexes stay empty; with it an item
    // without a bitmap repeats the image of the item before (0 before any).
    void DoRender(const TZOLTPlugInItemList &Items, const TZOLTPlugInGroupList &Groups,
                  TImageList *ImageList) override;

private:
    TStrings *FValues;
    TStrings *FDescriptions;
    TStrings *FImageIndexes;
};
