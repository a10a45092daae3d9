#pragma once

#include "KVCoreGlobal.h"
#include "uZOLTPersistentObjects.h"

#include <QString>

// Named after the unit: the server contracts carry classes of the same names.
namespace uCommonPersistentObjects {

// A coded value: the code, its coding system and the system's version.
class KVCORE_EXPORT THIECodeType : public TZOLTPersistent {
    KV_CLASS(THIECodeType, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, Value)
    ZOLT_PERSISTENT_VALUE(QString, CodingSystem)
    ZOLT_PERSISTENT_VALUE(QString, Version)
};

class KVCORE_EXPORT THIECodes : public TZOLTPersistentList<THIECodeType> {
public:
    // "<system>: <value>" for each code, joined by "; ".
    QString AsSingleLine() const;
};

class KVCORE_EXPORT TAddress : public TZOLTPersistent {
    KV_CLASS(TAddress, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(int, AddressID)
    ZOLT_PERSISTENT_VALUE(QString, AddressType)
    ZOLT_PERSISTENT_VALUE(QString, City)
    ZOLT_PERSISTENT_VALUE(QString, State)
    ZOLT_PERSISTENT_VALUE(QString, Street1)
    ZOLT_PERSISTENT_VALUE(QString, Street2)
    ZOLT_PERSISTENT_VALUE(QString, Zipcode)

public:
    // Every field; a missing source fails an assertion.
    void CopyFrom(const TAddress *Address);
    // The address lines; AddressID and AddressType stay.
    void SetValue(const QString &aStreet1, const QString &aStreet2, const QString &aCity,
                  const QString &aState, const QString &aZipcode);
    void SetValue(const QString &aStreet1, const QString &aCity, const QString &aState,
                  const QString &aZipcode);
    QString SingleLine() const;
    QString FullWithLineFeeds() const;
    // Empty unless city, state and zip code are all there.
    QString CSZ() const;
    QString Street1And2() const;
};

class KVCORE_EXPORT TAddressList : public TZOLTPersistentList<TAddress> {};

class KVCORE_EXPORT TPhoneNumber : public TZOLTPersistent {
    KV_CLASS(TPhoneNumber, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(int, PhoneID)
    ZOLT_PERSISTENT_VALUE(QString, PhoneNumber)
    ZOLT_PERSISTENT_VALUE(QString, PhoneType)
};

class KVCORE_EXPORT TPhoneNumberList : public TZOLTPersistentList<TPhoneNumber> {};

} // namespace uCommonPersistentObjects
