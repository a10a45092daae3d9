#pragma once

#include "uZOLTEditor.h"
#include "uZOLTParamCollectionRenderInspector.h"
#include "uZOLTScriptEditor.h"

#include "UI/Inspector.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QStackedWidget;
class TdatClaimsScriptEngine;
class TInspector;
class TInspectorButtonRow;
class TInspectorPickRow;
class TInspectorRow;
class TZOLTParamCollectionInspector;

// The pop-up of a parameter row: whose parameters the shared collection holds.
enum class TClaimProfileParams { cppPaper, cppClaim, cppAuditTrail, cppRemit };

// One claim profile (ClmProfl by ClaimProfileID): a paper profile names its paper form and the
// form's parameters; an electronic one its claim file format, audit-trail and remittance
// readers with their parameters and compression, the payer-ID group, the day counters and the
// transmission script with its token values. The secret token values come from the server
// sealed and go back so when the user left them alone.
class TfrmClaimProfileEditor final : public TfrmZOLTEditor,
                                     public IZOLTScriptEditorCallback,
                                     public IZOLTParamCollectionCallbackIntf {
    Q_OBJECT
    KV_CLASS(TfrmClaimProfileEditor, TfrmZOLTEditor)
    KV_INTERFACES(TfrmZOLTEditor, IZOLTScriptEditorCallback, IZOLTParamCollectionCallbackIntf)

public:
    explicit TfrmClaimProfileEditor(TComponent *AOwner);
    ~TfrmClaimProfileEditor() override;

    static bool IsMDISizable() { return true; }
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    void SaveScript(const QString &ScriptText, int ScriptID) override;
    void SaveTokens(const QString &TokenText, int ScriptID) override;
    bool ParamCollCustomItemExecute(TZOLTParamCollItem *Item) override;
    void ParamCollModified(TZOLTParamCollItem *Item) override;

    void FormCreate(TObject *Sender) override;
    void NewRecord() override;
    void OpenDatasets() override;
    void AfterOpenDatasetsAndGetData() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;

    // The shared pop-up on one kind of parameters; it writes them back when it closes.
    void OpenParams(TClaimProfileParams Kind);
    void CloseParams();
    // "Preview Sample Form": the paper form's sample with the stored parameters.
    void PreviewSampleForm();
    // "Edit Communications Script".
    void EditScript();
    // The paper or the electronic panel, as PaperBased says.
    void ShowProfileType();
    // The profile's key; 0 before the first save of a new one.
    int ProfileID() const;

    TDBEdit *edtName = nullptr;
    QComboBox *cboType = nullptr;
    QCheckBox *chkInactive = nullptr;
    QCheckBox *chkTest = nullptr;
    QPushButton *btnManager = nullptr;
    QStackedWidget *pnlTypes = nullptr;
    QWidget *pnlPaper = nullptr;
    QWidget *pnlElectronic = nullptr;
    TInspector *insPaper = nullptr;
    TInspector *insElectronic = nullptr;
    QPushButton *btnPreviewSample = nullptr;
    QPushButton *btnEditScript = nullptr;
    // The rows whose value is a field of the record, by field name.
    TInspectorPickRow *rowInterface = nullptr;
    TInspectorPickRow *rowClaimFormat = nullptr;
    TInspectorPickRow *rowClaimCompression = nullptr;
    TInspectorPickRow *rowPayorIDGroup = nullptr;
    TInspectorRow *rowDaySubmission = nullptr;
    TInspectorRow *rowDaySeed = nullptr;
    TInspectorPickRow *rowAuditTrailFormat = nullptr;
    TInspectorPickRow *rowAuditTrailCompression = nullptr;
    TInspectorPickRow *rowRemitFormat = nullptr;
    TInspectorPickRow *rowRemitCompression = nullptr;
    TInspectorButtonRow *rowPaperParams = nullptr;
    TInspectorButtonRow *rowClaimParams = nullptr;
    TInspectorButtonRow *rowAuditTrailParams = nullptr;
    TInspectorButtonRow *rowRemitParams = nullptr;
    // The parameter pop-up, its header and inspector.
    QDialog *dlgParams = nullptr;
    QLabel *lblParamsHeader = nullptr;
    TInspector *insParams = nullptr;

private:
    // A choice row bound to Field: Codes stored, Captions shown.
    struct TBoundRow {
        TInspectorRow *Row;
        QString Field;
        QStringList Codes;
        QStringList Captions;
    };
    TInspectorPickRow *AddChoiceRow(TInspector *Inspector, TInspectorRow *Category,
                                    const QString &Caption, const QString &Field, QStringList Codes,
                                    QStringList Captions);
    TInspectorRow *AddNumberRow(TInspector *Inspector, TInspectorRow *Category,
                                const QString &Caption, const QString &Field);
    TInspectorButtonRow *AddParamsRow(TInspector *Inspector, TInspectorRow *Category,
                                      const QString &Caption, TClaimProfileParams Kind);
    void ShowRecordInRows();
    void RowEdited(TInspectorRow *Row);
    void EditMain();
    QString Field(const QString &Name) const;
    void Problem(QWidget *Control, TInspector *Inspector, TInspectorRow *Row,
                 const QString &Message);

    std::vector<TBoundRow> FBound;
    std::unique_ptr<TZOLTParamCollectionInspector> FParams;
    TClaimProfileParams FParamsKind = TClaimProfileParams::cppPaper;
    bool FParamsOpen = false;
    bool FShowing = false;
    std::unique_ptr<TdatClaimsScriptEngine> FScript;
    QPointer<TfrmZOLTScriptEditor> FScriptEditor;
};

// Opens the editor on the profile, or brings forward the one already editing it.
void EditClaimProfileMDI(int ClaimProfileID, QWidget *ParentForm);
void AddClaimProfileMDI(QWidget *ParentForm);
// The delete of the manager: with the delete right (and, with Verify, the user's yes) a profile
// no insurer uses is deleted; one in use is made inactive, after telling so. Message 40 follows.
// False when refused.
bool DeleteClaimProfile(int ClaimProfileID, bool Verify, QWidget *ParentForm);
