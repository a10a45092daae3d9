/*
 * Files a document in two places: its content in the object manager and a row in Obj that carries
 * the content's key. ObjectAdd writes the row alone; ObjectAddByStreams stores the content first
 * and then calls ObjectAdd, taking the content back if that fails.
 */
#include "uobjadd.h"

#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTGlobals.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Streams.h"

void ObjectAdd(const QString &ObjectID, const QString &ObjectFolderID, const QString &DetailID,
               const QString &ObjectStatus, const QString &ObjectName, const QString &ObjManID,
               TDateTime ObjectDate) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "INSERT INTO Obj (ObjectID, ObjectFolderID, DetailID, ObjectStatus, ObjectName, "
        "ObjectDate, ObjManID) VALUES (:ObjectID, :ObjectFolderID, :DetailID, :ObjectStatus, "
        ":ObjectName, :ObjectDate, :ObjManID)"));
    const auto Text = [&Query](const char *Name, const QString &Value) {
        Query.ParamByName(QString::fromLatin1(Name))->SetAsString(Value);
    };
    Text("ObjectID", ObjectID);
    Text("ObjectFolderID", ObjectFolderID);
    Text("DetailID", DetailID);
    Text("ObjectStatus", ObjectStatus);
    Text("ObjectName", ObjectName);
    Query.ParamByName(QStringLiteral("ObjectDate"))->SetAsDateTime(ObjectDate);
    Text("ObjManID", ObjManID);
    Query.ExecSQL();
}

void ObjectAddByStreams(const QString &ObjectID, const QString &ObjectFolderID,
                        const QString &DetailID, const QString &ObjectStatus,
                        const QString &ObjectName, TDateTime ObjectDate, TMemoryStream *Stream1,
                        TMemoryStream *Stream2, const QString &ObjManID, int ObjManTypeID,
                        int ObjManCompressionTypeID) {
    TInterfacePtr<IZOLTObjMan> ObjMan;
    ZOLTGlobals()->NeedLegacyObjManIntf(ObjMan);
    if (!ObjMan)
        throw Exception(QStringLiteral("ObjectAddByStreams: there is no object manager"));
    // The caller may have just written the streams and left them at their end, so they are rewound
    // before storing. A null stream is skipped here and passed on as null.
    for (TMemoryStream *Stream : {Stream1, Stream2})
        if (Stream)
            Stream->SetPosition(0);
    // Content goes first, so a row is never written for content that could not be stored.
    ObjMan->AddObject(ObjManID, Stream1, Stream2, ObjManTypeID, ObjManCompressionTypeID);
    try {
        ObjectAdd(ObjectID, ObjectFolderID, DetailID, ObjectStatus, ObjectName, ObjManID,
                  ObjectDate);
    } catch (...) {
        // A failed delete is only logged. The inner handler has ended by the time of the bare
        // throw, so the caller gets the insert's error and not the delete's.
        try {
            ObjMan->DeleteObject(ObjManID);
        } catch (const Exception &E) {
            qWarning("ObjectAddByStreams: the stored content %s stays: %s", qPrintable(ObjManID),
                     qPrintable(E.Message()));
        }
        throw;
    }
}
