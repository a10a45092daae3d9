#pragma once

#include "KVLibGlobal.h"
#include "uCentralInclude.h"
#include "uPatientAlertInclude.h"
#include "uZOLTDBForm.h"
#include "uZOLTEditor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class IPatientAlertSvc;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QToolBar;
class QTreeWidget;
class TClientDataSet;
class TDataSource;
class TKelDBIDComboBox;
class TZOLTAbstractQuery;
class TZOLTPlugInGroupList;
class TZOLTPlugInItemList;
class TdxDBGrid;
class TfraColorPicker;

// The static alert editor: the alert (PATALERT) and the locations it shows at (PATALERTSHOW),
// one grid row per registered location and show type it offers.
class KVLIB_EXPORT TfrmPatientAlertStaticEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmPatientAlertStaticEditor, TfrmZOLTEditor)

public:
    explicit TfrmPatientAlertStaticEditor(TComponent *AOwner);
    ~TfrmPatientAlertStaticEditor() override;

    bool Add(std::int32_t PatientID, QWidget *AParentForm);
    using TfrmZOLTEditor::Add;
    using TfrmZOLTEditor::Edit;

    void NewRecord() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void AfterOpenDatasetsAndGetData() override;
    void FormNeedString(int Kind, QString &Text) override;

    // The grid tools: every row, the rows of one show type, none, each flipped.
    void SelectAll();
    void SelectShowType(TPatientAlertShowType Type);
    void SelectNone();
    void InvertSelection();
    // Stored rows of locations no module registers now; deleted by the next save.
    const QStringList &StaleShowIDs() const { return FStaleShowIDs; }

    TDBEdit *edtMessage = nullptr;
    TKelDBIDComboBox *cbxAlertType = nullptr;
    QCheckBox *chkBold = nullptr;
    TfraColorPicker *fraColors = nullptr;
    TClientDataSet *memLocations = nullptr;
    TDataSource *dsrLocations = nullptr;
    TdxDBGrid *grdLocations = nullptr;
    QMenu *mnuSelectAll = nullptr;
    QAction *itmSelectAllItems = nullptr;
    QAction *itmSelectNone = nullptr;
    QAction *itmInvertSelection = nullptr;
    TZOLTAbstractQuery *qryLocations = nullptr;

protected:
    // The dynamic editor has no locations.
    TfrmPatientAlertStaticEditor(TComponent *AOwner, bool WithLocations);
    bool HasLocations() const { return memLocations != nullptr; }

private:
    void BuildControls(bool WithLocations);
    void LoadLocations();
    void SaveLocations();
    void SetEachRow(const std::function<bool(bool Enabled, const QString &ShowType)> &Value);
    void ShowBold();

    std::int32_t FPatientID = 0;
    QStringList FStaleShowIDs;
    bool FQuiet = false;
};

// The dynamic-alert editor: the same record without locations; no window opens it.
class KVLIB_EXPORT TfrmPatientAlertDynamicEditor : public TfrmPatientAlertStaticEditor {
    Q_OBJECT
    KV_CLASS(TfrmPatientAlertDynamicEditor, TfrmPatientAlertStaticEditor)

public:
    explicit TfrmPatientAlertDynamicEditor(TComponent *AOwner);
    ~TfrmPatientAlertDynamicEditor() override;
    void FormNeedString(int Kind, QString &Text) override;
};

KVLIB_EXPORT bool AddPatientAlertStaticMDI(std::int32_t PatientID, QWidget *ParentForm);
KVLIB_EXPORT bool EditPatientAlertStaticMDI(std::int32_t PatientID, const QString &PatientAlertID,
                                            QWidget *ParentForm);
// Asks (with Verify) under the delete right of "Patient Alerts", deletes through the service
// and sends message 215 with the alert's ID. True when deleted.
KVLIB_EXPORT bool DeletePatientAlertStatic(IPatientAlertSvc *PatientAlertSvc,
                                           const QString &PatientAlertID, QWidget *Form,
                                           bool Verify);
KVLIB_EXPORT bool AddPatientAlertDynamicMDI(std::int32_t PatientID, QWidget *ParentForm);
KVLIB_EXPORT bool EditPatientAlertDynamicMDI(std::int32_t PatientID, const QString &PatientAlertID,
                                             QWidget *ParentForm);
KVLIB_EXPORT bool DeletePatientAlertDynamic(IPatientAlertSvc *PatientAlertSvc,
                                            const QString &PatientAlertID, QWidget *Form,
                                            bool Verify);

// The "Alerts" tab of the Central window: the patient's alerts with their locations.
class KVLIB_EXPORT TfrmCentralTabAlerts : public TfrmZOLTDBForm, public ICentralPlugInIntf {
    Q_OBJECT
    KV_CLASS(TfrmCentralTabAlerts, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, ICentralPlugInIntf)

public:
    explicit TfrmCentralTabAlerts(TComponent *AOwner);
    ~TfrmCentralTabAlerts() override;

    void Init(ICentral *Central) override;
    void SetPatient(const PatientPassRec &Patient) override;
    void CentralKeyDown(TObject *, int &, Qt::KeyboardModifiers) override {}
    bool IsBusy() override { return false; }
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    void Reload();
    // The alert ID of the focused node (a location node gives its alert's).
    QString FocusedAlertID() const;
    void AddClick();
    void EditClick();
    void DeleteClick();

    QLabel *lblHeading = nullptr;
    QToolBar *tbrMain = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmEdit = nullptr;
    QAction *itmDelete = nullptr;
    QTreeWidget *tvAlerts = nullptr;
    QLabel *lblNoAlerts = nullptr;

private:
    void UpdateButtons();

    ICentral *FCentral = nullptr;
    PatientPassRec FPatient;
    std::unique_ptr<TZOLTPlugInGroupList> FLocationGroups;
    std::unique_ptr<TZOLTPlugInItemList> FLocations;
    std::unique_ptr<TPatientAlertSvcClient> FSvcClient;
};

// The registered alert locations (item type of the constants), sorted by title.
KVLIB_EXPORT std::vector<TPatientAlertPlugInItem *> PatientAlertLocations(TZOLTPlugInItemList &Items,
                                                                          TZOLTPlugInGroupList &Groups);
