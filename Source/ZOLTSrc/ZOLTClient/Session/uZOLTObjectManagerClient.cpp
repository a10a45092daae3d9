#include "uZOLTObjectManagerClient.h"

#include "uZOLTFileTransferHelpers.h"

#include "ZOLT.TempFile.Lib.h"
#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"
#include "uZOLTCompression.h"

#include "Log/CodeSite.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QFile>

#include <limits>

namespace {

// Removes the listed files unless told to keep them.
class TObjManTempFiles {
public:
    TObjManTempFiles() = default;
    TObjManTempFiles(const TObjManTempFiles &) = delete;
    TObjManTempFiles &operator=(const TObjManTempFiles &) = delete;
    ~TObjManTempFiles() {
        if (!FKeep)
            for (const QString &Name : FNames)
                QFile::remove(Name);
    }
    void Add(const QString &Name) { FNames << Name; }
    const QStringList &Names() const { return FNames; }
    void Keep() { FKeep = true; }

private:
    QStringList FNames;
    bool FKeep = false;
};

} // namespace

// -- sub-items --------------------------------------------------------------------------------

TZOLTObjectManagerClientObjectSubItem::TZOLTObjectManagerClientObjectSubItem(TMemoryStream *AStream)
    : FStream(AStream ? AStream : new TMemoryStream())
    , FOwnsStream(!AStream) {}

TZOLTObjectManagerClientObjectSubItem::~TZOLTObjectManagerClientObjectSubItem() {
    if (FOwnsStream)
        delete FStream;
}

TZOLTObjectManagerClientObjectSubItemList::TZOLTObjectManagerClientObjectSubItemList() = default;

TZOLTObjectManagerClientObjectSubItemList::~TZOLTObjectManagerClientObjectSubItemList() = default;

void TZOLTObjectManagerClientObjectSubItemList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

int TZOLTObjectManagerClientObjectSubItemList::Add(TItem *Item) {
    FItems.emplace_back(Item);
    return Count() - 1;
}

TZOLTObjectManagerClientObjectSubItem *
TZOLTObjectManagerClientObjectSubItemList::Add(std::unique_ptr<TItem> Item) {
    FItems.push_back(std::move(Item));
    return FItems.back().get();
}

void TZOLTObjectManagerClientObjectSubItemList::Insert(int Index, TItem *Item) {
    if (Index != Count())
        CheckIndex(Index);
    FItems.emplace(FItems.begin() + Index, Item);
}

std::unique_ptr<TZOLTObjectManagerClientObjectSubItem>
TZOLTObjectManagerClientObjectSubItemList::Extract(TItem *Item) {
    const int Index = IndexOf(Item);
    if (Index < 0)
        return nullptr;
    std::unique_ptr<TItem> Result = std::move(FItems[size_t(Index)]);
    FItems.erase(FItems.begin() + Index);
    return Result;
}

int TZOLTObjectManagerClientObjectSubItemList::Remove(TItem *Item) {
    const int Index = IndexOf(Item);
    if (Index >= 0)
        FItems.erase(FItems.begin() + Index);
    return Index;
}

int TZOLTObjectManagerClientObjectSubItemList::IndexOf(const TItem *Item) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == Item)
            return int(i);
    return -1;
}

TZOLTObjectManagerClientObjectSubItem *TZOLTObjectManagerClientObjectSubItemList::First() const {
    return Items(0);
}

TZOLTObjectManagerClientObjectSubItem *TZOLTObjectManagerClientObjectSubItemList::Last() const {
    return Items(Count() - 1);
}

TZOLTObjectManagerClientObjectSubItem *
TZOLTObjectManagerClientObjectSubItemList::Items(int Index) const {
    CheckIndex(Index);
    return FItems[size_t(Index)].get();
}

void TZOLTObjectManagerClientObjectSubItemList::SetItems(int Index, TItem *Item) {
    CheckIndex(Index);
    FItems[size_t(Index)].reset(Item);
}

// -- the client -------------------------------------------------------------------------------

KV_DEFINE_CLASS(TZOLTObjectManagerClient, TComponent)

TZOLTObjectManagerClient::TZOLTObjectManagerClient(
    const TInterfacePtr<IZOLTObjManSvc> &ObjManSvc,
    const TInterfacePtr<IZOLTTmpFileStorageSvc> &TmpStorageSvc,
    const TInterfacePtr<IZOLTServerToClientFileTransferQueueSvc> &SToCTransferSvc)
    : TComponent(nullptr)
    , FObjManSvc(ObjManSvc)
    , FTmpStorage(std::make_unique<TZOLTTmpFileStorageSvcHelper>(TmpStorageSvc))
    , FSToCTransfer(
          std::make_unique<TZOLTServerToClientFileTransferQueueSvcHelper>(SToCTransferSvc)) {}

TZOLTObjectManagerClient::~TZOLTObjectManagerClient() = default;

std::unique_ptr<TZOLTObjectItem> TZOLTObjectManagerClient::GetObject(const QString &ObjManID) {
    return FObjManSvc->GetObject(ObjManID);
}

void TZOLTObjectManagerClient::EditObject(
    const QString &ObjManID, int ObjTypeID,
    const TZOLTObjectManagerClientObjectSubItemList &SubItems) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("EditObject"));
    CodeSite().Send(QStringLiteral("ObjManID"), ObjManID);
    TZOLTObjectItem Item;
    Item.SetObjManID(ObjManID);
    Item.SetObjTypeID(ObjTypeID);
    Item.SetObjSize(0);
    TObjManTempFiles LocalFiles;
    TStringList FileIDs;
    // The wire sizes are 32-bit: a sum past them would be stored wrong.
    qint64 ObjSize = 0;
    for (TZOLTObjectManagerClientObjectSubItem *SubItem : SubItems) {
        TZOLTObjectSubItem *Wire = Item.SubItems()->Add();
        Wire->SetSubItemID(SubItem->SubItemID());
        Wire->SetObjCompID(SubItem->CompressionID());
        Wire->SetSubItemSize(SubItem->Size());
        ObjSize += SubItem->Size();
        if (ObjSize > std::numeric_limits<qint32>::max())
            throw Exception(QStringLiteral("The object is too large for the object manager: %1 "
                                           "bytes")
                                .arg(ObjSize));
        Item.SetObjSize(qint32(ObjSize));

        const QString LocalFile = ZOLTTempFileLib().MakeTempFile();
        LocalFiles.Add(LocalFile);
        {
            TFileStream File(LocalFile, fmCreate);
            if (SubItem->CompressionID() < 1) {
                SubItem->Stream()->SaveToStream(File);
            } else {
                TInterfacePtr<IZOLTCompressionCompressIntf> Compress =
                    GetCompress(SubItem->CompressionID());
                SubItem->Stream()->SetPosition(0);
                TMemoryStream Compressed;
                Compress->CompressStream(*SubItem->Stream(), Compressed);
                Compressed.SetPosition(0);
                Compressed.SaveToStream(File);
            }
        }
        QString FileID;
        if (!FTmpStorage->PutFile(LocalFile, QString(), FileID))
            throw Exception(QStringLiteral("Could not put file on server - object not saved"));
        Wire->SetFileID(FileID);
        FileIDs.Add(FileID);
    }
    FObjManSvc->EditObject(&Item);
    FTmpStorage->DeleteFiles(FileIDs);
}

void TZOLTObjectManagerClient::DeleteObject(const QString &ObjManID) {
    FObjManSvc->DeleteObject(ObjManID);
}

void TZOLTObjectManagerClient::CopyObject(const QString &SrcObjManID, const QString &DestObjManID) {
    FObjManSvc->CopyObject(SrcObjManID, DestObjManID);
}

void TZOLTObjectManagerClient::GetObjectDataToFiles(const TZOLTObjectItem &ObjectItem,
                                                    TStrings &FilenameList) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("GetObjectDataToFiles"));
    FilenameList.Clear();
    const TZOLTObjectSubItems *SubItems = ObjectItem.SubItems();
    CodeSite().Send(QStringLiteral("SubItems.Count"), SubItems->Count());
    TObjManTempFiles LocalFiles;
    for (int i = 0; i < SubItems->Count(); ++i) {
        const TZOLTObjectSubItem *SubItem = SubItems->GetItems(i);
        QString LocalFile;
        const bool Received = FSToCTransfer->GetFileToTempFile(SubItem->FileID(), LocalFile);
        LocalFiles.Add(LocalFile);
        // Handing on a part that did not arrive whole would pass off a truncated blob as the
        // object's data.
        if (!Received)
            throw EZOLTFileTransferError(
                QStringLiteral("Could not get file from server - object not read"));
        // As when storing: an ID below 1 went up as it was, so it comes down as it is.
        if (SubItem->ObjCompID() >= 1) {
            TInterfacePtr<IZOLTCompressionDecompressIntf> Decompress =
                GetDecompress(SubItem->ObjCompID());
            TStringList Entries;
            Decompress->ListFiles(LocalFile, Entries);
            TMemoryStream Data;
            if (Entries.Count() > 0)
                Decompress->ExtractFileToStream(Entries[0], LocalFile, Data);
            Data.SetPosition(0);
            Data.SaveToFile(LocalFile);
        }
    }
    LocalFiles.Keep();
    for (const QString &Name : LocalFiles.Names())
        FilenameList.Add(Name);
}

void TZOLTObjectManagerClient::GetObjectDataToStreams(
    const TZOLTObjectItem &ObjectItem, std::vector<std::unique_ptr<TMemoryStream>> &StreamList) {
    TStringList Files;
    GetObjectDataToFiles(ObjectItem, Files);
    TObjManTempFiles LocalFiles;
    for (int i = 0; i < Files.Count(); ++i)
        LocalFiles.Add(Files[i]);
    // All or none: the list gets the streams once every file is read.
    std::vector<std::unique_ptr<TMemoryStream>> Streams;
    for (int i = 0; i < Files.Count(); ++i) {
        auto Stream = std::make_unique<TMemoryStream>();
        Stream->LoadFromFile(Files[i]);
        Streams.push_back(std::move(Stream));
    }
    for (auto &Stream : Streams)
        StreamList.push_back(std::move(Stream));
}

TInterfacePtr<IZOLTCompressionCompressIntf>
TZOLTObjectManagerClient::GetCompress(int CompressionID) {
    if (FCompress && FCompress->GetCompressionID() == CompressionID)
        return FCompress;
    FCompress = TZOLTCompression::GetCompressIntf(CompressionID);
    if (!FCompress)
        throw Exception(
            QStringLiteral("Could not find compression with ID: %1").arg(CompressionID));
    return FCompress;
}

TInterfacePtr<IZOLTCompressionDecompressIntf>
TZOLTObjectManagerClient::GetDecompress(int CompressionID) {
    if (FDecompress && FDecompress->GetCompressionID() == CompressionID)
        return FDecompress;
    FDecompress = TZOLTCompression::GetDecompressIntf(CompressionID);
    if (!FDecompress)
        throw Exception(
            QStringLiteral("Could not find compression with ID: %1").arg(CompressionID));
    return FDecompress;
}
