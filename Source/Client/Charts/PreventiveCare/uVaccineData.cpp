/*
 * Loads one patient's vaccinations through a query, a provider and a client dataset that the
 * constructor chains together, so callers read and filter an in-memory copy. LookupVaccinations
 * rebuilds the SQL on each call, reopens the client dataset, which pulls the rows through the
 * chain, and reports whether any came back. The three components are created with the module as
 * owner and go with it.
 */
#include "uVaccineData.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/Strings.h"

KV_DEFINE_CLASS(TdatVaccineData, TComponent)

TdatVaccineData::TdatVaccineData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryVaccinations = new TZOLTAbstractQuery(this);
    qryVaccinations->SetName(QStringLiteral("qryVaccinations"));
    // The global connection, "DBMain".
    prvVaccinations = new TDataSetProvider(this);
    prvVaccinations->SetName(QStringLiteral("prvVaccinations"));
    prvVaccinations->SetDataSet(qryVaccinations);
    cdsVaccinations = new TClientDataSet(this);
    cdsVaccinations->SetName(QStringLiteral("cdsVaccinations"));
    cdsVaccinations->SetProvider(prvVaccinations);
    cdsVaccinations->AddIndex(QStringLiteral("AdminDate"), QStringLiteral("ADMINISTRATIONDATE"),
                              IndexOption(TIndexOption::ixDescending));
    cdsVaccinations->SetIndexName(QStringLiteral("AdminDate"));
}

TdatVaccineData::~TdatVaccineData() = default;

bool TdatVaccineData::LookupVaccinations(std::int32_t PatientID) {
    // Both ends are closed before the SQL changes; a client dataset left open would keep showing
    // the previous patient's rows, because opening an open dataset does nothing.
    cdsVaccinations->Close();
    qryVaccinations->Close();
    TStringList Sql;
    Sql.Add(QStringLiteral("SELECT CHVACCINES.VACCINEID, CHVACCINES.VACCINENAME, "
                           "CHVACCINES.MAPVALUE, CHVACCINATIONS.ADMINISTRATIONDATE"));
    Sql.Add(QStringLiteral("FROM CHVACCINATIONS"));
    Sql.Add(
        QStringLiteral("INNER JOIN CHVACCINES ON CHVACCINES.VACCINEID = CHVACCINATIONS.VACCINEID"));
    // An integer: nothing but digits and a sign reaches the text.
    Sql.Add(QStringLiteral("WHERE CHVACCINATIONS.PATIENTID = ") + QString::number(PatientID));
    Sql.Add(QStringLiteral("ORDER BY CHVACCINATIONS.ADMINISTRATIONDATE DESC"));
    qryVaccinations->SetSQL(Sql);
    cdsVaccinations->Open();
    // A missing field, or one that is not a date-time field, is passed over and the lookup still
    // succeeds. The format changes the display text, not the stored date.
    if (TField *Date = cdsVaccinations->FindField(QStringLiteral("ADMINISTRATIONDATE")))
        if (auto *DateField = dynamic_cast<TDateTimeField *>(Date))
            DateField->SetDisplayFormat(QStringLiteral("mm/dd/yyyy"));
    return !cdsVaccinations->IsEmpty();
}
