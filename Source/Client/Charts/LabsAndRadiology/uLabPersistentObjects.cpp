/*
 * Describes the lab and its type enumeration by property name for the persistence layer; Address
 * and PhoneNumber have getters alone, since the lab owns those two objects.
 */
#include "uLabPersistentObjects.h"

namespace uLabPersistentObjects {

const TEnumInfo &TypeInfo(TLabType) {
    static const TEnumInfo info(QStringLiteral("TLabType"), {"ltGeneric", "ltLabCorp"});
    return info;
}

KV_BEGIN_CLASS(TLab, TZOLTPersistent)
    .Property("LabID", &TLab::LabID, &TLab::SetLabID)
    .Property("Name", &TLab::Name, &TLab::SetName)
    .Property("Address", &TLab::Address)
    .Property("PhoneNumber", &TLab::PhoneNumber)
    .Enum("LabType", TypeInfo(TLabType{}), &TLab::LabType, &TLab::SetLabType);
KV_END_CLASS

} // namespace uLabPersistentObjects
