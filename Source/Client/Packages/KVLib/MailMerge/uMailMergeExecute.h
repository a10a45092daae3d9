#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoice.h"
#include "uZOLTDBForm.h"
#include "uZOLTMailMergeInclude.h"
#include "uZOLTObjectInclude.h"

#include "RTL/Interfaces.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QScrollArea;
class QSplitter;
class QToolBar;
class TfraZOLTObjectFrame;
class TfrmMailMergeCriteriaSelectMailMerge;
class TfrmMailMergeCriteriaUserDefs;
class TZOLTAbstractQuery;
class TZOLTFormHandler;
class TZOLTMailMergePlugInItem;
class TZOLTPlugInConsumerHelper;

// "Mail Merge": runs a template in two steps. Step 1 shows the criteria panels beside a
// read-only preview of the merged document, step 2 lets the user change the document;
// "Finish" opens the finish dialog, which prints (or stores, faxes) once, or once per record of
// a multi-record merge (which has no step 2).
class KVLIB_EXPORT TfrmMailMergeExecuteForm : public TfrmZOLTDBForm,
                                              public IZOLTMailMergeExecuteFormIntf,
                                              public IZOLTObjectEditorCallback {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeExecuteForm, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, IZOLTMailMergeExecuteFormIntf, IZOLTObjectEditorCallback)

public:
    explicit TfrmMailMergeExecuteForm(TComponent *AOwner);
    ~TfrmMailMergeExecuteForm() override;

    // With an ID the chooser sets the template; without one the user is asked to choose.
    void ExecuteMailMerge(const QString &MailMergeID, const QString &MailMergeName,
                          QWidget *ParentForm);
    void SetMailMergeID(const QString &ID);
    QString MailMergeID() const { return FMailMergeID; }
    void NotifyPanelsOfParamsChanged();
    // Not silent: false at the first invalid panel, which shows its message.
    bool CheckPanelsValidity(bool Silent);
    void UserVarsChanged();
    void UpdateFormInfo();
    bool MakeChangesMode() const { return FMakeChangesMode; }
    void NextStep();
    void PreviousStep();
    void Finish();

    // IZOLTMailMergeExecuteFormIntf
    void ParamChanged(TZOLTMailMergeParam *Param) override;
    void RegisterParam(TZOLTMailMergeParam *Param) override;
    bool DoesParamExist(const QString &ParamID, TZOLTMailMergeParam *&Param) override;
    void ExpandChanged() override;
    void CloseExecuteForm() override;
    void RenderMerge() override;
    bool IsMultiMailMerge() override { return FMultiMailMerge; }
    TInterfacePtr<IZOLTPlugInItemMailMergeMultiIterator> MultiIterator() override;
    bool PrintMailMerge(bool ShowPrintOptions) override;
    void GetTiff(TMemoryStream &OutStream) override;
    void GetAllInfo(TMemoryStream &Stream1, TMemoryStream &Stream2, int &ObjTypeID,
                    int &ObjCompID) override;

    // IZOLTObjectEditorCallback
    void GetHeader(TObject *Sender, int CurrPage, int TotalPages, QString &LeftSide,
                   QString &Center, QString &RightSide) override;
    void GetFooter(TObject *Sender, int CurrPage, int TotalPages, QString &LeftSide,
                   QString &Center, QString &RightSide) override;
    void OnModified(TObject *) override {}

    void FormClose(TObject *Sender, TCloseAction &Action) override;

    // The finish dialog's OK: the user is done with the merge, the window closes.
    std::function<void()> OnMergeFinished;
    // The caller's parameters go here before the window shows; owned.
    const std::unique_ptr<TZOLTMailMergeParamList> Params;
    // The criteria panels of the template, in creation order.
    const QList<TInterfacePtr<IZOLTPlugInItemMailMergeCriteriaPanelIntf>> &Panels() const {
        return FPanels;
    }
    const TZOLTMailMergeValueList &Values() const { return *FValues; }
    TZOLTFormHandler *ExecuteFormHandler() const { return FMailMergeExecuteFormHandler.get(); }

    QToolBar *barSteps = nullptr;
    QLabel *lblStep = nullptr;
    QAction *itmPrevious = nullptr;
    QAction *itmNext = nullptr;
    QAction *itmFinish = nullptr;
    QAction *itmCancel = nullptr;
    QSplitter *splMain = nullptr;
    QWidget *pnlLeft = nullptr;
    QScrollArea *sbxCriteria = nullptr;
    QWidget *pnlCriteria = nullptr;
    QFrame *pnlMarker = nullptr;
    QWidget *pnlRight = nullptr;
    TfraZOLTObjectFrame *FObjFrame = nullptr;
    TfrmMailMergeCriteriaSelectMailMerge *FMailMergeSelect = nullptr;
    TfrmMailMergeCriteriaUserDefs *FMailMergeUserDefs = nullptr;
    TZOLTAbstractQuery *qryMailMerge = nullptr;

private:
    void GetCriteriaPanels(const TZOLTMailMergePlugInItem &Item);
    TInterfacePtr<IZOLTMailMergeSupport> MailMergeSupport() const;
    void SetStep(bool MakeChanges);

    std::unique_ptr<TZOLTMailMergeValueList> FValues;
    QList<TInterfacePtr<IZOLTPlugInItemMailMergeCriteriaPanelIntf>> FPanels;
    TInterfacePtr<IZOLTPlugInItemMailMergeCriteriaPanelIntf> FLastPanel;
    TInterfacePtr<IZOLTPlugInItemMailMergeMultiIterator> FMultiIterator;
    std::unique_ptr<TZOLTFormHandler> FMailMergeExecuteFormHandler;
    bool FMultiMailMerge = false;
    bool FMakeChangesMode = false;
    bool FCloseNow = false;
    QString FMailMergeID;
    int FMailMergeType = 0;
    QString FObjManID;
    bool FHasOptions = false;
    QString FOptions;
};

// "Finish Merge": the finish panels of the plug-ins (only those for multi-record merges when
// the merge is one), run on OK; "Done" goes back to the wizard.
class KVLIB_EXPORT TfrmMailMergeExecuteFinish : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeExecuteFinish, TfrmZOLTChoice)

public:
    explicit TfrmMailMergeExecuteFinish(TComponent *AOwner);
    ~TfrmMailMergeExecuteFinish() override;

    void Open(TZOLTMailMergeParamList *AParams, IZOLTMailMergeExecuteFormIntf *AExecFormIntf);
    // Runs the selected panels; true only when the user is done with the merge.
    bool CheckValidity() override;
    void GoodClick() override;

    const QList<TInterfacePtr<IZOLTPlugInItemMailMergeFinishPanelIntf>> &Panels() const {
        return FPanels;
    }

    QWidget *pnlPanels = nullptr;

private:
    QList<TInterfacePtr<IZOLTPlugInItemMailMergeFinishPanelIntf>> FPanels;
    TZOLTMailMergeParamList *FParams = nullptr;
    IZOLTMailMergeExecuteFormIntf *FExecFormIntf = nullptr;
    std::unique_ptr<TZOLTPlugInConsumerHelper> FHelper;
};

// A sizeable MDI wizard run as ExecuteMailMerge has it; the template manager's "Execute Merge".
KVLIB_EXPORT TfrmMailMergeExecuteForm *
ExecuteMailMergeMDI(const QString &MailMergeID, const QString &MailMergeName, QWidget *ParentForm);
