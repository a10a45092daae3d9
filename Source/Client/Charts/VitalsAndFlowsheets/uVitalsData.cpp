/*
 * Reads one patient's stored readings through a query, a provider and a client dataset chained in
 * the constructor, each owned by the module. LoadVitals opens the chain on its first call and
 * answers later calls from the rows held in memory, so a caller can filter them repeatedly without
 * another read.
 */
#include "uVitalsData.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"

KV_DEFINE_CLASS(TdatVitalsData, TComponent)

TdatVitalsData::TdatVitalsData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryVitals = new TZOLTAbstractQuery(this);
    qryVitals->SetName(QStringLiteral("qryVitals"));
    qryVitals->SQL()->SetText(QStringLiteral(
        "SELECT CHREADGP.ReadGroupDate, CHREADGP.ReadGroupTime, CHREADVL.ReadDefinitionID, "
        "CHREADDF.ReadName, CHREADDF.MAPVALUE, CHREADDF.UNITID, UNITS.FORMATSCRIPT, "
        "CHREADVL.ReadValue\n"
        "FROM CHREADVL\n"
        "INNER JOIN CHREADDF ON CHREADDF.ReadDefinitionID = CHREADVL.ReadDefinitionID\n"
        "INNER JOIN CHREADGP ON CHREADGP.ReadGroupID = CHREADVL.ReadGroupID\n"
        "LEFT JOIN UNITS ON UNITS.UNITID = CHREADDF.UNITID\n"
        "WHERE CHREADGP.PatientID = :patid\n"
        "ORDER BY CHREADGP.ReadGroupDate DESC, CHREADGP.ReadGroupTime DESC"));
    prvVitals = new TDataSetProvider(this);
    prvVitals->SetName(QStringLiteral("prvVitals"));
    prvVitals->SetDataSet(qryVitals);
    cdsVitals = new TClientDataSet(this);
    cdsVitals->SetName(QStringLiteral("cdsVitals"));
    cdsVitals->SetProvider(prvVitals);
}

TdatVitalsData::~TdatVitalsData() = default;

bool TdatVitalsData::LoadVitals(std::int32_t PatientID) {
    if (!cdsVitals->Active()) {
        // The parameter has to be set before Open, which runs the query through the provider.
        qryVitals->ParamByName(QStringLiteral("patid"))->SetAsInteger(PatientID);
        cdsVitals->Open();
        TZOLTGlobals *Globals = ZOLTGlobals();
        // A missing field, or one that is not a date-time field, gives a null cast and is skipped.
        const auto Format = [this](const char *Name, const QString &Text) {
            if (auto *Field =
                    dynamic_cast<TDateTimeField *>(cdsVitals->FindField(QLatin1String(Name))))
                Field->SetDisplayFormat(Text);
        };
        if (Globals && Globals->FormatSettings) {
            Format("ReadGroupDate", Globals->FormatSettings->DateFormat);
            Format("ReadGroupTime", Globals->FormatSettings->TimeFormat);
        }
    }
    // The filter goes before the empty test; otherwise a filter matching no row would look like a
    // patient without readings.
    cdsVitals->SetFiltered(false);
    cdsVitals->SetFilter(QString());
    if (cdsVitals->IsEmpty()) {
        // Closing makes the next call query again.
        cdsVitals->Close();
        return false;
    }
    return true;
}
