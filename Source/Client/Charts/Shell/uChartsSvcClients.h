#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include <QString>

#include <functional>

class IDrugCheckSvc;
class IEncounterSvc;
class ILabOrderSvc;
class IMailMergeChartsSvc;
class IReferralSvc;
class IReportsChartsSvc;
class ISyndromicSurveillanceSvc;

// The service clients of the EMR server's drug-check, encounter, lab-order and
// syndromic-surveillance services: each binds its service to the session's current connection.
class TDrugCheckSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TDrugCheckSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TDrugCheckSvcClient(TComponent *AOwner = nullptr);
    ~TDrugCheckSvcClient() override;

    TInterfacePtr<IDrugCheckSvc> Svc() const;
};

// The encounter windows' way to the server's encounter service; made per use.
class TEncounterSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TEncounterSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TEncounterSvcClient(TComponent *AOwner = nullptr);
    ~TEncounterSvcClient() override;

    TInterfacePtr<IEncounterSvc> EncounterSvc() const;
};

class TLabOrderSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TLabOrderSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TLabOrderSvcClient(TComponent *AOwner = nullptr);
    ~TLabOrderSvcClient() override;

    TInterfacePtr<ILabOrderSvc> Svc() const;
};

// The chart mail-merge service: the encounter selection sets.
class TMailMergeChartsSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TMailMergeChartsSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TMailMergeChartsSvcClient(TComponent *AOwner = nullptr);
    ~TMailMergeChartsSvcClient() override;

    TInterfacePtr<IMailMergeChartsSvc> Svc() const;
    // The default encounter selection set; empty when none.
    QString GetDefaultEncounterMailMergeCriteriaID() const;
};

// The chart reports service, for a report asked for outside a report-options window.
class TReportsChartSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TReportsChartSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TReportsChartSvcClient(TComponent *AOwner = nullptr);
    ~TReportsChartSvcClient() override;

    // Bound on creation, released on destruction.
    TInterfacePtr<IReportsChartsSvc> ReportsChartSvc;
};

// The referral service: a referral's summary of care, generated and sent by the server.
class TReferralSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TReferralSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TReferralSvcClient(TComponent *AOwner = nullptr);
    ~TReferralSvcClient() override;

    TInterfacePtr<IReferralSvc> Svc() const;
};

class TSyndromicSurveillanceSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TSyndromicSurveillanceSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TSyndromicSurveillanceSvcClient(TComponent *AOwner = nullptr);
    ~TSyndromicSurveillanceSvcClient() override;

    TInterfacePtr<ISyndromicSurveillanceSvc> Svc() const;

    // Ask for a file name and, on OK, save the encounter's HL7 admit (discharge) message that
    // the server makes to it. A failed call leaves no file behind, and an existing file as it
    // was. False when the user cancelled.
    bool SaveSyndromicAdmitDataToFile(const QString &EncounterID);
    bool SaveSyndromicDischargeDataToFile(const QString &EncounterID);

    // The save dialog; answers an empty name for cancel.
    std::function<QString()> OnChooseFileName;

private:
    bool SaveToFile(const std::function<QString()> &Message);
};
