#pragma once

#include "KVLibGlobal.h"
#include "uReportOptionsFastReportServerSideMain.h"

#include <QString>

class QLabel;

// The verification report of one sent fax: no criteria of its own.
class KVLIB_EXPORT TfrmFaxTransmissionVerificationOptions
    : public TfrmReportOptionsFastReportServerSideMain {
    Q_OBJECT
    KV_CLASS(TfrmFaxTransmissionVerificationOptions, TfrmReportOptionsFastReportServerSideMain)

public:
    explicit TfrmFaxTransmissionVerificationOptions(TComponent *AOwner);
    ~TfrmFaxTransmissionVerificationOptions() override;

    // The window for the fax CommunicationID, shown.
    void Open(const QString &CommunicationID);
    void GetReportFromServer(QString &FileID) override;

    QLabel *lblNoOptions = nullptr;

private:
    QString FCommunicationID;
};
