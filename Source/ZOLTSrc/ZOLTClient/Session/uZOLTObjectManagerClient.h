#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"
#include "RTL/Interfaces.h"
#include "RTL/Objects.h"

#include <QString>

#include <memory>
#include <vector>

class IZOLTCompressionCompressIntf;
class IZOLTCompressionDecompressIntf;
class IZOLTObjManSvc;
class IZOLTServerToClientFileTransferQueueSvc;
class IZOLTTmpFileStorageSvc;
class TMemoryStream;
class TStrings;
class TZOLTObjectItem;
class TZOLTServerToClientFileTransferQueueSvcHelper;
class TZOLTTmpFileStorageSvcHelper;

// One blob of an object to be stored. Size is what the caller says the blob's size is (the
// object's ObjSize is the sum of these); CompressionID 0 stores it as it is.
class KVLIB_EXPORT TZOLTObjectManagerClientObjectSubItem : public TObject {
public:
    // With a stream, that stream is used and stays the caller's; without, an empty one of its
    // own.
    explicit TZOLTObjectManagerClientObjectSubItem(TMemoryStream *AStream = nullptr);
    ~TZOLTObjectManagerClientObjectSubItem() override;

    int SubItemID() const { return FSubItemID; }
    void SetSubItemID(int Value) { FSubItemID = Value; }
    int CompressionID() const { return FCompressionID; }
    void SetCompressionID(int Value) { FCompressionID = Value; }
    int Size() const { return FSize; }
    void SetSize(int Value) { FSize = Value; }
    TMemoryStream *Stream() const { return FStream; }
    bool OwnsStream() const { return FOwnsStream; }

private:
    int FSubItemID = 0;
    int FCompressionID = 0;
    int FSize = 0;
    TMemoryStream *FStream = nullptr;
    bool FOwnsStream = false;
};

// Owns its items. Iterates with range-for over the items (the enumerator).
class KVLIB_EXPORT TZOLTObjectManagerClientObjectSubItemList : public TObject {
public:
    using TItem = TZOLTObjectManagerClientObjectSubItem;

    TZOLTObjectManagerClientObjectSubItemList();
    ~TZOLTObjectManagerClientObjectSubItemList() override;

    int Count() const { return int(FItems.size()); }
    // Takes the item over; its index.
    int Add(TItem *Item);
    TItem *Add(std::unique_ptr<TItem> Item);
    void Insert(int Index, TItem *Item);
    // Hands the item back to the caller, out of the list; empty when it is not in it.
    std::unique_ptr<TItem> Extract(TItem *Item);
    // Frees the item; its former index, or -1.
    int Remove(TItem *Item);
    int IndexOf(const TItem *Item) const;
    // Raise EListError outside the list.
    TItem *First() const;
    TItem *Last() const;
    TItem *Items(int Index) const;
    // Frees the item that was there.
    void SetItems(int Index, TItem *Item);
    void Clear() { FItems.clear(); }

    class Iterator {
    public:
        using Base = std::vector<std::unique_ptr<TItem>>::const_iterator;
        explicit Iterator(Base It)
            : FIt(It) {}
        TItem *operator*() const { return FIt->get(); }
        Iterator &operator++() {
            ++FIt;
            return *this;
        }
        bool operator==(const Iterator &Other) const { return FIt == Other.FIt; }

    private:
        Base FIt;
    };
    Iterator begin() const { return Iterator(FItems.cbegin()); }
    Iterator end() const { return Iterator(FItems.cend()); }

private:
    void CheckIndex(int Index) const;

    std::vector<std::unique_ptr<TItem>> FItems;
};

// Binary content on the server by object-manager ID. No blob travels inside the object
// manager's calls: each part goes up as a file of the temporary storage and comes down through
// the server-to-client queue, staged in local temporary files.
class KVLIB_EXPORT TZOLTObjectManagerClient : public TComponent {
    KV_CLASS(TZOLTObjectManagerClient, TComponent)

public:
    TZOLTObjectManagerClient(
        const TInterfacePtr<IZOLTObjManSvc> &ObjManSvc,
        const TInterfacePtr<IZOLTTmpFileStorageSvc> &TmpStorageSvc,
        const TInterfacePtr<IZOLTServerToClientFileTransferQueueSvc> &SToCTransferSvc);
    ~TZOLTObjectManagerClient() override;

    // The server's description; its parts' FileIDs are queued for download.
    std::unique_ptr<TZOLTObjectItem> GetObject(const QString &ObjManID);
    // Stores the object, new or in place of the one with that ID. Raises "Could not put file on
    // server - object not saved" when an upload fails; the service is then not called.
    void EditObject(const QString &ObjManID, int ObjTypeID,
                    const TZOLTObjectManagerClientObjectSubItemList &SubItems);
    void DeleteObject(const QString &ObjManID);
    void CopyObject(const QString &SrcObjManID, const QString &DestObjManID);

    // One new temporary file per part, in order, each holding the part as it was stored
    // (decompressed); the files are the caller's to delete. A part that cannot be downloaded
    // whole raises EZOLTFileTransferError, and no file is left behind.
    void GetObjectDataToFiles(const TZOLTObjectItem &ObjectItem, TStrings &FilenameList);
    // The same as new memory streams appended to StreamList; no file is left behind.
    void GetObjectDataToStreams(const TZOLTObjectItem &ObjectItem,
                                std::vector<std::unique_ptr<TMemoryStream>> &StreamList);

    // The compression front end's helpers without callback, kept while the same ID is asked
    // for again. Raise for an ID that has no registered helper.
    TInterfacePtr<IZOLTCompressionCompressIntf> GetCompress(int CompressionID);
    TInterfacePtr<IZOLTCompressionDecompressIntf> GetDecompress(int CompressionID);

private:
    TInterfacePtr<IZOLTObjManSvc> FObjManSvc;
    std::unique_ptr<TZOLTTmpFileStorageSvcHelper> FTmpStorage;
    std::unique_ptr<TZOLTServerToClientFileTransferQueueSvcHelper> FSToCTransfer;
    TInterfacePtr<IZOLTCompressionCompressIntf> FCompress;
    TInterfacePtr<IZOLTCompressionDecompressIntf> FDecompress;
};
