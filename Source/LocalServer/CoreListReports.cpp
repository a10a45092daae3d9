#include "ReportServices.h"

#include "GroupPermissions.h"
#include "LocalServer.h"
#include "MeaningfulUseMeasures.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"

#include <QStringList>

#include <functional>

// The core reports service's list reports: each a statement over the practice's tables and the
// columns of the shared list layout. Choices of the options pick among fixed texts (an order,
// a column); values from the options are always bound.

namespace {

template <class TOptions>
void ListReport(TLocalReportOperations &Operations, const char *Name, const char *Title,
                std::function<TLocalReportQuery(const TOptions &)> Query,
                std::function<QList<TLocalReportColumn>(const TOptions &)> Columns) {
    Operations.Register<TOptions>(QLatin1String(Name), std::move(Query),
                                  [Title, Columns = std::move(Columns)](
                                      TfrxReport &Report, TDataSet &Rows, const TOptions &Options) {
                                      LayOutListReport(Report, Rows, QLatin1String(Title),
                                                       Columns(Options));
                                  });
}

// The same columns whatever the options.
template <class TOptions>
std::function<QList<TLocalReportColumn>(const TOptions &)>
Fixed(QList<TLocalReportColumn> Columns) {
    return [Columns = std::move(Columns)](const TOptions &) { return Columns; };
}

QString PatientNameSql(const QString &Alias) {
    return QStringLiteral("%1.LastName || ', ' || %1.FirstName || CASE WHEN %1.MiddleName <> '' "
                          "THEN ' ' || %1.MiddleName ELSE '' END")
        .arg(Alias);
}

// A MONEY column (ten-thousandths) as dollars and cents, rounded in whole numbers.
QString MoneySql(const QString &Column) {
    return QStringLiteral("CASE WHEN %1 < 0 THEN '-' ELSE '' END || printf('%d.%02d', "
                          "((abs(%1) + 50) / 100) / 100, ((abs(%1) + 50) / 100) % 100)")
        .arg(Column);
}

// The reports' keys in the program's catalogue and their captions there.
struct TCoreListReportRight {
    const char *Operation;
    const char *Key;
    const char *Caption;
};
const TCoreListReportRight CoreListReportRights[] = {
    {"DiagnosisList", "Diagnosis Code List", "Diagnosis List"},
    {"PharmacyList", "PHARMACYLIST", "Pharmacy List"},
    {"ProcedureList", "Procedure Code List", "Procedure List"},
    {"ReferList", "Referral Provider List", "Referral Provider List"},
    {"EmployerList", "EMPLOYERLIST", "Employer List"},
    {"InsuranceGroupList", "INSURANCEGROUPLIST", "Insurance Group List"},
    {"InsuranceList", "INSURANCELIST", "Insurance List"},
    {"PatientChartNumberIndex", "PATIENTCHARTNUMBERINDEX", "Patient Chart Number Index"},
    {"PatientsByEmployer", "PATIENTSBYEMPLOYER", "Patients by Employer Report"},
    {"ZipcodeList", "ZIPCODELIST", "Zipcode List"},
    {"MeaningfulUseReport", "MEANINGFULUSE", "Meaningful Use Report"},
    {"PatientSexGraph", "Patient Sex Breakdown", "Patient Sex Breakdown"},
    {"NewPatientForm", "New Patient Form", "New Patient Form"},
    {"SigninSheet", "Sign-In Sheet", "Sign-In Sheet"},
    {"SigninSheetCutStyle", "Sign-In Sheet", "Sign-In Sheet"},
    {"Excuse", "Work/School Excuse", "Work / School Excuse"},
};

} // namespace

void CheckCoreListReportRight(TLocalServer &Server, const QString &Name,
                              TROServerSession &Session) {
    for (const TCoreListReportRight &Right : CoreListReportRights) {
        if (Name != QLatin1String(Right.Operation))
            continue;
        // The window checks the same right, but a caller need not use the window.
        if (GroupPermissions::SessionHolds(Server, Session, QLatin1String(Right.Key), 1))
            return;
        Server.Log(QStringLiteral("report %1 refused from %2: the user lacks %3")
                       .arg(Name, Session.Peer.isEmpty() ? QStringLiteral("-") : Session.Peer,
                            QLatin1String(Right.Key)));
        throw EZOLTPermissionDenied(QStringLiteral("The report needs the permission \"%1\".")
                                        .arg(QLatin1String(Right.Caption)));
    }
}

void RegisterCoreListReports(TLocalReportOperations &Operations) {
    using TColumns = QList<TLocalReportColumn>;

    ListReport<TDiagnosisListOptions>(
        Operations, "DiagnosisList", "Diagnosis List",
        [](const TDiagnosisListOptions &Options) {
            const bool ByCode = Options.SortBy() == TDiagnosisListOptionsSortBy::dlsDiagnosisCode;
            return TLocalReportQuery{
                QStringLiteral("SELECT DiagnosisCode AS CODE, DiagnosisCodeName AS NAME FROM "
                               "DiagCode WHERE DiagnosisCodeInactive <> 'T' ORDER BY %1")
                    .arg(ByCode ? QStringLiteral("DiagnosisCode, DiagnosisCodeName")
                                : QStringLiteral("DiagnosisCodeName, DiagnosisCode")),
                {}};
        },
        Fixed<TDiagnosisListOptions>(
            TColumns{{QStringLiteral("Code"), QStringLiteral("CODE"), 100},
                     {QStringLiteral("Diagnosis"), QStringLiteral("NAME"), 520}}));

    ListReport<TEmployerListOptions>(
        Operations, "EmployerList", "Employer List",
        [](const TEmployerListOptions &Options) {
            return TLocalReportQuery{
                QStringLiteral("SELECT EmployerName AS NAME, COALESCE(Street, '') AS STREET, "
                               "COALESCE(City, '') || CASE WHEN COALESCE(State, '') <> '' THEN ', "
                               "' || State ELSE '' END || ' ' || COALESCE(Zipcode, '') AS CSZ, "
                               "COALESCE(PhoneNumber, '') AS PHONE FROM Employers WHERE (? = 0 "
                               "OR EMPLOYERINACTIVE <> 'T') ORDER BY EmployerName"),
                {Options.ActiveOnly() ? 1 : 0}};
        },
        Fixed<TEmployerListOptions>(
            TColumns{{QStringLiteral("Employer"), QStringLiteral("NAME"), 200},
                     {QStringLiteral("Street"), QStringLiteral("STREET"), 180},
                     {QStringLiteral("City, State, Zip"), QStringLiteral("CSZ"), 220},
                     {QStringLiteral("Phone"), QStringLiteral("PHONE"), 120}}));

    ListReport<TInsuranceListOptions>(
        Operations, "InsuranceList", "Insurance List",
        [](const TInsuranceListOptions &Options) {
            return TLocalReportQuery{
                QStringLiteral("SELECT i.INSURANCENAME AS NAME, COALESCE(g.INSURANCEGROUPNAME, '') "
                               "AS GRP, COALESCE(i.PAYORID, '') AS PAYOR, CASE WHEN "
                               "i.INSURANCEINACTIVE = 'T' THEN 'Inactive' ELSE '' END AS STATUS "
                               "FROM InsComp i LEFT JOIN InsGroup g ON g.INSURANCEGROUPID = "
                               "i.INSURANCEGROUPID WHERE (? = 0 OR i.INSURANCEINACTIVE <> 'T') "
                               "ORDER BY i.INSURANCENAME"),
                {Options.ActiveOnly() ? 1 : 0}};
        },
        Fixed<TInsuranceListOptions>(
            TColumns{{QStringLiteral("Insurance"), QStringLiteral("NAME"), 260},
                     {QStringLiteral("Group"), QStringLiteral("GRP"), 180},
                     {QStringLiteral("Payor ID"), QStringLiteral("PAYOR"), 120},
                     {QStringLiteral("Status"), QStringLiteral("STATUS"), 100}}));

    ListReport<TInsuranceGroupListOptions>(
        Operations, "InsuranceGroupList", "Insurance Group List",
        [](const TInsuranceGroupListOptions &Options) {
            return TLocalReportQuery{
                QStringLiteral("SELECT g.INSURANCEGROUPNAME AS GRP, COALESCE(i.INSURANCENAME, '') "
                               "AS NAME FROM InsGroup g LEFT JOIN InsComp i ON "
                               "i.INSURANCEGROUPID = g.INSURANCEGROUPID WHERE (? = -1 OR "
                               "g.INSURANCEGROUPID = ?) ORDER BY g.INSURANCEGROUPNAME, "
                               "i.INSURANCENAME"),
                {Options.InsuranceGroupID(), Options.InsuranceGroupID()}};
        },
        Fixed<TInsuranceGroupListOptions>(
            TColumns{{QStringLiteral("Insurance Group"), QStringLiteral("GRP"), 240},
                     {QStringLiteral("Insurance"), QStringLiteral("NAME"), 380}}));

    ListReport<TZipcodeListOptions>(
        Operations, "ZipcodeList", "Zipcode List",
        [](const TZipcodeListOptions &Options) {
            QString Order;
            switch (Options.SortBy()) {
            case TZipcodeListSortBy::zsZipcode:
                Order = QStringLiteral("ZIPCODE");
                break;
            case TZipcodeListSortBy::zsCityState:
                Order = QStringLiteral("CITY, STATE, ZIPCODE");
                break;
            case TZipcodeListSortBy::zsStateCity:
                Order = QStringLiteral("STATE, CITY, ZIPCODE");
                break;
            }
            return TLocalReportQuery{QStringLiteral("SELECT ZIPCODE, COALESCE(CITY, '') AS CITY, "
                                                    "COALESCE(STATE, '') AS STATE FROM Zipcodes "
                                                    "ORDER BY %1")
                                         .arg(Order),
                                     {}};
        },
        Fixed<TZipcodeListOptions>(
            TColumns{{QStringLiteral("Zipcode"), QStringLiteral("ZIPCODE"), 100},
                     {QStringLiteral("City"), QStringLiteral("CITY"), 240},
                     {QStringLiteral("State"), QStringLiteral("STATE"), 60}}));

    ListReport<TPatientChartNumberIndexOptions>(
        Operations, "PatientChartNumberIndex", "Patient Chart Number Index",
        [](const TPatientChartNumberIndexOptions &Options) {
            const bool ByName = Options.SortBy() == TPatientChartNumberIndexSortBy::sbPatientName;
            return TLocalReportQuery{
                QStringLiteral("SELECT COALESCE(p.ChartNumber, '') AS CHART, %1 AS NAME, "
                               "p.PatientID AS PATIENTID FROM Patients p ORDER BY %2")
                    .arg(PatientNameSql(QStringLiteral("p")),
                         ByName ? QStringLiteral("p.LastName, p.FirstName, p.PatientID")
                                : QStringLiteral("p.ChartNumber, p.PatientID")),
                {}};
        },
        Fixed<TPatientChartNumberIndexOptions>(
            TColumns{{QStringLiteral("Chart Number"), QStringLiteral("CHART"), 120},
                     {QStringLiteral("Patient"), QStringLiteral("NAME"), 320},
                     {QStringLiteral("Patient ID"), QStringLiteral("PATIENTID"), 100}}));

    ListReport<TPatientsByEmployerOptions>(
        Operations, "PatientsByEmployer", "Patients by Employer",
        [](const TPatientsByEmployerOptions &Options) {
            const bool ByID = Options.SortBy() == TPatientsByEmployerSortBy::esbPatientID;
            return TLocalReportQuery{
                QStringLiteral("SELECT e.EMPLOYER, p.PatientID AS PATIENTID, %1 AS NAME FROM "
                               "(SELECT h.PatientID, COALESCE(m.EmployerName, h.Employer) AS "
                               "EMPLOYER FROM PatEmpHi h LEFT JOIN Employers m ON m.EmployerID = "
                               "h.EmployerID) e JOIN Patients p ON p.PatientID = e.PatientID "
                               "WHERE COALESCE(e.EMPLOYER, '') <> '' AND (? = '' OR "
                               "UPPER(e.EMPLOYER) = UPPER(?)) ORDER BY UPPER(e.EMPLOYER), %2")
                    .arg(PatientNameSql(QStringLiteral("p")),
                         ByID ? QStringLiteral("p.PatientID")
                              : QStringLiteral("p.LastName, p.FirstName, p.PatientID")),
                {Options.EmployerName(), Options.EmployerName()}};
        },
        Fixed<TPatientsByEmployerOptions>(
            TColumns{{QStringLiteral("Employer"), QStringLiteral("EMPLOYER"), 240},
                     {QStringLiteral("Patient ID"), QStringLiteral("PATIENTID"), 100},
                     {QStringLiteral("Patient"), QStringLiteral("NAME"), 280}}));

    // One fee schedule's prices, or every schedule's one after the other.
    ListReport<TProcedureListOptions>(
        Operations, "ProcedureList", "Procedure List",
        [](const TProcedureListOptions &Options) {
            const TFeeScheduleReportCriteria *Fees = Options.GetFeeSchedule();
            const bool All = !Fees || Fees->AllFeeSchedules();
            QString Order;
            switch (Options.SortBy()) {
            case TProcedureListSortBy::psProcedureCode:
                Order = QStringLiteral("p.ProcedureCode, p.ProcedureCodeName");
                break;
            case TProcedureListSortBy::psProcedureName:
                Order = QStringLiteral("p.ProcedureCodeName, p.ProcedureCode");
                break;
            case TProcedureListSortBy::psProcedurePrice:
                Order = QStringLiteral("f.ProcedureFee, p.ProcedureCode");
                break;
            }
            return TLocalReportQuery{
                QStringLiteral("SELECT s.FeeScheduleName AS SCHEDULE, p.ProcedureCode AS CODE, "
                               "p.ProcedureCodeName AS NAME, %1 AS PRICE FROM ProcFees f JOIN "
                               "ProcCode p ON p.ProcedureCodeID = f.ProcedureCodeID JOIN FeeSched "
                               "s ON s.FeeScheduleID = f.FeeScheduleID WHERE "
                               "p.ProcedureCodeInactive <> 'T' AND (? = 1 OR f.FeeScheduleID = ?) "
                               "ORDER BY s.FeeScheduleName, s.FeeScheduleID, %2")
                    .arg(MoneySql(QStringLiteral("f.ProcedureFee")), Order),
                {All ? 1 : 0, All ? -1 : Fees->FeeScheduleID()}};
        },
        Fixed<TProcedureListOptions>(
            TColumns{{QStringLiteral("Fee Schedule"), QStringLiteral("SCHEDULE"), 160},
                     {QStringLiteral("Code"), QStringLiteral("CODE"), 90},
                     {QStringLiteral("Procedure"), QStringLiteral("NAME"), 290},
                     {QStringLiteral("Price"), QStringLiteral("PRICE"), 90}}));

    // The dashboard's figures on paper: a line per measure and provider.
    ListReport<TMeaningfulUseReportOptions>(
        Operations, "MeaningfulUseReport", "Meaningful Use Report",
        [](const TMeaningfulUseReportOptions &Options) {
            TMeaningfulUseReportStatement Statement =
                MeaningfulUseReportStatement(Options.StartDate(), Options.EndDate());
            return TLocalReportQuery{std::move(Statement.Sql), std::move(Statement.Values)};
        },
        Fixed<TMeaningfulUseReportOptions>(
            TColumns{{QStringLiteral("Stage"), QStringLiteral("GRP"), 100},
                     {QStringLiteral("Measure"), QStringLiteral("MEASURE"), 335},
                     {QStringLiteral("Provider"), QStringLiteral("PROVIDER"), 105},
                     {QStringLiteral("Num."), QStringLiteral("NUMERATOR"), 45},
                     {QStringLiteral("Den."), QStringLiteral("DENOMINATOR"), 45},
                     {QStringLiteral("%"), QStringLiteral("PERCENTAGE"), 55},
                     {QStringLiteral("Met"), QStringLiteral("MEETS"), 35}}));

    ListReport<TPharmacyListOptions>(
        Operations, "PharmacyList", "Pharmacy List",
        [](const TPharmacyListOptions &Options) {
            QVariantList IDs;
            if (const TPharmacyListOptionsPharmacyIDs *List = Options.GetPharmacyIDs())
                for (int I = 0; I < List->Count(); ++I)
                    IDs << List->GetItems(I);
            // Nothing chosen, nothing listed.
            if (IDs.isEmpty())
                return TLocalReportQuery();
            QStringList Marks;
            for (int I = 0; I < IDs.size(); ++I)
                Marks << QStringLiteral("?");
            return TLocalReportQuery{
                QStringLiteral("SELECT PHARMACYNAME AS NAME, COALESCE(STREET, '') AS STREET, "
                               "COALESCE(CITY, '') || CASE WHEN COALESCE(STATE, '') <> '' THEN ', "
                               "' || STATE ELSE '' END || ' ' || COALESCE(ZIPCODE, '') AS CSZ, "
                               "COALESCE(PHONENUMBER, '') AS PHONE, COALESCE(FAXNUMBER, '') AS "
                               "FAX FROM Pharmacy WHERE PHARMACYID IN (%1) ORDER BY PHARMACYNAME")
                    .arg(Marks.join(QStringLiteral(", "))),
                IDs};
        },
        Fixed<TPharmacyListOptions>(
            TColumns{{QStringLiteral("Pharmacy"), QStringLiteral("NAME"), 190},
                     {QStringLiteral("Street"), QStringLiteral("STREET"), 150},
                     {QStringLiteral("City, State, Zip"), QStringLiteral("CSZ"), 180},
                     {QStringLiteral("Phone"), QStringLiteral("PHONE"), 100},
                     {QStringLiteral("Fax"), QStringLiteral("FAX"), 100}}));

    ListReport<TReferListOptions>(
        Operations, "ReferList", "Refer To / From Provider List",
        [](const TReferListOptions &) {
            return TLocalReportQuery{
                QStringLiteral(
                    "SELECT l.REFERLOCATIONNAME AS LOCATION, COALESCE(d.LASTNAME || ', ' || "
                    "d.FIRSTNAME, '') AS PROVIDER, COALESCE(d.NPINUMBER, '') AS NPI, "
                    "COALESCE((SELECT GROUP_CONCAT(t.ReferNumberTypeName || ': ' || n.ReferNumber, "
                    "'; ') FROM RefrNum n JOIN RefrNumT t ON t.ReferNumberTypeID = "
                    "n.ReferNumberTypeID WHERE n.ReferDoctorID = d.REFERDOCTORID), '') AS "
                    "NUMBERS, COALESCE(l.PHONENUMBER, '') AS PHONE FROM ReferLoc l LEFT JOIN "
                    "ReferDoc d ON d.REFERLOCATIONID = l.REFERLOCATIONID AND "
                    "d.REFERDOCTORINACTIVE <> 'T' WHERE l.REFERLOCATIONINACTIVE <> 'T' ORDER BY "
                    "l.REFERLOCATIONNAME, d.LASTNAME, d.FIRSTNAME"),
                {}};
        },
        [](const TReferListOptions &Options) {
            TColumns Columns{{QStringLiteral("Location"), QStringLiteral("LOCATION"), 180},
                             {QStringLiteral("Provider"), QStringLiteral("PROVIDER"), 150},
                             {QStringLiteral("NPI"), QStringLiteral("NPI"), 100}};
            if (Options.IncludeProviderNumbers())
                Columns << TLocalReportColumn{QStringLiteral("Provider Numbers"),
                                              QStringLiteral("NUMBERS"), 180};
            Columns << TLocalReportColumn{QStringLiteral("Phone"), QStringLiteral("PHONE"), 100};
            return Columns;
        });
}
