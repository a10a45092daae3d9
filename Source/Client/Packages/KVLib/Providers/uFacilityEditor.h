#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <memory>

class QCheckBox;
class QTabWidget;
class QWidget;
class TDirectionsMapPages;
class TDAMemDataTable;
class TKelButton;
class IZOLTSearchSelectResult;

// "Facility Editor": a facility's name, address, phones and insurance identification. "Copy
// From..." fills the address, phones, identification, directions and map from another
// facility, and keeps doing so for each new facility of the window.
class KVLIB_EXPORT TfrmFacilityEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmFacilityEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmFacilityEditor(TComponent *AOwner);
    ~TfrmFacilityEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteFacility, for a key above 0.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // Active, and filled from the facility copied from last.
    void NewRecord() override;
    void OpenDatasets() override;

    // Remembers the facility and copies from it at once.
    void CopyFrom(int FacilityID);
    // Copies every column but the name, NPI and inactive flag of FCopyFrom into the record.
    void CopyFromExistingFacility();
    // "Copy From...": the facility manager in select mode.
    void SelectFacilityToCopy();

    void SaveChanges() override;

    QTabWidget *pgcFacility = nullptr;
    QWidget *tabInformation = nullptr;
    std::unique_ptr<TDirectionsMapPages> Directions;
    TKelButton *bbnCopyFrom = nullptr;
    QCheckBox *chkInactive = nullptr;
    TDAMemDataTable *tblCopyFrom = nullptr;

private:
    class TCopyReceiver;
    int FCopyFrom = -1;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
};

KVLIB_EXPORT bool AddFacilityMDI(QWidget *ParentForm);
KVLIB_EXPORT void EditFacilityMDI(int FacilityID, QWidget *ParentForm);
