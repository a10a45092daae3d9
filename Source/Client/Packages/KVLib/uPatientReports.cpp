/*
 * Turns the patients in the in-memory set cdsPatients into rows ready to print. SetupPatientReport
 * has to run first, as it fixes the sort order and whether the report is partial; PrintedRows then
 * walks the set and looks up each patient's details through datPatientData. For a full report it
 * passes the row to AddInsurance, which the generic report overrides to append policy lines.
 * Lookups leave their results in shared query objects, so fields are read after the lookup that
 * positions them.
 */
#include "uPatientReports.h"

#include "uInsuranceData.h"
#include "uPatientData.h"
#include "uPatientInclude.h"
#include "uPatientProcedures.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/Currency.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDate>

KV_DEFINE_CLASS(TfrmClassPatientReport, TComponent)
KV_DEFINE_CLASS(TfrmGenericPatientReport, TfrmClassPatientReport)

namespace {

QString Text(const char *Source) {
    return QCoreApplication::translate("uPatientReports", Source);
}

QString FieldText(TDataSet *Data, const char *Name) {
    return Data->FieldByName(QLatin1String(Name))->AsString();
}

} // namespace

// Today is taken once, so a report object uses the same date for all its insurance lookups, even
// past midnight. cdsPatients starts with its three fields and no records.
TfrmClassPatientReport::TfrmClassPatientReport(TComponent *AOwner)
    : TComponent(AOwner)
    , Today(Date()) {
    cdsPatients = new TMemDataSet(this);
    cdsPatients->SetName(QStringLiteral("cdsPatients"));
    cdsPatients->FieldDefs().Add(QStringLiteral("PatientID"), TFieldType::ftInteger);
    cdsPatients->FieldDefs().Add(QStringLiteral("PatientName"), TFieldType::ftString, 100);
    cdsPatients->FieldDefs().Add(QStringLiteral("ChartNumber"), TFieldType::ftString, 20);
    cdsPatients->CreateDataSet();
    datPatientData = new TdatPatientData(this);
    datInsuranceData = new TdatInsuranceData(this);
}

TfrmClassPatientReport::~TfrmClassPatientReport() = default;

void TfrmClassPatientReport::SetupPatientReport(const TPatientReportOptionSet *Options) {
    if (!Options)
        throw Exception(QStringLiteral("PatientReport: Data is nil!"));
    FPartial = Options->ReportType == TPatientReportType::prtPartial;
    // A SortBy value outside these three leaves the index as it was.
    switch (Options->SortBy) {
    case TPatientReportSort::prsPatientID:
        cdsPatients->SetIndexFieldNames(QStringLiteral("PatientID"));
        break;
    case TPatientReportSort::prsPatientName:
        cdsPatients->SetIndexFieldNames(QStringLiteral("PatientName"));
        break;
    case TPatientReportSort::prsChartNumber:
        cdsPatients->SetIndexFieldNames(QStringLiteral("ChartNumber"));
        break;
    }
}

// Yields one row per record of cdsPatients, in the order of its index, even when the patient
// lookup fails. The set's cursor is left at the end.
std::vector<TPatientReportRow> TfrmClassPatientReport::PrintedRows() {
    std::vector<TPatientReportRow> Rows;
    for (cdsPatients->First(); !cdsPatients->Eof(); cdsPatients->Next()) {
        TPatientReportRow Row;
        Row.PatientID = cdsPatients->FieldByName(QStringLiteral("PatientID"))->AsInteger();
        Row.PatientName = FieldText(cdsPatients, "PatientName");
        Row.ChartNumber = FieldText(cdsPatients, "ChartNumber");
        if (datPatientData->LookupPatient(Row.PatientID)) {
            TDataSet *Patient = datPatientData->qryPatients;
            const TField *Birth = Patient->FieldByName(QStringLiteral("BirthDate"));
            // A null date becomes empty text instead of a formatted zero date; 5 March 1980
            // becomes 03/05/1980.
            Row.BirthDate =
                Birth->IsNull()
                    ? QString()
                    : DateTimeToQDate(Birth->AsDateTime()).toString(QStringLiteral("MM/dd/yyyy"));
            Row.SocialSecurity =
                Patient->FieldByName(QStringLiteral("SocialSecurity"))->DisplayText();
            Row.DriversLicense = FieldText(Patient, "DriversLicense");
            if (ShowsMaritalStatus())
                Row.MaritalStatus = GetMaritalStatusName(FieldText(Patient, "MaritalStatus"));
            Row.Sex = GetSexName(FieldText(Patient, "Sex"));
            const int PhoneID = Patient->FieldByName(QStringLiteral("MainPhoneID"))->AsInteger();
            const int AddressID =
                Patient->FieldByName(QStringLiteral("MailingAddressID"))->AsInteger();
            if (datPatientData->LookupPatientPhoneNumber(PhoneID)) {
                Row.Phone = datPatientData->qryPatFone->FieldByName(QStringLiteral("PhoneNumber"))
                                ->DisplayText();
                Row.PhoneType = FieldText(datPatientData->qryPatFone, "PhoneType");
            }
            // The city line moves up into an empty second street line.
            if (datPatientData->LookupPatientAddress(AddressID)) {
                Row.AddressLines << FieldText(datPatientData->qryPatAddr, "Street");
                const QString Street2 = FieldText(datPatientData->qryPatAddr, "Street2");
                if (!Street2.isEmpty())
                    Row.AddressLines << Street2;
                Row.AddressLines << datPatientData->qryPatAddrCSZ();
            }
        } else {
            // Without a patient record the row keeps the ID, name and chart number from
            // cdsPatients, and Sex gets whatever GetSexName returns for an empty code.
            Row.Sex = GetSexName(QString());
        }
        // A partial report skips this call, so it has no insurance lines even if the derived
        // report's FPrintInsurance is set.
        if (!FPartial)
            AddInsurance(Row);
        Rows.push_back(std::move(Row));
    }
    return Rows;
}

TfrmGenericPatientReport::TfrmGenericPatientReport(TComponent *AOwner)
    : TfrmClassPatientReport(AOwner) {}

TfrmGenericPatientReport::~TfrmGenericPatientReport() = default;

void TfrmGenericPatientReport::SetupPatientReport(const TPatientReportOptionSet *Options) {
    // The base call comes first because it throws on null Options, which the next line
    // dereferences.
    TfrmClassPatientReport::SetupPatientReport(Options);
    FPrintInsurance = DemographicsEnabled() && Options->ShowInsurance;
}

// The flag is tested first, so no lookup runs when insurance is off. The loop moves Links alone,
// so a line shows its own policy only if qryPatIns follows the current link by itself.
void TfrmGenericPatientReport::AddInsurance(TPatientReportRow &Row) {
    if (!FPrintInsurance || !datPatientData->LookupPatientInsurance(Row.PatientID, Today, 1))
        return;
    TDataSet *Links = datPatientData->qryPatInsLi;
    TDataSet *Policy = datPatientData->qryPatIns;
    // Declared outside the loop to survive from line to line: orders 1, 5, 2 give Primary,
    // Primary, Secondary, while a 5 at the very start gives an empty caption.
    QString Order;
    for (; !Links->Eof(); Links->Next()) {
        // An order outside 1 to 3 keeps the caption of the line before.
        switch (Links->FieldByName(QStringLiteral("OrderID"))->AsInteger()) {
        case 1:
            Order = Text("Primary");
            break;
        case 2:
            Order = Text("Secondary");
            break;
        case 3:
            Order = Text("Tertiary");
            break;
        default:
            break;
        }
        TPatientReportInsuranceLine Line;
        Line.Order = Order;
        // With no policy record the line is still added, carrying just its caption.
        if (Policy->Active() && !Policy->Eof()) {
            const int Company = Policy->FieldByName(QStringLiteral("InsuranceID"))->AsInteger();
            if (datInsuranceData->LookupInsurance(Company))
                Line.CompanyName = FieldText(datInsuranceData->qryInsComp, "InsuranceName");
            Line.GroupNumber = FieldText(Policy, "GroupNumber");
            Line.ContractNumber = FieldText(Policy, "ClaimIDNumber");
            // Exactly "T" passes true; an empty value or a lower-case "t" passes false.
            Line.Copay =
                BuildPatientCopay(Policy->FieldByName(QStringLiteral("Copay"))->AsCurrency(),
                                  FieldText(Policy, "IsPercent") == QLatin1String("T"));
        }
        Row.Insurance.push_back(std::move(Line));
    }
}
