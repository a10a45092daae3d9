#pragma once

#include "uCentralInclude.h"
#include "uPatientInclude.h"

#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTSearchInclude.h"

#include "RTL/Interfaces.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class IZOLTObjMan;
class QAction;
class QMenu;
class QToolBar;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TDataSource;
class TdatDoctorsData;
class TdatOfficeData;
class TdatReferData;
class TdxDBGrid;
class TfraEncounterNoteFrame;
class TfrmEncounterActions;
class TZOLTDataList;
class TZOLTPendingTimerCall;
class TZOLTROSvcClientDataModule;

// The chart's "Encounters" tab: every encounter of the patient, newest first, the focused one's
// note (rendered 300 ms after the focus last moved) and its actions.
class TfrmExploreEncounters : public TfrmZOLTDBForm, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmExploreEncounters, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, IZOLTSearchSelectResult)

public:
    explicit TfrmExploreEncounters(TComponent *AOwner);
    ~TfrmExploreEncounters() override;

    void SetCentral(ICentral *Central) { FCentral = Central; }
    // Loads the patient's encounters when the ID is above 0, and logs the chart access.
    void SetPatient(const PatientPassRec &Patient);
    const PatientPassRec &Patient() const { return FPatient; }

    // 114 and 115: the list again, keeping the focused encounter.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // "Encounter" data changes of this patient, or of no patient named.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;
    void FormActivate(TObject *Sender) override;

    // The chosen mail merge runs in a new execute window for the focused encounter.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    void RefreshKeepPosition();
    // Replaces a pending note timer by a new one.
    void StartNoteTimer();
    // What the timer does: the focused encounter's note, the buttons, the actions panel.
    void NoteTimerFired();
    void UpdateButtons();

    void AddClick();
    void EditClick();
    void PrintClick();
    void FaxClick();
    void DiscardClick();
    void SignClick();
    void AddAddendumClick();
    void BillingReportClick();
    void MergeClick();
    void GenerateClinicalSummaryClick();
    void SyndromicClick(bool Admit);

    // The focused row's status and key; empty without rows.
    QString FocusedStatus() const;
    QString FocusedEncounterID() const;
    // The note timer's handle in the timer pool; -1 when none is pending.
    int NoteTimer() const;
    int Loads() const { return FLoads; }

    TDAMemDataTable *tblExploreEncounters = nullptr;
    TDataSource *dsrExploreEncounters = nullptr;
    TdxDBGrid *grdEncounters = nullptr;
    TfraEncounterNoteFrame *fraEncounterNote = nullptr;
    TfrmEncounterActions *frmActions = nullptr;
    QWidget *pnlTasks = nullptr;
    QToolBar *tbrEncounters = nullptr;
    QMenu *popMain = nullptr;
    QAction *actAdd = nullptr;
    QAction *actEdit = nullptr;
    QAction *actPrint = nullptr;
    QAction *actFax = nullptr;
    QAction *actRefresh = nullptr;
    QAction *actDiscard = nullptr;
    QAction *actSign = nullptr;
    QAction *actAddAddendum = nullptr;
    QAction *actBillingReport = nullptr;
    QAction *actMerge = nullptr;
    QAction *actPickColumns = nullptr;
    QAction *actGrouping = nullptr;
    QAction *actSyndromicAdmit = nullptr;
    QAction *actSyndromicDischarge = nullptr;
    QAction *actClinicalSummary = nullptr;

    // The syndromic-surveillance save dialog; tests answer it.
    static void SetSyndromicFileChooser(std::function<QString()> Chooser);

private:
    void LoadEncounters();
    void ChangeNode();
    void AttachNodeChange(bool Attach);
    void StopNoteTimer();
    bool UserMayUnsign() const;
    void CalcFields();

    ICentral *FCentral = nullptr;
    PatientPassRec FPatient;
    std::unique_ptr<TZOLTPendingTimerCall> FNoteCall;
    // The template chooser holds this form as its caller while it is open.
    QPointer<TForm> FMergeManager;
    int FLoads = 0;
    TZOLTROSvcClientDataModule *FService = nullptr;
    TDARemoteDataAdapter *FAdapter = nullptr;
    TdatReferData *FReferData = nullptr;
    TdatDoctorsData *FDoctorsData = nullptr;
    TdatOfficeData *FOfficeData = nullptr;
    TInterfacePtr<IZOLTObjMan> FObjMan;
    std::unique_ptr<TZOLTDataList> FSettings;
};

// The object of the chart-explorer item "Encounters": owns its window until the panel is freed.
class TChartEncountersWrapper : public TZOLTInterfacedObject,
                                public ICentralPlugInIntf,
                                public IZOLTPlugInItemPanelIntf,
                                public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, ICentralPlugInIntf, IZOLTPlugInItemPanelIntf,
                  IZOLTPlugInItemIntf)

public:
    TChartEncountersWrapper();
    ~TChartEncountersWrapper() override;

    void Prepare(QWidget *Parent) override;
    QWidget *GetWinControl() override;
    void FreePanel() override;
    void Init(ICentral *Central) override;
    void SetPatient(const PatientPassRec &Patient) override;
    void CentralKeyDown(TObject *, int &, Qt::KeyboardModifiers) override {}
    bool IsBusy() override { return false; }

    TfrmExploreEncounters *Form() const { return FForm; }

private:
    QPointer<TfrmExploreEncounters> FForm;
};

TZOLTPlugInFactoryProc ChartEncountersFactory();
