/*
 * Registers the chart library's services with the local server and implements the few that do more
 * than answer data requests. Data services go through ServeData, which builds a record kind with
 * its schema and keeps it alive; plain ones go through ServePlain, which makes a new object from a
 * factory. Services that are not written out here run on their default implementations. The DIRECT
 * sends all end in RefuseDIRECTSend, which logs the attempt and throws. RegisterChartsServices is
 * the entry point and names each service with the class behind it.
 */
#include "ChartsServices.h"

#include "GroupPermissions.h"
#include "LocalMail.h"
#include "LocalPlugIns.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LogServices.h"
#include "PatientServices.h"
#include "RecordKindServices.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTPlugInCheckList.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <deque>

namespace {

// The audit type of a DIRECT send; its sub-type is the operation.
const QString DIRECTSendLogType = QStringLiteral("DIRECTSEND");

// A plain service's implementation for one call.
template <class TImpl> class TChartsPlainService : public TImpl {
public:
    // Holds references only, so the server and the session must outlive the object.
    TChartsPlainService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

protected:
    TLocalServer &Server() const { return FServer; }
    TROServerSession &Session() const { return FSession; }

private:
    TLocalServer &FServer;
    TROServerSession &FSession;
};

// Every send is written to the log, address and all, before it is refused.
[[noreturn]] void RefuseDIRECTSend(TLocalServer &server, TROServerSession &session,
                                   const QString &operation, const QString &key, qint32 patientID,
                                   const QString &address) {
    // This has to come before the throw, or the refused attempt would leave no trace in the log. A
    // caller that knows no patient number passes 0 and relies on the key to tell what was to be
    // sent.
    AddSessionLogEntry(server, session, DIRECTSendLogType, operation, key, patientID,
                       QStringLiteral("To ") + address);
    throw EROException(QStringLiteral("Sending DIRECT messages is not supported on this system"));
}

// Derives from the plain base, as it has no tables for clients to query; its settings are read and
// written by its own SQL.
class THealthInfoExchangeService final
    : public TChartsPlainService<THealthInfoExchangeSvc_DefaultImpl> {
public:
    using TChartsPlainService::TChartsPlainService;

    void SendCCDAViaDIRECT(qint32 PatientID, const QString &SendToDIRECTAddress) override {
        // The patient goes in twice, as the entry's key and as its patient number: patient 17 is
        // logged with the key "17" and the number 17.
        RefuseDIRECTSend(Server(), Session(), QStringLiteral("SendCCDAViaDIRECT"),
                         QString::number(PatientID), PatientID, SendToDIRECTAddress);
    }

    // The password stays on the server: the client gets an empty one.
    void GetDIRECTAddressSettings(QString &DIRECTAddress, QString &Password) override {
        // The settings are a single row with the fixed ID 1, the same one SetDIRECTAddressSettings
        // writes.
        QSqlQuery row = LocalSqlRun(
            Server().Database().Database(),
            QStringLiteral("SELECT DIRECTADDRESS FROM ChDIRECTSettings WHERE SETTINGSID = 1"));
        // Before the first save there is no row, and the client gets an empty address instead of
        // an error.
        DIRECTAddress = row.next() ? row.value(0).toString() : QString();
        Password.clear();
    }

    // An empty password is the one the panel was given back: the stored one stays.
    void SetDIRECTAddressSettings(const QString &DIRECTAddress, const QString &Password) override {
        const QSqlDatabase db = Server().Database().Database();
        if (Password.isEmpty()) {
            // The update names the address alone, which is what leaves DIRECTPASSWORD untouched.
            // Saving with an empty password therefore can't clear a stored one. The insert part
            // covers the first save, when there is no row yet.
            LocalSqlRun(db,
                        QStringLiteral("INSERT INTO ChDIRECTSettings (SETTINGSID, DIRECTADDRESS) "
                                       "VALUES (1, ?) ON CONFLICT (SETTINGSID) DO UPDATE SET "
                                       "DIRECTADDRESS = excluded.DIRECTADDRESS"),
                        {DIRECTAddress});
            // Falling through would seal the empty password and write it over the stored one.
            return;
        }
        // Only the sealed form is bound to the statement below; the password as typed goes no
        // further than this call.
        const QString sealed = LocalMail::SealPassword(LocalMail::PasswordKey(Server()), Password);
        LocalSqlRun(db,
                    QStringLiteral("INSERT INTO ChDIRECTSettings (SETTINGSID, DIRECTADDRESS, "
                                   "DIRECTPASSWORD) VALUES (1, ?, ?) ON CONFLICT (SETTINGSID) DO "
                                   "UPDATE SET DIRECTADDRESS = excluded.DIRECTADDRESS, "
                                   "DIRECTPASSWORD = excluded.DIRECTPASSWORD"),
                    {DIRECTAddress, sealed});
    }
};

// Its callers are known by a patient session ID, not a patient number, so both sends log that ID
// as the key and 0 as the patient.
class TWebConnectorChartsService final
    : public TChartsPlainService<TWebConnectorChartsSvc_DefaultImpl> {
public:
    using TChartsPlainService::TChartsPlainService;

    void SendCCDAViaDIRECT(const QString &PatientSessionID,
                           const QString &SendToDIRECTAddress) override {
        RefuseDIRECTSend(Server(), Session(), QStringLiteral("SendCCDAViaDIRECT"), PatientSessionID,
                         0, SendToDIRECTAddress);
    }
    void SendHumanReadableViaDIRECT(const QString &PatientSessionID,
                                    const QString &SendToDIRECTAddress) override {
        // The operation name becomes the entry's sub-type, which is how the log tells this send
        // from the one above.
        RefuseDIRECTSend(Server(), Session(), QStringLiteral("SendHumanReadableViaDIRECT"),
                         PatientSessionID, 0, SendToDIRECTAddress);
    }
};

// Unlike the two services above, this one also answers data operations, so it derives from
// TRecordKindService. The send logs the referral's ID as its key.
class TReferralService final : public TRecordKindService<TReferralSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    void SendSummaryOfCareViaDIRECT(const QString &ReferralID,
                                    const QString &SendToDIRECTAddress) override {
        RefuseDIRECTSend(Server(), Session(), QStringLiteral("SendSummaryOfCareViaDIRECT"),
                         ReferralID, 0, SendToDIRECTAddress);
    }
};

// What the encounter editor asks before it opens: the patient, an open encounter of today,
// the provider to preselect.
class TEncounterService final : public TRecordKindService<TEncounterSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TPatientNameMinDemo> EncounterEditorPatientInfo(qint32 PatientID) override {
        return PatientNameMinDemo(Db(), PatientID);
    }

    // Not signed or partly signed, dated today (dates are day numbers).
    bool EncounterEditorCheckForOpenEnc(qint32 PatientID) override {
        // Date() has no time part, so the range runs from midnight to the next midnight, end
        // excluded. With today at 45000, an encounter at 45000.6 counts and one at 45001.0
        // doesn't.
        const double today = double(Date());
        // One matching row settles the question, so the query stops at the first and only its
        // presence is looked at.
        return LocalSqlRun(Db(),
                           QStringLiteral("SELECT 1 FROM ChEncntr WHERE PatientID = ? AND "
                                          "ENCOUNTERSTATUS IN ('N', 'P') AND ENCOUNTERDATE >= ? "
                                          "AND ENCOUNTERDATE < ? LIMIT 1"),
                           {PatientID, today, today + 1})
            .next();
    }

    // The patient's default provider; -1 for none or an unknown patient.
    qint32 EncounterEditorGetPatientDoctorID(qint32 PatientID) override {
        QSqlQuery row = LocalSqlRun(
            Db(), QStringLiteral("SELECT DoctorID FROM Patients WHERE PatientID = ?"), {PatientID});
        // A NULL DoctorID reads as 0, so a missing patient, a patient without a provider and a
        // stored 0 all take the same way out as -1. A stored 12 comes back as 12.
        const qint32 doctor = row.next() ? row.value(0).toInt() : 0;
        return doctor > 0 ? doctor : -1;
    }

    QString GetEncounterStatus(const QString &EncounterID) override {
        // An unknown encounter gives an empty status, not an error, so callers have to expect one.
        QSqlQuery row = LocalSqlRun(
            Db(), QStringLiteral("SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = ?"),
            {EncounterID});
        return row.next() ? row.value(0).toString() : QString();
    }

private:
    QSqlDatabase Db() const { return Server().Database().Database(); }
};

// The practice's default encounter selection set; changing it needs the edit right of the sets.
class TMailMergeChartsService final : public TRecordKindService<TMailMergeChartsSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    QString GetDefaultEncounterMailMergeCriteriaID() override {
        // The join makes sure the default still names an existing set. If that set has been
        // deleted, the stored ID finds no partner and the answer is empty, just as when no default
        // is set.
        QSqlQuery row = LocalSqlRun(
            Db(), QStringLiteral("SELECT D.ENCMMCRITERIAID FROM CHENCMMDEFAULT D JOIN "
                                 "CHENCMMCRITERIA C ON C.ENCMMCRITERIAID = D.ENCMMCRITERIAID"));
        return row.next() ? row.value(0).toString() : QString();
    }

    // An empty ID clears the default; an unknown one is refused.
    void SetDefaultEncounterMailMergeCriteriaID(const QString &ENCMMCRITERIAID) override {
        // The right is checked before the ID, so a user without it learns nothing about which sets
        // exist.
        if (!GroupPermissions::SessionHolds(Server(), Session(),
                                            QStringLiteral("ENCMMSELECTCRITERIA"), 4, 15))
            throw EZOLTPermissionDenied(
                QStringLiteral("You may not edit records of ENCMMSELECTCRITERIA"));
        // The lookup is skipped for an empty ID, which names no set and would otherwise be refused
        // as unknown.
        if (!ENCMMCRITERIAID.isEmpty() &&
            !LocalSqlRun(Db(),
                         QStringLiteral("SELECT 1 FROM CHENCMMCRITERIA WHERE ENCMMCRITERIAID = ?"),
                         {ENCMMCRITERIAID})
                 .next())
            throw EROException(
                QStringLiteral("Unknown encounter selection set %1").arg(ENCMMCRITERIAID));
        // This is an UPDATE alone, so the row with SETTINGID 1 must already be there; without it
        // the call changes nothing and raises no error.
        LocalSqlRun(Db(),
                    QStringLiteral("UPDATE CHENCMMDEFAULT SET ENCMMCRITERIAID = ? WHERE "
                                   "SETTINGID = 1"),
                    {ENCMMCRITERIAID});
    }

private:
    QSqlDatabase Db() const { return Server().Database().Database(); }
};

// The manager's search table of the allergy quick list.
TDAServerTable AllergyQuickManagerTable() {
    // The source here is a bare table name, not a SELECT. ALLERGYQUICKID is the key, and clients
    // may search the list by the fields given.
    TDAServerTable table;
    table.Name = QStringLiteral("AllergyQuickManager");
    table.Source = QStringLiteral("ChAlrgQk");
    table.KeyFields = {QStringLiteral("ALLERGYQUICKID")};
    table.Fields = {ServerField("ALLERGYQUICKID", TDADataType::datString, 32, true),
                    ServerField("ALLERGYTO", TDADataType::datString, 30),
                    ServerField("ALLERGYTYPE", TDADataType::datString, 1)};
    return table;
}

// The kinds live as long as the server: RegisterRecordKind keeps a reference.
std::deque<TLocalRecordKind> &ChartsKinds() {
    // A deque, because emplace_back leaves its existing elements where they are. In a vector,
    // growing could move them and break the references the server holds. Nothing is ever removed,
    // and each registration adds an entry of its own.
    static std::deque<TLocalRecordKind> kinds;
    return kinds;
}

// A data service: its own operations from TService, the data ones from its tables.
template <class TService>
void ServeData(TLocalServer &server, const char *serviceName,
               std::vector<TDAServerTable> tables = {}) {
    // Shared between this function and the kind, which keeps the schema alive after the function
    // returns.
    auto schema = std::make_shared<TDAServiceSchema>();
    schema->ServiceName = QLatin1String(serviceName);
    schema->Tables = std::move(tables);
    // The kind is created in its lasting place first and filled there, so that the reference
    // registered below is not one to a local object.
    TLocalRecordKind &kind = ChartsKinds().emplace_back();
    // The service name doubles as the data ID, and no permission key is set here. A service that
    // needs its own key or guarded table has to build its kind itself.
    kind.DataID = schema->ServiceName;
    kind.Schema = schema;
    // Comes last, when the kind is complete, as the server keeps a reference to it from here on.
    RegisterRecordKind(server, kind, RecordKindServiceFactory<TService>());
}
// For services without operations of their own to write: TRecordKindService is put on top of the
// given implementation to add the data operations.
template <class TImpl>
void ServeDataDefault(TLocalServer &server, const char *serviceName,
                      std::vector<TDAServerTable> tables = {}) {
    ServeData<TRecordKindService<TImpl>>(server, serviceName, std::move(tables));
}

// The factory captures the server by reference, so the server must outlive its registration. The
// service itself is made when the factory is called, for the session passed in.
template <class TService> void ServePlain(TLocalServer &server, const char *serviceName) {
    server.RegisterService(QLatin1String(serviceName), [&server](TROServerSession &session) {
        return TInterfacePtr<IInterface>(NewInterfaced<TService>(server, session));
    });
}
// These implementations take no constructor arguments, so the factory ignores the session and they
// can reach neither it nor the server.
template <class TImpl> void ServePlainDefault(TLocalServer &server, const char *serviceName) {
    server.RegisterService(QLatin1String(serviceName), [](TROServerSession &) {
        return TInterfacePtr<IInterface>(NewInterfaced<TImpl>());
    });
}

} // namespace

// The service names are what clients ask for and must stay as they are. Which helper is used
// decides what a service can do: the ServeData ones answer data requests, the ServePlain ones only
// their own operations.
void RegisterChartsServices(TLocalServer &server) {
    // One call covers the invokers of the whole library, so a service added below from the same
    // library needs no further one.
    server.Dispatcher().RegisterInvokers(KVSvrCharts_Invokers());
    ServeDataDefault<TReadGraphSvc_DefaultImpl>(server, "ReadGraphSvc");
    ServeDataDefault<TDrugSvc_DefaultImpl>(server, "DrugSvc");
    ServeDataDefault<TLabOrderSvc_DefaultImpl>(server, "LabOrderSvc");
    // Passed to ServeData directly, because TEncounterService already derives from
    // TRecordKindService; ServeDataDefault would wrap it a second time.
    ServeData<TEncounterService>(server, "EncounterSvc");
    ServeDataDefault<TFlowsheetSvc_DefaultImpl>(server, "FlowsheetSvc");
    // The one service here registered with a table; the others pass none and have an empty schema.
    ServeDataDefault<TAllergyQuickSvc_DefaultImpl>(server, "AllergyQuickSvc",
                                                   {AllergyQuickManagerTable()});
    ServePlainDefault<TReportsChartsSvc_DefaultImpl>(server, "ReportsChartsSvc");
    ServeDataDefault<THealthMaintenanceSvc_DefaultImpl>(server, "HealthMaintenanceSvc");
    ServeDataDefault<TImageTemplateSvc_DefaultImpl>(server, "ImageTemplateSvc");
    ServeDataDefault<TVaccineSvc_DefaultImpl>(server, "VaccineSvc");
    ServeDataDefault<TPregnanciesSvc_DefaultImpl>(server, "PregnanciesSvc");
    ServeDataDefault<TPatientEducationSvc_DefaultImpl>(server, "PatientEducationSvc");
    ServeDataDefault<TVitalGroupSvc_DefaultImpl>(server, "VitalGroupSvc");
    ServeDataDefault<TReadDefinitionSvc_DefaultImpl>(server, "ReadDefinitionSvc");
    ServeDataDefault<TLabSvc_DefaultImpl>(server, "LabSvc");
    ServeDataDefault<TVitalsSvc_DefaultImpl>(server, "VitalsSvc");
    ServeDataDefault<TRadiologySvc_DefaultImpl>(server, "RadiologySvc");
    ServeDataDefault<TRadiologyOrderSvc_DefaultImpl>(server, "RadiologyOrderSvc");
    // This and the next need the server and session for their log entries, hence ServePlain and
    // not ServePlainDefault.
    ServePlain<THealthInfoExchangeService>(server, "HealthInfoExchangeSvc");
    ServePlain<TWebConnectorChartsService>(server, "WebConnectorChartsSvc");
    ServeDataDefault<TProblemSvc_DefaultImpl>(server, "ProblemSvc");
    ServeDataDefault<TMedicationSvc_DefaultImpl>(server, "MedicationSvc");
    ServePlainDefault<TDrugCheckSvc_DefaultImpl>(server, "DrugCheckSvc");
    ServeDataDefault<TRecordsRequestSvc_DefaultImpl>(server, "RecordsRequestSvc");
    ServeDataDefault<TLabResultSvc_DefaultImpl>(server, "LabResultSvc");
    ServeDataDefault<TDrugFormularySvc_DefaultImpl>(server, "DrugFormularySvc");
    ServePlainDefault<TSyndromicSurveillanceSvc_DefaultImpl>(server, "SyndromicSurveillanceSvc");
    ServeDataDefault<TTemplateSvc_DefaultImpl>(server, "TemplateSvc");
    ServePlainDefault<TPrescriptionSvc_DefaultImpl>(server, "PrescriptionSvc");
    ServeData<TMailMergeChartsService>(server, "MailMergeChartsSvc");
    ServeDataDefault<TMedicationHistorySvc_DefaultImpl>(server, "MedicationHistorySvc");
    ServeDataDefault<TPrescriptionBenefitsSvc_DefaultImpl>(server, "PrescriptionBenefitsSvc");
    ServePlainDefault<TFormularySvc_DefaultImpl>(server, "FormularySvc");
    ServeDataDefault<TRefillSvc_DefaultImpl>(server, "RefillSvc");
    // No operations of their own: the data ones are all they answer.
    ServeDataDefault<TAmendmentSvc_ServiceImpl>(server, "AmendmentSvc");
    ServeDataDefault<TFamilyHealthHistorySvc_DefaultImpl>(server, "FamilyHealthHistorySvc");
    ServePlainDefault<TCQMSvc_DefaultImpl>(server, "CQMSvc");
    ServeData<TReferralService>(server, "ReferralSvc");
    ServeDataDefault<TAllergySvc_DefaultImpl>(server, "AllergySvc");
    ServeDataDefault<TVaccinationSvc_ServiceImpl>(server, "VaccinationSvc");
    // Enters the library in the server's plug-in list under its ID, apart from the services
    // registered above.
    LocalServerPlugIns().AddToList(QLatin1String(ChartsLibraryPlugInID),
                                   QStringLiteral("KVSvrCharts"));
}
