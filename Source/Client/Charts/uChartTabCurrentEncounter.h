#pragma once

#include "uEncounterPlan.h"
#include "uPatientInclude.h"

#include "uZOLTDBForm.h"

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
class QTabWidget;
class QTextEdit;
class TClientDataSet;
class TfrmEncounterNoteEngine;
class TMemDataSet;
class TTemplateBrokerInfo;
class TZOLTFormHandler;

// The one-shot regeneration timer of the note editor; tests fire their own.
class TEncounterNoteTimer {
public:
    virtual ~TEncounterNoteTimer() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
    std::function<void()> OnTimer;
};

// One template broker behind the template pop-up menu.
struct TTemplateBroker {
    QString TBID;
    QString TBType;
    QString TBLabel;
};

// The current encounter's note, written in three editable areas (History, Exam and Plan) of
// button panels; every change to a section regenerates the affected area shortly afterwards.
class TfrmChartTabCurrentEncounter : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmChartTabCurrentEncounter, TfrmZOLTDBForm)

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
    QLineEdit *edtChiefComplaint = nullptr;
    QMenu *pmTemplates = nullptr;
    TfrmEncounterPlan *FNewPlan = nullptr;
    // Toolbar actions, by caption.
    QList<QAction *> ToolbarActions;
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

// The template broker manager in select mode, which the clinical templates bring: it calls
// Selected with the chosen broker. Empty: a stand-in says so.
void SetTemplateBrokerSearchOpener(
    std::function<void(QWidget *Parent, std::function<void(const QString &)> Selected)> Opener);

// Opens a note editor for the encounter (the encounter editor's opener).
void OpenEncounterNoteEditor(const QString &EncounterID, const PatientPassRec &Patient,
                             QWidget *ParentForm);
