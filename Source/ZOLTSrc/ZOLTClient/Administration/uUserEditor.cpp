/*
 * Extends the framework's user editor with the user type, the linked doctor and the emergency
 * access flag. The constructor builds the extra controls, and FormCreate binds the type box to the
 * record. The type decides whether the doctor link is shown, and on saving whether it is kept. The
 * check box is not data-bound: RecordChanged copies the field into it, and a click writes the
 * field back. The doctor lookup comes from a factory registered elsewhere and may be absent, so
 * code that uses it tests fraDoctor first.
 */
#include "uUserEditor.h"

#include "uZOLTSelectDataFrame.h"
#include "uuserinclude.h"

#include "KelButton.h"
#include "KelDBIDComboBox.h"

#include "UI/Controls.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "RTL/Variants.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmUserEditor, TfrmZOLTUserEditor)

namespace {

const QString UserTypeField = QStringLiteral("UserType");
const QString DetailIDField = QStringLiteral("DetailID");
const QString EmergencyAccessField = QStringLiteral("EMERGENCYACCESSAVAILABLE");
const QString ProviderType = QStringLiteral("P");

// Moves a browsing dataset into edit state, which writing a field requires. A null or closed
// dataset is left alone, and a running edit or insert simply continues.
void EnsureEditing(TDataSet *Data) {
    if (Data && Data->Active() && Data->State() != TDataSetState::dsEdit &&
        Data->State() != TDataSetState::dsInsert)
        Data->Edit();
}

} // namespace

TUserEditorDoctorFrameFactory &UserEditorDoctorFrameFactory() {
    // A function-local static is built on first use, so another unit can register its factory
    // during its own static initialisation without depending on the order of units.
    static TUserEditorDoctorFrameFactory Factory;
    return Factory;
}

TfrmUserEditor::TfrmUserEditor(TComponent *AOwner)
    : TfrmZOLTUserEditor(AOwner) {
    SetHelpContext(1106);
    lblUserType = new QLabel(QStringLiteral("User &Type"), tabGeneral);
    cbxUserType = new TKelDBIDComboBox(this);
    cbxUserType->SetName(QStringLiteral("cbxUserType"));
    lblUserType->setBuddy(cbxUserType);
    layGeneral->addRow(lblUserType, cbxUserType);
    // The box writes the field when the user picks (after its own handler), and shows the
    // record's value when it changes.
    connect(cbxUserType, &QComboBox::activated, this,
            [this] { Guarded([&] { UpdateLinkedTo(); }); });
    connect(cbxUserType, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([&] { UpdateLinkedTo(); }); });

    lblLinkedTo = new QLabel(QStringLiteral("Linked to"), tabGeneral);
    // An empty factory counts as false here. It is read once per editor, so one registered later
    // serves only editors created after that.
    if (const TUserEditorDoctorFrameFactory &Factory = UserEditorDoctorFrameFactory())
        fraDoctor = Factory(this, dsrMain, DetailIDField);
    if (fraDoctor)
        layGeneral->addRow(lblLinkedTo, fraDoctor);
    else
        lblLinkedTo->setVisible(false);

    grpEmergencyAccess = new QGroupBox(QStringLiteral("Emergency Access"), tabGeneral);
    grpEmergencyAccess->setObjectName(QStringLiteral("grpEmergencyAccess"));
    auto *Box = new QVBoxLayout(grpEmergencyAccess);
    chkEmergencyAccess = new QCheckBox(
        QStringLiteral("This user is authorized for emergency access"), grpEmergencyAccess);
    chkEmergencyAccess->setObjectName(QStringLiteral("chkEmergencyAccess"));
    Box->addWidget(chkEmergencyAccess);
    layGeneralPage->addWidget(grpEmergencyAccess);
    // Qt emits clicked for the user's action but not for setChecked, so loading a record does not
    // look like a choice by the user.
    connect(chkEmergencyAccess, &QCheckBox::clicked, this,
            [this](bool Checked) { Guarded([&] { EmergencyAccessClicked(Checked); }); });

    bbnHelp->OnClick = [this](TObject *) { ShowHelpContext(HelpContext()); };
}

TfrmUserEditor::~TfrmUserEditor() = default;

void TfrmUserEditor::FormCreate(TObject *Sender) {
    TfrmZOLTUserEditor::FormCreate(Sender);
    SetCaption(QStringLiteral("User Editor"));
    // Filled before the box is bound, so the list already holds the types when the record's value
    // has to be matched to an entry.
    FillUserTypeComboBox(cbxUserType);
    cbxUserType->SetDataSource(dsrMain);
    cbxUserType->SetDataField(UserTypeField);
}

TDataSet *TfrmUserEditor::UserData() const {
    return dsrMain ? dsrMain->DataSet() : nullptr;
}

void TfrmUserEditor::NewRecord() {
    TfrmZOLTUserEditor::NewRecord();
    if (TDataSet *Data = UserData(); Data && Data->Active()) {
        EnsureEditing(Data);
        Data->FieldByName(QStringLiteral("UserInactive"))->SetAsString(QStringLiteral("F"));
        Data->FieldByName(EmergencyAccessField)->SetAsString(QStringLiteral("F"));
    }
}

void TfrmUserEditor::AfterOpenDatasetsAndGetData() {
    // The linked doctor is listed even where the lookup would leave it out (inactive).
    if (fraDoctor)
        if (TDataSet *Data = UserData(); Data && Data->Active())
            fraDoctor->AlwaysLoadID = Data->FieldByName(DetailIDField)->AsString();
    TfrmZOLTUserEditor::AfterOpenDatasetsAndGetData();
}

void TfrmUserEditor::RecordChanged() {
    TfrmZOLTUserEditor::RecordChanged();
    // While this is set, EmergencyAccessClicked returns at once, so showing a record can't put it
    // into edit state.
    FShowingRecord = true;
    TDataSet *Data = UserData();
    // Any value but an exact "T", and a missing or closed dataset, shows as unchecked.
    chkEmergencyAccess->setChecked(Data && Data->Active() &&
                                   Data->FieldByName(EmergencyAccessField)->AsString() ==
                                       QLatin1String("T"));
    FShowingRecord = false;
    UpdateLinkedTo();
}

void TfrmUserEditor::UpdateLinkedTo() {
    // The box's choice reaches the field only when the record is written: the box comes first.
    QString Type;
    if (const int Index = cbxUserType->ItemIndex(); Index >= 0)
        Type = cbxUserType->Items()->Strings(Index);
    else if (TDataSet *Data = UserData(); Data && Data->Active())
        Type = Data->FieldByName(UserTypeField)->AsString();
    // The comparison ignores case, so "p" counts as a provider too; an empty type does not, and
    // hides the link.
    const bool Provider = Type.compare(ProviderType, Qt::CaseInsensitive) == 0;
    lblLinkedTo->setVisible(fraDoctor && Provider);
    if (fraDoctor)
        fraDoctor->setVisible(Provider);
}

void TfrmUserEditor::EmergencyAccessClicked(bool Checked) {
    if (FShowingRecord)
        return;
    TDataSet *Data = UserData();
    if (!Data || !Data->Active())
        return;
    EnsureEditing(Data);
    Data->FieldByName(EmergencyAccessField)
        ->SetAsString(Checked ? QStringLiteral("T") : QStringLiteral("F"));
}

void TfrmUserEditor::SaveChanges() {
    if (TDataSet *Data = UserData(); Data && Data->Active()) {
        // What the controls hold first, so that the type is the chosen one.
        EnsureEditing(Data);
        // Without this the field could still hold the old type: a user just switched away from "P"
        // would pass the test below as a provider and keep the link.
        Data->UpdateRecord();
        TField *Type = Data->FieldByName(UserTypeField);
        TField *Detail = Data->FieldByName(DetailIDField);
        // A user changed from "P" to another type with DetailID 42 is saved with 0. The test for 0
        // avoids writing a link that is already cleared.
        if (Type->AsString().compare(ProviderType, Qt::CaseInsensitive) != 0 &&
            Detail->AsInteger() != 0) {
            EnsureEditing(Data);
            Detail->SetAsInteger(0);
        }
    }
    TfrmZOLTUserEditor::SaveChanges();
}

int EditUser(int ID, QWidget *ParentForm) {
    auto *Form = TfrmZOLTForm::CreateAppModal<TfrmUserEditor>(&Application());
    return Form->Edit(ID, ParentForm) ? 1 : 0;
}
