/*
 * Keeps objects as rows of one table, each with a type, a compression ID and one or two blobs.
 * Reads and edits run through a chain: qryObjMan selects one row by its ID, dspObjMan provides it,
 * and cdsObjMan holds the copy that is edited and applied back. EditObject and CopyObject both
 * start with LookupObject and end with ApplyOrRaise, while DeleteObject runs its own statement
 * beside the chain. The two stream methods at the end touch neither the table nor the connection.
 */
#include "uZOLTDatabaseObjectManagerData.h"

#include "uZOLTCompressionPkZip.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTZipArchive.h"

#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <QRegularExpression>

KV_DEFINE_CLASS(TdatDatabaseObjectManagerData, TComponent)

namespace {

const QString ObjManID = QStringLiteral("ObjManID");
const QString DataEntry = QStringLiteral("data.dat");

// The one test for compression in this unit: content under any other ID is stored as it came.
bool Compresses(int ObjManCompID) {
    return ObjManCompID == TZOLTPkZipCompress::CompressionID();
}

void ClearStream(TStream &Stream) {
    Stream.SetSize(0);
    Stream.SetPosition(0);
}

// Leaves the position at 0, so the caller can read the new content at once.
void ReplaceContent(TStream &Stream, const QByteArray &Bytes) {
    ClearStream(Stream);
    Stream.WriteBytes(Bytes);
    Stream.SetPosition(0);
}

// Rewinds first, so the result does not depend on where the caller left the stream.
QByteArray WholeStream(TStream &Stream) {
    Stream.SetPosition(0);
    return Stream.ReadBytes();
}

} // namespace

// The three components are owned by this object, which frees them with itself; the destructor has
// nothing to do.
TdatDatabaseObjectManagerData::TdatDatabaseObjectManagerData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryObjMan = new TZOLTAbstractQuery(this);
    qryObjMan->SetName(QStringLiteral("qryObjMan"));
    dspObjMan = new TDataSetProvider(this);
    dspObjMan->SetName(QStringLiteral("dspObjMan"));
    dspObjMan->SetDataSet(qryObjMan);
    // Updates find their row by the key alone, so a change made meanwhile to another column does
    // not make them fail.
    dspObjMan->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    cdsObjMan = new TClientDataSet(this);
    cdsObjMan->SetName(QStringLiteral("cdsObjMan"));
    cdsObjMan->SetProvider(dspObjMan);
    SetTableName(QStringLiteral("ObjMan"));
}

TdatDatabaseObjectManagerData::~TdatDatabaseObjectManagerData() = default;

// A different connection also puts the table name back to ObjMan, so call SetTableName after this
// method, not before. Passing the current connection again changes nothing and keeps the name.
void TdatDatabaseObjectManagerData::SetConnection(TZOLTAbstractConnection *Connection) {
    if (Connection == FConn)
        return;
    FConn = Connection;
    qryObjMan->SetConnection(Connection);
    dspObjMan->SetDataSet(qryObjMan);
    SetTableName(QStringLiteral("ObjMan"));
}

void TdatDatabaseObjectManagerData::SetTableName(const QString &Name) {
    // The name becomes part of the statements: only a plain identifier is taken.
    static const QRegularExpression Identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // "ObjMan_2" passes; "2ObjMan" and "dbo.ObjMan" are refused, the first for its leading digit,
    // the second for the dot. A refused name leaves the query and FTableName as they were.
    if (!Identifier.match(Name).hasMatch())
        throw Exception(
            QStringLiteral("%1: \"%2\" is not a table name!").arg(ClassName(), Name.left(64)));
    qryObjMan->Close();
    FTableName = Name;
    qryObjMan->SQL()->SetText(
        QStringLiteral("SELECT * FROM %1\r\nWHERE ObjManID = :ObjManID").arg(Name));
}

// Closing cdsObjMan drops whatever it held, including an edit that could not be applied, before
// the row is fetched again.
bool TdatDatabaseObjectManagerData::LookupObject(const QString &ID) {
    cdsObjMan->Close();
    TParam *Param = qryObjMan->ParamByName(ObjManID);
    // Null is tested separately because a parameter never set can read as empty text and would
    // then seem to match an empty ID.
    if (Param->IsNull() || Param->AsString() != ID) {
        qryObjMan->Close();
        Param->SetAsString(ID);
    }
    cdsObjMan->Open();
    return !cdsObjMan->IsEmpty();
}

// Falls back to the plain content when CompressStream answers false, which happens for a
// compression ID that does not zip and for an empty stream.
QByteArray TdatDatabaseObjectManagerData::StoredBytes(TStream &Stream, int ObjManCompID) {
    if (Compresses(ObjManCompID)) {
        TMemoryStream Compressed;
        if (CompressStream(&Stream, &Compressed, ObjManCompID))
            return Compressed.Bytes();
    }
    return WholeStream(Stream);
}

// Zero is the number of errors tolerated; ApplyUpdates returns how many occurred, so any failure
// raises.
void TdatDatabaseObjectManagerData::ApplyOrRaise() {
    if (cdsObjMan->ApplyUpdates(0) > 0)
        throw Exception(QStringLiteral("%1: Could not post record!").arg(ClassName()));
}

bool TdatDatabaseObjectManagerData::EditObject(const QString &ID, TStream *SomeStream1,
                                               int ObjManCompID, int ObjManTypeID,
                                               TStream *SomeStream2) {
    // Checked before the lookup, so a missing stream raises with the dataset untouched.
    if (!SomeStream1)
        throw Exception(QStringLiteral("%1: A valid stream was not passed!").arg(ClassName()));
    SomeStream1->SetPosition(0);
    if (LookupObject(ID))
        cdsObjMan->Edit();
    else
        cdsObjMan->Append();
    cdsObjMan->FieldByName(ObjManID)->SetAsString(ID);
    cdsObjMan->FieldByName(QStringLiteral("ObjManTypeID"))->SetAsInteger(ObjManTypeID);
    cdsObjMan->FieldByName(QStringLiteral("ObjManCompressionTypeID"))->SetAsInteger(ObjManCompID);
    cdsObjMan->FieldByName(QStringLiteral("ObjManData"))
        ->SetAsBytes(StoredBytes(*SomeStream1, ObjManCompID));
    if (SomeStream2 && SomeStream2->Size() > 0)
        cdsObjMan->FieldByName(QStringLiteral("ObjManData2"))
            ->SetAsBytes(StoredBytes(*SomeStream2, ObjManCompID));
    cdsObjMan->Post();
    ApplyOrRaise();
    return true;
}

// True means that the statement ran without an error; whether a row with this ID existed is not
// reported.
bool TdatDatabaseObjectManagerData::DeleteObject(const QString &ID) {
    // The ID is bound, never pasted into the statement.
    TZOLTAbstractQuery Query;
    Query.SetConnection(FConn);
    Query.SQL()->SetText(
        QStringLiteral("DELETE FROM %1 WHERE ObjManID = :ObjManID").arg(FTableName));
    Query.ParamByName(ObjManID)->SetAsString(ID);
    Query.ExecSQL();
    return true;
}

bool TdatDatabaseObjectManagerData::CopyObject(const QString &SObjManID, const QString &DObjManID) {
    if (!LookupObject(SObjManID))
        return false;
    // The source values are read into locals first, because Append moves the dataset to a new
    // blank row. The blobs are copied as stored, without unzipping, so the compression ID has to
    // go along with them.
    const Variant TypeID = cdsObjMan->FieldByName(QStringLiteral("ObjManTypeID"))->Value();
    const Variant CompID =
        cdsObjMan->FieldByName(QStringLiteral("ObjManCompressionTypeID"))->Value();
    const QByteArray Data = cdsObjMan->FieldByName(QStringLiteral("ObjManData"))->AsBytes();
    const QByteArray Data2 = cdsObjMan->FieldByName(QStringLiteral("ObjManData2"))->AsBytes();
    cdsObjMan->Append();
    cdsObjMan->FieldByName(ObjManID)->SetAsString(DObjManID);
    cdsObjMan->FieldByName(QStringLiteral("ObjManTypeID"))->SetValue(TypeID);
    cdsObjMan->FieldByName(QStringLiteral("ObjManCompressionTypeID"))->SetValue(CompID);
    cdsObjMan->FieldByName(QStringLiteral("ObjManData"))->SetAsBytes(Data);
    if (!Data2.isEmpty())
        cdsObjMan->FieldByName(QStringLiteral("ObjManData2"))->SetAsBytes(Data2);
    cdsObjMan->Post();
    ApplyOrRaise();
    return true;
}

namespace {

// What both directions check first: false for a missing or empty stream (the target as it
// was); otherwise the target is emptied and the answer is whether the compression zips.
bool ReadyToZip(TStream *Source, TStream *Target, int ObjManCompID) {
    if (!Source || !Target || Source->Size() == 0)
        return false;
    // The target is emptied before the source is read: the two must be different streams, or the
    // content would be lost here.
    ClearStream(*Target);
    return Compresses(ObjManCompID);
}

} // namespace

bool TdatDatabaseObjectManagerData::CompressStream(TStream *SrcStream, TStream *CompStream,
                                                   int ObjManCompID) {
    if (!ReadyToZip(SrcStream, CompStream, ObjManCompID))
        return false;
    // In memory: criteria name patients and policies, and the temporary folder is shared.
    ReplaceContent(*CompStream, ZOLTZipToBuffer(WholeStream(*SrcStream), DataEntry));
    return true;
}

bool TdatDatabaseObjectManagerData::DecompressStream(TStream *SrcStream, TStream *DecompStream,
                                                     int ObjManCompID) {
    if (!ReadyToZip(SrcStream, DecompStream, ObjManCompID))
        return false;
    bool HasEntry = false;
    // HasEntry tells an archive without entries from one whose first entry is empty; the latter
    // succeeds with an empty target. The limit is 64 * 1024 * 1024 = 67108864 bytes. DecompStream
    // is already empty when this call raises.
    const QByteArray Content =
        ZOLTUnzipFirstFromBuffer(WholeStream(*SrcStream), MaxDecompressedSize, &HasEntry);
    if (!HasEntry)
        return false;
    ReplaceContent(*DecompStream, Content);
    return true;
}
