#pragma once

#include "uChartSectionActions.h"
#include "uEncounterPlan.h"
#include "uPatientInclude.h"

#include "uZOLTDBForm.h"
#include "uZOLTSearchInclude.h"

#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class IZOLTObjMan;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabWidget;
class QTextEdit;
class QToolButton;
class TfrmEncounterActions;
class TZOLTButtonEdit;
class TClientDataSet;
class TfrmEncounterNoteEngine;
class TMemDataSet;
class TTemplateBrokerInfo;
class TZOLTFormHandler;

// The current encounter's note, written in three editable areas (History, Exam and Plan) of
// button panels; every change to a section regenerates the affected area shortly afterwards.
// It receives what the broker manager ("Search All Elements") and the mail-merge manager
// ("Merge") select.
class TfrmChartTabCurrentEncounter : public TfrmZOLTDBForm, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmChartTabCurrentEncounter, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, IZOLTSearchSelectResult)

public:
    explicit TfrmChartTabCurrentEncounter(TComponent *AOwner);
    ~TfrmChartTabCurrentEncounter() override;

    void Init(const PatientPassRec &Patient, const QString &EncounterID,
              TZOLTFormHandler *AFormHandler, QWidget *ParentForm);
    // Only another ID loads; an empty one hides the work area.
    void LoadEncounter(const QString &EncounterID);
    // The area of the class ("HPI", "EXM", "PLN"), all three when empty.
    void GenerateNote(const QString &Class);
    // Consecutive ORDERIDs from (Base div 1000) x 1000 + 1, leaving Insert free (-1: none).
    void RenumberBrokers(const QString &Class, int Base, int Insert);

    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    void HistoryNavAction(int ButtonTag, int PanelTag);
    void HistoryNewAction(int ButtonTag, int PanelTag);
    void ExamNavAction(int ButtonTag, int PanelTag);
    void ExamNewAction(int ButtonTag, int PanelTag);
    void PlanNavAction(int ButtonTag, int PanelTag);
    void PlanNewAction(int ButtonTag, int PanelTag);
    void AllNavAction(const QString &Class, QList<TTemplateBrokerInfo *> &Items, int ButtonTag,
                      int PanelTag);
    void AllNewAction(const QString &Class, int ButtonTag, int PanelTag);
    // The pop-up of the class's brokers, "Search All Elements" and "Add Free Text".
    void BuildTemplatePopup(const QString &Class);
    // The broker chosen in "Search All Elements"; drop-in brokers are ignored.
    void SearchAllElementsSelected(const QString &TemplateBrokerID);
    // The merge chosen in "Merge": a new execute window with the patient, the encounter and
    // its referring provider.
    void MergeSelected(const QString &MailMergeID, const QString &MailMergeName);

    // IZOLTSearchSelectResult: the broker manager's or the mail-merge manager's choice.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    const QString &EncounterID() const { return FEncounterID; }
    // A signed or discarded encounter: no panels, no changes.
    bool NoteReadOnly() const { return FNoteReadOnly; }
    void SetGenNoteTimer(std::unique_ptr<TEncounterNoteTimer> Timer);
    TEncounterNoteTimer *GenNoteTimer() const { return FTimer.get(); }
    void SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan);
    // Stores a whole-document encounter's document back, when changed and not signed.
    void StoreDocument();
    // The engine's renderings so far, by area ("HPI", "EXM", "PLN"), for the views' owners.
    const QStringList &Generated() const { return FGenerated; }
    int TemplateBrokerCount() const;

    QTabWidget *pgcMain = nullptr;
    QWidget *pnlWork = nullptr;
    QTextEdit *rvHistory = nullptr;
    QTextEdit *rvExam = nullptr;
    QTextEdit *rvPreview = nullptr;
    TZOLTButtonEdit *edtChiefComplaint = nullptr;
    // The collapsible panels: a click on the caption shows or hides the body.
    QToolButton *capHistoryExam = nullptr;
    QToolButton *capPlan = nullptr;
    QToolButton *capActions = nullptr;
    QWidget *pnlHistoryExam = nullptr;
    QWidget *pnlPlan = nullptr;
    QWidget *pnlActions = nullptr;
    QSplitter *splHistoryExam = nullptr;
    TfrmEncounterActions *FActions = nullptr;
    QMenu *pmTemplates = nullptr;
    TfrmEncounterPlan *FNewPlan = nullptr;
    // Toolbar actions, by caption.
    QList<QAction *> ToolbarActions;
    QAction *ToolbarAction(const QString &Caption) const;
    // The hosting note editor; Close and message 138 close it.
    std::function<void()> OnCloseHost;

private:
    void LoadTemplateBrokers();
    void OpenSections();
    void StartGenNote(const QString &Class);
    void GenNoteTimerFired();
    void MoveSection(const QString &Class, const QString &BridgeID, bool Up);
    void DeleteSection(const QString &Class, const QString &BridgeID);
    void TemplateBrokerClicked(int Index);
    void AddFreeText();
    void OpenFreeTextEditor();
    void PageChanged(int Index);
    void ToolbarClicked(const QString &Caption);
    void OpenNeighbour(const QString &ItemID, const QString &Title, const QString &Data) const;
    // History keeps half of the panel's width.
    void LayOutHistoryExam();
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    bool HasSection(const QString &BridgeID, QString *Class) const;

    QString FEncounterID;
    int FDoctorID = 0;
    int FLocationID = 0;
    int FRefDocID = 0;
    TDateTime FEncounterDate;
    QString FTemplateType;
    QString FDocumentID;
    bool FNoteReadOnly = false;
    PatientPassRec FPatient;
    TfrmEncounterNoteEngine *FEngine = nullptr;
    QList<TTemplateBrokerInfo *> FHistoryItems, FExamItems, FPlanItems;
    std::vector<TTemplateBroker> FTempSelList;
    QString FLastClass;
    int FInsOrd = 0;
    // The areas waiting for the timer; FGenNoteAll: all three.
    QStringList FGenNoteLastClass;
    bool FGenNoteAll = false;
    QWidget *FParentForm = nullptr;
    TZOLTFormHandler *FCentralFormHandler = nullptr;
    TClientDataSet *cdsBrokers = nullptr;
    std::unique_ptr<TMemDataSet> FBrokerList;
    std::unique_ptr<TEncounterNoteTimer> FTimer;
    TInterfacePtr<IZOLTObjMan> FObjMan;
    QStringList FGenerated;
    // Hands the managers' choices over while this form exists.
    TInterfacePtr<IZOLTSearchSelectResult> FSelectReceiver;
};

// The MDI window "Encounter Note Editor" around one current-encounter form.
class TfrmEncounterNoteEditor : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmEncounterNoteEditor, TfrmZOLTDBForm)

public:
    explicit TfrmEncounterNoteEditor(TComponent *AOwner);
    ~TfrmEncounterNoteEditor() override;

    // Needs the "Encounters" edit right, else closes and aborts silently.
    void Edit(const QString &AEncounterID, const PatientPassRec &Patient, QWidget *ParentForm);
    void FormNeedString(int Kind, QString &Text) override;
    void FormClose(TObject *Sender, TCloseAction &Action) override;

    TfrmChartTabCurrentEncounter *frmCurrentEnc = nullptr;
    QLabel *lblPatientInfo = nullptr;
    QString EncounterID;

private:
    PatientPassRec FPatient;
};

// The windows of other subsystems the toolbar opens through the module's neighbour windows
// (uChartsNeighbourWindows), executed with this custom data: "Manage Vitals" the patient ID
// (the vitals manager limited to the patient), "Billing Report" the encounter ID (the billing
// report options), "Read Graphs" the patient ID (the reading-graph preview).
namespace CurrentEncounterNeighbours {
inline constexpr const char *VitalsManager = "TfrmVitalsManager.MiniManage";
inline constexpr const char *BillingReport = "9121360665D348F8B3D2DC2C4CC50BA1";
inline constexpr const char *ReadGraphs = "B4F21BB9BC7743AFAD0455EE6F731848";
} // namespace CurrentEncounterNeighbours

// Opens a note editor for the encounter (the encounter editor's opener).
void OpenEncounterNoteEditor(const QString &EncounterID, const PatientPassRec &Patient,
                             QWidget *ParentForm);
