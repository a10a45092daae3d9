#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditorBase.h"

#include "RTL/Variants.h"

#include <QString>

#include <memory>
#include <vector>

class TDADataTable;
class TDADeltaChange;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TDataSet;
class TDataSource;
class TDBComboBox;
class TDBEdit;
class TKelButton;
class TKelDBDatePicker;
class TRORemoteService;
class TZOLTDBCustomEdit;

// Where a field of a dataset is edited: the control a server's complaint about the field is
// shown at.
struct KVLIB_EXPORT TZOLTEditorFieldControlMap {
    QString DatasetName;
    QString FieldName;
    QWidget *Control = nullptr;
};

class KVLIB_EXPORT TZOLTEditorFieldControlMapList : public TObject {
public:
    TZOLTEditorFieldControlMapList();
    TZOLTEditorFieldControlMapList(const TZOLTEditorFieldControlMapList &) = delete;
    TZOLTEditorFieldControlMapList &operator=(const TZOLTEditorFieldControlMapList &) = delete;
    ~TZOLTEditorFieldControlMapList() override;

    void Add(const QString &DatasetName, const QString &FieldName, QWidget *Control);
    // The dataset name is the table's logical name.
    void Add(const TDADataTable *Table, const QString &FieldName, QWidget *Control);
    // The field name is the control's DataField.
    void Add(const QString &DatasetName, TDBEdit *Control);
    void Add(const TDADataTable *Table, TDBEdit *Control);
    void Add(const QString &DatasetName, TDBComboBox *Control);
    void Add(const TDADataTable *Table, TDBComboBox *Control);
    void Add(const QString &DatasetName, TZOLTDBCustomEdit *Control);
    void Add(const TDADataTable *Table, TZOLTDBCustomEdit *Control);
    void Add(const QString &DatasetName, TKelDBDatePicker *Control);
    void Add(const TDADataTable *Table, TKelDBDatePicker *Control);

    // The first entry with both names equal, ignoring case; nil when none.
    TZOLTEditorFieldControlMap *Find(const QString &DatasetName, const QString &FieldName) const;
    int Count() const { return int(FMaps.size()); }
    TZOLTEditorFieldControlMap *Items(int Index) const { return FMaps.at(size_t(Index)).get(); }

private:
    std::vector<std::unique_ptr<TZOLTEditorFieldControlMap>> FMaps;
};

// The record is one row of a Data Abstract table, read from and saved to a server service. The
// descendant gives the table its fields (the key flagged in its key, unless it sets the key field
// itself) and a parameter named like the key field, names the service, answers NeedDataID and
// NeedDataName, and saves in SaveChanges (ApplyTableUpdates does the usual). Server validation
// failures come back per field and show at the mapped control; the window follows the data ID's
// server events and closes when its record is deleted elsewhere.
class KVLIB_EXPORT TfrmZOLTEditorDA : public TfrmZOLTEditorBase {
    Q_OBJECT
    KV_CLASS(TfrmZOLTEditorDA, TfrmZOLTEditorBase)

public:
    explicit TfrmZOLTEditorDA(TComponent *AOwner);
    ~TfrmZOLTEditorDA() override;

    // -- class functions --
    // With Verify asks "Are you sure you want to delete this <data name>?", then DoDelete; the
    // server's permission refusal becomes a message, anything else reaches the caller. A
    // descendant hides Delete with one calling DeleteRecord with its lower-case data name, and
    // DoDelete with its service call.
    static void DeleteRecord(const TfrmZOLTEditorBaseClass &Self, const QString &DataName,
                             const QString &PKValue, bool Verify, QWidget *AParentForm);

    // -- virtual operations, in slot order --
    // A new key for string-keyed tables: a GUID as 32 hexadecimal digits.
    virtual QString NeedNewStringID();
    // The editor's table; empty in the base.
    virtual QString NeedTableName();
    // The data ID, also the permission key (e.g. "DROPDOWN").
    virtual QString NeedDataID() = 0;
    // The record's name, capitalised ("Dropdown Value") or in lower case.
    virtual QString NeedDataName(bool Capitalised) = 0;
    // Each server validation issue before it is shown; Handled skips the default showing.
    virtual void OnSaveIssue(const QString &DatasetName, const QString &KeyValues,
                             const QString &FieldName, const QString &Message, bool &Handled);
    // Lets an editor fill its tables itself; Handled skips opening tblMain from the server.
    virtual void CustomFillDataTables(const QString &ID, bool &Handled);
    // Shows the record's change log; nothing in the base.
    virtual void DoOpenLog(const QString &DataID, const QString &PKValue);
    using TfrmZOLTEditorBase::Edit;
    virtual bool Edit(int ID, QWidget *AParentForm);
    virtual bool Edit(const QString &ID, QWidget *AParentForm);

    // The key: a new string ID or the next auto-number; the table opened for it (no row), a
    // row appended with the key, the datasets and the lookups.
    void NewRecord() override;
    // The table opened for FPassedEditID, the datasets and the lookups; any failure cancels
    // the editor and is raised again.
    void PrepareToEdit(QWidget *AParentForm) override;
    // The key field's value in tblMain; empty without a key field.
    QString PKValue() override;
    bool EditByPrimaryKey(const QString &aPKValue, QWidget *aParentForm) override;

    // Posts tblMain and sends its changes; a validation failure marks the save failed.
    void ApplyTableUpdates();

    // Kind 2 the data ID (when set), 3 and 4 the data name.
    void FormNeedString(int Kind, QString &Text) override;
    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    // The key field flagged in tblMain's key, when none was set.
    void AfterConstruction() override;
    // The record deleted elsewhere closes the editor without asking.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    void dsrMainStateChange(TObject *Sender);
    void bbnViewLogClick(TObject *Sender);
    void bbnHelpClick(TObject *Sender);
    void rdaMainShowReconcileRecordInAppUI(TDARemoteDataAdapter *Sender, TDADeltaChange &Change,
                                           bool &Handled);
    void rdaMainShowReconcleDialog(TDARemoteDataAdapter *Sender,
                                   const std::vector<TDADeltaChange *> &Failed, bool &Handled);

    TKelButton *bbnViewLog = nullptr;
    TDARemoteDataAdapter *rdaMain = nullptr;
    TDataSource *dsrMain = nullptr;
    TDAMemDataTable *tblMain = nullptr;
    // Owned; its service name is the descendant's.
    TRORemoteService *svcMain = nullptr;

    TZOLTEditorFieldControlMapList *FieldToControlMapList() const {
        return FFieldToControlMap.get();
    }

    QString FDataID;
    Variant FPassedEditID;
    QString TableName;
    // When true the editor does not fetch its lookup data itself.
    bool DoNotAutoSelectDataGetData = false;

private:
    void DetectKeyField();
    void Unsubscribe();

    std::unique_ptr<TRORemoteService> FSvcMain;
    std::unique_ptr<TZOLTEditorFieldControlMapList> FFieldToControlMap;
    bool FSubscribed = false;
    bool FServiceRegistered = false;
};
