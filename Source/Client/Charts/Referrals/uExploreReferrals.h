#pragma once

#include "uChartTabExplorer.h"
#include "uCentralInclude.h"
#include "uPatientInclude.h"

#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolBar;
class TDataSource;
class TdatDoctorsData;
class TdatOfficeData;
class TdxDBGrid;
class TfraEncounterNoteFrame;
class TMemDataSet;
class IReferralSvc;
class TReferralSvcClient;
class TZOLTPendingTimerCall;

// The chart's "Referrals" tab: every referral of the patient across the encounters, newest
// encounter first, the note of the encounter it was made in (200 ms after the focus last
// moved), and its summary of care saved or sent.
class TfrmExploreReferrals : public TfrmZOLTDBForm {
    KV_CLASS(TfrmExploreReferrals, TfrmZOLTDBForm)

public:
    explicit TfrmExploreReferrals(TComponent *AOwner);
    ~TfrmExploreReferrals() override;

    // Loads the patient's referrals and logs the chart access against the patient.
    void Init(std::int32_t PatientID);
    std::int32_t PatientID() const { return FPatientID; }

    // A row change: replaces a pending note call by a new one.
    void StartNoteTimer();
    void NoteTimerFired();
    void SetToolbarState();

    void EditClick();
    void GroupingClick();
    void SaveCCDAClick();
    void SendCCDAClick();

    // The focused row's keys; empty without rows.
    QString FocusedReferralID() const;
    QString FocusedEncounterID() const;
    // The note call's handle in the timer pool; -1 when none is pending.
    int NoteTimer() const;

    // The save dialog (empty: cancelled) and the address box (false: cancelled); tests answer.
    static void SetCCDAFileChooser(std::function<QString(QWidget *Parent)> Chooser);
    static void SetDIRECTAddressAsker(std::function<bool(QWidget *Parent, QString &)> Asker);
    // Whether Address has the form local@domain, the domain of dotted labels.
    static bool IsDIRECTAddress(const QString &Address);
    // The referral service the actions call; none: the session's.
    void SetReferralSvc(TInterfacePtr<IReferralSvc> Svc);

    TMemDataSet *memReferrals = nullptr;
    TDataSource *dsrReferrals = nullptr;
    TdxDBGrid *grdReferrals = nullptr;
    TfraEncounterNoteFrame *fraEncounterNote = nullptr;
    QToolBar *tbrReferrals = nullptr;
    QMenu *mnuTransitionOfCare = nullptr;
    QAction *actEdit = nullptr;
    QAction *actGrouping = nullptr;
    QAction *actTransitionOfCare = nullptr;
    QAction *actSaveCCDA = nullptr;
    QAction *actSendCCDA = nullptr;

private:
    void LoadReferrals();
    void CalcFields();
    bool HasRows() const;
    TInterfacePtr<IReferralSvc> Svc() const;

    TReferralSvcClient *FClient = nullptr;
    TInterfacePtr<IReferralSvc> FSvc;
    TdatDoctorsData *FDoctorsData = nullptr;
    TdatOfficeData *FOfficeData = nullptr;
    std::unique_ptr<TZOLTPendingTimerCall> FNoteCall;
    std::int32_t FPatientID = 0;
};

// The object of the chart-explorer item "Referrals": owns its window until the panel is freed.
class TChartReferralsWrapper : public TChartsTabWrapper {
public:
    TChartReferralsWrapper();

    void Init(ICentral *) override {}
    void SetPatient(const PatientPassRec &Patient) override;
    bool IsBusy() override { return false; }

    TfrmExploreReferrals *Form() const;
};

namespace uExploreReferrals {
// The factory of the chart-explorer item: a new wrapper per tab.
TZOLTPlugInFactoryProc CreatePlugInItem();
} // namespace uExploreReferrals
