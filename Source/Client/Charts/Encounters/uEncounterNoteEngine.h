#pragma once

#include "uZOLTForm.h"

#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class IZOLTObjMan;
#include <QStringList>
class TDataSet;
class TdatDiagnosisData;
class TdatEncounterData;
class TdatMedicationData;
class TdatOfficeData;
class TdatProcedureData;
class TZOLTAbstractQuery;
class Variant;
class TRVDocumentBuilder;

// One rendered section of a note, so that a click on its label or panel finds it again. The
// templates subsystem's broker information grows from this.
class TTemplateBrokerInfo {
public:
    QString BridgeID;
};

// The patient-education lookups (uPatientEducationData), created and owned by the note engine.
class TdatPatientEducationData;

// The click handler of the note's panels: the button's tag and the panel's.
using TEncNoteNavAction = std::function<void(int ButtonTag, int PanelTag)>;

// What one pass of RenderBrokers hands to the rendering of each section.
class TEncRenderData {
public:
    QString EncounterID;
    QString BridgeID;
    int PatientID = 0;
    int DoctorID = 0;
    TDateTime EncounterDate;
    QString TemplateBrokerType;
    QString TemplateBrokerLabel;
    TRVDocumentBuilder *RichView = nullptr;
    QList<TTemplateBrokerInfo *> *Items = nullptr;
    int NewTag = 0;
    TEncNoteNavAction NavAction;
    const QStringList *ShowList = nullptr;
};

// Turns an encounter kept in the chart tables into its note. Never shown: it owns the lookups
// of one rendering; callers make one per rendering.
class TfrmEncounterNoteEngine : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmEncounterNoteEngine, TfrmZOLTForm)

public:
    // TemplateRenderOnly: no lookups, RenderUserValues only.
    TfrmEncounterNoteEngine(TComponent *AOwner, bool TemplateRenderOnly = false);
    ~TfrmEncounterNoteEngine() override;

    // Appends the note of one encounter. A signed one shows the copy stored at signing (unless
    // a ShowList asks for parts) and its addenda.
    void BuildEncounterNode(const QString &EncounterID, TRVDocumentBuilder &RichView, bool ReadOnly,
                            QList<TTemplateBrokerInfo *> *Items, const TEncNoteNavAction &NavAction,
                            const QStringList *ShowList);
    // The sections of dsBrokers (ChBridge rows) from its current row on.
    void RenderBrokers(const QString &EncounterID, int PatientID, int DoctorID,
                       TDateTime EncounterDate, TDataSet &dsBrokers, TRVDocumentBuilder &RichView,
                       bool ReadOnly, QList<TTemplateBrokerInfo *> *Items,
                       const TEncNoteNavAction &NavAction, const TEncNoteNavAction &NewAction,
                       int SeedOrdID, const QStringList *ShowList);
    void RenderBroker(TEncRenderData &Data);
    void AppendAddendum(const QString &EncounterID, TRVDocumentBuilder &RichView);

    // Writes the ChTmpVal-shaped rows of Values, from its current row to its end, as
    // sentences into Data.RichView.
    void RenderUserValues(TEncRenderData &Data, TDataSet &Values);

    // Tests hand in their own object manager.
    void SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan);

    class TItem;

private:
    void RenderHeader(TDataSet &Encounter, TRVDocumentBuilder &View);
    void RenderAssessment(TEncRenderData &Data);
    void RenderFreeText(TEncRenderData &Data);
    void RenderPicture(TEncRenderData &Data);
    void RenderFamilyHistory(TEncRenderData &Data);
    void RenderPlan(TEncRenderData &Data);
    void RenderPlanOrders(TEncRenderData &Data);
    void RenderPlanMeds(TEncRenderData &Data);
    void RenderPlanLabs(TEncRenderData &Data);
    void RenderPlanVaccinations(TEncRenderData &Data);
    void RenderPlanRadiology(TEncRenderData &Data);
    void RenderPlanReferrals(TEncRenderData &Data);
    void RenderPlanEducation(TEncRenderData &Data);
    void RenderPlanFollowUps(TEncRenderData &Data);
    // A fresh query over SQL with the encounter's (or patient's) key bound, opened.
    TZOLTAbstractQuery &Reopen(TZOLTAbstractQuery *&Query, const QString &SQL, const QString &Param,
                               const Variant &Value);
    // The part's rows, its empty paragraph and heading written; null when it has none.
    TZOLTAbstractQuery *OpenPlanPart(TEncRenderData &Data, const QString &SQL,
                                     const QString &Heading);
    QByteArray LoadObject(const QString &ObjManID, int &DataType);

    // The plain text stored under ObjManID; empty when missing or of another kind.
    QString LoadPlainTextObject(const QString &ObjManID);
    void LinkValueTree(const std::vector<TItem *> &Items, std::vector<TItem *> &Roots);
    void BuildItemGrammar(TItem &Item);
    void OutputUserItems(TRVDocumentBuilder &View, TItem &Item, bool First, bool Last,
                         bool Logging);

    bool FTemplateRenderOnly;
    bool FReadOnly = true;
    TdatDiagnosisData *FDiagnosisData = nullptr;
    TdatOfficeData *FOfficeData = nullptr;
    TdatPatientEducationData *FPatientEducationData = nullptr;
    TdatProcedureData *FProcedureData = nullptr;
    TdatMedicationData *FMedicationData = nullptr;
    TdatEncounterData *FEncounterData = nullptr;
    TZOLTAbstractQuery *FQuery = nullptr;
    TInterfacePtr<IZOLTObjMan> FObjMan;
};
