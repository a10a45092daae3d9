/*
 * Registers the properties of three value classes (coded value, address and phone number) and
 * builds display text for a code list and for an address. The address keeps no finished text: each
 * call works from the current fields. ZOLTLib lays out the full address forms, and only the two
 * street lines are joined here.
 */
#include "uCommonPersistentObjects.h"

#include "uZOLTLib.h"

#include "RTL/SysUtils.h"

namespace uCommonPersistentObjects {

KV_BEGIN_CLASS(THIECodeType, TZOLTPersistent)
    .Property("Value", &THIECodeType::Value, &THIECodeType::SetValue)
    .Property("CodingSystem", &THIECodeType::CodingSystem, &THIECodeType::SetCodingSystem)
    .Property("Version", &THIECodeType::Version, &THIECodeType::SetVersion);
KV_END_CLASS

QString THIECodes::AsSingleLine() const {
    // Each code gives one part, and the separator goes only between parts, so an empty list gives
    // an empty string. Codes 1 of system A and 2 of system B give "A: 1; B: 2"; the version is
    // left out.
    QStringList parts;
    for (const auto &code : *this)
        parts.append(code->CodingSystem() + QStringLiteral(": ") + code->Value());
    return parts.join(QStringLiteral("; "));
}

KV_BEGIN_CLASS(TAddress, TZOLTPersistent)
    .Property("AddressID", &TAddress::AddressID, &TAddress::SetAddressID)
    .Property("AddressType", &TAddress::AddressType, &TAddress::SetAddressType)
    .Property("City", &TAddress::City, &TAddress::SetCity)
    .Property("State", &TAddress::State, &TAddress::SetState)
    .Property("Street1", &TAddress::Street1, &TAddress::SetStreet1)
    .Property("Street2", &TAddress::Street2, &TAddress::SetStreet2)
    .Property("Zipcode", &TAddress::Zipcode, &TAddress::SetZipcode);
KV_END_CLASS

void TAddress::CopyFrom(const TAddress *Address) {
    // Checked before the first assignment, so a null source leaves this address unchanged.
    if (!Address)
        throw EAssertionFailed(QStringLiteral("Assertion failure"));
    // The ID is copied too, so the copy carries the source's identity. A field added to the class
    // has to be added to this list as well.
    FAddressID = Address->FAddressID;
    FStreet1 = Address->FStreet1;
    FStreet2 = Address->FStreet2;
    FCity = Address->FCity;
    FState = Address->FState;
    FZipcode = Address->FZipcode;
    FAddressType = Address->FAddressType;
}

void TAddress::SetValue(const QString &aStreet1, const QString &aStreet2, const QString &aCity,
                        const QString &aState, const QString &aZipcode) {
    FStreet1 = aStreet1;
    FStreet2 = aStreet2;
    FCity = aCity;
    FState = aState;
    FZipcode = aZipcode;
}

void TAddress::SetValue(const QString &aStreet1, const QString &aCity, const QString &aState,
                        const QString &aZipcode) {
    // The empty string clears a second street line left from an earlier value.
    SetValue(aStreet1, QString(), aCity, aState, aZipcode);
}

QString TAddress::SingleLine() const {
    return ZOLTLib::BuildSingleLineAddress(FStreet1, FStreet2, FCity, FState, FZipcode);
}

QString TAddress::FullWithLineFeeds() const {
    return ZOLTLib::BuildAddressWithLineFeeds(FStreet1, FStreet2, FCity, FState, FZipcode);
}

QString TAddress::CSZ() const {
    // One missing part suppresses the whole text, whereas SingleLine and FullWithLineFeeds pass
    // empty parts on to ZOLTLib.
    if (FCity.isEmpty() || FState.isEmpty() || FZipcode.isEmpty())
        return QString();
    return ZOLTLib::BuildCSZ(FCity, FState, FZipcode);
}

QString TAddress::Street1And2() const {
    return FStreet2.isEmpty() ? FStreet1 : FStreet1 + QLatin1Char(' ') + FStreet2;
}

KV_BEGIN_CLASS(TPhoneNumber, TZOLTPersistent)
    .Property("PhoneID", &TPhoneNumber::PhoneID, &TPhoneNumber::SetPhoneID)
    .Property("PhoneNumber", &TPhoneNumber::PhoneNumber, &TPhoneNumber::SetPhoneNumber)
    .Property("PhoneType", &TPhoneNumber::PhoneType, &TPhoneNumber::SetPhoneType);
KV_END_CLASS

} // namespace uCommonPersistentObjects
