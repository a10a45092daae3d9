#pragma once

#include "KVComponentsGlobal.h"

#include "UI/ImgList.h"

#include "RTL/Collections.h"
#include "RTL/Components.h"

#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class TStringList;
class TStrings;
class TqnResImageList;
class TqnResImageMaster;

enum class TqnResImageMasterItemType { qnitBitmap, qnitJpeg, qnitPng };
KVCOMPONENTS_EXPORT const TEnumInfo &qnResImageMasterItemTypeInfo();

// One known image name; the name is also the resource's name.
class KVCOMPONENTS_EXPORT TqnResImageMasterItem : public TCollectionItem {
    KV_CLASS(TqnResImageMasterItem, TCollectionItem)

public:
    explicit TqnResImageMasterItem(TCollection *collection = nullptr);
    ~TqnResImageMasterItem() override;

    const QString &ResName() const { return FResName; }
    void SetResName(const QString &value) { FResName = value; }
    TqnResImageMasterItemType FileType() const { return FFileType; }
    void SetFileType(TqnResImageMasterItemType value) { FFileType = value; }
    void Assign(const TPersistent *source) override;
    QString DisplayName() const override;

private:
    QString FResName;
    TqnResImageMasterItemType FFileType = TqnResImageMasterItemType::qnitBitmap;
};

class KVCOMPONENTS_EXPORT TqnResImageMasterItems : public TOwnedCollection {
    KV_CLASS(TqnResImageMasterItems, TOwnedCollection)

public:
    explicit TqnResImageMasterItems(TqnResImageMaster *owner);
    ~TqnResImageMasterItems() override;

    TqnResImageMaster *Owner() const { return FOwner; }
    void SetOwner(TqnResImageMaster *value) { FOwner = value; }
    TqnResImageMasterItem *Add();
    TqnResImageMasterItem *GetItem(int index) const;
    void SetItem(int index, const TqnResImageMasterItem *value);
    // The first item of that name, ignoring ASCII letter case; nullptr when none.
    TqnResImageMasterItem *FindByName(const QString &ResName) const;

private:
    TqnResImageMaster *FOwner;
};

// A master this master asks for the names it does not know.
class KVCOMPONENTS_EXPORT TqnResImageMasterLink : public TCollectionItem {
    KV_CLASS(TqnResImageMasterLink, TCollectionItem)

public:
    explicit TqnResImageMasterLink(TCollection *collection = nullptr);
    ~TqnResImageMasterLink() override;

    TqnResImageMaster *Master() const { return FMaster; }
    // The master that owns the link is refused: a master never links to itself.
    void SetMaster(TqnResImageMaster *value);
    void Assign(const TPersistent *source) override;

private:
    friend class TqnResImageMaster;
    TqnResImageMaster *OwningMaster() const;
    TqnResImageMaster *FMaster = nullptr;
};

class KVCOMPONENTS_EXPORT TqnResImageMasterLinks : public TOwnedCollection {
    KV_CLASS(TqnResImageMasterLinks, TOwnedCollection)

public:
    explicit TqnResImageMasterLinks(TqnResImageMaster *owner);
    ~TqnResImageMasterLinks() override;

    TqnResImageMaster *Owner() const { return FOwner; }
    void SetOwner(TqnResImageMaster *value) { FOwner = value; }
    TqnResImageMasterLink *Add();
    TqnResImageMasterLink *GetItem(int index) const;
    void SetItem(int index, const TqnResImageMasterLink *value);

private:
    TqnResImageMaster *FOwner;
};

// The folder under which the resource scripts lie in design mode; shared by several masters.
class KVCOMPONENTS_EXPORT TqnResImageRootPath : public TComponent {
    KV_CLASS(TqnResImageRootPath, TComponent)

public:
    explicit TqnResImageRootPath(TComponent *owner = nullptr);
    ~TqnResImageRootPath() override;

    const QString &RootPath() const { return FRootPath; }
    void SetRootPath(const QString &value) { FRootPath = value; }

private:
    QString FRootPath;
};

// An entry of a resource script, read in design mode.
class KVCOMPONENTS_EXPORT TqnRCItem : public TObject {
public:
    ~TqnRCItem() override;
    QString ResName;
    QString FileName;
    TqnResImageMasterItemType FileType = TqnResImageMasterItemType::qnitBitmap;
};

// The shared store of images by name: knows the names with their file types and the module
// whose resources hold them, asks its linked masters for names it does not know, and rebuilds
// the image lists that use it. In design mode the images come from the files that the resource
// scripts under RootPath list.
class KVCOMPONENTS_EXPORT TqnResImageMaster : public TComponent {
    KV_CLASS(TqnResImageMaster, TComponent)

public:
    explicit TqnResImageMaster(TComponent *owner = nullptr);
    ~TqnResImageMaster() override;

    TqnResImageMasterLinks *Links() const { return FLinks.get(); }
    void SetLinks(TqnResImageMasterLinks *value);
    TqnResImageMasterItems *Items() const { return FItems.get(); }
    void SetItems(TqnResImageMasterItems *value);
    TStrings *RCFiles() const;
    // Copies the list, then reads the scripts again and rebuilds the image lists.
    void SetRCFiles(const TStrings *value);
    const std::vector<std::unique_ptr<TqnRCItem>> &RCItems() const { return FRCItems; }
    // Every holder sets its own module right after creating the master: the default is the
    // control library's, which holds none of the system's images.
    std::uint32_t ResourceHandle() const { return FResourceHandle; }
    void SetResourceHandle(std::uint32_t value) { FResourceHandle = value; }
    TqnResImageRootPath *RootPath() const { return FRootPath; }
    void SetRootPath(TqnResImageRootPath *value);

    // Loads the named image into Bitmap: false when no master in the chain knows the name or
    // the image cannot be read. A nil Bitmap raises.
    bool RetrieveBitmap(const QString &ResName, QImage *Bitmap);
    bool RetrieveBitmap(const QString &ResName, QLabel *Picture);
    // The item of the name and the module to load it from: this master's, else the first
    // linked master's (depth first) that knows it; nullptr when none does.
    TqnResImageMasterItem *GetItem(const QString &ResName, std::uint32_t &Handle) const;
    // The design-mode entry of the name, here or in a linked master.
    TqnRCItem *GetRCItem(const QString &ResName) const;
    void AddResImageList(TqnResImageList *List);
    void RemoveResImageList(TqnResImageList *List);
    // Re-reads the scripts (design mode) and rebuilds every image list of this master.
    void UpdateRCFiles(bool UpdResourceName);
    // The root path with a trailing delimiter; empty without one.
    QString GetRootPathStr() const;
    bool AllRCFilesLoaded() const;
    // Reads the scripts not read yet; with UpdResourceName the items are made again from them.
    void ParseRCFiles(bool UpdResourceName);

    void Loaded() override;
    virtual bool IsDesigning() const;

protected:
    void Notification(TComponent *component, TOperation operation) override;

private:
    void UpdateRCFilesLoaded();
    TqnResImageMasterItem *FindItem(const QString &ResName, std::uint32_t &Handle,
                                    QList<const TqnResImageMaster *> &visited) const;
    TqnRCItem *FindRCItem(const QString &ResName, QList<const TqnResImageMaster *> &visited) const;

    std::unique_ptr<TqnResImageMasterLinks> FLinks;
    std::unique_ptr<TqnResImageMasterItems> FItems;
    std::unique_ptr<TStringList> FRCFiles;
    std::vector<bool> FRCFilesLoaded;
    std::vector<std::unique_ptr<TqnRCItem>> FRCItems;
    QList<TqnResImageList *> FUpd;
    std::uint32_t FResourceHandle = 0;
    TqnResImageRootPath *FRootPath = nullptr;
};

// An image list that keeps only the names of its images and takes the images from its master:
// image n is always the image of name n (black when there is no master, red when the master
// cannot give it). Only Items and Master are stored; the images are made again on loading.
class KVCOMPONENTS_EXPORT TqnResImageList : public TCustomImageList {
    KV_CLASS(TqnResImageList, TCustomImageList)

public:
    explicit TqnResImageList(TComponent *owner = nullptr);
    ~TqnResImageList() override;

    TqnResImageMaster *Master() const { return FMaster; }
    void SetMaster(TqnResImageMaster *value);
    TStrings *Items() const;
    // The images follow at the next UpdateImages.
    void SetItems(const TStrings *value);
    void UpdateImages();
    void Loaded() override;

protected:
    void Notification(TComponent *component, TOperation operation) override;

private:
    void AddPlaceholder(TColor color);

    TqnResImageMaster *FMaster = nullptr;
    std::unique_ptr<TStringList> FItems;
};
