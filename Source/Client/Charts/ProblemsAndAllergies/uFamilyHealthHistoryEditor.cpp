/*
 * Edits the list of relatives and their diagnoses kept for one patient, in a form built entirely
 * in code. OpenDatasets() loads the patient row into tblMain and the pairs into tblDetails, both
 * keyed by the patient number. A diagnosis picked in the search window waits in the FDiagnosis
 * fields until AddClick() turns it, with the chosen relative, into a detail row. Added and removed
 * rows stay in the in-memory table until SaveChanges() sends them and announces the change to the
 * chart. UpdateActions() derives the button states from the shared state, so code that alters that
 * state calls it afterwards.
 */
#include "uFamilyHealthHistoryEditor.h"
#include "FamilyHealthHistory.Include.Shared.h"
#include "uProblemSvcClients.h"
#include "uTemplateInclude.h"

#include "uDiagnosisManager.h"
#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"

#include "uZOLTButtonEdit.h"
#include "uZOLTEditor.h"
#include "uZOLTForm.h"
#include "uZOLTLib.h"
#include "uZOLTMessageInclude.h"

#include "KVSvrCharts_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmFamilyHealthHistoryEditor, TfrmKelvaEditorDA)

namespace {

// The translation context is this fixed text rather than the class name, so translations of these
// captions must be filed under it.
QString FhText(const char *Source) {
    return QCoreApplication::translate("uFamilyHealthHistoryEditor", Source);
}

const QString FhPatientField = QStringLiteral("PATIENTID");
const QString FhKeyField = QStringLiteral("FAMILYHEALTHHISTORYID");
const QString FhMemberField = QStringLiteral("FAMILYMEMBER");

// Feeds both the combo box items and the grid's group captions, so a member's code and name come
// from the same list in either place.
TFamilyMembersConsts &FhMembers() {
    return *FamilyHealthHistoryConsts::Instance()->FamilyMembers;
}

} // namespace

TfrmFamilyHealthHistoryEditor::TfrmFamilyHealthHistoryEditor(TComponent *AOwner)
    : TfrmKelvaEditorDA(AOwner) {
    SetCaption(FhText("Family Health History"));
    svcMain->SetServiceName(QStringLiteral("FamilyHealthHistorySvc"));
    tblMain->SetLogicalName(QStringLiteral("FamilyHealthHistoryEditor"));
    TFieldDef &Key = tblMain->FieldDefs().Add(FhPatientField, TFieldType::ftInteger);
    Key.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    tblMain->FieldDefs().Add(QStringLiteral("LASTNAME"), TFieldType::ftString, 20);
    tblMain->FieldDefs().Add(QStringLiteral("FIRSTNAME"), TFieldType::ftString, 15);
    tblMain->FieldDefs().Add(QStringLiteral("MIDDLENAME"), TFieldType::ftString, 15);
    tblMain->FieldDefs().Add(QStringLiteral("GOBYNAME"), TFieldType::ftString, 15);
    SetKeyField(FhPatientField);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSave,
                              TZOLTEditorButton::oebCancel, TZOLTEditorButton::oebClose,
                              TZOLTEditorButton::oebHelp}));
    SetClientWidth(680);
    SetClientHeight(420);
    // Held in a member because ChooseDiagnosisClick() hands it to the search, whose result comes
    // back through it to ZOLTSearchSelectResult().
    FSearchReceiver = NewSearchSelectForwarder(this, this);
    // The diagnosis's code and name are shown, never sent.
    tblDetails = KelvaAddressBook::NewDetailTable(
        this, rdaMain, QStringLiteral("FamilyHealthHistoryEditorDetails"), FhKeyField,
        {{FhKeyField, TFieldType::ftString, 32, {}},
         {FhPatientField, TFieldType::ftInteger, 0, {}},
         {FhMemberField, TFieldType::ftString, 3, {}},
         {QStringLiteral("DIAGNOSISCODEID"), TFieldType::ftInteger, 0, {}},
         {QStringLiteral("DIAGNOSISCODE"), TFieldType::ftString, 15, {}},
         {QStringLiteral("DIAGNOSISCODENAME"), TFieldType::ftString, 250, {}}},
        FhPatientField);
    dsrDetails = new TDataSource(this);
    dsrDetails->SetDataSet(tblDetails);
    // Runs as rows are loaded, added or deleted. UpdateActions() uses the combo box and both
    // buttons without null checks, so tblDetails must stay closed until the constructor has
    // created them.
    dsrDetails->OnDataChange = [this](TObject *, TField *) { UpdateActions(); };

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    lblPatient = new QLabel(Client);
    lblPatient->setObjectName(QStringLiteral("lblPatient"));
    Layout->addWidget(lblPatient);
    auto *Pick = new QGridLayout;
    Pick->addWidget(new QLabel(FhText("Family Member"), Client), 0, 0);
    cbxFamilyMember = new QComboBox(Client);
    cbxFamilyMember->setObjectName(QStringLiteral("cbxFamilyMember"));
    for (int I = 0; I < FhMembers().Count(); ++I) {
        const auto *Member = FhMembers().GetItem(I);
        // The name is what the user sees; the ID travels as item data, and AddClick() stores that
        // ID in the row.
        cbxFamilyMember->addItem(Member->Name(), Member->ID());
    }
    // QComboBox selects the first item by itself when items are added to an empty box. Resetting
    // to -1 forces a deliberate choice, and doing it before the connect below keeps
    // UpdateActions() from running while btnAdd is still null.
    cbxFamilyMember->setCurrentIndex(-1);
    QObject::connect(cbxFamilyMember, &QComboBox::currentIndexChanged, this,
                     [this](int) { Guarded([&] { UpdateActions(); }); });
    Pick->addWidget(cbxFamilyMember, 0, 1);
    Pick->addWidget(new QLabel(FhText("Diagnosis"), Client), 1, 0);
    edtDiagnosis = new TZOLTButtonEdit(this);
    edtDiagnosis->setObjectName(QStringLiteral("edtDiagnosis"));
    edtDiagnosis->setParent(Client);
    edtDiagnosis->setPlaceholderText(FhText("< Select >"));
    edtDiagnosis->OnButtonClick = [this] { ChooseDiagnosisClick(); };
    Pick->addWidget(edtDiagnosis, 1, 1);
    btnAdd = new QPushButton(FhText("Add"), Client);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    QObject::connect(btnAdd, &QPushButton::clicked, this, [this] { Guarded([&] { AddClick(); }); });
    Pick->addWidget(btnAdd, 1, 2);
    Pick->setColumnStretch(1, 1);
    Layout->addLayout(Pick);

    grdHistory = new TdxDBGrid(this);
    grdHistory->setParent(Client);
    grdHistory->setObjectName(QStringLiteral("grdHistory"));
    grdHistory->SetKeyFieldName(FhKeyField);
    // Cells are read-only: rows change only through AddClick() and RemoveSelectedClick(), which
    // also mark the form modified.
    grdHistory->SetOption(TDBGridOption::gopEditing, false);
    grdHistory->SetOption(TDBGridOption::gopRowSelect, true);
    TDBGridColumn *Member = grdHistory->CreateColumn(FhMemberField);
    Member->SetCaption(FhText("Family Member"));
    // A code outside the list reads as the note reads it.
    Member->OnFormatText = [](const QString &Code) { return FhMembers().GetItemName(Code); };
    TDBGridColumn *Code = grdHistory->CreateColumn(QStringLiteral("DIAGNOSISCODE"));
    Code->SetCaption(FhText("Code"));
    // The family member's group rows stand in the first column.
    Code->SetWidth(230);
    TDBGridColumn *Description = grdHistory->CreateColumn(QStringLiteral("DIAGNOSISCODENAME"));
    Description->SetCaption(FhText("Description"));
    Description->SetWidth(340);
    grdHistory->SetDataSource(dsrDetails);
    // Grouped by family member, the column itself hidden.
    Member->SetGroupIndex(0);
    Member->SetVisible(false);
    Layout->addWidget(grdHistory, 1);
    auto *Bottom = new QHBoxLayout;
    btnRemove = new QPushButton(FhText("Remove Selected"), Client);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    QObject::connect(btnRemove, &QPushButton::clicked, this,
                     [this] { Guarded([&] { RemoveSelectedClick(); }); });
    Bottom->addWidget(btnRemove);
    Bottom->addStretch(1);
    Layout->addLayout(Bottom);
    // Must come last, because it calls UpdateActions(), which needs btnAdd and btnRemove to exist.
    ClearDiagnosis();
}

TfrmFamilyHealthHistoryEditor::~TfrmFamilyHealthHistoryEditor() = default;

// Refuses every call by throwing; single rows go through RemoveSelectedClick() followed by a save.
void TfrmFamilyHealthHistoryEditor::Delete(const TfrmZOLTEditorBaseClass &, const QString &, bool,
                                           QWidget *) {
    throw Exception(QStringLiteral("The family health history is not deleted; remove its rows"));
}

bool TfrmFamilyHealthHistoryEditor::Add(QWidget *) {
    throw Exception(QStringLiteral("The family health history is opened for its patient"));
}

void TfrmFamilyHealthHistoryEditor::NewRecord() {
    throw Exception(QStringLiteral("The family health history is opened for its patient"));
}

// The key is the patient's number.
bool TfrmFamilyHealthHistoryEditor::EditByPrimaryKey(const QString &aPKValue,
                                                     QWidget *aParentForm) {
    // toInt() gives 0 for text that is not a number, so "42" opens patient 42 and "abc" asks for
    // patient 0.
    return Edit(aPKValue.toInt(), aParentForm);
}

QString TfrmFamilyHealthHistoryEditor::NeedDataID() {
    return QStringLiteral("FAMILYHEALTHHISTORY");
}

QString TfrmFamilyHealthHistoryEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? FhText("Family Health History") : FhText("family health history");
}

// The inherited step comes first, since the patient number and the name parts are read from
// tblMain afterwards.
void TfrmFamilyHealthHistoryEditor::OpenDatasets() {
    TfrmKelvaEditorDA::OpenDatasets();
    // A missing parameter and an empty one both end as patient 0, so the details query still gets
    // a number.
    const Variant Key = tblMain->Params().FindParam(FhPatientField)
                            ? tblMain->Params().FindParam(FhPatientField)->Value()
                            : Variant();
    const int PatientID = VarIsClear(Key) ? 0 : Key.AsInteger();
    // Closed before the parameter changes so that Open() fetches the rows of the new patient, also
    // when the form is reloaded.
    tblDetails->Close();
    tblDetails->Params().FindParam(FhPatientField)->SetValue(Variant(PatientID));
    tblDetails->Open();
    // Yields empty text when tblMain has no row, so the caption can still be built from the number
    // alone.
    const auto Name = [this](const char *Field) {
        return tblMain->IsEmpty() ? QString()
                                  : tblMain->FieldByName(QLatin1String(Field))->AsString();
    };
    const QString Patient = QString::number(PatientID) + QStringLiteral(" - ") +
                            ZOLTLib::BuildName(Name("FIRSTNAME"), Name("MIDDLENAME"),
                                               Name("LASTNAME"), Name("GOBYNAME"));
    lblPatient->setText(FhText("Patient: ") + Patient);
    SetCaption(FhText("Family Health History for Patient: ") + Patient);
    UpdateActions();
}

// Resets the ID, both texts and the edit box together, with -1 meaning that nothing is chosen. The
// family member stays selected, so several diagnoses can be added for one relative in a row.
void TfrmFamilyHealthHistoryEditor::ClearDiagnosis() {
    FDiagnosisCodeID = -1;
    FDiagnosisCode.clear();
    FDiagnosisCodeName.clear();
    edtDiagnosis->SetText(QString());
    UpdateActions();
}

void TfrmFamilyHealthHistoryEditor::ChooseDiagnosisClick() {
    if (!ReadOnly())
        SelectDiagnosis(this, FSearchReceiver.get());
}

void TfrmFamilyHealthHistoryEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID,
                                                           bool, TZOLTSearchCancel &) {
    // Results from any other kind of search window are ignored and leave the current choice
    // untouched.
    auto *Manager = dynamic_cast<TfrmDiagnosisManager *>(SearchForm);
    if (!Manager)
        return;
    FDiagnosisCodeID = Manager->DiagnosisCodeID();
    // The window's own ID wins; the passed ID is used only when that one is not positive. With 0
    // from the window and 512 passed in, 512 is kept.
    if (FDiagnosisCodeID <= 0 && !VarIsClear(ID))
        FDiagnosisCodeID = ID.AsInteger();
    FDiagnosisCode = Manager->DiagnosisCode();
    FDiagnosisCodeName = Manager->DiagnosisCodeName();
    edtDiagnosis->SetText(FDiagnosisCode + QStringLiteral(" - ") + FDiagnosisCodeName);
    UpdateActions();
}

// Copies the pending choice into a new row of the in-memory table. Existing rows are not compared,
// so adding the same pair twice gives two rows with different keys.
void TfrmFamilyHealthHistoryEditor::AddClick() {
    // The method is public and can be called without a click, so the button's state serves as the
    // precondition: editable, relative chosen, diagnosis chosen.
    if (!btnAdd->isEnabled())
        return;
    tblDetails->Append();
    // The key is made on the client, so the row has its identity before it is ever saved.
    tblDetails->FieldByName(FhKeyField)->SetAsString(NeedNewStringID());
    tblDetails->FieldByName(FhPatientField)
        ->SetValue(tblMain->FieldByName(FhPatientField)->Value());
    tblDetails->FieldByName(FhMemberField)->SetAsString(cbxFamilyMember->currentData().toString());
    tblDetails->FieldByName(QStringLiteral("DIAGNOSISCODEID"))->SetAsInteger(FDiagnosisCodeID);
    tblDetails->FieldByName(QStringLiteral("DIAGNOSISCODE"))->SetAsString(FDiagnosisCode);
    tblDetails->FieldByName(QStringLiteral("DIAGNOSISCODENAME"))->SetAsString(FDiagnosisCodeName);
    tblDetails->Post();
    SetModified(true);
    // Only after Post(), because the fields above are filled from the values this clears. It also
    // disables btnAdd until another diagnosis is picked.
    ClearDiagnosis();
}

void TfrmFamilyHealthHistoryEditor::RemoveSelectedClick() {
    if (!btnRemove->isEnabled() || grdHistory->FocusedRow() < 0)
        return;
    // Deletes the table's current record, not a row number taken from the grid; the removal
    // reaches the server with the next save.
    tblDetails->Delete();
    SetModified(true);
    UpdateActions();
}

void TfrmFamilyHealthHistoryEditor::UpdateActions() {
    const bool Editable = !ReadOnly();
    // With a relative at index 2 and no diagnosis (-1) the button is off; picking diagnosis 512
    // turns it on, and adding the row sets -1 and turns it off again.
    btnAdd->setEnabled(Editable && cbxFamilyMember->currentIndex() >= 0 && FDiagnosisCodeID >= 0);
    // Active() is tested first, so a closed table is never asked whether it is empty.
    btnRemove->setEnabled(Editable && tblDetails->Active() && !tblDetails->IsEmpty());
}

// The order matters: the bridge record is ensured for the patient before the rows are applied, and
// the chart is told last.
void TfrmFamilyHealthHistoryEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    const std::int32_t PatientID = tblMain->FieldByName(FhPatientField)->AsInteger();
    {
        TFamilyHealthHistorySvcClient Client;
        Client.Svc()->AddBridgeRecordIfNeeded(PatientID);
    }
    // Posts a row still being edited, so that its values are part of the update below.
    tblDetails->CheckBrowseMode();
    rdaMain->ApplyUpdates({tblMain, tblDetails});
    // Changes left over after the update mean that not everything was accepted. The message is
    // then withheld, and the chart is not told of a save that is incomplete.
    if (tblMain->ChangeCount() > 0 || tblDetails->ChangeCount() > 0)
        return;
    TEncounterModified Modified;
    Modified.BridgeType = QStringLiteral("FH");
    AppMessage(nullptr, QString(), EncounterMessages::SectionModified,
               reinterpret_cast<TZOLTMessageParam>(&Modified), 0);
}

void uFamilyHealthHistoryEditor::EditFamilyHealthHistory(std::int32_t PatientID,
                                                         QWidget *ParentForm) {
    // Editors are looked up by a text key, so the number goes out as text, 42 as "42", and
    // EditByPrimaryKey() turns it back.
    EditorClassOf<TfrmFamilyHealthHistoryEditor>().NewOrShowExisting(QString::number(PatientID),
                                                                     ParentForm);
}

namespace {
// Constructed during static initialization, which registers the editor class under the same text
// that NeedDataID() returns; the two must stay equal.
const TZOLTEditorRegistrar
    FamilyHealthHistoryEditorRegistrar(QStringLiteral("FAMILYHEALTHHISTORY"),
                                       EditorClassOf<TfrmFamilyHealthHistoryEditor>());
} // namespace
