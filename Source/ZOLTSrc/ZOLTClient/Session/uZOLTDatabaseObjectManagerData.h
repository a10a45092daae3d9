#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <QString>

class TClientDataSet;
class TDataSetProvider;
class TStream;
class TZOLTAbstractConnection;
class TZOLTAbstractQuery;

// An object store on one table of the database (by default ObjMan: ObjManID, ObjManTypeID,
// ObjManData, ObjManCompressionTypeID, ObjManData2), read and written through the database
// layer. Its zip compression is also what the data-mining criteria use on their way into and
// out of the database; that needs no connection.
class KVLIB_EXPORT TdatDatabaseObjectManagerData : public TComponent {
    KV_CLASS(TdatDatabaseObjectManagerData, TComponent)

public:
    // The largest content DecompressStream inflates: criteria documents are a few kilobytes,
    // an archive claiming more is refused rather than filling memory.
    static constexpr qint64 MaxDecompressedSize = 64 * 1024 * 1024;

    explicit TdatDatabaseObjectManagerData(TComponent *AOwner = nullptr);
    ~TdatDatabaseObjectManagerData() override;

    void SetConnection(TZOLTAbstractConnection *Connection);
    // A table name of letters, digits and underscores; anything else raises.
    void SetTableName(const QString &Name);
    const QString &TableName() const { return FTableName; }

    // True when the row was found; the client dataset then stands on it.
    bool LookupObject(const QString &ObjManID);
    // Adds or replaces the row. SomeStream1 is required; SomeStream2 is stored only when given
    // and not empty. Both are compressed with ObjManCompID when that compresses.
    bool EditObject(const QString &ObjManID, TStream *SomeStream1, int ObjManCompID,
                    int ObjManTypeID, TStream *SomeStream2 = nullptr);
    bool DeleteObject(const QString &ObjManID);
    bool CopyObject(const QString &SObjManID, const QString &DObjManID);

    // Pkzip (1) only: CompStream becomes a zip archive in memory whose single entry
    // "data.dat" is SrcStream. False for a missing or empty stream (the target untouched),
    // and for another compression (the target emptied).
    bool CompressStream(TStream *SrcStream, TStream *CompStream, int ObjManCompID);
    // The reverse: DecompStream becomes the archive's first entry. False as above, and for an
    // archive without entries; EZOLTZipError for damaged data or content beyond
    // MaxDecompressedSize.
    bool DecompressStream(TStream *SrcStream, TStream *DecompStream, int ObjManCompID);

    TClientDataSet *cdsObjMan = nullptr;
    TDataSetProvider *dspObjMan = nullptr;
    TZOLTAbstractQuery *qryObjMan = nullptr;

private:
    // The stream's content, compressed with ObjManCompID when that compresses.
    QByteArray StoredBytes(TStream &Stream, int ObjManCompID);
    void ApplyOrRaise();

    TZOLTAbstractConnection *FConn = nullptr;
    QString FTableName;
};
