/*
 * Looks up providers and their numbers through two queries that are created once, owned by the
 * component and reused by each call. LookupDoctor leaves qryDoctors open on the provider it found,
 * and the two name methods read from that row, so it has to be called before them.
 * LookupProviderNumbers works on its own query and copies the values out, so it does not move the
 * current provider.
 */
#include "uDoctorsData.h"

#include "uPatientProcedures.h"
#include "uKelvaLookupQuery.h"
#include "uZOLTLib.h"

#include "DB/DB.h"

KV_DEFINE_CLASS(TdatDoctorsData, TComponent)

TdatDoctorsData::TdatDoctorsData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryDoctors = new TZOLTAbstractQuery(this);
    qryDoctors->SetName(QStringLiteral("qryDoctors"));
    qryDoctors->SQL()->SetText(QStringLiteral("SELECT * FROM Doctors\nWHERE DoctorID = :DoctorID"));
    qryDoctors->ParamByName(QStringLiteral("DoctorID"))->SetDataType(TFieldType::ftInteger);

    qryProvNum = new TZOLTAbstractQuery(this);
    qryProvNum->SetName(QStringLiteral("qryProvNum"));
    // The inner join supplies IdentifierType; a number whose type has no row in ProvNumT is
    // therefore not found.
    qryProvNum->SQL()->SetText(QStringLiteral(
        "SELECT ProvNum.*, ProvNumT.IdentifierType FROM ProvNum\n"
        "INNER JOIN ProvNumT ON ProvNumT.ProviderNumberTypeID = ProvNum.ProviderNumberTypeID\n"
        "WHERE ProvNum.ProviderNumberTypeID = :ProviderNumberTypeID AND ProvNum.DoctorID = "
        ":DoctorID AND ProvNum.LocationID = :LocationID"));
    for (const char *Name : {"ProviderNumberTypeID", "DoctorID", "LocationID"})
        qryProvNum->ParamByName(QLatin1String(Name))->SetDataType(TFieldType::ftInteger);
}

TdatDoctorsData::~TdatDoctorsData() = default;

bool TdatDoctorsData::LookupDoctor(int DoctorID) {
    return KelvaLookup::Cached(qryDoctors, QStringLiteral("DoctorID"), Variant(DoctorID));
}

// A field the query lacks gives an empty string and no error, so a misspelled name shows up only
// as a blank part.
QString TdatDoctorsData::Value(const char *FieldName) const {
    TField *F = qryDoctors->FindField(QLatin1String(FieldName));
    return F ? F->AsString() : QString();
}

QString TdatDoctorsData::qryDoctorsFullName() const {
    // Active is tested first, so a name asked for before any look-up is simply empty.
    if (!qryDoctors->Active() || qryDoctors->Eof())
        return QString();
    return ZOLTLib::BuildPrettyName(Value("NamePrefix"), Value("FirstName"), Value("MiddleName"),
                                     Value("LastName"), Value("NameSuffix"));
}

QString TdatDoctorsData::qryDoctorsShortName() const {
    if (!qryDoctors->Active() || qryDoctors->Eof())
        return QString();
    // The prefix and suffix fields are not read for the short form.
    return BuildPatientName(Value("FirstName"), Value("MiddleName"), Value("LastName"), QString());
}

bool TdatDoctorsData::LookupProviderNumbers(int DoctorID, int ProviderNumberTypeID,
                                            int LocationID, QString &ProviderNumber,
                                            QString &GroupNumber, QString &IdentifierType) {
    // Closed before the parameters change, so that Open below runs with the new values.
    qryProvNum->Close();
    qryProvNum->ParamByName(QStringLiteral("DoctorID"))->SetAsInteger(DoctorID);
    qryProvNum->ParamByName(QStringLiteral("ProviderNumberTypeID"))
        ->SetAsInteger(ProviderNumberTypeID);
    qryProvNum->ParamByName(QStringLiteral("LocationID"))->SetAsInteger(LocationID);
    // Cleared before Open, so the caller's strings hold nothing from an earlier look-up if no row
    // is found or Open throws.
    ProviderNumber.clear();
    GroupNumber.clear();
    IdentifierType.clear();
    qryProvNum->Open();
    const bool Found = !qryProvNum->Eof();
    // Only the first row is read, should several match.
    if (Found) {
        ProviderNumber = qryProvNum->FieldByName(QStringLiteral("ProviderNumber"))->AsString().trimmed();
        GroupNumber = qryProvNum->FieldByName(QStringLiteral("GroupNumber"))->AsString().trimmed();
        IdentifierType =
            qryProvNum->FieldByName(QStringLiteral("IdentifierType"))->AsString().trimmed();
    }
    qryProvNum->Close();
    return Found;
}
