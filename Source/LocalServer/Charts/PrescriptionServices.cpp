/*
 * Lists a patient's unrouted prescriptions with a suggested route, sends the chosen ones by print,
 * fax or e-prescription, and keeps the text printed below them. ChMed.BEENPROCESSED ties the steps
 * together: the list shows rows with 'F', ProcessPrescriptions sets 'T' and ReprocessMedications
 * sets 'F' again. PharmacyRoutes supplies what the pharmacy accepts both to the suggestion and to
 * CheckRoute, which must pass for every chosen row before the first write. Printed rows go to the
 * report operation "Prescriptions", where PrintedQuery fetches them and LayOutPrinted places them,
 * so RegisterPrescriptionReports has to use that same name.
 */
#include "PrescriptionServices.h"

#include "DrugServices.h"
#include "EPrescribingMessages.h"
#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"
#include "ReportServices.h"
#include "SqlExecutor.h"
#include "uPrescriptionsLib.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCharts_Intf.h"
#include "ZOLTServerReportLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DB/DB.h"
#include "RO/Exceptions.h"
#include "RTL/DateTime.h"
#include "Report/frxClass.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <QSqlDatabase>
#include <QSqlQuery>

#include <cmath>
#include <map>

namespace {

// The permission for changing the options, and also the key their table is guarded with at
// registration.
const QString SettingsKey = QStringLiteral("PRESCRIPTIONSETTINGS");
// Counted after trimming: 1024 characters pass and 1025 are refused.
constexpr int MaxAllProvidersText = 1024;

using R = TPrescriptionRouteMethod;

// 32 hexadecimal digits in upper case, without braces or dashes. Delivery track rows and outbox
// rows both take their keys from here.
QString NewRoutingKey() {
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// What a pharmacy takes: new prescriptions electronically, faxes (with a number to fax to).
struct TPharmacyRoutes {
    // False for an empty ID as well as for an unknown or inactive pharmacy. ProcessPrescriptions
    // tells the cases apart by looking at the ID, since routing without a pharmacy is allowed for
    // printing.
    bool Found = false;
    bool AcceptsNewRx = false;
    bool AcceptsFax = false;
    QString FaxNumber;
};

TPharmacyRoutes PharmacyRoutes(const QSqlDatabase &db, const QString &pharmacyID) {
    TPharmacyRoutes routes;
    if (pharmacyID.isEmpty())
        return routes;
    QSqlQuery row = LocalSqlRun(
        db,
        QStringLiteral("SELECT SL_SUP_NEWRX, ACCEPTSFAXEDRX, COALESCE(FAXNUMBER, '') FROM "
                       "Pharmacy WHERE PHARMACYID = ? AND PHARMACYINACTIVE <> 'T'"),
        {pharmacyID});
    if (!row.next())
        return routes;
    routes.Found = true;
    routes.AcceptsNewRx = row.value(0).toString() == QLatin1String("T");
    routes.FaxNumber = row.value(2).toString().trimmed();
    // A pharmacy marked 'T' whose fax number is empty or only blanks does not accept faxes, so no
    // fax can be queued without a number.
    routes.AcceptsFax =
        row.value(1).toString() == QLatin1String("T") && !routes.FaxNumber.isEmpty();
    return routes;
}

// The printed prescriptions: the rows asked for, with the practice's footer.
struct TPrintedPrescriptions : TZOLTReportOptions {
    // Kept in the order the rows were chosen, which is also the order they print in.
    QStringList MedicationIDs;
    QString Footer;
};

TLocalReportQuery PrintedQuery(const TZOLTReportOptions &Options) {
    // The cast is unchecked: whoever runs the "Prescriptions" operation has to pass a
    // TPrintedPrescriptions, as ProcessPrescriptions does.
    const auto &Printed = static_cast<const TPrintedPrescriptions &>(Options);
    // The IDs travel as one JSON array in a single parameter, so the SQL stays the same for any
    // number of rows. json_each gives each ID its array index as key, and ordering by that key
    // keeps the order of the request.
    QJsonArray ids;
    for (const QString &id : Printed.MedicationIDs)
        ids.append(id);
    // The parameters bind by position: the footer comes first because its mark stands in the
    // select list, before json_each. A quantity of 30 with units TAB prints as "30 TAB", a
    // negative one as "QS" and a null one as nothing; refills of -1 print as "PRN" and null as
    // "0". The prescription's own instructions win over the linked ones. The drug, instruction and
    // doctor joins are left joins, so a missing one leaves a gap and does not drop the
    // prescription.
    return {QStringLiteral(
                "SELECT TRIM(COALESCE(P.FirstName, '') || ' ' || COALESCE(P.LastName, '')) AS "
                "PATIENTNAME, COALESCE(NULLIF(D.TRADENAME, ''), M.MEDICATIONNAME, '') || CASE "
                "WHEN COALESCE(M.DOSAGEFORM, '') <> '' THEN ' (' || M.DOSAGEFORM || ')' ELSE '' "
                "END AS DRUG, CASE WHEN M.QUANTITY IS NULL THEN '' WHEN M.QUANTITY < 0 THEN 'QS' "
                "ELSE printf('%g', M.QUANTITY) || COALESCE(' ' || NULLIF(M.QUANTITYUNITS, ''), "
                "'') END AS QUANTITY, CASE WHEN M.REFILLS < 0 THEN 'PRN' ELSE "
                "COALESCE(CAST(M.REFILLS AS TEXT), '0') END AS REFILLS, COALESCE(M.INSTRUCTIONS, "
                "I.DRUGINSTRUCTIONS, '') AS SIG, CASE WHEN M.ALLOWSUBSTITUTES = 'T' THEN "
                "'Substitutions allowed' ELSE 'Dispense as written' END AS GENERICS, "
                "TRIM(COALESCE(R.FirstName, '') || ' ' || COALESCE(R.LastName, '')) AS "
                "PRESCRIBER, ? AS FOOTER FROM json_each(?) J JOIN ChMed M ON M.MEDICATIONID = "
                "J.value JOIN Patients P ON P.PatientID = M.PATIENTID LEFT JOIN CHDRUGS D ON "
                "D.DRUGID = M.DRUGID LEFT JOIN ChDrInst I ON I.DRUGINSTRUCTIONSID = "
                "M.DRUGINSTRUCTIONSID LEFT JOIN Doctors R ON R.DoctorID = M.DOCTORID ORDER BY "
                "J.key"),
            {Printed.Footer, QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact))}};
}

// Top is counted within the band, so each line of a block needs its own value or the memos lie on
// top of each other.
TfrxMemoView *RxMemo(TComponent *Band, const QString &Text, double Left, double Width,
                     double Top = 0, std::uint8_t Style = 0) {
    TfrxMemoView *View = LocalReportMemo(Band, Text, Left, Width, 18);
    View->Top = Top;
    View->Font()->SetStyle(Style);
    return View;
}

// One prescription a block; the practice's text below each.
void LayOutPrinted(TfrxReport &Report, TDataSet &Rows, const TZOLTReportOptions &) {
    Report.Title = QStringLiteral("Prescriptions");
    auto *Page = new TfrxReportPage(&Report);
    Page->SetDefaults();
    RxMemo(LocalReportBand<TfrxReportTitle>(Page, 0, 30), QStringLiteral("[Report.Title]"), 0, 720)
        ->Font()
        ->SetSize(14);
    auto *Data = LocalReportBand<TfrxMasterData>(Page, 40, 170);
    // Binding the rows to this band repeats the block for each prescription. The names in brackets
    // below are the column aliases of PrintedQuery, and renaming one there means renaming it here.
    Data->DataSet = &Rows;
    RxMemo(Data, QStringLiteral("Patient: [PATIENTNAME]"), 0, 720, 0, 1);
    RxMemo(Data, QStringLiteral("[DRUG]"), 0, 720, 20, 1);
    // Quantity and refills share one line: the first takes 0 to 360, the second 360 to 720.
    RxMemo(Data, QStringLiteral("Quantity: [QUANTITY]"), 0, 360, 40);
    RxMemo(Data, QStringLiteral("Refills: [REFILLS]"), 360, 360, 40);
    RxMemo(Data, QStringLiteral("SIG: [SIG]"), 0, 720, 60);
    RxMemo(Data, QStringLiteral("Generics: [GENERICS]"), 0, 720, 80);
    RxMemo(Data, QStringLiteral("Prescriber: [PRESCRIBER]"), 0, 720, 100);
    RxMemo(Data, QStringLiteral("[FOOTER]"), 0, 720, 125);
    RxMemo(LocalReportBand<TfrxPageFooter>(Page, 220, 20),
           QStringLiteral("Page [Page#] of [TotalPages#]"), 0, 720);
}

// Each object serves one session and keeps plain references to the server and that session, so
// both must outlive it. The report operations are shared and held by pointer.
class TPrescriptionService final : public TPrescriptionSvc_DefaultImpl {
public:
    TPrescriptionService(TLocalServer &server, TROServerSession &session,
                         std::shared_ptr<const TLocalReportOperations> reports)
        : FServer(server)
        , FSession(session)
        , FReports(std::move(reports)) {}

    QString GetAllProvidersText() override { return PrescriptionServices::AllProvidersText(Db()); }

    // Blanks and line breaks around the text are no part of it.
    void SetAllProvidersText(const QString &AllProvidersText) override {
        if (!GroupPermissions::SessionHolds(FServer, FSession, SettingsKey, 16))
            throw EZOLTPermissionDenied(
                QStringLiteral("Changing the prescription options needs the permission "
                               "\"Prescription Options\"."));
        const QString text = AllProvidersText.trimmed();
        if (text.size() > MaxAllProvidersText)
            throw EROException(QStringLiteral("The text to print at the bottom of prescriptions "
                                              "may have at most %1 characters.")
                                   .arg(MaxAllProvidersText));
        TLocalTransaction transaction(Db());
        // The table holds a single row with the key 1. The first save inserts it and later saves
        // overwrite its text, and an empty text is stored like any other.
        LocalSqlRun(Db(),
                    QStringLiteral("INSERT INTO CHPRESCRIPTIONOPTIONS (ONEROW, ALLPROVIDERSTEXT) "
                                   "VALUES (1, ?) ON CONFLICT (ONEROW) DO UPDATE SET "
                                   "ALLPROVIDERSTEXT = excluded.ALLPROVIDERSTEXT"),
                    {text});
        transaction.Commit();
    }

    // The patient's prescriptions not yet routed, oldest first, each with the route it would
    // take to this pharmacy (none: printing only).
    std::unique_ptr<TUnprocessedPrescriptionsAndRouteInfo>
    GetUnprocessedPrescriptionsAndRouteInfo(qint32 PatientID, const QString &PharmacyID) override {
        CheckMedicationsRight(1);
        auto info = std::make_unique<TUnprocessedPrescriptionsAndRouteInfo>();
        // Read once for the whole list, as every prescription goes to the same pharmacy. Without
        // one, nothing is accepted and the address below stays blank.
        const TPharmacyRoutes routes = PharmacyRoutes(Db(), PharmacyID);
        info->SetPharmAcceptsNewRx(routes.AcceptsNewRx);
        info->SetPharmAcceptsFax(routes.AcceptsFax);
        auto *address = new TAddress;
        info->SetPharmacyAddress(address);
        if (routes.Found) {
            QSqlQuery pharmacy = LocalSqlRun(
                Db(),
                QStringLiteral("SELECT COALESCE(STREET, ''), COALESCE(STREET2, ''), "
                               "COALESCE(CITY, ''), COALESCE(STATE, ''), COALESCE(ZIPCODE, ''), "
                               "COALESCE(PHONENUMBER, '') FROM Pharmacy WHERE PHARMACYID = ?"),
                {PharmacyID});
            if (pharmacy.next()) {
                address->SetStreet(pharmacy.value(0).toString());
                address->SetStreet2(pharmacy.value(1).toString());
                address->SetCity(pharmacy.value(2).toString());
                address->SetState(pharmacy.value(3).toString());
                address->SetZipcode(pharmacy.value(4).toString());
                info->SetPharmacyPhoneNumber(pharmacy.value(5).toString());
            }
        }
        // Held here until release() hands it to the answer, so an exception in between still frees
        // it.
        auto list = std::make_unique<TUnprocessedPrescriptionList>();
        // Rows with neither a created nor a start date come first, as SQLite sorts nulls before
        // values, and rowid settles equal dates. Column 7, the drug form, is not sent to the
        // client; it only feeds the check after the loop.
        QSqlQuery rows = LocalSqlRun(
            Db(),
            QStringLiteral(
                "SELECT M.MEDICATIONID, M.PATIENTID, COALESCE(NULLIF(D.TRADENAME, ''), "
                "M.MEDICATIONNAME, ''), M.QUANTITY, COALESCE(M.QUANTITYUNITS, ''), "
                "COALESCE(M.DOSAGEFORM, ''), COALESCE(M.INSTRUCTIONS, I.DRUGINSTRUCTIONS, ''), "
                "COALESCE(M.DRUGFORMID, ''), COALESCE(M.REFILLS, 0), M.ALLOWSUBSTITUTES, "
                "COALESCE(M.CREATEDDATE, M.STARTDATE, 0), COALESCE(M.NOTESTOPHARMACY, ''), "
                "TRIM(COALESCE(R.FirstName, '') || ' ' || COALESCE(R.LastName, '')), "
                "COALESCE((SELECT PhoneNumber FROM Office WHERE OfficeID = 1), '') FROM ChMed M "
                "LEFT JOIN CHDRUGS D ON D.DRUGID = "
                "M.DRUGID LEFT JOIN ChDrInst I ON I.DRUGINSTRUCTIONSID = M.DRUGINSTRUCTIONSID "
                "LEFT JOIN Doctors R ON R.DoctorID = M.DOCTORID WHERE M.PATIENTID = ? AND "
                "M.BEENPROCESSED = 'F' AND M.MEDICATIONINACTIVE = 'F' ORDER BY "
                "COALESCE(M.CREATEDDATE, M.STARTDATE), M.rowid"),
            {PatientID});
        // Pointers to items the list owns, each with its drug form, so that the form lookups can
        // wait until the query is done.
        std::vector<std::pair<TUnprocessedPrescription *, QString>> forms;
        while (rows.next()) {
            TUnprocessedPrescription *rx = list->Add();
            rx->SetMedicationID(rows.value(0).toString());
            rx->SetPatientID(rows.value(1).toInt());
            rx->SetMedicationName(rows.value(2).toString());
            // A null quantity reads as 0 here, while the printed report leaves it empty.
            rx->SetQuantity(Currency::FromDouble(rows.value(3).toDouble()));
            rx->SetPotencyUnits(rows.value(4).toString());
            rx->SetDosageForm(rows.value(5).toString());
            rx->SetInstructions(rows.value(6).toString());
            rx->SetRefills(rows.value(8).toInt());
            rx->SetAllowSubstitues(rows.value(9).toString() == QLatin1String("T"));
            rx->SetWrittenDate(TDateTime(rows.value(10).toDouble()));
            rx->SetNotes(rows.value(11).toString());
            rx->SetDoctorName(rows.value(12).toString());
            rx->SetDoctorPhoneNumber(rows.value(13).toString());
            forms.emplace_back(rx, rows.value(7).toString());
        }
        // Ends the query before the lookups below run their own on the same database.
        rows.finish();
        for (auto &[rx, form] : forms) {
            QString reason;
            // Has to be set before the route is worked out, which reads it back through
            // CanEPrescribe(). The reason text is dropped here; CheckRoute shows it when someone
            // tries to send such a drug anyway.
            rx->SetCanEPrescribe(DrugServices::IsDrugFormEPrescribable(Db(), form, reason));
            rx->SetDefaultRoutingMethod(
                PrescriptionsLib::CalculateDefaultRouteMethod(
                    rx->CanEPrescribe(), routes.AcceptsFax, routes.AcceptsNewRx)
                    .RouteMethod);
        }
        info->SetUnprocessedPrescriptionList(list.release());
        return info;
    }

    // All or nothing: every row is checked against the pharmacy and the prescription before
    // anything is written; then each routed row gets its CHMEDTRACK row and is marked handled in
    // one transaction, with the printed rows' report. Rows left at Ignore stay to be routed.
    void ProcessPrescriptions(const QString &PharmacyID,
                              TProcessPrescriptionList *ProcessPrescriptionList,
                              QString &ReportID) override {
        CheckMedicationsRight(4);
        // Stays empty unless at least one row is printed, which tells the caller whether there is
        // a report to open.
        ReportID.clear();
        const TPharmacyRoutes routes = PharmacyRoutes(Db(), PharmacyID);
        // An empty ID passes, since a print needs no pharmacy; CheckRoute then refuses the other
        // routes row by row.
        if (!PharmacyID.isEmpty() && !routes.Found)
            throw EROException(QStringLiteral("The pharmacy does not exist or is inactive."));
        struct TRow {
            QString MedicationID;
            R Route;
        };
        std::vector<TRow> chosen;
        // A null list or one with only ignored rows leaves nothing chosen, and the call ends
        // without a write or an error.
        for (int i = 0; ProcessPrescriptionList && i < ProcessPrescriptionList->Count(); ++i) {
            const TProcessPrescription *item = ProcessPrescriptionList->GetItems(i);
            if (!item || item->RouteMethod() == R::rmIgnore)
                continue;
            chosen.push_back({item->MedicationID(), item->RouteMethod()});
        }
        // A separate pass before the transaction: if the third of three rows is refused, the first
        // two have not been tracked, queued or marked.
        for (const TRow &row : chosen)
            CheckRoute(row.MedicationID, row.Route, PharmacyID, routes);

        const double now = Now().Value();
        // Splits one reading of the clock into day and time: 45000.75 becomes the date 45000 and
        // the time 0.75. As it is read once, all rows of the call carry the same moment, even
        // across midnight.
        const double today = std::floor(now);
        const int user = LoggedInUser();
        QStringList printed;
        TLocalTransaction transaction(Db());
        for (const TRow &row : chosen) {
            // The stored code of the route, used for the track row and the outbox row alike so
            // that the two agree.
            const QString type = PrescriptionConsts().RouteMethod.ByValue(row.Route).ID;
            LocalSqlRun(Db(),
                        QStringLiteral("INSERT INTO CHMEDTRACK (MEDICATIONTRACKID, MEDICATIONID, "
                                       "PHARMACYID, DELIVERYTYPE, TRACKDATE, TRACKTIME, USERID) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {NewRoutingKey(), row.MedicationID,
                         PharmacyID.isEmpty() ? QVariant() : QVariant(PharmacyID), type, today,
                         now - today, user});
            LocalSqlRun(
                Db(), QStringLiteral("UPDATE ChMed SET BEENPROCESSED = 'T' WHERE MEDICATIONID = ?"),
                {row.MedicationID});
            // Printed prescriptions need no outbox row; their output is the report below. The fax
            // number is copied into the row, so it keeps the number that was checked for this
            // call, and it is null for an e-prescription.
            if (row.Route == R::rmEPrescribe || row.Route == R::rmFax) {
                const QString outboxID = NewRoutingKey();
                LocalSqlRun(Db(),
                            QStringLiteral("INSERT INTO CHPRESCRIPTIONOUTBOX (OUTBOXID, "
                                           "MEDICATIONID, PHARMACYID, ROUTE, FAXNUMBER, "
                                           "CREATEDDATE, USERID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            {outboxID, row.MedicationID, PharmacyID, type,
                             row.Route == R::rmFax ? QVariant(routes.FaxNumber) : QVariant(), today,
                             user});
                // Without an e-prescribing profile it waits in the outbox, queued.
                if (row.Route == R::rmEPrescribe)
                    EPrescribingMessages::SendNewRx(Db(), outboxID);
            }
            if (row.Route == R::rmPrint)
                printed << row.MedicationID;
        }
        // One report covers all printed rows. It runs before the commit, so if it fails the
        // exception passes the commit by and the prescriptions are not recorded as routed.
        // PrintedQuery does not look at BEENPROCESSED, so rows marked just above are still found.
        if (!printed.isEmpty()) {
            TPrintedPrescriptions options;
            options.MedicationIDs = printed;
            options.Footer = PrescriptionServices::AllProvidersText(Db());
            ReportID = FReports->Run(QStringLiteral("Prescriptions"), Db(), options);
        }
        transaction.Commit();
    }

    // Routed prescriptions go back to be routed again: marked unprocessed, their delivery
    // history kept as it is. Unprocessed, removed or unknown rows are left alone.
    void ReprocessMedications(TZOLTStringArray *MedicationIDs) override {
        CheckMedicationsRight(4);
        TLocalTransaction transaction(Db());
        // A null array changes nothing. Routing a returned prescription again adds another
        // CHMEDTRACK row under a new key beside the earlier one.
        for (int i = 0; MedicationIDs && i < MedicationIDs->GetCount(); ++i)
            LocalSqlRun(Db(),
                        QStringLiteral("UPDATE ChMed SET BEENPROCESSED = 'F' WHERE MEDICATIONID = "
                                       "? AND BEENPROCESSED = 'T'"),
                        {MedicationIDs->GetItems(i)});
        transaction.Commit();
    }

private:
    // Called anew for every statement. The methods rely on getting the same connection each time,
    // or their statements would run outside the transaction they opened.
    QSqlDatabase Db() const { return FServer.Database().Database(); }

    int LoggedInUser() const { return LoggedInUserID(FServer, FSession); }

    // Listing asks for bit 1, and routing or returning prescriptions for bit 4.
    void CheckMedicationsRight(int bit) const {
        if (!GroupPermissions::SessionHolds(FServer, FSession, QStringLiteral("Medications"), bit))
            throw EZOLTPermissionDenied(
                QStringLiteral("Routing prescriptions needs the permission \"Medications\"."));
    }

    // The server never takes a row's route on trust.
    void CheckRoute(const QString &medicationID, R route, const QString &pharmacyID,
                    const TPharmacyRoutes &routes) const {
        QSqlQuery row = LocalSqlRun(
            Db(),
            QStringLiteral("SELECT COALESCE(NULLIF(D.TRADENAME, ''), M.MEDICATIONNAME, ''), "
                           "M.BEENPROCESSED, COALESCE(M.DRUGFORMID, '') FROM ChMed M LEFT JOIN "
                           "CHDRUGS D ON D.DRUGID = M.DRUGID WHERE M.MEDICATIONID = ? AND "
                           "M.MEDICATIONINACTIVE = 'F'"),
            {medicationID});
        // A prescription marked inactive is not found either, so both cases share this message.
        if (!row.next())
            throw EROException(QStringLiteral("The prescription %1 does not exist or was removed.")
                                   .arg(medicationID));
        const QString name = row.value(0).toString();
        // Stops a second routing when another session handled the prescription after this client
        // loaded its list.
        if (row.value(1).toString() == QLatin1String("T"))
            throw EROException(QStringLiteral("%1 has been processed already.").arg(name));
        const QString form = row.value(2).toString();
        // The form has been read, so the query can end before the drug form check runs another
        // one.
        row.finish();
        // Printing is the one route that works without a pharmacy, and the checks below do not
        // touch it.
        if (route != R::rmPrint && pharmacyID.isEmpty())
            throw EROException(
                QStringLiteral("%1 can only be printed: no pharmacy was chosen.").arg(name));
        // The pharmacy is tested first, then the drug form, whose own reason is put into the
        // message.
        if (route == R::rmEPrescribe) {
            if (!routes.AcceptsNewRx)
                throw EROException(QStringLiteral("%1 cannot be ePrescribed: the pharmacy does "
                                                  "not accept new prescriptions electronically.")
                                       .arg(name));
            QString reason;
            if (!DrugServices::IsDrugFormEPrescribable(Db(), form, reason))
                throw EROException(
                    QStringLiteral("%1 cannot be ePrescribed: %2").arg(name, reason));
        }
        // Also refuses a pharmacy that takes faxes but has no number on record, as PharmacyRoutes
        // sets AcceptsFax only with both.
        if (route == R::rmFax && !routes.AcceptsFax)
            throw EROException(
                QStringLiteral("%1 cannot be faxed: the pharmacy does not accept faxed "
                               "prescriptions.")
                    .arg(name));
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
    std::shared_ptr<const TLocalReportOperations> FReports;
};

} // namespace

// Before the first save there is no row, and the text is empty. The service's getter and the
// footer of the printed prescriptions both read it here, so they show the same text.
QString PrescriptionServices::AllProvidersText(const QSqlDatabase &db) {
    QSqlQuery row = LocalSqlRun(
        db, QStringLiteral("SELECT ALLPROVIDERSTEXT FROM CHPRESCRIPTIONOPTIONS WHERE ONEROW = 1"));
    return row.next() ? row.value(0).toString() : QString();
}

void RegisterPrescriptionReports(TLocalReportOperations &operations) {
    operations.Register(QStringLiteral("Prescriptions"),
                        TLocalReportOperation{PrintedQuery, LayOutPrinted});
}

void RegisterPrescriptionServices(TLocalServer &server,
                                  std::shared_ptr<const TLocalReportOperations> reports) {
    // The factory runs later, when a session needs the service. It holds the server by reference,
    // so the server must still exist then, and its own copy of the shared pointer keeps the report
    // operations alive.
    server.RegisterService(QStringLiteral("PrescriptionSvc"),
                           [&server, reports](TROServerSession &session) {
                               return TInterfacePtr<IInterface>(
                                   NewInterfaced<TPrescriptionService>(server, session, reports));
                           });
    // Uses the same key that SetAllProvidersText checks, so the table and the method stay under
    // one permission.
    TSqlExecutor::GuardTable(QStringLiteral("CHPRESCRIPTIONOPTIONS"), SettingsKey, false);
}
