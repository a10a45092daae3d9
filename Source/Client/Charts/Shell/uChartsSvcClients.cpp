/*
 * Gives each server service a client class that passes the service's name to the base constructor
 * and gets the typed interface from the base. Most do so on every accessor call, while the reports
 * client fetches it once and holds it for its lifetime. The syndromic surveillance client also
 * saves messages: its two public save methods differ only in the server call they hand to
 * SaveToFile, which asks for the name, fetches the text and writes it.
 */
#include "uChartsSvcClients.h"

#include "KVSvrCharts_Intf.h"

#include "RTL/SysUtils.h"

#include <QFileDialog>
#include <QSaveFile>

KV_DEFINE_CLASS(TDrugCheckSvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TEncounterSvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TLabOrderSvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TMailMergeChartsSvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TReportsChartSvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TSyndromicSurveillanceSvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TReferralSvcClient, TZOLTROSvcClientDataModule)

TDrugCheckSvcClient::TDrugCheckSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("DrugCheckSvc")) {}

TDrugCheckSvcClient::~TDrugCheckSvcClient() = default;

TInterfacePtr<IDrugCheckSvc> TDrugCheckSvcClient::Svc() const {
    // The base class must be named here: this class's own Svc hides the base template of the same
    // name. The same holds in the other clients whose accessor is called Svc.
    return TZOLTROSvcClientDataModule::Svc<IDrugCheckSvc>();
}

TEncounterSvcClient::TEncounterSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("EncounterSvc")) {}

TEncounterSvcClient::~TEncounterSvcClient() = default;

TInterfacePtr<IEncounterSvc> TEncounterSvcClient::EncounterSvc() const {
    return TZOLTROSvcClientDataModule::Svc<IEncounterSvc>();
}

TMailMergeChartsSvcClient::TMailMergeChartsSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("MailMergeChartsSvc")) {}

TMailMergeChartsSvcClient::~TMailMergeChartsSvcClient() = default;

TInterfacePtr<IMailMergeChartsSvc> TMailMergeChartsSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<IMailMergeChartsSvc>();
}

QString TMailMergeChartsSvcClient::GetDefaultEncounterMailMergeCriteriaID() const {
    // Makes a server call each time; the result is not cached.
    return Svc()->GetDefaultEncounterMailMergeCriteriaID();
}

TLabOrderSvcClient::TLabOrderSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("LabOrderSvc")) {}

TLabOrderSvcClient::~TLabOrderSvcClient() = default;

TInterfacePtr<ILabOrderSvc> TLabOrderSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<ILabOrderSvc>();
}

// The base is constructed before the member, so the service name is already set when the interface
// is requested.
TReportsChartSvcClient::TReportsChartSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("ReportsChartsSvc"))
    , ReportsChartSvc(TZOLTROSvcClientDataModule::Svc<IReportsChartsSvc>()) {}

TReportsChartSvcClient::~TReportsChartSvcClient() {
    ReportsChartSvc.reset();
}

TReferralSvcClient::TReferralSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("ReferralSvc")) {}

TReferralSvcClient::~TReferralSvcClient() = default;

TInterfacePtr<IReferralSvc> TReferralSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<IReferralSvc>();
}

TSyndromicSurveillanceSvcClient::TSyndromicSurveillanceSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("SyndromicSurveillanceSvc")) {
    // Set as a replaceable function, so a caller can supply the file name without showing a
    // dialog.
    OnChooseFileName = [] {
        return QFileDialog::getSaveFileName(nullptr, QStringLiteral("Save HL7 Message"), QString(),
                                            QStringLiteral("HL7 Files (*.hl7);;All Files (*)"));
    };
}

TSyndromicSurveillanceSvcClient::~TSyndromicSurveillanceSvcClient() = default;

TInterfacePtr<ISyndromicSurveillanceSvc> TSyndromicSurveillanceSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<ISyndromicSurveillanceSvc>();
}

bool TSyndromicSurveillanceSvcClient::SaveSyndromicAdmitDataToFile(const QString &EncounterID) {
    // Capturing by reference is enough, since SaveToFile calls the function before it returns and
    // does not keep it.
    return SaveToFile([&] { return Svc()->GenerateAdmitHL7ByEncounterID(EncounterID); });
}

bool TSyndromicSurveillanceSvcClient::SaveSyndromicDischargeDataToFile(const QString &EncounterID) {
    return SaveToFile([&] { return Svc()->GenerateDischargeHL7ByEncounterID(EncounterID); });
}

bool TSyndromicSurveillanceSvcClient::SaveToFile(const std::function<QString()> &Message) {
    // An unset OnChooseFileName counts as a cancel. The server is not asked for a message until a
    // name is known.
    const QString FileName = OnChooseFileName ? OnChooseFileName() : QString();
    if (FileName.isEmpty())
        return false;
    // The message first: a call that raises must not leave an empty or half-written file.
    const QByteArray Data = Message().toUtf8();
    // QSaveFile writes to a temporary file and replaces the target only in commit. If an earlier
    // step fails, the condition stops there, and the destructor discards the temporary file. The
    // size compared is in UTF-8 bytes, not characters: "é" counts as 2.
    QSaveFile File(FileName);
    // Failure to write is reported by exception, so a false result means only that no name was
    // chosen. Passing both values to one arg call keeps a "%2" inside the file name from being
    // replaced.
    if (!File.open(QIODevice::WriteOnly) || File.write(Data) != Data.size() || !File.commit())
        throw Exception(
            QStringLiteral("Could not save the file %1: %2").arg(FileName, File.errorString()));
    return true;
}
