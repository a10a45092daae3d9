#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"

#include "RTL/Interfaces.h"

#include <QString>

class QAction;
class QLabel;
class QToolBar;
class IZOLTSearchSelectResult;
class TDAMemDataTable;
class TDataSource;
class TdxDBGrid;

// A patient's favourite pharmacies in their order (ORDERID from 0), opened by the patient's ID
// only: "Add Pharmacies" appends the chosen ones not yet listed, "Remove", "Move Up" and "Move
// Down" change the list; the save sends the list with the revision number counted up.
class KVLIB_EXPORT TfrmPatientPharmacyEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmPatientPharmacyEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmPatientPharmacyEditor(TComponent *AOwner);
    ~TfrmPatientPharmacyEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // "TfrmPatientPharmacyEditor does not support the DoDelete function".
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);
    // "TfrmPatientPharmacyEditor does not support the Add function".
    bool Add(QWidget *AParentForm) override;
    void NewRecord() override;
    void OpenDatasets() override;
    void SaveChanges() override;

    // The pharmacy at the end of the list unless listed; true when it was added.
    bool AddFavorite(const QString &PharmacyID, const QString &PharmacyName);
    // The current favourite one place up or down, the list numbered again from 0.
    void MoveCurrent(bool Up);
    // Every selected favourite (the current one without a selection) goes, after the question.
    void RemoveSelected();
    void UpdateActions();

    QToolBar *barMain = nullptr;
    QAction *itmAddPharmacies = nullptr;
    QAction *itmRemove = nullptr;
    QAction *itmMoveUp = nullptr;
    QAction *itmMoveDown = nullptr;
    TdxDBGrid *grdFavorites = nullptr;
    QLabel *lblNoFavorites = nullptr;
    TDAMemDataTable *tblDetails = nullptr;
    TDataSource *dsrDetails = nullptr;

private:
    class TReceiver;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
};

// The favourites editor of the patient, open or new.
KVLIB_EXPORT bool EditPatientPharmaciesMDI(int PatientID, QWidget *ParentForm);
