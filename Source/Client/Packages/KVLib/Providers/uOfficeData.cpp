/*
 * Supplies the practice's name and addresses from two queries. The office row is read in the
 * constructor and serves each later office value, while the location query is parameterized and
 * positioned by LookupLocation on demand. Addresses are copied into new objects that the caller
 * owns, so they stay valid when the location query moves on.
 */
#include "uOfficeData.h"

#include "uKelvaLookupQuery.h"
#include "uZOLTLib.h"

#include "KVServerSharedLib_Intf.h"

#include "DB/DB.h"

KV_DEFINE_CLASS(TdatOfficeData, TComponent)

TdatOfficeData::TdatOfficeData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryOffice = new TZOLTAbstractQuery(this);
    qryOffice->SetName(QStringLiteral("qryOffice"));
    qryOffice->SQL()->SetText(QStringLiteral("SELECT * FROM Office"));
    // Opened here, so the database must be reachable when the module is made. Later changes to the
    // office row are not seen by this object.
    qryOffice->Open();
    qryLocation = new TZOLTAbstractQuery(this);
    qryLocation->SetName(QStringLiteral("qryLocation"));
    qryLocation->SQL()->SetText(
        QStringLiteral("SELECT * FROM Location\nWHERE LocationID = :LocationID"));
    qryLocation->ParamByName(QStringLiteral("LocationID"))->SetDataType(TFieldType::ftInteger);
}

TdatOfficeData::~TdatOfficeData() = default;

bool TdatOfficeData::LookupLocation(int LocationID) {
    return KelvaLookup::Cached(qryLocation, QStringLiteral("LocationID"), Variant(LocationID));
}

// A closed query, a missing row and an unknown column each give an empty string, so callers cannot
// tell them from a blank value.
QString TdatOfficeData::OfficeValue(const QString &FieldName) const {
    if (!qryOffice->Active() || qryOffice->Eof())
        return QString();
    TField *F = qryOffice->FindField(FieldName);
    return F ? F->AsString() : QString();
}

QString TdatOfficeData::GetOfficeName() const {
    return OfficeValue(QStringLiteral("OfficeName"));
}

// The prefix chooses the set of columns: an empty one gives "Street", and "PHYSICAL" gives
// "PHYSICALStreet". Other methods write the same column as "PHYSICALSTREET", so the field lookup
// has to ignore case.
std::unique_ptr<TAddress> TdatOfficeData::OfficeAddress(const QString &Prefix) const {
    auto Address = std::make_unique<TAddress>();
    Address->SetStreet(OfficeValue(Prefix + QStringLiteral("Street")));
    Address->SetStreet2(OfficeValue(Prefix + QStringLiteral("Street2")));
    Address->SetCity(OfficeValue(Prefix + QStringLiteral("City")));
    Address->SetState(OfficeValue(Prefix + QStringLiteral("State")));
    Address->SetZipcode(OfficeValue(Prefix + QStringLiteral("Zipcode")));
    return Address;
}

std::unique_ptr<TAddress> TdatOfficeData::GetOfficeBillingAddress() const {
    return OfficeAddress(QString());
}

std::unique_ptr<TAddress> TdatOfficeData::GetOfficePhysicalAddress() const {
    // The street alone decides. A physical city or zip code without a street still leads to the
    // billing address.
    if (OfficeValue(QStringLiteral("PHYSICALSTREET")).isEmpty())
        return GetOfficeBillingAddress();
    return OfficeAddress(QStringLiteral("PHYSICAL"));
}

// Moves the shared qryLocation, so a caller that is reading that query directly finds it on this
// location afterwards.
std::unique_ptr<TAddress> TdatOfficeData::GetLocationAddress(int LocationID) {
    if (!LookupLocation(LocationID))
        return nullptr;
    auto Address = std::make_unique<TAddress>();
    // A column that the location table lacks becomes an empty part of the address instead of an
    // error.
    const auto Value = [this](const char *Name) {
        TField *F = qryLocation->FindField(QLatin1String(Name));
        return F ? F->AsString() : QString();
    };
    Address->SetStreet(Value("STREET"));
    Address->SetStreet2(Value("STREET2"));
    Address->SetCity(Value("CITY"));
    Address->SetState(Value("STATE"));
    Address->SetZipcode(Value("ZIPCODE"));
    return Address;
}

QString TdatOfficeData::FormatZipcode(const QString &Zipcode) {
    // Five characters or fewer have nothing to put after the dash. From six on the code is split,
    // so "123456" becomes "12345-6".
    if (Zipcode.size() < 6)
        return Zipcode;
    return Zipcode.left(5) + QLatin1Char('-') + Zipcode.mid(5);
}

QString TdatOfficeData::OfficeCSZ() const {
    const std::unique_ptr<TAddress> A = GetOfficeBillingAddress();
    return ZOLTLib::BuildCSZ(A->City(), A->State(), FormatZipcode(A->Zipcode()));
}

// Reads the physical columns directly, without the change to the billing address that
// GetOfficePhysicalAddress makes when the street is empty.
QString TdatOfficeData::OfficePhysicalCSZ() const {
    const auto Value = [this](const char *Name) { return OfficeValue(QLatin1String(Name)); };
    return ZOLTLib::BuildCSZ(Value("PHYSICALCITY"), Value("PHYSICALSTATE"),
                             FormatZipcode(Value("PHYSICALZIPCODE")));
}
