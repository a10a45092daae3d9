#pragma once

#include "uChartTabExplorer.h"

#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"

#include <QString>

#include <cstdint>
#include <memory>

class QAction;
class QSplitter;
class QToolBar;
class QWidget;
class TDataSource;
class TdxDBGrid;
class TfraEncounterNoteFrame;
class TMemDataSet;
class TZOLTDataList;
class TZOLTPendingTimerCall;

// The chart's "Problems" tab: every problem the patient ever had, newest onset first, a removed
// one with who removed it, when and why; the note of the encounter a problem came from
// (200 ms after the focus last moved).
class TfrmExploreProblems : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmExploreProblems, TfrmZOLTDBForm)

public:
    explicit TfrmExploreProblems(TComponent *AOwner);
    ~TfrmExploreProblems() override;

    // Loads the patient's problems and logs the chart access against the patient.
    void Init(std::int32_t PatientID);
    void LoadProblems();
    std::int32_t PatientID() const { return FPatientID; }

    void RemoveClick();
    void ShowRemovedClick();
    void PickColumnsClick();
    void EnableGroupingClick();
    void ViewEncounterClick();
    void StartNoteTimer();
    void NoteTimerFired();
    void SetToolbarState();

    QString FocusedProblemID() const;
    // The note call's handle in the timer pool; -1 when none is pending.
    int NoteTimer() const;
    int Loads() const { return FLoads; }

    void FormDestroy(TObject *Sender) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    TMemDataSet *memProblems = nullptr;
    TDataSource *dsrProblems = nullptr;
    TdxDBGrid *grdProblems = nullptr;
    QToolBar *tbrProblems = nullptr;
    QAction *actRemove = nullptr;
    QAction *itmShowRemoved = nullptr;
    QAction *actPickColumns = nullptr;
    QAction *actEnableGrouping = nullptr;
    QAction *itmViewEncounter = nullptr;
    QSplitter *splMain = nullptr;
    QWidget *pnlDetails = nullptr;
    TfraEncounterNoteFrame *fraEncounterNote = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void CalcFields();
    void ApplyShowRemoved();
    bool HasRows() const;
    void RestorePanelHeight();

    std::unique_ptr<TZOLTDataList> FSettings;
    std::unique_ptr<TZOLTPendingTimerCall> FNoteCall;
    std::int32_t FPatientID = 0;
    int FLoads = 0;
    bool FPanelHeightRestored = false;
};

// The object of the chart-explorer item "Problems": owns its window until the panel is freed.
class TChartProblemsWrapper : public TChartsTabWrapper {
public:
    TChartProblemsWrapper();

    void Init(ICentral *) override {}
    void SetPatient(const PatientPassRec &Patient) override;
    bool IsBusy() override { return false; }

    TfrmExploreProblems *Form() const;
};

namespace uExploreProblems {
// The chart-explorer item of the "Problems" group: a new wrapper per tab.
TZOLTPlugInFactoryProc CreatePlugInItem();
} // namespace uExploreProblems
