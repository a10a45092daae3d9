/*
 * Builds the contact editor window and the three small editors it opens for a contact's addresses,
 * phone numbers and electronic addresses. A contact is one row in tblMain plus three detail tables
 * opened by CONTACTID, and the contact row names its main address, phone, fax and e-mail by the
 * key of a detail row. The calculated icon columns of the lists read those references, so tblMain
 * has to hold its row before the detail tables open, and the lists are recalculated when a
 * reference changes. List buttons lead through AddDetail, EditDetail, DeleteDetail and MarkMain,
 * and SaveChanges sends the contact and its details to the server in one call. The record kind and
 * the editor class are registered during static initialisation, at the end.
 */
#include "uContactEditor.h"

#include "uInsuranceContactEditors.h"
#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"
#include "uPracticeDirectorySvcClients.h"
#include "uRichViewEditSubform.h"
#include "uZipcodeEditor.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTEditor.h"
#include "uZOLTMessageBox.h"

#include "KVSvrCore_Intf.h"

#include "ZOLTDBPhoneEdit.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "DB/DBClient.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>

KV_DEFINE_CLASS(TfrmContactEditor, TfrmKelvaRecordKindEditor)
KV_DEFINE_CLASS(TfrmContactDetailEditor, TfrmZOLTEditorSADataset)
KV_DEFINE_CLASS(TfrmContactPhoneNumberEditor, TfrmContactDetailEditor)
KV_DEFINE_CLASS(TfrmContactEAddressEditor, TfrmContactDetailEditor)
KV_DEFINE_CLASS(TfrmContactAddressEditor, TfrmContactDetailEditor)

namespace {

// The context is fixed to "uContactEditor", so translations are looked up under that name
// whichever class asks. Without a matching translation Qt gives back the source text.
QString CtText(const char *Source) {
    return QCoreApplication::translate("uContactEditor", Source);
}

// These strings are initialised at run time, in the order written. They have to stay above the
// registrars at the end, which call ContactRecordKind() during the same start-up pass and so read
// CtContactID and CtUserID.
const QString CtContactID = QStringLiteral("CONTACTID");
const QString CtUserID = QStringLiteral("USERID");
const QString CtPhoneKey = QStringLiteral("CONTACTPHONENUMBERID");
const QString CtEAddressKey = QStringLiteral("CONTACTEADDRESSID");
const QString CtAddressKey = QStringLiteral("CONTACTADDRESSID");

// Gives -1 when there are no globals or no login yet. It must not fall back to 0, because a USERID
// of 0 marks a contact as available to everyone.
int CtLoggedInUser() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->Login ? Globals->Login->UserID : -1;
}

QString CtValue(TDataSet *Data, const QString &Field) {
    return Data->FieldByName(Field)->AsString();
}

// The rows' calculated fields again, after the contact's main references changed.
void Recalculate(TDataSet &Table) {
    // A closed table has no cursor to move, and an empty one has no rows to refresh.
    if (!Table.Active() || Table.IsEmpty())
        return;
    // Moving the cursor away and back makes the table work out its calculated fields again. The
    // bookmark returns the user to the row that was selected, which the buttons act on.
    const TBookmark Mark = Table.GetBookmark();
    Table.First();
    Table.GotoBookmark(Mark);
}

// True while a row is open for change, whether existing or new. Callers test it before Edit() so
// that a row already being edited or inserted is carried on with.
bool CtEditing(const TDataSet *Data) {
    return Data->State() == TDataSetState::dsEdit || Data->State() == TDataSetState::dsInsert;
}

} // namespace

// The description is built on the first call and shared from then on, so the returned reference
// stays valid and the captions keep the translation they got at that moment.
const TKelvaRecordKind &ContactRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("Contacts");
        K.DisplayName = CtText("Contact");
        K.ServiceName = QStringLiteral("ContactSvc");
        K.KeyField = CtContactID;
        K.EditorCaption = CtText("Contact Editor");
        K.EditorTable = QStringLiteral("ContactEditor");
        // The main address, phone, fax and e-mail are held as 32-character keys of detail rows,
        // not as text. The lists compare these keys with their own rows to pick icons.
        K.EditorFields = {{CtContactID, F::ftString, 32, {}},
                          {QStringLiteral("LASTNAME"), F::ftString, 20, {}},
                          {QStringLiteral("FIRSTNAME"), F::ftString, 15, {}},
                          {QStringLiteral("MIDDLENAME"), F::ftString, 15, {}},
                          {QStringLiteral("GOBYNAME"), F::ftString, 15, {}},
                          {QStringLiteral("CONTACTCOMPANY"), F::ftString, 30, {}},
                          {QStringLiteral("JOBTITLE"), F::ftString, 30, {}},
                          {QStringLiteral("MAINADDRESSID"), F::ftString, 32, {}},
                          {QStringLiteral("MAINFAXID"), F::ftString, 32, {}},
                          {QStringLiteral("MAINPHONEID"), F::ftString, 32, {}},
                          {QStringLiteral("MAINEMAILID"), F::ftString, 32, {}},
                          {CtUserID, F::ftInteger, 0, {}},
                          {QStringLiteral("HASCOMMENTS"), F::ftString, 1, {}},
                          {QStringLiteral("CONTACTCOMMENTS"), F::ftMemo, 0, {}}};
        K.ManagerCaption = CtText("Contact Manager");
        K.ManagerTable = QStringLiteral("ContactManager");
        // Unlike the editor's fields, these include the text of the main phone and fax with their
        // extensions, so the list can show them without the detail tables. The comments memo is
        // left out and HASCOMMENTS stands in for it.
        K.ManagerFields = {
            {CtContactID, F::ftString, 32, {}},
            {QStringLiteral("LASTNAME"), F::ftString, 20, CtText("Last Name"), true},
            {QStringLiteral("FIRSTNAME"), F::ftString, 15, CtText("First Name"), true},
            {QStringLiteral("MIDDLENAME"), F::ftString, 15, CtText("Middle Name"), true},
            {QStringLiteral("GOBYNAME"), F::ftString, 15, CtText("Goes By Name"), true},
            {QStringLiteral("CONTACTCOMPANY"), F::ftString, 30, CtText("Company Name"), true},
            {QStringLiteral("JOBTITLE"), F::ftString, 30, CtText("Job Title"), true},
            {QStringLiteral("MAINADDRESSID"), F::ftString, 32, {}},
            {QStringLiteral("MAINFAXID"), F::ftString, 32, {}},
            {QStringLiteral("MAINPHONEID"), F::ftString, 32, {}},
            {QStringLiteral("MAINEMAILID"), F::ftString, 32, {}},
            {CtUserID, F::ftInteger, 0, {}},
            {QStringLiteral("HASCOMMENTS"), F::ftString, 1, {}},
            {QStringLiteral("PHONENUMBER"), F::ftString, 10, {}},
            {QStringLiteral("PHONEEXTENSION"), F::ftString, 8, {}},
            {QStringLiteral("FAXNUMBER"), F::ftString, 10, {}},
            {QStringLiteral("FAXEXTENSION"), F::ftString, 8, {}}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

// Picks the icon of a phone row from the two references it may match. For row "A", main phone "A"
// and main fax "A" give 0; main phone "A" and fax "B" give 7; phone "B" and fax "A" give 8; no
// match gives -1.
int ContactPhoneImageIndex(const QString &RowID, const QString &MainPhoneID,
                           const QString &MainFaxID) {
    // The empty test matters for a contact without a main phone: its reference is empty too, and a
    // row without a key would otherwise count as the main one.
    const bool Phone = !RowID.isEmpty() && RowID == MainPhoneID;
    const bool Fax = !RowID.isEmpty() && RowID == MainFaxID;
    if (Phone && Fax)
        return 0;
    return Phone ? 7 : Fax ? 8 : -1;
}

// -- the contact editor

TfrmContactEditor::TfrmContactEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, ContactRecordKind(), false)
    , FChildForms(std::make_unique<TZOLTFormHandler>()) {
    using namespace KelvaAddressBook;
    // The detail editors are opened through this handler, which ties them to this window as their
    // main form.
    FChildForms->SetMainForm(this);
    FChildForms->SetName(QStringLiteral("ContactEditor"));
    SetHelpContext(1250);
    resize(760, 560);
    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    pgcMain->setGeometry(8, 8, 640, 540);
    tabInformation = new QWidget(pgcMain);
    pgcMain->addTab(tabInformation, CtText("Information"));
    tabComments = new QWidget(pgcMain);
    pgcMain->addTab(tabComments, CtText("Comments"));
    tabCustomFields = new QWidget(pgcMain);
    pgcMain->addTab(tabCustomFields, CtText("Custom Fields"));
    // The page is created but its tab is hidden, so the page indexes stay the same as if it were
    // shown.
    pgcMain->setTabVisible(pgcMain->indexOf(tabCustomFields), false);

    // The last argument repeats the size given to the field in ContactRecordKind(), here 20 for
    // LASTNAME. Change both together, or the edit and the column will disagree on the length.
    TDBEdit *Last = NewEdit(tabInformation, dsrMain, QStringLiteral("LASTNAME"),
                            CtText("&Last Name"), 8, 200, 20);
    FieldToControlMapList()->Add(tblMain, Last);
    NewEdit(tabInformation, dsrMain, QStringLiteral("FIRSTNAME"), CtText("&First Name"), 36, 150,
            15);
    NewEdit(tabInformation, dsrMain, QStringLiteral("MIDDLENAME"), CtText("&Middle Name"), 64, 150,
            15);
    NewEdit(tabInformation, dsrMain, QStringLiteral("GOBYNAME"), CtText("&Goes By"), 92, 150, 15);
    auto *Job = new QGroupBox(CtText("Job Information"), tabInformation);
    Job->setGeometry(330, 4, 300, 90);
    NewEdit(Job, dsrMain, QStringLiteral("CONTACTCOMPANY"), CtText("Company"), 24, 140, 30);
    NewEdit(Job, dsrMain, QStringLiteral("JOBTITLE"), CtText("Job Title"), 52, 140, 30);

    // The list boxes are 120 high and placed at 120, 244 and 368, so 4 pixels separate them: 120 +
    // 120 + 4 = 244. The options box follows at 492 by the same sum. Changing the height means
    // moving everything below.
    auto Box = [this](const QString &Caption, int Top) {
        auto *Group = new QGroupBox(Caption, tabInformation);
        Group->setGeometry(4, Top, 626, 120);
        return Group;
    };
    // KeyField, DeleteQuestion and Table are filled in here. MakeList needs the table, and
    // DeleteDetail and MarkMain later use the key field to read the selected row's key.
    Addresses.KeyField = CtAddressKey;
    Addresses.DeleteQuestion = CtText("Are you sure you wish to delete this mailing address?");
    Addresses.Table =
        NewDetailTable(this, rdaMain, QStringLiteral("ContactEditorAddresses"), CtAddressKey,
                       {{CtAddressKey, TFieldType::ftString, 32, {}},
                        {CtContactID, TFieldType::ftString, 32, {}},
                        {QStringLiteral("STREET"), TFieldType::ftString, 40, {}},
                        {QStringLiteral("STREET2"), TFieldType::ftString, 25, {}},
                        {QStringLiteral("CITY"), TFieldType::ftString, 25, {}},
                        {QStringLiteral("STATE"), TFieldType::ftString, 2, {}},
                        {QStringLiteral("ZIPCODE"), TFieldType::ftString, 9, {}},
                        {QStringLiteral("ADDRESSTYPE"), TFieldType::ftString, 25, {}}},
                       CtContactID);
    Phones.KeyField = CtPhoneKey;
    Phones.DeleteQuestion = CtText("Are you sure you wish to delete this phone number?");
    Phones.Table =
        NewDetailTable(this, rdaMain, QStringLiteral("ContactEditorPhoneNumbers"), CtPhoneKey,
                       {{CtPhoneKey, TFieldType::ftString, 32, {}},
                        {CtContactID, TFieldType::ftString, 32, {}},
                        {QStringLiteral("PHONENUMBER"), TFieldType::ftString, 10, {}},
                        {QStringLiteral("PHONETYPE"), TFieldType::ftString, 25, {}},
                        {QStringLiteral("PHONEEXTENSION"), TFieldType::ftString, 8, {}}},
                       CtContactID);
    EAddresses.KeyField = CtEAddressKey;
    EAddresses.DeleteQuestion = CtText("Are you sure you wish to delete this e-mail address?");
    EAddresses.Table =
        NewDetailTable(this, rdaMain, QStringLiteral("ContactEditorElecAddrs"), CtEAddressKey,
                       {{CtEAddressKey, TFieldType::ftString, 32, {}},
                        {CtContactID, TFieldType::ftString, 32, {}},
                        {QStringLiteral("EADDRESS"), TFieldType::ftString, 100, {}},
                        {QStringLiteral("EADDRESSTYPE"), TFieldType::ftString, 25, {}}},
                       CtContactID);
    for (TContactDetailList *List : {&Addresses, &Phones, &EAddresses}) {
        // The table's own columns are turned into fields first and the calculated ones are added
        // after them. IMAGEINDEX is common to the three lists; NUMBERANDEXT and CSZ belong to one
        // list each.
        PersistFieldDefs(*List->Table);
        List->Table->AddField(QStringLiteral("IMAGEINDEX"), TFieldType::ftInteger, 0,
                              TFieldKind::fkCalculated);
    }
    Phones.Table->AddField(QStringLiteral("NUMBERANDEXT"), TFieldType::ftString, 50,
                           TFieldKind::fkCalculated);
    Addresses.Table->AddField(QStringLiteral("CSZ"), TFieldType::ftString, 50,
                              TFieldKind::fkCalculated);
    // Runs for a row whenever the table recalculates it. It reads tblMain as well as the row, so
    // the result goes stale when MAINPHONEID or MAINFAXID changes, until Recalculate is called.
    Phones.Table->OnCalcFields = [this](TDataSet *Row) {
        Row->FieldByName(QStringLiteral("NUMBERANDEXT"))
            ->SetAsString(PhoneAndExtension(CtValue(Row, QStringLiteral("PHONENUMBER")),
                                            CtValue(Row, QStringLiteral("PHONEEXTENSION"))));
        Row->FieldByName(QStringLiteral("IMAGEINDEX"))
            ->SetAsInteger(ContactPhoneImageIndex(CtValue(Row, CtPhoneKey),
                                                  CtValue(tblMain, QStringLiteral("MAINPHONEID")),
                                                  CtValue(tblMain, QStringLiteral("MAINFAXID"))));
    };
    // Joins the parts with fixed separators: city "Salem" and state "OR" give "Salem, OR", then
    // two spaces and the formatted zipcode. Empty parts do not remove the separators.
    Addresses.Table->OnCalcFields = [this](TDataSet *Row) {
        Row->FieldByName(QStringLiteral("CSZ"))
            ->SetAsString(CtValue(Row, QStringLiteral("CITY")) + QStringLiteral(", ") +
                          CtValue(Row, QStringLiteral("STATE")) + QStringLiteral("  ") +
                          ZipcodeText(CtValue(Row, QStringLiteral("ZIPCODE"))));
        // The same guard as for phones: an empty key must not match an empty MAINADDRESSID. A main
        // address gets icon 6 and the others -1.
        const QString Key = CtValue(Row, CtAddressKey);
        Row->FieldByName(QStringLiteral("IMAGEINDEX"))
            ->SetAsInteger(
                !Key.isEmpty() && Key == CtValue(tblMain, QStringLiteral("MAINADDRESSID")) ? 6
                                                                                           : -1);
    };
    EAddresses.Table->OnCalcFields = [this](TDataSet *Row) {
        const QString Key = CtValue(Row, CtEAddressKey);
        Row->FieldByName(QStringLiteral("IMAGEINDEX"))
            ->SetAsInteger(
                !Key.isEmpty() && Key == CtValue(tblMain, QStringLiteral("MAINEMAILID")) ? 6 : -1);
    };

    QGroupBox *AddressBox = Box(CtText("Mailing Addresses"), 120);
    MakeList(Addresses, AddressBox, CtText("There are no mailing addresses for this contact."));
    // MakeList must have run for this box, since findChild looks for the toolbar it created. The
    // pair ties a button to the tblMain field it sets, and DeleteDetail walks the same pairs to
    // clear references.
    Addresses.Main = {{AddressBox->findChild<QToolBar *>()->addAction(CtText("Main Address")),
                       QStringLiteral("MAINADDRESSID")}};
    Addresses.Grid->CreateColumn(QStringLiteral("STREET"))->SetCaption(CtText("Street"));
    Addresses.Grid->CreateColumn(QStringLiteral("CSZ"))->SetCaption(CtText("City, State, Zip"));
    Addresses.Grid->CreateColumn(QStringLiteral("ADDRESSTYPE"))->SetCaption(CtText("Type"));

    QGroupBox *PhoneBox = Box(CtText("Phone Numbers"), 244);
    MakeList(Phones, PhoneBox, CtText("There are no phone numbers for this contact."));
    QToolBar *PhoneBar = PhoneBox->findChild<QToolBar *>();
    PhoneBar->addWidget(new QLabel(CtText("Main: "), PhoneBar));
    // Phones have two references, and one row may hold both, for a number that serves as phone and
    // fax.
    Phones.Main = {{PhoneBar->addAction(CtText("Phone")), QStringLiteral("MAINPHONEID")},
                   {PhoneBar->addAction(CtText("Fax")), QStringLiteral("MAINFAXID")}};
    Phones.Grid->CreateColumn(QStringLiteral("NUMBERANDEXT"))->SetCaption(CtText("Phone Number"));
    Phones.Grid->CreateColumn(QStringLiteral("PHONETYPE"))->SetCaption(CtText("Type"));

    QGroupBox *EAddressBox = Box(CtText("E-Mail Addresses"), 368);
    MakeList(EAddresses, EAddressBox, CtText("There are no e-mail addresses for this contact."));
    EAddresses.Main = {{EAddressBox->findChild<QToolBar *>()->addAction(CtText("Main E-Mail")),
                        QStringLiteral("MAINEMAILID")}};
    EAddresses.Grid->CreateColumn(QStringLiteral("EADDRESS"))->SetCaption(CtText("Address"));
    EAddresses.Grid->CreateColumn(QStringLiteral("EADDRESSTYPE"))->SetCaption(CtText("Type"));

    // Runs after the Main lists are complete, because it connects the actions found in them. The
    // field name is copied into the handler, while the list is reached by pointer to the form's
    // own member.
    for (TContactDetailList *List : {&Addresses, &Phones, &EAddresses})
        for (auto &[Action, Field] : List->Main)
            connect(Action, &QAction::triggered, this,
                    [this, List, F = Field] { Guarded([&] { MarkMain(*List, F); }); });

    auto *Options = new QGroupBox(CtText("Other Options"), tabInformation);
    Options->setGeometry(4, 492, 626, 44);
    chkAvailableToAll =
        new QCheckBox(CtText("This contact should be available to all users."), Options);
    chkAvailableToAll->setObjectName(QStringLiteral("chkAvailableToAll"));
    chkAvailableToAll->setGeometry(12, 18, 400, 20);
    // Uses clicked and not toggled: setChecked() in ShowAvailability emits toggled but not
    // clicked, so merely showing a contact neither puts it in edit mode nor marks it as modified.
    connect(chkAvailableToAll, &QCheckBox::clicked, this, [this](bool Checked) {
        Guarded([&] {
            // The row is left in edit state here; SaveChanges posts it, unless DeleteDetail or
            // MarkMain has done so earlier.
            if (!CtEditing(tblMain))
                tblMain->Edit();
            // Ticking stores 0, which is how a shared contact is recognised. Unticking assigns the
            // contact to the user now logged in, whoever it belonged to before.
            tblMain->FieldByName(CtUserID)->SetAsInteger(Checked ? 0 : CtLoggedInUser());
            SetModified(true);
        });
    });

    // The heading is passed as a function, so it is put together from the name fields as they
    // stand when it is asked for, including names typed but not yet saved.
    Comments = std::make_unique<TKelvaCommentsPage>(
        this, pgcMain, tabComments, tblMain, QStringLiteral("CONTACTCOMMENTS"),
        QStringLiteral("HASCOMMENTS"), [this] {
            return CtText("Contact Comments: ") +
                   ZOLTLib::BuildPrettyName(CtValue(tblMain, QStringLiteral("FIRSTNAME")),
                                            CtValue(tblMain, QStringLiteral("MIDDLENAME")),
                                            CtValue(tblMain, QStringLiteral("LASTNAME")));
        });
    Comments->VisitWhenShown();
}

TfrmContactEditor::~TfrmContactEditor() = default;

// Gives a list its toolbar, grid, data source and handlers. List.Table must already be set, since
// the data source and the table events are attached to it here.
void TfrmContactEditor::MakeList(TContactDetailList &List, QWidget *Box, const QString &EmptyText) {
    auto *Bar = new QToolBar(Box);
    Bar->setGeometry(8, 16, 610, 24);
    List.Add = Bar->addAction(CtText("Add"));
    List.Edit = Bar->addAction(CtText("Edit"));
    List.Delete = Bar->addAction(CtText("Delete"));
    List.Source = new TDataSource(this);
    List.Source->SetDataSet(List.Table);
    List.Grid = new TdxDBGrid(this);
    List.Grid->setParent(Box);
    List.Grid->setGeometry(8, 42, 610, 72);
    List.Grid->SetDataSource(List.Source);
    List.Empty = new QLabel(EmptyText, Box);
    List.Empty->setGeometry(16, 60, 560, 20);
    // The handlers outlive this call, so they keep the address of the list. That address is good
    // for as long as the form lives, as the lists are its members.
    TContactDetailList *Self = &List;
    connect(List.Add, &QAction::triggered, this,
            [this, Self] { Guarded([&] { AddDetail(*Self); }); });
    connect(List.Edit, &QAction::triggered, this,
            [this, Self] { Guarded([&] { EditDetail(*Self); }); });
    connect(List.Delete, &QAction::triggered, this,
            [this, Self] { Guarded([&] { DeleteDetail(*Self); }); });
    List.Grid->OnDblClick = [this, Self](TObject *) { EditDetail(*Self); };
    // Opening, posting and deleting can change whether the table has rows. Adding the first row,
    // for instance, has to swap the empty text for the grid and enable the buttons.
    List.Table->AfterOpen = [this](TDataSet *) { UpdateActions(); };
    List.Table->AfterPost = [this](TDataSet *) { UpdateActions(); };
    // A deletion also marks the contact as modified, since the row is gone from the server only
    // after the changes are applied.
    List.Table->AfterDelete = [this](TDataSet *) {
        SetModified(true);
        UpdateActions();
    };
}

void TfrmContactEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                               bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, ContactRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

// Deletes by key through the contact service, with a client that lives just for this call. No
// dataset of an open editor is touched.
void TfrmContactEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    TContactSvcClient Client;
    Client.ContactSvc()->DeleteContact(PKValue);
}

// The base call goes first because it creates the row whose CONTACTID is read below for the detail
// tables.
void TfrmContactEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    Comments->Free();
    tblMain->FieldByName(QStringLiteral("HASCOMMENTS"))->SetAsString(QStringLiteral("F"));
    // A new contact starts out as belonging to its creator, so the availability box shows unticked
    // for a user whose ID is not 0.
    tblMain->FieldByName(CtUserID)->SetAsInteger(CtLoggedInUser());
    const Variant Key = tblMain->FieldByName(CtContactID)->Value();
    // The parameter is used when a table opens, so a table must be closed, given the new key and
    // opened again. Skipping this would leave the lists on the contact shown before.
    for (TContactDetailList *List : {&Addresses, &Phones, &EAddresses}) {
        List->Table->Close();
        List->Table->Params().FindParam(CtContactID)->SetValue(Key);
        List->Table->Open();
    }
    ShowAvailability();
    Comments->ShowImage();
}

// Loads an existing contact: the base opens tblMain, then the key of its row selects the details.
// Opening in the other order would run the icon calculations without a contact row to compare
// with.
void TfrmContactEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    pgcMain->setCurrentIndex(0);
    Comments->Free();
    const Variant Key = tblMain->FieldByName(CtContactID)->Value();
    for (TContactDetailList *List : {&Addresses, &Phones, &EAddresses}) {
        List->Table->Close();
        List->Table->Params().FindParam(CtContactID)->SetValue(Key);
        List->Table->Open();
    }
    ShowAvailability();
    Comments->ShowImage();
    // Keeps the comments picture in step with the memo while the user edits it, not just when the
    // contact is loaded.
    tblMain->FieldByName(QStringLiteral("CONTACTCOMMENTS"))->OnChange = [this](TField *) {
        Comments->ShowImage();
    };
}

// Sets the box from USERID: 0 ticks it, while a real user or the -1 of a missing login leaves it
// unticked.
void TfrmContactEditor::ShowAvailability() {
    chkAvailableToAll->setChecked(tblMain->FieldByName(CtUserID)->AsInteger() == 0);
}

namespace {
// The list's sub-editor, simulated-modal under the contact editor: on a new row of the contact,
// or on the list's current row.
template <class TEditor>
void CtOpenDetail(TfrmContactEditor &Contact, TContactDetailList &List, bool Adding) {
    // The editor goes through the contact's own form handler, so it belongs to this contact
    // window. Adding needs the contact's key for the new row; editing takes the list's current
    // row, so the caller must see to it that there is one.
    auto *Editor =
        TfrmZOLTForm::CreateMDIModal<TEditor>(&Application(), Contact.ChildFormHandler());
    if (Adding)
        Editor->Add(CtValue(Contact.tblMain, CtContactID), List.Table, &Contact);
    else
        Editor->Edit(List.Table, &Contact);
}

// The list is recognised by its address, not by its contents. Whatever is neither Phones nor
// EAddresses gets the address editor, so a further list would need its own branch here.
void CtOpenDetailOf(TfrmContactEditor &Contact, TContactDetailList &List, bool Adding) {
    if (&List == &Contact.Phones)
        CtOpenDetail<TfrmContactPhoneNumberEditor>(Contact, List, Adding);
    else if (&List == &Contact.EAddresses)
        CtOpenDetail<TfrmContactEAddressEditor>(Contact, List, Adding);
    else
        CtOpenDetail<TfrmContactAddressEditor>(Contact, List, Adding);
}
} // namespace

void TfrmContactEditor::AddDetail(TContactDetailList &List) {
    CtOpenDetailOf(*this, List, true);
}

void TfrmContactEditor::EditDetail(TContactDetailList &List) {
    // A double-click on the grid arrives here without passing through the Edit button, so the
    // check for a row cannot be left to the button's enabled state.
    if (List.Table->Active() && !List.Table->IsEmpty())
        CtOpenDetailOf(*this, List, false);
}

void TfrmContactEditor::DeleteDetail(TContactDetailList &List) {
    if (!List.Table->Active() || List.Table->IsEmpty())
        return;
    // Any answer other than yes, including closing the box, leaves the row and the references as
    // they are.
    if (KelMsgBox(CtText("Confirm Delete"), CtText("Confirm Delete"), List.DeleteQuestion,
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 0, 0, false) != TZOLTMessageBoxResult::frYes)
        return;
    // The key has to be read before Delete(), which moves the cursor to another row.
    const QString Key = CtValue(List.Table, List.KeyField);
    List.Table->Delete();
    // Every main reference that named the row goes with it; the others stay.
    bool Changed = false;
    // With phone row "A" as both main phone and main fax, deleting it clears both fields. If "A"
    // was the fax alone, MAINFAXID is cleared and MAINPHONEID keeps its value.
    for (const auto &Main : List.Main)
        if (CtValue(tblMain, Main.second) == Key) {
            if (!CtEditing(tblMain))
                tblMain->Edit();
            tblMain->FieldByName(Main.second)->SetAsString(QString());
            Changed = true;
        }
    // One post covers all cleared references. It comes before the recalculation, so the icons are
    // worked out from the finished contact row.
    if (Changed)
        tblMain->Post();
    for (TContactDetailList *Other : {&Addresses, &Phones, &EAddresses})
        Recalculate(*Other->Table);
    SetModified(true);
    UpdateActions();
}

// Makes the selected row the main one for the given field. It sets and never clears: choosing the
// row that is already main returns early and does not mark the contact as modified.
void TfrmContactEditor::MarkMain(TContactDetailList &List, const QString &MainField) {
    if (!List.Table->Active() || List.Table->IsEmpty())
        return;
    const QString Key = CtValue(List.Table, List.KeyField);
    if (CtValue(tblMain, MainField) == Key)
        return;
    if (!CtEditing(tblMain))
        tblMain->Edit();
    tblMain->FieldByName(MainField)->SetAsString(Key);
    tblMain->Post();
    // One list is enough here, because a main field is compared with the rows of its own list and
    // with no other.
    Recalculate(*List.Table);
    SetModified(true);
}

// Label and grid share the same area of the box, so exactly one of them is shown. The table must
// be open as well as filled, which also covers the time before the first OpenDatasets.
void TfrmContactEditor::UpdateActions() {
    for (TContactDetailList *List : {&Addresses, &Phones, &EAddresses}) {
        const bool Rows = List->Table->Active() && !List->Table->IsEmpty();
        List->Edit->setEnabled(Rows);
        List->Delete->setEnabled(Rows);
        for (auto &Main : List->Main)
            Main.first->setEnabled(Rows);
        List->Empty->setVisible(!Rows);
        List->Grid->setVisible(Rows);
    }
}

void TfrmContactEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // Comes before the posting loop, so that whatever the comments page puts into the contact row
    // is posted and sent with the rest.
    Comments->SaveInto();
    // The contact stands ahead of its details, which refer to it by CONTACTID. Rows still being
    // edited are posted first, because an unposted row is not yet among the changes to apply.
    std::vector<TDADataTable *> Tables{tblMain, Addresses.Table, Phones.Table, EAddresses.Table};
    for (TDADataTable *Table : Tables)
        if (CtEditing(Table))
            Table->Post();
    rdaMain->ApplyUpdates(Tables);
}

bool AddContactMDI(QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmContactEditor>(&Application());
    return Editor->Add(ParentForm);
}

// Goes through the editor class with the contact's key, so a contact already open can be brought
// up again, whereas AddContactMDI creates a window on every call.
void EditContactMDI(const QString &ContactID, QWidget *ParentForm) {
    EditorClassOf<TfrmContactEditor>().NewOrShowExisting(ContactID, ParentForm);
}

// -- the detail editors

TfrmContactDetailEditor::TfrmContactDetailEditor(TComponent *AOwner, const QString &KeyField)
    : TfrmZOLTEditorSADataset(AOwner) {
    // The key field differs between the three detail tables; NewRecord reads it back with
    // GetKeyField() to know which column gets the new ID.
    SetKeyField(KeyField);
    resize(400, 230);
}

bool TfrmContactDetailEditor::Add(const QString &ContactID, TDataSet *Dataset,
                                  QWidget *ParentForm) {
    // Must be stored before the other Add runs, since NewRecord takes the contact's key from it.
    FContactID = ContactID;
    return Add(Dataset, ParentForm);
}

// Fills in the two keys the user never sees: the owning contact and the row's own ID. The ID is
// made here and not by the server, so a new row can be marked as main before the contact is saved.
void TfrmContactDetailEditor::NewRecord() {
    TfrmZOLTEditorSADataset::NewRecord();
    cdsMain->FieldByName(CtContactID)->SetAsString(FContactID);
    cdsMain->FieldByName(GetKeyField())->SetAsString(ZOLTEditorNewStringID());
}

void TfrmContactDetailEditor::SaveChanges() {
    TfrmZOLTEditorSADataset::SaveChanges();
    // Post is skipped in browse state, where no row is open for change. Applying comes after it,
    // so the row just entered is included.
    if (cdsMain->State() != TDataSetState::dsBrowse)
        cdsMain->Post();
    cdsMain->ApplyUpdates(0);
}

TfrmContactPhoneNumberEditor::TfrmContactPhoneNumberEditor(TComponent *AOwner)
    : TfrmContactDetailEditor(AOwner, CtPhoneKey) {
    SetCaption(CtText("Contact Phone Number Editor"));
    edtPhoneNumber = ContactNewPhoneEdit(this, QStringLiteral("PHONENUMBER"), 24);
    cbxPhoneType = ContactNewTypeBox(
        this, QStringLiteral("PHONETYPE"),
        {CtText("Home"), CtText("Work"), CtText("Pager"), CtText("Cellular Phone")}, 52);
    edtPhoneExtension =
        ContactNewEdit(this, CtText("&Extension"), QStringLiteral("PHONEEXTENSION"), 80);
    // Matches the size of 8 given to PHONEEXTENSION in the contact editor's table.
    edtPhoneExtension->setMaxLength(8);
}

TfrmContactPhoneNumberEditor::~TfrmContactPhoneNumberEditor() = default;

QString TfrmContactPhoneNumberEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? CtText("Contact Phone Number") : CtText("contact phone number");
}

void TfrmContactPhoneNumberEditor::FormShow(TObject *Sender) {
    // The base handler runs first, so the caret is placed after its own work on the form is done.
    TfrmContactDetailEditor::FormShow(Sender);
    ContactPhoneCaret(this, edtPhoneNumber);
}

bool TfrmContactPhoneNumberEditor::CheckValidity() {
    if (!TfrmContactDetailEditor::CheckValidity())
        return false;
    // The text goes through MakeUgly before the blank test, unlike the plain edits, which are
    // tested as typed. ContactBlank answers true for a blank, hence the negation.
    return !ContactBlank(this, edtPhoneNumber, TZOLTDBPhoneEdit::MakeUgly(edtPhoneNumber->Text()),
                         CtText("The phone number cannot be blank.  Please enter a value for it."));
}

TfrmContactEAddressEditor::TfrmContactEAddressEditor(TComponent *AOwner)
    : TfrmContactDetailEditor(AOwner, CtEAddressKey) {
    SetCaption(CtText("Electronic Address Editor"));
    edtEAddress =
        ContactNewEdit(this, CtText("Electronic Address"), QStringLiteral("EADDRESS"), 24);
    edtEAddress->setMaxLength(100);
    cbxEAddressType = ContactNewTypeBox(this, QStringLiteral("EADDRESSTYPE"),
                                        {CtText("Email"), CtText("FTP"), CtText("Website")}, 52);
}

TfrmContactEAddressEditor::~TfrmContactEAddressEditor() = default;

QString TfrmContactEAddressEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? CtText("Electronic Address") : CtText("electronic address");
}

bool TfrmContactEAddressEditor::CheckValidity() {
    // The base check goes first, and a failure there ends the check, so the user is not shown a
    // second message for the same attempt.
    if (!TfrmContactDetailEditor::CheckValidity())
        return false;
    return !ContactBlank(this, edtEAddress, edtEAddress->Text(),
                         CtText("The electronic address cannot be blank.  Please enter a value "
                                "for it."));
}

TfrmContactAddressEditor::TfrmContactAddressEditor(TComponent *AOwner)
    : TfrmContactDetailEditor(AOwner, CtAddressKey) {
    SetCaption(CtText("Contact Address Editor"));
    edtStreet = ContactNewEdit(this, CtText("&Street"), QStringLiteral("STREET"), 12);
    // The limits of street, second street, city and state repeat the column sizes of the contact's
    // address table: 40, 25, 25 and 2.
    edtStreet->setMaxLength(40);
    edtStreet2 = ContactNewEdit(this, CtText("S&treet 2"), QStringLiteral("STREET2"), 40);
    edtStreet2->setMaxLength(25);
    edtZipcode = ContactNewEdit(this, CtText("&Zipcode"), QStringLiteral("ZIPCODE"), 68);
    edtCity = ContactNewEdit(this, CtText("&City"), QStringLiteral("CITY"), 96);
    edtCity->setMaxLength(25);
    edtState = ContactNewEdit(this, CtText("St&ate"), QStringLiteral("STATE"), 124);
    edtState->setMaxLength(2);
    cbxAddressType = ContactNewTypeBox(this, QStringLiteral("ADDRESSTYPE"),
                                       {CtText("Home"), CtText("Work")}, 152);
    // Links the zipcode with city and state, so it has to follow the creation of all three edits.
    ContactBindZipcode(this, edtZipcode, edtCity, edtState);
}

TfrmContactAddressEditor::~TfrmContactAddressEditor() = default;

QString TfrmContactAddressEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? CtText("Contact Address") : CtText("contact address");
}

bool TfrmContactAddressEditor::CheckValidity() {
    if (!TfrmContactDetailEditor::CheckValidity())
        return false;
    // The tests stop at the first blank, in the order street, zipcode, city. An address with both
    // street and city missing brings up the street message alone.
    if (ContactBlank(this, edtStreet, edtStreet->Text(),
                     CtText("The address street cannot be blank.  Please enter a value for it.")) ||
        ContactBlank(this, edtZipcode, edtZipcode->Text(),
                     CtText("Zipcode cannot be blank.  Please enter a value for it.")) ||
        ContactBlank(this, edtCity, edtCity->Text(),
                     CtText("City cannot be blank.  Please enter a value for it.")))
        return false;
    // With DoNotRequireState on, the right-hand side is not evaluated, so a blank state passes
    // without a message. With it off, a blank state fails the check.
    return ZOLTConfigItemOn(AddressConfigItems().DoNotRequireState) ||
           !ContactBlank(this, edtState, edtState->Text(),
                         CtText("State cannot be blank.  Please enter a value for it."));
}

namespace {
// Both objects do their work in their constructors while the program starts. They stand last
// because constants in one source file are initialised from top to bottom.
const TKelvaRecordKindRegistrar ContactKindRegistrar(ContactRecordKind());
// The name is the same text as DataID in ContactRecordKind(), so the editor and the record kind
// are registered under one identifier. Change them together.
const TZOLTEditorRegistrar ContactEditorRegistrar(QStringLiteral("Contacts"),
                                                  EditorClassOf<TfrmContactEditor>());
} // namespace
