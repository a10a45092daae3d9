#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"

#include "RTL/Interfaces.h"

#include <QString>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class TDAMemDataTable;
class TDataSource;
class TdxDBGrid;
class IZOLTSearchSelectResult;

// The editor of an insurance group: its name and the companies in it. Adding a company moves
// it here from the group it had; removing one leaves it in no group. The group and its members
// are written in one call when the editor saves, all of it or nothing.
class KVLIB_EXPORT TfrmInsuranceGroupEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmInsuranceGroupEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmInsuranceGroupEditor(TComponent *AOwner);
    ~TfrmInsuranceGroupEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteInsuranceGroup, for a key above 0.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // The group's companies, read for the group's key.
    void OpenDatasets() override;
    // Posts both tables and sends the group's changes, then its members'.
    void SaveChanges() override;

    // "Add Insurance Company": the insurance manager of the session, in multiple selection;
    // each chosen company joins the list.
    void AddInsuranceCompanies();
    // Appends the company unless it is listed already (the current row stays current); false
    // when it was listed. PreviousGroupName is the group it had, as the manager showed it.
    bool AddInsuranceCompany(int InsuranceID, const QString &InsuranceName,
                             const QString &PreviousGroupName);
    // "Remove": the current member; nothing when the list is empty.
    void RemoveInsuranceCompany();

    TDAMemDataTable *tblInsComps = nullptr;
    TDataSource *dsrInsComps = nullptr;
    TdxDBGrid *grdInsComps = nullptr;
    QToolBar *barInsComps = nullptr;
    QAction *actAddInsuranceCompany = nullptr;
    QAction *actRemove = nullptr;
    QMenu *popInsComps = nullptr;
    // "Number of Insurance Companies: n", or the empty list's text.
    QLabel *lblInsCompsFooter = nullptr;

private:
    class TSelectReceiver;
    void UpdateMembersInfo();

    // Counted: the manager it is handed to may outlive the editor.
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
};

// A new "Insurance Group Editor" MDI window adding a group.
KVLIB_EXPORT bool AddInsuranceGroupMDI(QWidget *ParentForm);
// The editor of the group, brought to front when one has it open already.
KVLIB_EXPORT void EditInsuranceGroupMDI(int InsuranceGroupID, QWidget *ParentForm);
