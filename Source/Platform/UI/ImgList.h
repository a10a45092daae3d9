#pragma once

#include "UI/Controls.h"
#include "UI/Graphics.h"
#include "UI/KVRtlUiGlobal.h"

#include "RTL/Components.h"

#include <QImage>
#include <QList>

class QIcon;
class QPainter;
class TCustomImageList;

// Tells one listener that an image list changed; unregisters itself when freed.
class KVRTLUI_EXPORT TChangeLink {
public:
    TChangeLink() = default;
    ~TChangeLink();
    TChangeLink(const TChangeLink &) = delete;
    TChangeLink &operator=(const TChangeLink &) = delete;

    TCustomImageList *Sender() const { return FSender; }
    void SetSender(TCustomImageList *value);
    TNotifyEvent OnChange;

private:
    friend class TCustomImageList;
    TCustomImageList *FSender = nullptr;
};

// A list of images of one size, by index, for toolbars, menus and buttons.
class KVRTLUI_EXPORT TCustomImageList : public TComponent {
    KV_CLASS(TCustomImageList, TComponent)

public:
    explicit TCustomImageList(TComponent *owner = nullptr);
    ~TCustomImageList() override;

    // Changing the size clears the images.
    int Width() const { return FWidth; }
    void SetWidth(int value);
    int Height() const { return FHeight; }
    void SetHeight(int value);
    void SetSize(int width, int height);
    int Count() const { return int(FImages.size()); }

    // Cuts the image into slices of the list's width (one image per whole slice, taken from the
    // top) and appends them, keeping the image's own transparency. Answers the index of the
    // first, or -1 when the image is narrower than the list.
    int Add(const QImage &image);
    // The same, pixels of maskColor becoming transparent as well.
    int AddMasked(const QImage &image, TColor maskColor);
    // Raise EListError "List index out of bounds (%d)" outside 0..Count-1.
    void Delete(int index);
    void Replace(int index, const QImage &image);
    QImage GetImage(int index) const;
    void Clear();

    // Draws nothing for an index outside the list; a disabled image is drawn grayed.
    void Draw(QPainter &canvas, int x, int y, int index, bool enabled = true) const;
    QIcon GetIcon(int index) const;

    void BeginUpdate();
    void EndUpdate();
    void RegisterChanges(TChangeLink *link);
    void UnRegisterChanges(TChangeLink *link);

    TNotifyEvent OnChange;

protected:
    virtual void Change();
    void CheckIndex(int index) const;

private:
    int AddSlices(const QImage &image, bool masked, TColor maskColor);

    int FWidth = 16;
    int FHeight = 16;
    int FUpdateCount = 0;
    bool FChanged = false;
    QList<QImage> FImages;
    QList<TChangeLink *> FLinks;
};

class KVRTLUI_EXPORT TImageList : public TCustomImageList {
    KV_CLASS(TImageList, TCustomImageList)

public:
    explicit TImageList(TComponent *owner = nullptr);
    ~TImageList() override;
};
