/*
 * Edits a referring location together with its providers on one form. The location row is in
 * tblMain and the provider rows are in tblDoctors, both on the adapter rdaMain. OpenDatasets loads
 * the location first and uses its key to load the providers. The provider dialogs work on rows of
 * tblDoctors, and SaveChanges sends both tables in one call after collecting the comments and map
 * pages. Change events keep the inactive box, the tab image and the provider buttons in step. The
 * free functions at the end open the form for a new location, a known one or the location of a
 * provider.
 */
#include "uReferLocationEditor.h"

#include "uDirectionsMapPages.h"
#include "uInsuranceContactEditors.h"
#include "uKelvaAddressBook.h"
#include "uKelvaAppGlobals.h"
#include "uKelvaRecordKind.h"
#include "uReferDataIncludeShared.h"
#include "uReferDoctorEditor.h"
#include "uReferLocationSvcClient.h"
#include "uRichViewEditSubform.h"
#include "uZipcodeEditor.h"
#include "uZOLTForm.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "KVSvrCore_Intf.h"

#include "KelButton.h"
#include "ZOLTDBPhoneEdit.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmReferLocationEditor, TfrmKelvaRecordKindEditor)

namespace {

QString RefLocText(const char *Source) {
    return QCoreApplication::translate("uReferLocationEditor", Source);
}

const QString RefLocKey = QStringLiteral("REFERLOCATIONID");
const QString RefLocInactive = QStringLiteral("REFERLOCATIONINACTIVE");
const QString RefLocDoctorKey = QStringLiteral("REFERDOCTORID");
const QString RefLocDoctorInactive = QStringLiteral("REFERDOCTORINACTIVE");
const QString RefLocComments = QStringLiteral("REFERLOCATIONCOMMENTS");

// Puts a row into edit only from the browse state, so a row being inserted stays an insert. It
// does not post: the provider code posts straight after, while the location row stays in edit
// until SaveChanges.
void RefLocFlag(TDataSet *Data, const QString &FieldName, bool Value) {
    if (Data->State() == TDataSetState::dsBrowse)
        Data->Edit();
    Data->FieldByName(FieldName)->SetAsString(Value ? QStringLiteral("T") : QStringLiteral("F"));
}

} // namespace

TfrmReferLocationEditor::TfrmReferLocationEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, ReferLocationRecordKind(), false)
    , FChildForms(std::make_unique<TZOLTFormHandler>()) {
    // The provider dialogs are created with this handler, which ties them to this form as their
    // main form.
    FChildForms->SetMainForm(this);
    FChildForms->SetName(QStringLiteral("ReferLocationEditor"));
    resize(680, 560);
    // The result is dereferenced at once, so each name used below must be among the EditorFields
    // of the record kind.
    const auto Field = [](const char *Name) {
        return *ReferLocationRecordKind().FindEditorField(QLatin1String(Name));
    };
    KelvaAddressBook::TypeUpperCase(
        AddLabelledEdit(Field("REFERLOCATIONNAME"), this, 110, 12, 320));

    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    pgcMain->setGeometry(8, 40, 570, 510);
    tabInformation = new QWidget(pgcMain);
    tabInformation->setObjectName(QStringLiteral("tabInformation"));
    pgcMain->addTab(tabInformation, RefLocText("Information"));
    // The titles are functions and not strings, so they use the location's name at the time they
    // are asked for, also after the user has changed it.
    Directions = std::make_unique<TDirectionsMapPages>(
        this, pgcMain, RefLocText("Directions / Map to Office"), RefLocText("Map to Office"),
        dsrMain,
        TDirectionsMapPages::TFields{
            QStringLiteral("OFFICEDIRECTIONS"), QStringLiteral("OFFICEMAP"),
            [this] { return RefLocText("Referral Location Directions: ") + LocationName(); },
            [this] { return RefLocText("Referral Map: ") + LocationName(); }});
    tabComments = new QWidget(pgcMain);
    tabComments->setObjectName(QStringLiteral("tabComments"));
    pgcMain->addTab(tabComments, RefLocText("Comments"));
    Comments = std::make_unique<TKelvaCommentsPage>(
        this, pgcMain, tabComments, tblMain, RefLocComments, QString(),
        [this] { return RefLocText("Referral Location Comments: ") + LocationName(); });

    // -- "Information"
    auto *grpAddress = new QGroupBox(RefLocText("Address"), tabInformation);
    grpAddress->setGeometry(4, 4, 290, 160);
    AddLabelledEdit(Field("STREET"), grpAddress, 130, 20, 150, 116);
    AddLabelledEdit(Field("STREET2"), grpAddress, 130, 46, 150, 116);
    TDBEdit *Zip = AddLabelledEdit(Field("ZIPCODE"), grpAddress, 130, 72, 80, 116);
    AddLabelledEdit(Field("CITY"), grpAddress, 130, 98, 150, 116);
    TDBEdit *State = AddLabelledEdit(Field("STATE"), grpAddress, 130, 124, 40, 116);
    KelvaAddressBook::TypeUpperCase(Zip);
    KelvaAddressBook::TypeUpperCase(State);
    BindZipcodeFields(this, tblMain, QStringLiteral("ZIPCODE"), QStringLiteral("CITY"),
                      QStringLiteral("STATE"));

    auto *grpPhones = new QGroupBox(RefLocText("Phone Numbers"), tabInformation);
    grpPhones->setGeometry(300, 4, 258, 110);
    // Builds the phone controls by hand because they are of another class than the edits
    // AddLabelledEdit returns. For that reason it also adds them to the field-to-control list
    // itself.
    const auto Phone = [&](const char *Name, const QString &Caption, int Top) {
        auto *Edit = new TZOLTDBPhoneEdit(this);
        Edit->SetName(QStringLiteral("edt") + QLatin1String(Name));
        Edit->SetParent(grpPhones);
        Edit->SetBounds(100, Top, 140, 21);
        Edit->SetDataSource(dsrMain);
        Edit->SetDataField(QLatin1String(Name));
        // Without the application globals the edit simply gets no default area code.
        if (TKelvaAppGlobals *Globals = KelvaAppGlobals())
            Edit->SetDefaultAreaCode(Globals->DefaultAreaCode);
        auto *Label = new QLabel(Caption, grpPhones);
        Label->setGeometry(8, Top + 3, 88, 17);
        Label->setBuddy(Edit);
        FieldToControlMapList()->Add(tblMain, Edit);
        return Edit;
    };
    edtPhoneNumber = Phone("PHONENUMBER", Field("PHONENUMBER").Caption, 20);
    edtFaxNumber = Phone("FAXNUMBER", Field("FAXNUMBER").Caption, 46);
    AddLabelledEdit(Field("PHONEEXTENSION"), grpPhones, 100, 72, 60, 88);

    auto *grpActive = new QGroupBox(RefLocText("Active Status"), tabInformation);
    grpActive->setGeometry(4, 168, 554, 44);
    chkInactive = new QCheckBox(RefLocText("This referring location is inacti&ve.  Do not show it "
                                           "in selection lists."),
                                grpActive);
    chkInactive->setObjectName(QStringLiteral("chkInactive"));
    chkInactive->setGeometry(8, 18, 540, 20);
    // clicked comes only from the user; the setChecked call in ShowInactive does not emit it, so
    // showing a record does not run SetInactive.
    connect(chkInactive, &QCheckBox::clicked, this,
            [this](bool Checked) { Guarded([&] { SetInactive(Checked); }); });

    auto *grpDoctors = new QGroupBox(RefLocText("Providers At This Location"), tabInformation);
    grpDoctors->setGeometry(4, 216, 554, 190);
    // Uses the same adapter as the location, which lets SaveChanges send both tables in a single
    // ApplyUpdates.
    tblDoctors = new TDAMemDataTable(this);
    tblDoctors->SetName(QStringLiteral("tblDoctors"));
    tblDoctors->SetRemoteDataAdapter(rdaMain);
    tblDoctors->SetLogicalName(QStringLiteral("ReferringDoctorsByLocation"));
    using F = TFieldType;
    // A size of 0 marks an integer column in this list: REFERLOCATIONID with 0 becomes ftInteger,
    // LASTNAME with 20 becomes a string of 20 characters. The key and the memo are added apart
    // because they do not fit this scheme.
    const std::pair<const char *, int> DoctorFields[] = {
        {"REFERLOCATIONID", 0}, {"NAMEPREFIX", 10},         {"FIRSTNAME", 15}, {"MIDDLENAME", 15},
        {"LASTNAME", 20},       {"NAMESUFFIX", 10},         {"NAMEALIAS", 15}, {"REFERFIELD", 35},
        {"REFERTYPE", 1},       {"REFERDOCTORINACTIVE", 1}, {"NPINUMBER", 10}, {"FULLNAME", 80}};
    // The key flag marks the column that identifies a row when its changes are applied.
    tblDoctors->FieldDefs().Add(RefLocDoctorKey, F::ftInteger).ProviderFlags |=
        ProviderFlag(TProviderFlag::pfInKey);
    for (const auto &[Name, Size] : DoctorFields)
        tblDoctors->FieldDefs().Add(QLatin1String(Name), Size ? F::ftString : F::ftInteger, Size);
    tblDoctors->FieldDefs().Add(QStringLiteral("REFERDOCTORCOMMENTS"), F::ftMemo);
    // Only the parameter's name is set here; OpenDatasets supplies the location's key before it
    // opens the table.
    tblDoctors->Params().Add(RefLocKey);
    dsrDoctors = new TDataSource(this);
    dsrDoctors->SetDataSet(tblDoctors);
    dsrDoctors->OnDataChange = [this](TObject *, TField *) { UpdateDoctorActions(); };
    // The list shows the name as the server computes it; a row not yet sent needs it too.
    tblDoctors->BeforePost = [](TDataSet *Data) {
        TField *FullName = Data->FieldByName(QStringLiteral("FULLNAME"));
        const auto Part = [Data](const char *Name) {
            return Data->FieldByName(QLatin1String(Name))->AsString();
        };
        // FULLNAME can be read-only because the server computes it. The lock is lifted for this
        // one write and then put back to what it was, not simply set.
        const bool ReadOnly = FullName->ReadOnly();
        FullName->SetReadOnly(false);
        FullName->SetAsString(ZOLTLib::BuildName(Part("FIRSTNAME"), Part("MIDDLENAME"),
                                                 Part("LASTNAME"), Part("NAMEALIAS")));
        FullName->SetReadOnly(ReadOnly);
    };
    // The first row posted must enable Edit and Delete and hide the "no providers" label.
    tblDoctors->AfterPost = [this](TDataSet *) { UpdateDoctorActions(); };
    // Removing a provider row changes what the location has to save, so the form is marked as
    // modified.
    tblDoctors->AfterDelete = [this](TDataSet *) {
        SetModified(true);
        UpdateDoctorActions();
    };

    actAddDoctor = new QAction(RefLocText("Add"), this);
    actEditDoctor = new QAction(RefLocText("Edit"), this);
    actDeleteDoctor = new QAction(RefLocText("Delete"), this);
    barDoctors = new QToolBar(grpDoctors);
    barDoctors->setGeometry(8, 16, 538, 26);
    // Pairs each action with the method it runs, so the three are wired alike. Run is copied into
    // the lambda by name because a structured binding cannot be captured directly before C++20.
    for (auto [Action, Run] :
         {std::pair{actAddDoctor, &TfrmReferLocationEditor::AddDoctor},
          std::pair{actEditDoctor, &TfrmReferLocationEditor::EditDoctor},
          std::pair{actDeleteDoctor, &TfrmReferLocationEditor::DeleteDoctor}}) {
        barDoctors->addAction(Action);
        connect(Action, &QAction::triggered, this,
                [this, Run = Run] { Guarded([&] { (this->*Run)(); }); });
    }
    grdDoctors = new TdxDBGrid(this);
    grdDoctors->SetName(QStringLiteral("grdDoctors"));
    grdDoctors->SetParent(grpDoctors);
    grdDoctors->SetBounds(8, 44, 538, 138);
    grdDoctors->SetDataSource(dsrDoctors);
    grdDoctors->SetKeyFieldName(RefLocDoctorKey);
    grdDoctors->CreateColumn(QStringLiteral("FULLNAME"))->SetCaption(RefLocText("Provider Name"));
    grdDoctors->CreateColumn(QStringLiteral("REFERFIELD"))->SetCaption(RefLocText("Specialty"));
    TDBGridColumn *InactiveColumn = grdDoctors->CreateColumn(RefLocDoctorInactive);
    InactiveColumn->SetCaption(RefLocText("Inactive"));
    InactiveColumn->SetKind(TDBGridColumnKind::gckCheck);
    InactiveColumn->SetValueChecked(QStringLiteral("T"));
    // The grid is for display only; providers are changed through their dialog, which checks the
    // names.
    for (int I = 0; I < grdDoctors->ColumnCount(); ++I)
        grdDoctors->Columns(I)->SetReadOnly(true);
    grdDoctors->OnDblClick = [this](TObject *) { EditDoctor(); };
    // Setting Key to 0 marks the space bar as handled, so the grid does not act on it as well.
    grdDoctors->OnKeyDown = [this](TObject *, int &Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_Space) {
            Key = 0;
            EditDoctor();
        }
    };
    // Created after the grid with the same parent, so it lies on top of the empty grid.
    // UpdateDoctorActions hides it as soon as there is a row.
    lblNoDoctors = new QLabel(RefLocText("There are no providers at this location."), grpDoctors);
    lblNoDoctors->setObjectName(QStringLiteral("lblNoDoctors"));
    lblNoDoctors->setAlignment(Qt::AlignCenter);
    lblNoDoctors->setGeometry(8, 100, 538, 20);

    auto *grpSecure = new QGroupBox(RefLocText("Secure Communication"), tabInformation);
    grpSecure->setGeometry(4, 410, 554, 50);
    AddLabelledEdit(Field("DIRECTADDRESS"), grpSecure, 110, 18, 300, 96);

    bbnNextPage = new TKelButton(this);
    bbnNextPage->SetName(QStringLiteral("bbnNextPage"));
    bbnNextPage->SetParent(pnlZOLTEditorSideBar);
    bbnNextPage->SetBounds(4, 241, 85, 25);
    bbnNextPage->SetCaption(RefLocText("Page >>"));
    bbnNextPage->OnClick = [this](TObject *) { NextPage(); };

    // A null Changed stands for the whole row and refreshes both the box and the tab image;
    // otherwise only the control of the field that changed is refreshed.
    dsrMain->OnDataChange = [this](TObject *, TField *Changed) {
        if (!Changed || Changed->FieldName().compare(RefLocInactive, Qt::CaseInsensitive) == 0)
            ShowInactive();
        if (!Changed || Changed->FieldName().compare(RefLocComments, Qt::CaseInsensitive) == 0)
            Comments->ShowImage();
    };
    Comments->VisitWhenShown();
    pgcMain->setCurrentIndex(0);
}

TfrmReferLocationEditor::~TfrmReferLocationEditor() = default;

// Reads the specialty names once for the form, and AddDoctor and EditDoctor pass that list to each
// dialog. A name added on the server later shows up only in a form created after that.
void TfrmReferLocationEditor::FormCreate(TObject *Sender) {
    TfrmKelvaRecordKindEditor::FormCreate(Sender);
    TDAMemDataTable Types;
    Types.SetRemoteDataAdapter(rdaMain);
    Types.SetLogicalName(QStringLiteral("DoctorTypes"));
    Types.FieldDefs().Add(QStringLiteral("DOCTORTYPEID"), TFieldType::ftInteger);
    Types.FieldDefs().Add(QStringLiteral("DOCTORTYPENAME"), TFieldType::ftString, 30);
    Types.Open();
    // Cleared first so that a second run would not list each name twice.
    FSpecialties.clear();
    for (Types.First(); !Types.Eof(); Types.Next())
        FSpecialties << Types.FieldByName(QStringLiteral("DOCTORTYPENAME"))->AsString();
}

void TfrmReferLocationEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                     bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, ReferLocationRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

// The key arrives as text. "12" is deleted as 12, while an empty string, "abc", "0" and "-3" are
// ignored without a call to the server.
void TfrmReferLocationEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    bool IsNumber = false;
    const int ID = PKValue.toInt(&IsNumber);
    if (!IsNumber || ID <= 0)
        return;
    TReferLocationSvcClient Client;
    Client.ReferLocationSvc()->DeleteReferringLocation(ID);
}

// Returns an empty name while the table is closed, as the page titles that call this may be asked
// for before a record is loaded.
QString TfrmReferLocationEditor::LocationName() const {
    return tblMain->Active() ? tblMain->FieldByName(QStringLiteral("REFERLOCATIONNAME"))->AsString()
                             : QString();
}

// The base call creates the row that the next line fills. The comments and directions pages keep
// content beside the row, so they are cleared too, or the new location would start with what the
// previous one left there.
void TfrmReferLocationEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    tblMain->FieldByName(RefLocInactive)->SetAsString(QStringLiteral("F"));
    Comments->Free();
    Directions->Reset();
    pgcMain->setCurrentIndex(0);
    ShowInactive();
    Comments->ShowImage();
}

// The base call opens tblMain, which must come first because the provider table is loaded by the
// key of its row.
void TfrmReferLocationEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // Closed before the parameter changes, so that Open fetches the providers of the new location
    // and does not keep the old rows.
    tblDoctors->Close();
    tblDoctors->Params().FindParam(RefLocKey)->SetValue(tblMain->FieldByName(RefLocKey)->Value());
    tblDoctors->Open();
    Directions->Refresh();
    ShowInactive();
    Comments->ShowImage();
    UpdateDoctorActions();
}

// Copies the field into the box. It does nothing while SetInactive is writing the field, because
// that write fires the change event that leads back here.
void TfrmReferLocationEditor::ShowInactive() {
    if (FShowing || !tblMain->Active())
        return;
    FShowing = true;
    chkInactive->setChecked(tblMain->FieldByName(RefLocInactive)->AsString() == QLatin1String("T"));
    FShowing = false;
}

// Runs when the user clicks the box. The location's flag is set first and marks the form as
// modified; the providers are visited only when the location goes inactive and has some.
void TfrmReferLocationEditor::SetInactive(bool Inactive) {
    if (FShowing || !tblMain->Active() || ReadOnly())
        return;
    // Raised during the write so that the change event from dsrMain does not set the box again in
    // the middle of the click.
    FShowing = true;
    RefLocFlag(tblMain, RefLocInactive, Inactive);
    FShowing = false;
    SetModified(true);
    // An inactive location's providers go inactive with it; making it active again leaves
    // them as they are.
    if (!Inactive || !tblDoctors->Active() || tblDoctors->IsEmpty())
        return;
    // The loop moves the current row, so the provider that was selected is remembered by key and
    // found again afterwards.
    const Variant At = tblDoctors->FieldByName(RefLocDoctorKey)->Value();
    // Keeps the grid from redrawing for each row. Each disable needs its enable, so the catch
    // block restores the controls before it passes the error on.
    tblDoctors->DisableControls();
    try {
        // Touches only rows that are not yet "T", so providers already inactive are not sent as
        // changed. With flags T, F and F, two rows are posted.
        for (tblDoctors->First(); !tblDoctors->Eof(); tblDoctors->Next())
            if (tblDoctors->FieldByName(RefLocDoctorInactive)->AsString() != QLatin1String("T")) {
                RefLocFlag(tblDoctors, RefLocDoctorInactive, true);
                tblDoctors->Post();
            }
        tblDoctors->Locate(RefLocDoctorKey, At);
    } catch (...) {
        tblDoctors->EnableControls();
        throw;
    }
    tblDoctors->EnableControls();
}

// Derives the button states from the rows and the read-only state. Edit needs only a row, so a
// provider can still be opened on a read-only form, while Add and Delete are then disabled.
void TfrmReferLocationEditor::UpdateDoctorActions() {
    const bool Rows = tblDoctors->Active() && !tblDoctors->IsEmpty();
    actAddDoctor->setEnabled(!ReadOnly());
    actEditDoctor->setEnabled(Rows);
    actDeleteDoctor->setEnabled(Rows && !ReadOnly());
    lblNoDoctors->setVisible(!Rows);
}

// Passes the location's key because the new row must refer to it. The dialog adds the row to
// tblDoctors, and nothing reaches the server until the location is saved.
void TfrmReferLocationEditor::AddDoctor() {
    auto *Editor =
        TfrmZOLTForm::CreateMDIModal<TfrmReferDoctorEditor>(&Application(), FChildForms.get());
    Editor->Add(tblMain->FieldByName(RefLocKey)->AsInteger(), FSpecialties, tblDoctors, this);
}

// Checks for a row itself because double-click, the space bar and EditDoctorLater also come here,
// past the disabled state of the action. It edits the current row, so a caller picks the provider
// by moving there first.
void TfrmReferLocationEditor::EditDoctor() {
    if (!tblDoctors->Active() || tblDoctors->IsEmpty())
        return;
    auto *Editor =
        TfrmZOLTForm::CreateMDIModal<TfrmReferDoctorEditor>(&Application(), FChildForms.get());
    Editor->Edit(FSpecialties, tblDoctors, this);
}

// Does not remove the row but marks the provider inactive, as the question says. AfterDelete
// therefore does not fire, and the form is marked as modified here.
void TfrmReferLocationEditor::DeleteDoctor() {
    if (!tblDoctors->Active() || tblDoctors->IsEmpty() || ReadOnly())
        return;
    if (AppMsgBox(RefLocText("Confirm Delete"), RefLocText("Question"),
                  RefLocText("Are you sure you wish to mark this referral/referring provider "
                             "inactive?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 1, 0, ZOLTSoundOn(),
                  GetFormHandler()) != TZOLTMessageBoxResult::frYes)
        return;
    RefLocFlag(tblDoctors, RefLocDoctorInactive, true);
    tblDoctors->Post();
    SetModified(true);
}

// Opens the provider's dialog once control is back in the event loop, so that the caller can
// finish first. The latest request wins: after calls with 5 and then 8, the first timer opens 8
// and resets the ID, and the second finds -1 and does nothing.
void TfrmReferLocationEditor::EditDoctorLater(int ReferDoctorID) {
    FPendingDoctorID = ReferDoctorID;
    // The form may be closed before the timer fires, and the lambda must then not touch it.
    QPointer<TfrmReferLocationEditor> Self(this);
    QTimer::singleShot(0, this, [Self] {
        if (!Self)
            return;
        Guarded([&] {
            // The ID is taken and reset before the dialog opens, so another timer that fires while
            // the dialog is up does not open it again.
            const int ID = Self->FPendingDoctorID;
            Self->FPendingDoctorID = -1;
            // Locate makes the provider the current row, which is what EditDoctor works on. If the
            // provider is not at this location, nothing opens.
            if (ID > 0 && Self->tblDoctors->Active() &&
                Self->tblDoctors->Locate(RefLocDoctorKey, Variant(ID)))
                Self->EditDoctor();
        });
    });
}

// The remainder wraps the last page round to the first: with four pages, index 3 gives (3 + 1) % 4
// = 0.
void TfrmReferLocationEditor::NextPage() {
    pgcMain->setCurrentIndex((pgcMain->currentIndex() + 1) % pgcMain->count());
    // The focus chain runs through the whole window, so the next widget is focused only if it lies
    // within the page.
    if (QWidget *Page = pgcMain->currentWidget())
        if (QWidget *First = Page->nextInFocusChain(); First && Page->isAncestorOf(First))
            First->setFocus();
}

// Comments and directions are written into the location row, so both must be collected before it
// is posted. Both tables are then posted, as a row still in edit is not yet part of the changes to
// send.
void TfrmReferLocationEditor::SaveChanges() {
    // Not the record kind's save, which sends the location alone.
    TfrmKelvaEditorDA::SaveChanges();
    Comments->SaveInto();
    Directions->Save();
    if (tblMain->Editing())
        tblMain->Post();
    if (tblDoctors->Editing())
        tblDoctors->Post();
    // Sends the location and its providers together, with the location listed ahead of the rows
    // that refer to it.
    rdaMain->ApplyUpdates({tblMain, tblDoctors});
}

bool AddReferralLocationMDI(QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmReferLocationEditor>(&Application());
    return Editor->Add(ParentForm);
}

// The editor class takes keys as text, so the number is converted here; DoDelete turns such a key
// back into a number.
void EditReferralLocationMDI(int ReferLocationID, QWidget *ParentForm) {
    EditorClassOf<TfrmReferLocationEditor>().NewOrShowExisting(QString::number(ReferLocationID),
                                                               ParentForm);
}

// Finds the provider's location on the server, opens the editor for it and then has that editor
// open the provider.
void EditReferralByDoctorMDI(int ReferDoctorID, QWidget *ParentForm) {
    int Location = 0;
    {
        // The inner block ends the service client's life before the editor is opened.
        TReferLocationSvcClient Client;
        Location = Client.ReferLocationSvc()->GetLocationIDOfDoctor(ReferDoctorID);
    }
    // A result of 0 or less means that there is no location to show, so the call ends without
    // opening a form.
    if (Location <= 0)
        return;
    // The call returns the general editor type. If there is no form, or it is of another class,
    // the cast gives null and the provider step is skipped.
    auto *Editor = dynamic_cast<TfrmReferLocationEditor *>(
        EditorClassOf<TfrmReferLocationEditor>().NewOrShowExisting(QString::number(Location),
                                                                   ParentForm));
    if (Editor)
        Editor->EditDoctorLater(ReferDoctorID);
}

namespace {
// Links this editor to the locations' data ID while the library loads. The ID comes from a
// function, so it is available however early this object is built.
const TZOLTEditorRegistrar ReferLocationEditorRegistrar(ReferDataIncludeShared::LocationsDataID(),
                                                        EditorClassOf<TfrmReferLocationEditor>());
} // namespace
