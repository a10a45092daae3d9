/*
 * Requests the verification report of one fax from the core reports service. Open stores the
 * communication ID and runs the inherited Execute; GetReportFromServer sends that ID and hands
 * back the file ID of the report.
 */
#include "uFaxTransmissionVerificationOptions.h"

#include "KVSvrCore_Intf.h"

#include <QLabel>

#include <memory>

KV_DEFINE_CLASS(TfrmFaxTransmissionVerificationOptions, TfrmReportOptionsFastReportServerSideMain)

TfrmFaxTransmissionVerificationOptions::TfrmFaxTransmissionVerificationOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideMain(AOwner) {
    SetCaption(QStringLiteral("Fax Transmission Verification Report"));
    lblNoOptions = new QLabel(QStringLiteral("There are no options for this report."), this);
    lblNoOptions->setObjectName(QStringLiteral("lblNoOptions"));
    lblNoOptions->move(16, 16);
}

TfrmFaxTransmissionVerificationOptions::~TfrmFaxTransmissionVerificationOptions() = default;

void TfrmFaxTransmissionVerificationOptions::Open(const QString &CommunicationID) {
    // Must be stored before Execute, because GetReportFromServer has no parameter for it and reads
    // the field.
    FCommunicationID = CommunicationID;
    Execute(nullptr);
}

void TfrmFaxTransmissionVerificationOptions::GetReportFromServer(QString &FileID) {
    // The options object lives just for this call and is freed on return, also when the call
    // throws.
    auto Options = std::make_unique<TFaxTransmissionVerificationReportOptions>();
    Options->SetCommunicationID(FCommunicationID);
    FileID = ReportsMainSvc->FaxTransmissionVerificationReport(Options.get());
}
