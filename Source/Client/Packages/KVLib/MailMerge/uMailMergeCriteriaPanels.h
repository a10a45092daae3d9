#pragma once

#include "KVLibGlobal.h"
#include "uZOLTMailMergeCriteriaPanel.h"
#include "uZOLTParamCollectionRenderInspector.h"
#include "uZOLTSearchInclude.h"

#include <QList>
#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QToolButton;
class TClientDataSet;
class TDataSource;
class TdxDBTreeList;
class TInspector;
class TMailMergeCriteriaCoreSvcClient;
class TZOLTAbstractQuery;
class TZOLTButtonEdit;
class TZOLTMailMergeParam;
class TZOLTParamCollectionInspector;

struct TMailMergeRecordPanelKind;

// The panels of one chosen record (patient, referring provider, rendering provider, location):
// a button edit that opens the record's search window, a key (-1: none) kept in the shared
// parameter, and the record's display text in the edit and the title. What differs between
// them is their kind: the parameter, the texts, the lookup and the search window.
class KVLIB_EXPORT TMailMergeCriteriaRecordPanel : public TfrmZOLTMailMergeCriterialPanel,
                                                   public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TMailMergeCriteriaRecordPanel, TfrmZOLTMailMergeCriterialPanel)
    KV_INTERFACES(TfrmZOLTMailMergeCriterialPanel, IZOLTSearchSelectResult)

public:
    TMailMergeCriteriaRecordPanel(TComponent *AOwner, const TMailMergeRecordPanelKind &Kind);
    ~TMailMergeCriteriaRecordPanel() override;

    int Key() const { return FKey; }
    TZOLTMailMergeParam *Param() const { return FParam; }

    void RegisterParams() override;
    void ParamsChanged(TZOLTMailMergeParamList &Params) override;
    void CheckValidity(bool Silent, bool &Valid) override;
    // The search window's choice, with notification.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    QLabel *lblSelect = nullptr;
    TZOLTButtonEdit *bedRecord = nullptr;

protected:
    // Key stored in panel and parameter, text and title shown, state; the wizard is told
    // unless Silent.
    void SetKey(int AKey, bool Silent);
    // The parameter's key when it differs from the panel's.
    int ParamKey() const;
    // Only the key and the state: the text stays (the patient panel's reaction to others).
    void StoreKey(int AKey);

private:
    const TMailMergeRecordPanelKind &FKind;
    int FKey = -1;
    TZOLTMailMergeParam *FParam = nullptr;
};

class KVLIB_EXPORT TfrmMailMergeCriteriaSinglePatient final : public TMailMergeCriteriaRecordPanel {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeCriteriaSinglePatient, TMailMergeCriteriaRecordPanel)

public:
    explicit TfrmMailMergeCriteriaSinglePatient(TComponent *AOwner);
    void SetPatientID(int PatientID, bool Silent) { SetKey(PatientID, Silent); }
    // Only the key follows; the name shown stays until the user chooses again.
    void ParamsChanged(TZOLTMailMergeParamList &Params) override;
};

class KVLIB_EXPORT TfrmMailMergeCriteriaReferDoc final : public TMailMergeCriteriaRecordPanel {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeCriteriaReferDoc, TMailMergeCriteriaRecordPanel)

public:
    explicit TfrmMailMergeCriteriaReferDoc(TComponent *AOwner);
    void SetRenderProvID(int ReferDocID, bool Silent) { SetKey(ReferDocID, Silent); }
};

class KVLIB_EXPORT TfrmMailMergeCriteriaRenderingProvider final
    : public TMailMergeCriteriaRecordPanel {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeCriteriaRenderingProvider, TMailMergeCriteriaRecordPanel)

public:
    explicit TfrmMailMergeCriteriaRenderingProvider(TComponent *AOwner);
    void SetDoctorID(int DoctorID, bool Silent) { SetKey(DoctorID, Silent); }
};

class KVLIB_EXPORT TfrmMailMergeCriteriaLocation final : public TMailMergeCriteriaRecordPanel {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeCriteriaLocation, TMailMergeCriteriaRecordPanel)

public:
    explicit TfrmMailMergeCriteriaLocation(TComponent *AOwner);
    void SetLocationID(int LocationID, bool Silent) { SetKey(LocationID, Silent); }
};

class TMailMergeParamReferToDoc;

// The referred-to provider: a list of the parameter's quick picks (rows of ReferDocID and
// ReferDocName), and "..." for any other provider, who joins the list.
class KVLIB_EXPORT TfrmMailMergeCriteriaReferToDoctor final
    : public TfrmZOLTMailMergeCriterialPanel,
      public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeCriteriaReferToDoctor, TfrmZOLTMailMergeCriterialPanel)
    KV_INTERFACES(TfrmZOLTMailMergeCriterialPanel, IZOLTSearchSelectResult)

public:
    explicit TfrmMailMergeCriteriaReferToDoctor(TComponent *AOwner);
    ~TfrmMailMergeCriteriaReferToDoctor() override;

    void RegisterParams() override;
    void ParamsChanged(TZOLTMailMergeParamList &Params) override;
    void CheckValidity(bool Silent, bool &Valid) override;
    void SetReferToDocID(int ReferToDocID, bool Silent);
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    int Key() const { return FKey; }

    QLabel *lblSelect = nullptr;
    QComboBox *lcbReferToDoc = nullptr;
    QToolButton *btnSelect = nullptr;

private:
    void ProcessParam();
    void ComboChanged();
    void SetReferToTitle();

    TMailMergeParamReferToDoc *FParam = nullptr;
    int FKey = -1;
    bool FNoChange = false;
    bool FUpdating = false;
};

// Many patients: the stored data-mining runs with at least one patient, and the iterator that
// steps the merge through the focused run's patients.
class KVLIB_EXPORT TfrmMailMergeCriteriaMultiplePatients final
    : public TfrmZOLTMailMergeCriterialPanel,
      public IZOLTPlugInItemMailMergeMultiIterator {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeCriteriaMultiplePatients, TfrmZOLTMailMergeCriterialPanel)
    KV_INTERFACES(TfrmZOLTMailMergeCriterialPanel, IZOLTPlugInItemMailMergeMultiIterator)

public:
    explicit TfrmMailMergeCriteriaMultiplePatients(TComponent *AOwner);
    ~TfrmMailMergeCriteriaMultiplePatients() override;

    void RegisterParams() override;
    void CheckValidity(bool Silent, bool &Valid) override;
    void SetPatientID(int PatientID, bool Silent);
    void SetDataMiningID(const QString &ID, bool Silent);
    // The focused run's key; empty without one.
    QString DataMiningID() const;
    // Reads the runs again.
    void LoadRuns();

    // IZOLTPlugInItemMailMergeMultiIterator
    void Initialize() override;
    void First() override;
    void Next() override;
    bool Eof() override;
    int Count() override;

    TdxDBTreeList *grdRuns = nullptr;
    TZOLTAbstractQuery *qryRuns = nullptr;
    TClientDataSet *cdsRuns = nullptr;
    TDataSource *dsrRuns = nullptr;

private:
    void SetAtPosition();

    std::unique_ptr<TMailMergeCriteriaCoreSvcClient> FSvc;
    TZOLTMailMergeParam *FParam = nullptr;
    QList<qint32> FPatientIDs;
    int FPosition = 0;
};

class TfrmMailMergeExecuteForm;

// The template chooser: the first panel of the wizard.
class KVLIB_EXPORT TfrmMailMergeCriteriaSelectMailMerge final
    : public TfrmZOLTMailMergeCriterialPanel,
      public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeCriteriaSelectMailMerge, TfrmZOLTMailMergeCriterialPanel)
    KV_INTERFACES(TfrmZOLTMailMergeCriterialPanel, IZOLTSearchSelectResult)

public:
    TfrmMailMergeCriteriaSelectMailMerge(TComponent *AOwner,
                                         TfrmMailMergeExecuteForm *MailMergeExecuteForm);
    ~TfrmMailMergeCriteriaSelectMailMerge() override;

    // Shows the name and gives the ID to the wizard.
    void SetMailMergeID(const QString &ID, const QString &MMName);
    QString MailMergeID() const { return FMailMergeID; }
    void CheckValidity(bool Silent, bool &Valid) override;
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    QLabel *lblSelect = nullptr;
    TZOLTButtonEdit *bedMailMerge = nullptr;

private:
    TfrmMailMergeExecuteForm *FExecuteForm;
    QString FMailMergeID;
};

// The template's user variables, typed in an inspector; hidden for a template without any.
class KVLIB_EXPORT TfrmMailMergeCriteriaUserDefs final : public TfrmZOLTMailMergeCriterialPanel,
                                                         public IZOLTParamCollectionCallbackIntf {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeCriteriaUserDefs, TfrmZOLTMailMergeCriterialPanel)
    KV_INTERFACES(TfrmZOLTMailMergeCriterialPanel, IZOLTParamCollectionCallbackIntf)

public:
    TfrmMailMergeCriteriaUserDefs(TComponent *AOwner,
                                  TfrmMailMergeExecuteForm *MailMergeExecuteForm);
    ~TfrmMailMergeCriteriaUserDefs() override;

    // Loads the variables when the ID changed.
    void SetMailMergeID(const QString &ID);
    // The user items of the loaded variables get their current values.
    void GetValValues(TZOLTMailMergeValueList &Values);
    TZOLTParamCollection &Variables() const;

    bool ParamCollCustomItemExecute(TZOLTParamCollItem *) override { return false; }
    void ParamCollModified(TZOLTParamCollItem *Item) override;

    TInspector *insVariables = nullptr;
    TZOLTAbstractQuery *qryVariables = nullptr;

private:
    TfrmMailMergeExecuteForm *FExecuteForm;
    std::unique_ptr<TZOLTParamCollectionInspector> FVariables;
    QString FMailMergeID;
    bool FLoaded = false;
};
