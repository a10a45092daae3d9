/*
 * Lets callers of the older two-stream interface work with an object manager client that stores
 * objects as lists of sub-items. Writing turns the streams into sub-items 1 and 2 of a list;
 * reading fetches the parts as streams and loads them into the caller's in order. No object data
 * is kept between calls, and errors of the client pass through as exceptions.
 */
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"

#include "uZOLTObjectManagerClient.h"

#include "ZOLTServerObjManLib_Intf.h"

#include "Log/CodeSite.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <limits>
#include <vector>

namespace {

// A part's size travels as a 32-bit integer.
int LegacyPartSize(const TMemoryStream &Stream) {
    // The largest size accepted is 2147483647 bytes. One byte more raises here, as the conversion
    // below could not hold it.
    if (Stream.Size() > std::numeric_limits<qint32>::max())
        throw Exception(QStringLiteral("The object is too large for the object manager: %1 bytes")
                            .arg(Stream.Size()));
    return int(Stream.Size());
}

// The size is taken from the sub-item's own stream, after the sub-item has joined the list. This
// function never frees the sub-item, not even when the size check raises.
void AddLegacyPart(TZOLTObjectManagerClientObjectSubItemList &SubItems, TMemoryStream *Stream,
                   int SubItemID, int CompressionID) {
    auto *SubItem = new TZOLTObjectManagerClientObjectSubItem(Stream);
    SubItems.Add(SubItem);
    SubItem->Stream()->SetPosition(0);
    SubItem->SetSubItemID(SubItemID);
    SubItem->SetCompressionID(CompressionID);
    SubItem->SetSize(LegacyPartSize(*SubItem->Stream()));
}

// A null target means that the caller does not want this part. The source is rewound so that all
// of it is loaded, the target so that the caller reads from its start.
void LoadLegacyStream(TMemoryStream *Target, TMemoryStream &Source) {
    if (!Target)
        return;
    Source.SetPosition(0);
    Target->LoadFromStream(Source);
    Target->SetPosition(0);
}

} // namespace

TZOLTObjectManagerClientLegacyWrapper::TZOLTObjectManagerClientLegacyWrapper(
    const TInterfacePtr<IZOLTObjManSvc> &ObjManSvc,
    const TInterfacePtr<IZOLTTmpFileStorageSvc> &TmpStorageSvc,
    const TInterfacePtr<IZOLTServerToClientFileTransferQueueSvc> &SToCTransferSvc)
    : FClient(
          std::make_unique<TZOLTObjectManagerClient>(ObjManSvc, TmpStorageSvc, SToCTransferSvc)) {}

TZOLTObjectManagerClientLegacyWrapper::~TZOLTObjectManagerClientLegacyWrapper() = default;

bool TZOLTObjectManagerClientLegacyWrapper::GetObject(const QString &ObjManID,
                                                      TMemoryStream *SomeStream1,
                                                      TMemoryStream *SomeStream2, int &ObjManTypeID,
                                                      int &ObjManCompressionTypeID) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("GetObject"));
    std::unique_ptr<TZOLTObjectItem> Item = FClient->GetObject(ObjManID);
    // Set before the parts are counted, so the caller gets the type even when the result is false;
    // the compression ID and both streams are then left alone.
    ObjManTypeID = Item->ObjTypeID();
    const int Count = Item->SubItems()->Count();
    if (Count < 1 || Count > 2)
        return false;
    // The older interface has room for one compression ID, and the first part's speaks for both.
    ObjManCompressionTypeID = Item->SubItems()->GetItems(0)->ObjCompID();
    std::vector<std::unique_ptr<TMemoryStream>> Streams;
    FClient->GetObjectDataToStreams(*Item, Streams);
    CodeSite().Send(QStringLiteral("Streams.Count"), int(Streams.size()));
    if (!Streams.empty())
        LoadLegacyStream(SomeStream1, *Streams[0]);
    // For an object of one part SomeStream2 is not touched and keeps what the caller had in it.
    if (Streams.size() > 1)
        LoadLegacyStream(SomeStream2, *Streams[1]);
    return true;
}

bool TZOLTObjectManagerClientLegacyWrapper::EditObject(const QString &ObjManID,
                                                       TMemoryStream *SomeStream1,
                                                       TMemoryStream *SomeStream2, int ObjManTypeID,
                                                       int ObjManCompressionTypeID) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("EditObject"));
    CodeSite().Send(QStringLiteral("ObjManID"), ObjManID);
    TZOLTObjectManagerClientObjectSubItemList SubItems;
    AddLegacyPart(SubItems, SomeStream1, 1, ObjManCompressionTypeID);
    // An empty second stream makes no sub-item, so the object then goes out with one part.
    if (SomeStream2 && SomeStream2->Size() > 0)
        AddLegacyPart(SubItems, SomeStream2, 2, ObjManCompressionTypeID);
    FClient->EditObject(ObjManID, ObjManTypeID, SubItems);
    return true;
}

// Adding and editing are the same request here, so this method does not check whether the ID is
// already taken.
bool TZOLTObjectManagerClientLegacyWrapper::AddObject(const QString &ObjManID,
                                                      TMemoryStream *SomeStream1,
                                                      TMemoryStream *SomeStream2, int ObjManTypeID,
                                                      int ObjManCompressionTypeID) {
    return EditObject(ObjManID, SomeStream1, SomeStream2, ObjManTypeID, ObjManCompressionTypeID);
}

// The result carries no information: a failure leaves this method as an exception.
bool TZOLTObjectManagerClientLegacyWrapper::DeleteObject(const QString &ObjManID) {
    FClient->DeleteObject(ObjManID);
    return true;
}

bool TZOLTObjectManagerClientLegacyWrapper::CopyObject(const QString &SrcObjManID,
                                                       const QString &DestObjManID) {
    FClient->CopyObject(SrcObjManID, DestObjManID);
    return true;
}
