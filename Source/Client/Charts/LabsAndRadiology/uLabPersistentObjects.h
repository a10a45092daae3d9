#pragma once

#include "uCommonPersistentObjects.h"
#include "uZOLTPersistentObjects.h"

#include <QString>

// Named after the unit: the server contracts carry classes of the same names.
namespace uLabPersistentObjects {
using uCommonPersistentObjects::TAddress;
using uCommonPersistentObjects::TPhoneNumber;

enum class TLabType { ltGeneric, ltLabCorp };
const TEnumInfo &TypeInfo(TLabType);

// A lab as a lab result carries it; it owns its address and phone number.
class TLab : public TZOLTPersistent {
    KV_CLASS(TLab, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, LabID)
    ZOLT_PERSISTENT_VALUE(QString, Name)
    ZOLT_PERSISTENT_OBJECT(TAddress, Address)
    ZOLT_PERSISTENT_OBJECT(TPhoneNumber, PhoneNumber)
    ZOLT_PERSISTENT_VALUE(TLabType, LabType)
};

} // namespace uLabPersistentObjects
