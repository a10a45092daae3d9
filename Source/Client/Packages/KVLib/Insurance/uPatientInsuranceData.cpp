/*
 * Finds the insurance company that covered a patient on one day in one billing order. The
 * constructor prepares a single query with named parameters; LookupPatientInsurance refills and
 * reopens it and leaves the result open for the caller to read.
 */
#include "uPatientInsuranceData.h"

#include "uKelvaLookupQuery.h"

#include <cmath>

KV_DEFINE_CLASS(TdatPatientInsuranceData, TComponent)

TdatPatientInsuranceData::TdatPatientInsuranceData(TComponent *AOwner)
    : TComponent(AOwner) {
    // :STARTDATE is the day after the date, so a start later on the same day still counts;
    // :ENDDATE the date's midnight, so an end on that day does.
    qryPatIns = KelvaLookup::NewQuery(
        this, "qryPatIns",
        QStringLiteral("SELECT INSCOMP.INSURANCENAME, PATINSHI.STARTDATE, PATINSHI.ENDDATE, "
                       "PATINSLI.ORDERID, INSCOMP.INSURANCEID FROM PATINSHI INNER JOIN PATINSLI "
                       "ON PATINSLI.PATIENTINSURANCEHISTORYID = "
                       "PATINSHI.PATIENTINSURANCEHISTORYID INNER JOIN PATINS ON "
                       "PATINS.PATIENTINSURANCEID = PATINSLI.PATIENTINSURANCEID INNER JOIN "
                       "INSCOMP ON INSCOMP.INSURANCEID = PATINS.INSURANCEID WHERE "
                       "PATINSHI.PATIENTID = :PATIENTID AND PATINSHI.STARTDATE < :STARTDATE AND "
                       "(PATINSHI.ENDDATE >= :ENDDATE OR PATINSHI.ENDDATE IS NULL) AND "
                       "PATINSLI.ORDERID = :INSORDERID"));
}

TdatPatientInsuranceData::~TdatPatientInsuranceData() = default;

bool TdatPatientInsuranceData::LookupPatientInsurance(int PatientID, TDateTime ADate,
                                                      int InsOrder) {
    // Floor drops the time of day: 45000.75 becomes 45000, so STARTDATE is 45001 and ENDDATE
    // 45000. A period starting at 45000.9 still counts, and so does one ending at 45000.
    const double Day = std::floor(ADate.Value());
    // Ends the previous result, so the caller must have read what it needs from it before calling
    // again.
    qryPatIns->Close();
    qryPatIns->ParamByName(QStringLiteral("PATIENTID"))->SetAsInteger(PatientID);
    qryPatIns->ParamByName(QStringLiteral("STARTDATE"))->SetAsDateTime(TDateTime(Day + 1));
    qryPatIns->ParamByName(QStringLiteral("ENDDATE"))->SetAsDateTime(TDateTime(Day));
    qryPatIns->ParamByName(QStringLiteral("INSORDERID"))->SetAsInteger(InsOrder);
    qryPatIns->Open();
    return KelvaLookup::Found(qryPatIns);
}
