/*
 * Edits one insurance company with its addresses, phone numbers, electronic addresses and payor
 * IDs in a tabbed window. The company is the row of tblMain, the details are in-memory tables read
 * by company ID, and SaveChanges sends them together through rdaMain. Edits, combo boxes and
 * selectors are bound to the company row, while check boxes, radio buttons and lists are
 * synchronised by hand: record links call RecordChanged or RefreshLists after a change, and user
 * clicks write through SetTableField. FUpdatingControls and FRefreshingLists keep these two
 * directions from triggering each other. The constructor builds the controls before the links, and
 * OpenDatasets then fills the tables for a company.
 */
#include "uInsuranceEditor.h"

#include "uEDISelectDataFrames.h"
#include "uInsuranceContactEditors.h"
#include "uInsuranceGroupInclude.h"
#include "uInsuranceInclude.h"
#include "uInsuranceSvcClient.h"
#include "uPracticeSelectDataFrames.h"
#include "uZOLTCustomFieldInclude.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTEditor.h"
#include "uZOLTEditorPlugIn.h"
#include "uZOLTGlobals.h"
#include "uRichViewEditSubform.h"
#include "uCustomFieldValueEditorFrame.h"

#include "KVSvrCore_Intf.h"
#include "uInsuranceIncludeShared.h"
#include "uZOLTFormatSettings.h"

#include "KelDBIDComboBox.h"

#include "UI/Controls.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/Currency.h"
#include "RTL/Strings.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmInsuranceEditor, TfrmKelvaEditorDA)

namespace {

// Translates under one fixed context, so that the free functions and lambdas here share their
// translations with the class methods.
QString Text(const char *Source) {
    return QCoreApplication::translate("uInsuranceEditor", Source);
}

const QString InsuranceID = QStringLiteral("INSURANCEID");
// This column and the next are references from the company row into its details: they hold the
// INSURANCEADDRESSID of the mailing address and the INSURANCEPHONENUMBERID of the main phone
// number.
const QString ClaimAddressID = QStringLiteral("CLAIMADDRESSID");
const QString MainPhoneNumberID = QStringLiteral("MAINPHONENUMBERID");
const QString IsPercent = QStringLiteral("ISPERCENT");
const QString DefaultCopay = QStringLiteral("DEFAULTCOPAY");
const QString EMCClaimProfileID = QStringLiteral("EMCCLAIMPROFILEID");
const QString AddressKey = QStringLiteral("INSURANCEADDRESSID");
const QString PhoneKey = QStringLiteral("INSURANCEPHONENUMBERID");
const QString ElectronicKey = QStringLiteral("ELECTRONICADDRESSID");
// This key identifies a payor ID group and is text, unlike the integer keys above. The payor ID
// the company has within that group is in the PAYORID column.
const QString PayorGroupID = QStringLiteral("INSURANCEPAYORID");
const QString PayorGroupName = QStringLiteral("INSURANCEPAYORIDNAME");

// The item type of the pages that plug-ins add to this editor.
constexpr char EditorPlugInItemType[] = "6ED4EE88DA4A443093721BD78D7DB73C";

// Size is the maximum length of a string field; integers, currency and memos pass 0.
struct TFieldDecl {
    const char *Name;
    TFieldType Type;
    int Size;
};

// The company as the insurance service's "InsuranceEditor" answers it.
const TFieldDecl CompanyFields[] = {{"INSURANCEID", TFieldType::ftInteger, 0},
                                    {"INSURANCENAME", TFieldType::ftString, 50},
                                    {"INSURANCEMAILINGNAME", TFieldType::ftString, 50},
                                    {"INSURANCETYPE", TFieldType::ftString, 1},
                                    {"ACCEPTASSIGNMENT", TFieldType::ftString, 1},
                                    {"ISPERCENT", TFieldType::ftString, 1},
                                    {"DEFAULTCOPAY", TFieldType::ftCurrency, 0},
                                    {"CLAIMADDRESSID", TFieldType::ftInteger, 0},
                                    {"MAINPHONENUMBERID", TFieldType::ftInteger, 0},
                                    {"INSURANCEGROUPID", TFieldType::ftInteger, 0},
                                    {"SIGNATURESPATIENT", TFieldType::ftString, 1},
                                    {"SIGNATURESDOCTOR", TFieldType::ftString, 1},
                                    {"USEFOURDIGITYEARS", TFieldType::ftString, 1},
                                    {"PRINTPROVIDERNUMBERIN24K", TFieldType::ftString, 1},
                                    {"PAYORID", TFieldType::ftString, 20},
                                    {"PAYORCLAIMOFFICENUMBER", TFieldType::ftString, 20},
                                    {"PAPERCLAIMPROFILEID", TFieldType::ftInteger, 0},
                                    {"PAPERPROVIDERNUMBERTYPEID", TFieldType::ftInteger, 0},
                                    {"PAPERPOSCODECOLLECTIONID", TFieldType::ftInteger, 0},
                                    {"PAPERTOSCODECOLLECTIONID", TFieldType::ftInteger, 0},
                                    {"EMCCLAIMPROFILEID", TFieldType::ftInteger, 0},
                                    {"EMCPROVIDERNUMBERTYPEID", TFieldType::ftInteger, 0},
                                    {"EMCPOSCODECOLLECTIONID", TFieldType::ftInteger, 0},
                                    {"EMCTOSCODECOLLECTIONID", TFieldType::ftInteger, 0},
                                    {"EMCPRIMARYCLAIMSONLY", TFieldType::ftString, 1},
                                    {"LABPROCEDURESREQREFERRAL", TFieldType::ftString, 1},
                                    {"INSURANCEINACTIVE", TFieldType::ftString, 1},
                                    {"INSURANCECOMMENTS", TFieldType::ftMemo, 0},
                                    {"MEDIGAPNUMBER", TFieldType::ftString, 20},
                                    {"EMCREFERNUMBERTYPEID", TFieldType::ftInteger, 0},
                                    {"PAPERREFERNUMBERTYPEID", TFieldType::ftInteger, 0},
                                    {"INSURANCETYPECODE", TFieldType::ftString, 2},
                                    {"INSURANCETYPECODEMSP", TFieldType::ftString, 2},
                                    {"EMCCORRECTEDCLAIMS", TFieldType::ftString, 1},
                                    {"ELIGIBILITYEDIPROFILEID", TFieldType::ftString, 32}};

// Creates a detail table owned by the editor and attached to its adapter, but does not open it.
// LogicalName is the name under which the server knows the data. With ByCompany the table gets an
// INSURANCEID parameter, which OpenDatasets has to fill before opening; the list of payor ID
// groups is the same for every company and passes false.
TDAMemDataTable *NewDetail(TfrmInsuranceEditor *Editor, TDARemoteDataAdapter *Adapter,
                           const char *Name, const char *LogicalName,
                           std::initializer_list<TFieldDecl> Fields,
                           std::initializer_list<const char *> Keys, bool ByCompany = true) {
    auto *Table = new TDAMemDataTable(Editor);
    Table->SetName(QLatin1String(Name));
    Table->SetRemoteDataAdapter(Adapter);
    Table->SetLogicalName(QLatin1String(LogicalName));
    for (const TFieldDecl &F : Fields) {
        TFieldDef &Def = Table->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
        // The key fields are marked so that an update can identify its row. Names are compared
        // exactly, case included, and a key name that matches no field is passed over silently, so
        // the spelling in both lists has to agree.
        for (const char *Key : Keys)
            if (qstrcmp(Key, F.Name) == 0)
                Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    if (ByCompany)
        Table->Params().Add(InsuranceID);
    return Table;
}

// An ID counts as not chosen when it is NULL or 0. Both occur: a new company gets 0 as its
// electronic claim profile, while the paper columns are not given a default.
bool Missing(const TField *Field) {
    return Field->IsNull() || Field->AsInteger() == 0;
}

// The two lists run in parallel: the caption at a position is shown for the code at the same
// position, and the code is what the data field holds.
void FillIDBox(TKelDBIDComboBox *Box, const TStrings &Codes, const TStrings &Captions) {
    Box->SetItems(&Codes);
    Box->SetShowItems(&Captions);
}

} // namespace

// Calls back whenever the record of its data source changes or is scrolled.
class TfrmInsuranceEditor::TRecordLink final : public TDataLink {
public:
    // The callback is stored before the source is attached, because attaching may already send a
    // notification.
    TRecordLink(TDataSource *Source, std::function<void()> OnChange)
        : FOnChange(std::move(OnChange)) {
        SetDataSource(Source);
    }

protected:
    void ActiveChanged() override { FOnChange(); }
    // The changed field is ignored. One notification makes the callback bring everything it looks
    // after up to date, so it has to be cheap enough to run on each field change.
    void RecordChanged(TField *) override { FOnChange(); }

private:
    std::function<void()> FOnChange;
};

// The order of the steps matters. Tables and sources come first because the pages bind to them,
// the pages come before the plug-in helper because it needs the tab control, and the record links
// come last because their callbacks touch controls on several pages. No data is read here; that is
// the work of OpenDatasets.
TfrmInsuranceEditor::TfrmInsuranceEditor(TComponent *AOwner)
    : TfrmKelvaEditorDA(AOwner)
    , FChildForms(std::make_unique<TZOLTFormHandler>()) {
    SetCaption(Text("Insurance Editor"));
    resize(760, 560);
    FChildForms->SetMainForm(this);
    FChildForms->SetName(QStringLiteral("InsuranceEditor"));

    svcMain->SetServiceName(QStringLiteral("InsuranceSvc"));
    tblMain->SetLogicalName(QStringLiteral("InsuranceEditor"));
    // INSURANCEID is the single key column, so updates of the company row are matched by it.
    for (const TFieldDecl &F : CompanyFields) {
        TFieldDef &Def = tblMain->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
        if (QLatin1String(F.Name) == InsuranceID)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    SetKeyField(InsuranceID);
    // Flags are stored as the texts T and F, so a new company starts with explicit values instead
    // of NULL. The co-pay starts at zero, and 0 in the claim address and the electronic profile
    // stands for none. The main phone number is not set, since NULL stands for none there. The
    // paper filing columns are left alone too, and CheckValidity insists on them before the
    // company can be saved.
    tblMain->OnNewRecord = [](TDataSet *Data) {
        for (const auto &[Name, Value] :
             {std::pair{"ACCEPTASSIGNMENT", "T"}, std::pair{"INSURANCEINACTIVE", "F"},
              std::pair{"ISPERCENT", "F"}, std::pair{"SIGNATURESDOCTOR", "S"},
              std::pair{"SIGNATURESPATIENT", "S"}, std::pair{"USEFOURDIGITYEARS", "T"},
              std::pair{"PRINTPROVIDERNUMBERIN24K", "F"},
              std::pair{"LABPROCEDURESREQREFERRAL", "F"}, std::pair{"EMCPRIMARYCLAIMSONLY", "F"},
              std::pair{"EMCCORRECTEDCLAIMS", "F"}})
            Data->FieldByName(QLatin1String(Name))->SetAsString(QLatin1String(Value));
        Data->FieldByName(DefaultCopay)->SetAsCurrency(Currency());
        Data->FieldByName(ClaimAddressID)->SetAsInteger(0);
        Data->FieldByName(EMCClaimProfileID)->SetAsInteger(0);
    };

    tblAddresses = NewDetail(this, rdaMain, "tblAddresses", "InsAddressesByInsurance",
                             {{"INSURANCEADDRESSID", TFieldType::ftInteger, 0},
                              {"INSURANCEID", TFieldType::ftInteger, 0},
                              {"STREET", TFieldType::ftString, 40},
                              {"STREET2", TFieldType::ftString, 25},
                              {"CITY", TFieldType::ftString, 25},
                              {"STATE", TFieldType::ftString, 2},
                              {"ZIPCODE", TFieldType::ftString, 9},
                              {"ADDRESSTYPE", TFieldType::ftString, 30}},
                             {"INSURANCEADDRESSID"});
    tblPhoneNumbers = NewDetail(this, rdaMain, "tblPhoneNumbers", "InsPhoneNumbersByInsurance",
                                {{"INSURANCEPHONENUMBERID", TFieldType::ftInteger, 0},
                                 {"INSURANCEID", TFieldType::ftInteger, 0},
                                 {"PHONENUMBER", TFieldType::ftString, 10},
                                 {"PHONETYPE", TFieldType::ftString, 30}},
                                {"INSURANCEPHONENUMBERID"});
    tblElectronicAddresses =
        NewDetail(this, rdaMain, "tblElectronicAddresses", "InsElectronicAddressesByInsurance",
                  {{"ELECTRONICADDRESSID", TFieldType::ftInteger, 0},
                   {"INSURANCEID", TFieldType::ftInteger, 0},
                   {"ELECTRONICADDRESS", TFieldType::ftString, 100},
                   {"ELECTRONICADDRESSTYPE", TFieldType::ftString, 30}},
                  {"ELECTRONICADDRESSID"});
    // The key has two columns, company and group, so a company has one payor ID per group.
    tblPayorIDs = NewDetail(this, rdaMain, "tblPayorIDs", "InsPayorIDsByInsurance",
                            {{"INSURANCEID", TFieldType::ftInteger, 0},
                             {"INSURANCEPAYORID", TFieldType::ftString, 32},
                             {"INSURANCEPAYORIDNAME", TFieldType::ftString, 30},
                             {"PAYORID", TFieldType::ftString, 20}},
                            {"INSURANCEID", "INSURANCEPAYORID"});
    // Reference data, read to find the groups for which the company has no payor ID row yet. It is
    // not among the tables that SaveChanges applies.
    tblPayorIDGroups = NewDetail(this, rdaMain, "tblPayorIDGroups", "InsurancePayorIDGroups",
                                 {{"INSURANCEPAYORID", TFieldType::ftString, 32},
                                  {"INSURANCEPAYORIDNAME", TFieldType::ftString, 30}},
                                 {"INSURANCEPAYORID"}, false);
    // Makes the source that links a detail table to its grid or record link. The groups table gets
    // none, as no control shows it and no link watches it.
    auto NewSource = [this](TDAMemDataTable *Table) {
        auto *Source = new TDataSource(this);
        Source->SetDataSet(Table);
        // A change of a company's rows is a change of the company.
        Source->OnStateChange = [this](TObject *Sender) {
            ZOLTEditorDataSourceStateChange(this, Sender);
        };
        return Source;
    };
    dsrAddresses = NewSource(tblAddresses);
    dsrPhoneNumbers = NewSource(tblPhoneNumbers);
    dsrElectronicAddresses = NewSource(tblElectronicAddresses);
    dsrPayorIDs = NewSource(tblPayorIDs);

    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    pgcMain->setGeometry(8, 8, 740, 500);
    tabInformation = new QWidget;
    tabClaimOptions = new QWidget;
    tabComments = new QWidget;
    tabCustomFields = new QWidget;
    tabEDI = new QWidget;
    pgcMain->addTab(tabInformation, Text("Information"));
    pgcMain->addTab(tabClaimOptions, Text("Claim Options"));
    pgcMain->addTab(tabComments, Text("Comments"));
    pgcMain->addTab(tabCustomFields, Text("Custom Fields"));
    pgcMain->addTab(tabEDI, Text("EDI"));
    // Connected after the tabs are added, so the selection of the first tab by addTab does not
    // reach PageShown. From then on a page change, by mouse, keyboard or the Page button, goes
    // through it.
    connect(pgcMain, &QTabWidget::currentChanged, this,
            [this](int Index) { Guarded([&] { PageShown(Index); }); });
    bbnNextPage = new QPushButton(Text("Page >>"), this);
    bbnNextPage->setObjectName(QStringLiteral("bbnNextPage"));
    bbnNextPage->setGeometry(8, 516, 90, 26);
    connect(bbnNextPage, &QPushButton::clicked, this, [this] { Guarded([&] { NextPage(); }); });

    BuildInformationPage();
    BuildClaimOptionsPage();
    sdfEligibilityEDIProfile =
        NewSelector<TEDIProfileSelectDataFrame>(tabEDI, QStringLiteral("ELIGIBILITYEDIPROFILEID"));
    // The request data is text of the form name=value. Here it limits the choices to EDI profiles
    // of the eligibility type.
    sdfEligibilityEDIProfile->CustomRequestData =
        QLatin1String(TEDIProfileDataCustomDataIDs::EDIProfileTypeID) + QLatin1Char('=') +
        EDIDataTypesConstsMain().Eligibility->ID;
    // A company can do without an eligibility profile: CheckValidity does not ask for this field.
    sdfEligibilityEDIProfile->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeNone;
    {
        auto *Label = new QLabel(Text("&Eligibility EDI Profile"), tabEDI);
        Label->setGeometry(12, 15, 140, 17);
        sdfEligibilityEDIProfile->setGeometry(160, 12, 300, 24);
    }

    // Server complaints about the name and the type show at their controls.
    FieldToControlMapList()->Add(tblMain, edtInsuranceName);
    FieldToControlMapList()->Add(tblMain, cbxInsuranceType);

    // Plug-in pages go before the Custom Fields page.
    SetEditorPlugIns(std::make_unique<TZOLTEditorPlugInHelperDXPageControl>(
        pgcMain, pgcMain->indexOf(tabCustomFields), QString::fromLatin1(EditorPlugInItemType)));

    // FRecordLink watches the company row. The three detail links share one callback, so a change
    // in one detail rebuilds all three lists. The payor IDs need no link because their grid is
    // bound to the table.
    FRecordLink = std::make_unique<TRecordLink>(dsrMain, [this] { RecordChanged(); });
    FDetailLinks[0] = std::make_unique<TRecordLink>(dsrAddresses, [this] { RefreshLists(); });
    FDetailLinks[1] = std::make_unique<TRecordLink>(dsrPhoneNumbers, [this] { RefreshLists(); });
    FDetailLinks[2] =
        std::make_unique<TRecordLink>(dsrElectronicAddresses, [this] { RefreshLists(); });
    // With the table still closed this puts the controls into their empty state: boxes cleared,
    // Dollar Amount selected and the electronic filing options hidden.
    RecordChanged();
}

TfrmInsuranceEditor::~TfrmInsuranceEditor() {
    // The links call back into the controls: they go first.
    FRecordLink.reset();
    for (auto &Link : FDetailLinks)
        Link.reset();
}

// The editor owns the control while Parent is the page it appears on. MaxLength repeats the size
// of the field in CompanyFields, 50 for the names and 20 for the payor numbers, so the two have to
// be changed together. 0 sets no limit, as for the numeric co-pay.
TDBEdit *TfrmInsuranceEditor::NewEdit(QWidget *Parent, const QString &FieldName, int MaxLength) {
    auto *Edit = new TDBEdit(this);
    Edit->SetName(QStringLiteral("edt") + FieldName);
    Edit->setParent(Parent);
    Edit->SetDataSource(dsrMain);
    Edit->SetDataField(FieldName);
    if (MaxLength > 0)
        Edit->setMaxLength(MaxLength);
    return Edit;
}

// The box has no data binding. RecordChanged sets it from the field, and the handler here writes
// the user's choice back. A new flag therefore needs this call, an entry in the list in
// RecordChanged and a default in OnNewRecord.
QCheckBox *TfrmInsuranceEditor::NewFlag(QWidget *Parent, const QString &Caption,
                                        const QString &FieldName) {
    auto *Box = new QCheckBox(Caption, Parent);
    Box->setObjectName(QStringLiteral("chk") + FieldName);
    // toggled is also sent when code calls setChecked, so without the FUpdatingControls test
    // showing a record would write to it. FieldName is captured by value because the handler
    // outlives this call.
    connect(Box, &QCheckBox::toggled, this, [this, FieldName](bool On) {
        if (!FUpdatingControls)
            Guarded([&] { SetFlag(FieldName, On); });
    });
    return Box;
}

// Creates a selector frame of type T bound to one ID column of the company. A caller sets request
// data and options on the frame it gets back.
template <class T> T *TfrmInsuranceEditor::NewSelector(QWidget *Parent, const QString &FieldName) {
    T *Frame = new T(this);
    Frame->SetName(QStringLiteral("sdf") + FieldName);
    Frame->Bind(dsrMain, FieldName);
    Frame->setParent(Parent);
    // C++ has no hook that runs after the outermost constructor, so the frame's second stage is
    // called by hand, once it is named, bound and on its page.
    Frame->AfterConstruction();
    return Frame;
}

namespace {

QTreeWidget *NewList(QWidget *Parent, const QString &Name, const QStringList &Headers) {
    auto *List = new QTreeWidget(Parent);
    List->setObjectName(Name);
    List->setRootIsDecorated(false);
    List->setHeaderLabels(Headers);
    // With this policy Qt builds the right-click menu from the actions added to the list, which
    // ListBox does.
    List->setContextMenuPolicy(Qt::ActionsContextMenu);
    return List;
}

// Builds a titled box with a row of buttons, a list and the label for an empty list. The list and
// the label go back through the reference parameters for RefreshLists to use, and the box is
// returned so that the caller can position it. Buttons and context menu share the same QAction
// objects, so enabling or disabling an action in UpdateActions affects both.
QWidget *ListBox(QWidget *Parent, const QString &Title, QTreeWidget *&List, QLabel *&Empty,
                 const QString &Name, const QStringList &Headers, const QString &EmptyText,
                 std::initializer_list<QAction *> Actions) {
    auto *Box = new QGroupBox(Title, Parent);
    auto *Layout = new QVBoxLayout(Box);
    auto *Buttons = new QHBoxLayout;
    for (QAction *Action : Actions) {
        auto *Button = new QToolButton(Box);
        Button->setDefaultAction(Action);
        Buttons->addWidget(Button);
    }
    Buttons->addStretch();
    Layout->addLayout(Buttons);
    List = NewList(Box, Name, Headers);
    for (QAction *Action : Actions)
        List->addAction(Action);
    Layout->addWidget(List);
    Empty = new QLabel(EmptyText, Box);
    Empty->setWordWrap(true);
    Layout->addWidget(Empty);
    return Box;
}

} // namespace

void TfrmInsuranceEditor::BuildInformationPage() {
    QWidget *Page = tabInformation;
    // The buddy gives the letter after & its effect: the shortcut of "&Name" moves the focus to
    // the name edit.
    auto Label = [Page](const QString &Caption, int X, int Y, QWidget *Buddy) {
        auto *L = new QLabel(Caption, Page);
        L->setGeometry(X, Y + 3, 110, 17);
        L->setBuddy(Buddy);
    };
    edtInsuranceName = NewEdit(Page, QStringLiteral("INSURANCENAME"), 50);
    edtInsuranceName->setGeometry(124, 8, 300, 21);
    Label(Text("&Name"), 8, 8, edtInsuranceName);
    cbxInsuranceType = new TKelDBIDComboBox(this);
    cbxInsuranceType->SetName(QStringLiteral("cbxInsuranceType"));
    cbxInsuranceType->setParent(Page);
    cbxInsuranceType->SetStyle(TComboBoxStyle::csDropDownList);
    {
        // The list is filled before the box is bound below, so the stored code can find its
        // caption as soon as a record arrives. Being a drop-down list, the box takes no free text.
        TStringList Codes, Captions;
        InsuranceConsts().InsuranceTypes->FillList(Codes, Captions);
        FillIDBox(cbxInsuranceType, Codes, Captions);
    }
    cbxInsuranceType->SetDataSource(dsrMain);
    cbxInsuranceType->SetDataField(QStringLiteral("INSURANCETYPE"));
    cbxInsuranceType->setGeometry(124, 34, 200, 21);
    Label(Text("&Type"), 8, 34, cbxInsuranceType);
    edtMailingName = NewEdit(Page, QStringLiteral("INSURANCEMAILINGNAME"), 50);
    edtMailingName->setGeometry(124, 60, 300, 21);
    Label(Text("&Mailing Name"), 8, 60, edtMailingName);

    // Wraps a method of the editor in an action owned by the editor. The method pointer is
    // captured by value, so one handler body serves all the actions of this page.
    auto Action = [this](const QString &Caption, void (TfrmInsuranceEditor::*Run)()) {
        auto *A = new QAction(Caption, this);
        connect(A, &QAction::triggered, this, [this, Run] { Guarded([&] { (this->*Run)(); }); });
        return A;
    };
    actAddPhoneNumber = Action(Text("Add"), &TfrmInsuranceEditor::AddPhoneNumber);
    // UpdateActions recognises the edit actions by the caption "Edit", because they stay available
    // in a read-only editor. Changing this caption, or that of the other two edit actions, means
    // changing the comparison there as well.
    actEditPhoneNumber = Action(Text("Edit"), &TfrmInsuranceEditor::EditPhoneNumber);
    actDeletePhoneNumber = Action(Text("Delete"), &TfrmInsuranceEditor::DeletePhoneNumber);
    actSetMainPhoneNumber =
        Action(Text("Set as Main Phone Number"), &TfrmInsuranceEditor::SetMainPhoneNumber);
    actAddElectronicAddress = Action(Text("Add"), &TfrmInsuranceEditor::AddElectronicAddress);
    actEditElectronicAddress = Action(Text("Edit"), &TfrmInsuranceEditor::EditElectronicAddress);
    actDeleteElectronicAddress =
        Action(Text("Delete"), &TfrmInsuranceEditor::DeleteElectronicAddress);
    actAddAddress = Action(Text("Add"), &TfrmInsuranceEditor::AddAddress);
    actEditAddress = Action(Text("Edit"), &TfrmInsuranceEditor::EditAddress);
    actDeleteAddress = Action(Text("Delete"), &TfrmInsuranceEditor::DeleteAddress);
    actSetMailingAddress =
        Action(Text("Set as Mailing Address"), &TfrmInsuranceEditor::SetMailingAddress);

    ListBox(Page, Text("Phone Numbers"), lvwPhoneNumbers, lblNoPhoneNumbers,
            QStringLiteral("lvwPhoneNumbers"), {Text("Phone Number"), Text("Type")},
            Text("There are no phone numbers for this insurance company."),
            {actAddPhoneNumber, actEditPhoneNumber, actDeletePhoneNumber, actSetMainPhoneNumber})
        ->setGeometry(8, 90, 350, 150);
    ListBox(Page, Text("Electronic Addresses"), lvwElectronicAddresses, lblNoElectronicAddresses,
            QStringLiteral("lvwElectronicAddresses"), {Text("Address"), Text("Type")},
            Text("There are no e-mail addresses for this insurance company."),
            {actAddElectronicAddress, actEditElectronicAddress, actDeleteElectronicAddress})
        ->setGeometry(366, 90, 350, 150);
    ListBox(Page, Text("Addresses"), lvwAddresses, lblNoAddresses, QStringLiteral("lvwAddresses"),
            {Text("Street"), Text("City, State, Zip"), Text("Type")},
            Text("There are no mailing addresses for this insurance company."),
            {actAddAddress, actEditAddress, actDeleteAddress, actSetMailingAddress})
        ->setGeometry(8, 246, 708, 130);
    // Connected once all three lists exist, since UpdateActions looks at each of them whichever
    // one sent the signal.
    for (QTreeWidget *List : {lvwAddresses, lvwPhoneNumbers, lvwElectronicAddresses})
        connect(List, &QTreeWidget::currentItemChanged, this,
                [this] { Guarded([&] { UpdateActions(); }); });

    sdfInsuranceGroup =
        NewSelector<TInsuranceGroupSelectDataFrame>(Page, QStringLiteral("INSURANCEGROUPID"));
    sdfInsuranceGroup->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeNone;
    sdfInsuranceGroup->setGeometry(124, 384, 250, 24);
    Label(Text("&Group"), 8, 384, sdfInsuranceGroup);

    rbnPercent = new QRadioButton(Text("P&ercent of Visit"), Page);
    rbnPercent->setObjectName(QStringLiteral("rbnPercent"));
    rbnPercent->setGeometry(124, 414, 130, 20);
    rbnDollarAmount = new QRadioButton(Text("&Dollar Amount"), Page);
    rbnDollarAmount->setObjectName(QStringLiteral("rbnDollarAmount"));
    rbnDollarAmount->setGeometry(260, 414, 130, 20);
    // clicked comes from the user and not from setChecked, and just the pressed button sends it,
    // so one click makes one write. Both buttons write the same field: percent stores T, dollar
    // amount stores F. The value is captured as Value = Value because a structured binding could
    // not be captured directly before C++20.
    for (auto [Button, Value] : {std::pair{rbnPercent, true}, std::pair{rbnDollarAmount, false}})
        connect(Button, &QRadioButton::clicked, this, [this, Value = Value] {
            if (!FUpdatingControls)
                Guarded([&] { SetFlag(IsPercent, Value); });
        });
    edtDefaultCopay = NewEdit(Page, DefaultCopay, 0);
    edtDefaultCopay->setGeometry(400, 414, 100, 21);
    Label(Text("Default Co-pay"), 8, 414, edtDefaultCopay);
    chkInactive = NewFlag(Page, Text("This insurance company is &inactive"),
                          QStringLiteral("INSURANCEINACTIVE"));
    chkInactive->setGeometry(124, 444, 300, 20);
}

void TfrmInsuranceEditor::BuildClaimOptionsPage() {
    QWidget *Page = tabClaimOptions;
    auto Label = [](QWidget *Parent, const QString &Caption, int X, int Y, QWidget *Buddy) {
        auto *L = new QLabel(Caption, Parent);
        L->setGeometry(X, Y + 3, 150, 17);
        L->setBuddy(Buddy);
    };
    chkAcceptAssignment =
        NewFlag(Page, Text("Accept &assignment"), QStringLiteral("ACCEPTASSIGNMENT"));
    chkAcceptAssignment->setGeometry(8, 8, 250, 20);
    chkLabProceduresReqReferral = NewFlag(Page, Text("Lab procedures require a &referral"),
                                          QStringLiteral("LABPROCEDURESREQREFERRAL"));
    chkLabProceduresReqReferral->setGeometry(270, 8, 300, 20);

    // Makes one of the two signature boxes. IncludeProvider is true for the provider's signatures
    // and false for the patient's, so the two boxes are filled by the same function with different
    // arguments.
    auto SignatureBox = [&](const QString &Field, bool IncludeProvider, int Y,
                            const QString &Caption) {
        auto *Box = new TKelDBIDComboBox(this);
        Box->SetName(QStringLiteral("cbx") + Field);
        Box->setParent(Page);
        Box->SetStyle(TComboBoxStyle::csDropDownList);
        TStringList Codes, Captions;
        FillSignatureComboBox(Codes, Captions, IncludeProvider);
        FillIDBox(Box, Codes, Captions);
        Box->SetDataSource(dsrMain);
        Box->SetDataField(Field);
        Box->setGeometry(160, Y, 220, 21);
        Label(Page, Caption, 8, Y, Box);
        return Box;
    };
    cbxSignaturesPatient =
        SignatureBox(QStringLiteral("SIGNATURESPATIENT"), false, 34, Text("&Patient signatures"));
    cbxSignaturesDoctor =
        SignatureBox(QStringLiteral("SIGNATURESDOCTOR"), true, 60, Text("Pro&vider signatures"));

    // Like SignatureBox, but for codes a company may leave out: it takes a list of constants and
    // puts a "< None >" entry in front.
    auto CodeBox = [&](const QString &Field, const TZOLTConstListStr &Codes, int Y,
                       const QString &Caption) {
        auto *Box = new TKelDBIDComboBox(this);
        Box->SetName(QStringLiteral("cbx") + Field);
        Box->setParent(Page);
        Box->SetStyle(TComboBoxStyle::csDropDownList);
        TStringList Values, Captions;
        Codes.FillList(Values, Captions);
        // The extra entry goes to the same position in both lists. Inserting it into one of them
        // alone would shift the captions by one against the codes, and the box would store the
        // neighbour of the choice shown.
        Values.Insert(0, QString());
        Captions.Insert(0, Text("< None >"));
        FillIDBox(Box, Values, Captions);
        Box->SetDataSource(dsrMain);
        Box->SetDataField(Field);
        Box->setGeometry(160, Y, 400, 21);
        Label(Page, Caption, 8, Y, Box);
        return Box;
    };
    cbxInsuranceTypeCode = CodeBox(QStringLiteral("INSURANCETYPECODE"),
                                   *InsuranceConsts().InsuranceTypeCode, 86, Text("Type &code"));
    cbxInsuranceTypeCodeMSP =
        CodeBox(QStringLiteral("INSURANCETYPECODEMSP"), *InsuranceConsts().InsuranceTypeCodeMSP,
                112, Text("&MSP type code"));

    edtPayorID = NewEdit(Page, QStringLiteral("PAYORID"), 20);
    edtPayorID->setGeometry(160, 138, 120, 21);
    Label(Page, Text("Pa&yor ID"), 8, 138, edtPayorID);
    edtPayorClaimOfficeNumber = NewEdit(Page, QStringLiteral("PAYORCLAIMOFFICENUMBER"), 20);
    edtPayorClaimOfficeNumber->setGeometry(440, 138, 120, 21);
    Label(Page, Text("Claim office number"), 290, 138, edtPayorClaimOfficeNumber);
    edtMedigapNumber = NewEdit(Page, QStringLiteral("MEDIGAPNUMBER"), 20);
    edtMedigapNumber->setGeometry(160, 164, 120, 21);
    Label(Page, Text("Medi&gap number"), 8, 164, edtMedigapNumber);

    auto *Paper = new QGroupBox(Text("Paper Filing"), Page);
    Paper->setGeometry(8, 192, 350, 200);
    sdfPaperClaimProfile =
        NewSelector<TClaimProfileSelectDataFrame>(Paper, QStringLiteral("PAPERCLAIMPROFILEID"));
    // The two claim profile selectors split the profiles by this flag: the one for paper filing
    // asks for T, the one for electronic filing for F.
    sdfPaperClaimProfile->CustomRequestData =
        QLatin1String(TClaimProfileDataCustomDataIDs::PaperBased) + QStringLiteral("=T");
    sdfPaperProviderNumberType = NewSelector<TProviderNumberTypeSelectDataFrame>(
        Paper, QStringLiteral("PAPERPROVIDERNUMBERTYPEID"));
    sdfPaperPOSCodeCollection = NewSelector<TPOSCodeCollectionSelectDataFrame>(
        Paper, QStringLiteral("PAPERPOSCODECOLLECTIONID"));
    sdfPaperTOSCodeCollection = NewSelector<TTOSCodeCollectionSelectDataFrame>(
        Paper, QStringLiteral("PAPERTOSCODECOLLECTIONID"));
    // The four selectors are 28 pixels apart, at 22, 50, 78 and 106. The loop leaves Y at 134,
    // where the first check box goes, and the second follows at 158, which still fits the box
    // height of 200. A further row would need a higher box. The electronic options below use the
    // same arithmetic.
    int Y = 22;
    for (auto [Frame, Caption] :
         {std::pair<TZOLTSelectDataFrame *, QString>{sdfPaperClaimProfile, Text("Claim profile")},
          {sdfPaperProviderNumberType, Text("Provider number")},
          {sdfPaperPOSCodeCollection, Text("POS codes")},
          {sdfPaperTOSCodeCollection, Text("TOS codes")}}) {
        Frame->setGeometry(120, Y, 220, 24);
        Label(Paper, Caption, 8, Y, Frame);
        Y += 28;
    }
    chkUseFourDigitYears =
        NewFlag(Paper, Text("Use four-digit years"), QStringLiteral("USEFOURDIGITYEARS"));
    chkUseFourDigitYears->setGeometry(8, Y, 330, 20);
    chkPrintProviderNumberIn24K = NewFlag(Paper, Text("Print the provider number in box 24K"),
                                          QStringLiteral("PRINTPROVIDERNUMBERIN24K"));
    chkPrintProviderNumberIn24K->setGeometry(8, Y + 24, 330, 20);

    // This box has no column of its own: electronic filing is on when EMCCLAIMPROFILEID holds a
    // profile. That is why it is not made with NewFlag and why RecordChanged treats it separately.
    chkFileElectronically =
        new QCheckBox(Text("Claims from this insurance s&hould be filed electronically"), Page);
    chkFileElectronically->setObjectName(QStringLiteral("chkFileElectronically"));
    chkFileElectronically->setGeometry(366, 170, 360, 20);
    connect(chkFileElectronically, &QCheckBox::toggled, this, [this](bool On) {
        // RecordChanged sets this box to match the row. Without this test, showing a company
        // without a profile after one that has a profile would run the code for switching filing
        // off.
        if (FUpdatingControls)
            return;
        Guarded([&] {
            // Switching on only shows the options; the profile chosen there turns it on.
            if (!On)
                SetTableField(EMCClaimProfileID, Variant(0));
            pnlElectronic->setVisible(On);
        });
    });
    pnlElectronic = new QGroupBox(Text("Electronic Filing"), Page);
    pnlElectronic->setObjectName(QStringLiteral("pnlElectronic"));
    pnlElectronic->setGeometry(366, 192, 360, 200);
    sdfEMCClaimProfile =
        NewSelector<TClaimProfileSelectDataFrame>(pnlElectronic, EMCClaimProfileID);
    sdfEMCClaimProfile->CustomRequestData =
        QLatin1String(TClaimProfileDataCustomDataIDs::PaperBased) + QStringLiteral("=F");
    // The profile is what turns electronic filing on, so a single available profile must not be
    // taken without the user choosing it.
    sdfEMCClaimProfile->AutoSelectIfOne = false;
    sdfEMCProviderNumberType = NewSelector<TProviderNumberTypeSelectDataFrame>(
        pnlElectronic, QStringLiteral("EMCPROVIDERNUMBERTYPEID"));
    sdfEMCPOSCodeCollection = NewSelector<TPOSCodeCollectionSelectDataFrame>(
        pnlElectronic, QStringLiteral("EMCPOSCODECOLLECTIONID"));
    sdfEMCTOSCodeCollection = NewSelector<TTOSCodeCollectionSelectDataFrame>(
        pnlElectronic, QStringLiteral("EMCTOSCODECOLLECTIONID"));
    Y = 22;
    for (auto [Frame, Caption] :
         {std::pair<TZOLTSelectDataFrame *, QString>{sdfEMCClaimProfile, Text("Claim profile")},
          {sdfEMCProviderNumberType, Text("Provider number")},
          {sdfEMCPOSCodeCollection, Text("POS codes")},
          {sdfEMCTOSCodeCollection, Text("TOS codes")}}) {
        Frame->setGeometry(120, Y, 230, 24);
        Label(pnlElectronic, Caption, 8, Y, Frame);
        Y += 28;
    }
    chkEMCPrimaryClaimsOnly =
        NewFlag(pnlElectronic, Text("Primary claims only"), QStringLiteral("EMCPRIMARYCLAIMSONLY"));
    chkEMCPrimaryClaimsOnly->setGeometry(8, Y, 330, 20);
    chkEMCCorrectedClaims =
        NewFlag(pnlElectronic, Text("Send corrected claims"), QStringLiteral("EMCCORRECTEDCLAIMS"));
    chkEMCCorrectedClaims->setGeometry(8, Y + 24, 330, 20);

    grdPayorIDs = new TdxDBGrid(this);
    grdPayorIDs->SetName(QStringLiteral("grdPayorIDs"));
    grdPayorIDs->setParent(Page);
    grdPayorIDs->setGeometry(8, 398, 718, 70);
    // The grid edits the payor ID rows in place. The group name is shown for orientation and is
    // read-only; the user types in the payor ID column. A row still being edited when the company
    // is saved is posted by SaveChanges.
    grdPayorIDs->SetDataSource(dsrPayorIDs);
    TDBGridColumn *Group = grdPayorIDs->CreateColumn(PayorGroupName);
    Group->SetCaption(Text("Payor ID Group"));
    Group->SetReadOnly(true);
    grdPayorIDs->CreateColumn(QStringLiteral("PAYORID"))->SetCaption(Text("Payor ID"));
}

// The same ID under which the registrar at the end of this code registers the editor class.
QString TfrmInsuranceEditor::NeedDataID() {
    return InsuranceInclude::DataID();
}

QString TfrmInsuranceEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? Text("Insurance Company") : Text("insurance company");
}

QString TfrmInsuranceEditor::NeedTableName() {
    return QStringLiteral("INSCOMP");
}

void TfrmInsuranceEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                 bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, Text("insurance company"), PKValue, Verify, AParentForm);
}

// Deletes through the insurance service and not through the tables of an open editor. The key
// arrives as text: "15" is sent as 15, while an empty text, "abc" or "0" ends here without a call
// and without a message.
void TfrmInsuranceEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    bool IsNumber = false;
    const int ID = PKValue.toInt(&IsNumber);
    if (!IsNumber || ID < 1)
        return;
    TInsuranceSvcClient Client;
    Client.InsuranceSvc()->DeleteInsurance(ID);
}

// Reads the company and then whatever hangs on it. The base goes first because the key for the
// details is taken from the row it loads into tblMain. The payor ID groups have to be open before
// AddMissingPayorIDGroups compares them, and the controls are brought up to date at the end, when
// the tables are complete.
void TfrmInsuranceEditor::OpenDatasets() {
    TfrmKelvaEditorDA::OpenDatasets();
    const Variant Key = tblMain->FieldByName(InsuranceID)->Value();
    for (TDAMemDataTable *Table :
         {tblAddresses, tblPhoneNumbers, tblElectronicAddresses, tblPayorIDs}) {
        // The parameter takes effect on opening, so a table left open from an earlier company is
        // closed before it gets the new key.
        Table->Close();
        Table->Params().FindParam(InsuranceID)->SetValue(Key);
        Table->Open();
    }
    tblPayorIDGroups->Close();
    tblPayorIDGroups->Open();

    // The selectors ask for their stored rows, inactive or not.
    for (TZOLTSelectDataFrame *Frame : std::initializer_list<TZOLTSelectDataFrame *>{
             sdfPaperClaimProfile, sdfPaperProviderNumberType, sdfPaperPOSCodeCollection,
             sdfPaperTOSCodeCollection, sdfEMCClaimProfile, sdfEMCProviderNumberType,
             sdfEMCPOSCodeCollection, sdfEMCTOSCodeCollection, sdfInsuranceGroup,
             sdfEligibilityEDIProfile}) {
        // FindField answers null for a column that does not exist, where FieldByName would raise
        // an error. A missing column and a NULL value both leave the selector with no stored ID to
        // load.
        TField *Field = tblMain->FindField(Frame->cbxData->DataField());
        Frame->AlwaysLoadID = Field && !Field->IsNull() ? Field->AsString() : QString();
    }
    AddMissingPayorIDGroups();
    if (EditorPlugIns())
        EditorPlugInsInit();
    RecordChanged();
    RefreshLists();
}

// Makes sure the company has a payor ID row for every group, so that the grid offers each group
// for typing. With groups A, B and C and a stored row for A, rows for B and C are appended with an
// empty payor ID. Needs the details and the groups to be open.
void TfrmInsuranceEditor::AddMissingPayorIDGroups() {
    const Variant Key = tblMain->FieldByName(InsuranceID)->Value();
    bool Appended = false;
    for (tblPayorIDGroups->First(); !tblPayorIDGroups->Eof(); tblPayorIDGroups->Next()) {
        const QString Group = tblPayorIDGroups->FieldByName(PayorGroupID)->AsString();
        // Looking for the group alone is enough, because the table holds the rows of this one
        // company.
        if (tblPayorIDs->Locate(PayorGroupID, Variant(Group)))
            continue;
        tblPayorIDs->Append();
        tblPayorIDs->FieldByName(InsuranceID)->SetValue(Key);
        tblPayorIDs->FieldByName(PayorGroupID)->SetAsString(Group);
        // The group's name is the server's to send, read-only for the user; the appended row
        // shows it all the same.
        TField *Name = tblPayorIDs->FieldByName(PayorGroupName);
        // The previous state is remembered and put back, so the field ends up as it was whether or
        // not it was read-only.
        const bool WasReadOnly = Name->ReadOnly();
        Name->SetReadOnly(false);
        Name->SetAsString(tblPayorIDGroups->FieldByName(PayorGroupName)->AsString());
        Name->SetReadOnly(WasReadOnly);
        tblPayorIDs->FieldByName(QStringLiteral("PAYORID"))->SetAsString(QString());
        // Posted inside the loop, so that the table is back in browse state when the next group is
        // looked up.
        tblPayorIDs->Post();
        Appended = true;
    }
    // Locate and Append have moved the cursor, so the grid is returned to its first row.
    tblPayorIDs->First();
    // The appended rows exist only in memory until the company is saved, so the editor counts as
    // modified once there are such rows.
    if (Appended)
        SetModified(true);
}

// Copies the company row into the controls that are not bound to it. Setting them sends the same
// signals as a user's click, and FUpdatingControls tells the handlers to ignore those. The flag
// also stops a nested call when a change made here notifies the record link again. Runs after each
// change of the row, at the end of the constructor and in OpenDatasets.
void TfrmInsuranceEditor::RecordChanged() {
    if (FUpdatingControls)
        return;
    FUpdatingControls = true;
    const bool Open = tblMain->Active() && !tblMain->IsEmpty();
    // Open is tested first, so no field is read while the table is closed or empty. Just the text
    // T counts as on; F and NULL both show as off.
    auto Flag = [&](const char *Name) {
        return Open && tblMain->FieldByName(QLatin1String(Name))->AsString() == QLatin1String("T");
    };
    for (auto [Box, Name] : {std::pair{chkInactive, "INSURANCEINACTIVE"},
                             std::pair{chkAcceptAssignment, "ACCEPTASSIGNMENT"},
                             std::pair{chkLabProceduresReqReferral, "LABPROCEDURESREQREFERRAL"},
                             std::pair{chkUseFourDigitYears, "USEFOURDIGITYEARS"},
                             std::pair{chkPrintProviderNumberIn24K, "PRINTPROVIDERNUMBERIN24K"},
                             std::pair{chkEMCPrimaryClaimsOnly, "EMCPRIMARYCLAIMSONLY"},
                             std::pair{chkEMCCorrectedClaims, "EMCCORRECTEDCLAIMS"}})
        Box->setChecked(Flag(Name));
    const bool Percent = Flag("ISPERCENT");
    // Both buttons are set, so one of them is selected in every case. Without a record, or with a
    // NULL flag, it is Dollar Amount.
    rbnPercent->setChecked(Percent);
    rbnDollarAmount->setChecked(!Percent);
    if (Open) {
        // A percentage shows as stored, an amount as money.
        TField *Copay = tblMain->FieldByName(DefaultCopay);
        TZOLTGlobals *Globals = ZOLTGlobals();
        // Without the globals or their format settings the format stays empty, and the amount
        // shows like a percentage, as the plain number.
        const QString Money = Globals && Globals->FormatSettings
                                  ? Globals->FormatSettings->CurrencyFormat
                                  : QString();
        // Just numeric fields have a display format, hence the cast. The format has to be set
        // before DisplayText is read below. With ISPERCENT at T, a co-pay of 20 shows as a plain
        // 20; at F the same value goes through the money format.
        if (auto *Numeric = dynamic_cast<TNumericField *>(Copay))
            Numeric->SetDisplayFormat(Percent ? QString() : Money);
        // While the user is typing in the edit its text is left alone, so a notification does not
        // replace a half-typed number.
        if (!edtDefaultCopay->hasFocus())
            edtDefaultCopay->setText(Copay->DisplayText());
    }
    // Shown while electronic filing is on or being switched on.
    const bool Electronic = Open && !Missing(tblMain->FieldByName(EMCClaimProfileID));
    // There are three cases. With a profile stored, the box is ticked and the options show. With
    // no profile and the box clear, it stays clear and the options stay hidden. With no profile
    // but the box ticked, nothing is touched: the user has just switched filing on and still has
    // to choose a profile, and clearing the box would hide the selector needed for that.
    if (Electronic || !chkFileElectronically->isChecked()) {
        chkFileElectronically->setChecked(Electronic);
        pnlElectronic->setVisible(Electronic);
    }
    // Once the comments editor exists its own change callback keeps the tab image right. The field
    // would mislead here, because it does not receive the edited text until SaveChanges.
    if (!FComments)
        ShowCommentsTabImage(
            *pgcMain, tabComments,
            Open &&
                !tblMain->FieldByName(QStringLiteral("INSURANCECOMMENTS"))->AsString().isEmpty());
    // Cleared before the lists are rebuilt, which have their own flag. They depend on this row
    // too: the bold entries follow the claim address and main phone number stored in it.
    FUpdatingControls = false;
    RefreshLists();
}

// Rebuilds the three contact lists from their tables, keeping the selected entry by its key and
// the position of each table. Does nothing before the lists are built or while a refresh is
// already running.
void TfrmInsuranceEditor::RefreshLists() {
    // Walking the tables moves them, which calls back here.
    if (!lvwAddresses || FRefreshingLists)
        return;
    FRefreshingLists = true;
    // Clears the flag on the way out, also when reading a table raises an exception. A flag left
    // set would block all later refreshes.
    struct TDone {
        bool &Flag;
        ~TDone() { Flag = false; }
    } Done{FRefreshingLists};
    // 0 stands for no claim address, and the same holds for the main phone number below: a NULL
    // column reads as 0 through AsInteger, so both ways of storing none come together here.
    const int Claim = tblMain->Active() && !tblMain->IsEmpty()
                          ? tblMain->FieldByName(ClaimAddressID)->AsInteger()
                          : 0;
    const int MainPhone = tblMain->Active() && !tblMain->IsEmpty()
                              ? tblMain->FieldByName(MainPhoneNumberID)->AsInteger()
                              : 0;
    // Describes one list for the loop below: the widget, its table and key column, the key to show
    // in bold, and a function that turns the current row into column texts. Electronic addresses
    // have no main entry and pass 0 as Marked.
    struct TListOf {
        QTreeWidget *List;
        TDAMemDataTable *Table;
        QString Key;
        int Marked;
        std::function<QStringList(TDataSet &)> Columns;
    };
    const TListOf Lists[] = {
        {lvwAddresses, tblAddresses, AddressKey, Claim,
         [](TDataSet &D) {
             // Gives a line such as "Springfield, IL  62701". The zip code is taken as display
             // text, so formatting set on its field shows, while the other parts are the stored
             // values.
             const QString CityLine =
                 D.FieldByName(QStringLiteral("CITY"))->AsString() + QStringLiteral(", ") +
                 D.FieldByName(QStringLiteral("STATE"))->AsString() + QStringLiteral("  ") +
                 D.FieldByName(QStringLiteral("ZIPCODE"))->DisplayText();
             return QStringList{D.FieldByName(QStringLiteral("STREET"))->AsString(), CityLine,
                                D.FieldByName(QStringLiteral("ADDRESSTYPE"))->AsString()};
         }},
        {lvwPhoneNumbers, tblPhoneNumbers, PhoneKey, MainPhone,
         [](TDataSet &D) {
             // The number is stored as digits and formatted here for display.
             return QStringList{
                 ZOLTPhoneNumberText(D.FieldByName(QStringLiteral("PHONENUMBER"))->AsString()),
                 D.FieldByName(QStringLiteral("PHONETYPE"))->AsString()};
         }},
        {lvwElectronicAddresses, tblElectronicAddresses, ElectronicKey, 0, [](TDataSet &D) {
             return QStringList{D.FieldByName(QStringLiteral("ELECTRONICADDRESS"))->AsString(),
                                D.FieldByName(QStringLiteral("ELECTRONICADDRESSTYPE"))->AsString()};
         }}};
    for (const TListOf &L : Lists) {
        // Moving the cursor of a table in edit state would post the unfinished row, so this list
        // keeps its old entries while the others are still refreshed. The post that ends the edit
        // notifies the record link, which calls this method again.
        if (L.Table->State() != TDataSetState::dsBrowse && L.Table->Active())
            continue; // an editor is writing the row: shown once it is posted
        // Remembered before clear, which deletes the items. The key is used because the row's
        // position may differ after an insert or delete.
        const QString Current = L.List->currentItem()
                                    ? L.List->currentItem()->data(0, Qt::UserRole).toString()
                                    : QString();
        L.List->clear();
        if (L.Table->Active()) {
            // Walked on a copy of the position: the lists never move the tables' cursor.
            const TBookmark Position = L.Table->GetBookmark();
            for (L.Table->First(); !L.Table->Eof(); L.Table->Next()) {
                auto *Item = new QTreeWidgetItem(L.List, L.Columns(*L.Table));
                const int Key = L.Table->FieldByName(L.Key)->AsInteger();
                // The key kept with the item is the connection between list and table:
                // LocateCurrent reads it to find the row again.
                Item->setData(0, Qt::UserRole, QString::number(Key));
                // With a claim address of 3, the entry whose key is 3 is set in bold in all its
                // columns and gets a tooltip. The test for 0 keeps entries unmarked when none is
                // chosen.
                if (L.Marked != 0 && Key == L.Marked) {
                    QFont Bold = Item->font(0);
                    Bold.setBold(true);
                    for (int C = 0; C < Item->columnCount(); ++C)
                        Item->setFont(C, Bold);
                    Item->setToolTip(0, L.List == lvwAddresses ? Text("Mailing address")
                                                               : Text("Main phone number"));
                }
                if (Item->data(0, Qt::UserRole).toString() == Current)
                    L.List->setCurrentItem(Item);
            }
            // An empty bookmark means there was no row to return to.
            if (!Position.isEmpty())
                L.Table->GotoBookmark(Position);
        }
        // If the entry selected before is gone, for example after a delete, or nothing was
        // selected, the first one is taken, so a list with rows has a current entry for the
        // actions to work on.
        if (!L.List->currentItem() && L.List->topLevelItemCount() > 0)
            L.List->setCurrentItem(L.List->topLevelItem(0));
    }
    for (const TListOf &L : Lists)
        FitColumnsToContents(L.List);
    // The three labels say that there is nothing to show and are visible just while their list has
    // no entries.
    lblNoAddresses->setVisible(lvwAddresses->topLevelItemCount() == 0);
    lblNoPhoneNumbers->setVisible(lvwPhoneNumbers->topLevelItemCount() == 0);
    lblNoElectronicAddresses->setVisible(lvwElectronicAddresses->topLevelItemCount() == 0);
    UpdateActions();
}

// Enables the actions according to selection and read-only state. Deleting, marking and editing
// need a selected entry, adding does not. In a read-only editor the edit actions remain enabled,
// so a row can still be opened and looked at.
void TfrmInsuranceEditor::UpdateActions() {
    const bool Writable = !ReadOnly();
    auto Set = [&](QTreeWidget *List, std::initializer_list<QAction *> Needing, QAction *Add) {
        const bool Any = List->topLevelItemCount() > 0 && List->currentItem();
        for (QAction *A : Needing)
            A->setEnabled(Any && (Writable || A->text() == Text("Edit")));
        Add->setEnabled(Writable);
    };
    Set(lvwAddresses, {actEditAddress, actDeleteAddress, actSetMailingAddress}, actAddAddress);
    Set(lvwPhoneNumbers, {actEditPhoneNumber, actDeletePhoneNumber, actSetMainPhoneNumber},
        actAddPhoneNumber);
    Set(lvwElectronicAddresses, {actEditElectronicAddress, actDeleteElectronicAddress},
        actAddElectronicAddress);
}

// Writes one company field on behalf of controls and actions that are not bound to it. A closed
// table or a read-only editor makes it do nothing, so callers need no check of their own.
void TfrmInsuranceEditor::SetTableField(const QString &FieldName, const Variant &Value) {
    if (!tblMain->Active() || ReadOnly())
        return;
    TField *Field = tblMain->FieldByName(FieldName);
    // An unchanged value does not put the table into edit state, so clicking the radio button that
    // is already selected leaves the company untouched.
    if (Field->Value() == Value)
        return;
    // A new company is already in insert state, and an earlier change may have started an edit.
    // Edit is needed just when the table is browsing.
    if (tblMain->State() == TDataSetState::dsBrowse)
        tblMain->Edit();
    Field->SetValue(Value);
}

// Stores the two texts that RecordChanged understands.
void TfrmInsuranceEditor::SetFlag(const QString &FieldName, bool Value) {
    SetTableField(FieldName, Variant(Value ? QStringLiteral("T") : QStringLiteral("F")));
}

// Moves the table to the row behind the selected list entry. This is needed before acting on a
// row, because RefreshLists puts the cursor back after filling the list, so selection and cursor
// do not follow each other. Answers false when nothing is selected, the table is closed or the row
// is not found, and the callers then leave the row alone.
bool TfrmInsuranceEditor::LocateCurrent(QTreeWidget *List, TDAMemDataTable *Table,
                                        const QString &KeyField) {
    QTreeWidgetItem *Item = List->currentItem();
    if (!Item || !Table->Active())
        return false;
    return Table->Locate(KeyField, Variant(Item->data(0, Qt::UserRole).toString().toInt()));
}

namespace {
template <class T>
void OpenContactEditor(TfrmInsuranceEditor *Owner, TDAMemDataTable *Table, bool Adding) {
    // The contact editor works directly on the detail table, so for an edit the cursor has to be
    // on the wanted row already, which the callers ensure with LocateCurrent. An added row needs
    // the company's ID instead. Nothing is refreshed here: posting the row notifies the detail
    // link, and that rebuilds the lists.
    auto *Editor = TfrmZOLTForm::CreateMDIModal<T>(&Application(), Owner->ChildFormHandler());
    if (Adding)
        Editor->Add(Owner->tblMain->FieldByName(InsuranceID)->AsInteger(), Table, Owner);
    else
        Editor->Edit(Table, Owner);
}
} // namespace

void TfrmInsuranceEditor::AddAddress() {
    OpenContactEditor<TfrmInsuranceAddressEditor>(this, tblAddresses, true);
}

void TfrmInsuranceEditor::EditAddress() {
    if (LocateCurrent(lvwAddresses, tblAddresses, AddressKey))
        OpenContactEditor<TfrmInsuranceAddressEditor>(this, tblAddresses, false);
}

void TfrmInsuranceEditor::AddPhoneNumber() {
    OpenContactEditor<TfrmInsurancePhoneNumberEditor>(this, tblPhoneNumbers, true);
}

void TfrmInsuranceEditor::EditPhoneNumber() {
    if (LocateCurrent(lvwPhoneNumbers, tblPhoneNumbers, PhoneKey))
        OpenContactEditor<TfrmInsurancePhoneNumberEditor>(this, tblPhoneNumbers, false);
}

void TfrmInsuranceEditor::AddElectronicAddress() {
    OpenContactEditor<TfrmInsuranceElectronicAddressEditor>(this, tblElectronicAddresses, true);
}

void TfrmInsuranceEditor::EditElectronicAddress() {
    if (LocateCurrent(lvwElectronicAddresses, tblElectronicAddresses, ElectronicKey))
        OpenContactEditor<TfrmInsuranceElectronicAddressEditor>(this, tblElectronicAddresses,
                                                                false);
}

// Deletes the selected row after asking the user, and clears the company column that refers to it.
// With a claim address of 3, deleting address 3 sets the column to 0, while deleting address 4
// leaves it at 3. MainField is empty for details that no company column refers to. The row leaves
// the in-memory table here and reaches the server when the company is saved.
void TfrmInsuranceEditor::DeleteDetail(QTreeWidget *List, TDAMemDataTable *Table,
                                       const QString &KeyField, const QString &Question,
                                       const QString &MainField) {
    if (!LocateCurrent(List, Table, KeyField))
        return;
    if (!PrepareToDelete(true, Question, this, QString(), 8))
        return;
    // Read before the delete, because afterwards the cursor is on another row or on none.
    const int Key = Table->FieldByName(KeyField)->AsInteger();
    Table->Delete();
    SetModified(true);
    // The claim address column holds 0 for none, the main phone NULL.
    if (!MainField.isEmpty() && tblMain->FieldByName(MainField)->AsInteger() == Key)
        SetTableField(MainField, MainField == ClaimAddressID ? Variant(0) : Variant());
    // Covers the case in which no company field changed; the deleted entry has to disappear from
    // its list either way.
    RefreshLists();
}

void TfrmInsuranceEditor::DeleteAddress() {
    DeleteDetail(lvwAddresses, tblAddresses, AddressKey,
                 Text("Are you sure you wish to delete this mailing address?"), ClaimAddressID);
}

void TfrmInsuranceEditor::DeletePhoneNumber() {
    DeleteDetail(lvwPhoneNumbers, tblPhoneNumbers, PhoneKey,
                 Text("Are you sure you wish to delete this phone number?"), MainPhoneNumberID);
}

// The company row has no column for a main electronic address, so there is no reference to clear.
void TfrmInsuranceEditor::DeleteElectronicAddress() {
    DeleteDetail(lvwElectronicAddresses, tblElectronicAddresses, ElectronicKey,
                 Text("Are you sure you wish to delete this e-mail address?"), QString());
}

// Stores the address key in the company row; the address rows themselves stay as they are. The
// refresh moves the bold mark to the new entry. SetMainPhoneNumber works the same way for phone
// numbers.
void TfrmInsuranceEditor::SetMailingAddress() {
    if (LocateCurrent(lvwAddresses, tblAddresses, AddressKey))
        SetTableField(ClaimAddressID, tblAddresses->FieldByName(AddressKey)->Value());
    RefreshLists();
}

void TfrmInsuranceEditor::SetMainPhoneNumber() {
    if (LocateCurrent(lvwPhoneNumbers, tblPhoneNumbers, PhoneKey))
        SetTableField(MainPhoneNumberID, tblPhoneNumbers->FieldByName(PhoneKey)->Value());
    RefreshLists();
}

void TfrmInsuranceEditor::NextPage() {
    // The remainder wraps from the last page to the first: with five pages, index 4 gives (4 + 1)
    // % 5 = 0. count also covers pages added by plug-ins.
    const int Next = (pgcMain->currentIndex() + 1) % pgcMain->count();
    // The page change signal runs PageShown before this call returns, so a page built on first
    // display has its controls by the time the focus is set below.
    pgcMain->setCurrentIndex(Next);
    // The focus goes to the first widget after the page in the focus chain, provided it lies
    // inside the page. For a page without controls the next widget belongs elsewhere, and the
    // focus is left where it is.
    if (QWidget *Page = pgcMain->widget(Next))
        if (QWidget *First = Page->nextInFocusChain(); First && Page->isAncestorOf(First))
            First->setFocus();
}

void TfrmInsuranceEditor::PageShown(int Index) {
    // Pages are compared as widgets and not by index, because plug-in pages inserted before Custom
    // Fields shift the indexes. An index of -1 gives a null page, which matches neither.
    QWidget *Page = pgcMain->widget(Index);
    if (Page == tabComments)
        EnsureComments();
    else if (Page == tabCustomFields)
        EnsureCustomFields();
}

// Builds the comments editor when its page is first shown; later calls return at once. Until then
// FComments is null, which tells RecordChanged to take the tab image from the field and
// SaveChanges that there is no text to write back.
void TfrmInsuranceEditor::EnsureComments() {
    if (FComments)
        return;
    auto *Layout = new QVBoxLayout(tabComments);
    auto *Host = new QWidget(tabComments);
    Layout->addWidget(Host);
    // The title comes from a function and not from a fixed text, so it uses the company name as it
    // stands when asked for. The second function runs on changes of the text: it marks the editor
    // as modified and updates the tab image from the editor's content.
    FComments = EmbedCommentsEditor(
        Host, *tblMain, QStringLiteral("INSURANCECOMMENTS"), this,
        [this] {
            return Text("Insurance Comments for ") +
                   tblMain->FieldByName(QStringLiteral("INSURANCENAME"))->AsString();
        },
        [this] {
            SetModified(true);
            ShowCommentsTabImage(*pgcMain, tabComments, !FComments->IsEmpty());
        });
}

// Builds the custom fields frame when its page is first shown, for the company whose ID is in
// tblMain at that moment. If the page is not opened, the frame does not exist and SaveChanges
// leaves the custom fields alone.
void TfrmInsuranceEditor::EnsureCustomFields() {
    if (fraCustomFields)
        return;
    fraCustomFields = TZOLTFrame::Create<TfraCustomFieldValueEditorFrame>(this);
    auto *Layout = new QVBoxLayout(tabCustomFields);
    fraCustomFields->setParent(tabCustomFields);
    Layout->addWidget(fraCustomFields);
    fraCustomFields->Init(FChildForms.get(), ZOLTCustomFieldDefTypeInsuranceCompanies, nullptr, {},
                          tblMain->FieldByName(InsuranceID)->AsInteger());
    // Attached after Init, so state changes while the values are loaded are not passed on to the
    // editor. Later ones are, in the same way as for the detail tables.
    fraCustomFields->dsrCustom->OnStateChange = [this](TObject *Sender) {
        ZOLTEditorDataSourceStateChange(this, Sender);
    };
}

// Shows a message at a control on the Claim Options page. The page is brought to the front first,
// so that the control is visible. A check for a control on another page could not use this as it
// stands. Returns false so that CheckValidity can end with the call.
bool TfrmInsuranceEditor::Problem(QWidget *Control, const QString &Message) {
    pgcMain->setCurrentWidget(tabClaimOptions);
    IssueAtControl(Control, QStringLiteral("Problem"), Message,
                   TZOLTFormUserNotificationType::untError);
    return false;
}

// Checks the required filing choices one after another and stops at the first one missing, so the
// user sees a single message at a time. The base's own checks come first. NULL and 0 both count as
// missing.
bool TfrmInsuranceEditor::CheckValidity() {
    if (!TfrmKelvaEditorDA::CheckValidity())
        return false;
    auto Field = [this](const char *Name) { return tblMain->FieldByName(QLatin1String(Name)); };
    const QString TOS = Text("There must be a TOS code collection selected for each insurance "
                             "company.  Please pick the appropriate value.");
    const QString POS = Text("There must be a POS code collection selected for each insurance "
                             "company.  Please pick the appropriate value.");
    const QString Provider = Text("There must be a provider number selected for each insurance "
                                  "company.  Please pick the appropriate value.");
    if (Missing(Field("PAPERCLAIMPROFILEID")))
        return Problem(sdfPaperClaimProfile,
                       Text("Each insurance company MUST have a paper claim profile selected.  "
                            "Please select a claim profile from the list."));
    if (Missing(Field("PAPERTOSCODECOLLECTIONID")))
        return Problem(sdfPaperTOSCodeCollection, TOS);
    if (Missing(Field("PAPERPOSCODECOLLECTIONID")))
        return Problem(sdfPaperPOSCodeCollection, POS);
    // The electronic choices are required only with an electronic profile: at 0 the three checks
    // are skipped, at 7 all three apply. The stored profile decides and not the check box, so a
    // company with the box ticked but no profile chosen is treated as one that files on paper.
    if (Field("EMCCLAIMPROFILEID")->AsInteger() > 0) {
        if (Missing(Field("EMCTOSCODECOLLECTIONID")))
            return Problem(sdfEMCTOSCodeCollection, TOS);
        if (Missing(Field("EMCPOSCODECOLLECTIONID")))
            return Problem(sdfEMCPOSCodeCollection, POS);
        if (Missing(Field("EMCPROVIDERNUMBERTYPEID")))
            return Problem(sdfEMCProviderNumberType, Provider);
    }
    if (Missing(Field("PAPERPROVIDERNUMBERTYPEID")))
        return Problem(sdfPaperProviderNumberType, Provider);
    // The plug-ins' own checks follow in the base's save.
    return true;
}

// Gathers what is still held outside the tables and then sends everything. The comments have to be
// in their field before tblMain is posted, and the rows have to be posted before the updates are
// applied.
void TfrmInsuranceEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // Null when the Comments page was not opened; the field then keeps the text that was loaded.
    if (FComments)
        FComments->SaveToField();
    if (fraCustomFields)
        fraCustomFields->Save();
    // A row still in edit or insert state, such as a payor ID just typed into the grid, is not yet
    // among the table's changes, so pending rows are posted first. Tables that are browsing have
    // nothing to post.
    for (TDAMemDataTable *Table :
         {tblMain, tblAddresses, tblPhoneNumbers, tblElectronicAddresses, tblPayorIDs})
        if (Table->State() != TDataSetState::dsBrowse)
            Table->Post();
    // One call carries the company and its details together, with the company listed first. The
    // payor ID groups are left out because they are just read here.
    rdaMain->ApplyUpdates(
        {tblMain, tblAddresses, tblPhoneNumbers, tblElectronicAddresses, tblPayorIDs});
}

// Opens the editor for an existing company. The key is passed as text, the form in which DoDelete
// also receives it, and an editor already open for that company can be shown instead of a second
// one.
void EditInsuranceMDI(int InsuranceID, QWidget *ParentForm) {
    EditorClassOf<TfrmInsuranceEditor>().NewOrShowExisting(QString::number(InsuranceID),
                                                           ParentForm);
}

// A new company has no ID by which an open editor could be found, so a new window is created on
// every call. The result is that of the editor's Add.
bool AddInsuranceMDI(QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmInsuranceEditor>(&Application());
    return Editor->Add(ParentForm);
}

namespace {
// An object at namespace scope, so its constructor registers the editor class while the library is
// being loaded. Other code can then reach the editor through the data ID without naming the class.
const TZOLTEditorRegistrar InsuranceEditorRegistrar(InsuranceInclude::DataID(),
                                                    EditorClassOf<TfrmInsuranceEditor>());
} // namespace
