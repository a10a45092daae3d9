/*
 * Reads stored EDI files from the object manager into memory and shows them in a viewer.
 * ViewStoredEDIFile builds on ReadStoredEDIFile and opens no window when that returns false.
 */
#include "uEDIStoredFiles.h"

#include "uObjectManagerInclude.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTEDIViewer.h"
#include "uZOLTGlobals.h"

#include "RTL/Streams.h"

bool ReadStoredEDIFile(const QString &ObjManID, QByteArray &Bytes, int *DataType) {
    const QString ID = ObjManID.trimmed();
    if (ID.isEmpty())
        return false;
    TInterfacePtr<IZOLTObjMan> ObjMan;
    if (TZOLTGlobals *Globals = ZOLTGlobals())
        Globals->NeedLegacyObjManIntf(ObjMan);
    if (!ObjMan)
        return false;
    TMemoryStream Stream;
    int Type = TObjectManagerConstsDataType::Unknown;
    int Compression = 0;
    if (!ObjMan->GetObject(ID, &Stream, nullptr, Type, Compression))
        return false;
    // The outputs are written only after a successful read, so on false the caller's Bytes and
    // DataType are unchanged.
    Bytes = Stream.Bytes();
    if (DataType)
        *DataType = Type;
    return true;
}

bool ViewStoredEDIFile(const QString &ObjManID, QWidget *ParentForm) {
    QByteArray Bytes;
    if (!ReadStoredEDIFile(ObjManID, Bytes))
        return false;
    TMemoryStream Stream;
    Stream.WriteBytes(Bytes);
    // Writing leaves the position at the end of the stream, so it is set back for the viewer to
    // read from the start.
    Stream.SetPosition(0);
    TfrmZOLTEDIViewer::OpenNewWithStream(&Stream, TZOLTFormShowStyle::fssMDI, ParentForm);
    return true;
}
