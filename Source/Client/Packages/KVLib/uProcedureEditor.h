#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditor.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QString>

#include <vector>

class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;
class TProcedureTypeSelectDataFrame;
class QTabWidget;
class QTableWidget;
class TDBEdit;
class TDataSource;
class TMemDataSet;
class TdxDBGrid;

// "Procedure Editor": one procedure code (ProcCode) with a fee in every active fee schedule, a
// TOS and a POS code in every collection and an allowable amount per insurance company. The
// row, its fees, codes and allowables and the removal of its old words from the description
// index are saved in one transaction; the new words are indexed once it committed.
class KVLIB_EXPORT TfrmProcedureEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmProcedureEditor, TfrmZOLTEditor)

public:
    struct TFeeRow {
        int FeeScheduleID = 0;
        QString FeeScheduleName;
        Currency Fee;
        bool Stored = false;
    };
    // A procedure's code in one collection.
    struct TCodeRow {
        int CollectionID = 0;
        QString CollectionName;
        int CodeID = 0;
        QString CodeName;
        // Must be written: no stored row yet, or a code chosen.
        bool Modified = false;
        bool Stored = false;
    };
    struct TAllowableRow {
        int InsuranceID = 0;
        QString InsuranceName;
        Currency Amount;
        bool Stored = false;
        qint64 StoredCents = 0;
        TDateTime LastUpdated = 0;
        int InsuranceGroupID = 0;
        QString InsuranceGroupName;
    };

    explicit TfrmProcedureEditor(TComponent *AOwner);
    ~TfrmProcedureEditor() override;

    void FormCreate(TObject *Sender) override;
    void NewRecord() override;
    void AfterOpenDatasetsAndGetData() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    // Message 50 closes the editor without saving.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // The duplicate balloons' links: 0 the code's duplicates, 1 the name's.
    void LinkClicked(int LinkIndex) override;
    // "Page >>": the next page, its first control focused.
    void NextPage();

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteProcedureCode; nothing for a key that is no number above 0.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // The allowables, read the first time their page shows.
    void LoadAllowables();
    // Modifier 2 is open while 1 or 2 holds text, 3 while 2 or 3 does, 4 while 3 or 4 does.
    void ApplyModifierRule();

    std::vector<TFeeRow> Fees;
    std::vector<TCodeRow> TOSCodes;
    std::vector<TCodeRow> POSCodes;
    std::vector<TAllowableRow> Allowables;
    bool AllowablesLoaded = false;

    TDBEdit *edtCode = nullptr;
    TDBEdit *edtName = nullptr;
    TDBEdit *edtQuantity = nullptr;
    TDBEdit *edtCost = nullptr;
    TDBEdit *edtModifiers[4] = {};
    TDBEdit *edtRevenueCode = nullptr;
    TProcedureTypeSelectDataFrame *sdfProcType = nullptr;
    QCheckBox *chkClaimByDefault = nullptr;
    QCheckBox *chkInactive = nullptr;
    QCheckBox *chkLabProcedure = nullptr;
    QCheckBox *chkPrivate = nullptr;
    QCheckBox *chkRequiresReferralInfo = nullptr;
    QCheckBox *chkRequiresMammography = nullptr;
    QCheckBox *chkEMCode = nullptr;
    QPushButton *bbnNextPage = nullptr;
    // Opens the manager on the remembered code or name once the balloon's click is over.
    QTimer *tmrDuplicates = nullptr;
    QTabWidget *pgcMain = nullptr;
    QWidget *tabInformation = nullptr;
    QWidget *tabCodes = nullptr;
    QWidget *tabAllowables = nullptr;
    // Schedule and fee; collection and code (a choice of the collection's codes); insurance and
    // allowable.
    QTableWidget *grdFees = nullptr;
    QTableWidget *grdTOS = nullptr;
    QTableWidget *grdPOS = nullptr;
    // Insurance, updated, allowable (the amounts' average in the footer); grouped by the
    // insurance group, with each group's average, least and greatest, while actShowByGroup is on.
    TdxDBGrid *grdAllowables = nullptr;
    TMemDataSet *mdAllowables = nullptr;
    TDataSource *dsrAllowables = nullptr;
    QAction *actShowByGroup = nullptr;

private:
    void ShowLists();
    void ShowCodes(QTableWidget *Grid, std::vector<TCodeRow> &Rows, const QString &Side);
    void ShowAllowables();
    void ShowByInsuranceGroup(bool On);
    int Key() const;
    QString Text(const char *Field) const;
    void Problem(QWidget *Page, QWidget *Control, const QString &Message);
    void WriteRows();
    void DuplicateCheck(bool ByName);
    void ShowDuplicates();
    QCheckBox *NewFlag(QWidget *Parent, const char *Caption, const char *FieldName);
    // The check boxes show the row's 'T' and 'F'; anything else is the grayed state.
    void ShowFlags();
    bool FShowing = false;
    QString FDuplicateCode;
    QString FDuplicateName;
};

// The family's opener: an open editor of the procedure to front, else a new MDI one.
KVLIB_EXPORT bool EditProcedureMDI(int ProcedureCodeID, QWidget *ParentForm);
// Marks the procedure inactive (asked first with Verify, and only with the delete right): its
// "LogEdits" entry and form message 6 in the same transaction. True when it ran.
KVLIB_EXPORT bool DeleteProcedure(int ProcedureCodeID, bool Verify, QWidget *ParentForm);

// What the user types in the edit goes in upper case.
KVLIB_EXPORT void UpperCaseTyping(QLineEdit *Edit);
// The reference editors' warning at the code (link 0) or name (link 1) edit that Count records
// already have the typed value; nothing for none.
KVLIB_EXPORT void ReferenceDuplicateWarning(TfrmZOLTForm &Form, QWidget *Edit, bool ByName,
                                            int Count);
