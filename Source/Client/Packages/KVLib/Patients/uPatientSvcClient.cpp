/*
 * Wraps the "PatientSvc" service: the constructor obtains its interface once, and GetPatientName
 * uses it to turn an ID into a display name.
 */
#include "uPatientSvcClient.h"

#include "uZOLTLib.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TROSvcClientDataModule, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TPatientSvcClient, TROSvcClientDataModule)

TROSvcClientDataModule::TROSvcClientDataModule(TComponent *AOwner, const QString &ServiceName)
    : TZOLTROSvcClientDataModule(AOwner, ServiceName) {}

TROSvcClientDataModule::~TROSvcClientDataModule() = default;

TPatientSvcClient::TPatientSvcClient(TComponent *AOwner)
    : TROSvcClientDataModule(AOwner, QStringLiteral("PatientSvc"))
    , PatientSvc(Svc<IPatientSvc>()) {}

TPatientSvcClient::~TPatientSvcClient() {
    PatientSvc = nullptr;
}

QString TPatientSvcClient::GetPatientName(std::int32_t PatientID) {
    // IDs of 0 or less mean no patient and cost no service call.
    if (PatientID <= 0)
        return QString();
    const std::unique_ptr<TPatientName> Name = PatientSvc->GetPatientName(PatientID);
    if (!Name)
        return QString();
    // Parts refers into the object Name owns, so Name must stay alive until BuildName returns.
    const TPatientSubStructName &Parts = *Name->Name();
    return ZOLTLib::BuildName(Parts.First(), Parts.Middle(), Parts.Last(), Parts.GoBy());
}
