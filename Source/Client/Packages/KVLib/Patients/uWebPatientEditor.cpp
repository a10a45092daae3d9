/*
 * Shows and edits a patient's portal logins, and holds the server's meaningful-use settings panel
 * along with the clients of two services. The portal tab loads a patient's row from
 * "WebPatientsSvc" and opens the login editor through the two MDI functions; it reloads when a
 * data change message about "WEBPATIENT" names its patient. The editor works on the base class's
 * tblMain, while typed passwords stay in plain edit boxes until SaveChanges copies them into the
 * record. The settings panel edits one copy, compares it with the values last loaded or sent, and
 * saves the differences.
 */
#include "uWebPatientEditor.h"

#include "uKelvaRecordKind.h"
#include "uFrameSelectObjectFolder.h"
#include "uPatientLib.h"
#include "uPatientSvcClient.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTFormLib.h"
#include "uZOLTFormPlugInWrappers.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTServiceList.h"
#include "uZOLTEventDirector.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCore_Intf.h"

#include "qnResImageList.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RO/Proxy.h"
#include "RTL/Strings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Texts of this file are looked up under this one context, so renaming it would make existing
// translations miss.
QString WpText(const char *Source) {
    return QCoreApplication::translate("uWebPatientEditor", Source);
}

// The registrars at the end of this file use these strings during static initialization, so the
// strings must stay above them. For the same reason WebPatientRecordKind() should not be called
// from another file's static initializer, which may run before these are set.
const QString WpWebPatientDataID = QStringLiteral("WEBPATIENT");
const QString WpKeyField = QStringLiteral("WEBPATIENTID");
const QString WpPatientField = QStringLiteral("PATIENTID");
const QString WpPasswordField = QStringLiteral("WEBPATIENTPASSWORD");
const QString WpPasswordAltField = QStringLiteral("WEBPATIENTPASSWORDALT");
const QString WpInactiveField = QStringLiteral("WEBPATIENTINACTIVE");

// Builds a masked box without data binding, so typing in it changes no field before SaveChanges.
// The limit of 30 equals the size of both password fields in WebPatientRecordKind(); change them
// together.
QLineEdit *WpNewPasswordBox(const QString &Name, QWidget *Parent) {
    auto *Edit = new QLineEdit(Parent);
    Edit->setObjectName(Name);
    Edit->setEchoMode(QLineEdit::Password);
    Edit->setMaxLength(30);
    Edit->setPlaceholderText(WpText("(unchanged)"));
    return Edit;
}

} // namespace

// The lambda builds the description once, on the first call, and later callers share it by
// reference. C++ guards that first initialization against concurrent calls.
const TKelvaRecordKind &WebPatientRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = WpWebPatientDataID;
        K.DisplayName = WpText("Web Patient");
        K.ServiceName = QStringLiteral("WebPatientsSvc");
        K.KeyField = WpKeyField;
        K.EditorCaption = WpText("Web Patient");
        K.EditorTable = QStringLiteral("WebPatientEditor");
        K.DatabaseTable = QStringLiteral("WEBPATIENT");
        // The editor reads these fields by name: ShowPatient() needs the four patient name
        // columns, and SaveChanges() the two password columns. The inactive flag is a string of
        // one character, "T" or "F", not a boolean.
        K.EditorFields = {{WpKeyField, TFieldType::ftString, 32},
                          {WpPatientField, TFieldType::ftInteger},
                          {QStringLiteral("WEBPATIENTUSERNAME"), TFieldType::ftString, 30},
                          {WpPasswordField, TFieldType::ftString, 30},
                          {QStringLiteral("WEBPATIENTUSERNAMEALT"), TFieldType::ftString, 30},
                          {WpPasswordAltField, TFieldType::ftString, 30},
                          {WpInactiveField, TFieldType::ftString, 1},
                          {QStringLiteral("LASTLOGIN"), TFieldType::ftDateTime},
                          {QStringLiteral("PATIENTFIRSTNAME"), TFieldType::ftString, 15},
                          {QStringLiteral("PATIENTMIDDLENAME"), TFieldType::ftString, 15},
                          {QStringLiteral("PATIENTLASTNAME"), TFieldType::ftString, 20},
                          {QStringLiteral("PATIENTGOBYNAME"), TFieldType::ftString, 15}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

KV_DEFINE_CLASS(TfrmWebPatientEditor, TfrmKelvaRecordKindEditor)

TfrmWebPatientEditor::TfrmWebPatientEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, WebPatientRecordKind(), false) {
    // Positions are fixed and build on each other: the patient group ends at 60, the logins run
    // from 66 to 170 and from 176 to 280, and the check box from 288 to 308 within the height of
    // 330. A taller group means moving everything below it.
    SetClientWidth(480);
    SetClientHeight(330);
    auto *grpPatient = new QGroupBox(WpText("Patient"), this);
    grpPatient->setGeometry(8, 8, 464, 52);
    fraPatient = new TPatientSelectFrame(this);
    fraPatient->setParent(grpPatient);
    fraPatient->setGeometry(8, 18, 448, 26);

    // Hands the new controls back through reference parameters, so the same code fills both the
    // main and the alternate members. Suffix keeps the object names apart: an added "Alt" gives
    // edtUserNameAlt beside edtUserName.
    auto Login = [this](const QString &Title, int Top, const QString &UserField, TDBEdit *&User,
                        QLineEdit *&Password, QLineEdit *&Verify, const QString &Suffix) {
        auto *Group = new QGroupBox(Title, this);
        Group->setGeometry(8, Top, 464, 104);
        auto *Form = new QFormLayout(Group);
        User = new TDBEdit(this);
        User->SetName(QStringLiteral("edtUserName") + Suffix);
        User->setParent(Group);
        User->SetDataSource(dsrMain);
        User->SetDataField(UserField);
        User->setMaxLength(30);
        Password = WpNewPasswordBox(QStringLiteral("edtPassword") + Suffix, Group);
        Verify = WpNewPasswordBox(QStringLiteral("edtVerifyPassword") + Suffix, Group);
        Form->addRow(WpText("User Name"), User);
        Form->addRow(WpText("Password"), Password);
        Form->addRow(WpText("Verify Password"), Verify);
        FieldToControlMapList()->Add(tblMain, User);
        // A typed password makes the record modified: the record itself does not carry it.
        for (QLineEdit *Box : {Password, Verify})
            QObject::connect(Box, &QLineEdit::textEdited, this,
                             [this] { Guarded([&] { SetModified(true); }); });
    };
    Login(WpText("Patient Login"), 66, QStringLiteral("WEBPATIENTUSERNAME"), edtUserName,
          edtPassword, edtVerifyPassword, QString());
    Login(WpText("Alternate Login (optional)"), 176, QStringLiteral("WEBPATIENTUSERNAMEALT"),
          edtUserNameAlt, edtPasswordAlt, edtVerifyPasswordAlt, QStringLiteral("Alt"));
    // The field is named here for each control; the user name boxes were added without one, having
    // got theirs through SetDataField().
    FieldToControlMapList()->Add(tblMain, WpPatientField, fraPatient->edtPatientID);
    FieldToControlMapList()->Add(tblMain, WpPasswordField, edtPassword);
    FieldToControlMapList()->Add(tblMain, WpPasswordAltField, edtPasswordAlt);
    chkInactive = new QCheckBox(WpText("This web patient login is inactive."), this);
    chkInactive->setObjectName(QStringLiteral("chkInactive"));
    chkInactive->setGeometry(8, 288, 300, 20);
    // The clicked signal follows the user and not setChecked(), so showing the stored flag in
    // OpenDatasets() does not put the table into edit mode. Edit() comes first because a field is
    // written while its row is being edited.
    QObject::connect(chkInactive, &QCheckBox::clicked, this, [this](bool Checked) {
        Guarded([&] {
            tblMain->Edit();
            tblMain->FieldByName(WpInactiveField)
                ->SetAsString(Checked ? QStringLiteral("T") : QStringLiteral("F"));
        });
    });
}

TfrmWebPatientEditor::~TfrmWebPatientEditor() = default;

// FPatientID is set before the base's Add() because NewRecord() reads it: with 57, the new record
// starts with PATIENTID 57.
bool TfrmWebPatientEditor::Add(std::int32_t PatientID, QWidget *AParentForm) {
    FPatientID = PatientID;
    return TfrmKelvaRecordKindEditor::Add(AParentForm);
}

void TfrmWebPatientEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    // A new login starts out active; the portal tab shows a row with this flag as ENABLED.
    tblMain->FieldByName(WpInactiveField)->SetAsString(QStringLiteral("F"));
    if (FPatientID < 0) {
        ShowPatient();
        return;
    }
    // The name fields are the server's (read-only): the frame shows the patient's name itself.
    tblMain->FieldByName(WpPatientField)->SetAsInteger(FPatientID);
    // Client lives just for this lookup, and the returned name object is owned here. If no name
    // comes back, the frame still gets the ID with an empty name, so the preset patient stays
    // visible.
    TPatientSvcClient Client;
    std::unique_ptr<TPatientName> Name = Client.PatientSvc->GetPatientName(FPatientID);
    if (Name && Name->Name())
        fraPatient->SetIDandName(FPatientID, Name->Name()->First(), Name->Name()->Middle(),
                                 Name->Name()->Last(), Name->Name()->GoBy());
    else
        fraPatient->SetIDandName(FPatientID, QString());
}

void TfrmWebPatientEditor::OpenDatasets() {
    // The base opens tblMain first, since the flag and the patient are read from it below. Neither
    // clear() nor setChecked() raises the signals connected in the constructor (textEdited,
    // clicked), so loading a record does not mark it as modified.
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // The stored passwords never reach the client: every box starts empty.
    for (QLineEdit *Box : {edtPassword, edtVerifyPassword, edtPasswordAlt, edtVerifyPasswordAlt})
        Box->clear();
    // The match is exact: an empty flag or any value other than "T" leaves the box unchecked.
    chkInactive->setChecked(tblMain->FieldByName(WpInactiveField)->AsString() == QLatin1String("T"));
    ShowPatient();
}

void TfrmWebPatientEditor::ShowPatient() {
    // Shows the names that came with the row, without a further call to the server. An ID below 1
    // means no patient and empties the frame, which is also how a new login without a preset
    // patient begins.
    const std::int32_t ID = tblMain->FieldByName(WpPatientField)->AsInteger();
    if (ID < 1) {
        fraPatient->Clear();
        return;
    }
    fraPatient->SetIDandName(ID, tblMain->FieldByName(QStringLiteral("PATIENTFIRSTNAME"))->AsString(),
                             tblMain->FieldByName(QStringLiteral("PATIENTMIDDLENAME"))->AsString(),
                             tblMain->FieldByName(QStringLiteral("PATIENTLASTNAME"))->AsString(),
                             tblMain->FieldByName(QStringLiteral("PATIENTGOBYNAME"))->AsString());
}

// Posts the chosen patient at once, so later reads of PATIENTID see it. The row's name fields are
// not updated here: calling ShowPatient() right after would pair the new ID with the earlier
// patient's name.
void TfrmWebPatientEditor::PatientSelectionChanged(std::int32_t PatientID) {
    tblMain->Edit();
    tblMain->FieldByName(WpPatientField)->SetAsInteger(PatientID);
    tblMain->Post();
    SetModified(true);
}

bool TfrmWebPatientEditor::CheckValidity() {
    if (!TfrmKelvaRecordKindEditor::CheckValidity())
        return false;
    // The main pair is checked before the alternate one, and the first mismatch ends the check, so
    // one problem is reported at a time. A pair with an empty password box is skipped. "abc"
    // against "abC", or against an empty verify box, is reported at the verify box.
    for (auto [Password, Verify] : {std::pair{edtPassword, edtVerifyPassword},
                                    std::pair{edtPasswordAlt, edtVerifyPasswordAlt}})
        if (!Password->text().isEmpty() && Verify->text() != Password->text()) {
            IssueAtControl(Verify, WpText("Problem"),
                           WpText("\"Password\" and \"Verify Password\" must match.  Please try "
                                  "again."),
                           TZOLTFormUserNotificationType::untError);
            return false;
        }
    return true;
}

void TfrmWebPatientEditor::SaveChanges() {
    // Only a typed password travels, for the server to hash; an empty box keeps the stored one.
    tblMain->Edit();
    // Both fields must be filled before the base's SaveChanges(), which works on the record and
    // knows nothing of the unbound boxes.
    tblMain->FieldByName(WpPasswordField)->SetAsString(edtPassword->text());
    tblMain->FieldByName(WpPasswordAltField)->SetAsString(edtPasswordAlt->text());
    TfrmKelvaRecordKindEditor::SaveChanges();
    // Reached only if the base's save did not throw; after an exception the boxes keep their text
    // and the user can try again. Clearing them keeps the next save from sending the same password
    // once more.
    for (QLineEdit *Box : {edtPassword, edtVerifyPassword, edtPasswordAlt, edtVerifyPasswordAlt})
        Box->clear();
}

// Creates an editor on each call without looking for an open one, since a login not yet stored has
// no key to match.
bool AddWebPatientMDI(std::int32_t PatientID, QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmWebPatientEditor>(&Application());
    return Editor->Add(PatientID, ParentForm);
}

bool EditWebPatientMDI(const QString &WebPatientID, QWidget *ParentForm) {
    // The callback accepts the form whose key equals WebPatientID, and the cast turns down a form
    // of another type. Without this search one login could be open in two editors, each with its
    // own unsaved changes.
    if (ZOLTFormLib::BringExistingToFront(QStringLiteral("TfrmWebPatientEditor"), [&](TForm *Form) {
            auto *Editor = dynamic_cast<TfrmWebPatientEditor *>(Form);
            return Editor && Editor->PKValue() == WebPatientID;
        }))
        return true;
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmWebPatientEditor>(&Application());
    return Editor->Edit(WebPatientID, ParentForm);
}

// -- the Patient Portal tab

KV_DEFINE_CLASS(TfrmCentralTabPatientPortal, TfrmZOLTDBForm)

TfrmCentralTabPatientPortal::TfrmCentralTabPatientPortal(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner)
    , FService(std::make_unique<TRORemoteService>()) {
    SetCaption(WpText("Patient Portal"));
    FService->SetServiceName(QStringLiteral("WebPatientsSvc"));
    // FServiceRegistered carries the outcome to the destructor, which hands the same flag to
    // ZOLTLeaveServiceList().
    ZOLTJoinServiceList(*FService, FServiceRegistered);
    FAdapter = new TDARemoteDataAdapter(this);
    FAdapter->SetRemoteService(FService.get());
    // Either the globals or their streamer may be absent; the adapter then gets none here.
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        FAdapter->SetDataStreamer(Globals->DABin2DataStreamer());
    tblWebPatient = new TDAMemDataTable(this);
    tblWebPatient->SetName(QStringLiteral("tblWebPatient"));
    tblWebPatient->SetRemoteDataAdapter(FAdapter);
    tblWebPatient->SetLogicalName(QStringLiteral("WebPatient"));
    // Fields and the PATIENTID parameter are declared before the first Open(). Reload() looks the
    // parameter up by this name, so the two must agree.
    tblWebPatient->FieldDefs().Add(WpKeyField, TFieldType::ftString, 32);
    tblWebPatient->FieldDefs().Add(WpPatientField, TFieldType::ftInteger);
    tblWebPatient->FieldDefs().Add(QStringLiteral("WEBPATIENTUSERNAME"), TFieldType::ftString, 30);
    tblWebPatient->FieldDefs().Add(WpPasswordField, TFieldType::ftString, 30);
    tblWebPatient->FieldDefs().Add(WpInactiveField, TFieldType::ftString, 1);
    tblWebPatient->FieldDefs().Add(QStringLiteral("LASTLOGIN"), TFieldType::ftDateTime);
    tblWebPatient->Params().Add(WpPatientField);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Form = new QFormLayout(Client);
    lblStatusCaption = new QLabel(WpText("Patient Portal Account Status:"), Client);
    lblStatus = new QLabel(Client);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    Form->addRow(lblStatusCaption, lblStatus);
    lblAccountCaption = new QLabel(WpText("Account Name:"), Client);
    lblAccountName = new QLabel(Client);
    lblAccountName->setObjectName(QStringLiteral("lblAccountName"));
    Form->addRow(lblAccountCaption, lblAccountName);
    btnEditSettings = new QPushButton(WpText("Edit Settings"), Client);
    btnEditSettings->setObjectName(QStringLiteral("btnEditSettings"));
    Form->addRow(btnEditSettings);
    QObject::connect(btnEditSettings, &QPushButton::clicked, this,
                     [this] { Guarded([&] { EditSettingsClick(); }); });
    // Paired with RemoveDataTypeID() in the destructor. HandMessageEx() narrows the messages down
    // to the patient shown.
    if (TZOLTEventDirector *Director = ZOLTEventDirector())
        Director->AddDataTypeID(WpWebPatientDataID);
    // The table is still closed, so the tab starts with DISABLED and a hidden account name until
    // SetPatient() loads a row.
    UpdateDisplay();
}

// Undoes both registrations while FService still exists: members are destroyed after this body, so
// the service leaves the list before it is freed. The director is asked for again, as it may be
// gone by now.
TfrmCentralTabPatientPortal::~TfrmCentralTabPatientPortal() {
    if (TZOLTEventDirector *Director = ZOLTEventDirector())
        Director->RemoveDataTypeID(WpWebPatientDataID);
    ZOLTLeaveServiceList(*FService, FServiceRegistered);
}

void TfrmCentralTabPatientPortal::SetPatient(const PatientPassRec &Patient) {
    // Must precede Reload(), which takes the ID from FPatient.
    FPatient = Patient;
    Reload();
}

void TfrmCentralTabPatientPortal::Reload() {
    // The parameter takes effect when the table opens, hence close, set, open. Setting it on an
    // open table would leave the earlier patient's row on show.
    tblWebPatient->Close();
    tblWebPatient->Params().ParamByName(WpPatientField)->SetValue(Variant(FPatient.PatientID));
    tblWebPatient->Open();
    UpdateDisplay();
}

void TfrmCentralTabPatientPortal::UpdateDisplay() {
    // Guards the field reads below, which need an open table with a row. A patient without a login
    // counts as DISABLED, just like one whose flag is "T"; a row with "F" or an empty flag is
    // ENABLED.
    const bool Row = tblWebPatient->Active() && !tblWebPatient->IsEmpty();
    const bool Enabled =
        Row && tblWebPatient->FieldByName(WpInactiveField)->AsString() != QLatin1String("T");
    lblStatus->setText(Enabled ? WpText("ENABLED") : WpText("DISABLED"));
    // Changing one role in a copy of the palette leaves the label's other colours as they were.
    QPalette Palette = lblStatus->palette();
    Palette.setColor(QPalette::WindowText, Enabled ? QColor(34, 139, 34) : QColor(128, 0, 0));
    lblStatus->setPalette(Palette);
    const QString UserName =
        Row ? tblWebPatient->FieldByName(QStringLiteral("WEBPATIENTUSERNAME"))->AsString()
            : QString();
    // A user name of blanks hides both labels, even if the status reads ENABLED.
    const bool ShowName = Row && !UserName.trimmed().isEmpty();
    lblAccountCaption->setVisible(ShowName);
    lblAccountName->setVisible(ShowName);
    lblAccountName->setText(UserName);
}

void TfrmCentralTabPatientPortal::EditSettingsClick() {
    // Without a row there is no key to edit, so a new login is started for this patient. The
    // results are ignored: a stored change reaches the tab as a message, through HandMessageEx().
    if (!tblWebPatient->Active() || tblWebPatient->IsEmpty())
        AddWebPatientMDI(FPatient.PatientID, this);
    else
        EditWebPatientMDI(tblWebPatient->FieldByName(WpKeyField)->AsString(), this);
}

void TfrmCentralTabPatientPortal::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTDBForm::HandMessageEx(Sender, Msg);
    auto *Change = dynamic_cast<TZOLTDataChangeMessage *>(Msg);
    // Change is null for other kinds of message and so has to be tested first. The related IDs
    // must include this patient: a change to patient 57's login does not reload a tab showing
    // patient 58.
    if (Change && Change->MessageTypeID.compare(WpWebPatientDataID, Qt::CaseInsensitive) == 0 &&
        Change->RelatedDataIDList().Contains(QStringLiteral("PATIENT"), FPatient.PatientID))
        Reload();
}

// -- meaningful use

TMeaningfulUseChildhoodImmunizationStatusGenerationTypes::
    TMeaningfulUseChildhoodImmunizationStatusGenerationTypes()
    : MUTemplate(AddItem(QStringLiteral("T"), WpText("Meaningful Use template (default)")))
    , ChartVaccinationArea(AddItem(QStringLiteral("C"), WpText("Vaccination area of chart"))) {}

TMeaningfulUseChildhoodImmunizationStatusGenerationTypes::
    ~TMeaningfulUseChildhoodImmunizationStatusGenerationTypes() = default;

TMeaningfulUseConsts::TMeaningfulUseConsts()
    : ChildhoodImmunizationGenerateFrom(
          std::make_unique<TMeaningfulUseChildhoodImmunizationStatusGenerationTypes>()) {}

TMeaningfulUseConsts::~TMeaningfulUseConsts() = default;

// Created on first use and kept until the program ends, so the item pointers in its lists stay
// valid for callers that hold them.
const TMeaningfulUseConsts &MeaningfulUseConsts() {
    static const TMeaningfulUseConsts Consts;
    return Consts;
}

KV_DEFINE_CLASS(TMeaningfulUseSvcClient, TZOLTROSvcClientDataModule)

TMeaningfulUseSvcClient::TMeaningfulUseSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("MeaningfulUseSvc")) {}

TMeaningfulUseSvcClient::~TMeaningfulUseSvcClient() = default;

// Nothing is cached here, so the base is asked at each call; DoSave() therefore takes the
// interface once for up to three calls.
TInterfacePtr<IMeaningfulUseSvc> TMeaningfulUseSvcClient::MeaningfulUseSvc() const {
    return TZOLTROSvcClientDataModule::Svc<IMeaningfulUseSvc>();
}

KV_DEFINE_CLASS(TLoginPostSvcClient, TZOLTROSvcClientDataModule)

TLoginPostSvcClient::TLoginPostSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("LoginPostSvc")) {}

TLoginPostSvcClient::~TLoginPostSvcClient() = default;

// The base has to be named: this method hides the base's template of the same name, and a plain
// Svc would find this one.
TInterfacePtr<ILoginPostSvc> TLoginPostSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<ILoginPostSvc>();
}

namespace {

const QString WpLabField = QStringLiteral("LABRESULTFOLDERID");
const QString WpRadiologyField = QStringLiteral("RADIOLOGYRESULTFOLDERID");
const QString WpCalcField = QStringLiteral("CHILDIMMUSTATUSCALCTYPEID");
// Document folders of patients' charts.
constexpr int WpChartFolderType = 2;

} // namespace

KV_DEFINE_CLASS(TfrmMeaningfulUseSettings, TfrmZOLTConfigurePanel)

TfrmMeaningfulUseSettings::TfrmMeaningfulUseSettings(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner)
    , FSvcClient(std::make_unique<TMeaningfulUseSvcClient>()) {
    SetCaption(WpText("Meaningful Use"));
    // This table holds a single row between the server's settings and the controls: DoInit() fills
    // it, the folder frames receive its fields, the combo box writes to it and DoSave() reads it.
    // The fields must be defined before CreateDataSet().
    memSettings = new TClientDataSet(this);
    memSettings->SetName(QStringLiteral("memSettings"));
    for (const QString &Name : {WpLabField, WpRadiologyField})
        memSettings->FieldDefs().Add(Name, TFieldType::ftString, 32);
    memSettings->FieldDefs().Add(WpCalcField, TFieldType::ftString, 1);
    memSettings->CreateDataSet();

    iltMain = new TqnResImageList(this);
    iltMain->SetName(QStringLiteral("iltMain"));
    if (TZOLTGlobals *Globals = ZOLTGlobals())
        iltMain->SetMaster(Globals->ResImageMasterZOLT);
    TStringList Images;
    // The order matters, as CheckForProblemsClick() picks icons by index: 1 for a warning, 2 for
    // an error, 3 for success. Removing even the first name would shift them all.
    for (const char *Name : {"ZOLTRefreshSmall", "ZOLTBalloonWarning", "ZOLTBalloonError",
                             "ZOLTOkSmall"})
        Images.Add(QLatin1String(Name));
    iltMain->SetItems(&Images);
    iltMain->UpdateImages();

    auto *Layout = new QVBoxLayout(this);
    auto *grpSettings = new QGroupBox(WpText("Meaningful Use Settings"), this);
    auto *Form = new QFormLayout(grpSettings);
    fraLabFolder = new TfraSelectObjectFolder(this);
    fraLabFolder->setParent(grpSettings);
    fraLabFolder->setObjectName(QStringLiteral("fraLabFolder"));
    Form->addRow(WpText("Lab Result Folder"), fraLabFolder);
    fraRadiologyFolder = new TfraSelectObjectFolder(this);
    fraRadiologyFolder->setParent(grpSettings);
    fraRadiologyFolder->setObjectName(QStringLiteral("fraRadiologyFolder"));
    Form->addRow(WpText("Radiology Report Folder"), fraRadiologyFolder);
    cbxCalculation = new QComboBox(grpSettings);
    cbxCalculation->setObjectName(QStringLiteral("cbxCalculation"));
    const auto &Types = *MeaningfulUseConsts().ChildhoodImmunizationGenerateFrom;
    // The ID is kept as item data, so what gets stored is "T" or "C", whatever the translated text
    // says.
    for (int i = 0; i < Types.Count(); ++i)
        cbxCalculation->addItem(Types.Item(i)->Name, Types.Item(i)->ID);
    Form->addRow(WpText("Calculate Childhood Immunization Status by"), cbxCalculation);
    Layout->addWidget(grpSettings);
    auto *grpVerify = new QGroupBox(WpText("Verify Meaningful Use Settings"), this);
    auto *VerifyLayout = new QVBoxLayout(grpVerify);
    btnCheck = new QPushButton(WpText("Check for Problems"), grpVerify);
    btnCheck->setObjectName(QStringLiteral("btnCheck"));
    VerifyLayout->addWidget(btnCheck);
    tvResults = new QTreeWidget(grpVerify);
    tvResults->setObjectName(QStringLiteral("tvResults"));
    tvResults->setHeaderLabels({WpText("Results")});
    tvResults->setRootIsDecorated(false);
    VerifyLayout->addWidget(tvResults, 1);
    Layout->addWidget(grpVerify, 1);
    QObject::connect(btnCheck, &QPushButton::clicked, this,
                     [this] { Guarded([&] { CheckForProblemsClick(); }); });
    // The activated signal comes from the user's choice and not from setCurrentIndex(), so
    // DoInit() can preset the box without writing to memSettings.
    QObject::connect(cbxCalculation, &QComboBox::activated, this, [this] {
        Guarded([&] {
            memSettings->Edit();
            memSettings->FieldByName(WpCalcField)->SetAsString(cbxCalculation->currentData().toString());
            memSettings->Post();
        });
    });
}

TfrmMeaningfulUseSettings::~TfrmMeaningfulUseSettings() = default;

void TfrmMeaningfulUseSettings::DoInit() {
    TfrmZOLTConfigurePanel::DoInit();
    TZOLTSearchWaitCursor Wait;
    // FSettings is the baseline that DoSave() compares with. The row below starts with the same
    // values, so saving without a change sends nothing.
    FSettings = FSvcClient->MeaningfulUseSvc()->GetMeaningfulUseSettings();
    // Keeps the table at one row when the panel is initialized again.
    memSettings->EmptyDataSet();
    memSettings->Append();
    memSettings->FieldByName(WpLabField)->SetAsString(FSettings->LabResultFolderID());
    memSettings->FieldByName(WpRadiologyField)->SetAsString(FSettings->RadiologyResultsFolderID());
    memSettings->FieldByName(WpCalcField)
        ->SetAsString(FSettings->ChildhoodImmunizationStatusCalculationTypeID());
    memSettings->Post();
    fraLabFolder->Init(WpChartFolderType, memSettings->FieldByName(WpLabField));
    fraRadiologyFolder->Init(WpChartFolderType, memSettings->FieldByName(WpRadiologyField));
    // An ID missing from the list gives -1 and leaves the box without a selection. The row still
    // holds that ID, so a save does not overwrite it on the server.
    cbxCalculation->setCurrentIndex(
        cbxCalculation->findData(FSettings->ChildhoodImmunizationStatusCalculationTypeID()));
}

void TfrmMeaningfulUseSettings::DoSave() {
    TfrmZOLTConfigurePanel::DoSave();
    if (!FSettings)
        return;
    // Ends an edit still open, so that the comparisons below see its values.
    memSettings->CheckBrowseMode();
    const TInterfacePtr<IMeaningfulUseSvc> Svc = FSvcClient->MeaningfulUseSvc();
    const QString Lab = memSettings->FieldByName(WpLabField)->AsString();
    // The baseline is updated right after each successful call. If a later call throws, the next
    // save repeats only what has not been sent yet.
    if (Lab != FSettings->LabResultFolderID()) {
        Svc->SetLabResultFolderID(Lab);
        FSettings->SetLabResultFolderID(Lab);
    }
    const QString Radiology = memSettings->FieldByName(WpRadiologyField)->AsString();
    if (Radiology != FSettings->RadiologyResultsFolderID()) {
        Svc->SetRadiologyReportFolderID(Radiology);
        FSettings->SetRadiologyResultsFolderID(Radiology);
    }
    const QString Calc = memSettings->FieldByName(WpCalcField)->AsString();
    // Example: going from "T" to "C" sends "C" once; at the next save both sides hold "C" and the
    // call is skipped.
    if (Calc != FSettings->ChildhoodImmunizationStatusCalculationTypeID()) {
        Svc->SetChildhoodImmunizationStatusCalculationTypeID(Calc);
        FSettings->SetChildhoodImmunizationStatusCalculationTypeID(Calc);
    }
}

void TfrmMeaningfulUseSettings::CheckForProblemsClick() {
    // VerifyConfig() takes no values and can judge only what the server has, so the panel's
    // changes are saved first.
    Save();
    std::unique_ptr<TMeaningfulUseVerifyList> Results = FSvcClient->MeaningfulUseSvc()->VerifyConfig();
    tvResults->clear();
    auto Line = [this](const QString &Text, int Image) {
        auto *Item = new QTreeWidgetItem(tvResults, {Text});
        // An index outside the image list gives a line without an icon instead of a failed lookup.
        if (Image >= 0 && Image < iltMain->Count())
            Item->setIcon(0, QIcon(QPixmap::fromImage(iltMain->GetImage(Image))));
        Item->setData(0, Qt::UserRole, Image);
    };
    // A missing list is treated like an empty one.
    if (!Results || Results->Count() == 0) {
        Line(WpText("No problems found!"), 3);
        return;
    }
    for (int i = 0; i < Results->Count(); ++i)
        Line((*Results)[i]->ResultMessage(),
             (*Results)[i]->ResultType() == TMeaningfulUseVerifyResultType::rtWarning ? 1 : 2);
}

namespace {

// Character arrays fixed at compile time can be read at any point of static initialization, unlike
// the strings above.
constexpr char WpPatientPortalTabID[] = "60E7396361A94C2F8090587B751480E0";
constexpr char WpPatientPortalGroupID[] = "3F63D97D79994583A76C34BFE8D50CE6";
constexpr char WpMeaningfulUseItemID[] = "8D2C5C0912014CB696119A65DCE642C2";

// These objects exist for their constructors, which run as the library loads. The first call of
// WebPatientRecordKind() in this file happens here.
const TKelvaRecordKindRegistrar WpWebPatientRegistrar(WebPatientRecordKind());
const TZOLTEditorRegistrar WpWebPatientEditorRegistrar(WpWebPatientDataID,
                                                     EditorClassOf<TfrmWebPatientEditor>());

const TZOLTPlugInRegistrar WpPortalItems([] {
    auto Tab = std::make_unique<TZOLTPlugInItem>();
    Tab->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::CentralTabs);
    Tab->Index = QLatin1String(WpPatientPortalTabID);
    Tab->GroupIndex = QLatin1String(WpPatientPortalGroupID);
    Tab->Title = WpText("Patient Portal");
    Tab->OrderID = 0;
    // The item is moved away, so its properties must be set before this call. The form itself is
    // created in the factory, not at registration.
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Tab), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTEmbeddedFormWrapper>(
            TfrmZOLTForm::Create<TfrmCentralTabPatientPortal>(nullptr)));
    });
    auto Panel = std::make_unique<TZOLTConfigurePlugInItem>();
    Panel->ItemTypeID = QLatin1String(AdministrationItemTypeID);
    Panel->Index = QLatin1String(WpMeaningfulUseItemID);
    Panel->Title = WpText("Meaningful Use");
    Panel->OrderID = 99;
    // Unlike the tab, the wrapper gets a function that creates the panel rather than a finished
    // form; the widget passed to that function is not used.
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Panel), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTConfigurePanelPlugInWrapper>(
            [](QWidget *) { return TfrmZOLTForm::Create<TfrmMeaningfulUseSettings>(nullptr); }));
    });
});

} // namespace
