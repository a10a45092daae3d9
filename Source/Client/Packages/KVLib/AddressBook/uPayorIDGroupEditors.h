#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"
#include "uKelvaRecordKindManager.h"

#include <QString>

#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolBar;
class TDAMemDataTable;
class TDataSet;
class TDataSource;
class TdxDBGrid;
class TfrmLoadResultsToolWindow;
class TPayorIDGroupManagerSearch;
struct TKelvaRecordKind;

// "PAYORIDGROUP": a named set of payor IDs, for each insurance company the identifier one
// receiver knows the payer by.
KVLIB_EXPORT const TKelvaRecordKind &PayorIDGroupRecordKind();

class KVLIB_EXPORT TfrmPayorIDGroupEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmPayorIDGroupEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmPayorIDGroupEditor(TComponent *AOwner);
    ~TfrmPayorIDGroupEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);
    void NewRecord() override;
    void OpenDatasets() override;
    // "Edit all Payor IDs for this group": unsaved changes saved first (stopping when that
    // fails), then the group's bulk editor.
    void EditAllPayorIDs();

    QCheckBox *chkInactive = nullptr;
    QPushButton *bbnEditAll = nullptr;
};

class KVLIB_EXPORT TfrmPayorIDGroupManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmPayorIDGroupManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmPayorIDGroupManager(TComponent *AOwner);
    ~TfrmPayorIDGroupManager() override;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;

private:
    std::unique_ptr<TPayorIDGroupManagerSearch> FSearch;
};

// A data record of a payor ID file: its record number in the file (the header is 1), the
// insurance company and the payor ID.
struct TPayorIDFileRow {
    int Line = 0;
    int InsuranceID = 0;
    QString PayorID;
};

// A payor ID file that cannot be loaded; the message says why (and which line).
KV_DECLARE_EXCEPTION(EPayorIDFileInvalid, Exception, KVLIB_EXPORT)

// The whole file read and checked before anything is applied: records, the two columns found
// by their headers ("Insurance ID" and "Payor ID" in any letter case, other columns ignored),
// and an integer insurance ID on every data record. Raises EPayorIDFileInvalid.
KVLIB_EXPORT std::vector<TPayorIDFileRow> ReadPayorIDFile(const QString &FileName);
// The rows into the group's companies (INSURANCEID, PAYORID), each reported: no such company
// "not matched", an equal value "already exists", a blank one takes the value ("matched"), and
// another value is kept with a warning. True when any row changed.
KVLIB_EXPORT bool ApplyPayorIDRows(const std::vector<TPayorIDFileRow> &Rows, TDataSet &Details,
                                   TfrmLoadResultsToolWindow &Results);

// "Edit Payor IDs for Group: ...": every active company's payor ID in one group, opened by the
// group's key; the values can be loaded from a CSV file.
class KVLIB_EXPORT TfrmPayorIDGroupBulkEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmPayorIDGroupBulkEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmPayorIDGroupBulkEditor(TComponent *AOwner);
    ~TfrmPayorIDGroupBulkEditor() override;

    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);
    // "TfrmPayorIDGroupBulkEditor does not support the Add function".
    bool Add(QWidget *AParentForm) override;
    void NewRecord() override;
    void OpenDatasets() override;
    void SaveChanges() override;

    // "Load Values From File": the question, the file dialog, then LoadValuesFromFile.
    void LoadValuesFromFileClick();
    // Reads and checks the file whole, then applies it; a file that fails changes nothing and
    // says why in the results window.
    void LoadValuesFromFile(const QString &FileName);
    void EditInsurance();

    QToolBar *barMain = nullptr;
    QAction *itmEditInsurance = nullptr;
    QAction *itmLoadValues = nullptr;
    QLabel *lblNoCompanies1 = nullptr;
    QLabel *lblNoCompanies2 = nullptr;
    TdxDBGrid *grdPayorIDs = nullptr;
    TDAMemDataTable *tblPayorIDs = nullptr;
    TDataSource *dsrPayorIDs = nullptr;
    TfrmLoadResultsToolWindow *LoadResults();

private:
    TfrmLoadResultsToolWindow *FLoadResults = nullptr;
};

KVLIB_EXPORT void ManagePayorIDGroupsMDI(QWidget *ParentForm);
