/*
 * Finds one provider by ID and formats the name. The open query serves as both cursor and cache:
 * LookupDoctor positions it, and qryDoctorsShortName reads the row it stands on.
 */
#include "uDoctorsData.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

KV_DEFINE_CLASS(TdatDoctorsData, TComponent)

TdatDoctorsData::TdatDoctorsData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryDoctors = new TZOLTAbstractQuery(this);
    qryDoctors->SetName(QStringLiteral("qryDoctors"));
    qryDoctors->SQL()->SetText(QStringLiteral("SELECT * FROM Doctors\nWHERE DoctorID = :DoctorID"));
    qryDoctors->ParamByName(QStringLiteral("DoctorID"))->SetDataType(TFieldType::ftInteger);
}

TdatDoctorsData::~TdatDoctorsData() = default;

bool TdatDoctorsData::LookupDoctor(int DoctorID) {
    TParam *P = qryDoctors->ParamByName(QStringLiteral("DoctorID"));
    // A repeated ID reuses the open row, so edits made to that provider meanwhile are not seen
    // until the query is reopened.
    if (!qryDoctors->Active() || P->IsNull() || P->AsInteger() != DoctorID) {
        qryDoctors->Close();
        P->SetAsInteger(DoctorID);
        qryDoctors->Open();
    }
    // Closing makes the next lookup of the same missing ID query again.
    if (qryDoctors->Eof()) {
        qryDoctors->Close();
        return false;
    }
    return true;
}

QString TdatDoctorsData::qryDoctorsShortName() const {
    if (!qryDoctors->Active() || qryDoctors->Eof())
        return QString();
    const QString Last = qryDoctors->FieldByName(QStringLiteral("LastName"))->AsString().trimmed();
    const QString First =
        qryDoctors->FieldByName(QStringLiteral("FirstName"))->AsString().trimmed();
    // A missing part drops the comma too: "Smith" and "" give "Smith", not "Smith, ".
    if (First.isEmpty())
        return Last;
    if (Last.isEmpty())
        return First;
    return Last + QStringLiteral(", ") + First;
}
