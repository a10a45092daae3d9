#pragma once

#include "KVLibGlobal.h"

#include "RTL/SysUtils.h"

#include <QString>

class TMemoryStream;

// Files a document: a row of Obj pointing at object-manager content. Every value is bound.
KVLIB_EXPORT void ObjectAdd(const QString &ObjectID, const QString &ObjectFolderID,
                            const QString &DetailID, const QString &ObjectStatus,
                            const QString &ObjectName, const QString &ObjManID,
                            TDateTime ObjectDate);
// Stores the two streams under ObjManID through the globals' object manager, then files the
// row. When the row cannot be written the stored content is deleted again and the error
// passes on, so no content is left that no row names.
KVLIB_EXPORT void ObjectAddByStreams(const QString &ObjectID, const QString &ObjectFolderID,
                                     const QString &DetailID, const QString &ObjectStatus,
                                     const QString &ObjectName, TDateTime ObjectDate,
                                     TMemoryStream *Stream1, TMemoryStream *Stream2,
                                     const QString &ObjManID, int ObjManTypeID,
                                     int ObjManCompressionTypeID);
