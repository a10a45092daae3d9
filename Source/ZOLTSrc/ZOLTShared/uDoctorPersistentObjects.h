#pragma once

#include "KVCoreGlobal.h"
#include "uZOLTPersistentObjects.h"

#include <QString>

// Named after the unit: the server contracts carry classes of the same names.
namespace uDoctorPersistentObjects {

class KVCORE_EXPORT TDoctor : public TZOLTPersistent {
    KV_CLASS(TDoctor, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(int, DoctorID)
    ZOLT_PERSISTENT_VALUE(QString, FirstName)
    ZOLT_PERSISTENT_VALUE(QString, LastName)
    ZOLT_PERSISTENT_VALUE(QString, MiddleName)
    ZOLT_PERSISTENT_VALUE(QString, NameAlias)
    ZOLT_PERSISTENT_VALUE(QString, NamePrefix)
    ZOLT_PERSISTENT_VALUE(QString, NameSuffix)
    ZOLT_PERSISTENT_VALUE(QString, NPINumber)
    ZOLT_PERSISTENT_VALUE(QString, DEANumber)
    ZOLT_PERSISTENT_VALUE(QString, TaxNumber)

public:
    QString FullName() const;
};

} // namespace uDoctorPersistentObjects
