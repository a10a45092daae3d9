#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditor.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QString>

#include <functional>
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

// What the user types in the edit goes in upper case.
KVLIB_EXPORT void UpperCaseTyping(QLineEdit *Edit);

// The duplicate warnings of a reference editor while its record is added: once the code's or
// the name's editing ends, the server's count of records with that value; a balloon at the edit
// when there are any, whose link (0 the code, 1 the name) opens the kind's manager on the value
// 100 ms later, once the balloon's click is over.
class KVLIB_EXPORT TReferenceDuplicateChecks : public QObject {
public:
    // The server's count for the code or the name.
    using TCount = std::function<int(bool ByName, const QString &Value)>;
    // A manager searching for the code (the name empty) or the name (the code empty).
    using TShow = std::function<void(const QString &Code, const QString &Name)>;

    TReferenceDuplicateChecks(TfrmZOLTEditor &Editor, QLineEdit *Code, QLineEdit *Name,
                              TCount Count, TShow Show);
    void Check(bool ByName);
    void LinkClicked(int LinkIndex);

    QTimer *tmrDuplicates = nullptr;

private:
    TfrmZOLTEditor &FEditor;
    QLineEdit *FCode;
    QLineEdit *FName;
    TCount FCount;
    TShow FShow;
    QString FDuplicateCode;
    QString FDuplicateName;
};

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
    TReferenceDuplicateChecks *Duplicates = nullptr;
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
    QCheckBox *NewFlag(QWidget *Parent, const char *Caption, const char *FieldName);
    // The check boxes show the row's 'T' and 'F'; anything else is the grayed state.
    void ShowFlags();
    bool FShowing = false;
};

// The family's opener: an open editor of the procedure to front, else a new MDI one.
KVLIB_EXPORT bool EditProcedureMDI(int ProcedureCodeID, QWidget *ParentForm);
// Marks the procedure inactive (asked first with Verify, and only with the delete right): its
// "LogEdits" entry and form message 6 in the same transaction. True when it ran.
KVLIB_EXPORT bool DeleteProcedure(int ProcedureCodeID, bool Verify, QWidget *ParentForm);
