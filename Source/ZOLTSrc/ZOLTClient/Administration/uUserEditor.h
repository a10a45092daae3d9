#pragma once

#include "KVLibGlobal.h"
#include "uZOLTUserEditor.h"

#include <QString>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class TDataSource;
class TKelDBIDComboBox;
class TZOLTSelectDataFrame;

// The doctor lookup of "Linked to", bound to the user's DetailID: the doctors' unit sets it when
// it is loaded. Unset: the editor has no doctor lookup and keeps DetailID as it is.
using TUserEditorDoctorFrameFactory = std::function<TZOLTSelectDataFrame *(
    TComponent *Owner, TDataSource *DataSource, const QString &DataField)>;
KVLIB_EXPORT TUserEditorDoctorFrameFactory &UserEditorDoctorFrameFactory();

// The product's user editor: the framework's, with the user's type, the doctor record a provider
// user is linked to, and whether the user may switch on emergency access.
class KVLIB_EXPORT TfrmUserEditor : public TfrmZOLTUserEditor {
    Q_OBJECT
    KV_CLASS(TfrmUserEditor, TfrmZOLTUserEditor)

public:
    explicit TfrmUserEditor(TComponent *AOwner);
    ~TfrmUserEditor() override;

    void FormCreate(TObject *Sender) override;
    // A new user is active and without emergency access.
    void NewRecord() override;
    void AfterOpenDatasetsAndGetData() override;
    // A user who is no provider is linked to no doctor.
    void SaveChanges() override;

    // "Linked to" only for a provider.
    void UpdateLinkedTo();

    QLabel *lblUserType = nullptr;
    TKelDBIDComboBox *cbxUserType = nullptr;
    QLabel *lblLinkedTo = nullptr;
    // Nil without a doctor lookup (UserEditorDoctorFrameFactory).
    TZOLTSelectDataFrame *fraDoctor = nullptr;
    QGroupBox *grpEmergencyAccess = nullptr;
    QCheckBox *chkEmergencyAccess = nullptr;

protected:
    void RecordChanged() override;

private:
    TDataSet *UserData() const;
    void EmergencyAccessClicked(bool Checked);

    bool FShowingRecord = false;
};

// Edits the user in an application-modal editor owned by the application; the editor's answer.
KVLIB_EXPORT int EditUser(int ID, QWidget *ParentForm);
