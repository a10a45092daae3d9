#pragma once

#include "uChartSectionActions.h"

#include "uZOLTDBForm.h"
#include "uZOLTSearchInclude.h"

#include "RTL/Interfaces.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class IZOLTObjMan;
class QAction;
class QLabel;
class QMenu;
class QTextEdit;
class TClientDataSet;
class TTemplateBrokerInfo;
class TZOLTAbstractQuery;
class TZOLTFormHandler;

// One kind of a patient's own history (family, social, medical): its entries, the patient's
// sections of that bridge type, rendered as a note with panels to add, edit, move and delete.
class TfrmHistorySubform : public TfrmZOLTDBForm,
                           public IZOLTSearchSelectResult,
                           public IZOLTSearchCheckValidity {
    Q_OBJECT
    KV_CLASS(TfrmHistorySubform, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, IZOLTSearchSelectResult, IZOLTSearchCheckValidity)

public:
    explicit TfrmHistorySubform(TComponent *AOwner);
    ~TfrmHistorySubform() override;

    void Init(std::int32_t PatientID, const QString &BridgeType, TZOLTFormHandler *FormHandler,
              const QString &Caption, const QString &TemplateBrokerClass);
    void LoadHistory();
    // The open dataset's rows, read-only and without panels, into rvwMain.
    void GenerateReadOnlyText(std::int32_t PatientID);

    // The panels' actions: a header's (1 template, 2 free text) and an element's (1 up, 2 down,
    // 3 delete, 4 edit, 5 insert by template, 6 by free text).
    void HeaderClick(int ButtonTag, int PanelTag);
    void ElementClick(int ButtonTag, int PanelTag);
    void BuildTemplatePopup();
    // The broker chosen in "Search All Elements"; drop-in brokers are ignored.
    void SearchAllElementsSelected(const QString &TemplateBrokerID);

    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // IZOLTSearchSelectResult, IZOLTSearchCheckValidity
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    void ZOLTSearchCheckValidity(TForm *, bool &Valid) override { Valid = true; }

    void SetGenNoteTimer(std::unique_ptr<TEncounterNoteTimer> Timer);
    TEncounterNoteTimer *GenNoteTimer() const { return tmrGenNote.get(); }
    void SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan);
    const QString &BridgeType() const { return FBridgeType; }
    std::int32_t PatientID() const { return FPatientID; }
    int InsertOrder() const { return FInsOrd; }
    // How often the note was rendered, for the timer's callers.
    int RenderCount() const { return FRenderCount; }

    QLabel *lblHeader = nullptr;
    QTextEdit *rvwMain = nullptr;
    TZOLTAbstractQuery *qryChBridge = nullptr;
    TClientDataSet *cdsChBridge = nullptr;
    QMenu *popHistoryActions = nullptr;

private:
    void Render(bool ReadOnly);
    void OpenFreeText();
    void TemplateBrokerClicked(int Index);

    TZOLTFormHandler *FCentralFormHandler = nullptr;
    std::int32_t FPatientID = 0;
    QString FTemplateBrokerClass;
    QString FBridgeType;
    QString FLastClass;
    int FInsOrd = 0;
    QList<TTemplateBrokerInfo *> FItems;
    std::vector<TTemplateBroker> FTemplateBrokers;
    std::unique_ptr<TEncounterNoteTimer> tmrGenNote;
    TInterfacePtr<IZOLTObjMan> FObjMan;
    // What the broker manager chose, forwarded while this form lives.
    TInterfacePtr<IZOLTSearchSelectResult> FSelectReceiver;
    int FRenderCount = 0;
};

// The family history, with the family health history editor of its patient.
class TfrmFamilyHealthHistorySubform : public TfrmHistorySubform {
    Q_OBJECT
    KV_CLASS(TfrmFamilyHealthHistorySubform, TfrmHistorySubform)

public:
    explicit TfrmFamilyHealthHistorySubform(TComponent *AOwner);
    ~TfrmFamilyHealthHistorySubform() override;

    void EditFamilyHealthHistoryClick();

    QAction *actEditFamilyHealthHistory = nullptr;
};
