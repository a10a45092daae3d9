/*
 * Builds the form that edits one lab record, from the description of its fields down to the save.
 * The description is made once and shared by the base class, the constructor and the lab manager.
 * Most controls are bound to one row through dsrMain, so checking and saving work on the fields of
 * tblMain and not on the widgets. Opening a record and starting a new one both end in ResetPages,
 * which brings the page, flag boxes, remembered choices and visibility in line with the row.
 * Saving relies on that visibility: a hidden number type frame means its field is emptied before
 * the row is sent.
 */
#include "uLabEditor.h"

#include "Lab.Include.Shared.h"
#include "uChartsGlobals.h"
#include "uLabSvcClients.h"
#include "uLabTestsAndItemsEditor.h"
#include "uVaccineRecordKinds.h"

#include "uCommonSelectDataFrames.h"
#include "uEDIDataTypesIncludeChartsShared.h"
#include "uEDISelectDataFrames.h"
#include "uInsuranceGroupInclude.h"
#include "uKelvaAddressBook.h"
#include "uKelvaAppGlobals.h"
#include "uKelvaRecordKind.h"
#include "uZOLTDBLookupComboBox.h"

#include "ZOLTDBPhoneEdit.h"

#include "KVSvrCharts_Intf.h"

#include "KelButton.h"
#include "KelDBIDComboBox.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmLabEditor, TfrmKelvaRecordKindEditor)

namespace {

QString LeText(const char *Source) {
    return QCoreApplication::translate("uLabEditor", Source);
}

// These names must match the entries in LabRecordKind, since bindings, rules and checks all look
// the fields up by them.
const QString LeNameField = QStringLiteral("LABNAME");
const QString LeIdentifierField = QStringLiteral("PROVIDERIDENTIFIERTYPE");
const QString LeNumberTypeField = QStringLiteral("PROVIDERNUMBERTYPEID");

// The codes and captions of a constant list into an ID box bound to the field.
TKelDBIDComboBox *LeChoice(TComponent *Owner, QWidget *Parent, TDataSource *Source,
                           const QString &Field, const TZOLTConstListStr &List) {
    auto *Box = new TKelDBIDComboBox(Owner);
    // The name comes from the field, so LABTYPE gives cbxLABTYPE.
    Box->SetName(QStringLiteral("cbx") + Field);
    Box->setParent(Parent);
    // The two lists are matched by position: the box stores the code and shows the caption at the
    // same index.
    TStringList Codes, Captions;
    List.FillList(Codes, Captions);
    Box->SetItems(&Codes);
    Box->SetShowItems(&Captions);
    Box->SetDataSource(Source);
    Box->SetDataField(Field);
    return Box;
}

} // namespace

const TKelvaRecordKind &LabRecordKind() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Captions are translated at that moment; a translator installed later does not change them.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QLatin1String(LabDataIDs::Labs);
        K.DisplayName = LeText("Lab");
        K.ServiceName = QStringLiteral("LabSvc");
        K.KeyField = QStringLiteral("LABID");
        K.EditorCaption = LeText("Lab Editor");
        K.EditorTable = QStringLiteral("LabEditor");
        K.DatabaseTable = QStringLiteral("CHLABS");
        // Size is the length of a string field and 0 for the integer and memo fields. An ampersand
        // in a caption marks the access key, so "Cit&y" answers to Alt+Y.
        const struct {
            const char *Name;
            TFieldType Type;
            int Size;
            const char *Caption;
        } Fields[] = {
            {"LABID", F::ftString, 32, nullptr},
            {"LABNAME", F::ftString, 50, "Lab Name"},
            {"STREET", F::ftString, 40, "Street Address (Line &1)"},
            {"STREET2", F::ftString, 25, "Street Address (Line &2)"},
            {"CITY", F::ftString, 25, "Cit&y"},
            {"STATE", F::ftString, 2, "St&ate"},
            {"ZIPCODE", F::ftString, 9, "&Zipcode"},
            {"PHONENUMBER", F::ftString, 10, "&Phone Number"},
            {"FAXNUMBER", F::ftString, 10, "&Fax Number"},
            {"LABINACTIVE", F::ftString, 1, nullptr},
            {"PROVIDERIDENTIFIERTYPE", F::ftString, 1, "Provider Identifier"},
            {"PROVIDERNUMBERTYPEID", F::ftInteger, 0, nullptr},
            {"INHOUSE", F::ftString, 1, nullptr},
            {"INSURANCEPAYORID", F::ftString, 32, nullptr},
            {"ACCOUNTNUMBER", F::ftString, 30, "Account Number"},
            {"EDIPROFILEID", F::ftString, 32, "EDI Profile"},
            {"LABTYPE", F::ftString, 1, "Lab Type"},
            {"LABCOMMENTS", F::ftMemo, 0, nullptr},
            {"HASCOMMENTS", F::ftString, 1, nullptr},
            {"AUTOBUILDFROMRESULTS", F::ftString, 1, nullptr},
            {"MAPID", F::ftString, 32, nullptr},
            {"DIRECTIONSID", F::ftString, 32, nullptr},
            {"COMMENTSID", F::ftString, 32, nullptr},
            {"ORDERSEDICLIENTPROFILEID", F::ftString, 32, nullptr},
            {"RESULTSEDICLIENTPROFILEID", F::ftString, 32, nullptr},
            {"RESULTSEDIPROFILEID", F::ftString, 32, nullptr},
            {"INCOMINGOBJECTFOLDERID", F::ftString, 32, nullptr},
            {"DEFAULTINCOMINGQUAL", F::ftString, 1, nullptr},
            {"OUTPROVIDERNUMBERTYPEQUAL", F::ftString, 1, nullptr},
            {"DEFAULTINCOMING", F::ftInteger, 0, nullptr},
            {"OUTPROVIDERNUMBERTYPEID", F::ftInteger, 0, nullptr},
            {"SENDINGAPPID", F::ftString, 20, nullptr},
            {"SENDINGFACID", F::ftString, 20, nullptr},
        };
        // A null caption becomes an empty string, so a field without a label still gets its place
        // in the record.
        for (const auto &Field : Fields)
            K.EditorFields.push_back({QLatin1String(Field.Name), Field.Type, Field.Size,
                                      Field.Caption ? LeText(Field.Caption) : QString()});
        // Only the rule that looks at a single field stands here. The one that compares the
        // identifier with its number type is in CheckValidity.
        K.Rules = {TKelvaRecordKindRule::Required(
            LeNameField, LeText("The lab needs a name.  Please enter one."))};
        K.ManagerCaption = LeText("Lab Manager");
        K.ManagerTable = QStringLiteral("LabManager");
        // The manager's grid draws on these fields, and its calculated phone column reads
        // PHONENUMBER, so a field dropped here is lost to the manager too.
        K.ManagerFields = {{QStringLiteral("LABID"), F::ftString, 32, {}},
                           {LeNameField, F::ftString, 50, {}},
                           {QStringLiteral("PHONENUMBER"), F::ftString, 10, {}},
                           {QStringLiteral("FAXNUMBER"), F::ftString, 10, {}},
                           {QStringLiteral("LABINACTIVE"), F::ftString, 1, {}}};
        // The flag counts the other way round from its role: "F" is a lab in use and "T" an
        // inactive one.
        K.ActiveField = QStringLiteral("LABINACTIVE");
        return K;
    }();
    return Kind;
}

// The base class is built first and supplies tblMain, dsrMain and the side bar, which the bindings
// below need. The handler on dsrMain is set last, when the frame it shows or hides exists.
TfrmLabEditor::TfrmLabEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, LabRecordKind(), false) {
    using B = TZOLTEditorButton;
    SetButtons(EditorButtons(
        {B::oebSaveAndClose, B::oebSaveAndAdd, B::oebSave, B::oebCancel, B::oebClose, B::oebHelp}));
    resize(720, 560);
    const TKelvaRecordKind &Kind = LabRecordKind();
    // The result of the search is dereferenced at once, so a name passed here must be one of the
    // fields listed in LabRecordKind.
    const auto FieldOf = [&Kind](const char *Name) {
        return *Kind.FindEditorField(QLatin1String(Name));
    };
    // Size repeats the field's length from LabRecordKind, for example 40 for STREET and 25 for
    // CITY, so that typing cannot run past what the field holds. Change both together.
    const auto Edit = [this](QWidget *Parent, const char *Field, int Size) {
        auto *Made = new TDBEdit(this);
        Made->SetName(QStringLiteral("edt") + QLatin1String(Field));
        Made->setParent(Parent);
        Made->SetDataSource(dsrMain);
        Made->SetDataField(QLatin1String(Field));
        Made->setMaxLength(Size);
        return Made;
    };
    const auto Phone = [this](QWidget *Parent, const char *Field) {
        auto *Made = new TZOLTDBPhoneEdit(this);
        Made->SetName(QStringLiteral("edt") + QLatin1String(Field));
        Made->SetParent(Parent);
        Made->SetDataSource(dsrMain);
        Made->SetDataField(QLatin1String(Field));
        // Without the application globals no default area code is set, and the edit is still
        // usable.
        if (TKelvaAppGlobals *Globals = KelvaAppGlobals())
            Made->SetDefaultAreaCode(Globals->DefaultAreaCode);
        return Made;
    };
    // Given to the flag boxes so that a click on one counts as a change to the record;
    // EditTestsClick asks Modified() before it decides to save.
    const auto Modified = [this] { SetModified(true); };

    // -- at the top
    edtName = AddLabelledEdit(FieldOf("LABNAME"), this, 110, 12, 320, 94);
    auto *lblLabType = new QLabel(LeText("Lab Type"), this);
    lblLabType->setGeometry(450, 15, 70, 17);
    cbxLabType = LeChoice(this, this, dsrMain, QStringLiteral("LABTYPE"), LabConsts()->LabType);
    cbxLabType->setGeometry(524, 12, 150, 21);
    lblLabType->setBuddy(cbxLabType);

    bbnEditTests = new TKelButton(this);
    bbnEditTests->SetName(QStringLiteral("bbnEditTests"));
    // The button sits on the base class's side bar and not on the form, so its bounds are measured
    // from that bar.
    bbnEditTests->SetParent(pnlZOLTEditorSideBar);
    bbnEditTests->SetBounds(4, 241, 85, 25);
    bbnEditTests->SetCaption(LeText("Edit Tests"));
    // The picture is optional: with no charts globals or no such image, the button shows its
    // caption alone. Scaling to 16 by 16 keeps it within the button's height of 25.
    if (ChartsGlobals())
        if (const QImage Image = ChartsGlobals()->Image(QStringLiteral("LabsSmall"));
            !Image.isNull()) {
            bbnEditTests->SetNumGlyphs(1);
            bbnEditTests->SetGlyph(Image.scaled(16, 16));
        }
    bbnEditTests->OnClick = [this](TObject *) { EditTestsClick(); };

    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    pgcMain->setGeometry(8, 44, 690, 500);
    tabInformation = new QWidget(pgcMain);
    pgcMain->addTab(tabInformation, LeText("Information"));
    tabEDI = new QWidget(pgcMain);
    pgcMain->addTab(tabEDI, LeText("EDI"));
    tabComments = new QWidget(pgcMain);
    pgcMain->addTab(tabComments, LeText("Comments"));

    // -- "Information": the address, status and phones on the left, the rest on the right
    auto *Grid = new QGridLayout(tabInformation);
    QWidget *Address = NewGroup(tabInformation, LeText("Address"));
    auto *AddressRows = new QFormLayout(Address);
    AddressRows->addRow(FieldOf("STREET").Caption, Edit(Address, "STREET", 40));
    AddressRows->addRow(FieldOf("STREET2").Caption, Edit(Address, "STREET2", 25));
    AddressRows->addRow(FieldOf("ZIPCODE").Caption, Edit(Address, "ZIPCODE", 9));
    AddressRows->addRow(FieldOf("CITY").Caption, Edit(Address, "CITY", 25));
    TDBEdit *State = Edit(Address, "STATE", 2);
    KelvaAddressBook::TypeUpperCase(State);
    AddressRows->addRow(FieldOf("STATE").Caption, State);
    Grid->addWidget(Address, 0, 0);
    QWidget *Active = NewGroup(tabInformation, LeText("Active Status"));
    auto *ActiveRows = new QVBoxLayout(Active);
    // The box is filled from the row by ShowFlagChecks, which ResetPages runs for this page after
    // each load.
    chkInactive = KelvaAddressBook::NewFlagCheck(
        Active, dsrMain, QStringLiteral("LABINACTIVE"),
        LeText("This lab is inacti&ve.  Do not show it in selection lists."), 0, Modified);
    ActiveRows->addWidget(chkInactive);
    Grid->addWidget(Active, 1, 0);
    QWidget *Phones = NewGroup(tabInformation, LeText("Phone Numbers"));
    auto *PhoneRows = new QFormLayout(Phones);
    edtPhone = Phone(Phones, "PHONENUMBER");
    PhoneRows->addRow(FieldOf("PHONENUMBER").Caption, edtPhone);
    edtFax = Phone(Phones, "FAXNUMBER");
    PhoneRows->addRow(FieldOf("FAXNUMBER").Caption, edtFax);
    Grid->addWidget(Phones, 2, 0);

    QWidget *Provider = NewGroup(tabInformation, LeText("Provider Identifier"));
    auto *ProviderRows = new QGridLayout(Provider);
    auto *lblProvider =
        new QLabel(LeText("Choose the number that this lab company uses to identify the "
                          "provider."),
                   Provider);
    lblProvider->setWordWrap(true);
    ProviderRows->addWidget(lblProvider, 0, 0, 1, 2);
    cbxProviderIdentifier =
        LeChoice(this, Provider, dsrMain, LeIdentifierField, LabConsts()->LabProviderIdentifier);
    // ProviderIdentifierChanged reads the field and not the box, so the number type beside it can
    // follow a choice only once that choice is in the row.
    VaccineWindows::WriteWhenChosen(cbxProviderIdentifier);
    cbxProviderIdentifier->setMinimumWidth(110);
    ProviderRows->addWidget(cbxProviderIdentifier, 1, 0);
    // The three select frames are set up in the same order: bound to their field, given any
    // options, put on their parent, and finished with AfterConstruction last.
    sdfProviderNumberType = new TProviderNumberTypeSelectDataFrame(this);
    sdfProviderNumberType->SetName(QStringLiteral("sdfProviderNumberType"));
    sdfProviderNumberType->Bind(dsrMain, LeNumberTypeField);
    sdfProviderNumberType->setParent(Provider);
    sdfProviderNumberType->AfterConstruction();
    ProviderRows->addWidget(sdfProviderNumberType, 1, 1);
    ProviderRows->setColumnStretch(1, 1);
    // Row 2 is empty and takes the spare height, which keeps the label and the choices together at
    // the top.
    ProviderRows->setRowStretch(2, 1);
    Grid->addWidget(Provider, 0, 1, Qt::AlignTop);
    QWidget *Billing = NewGroup(tabInformation, LeText("Billing Information"));
    auto *BillingRows = new QVBoxLayout(Billing);
    chkInHouse = KelvaAddressBook::NewFlagCheck(
        Billing, dsrMain, QStringLiteral("INHOUSE"),
        LeText("This lab is in-house.  Services from this lab should be billed for."), 0, Modified);
    BillingRows->addWidget(chkInHouse);
    Grid->addWidget(Billing, 1, 1);
    QWidget *Payors = NewGroup(tabInformation, LeText("Payor ID Group"));
    auto *PayorRows = new QVBoxLayout(Payors);
    PayorRows->addWidget(
        new QLabel(LeText("IDs that Lab uses to identify insurance companies"), Payors));
    sdfPayorIDGroup = new TPayorIDGroupSelectDataFrame(this);
    sdfPayorIDGroup->SetName(QStringLiteral("sdfPayorIDGroup"));
    sdfPayorIDGroup->Bind(dsrMain, QStringLiteral("INSURANCEPAYORID"));
    sdfPayorIDGroup->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeNone;
    sdfPayorIDGroup->setParent(Payors);
    sdfPayorIDGroup->AfterConstruction();
    PayorRows->addWidget(sdfPayorIDGroup);
    Grid->addWidget(Payors, 2, 1);
    QWidget *Account = NewGroup(tabInformation, FieldOf("ACCOUNTNUMBER").Caption);
    auto *AccountRows = new QFormLayout(Account);
    edtAccountNumber = Edit(Account, "ACCOUNTNUMBER", 30);
    AccountRows->addRow(LeText("Assigned to Office by Lab"), edtAccountNumber);
    Grid->addWidget(Account, 3, 1);
    // Row 4 holds nothing and takes the spare height of the page, so the groups in rows 0 to 3 are
    // not pulled apart.
    Grid->setRowStretch(4, 1);

    // -- "EDI": a profile of the lab type only
    auto *EDIRows = new QFormLayout(tabEDI);
    sdfEDIProfile = new TEDIProfileSelectDataFrame(this);
    sdfEDIProfile->SetName(QStringLiteral("sdfEDIProfile"));
    sdfEDIProfile->Bind(dsrMain, QStringLiteral("EDIPROFILEID"));
    // One Name=Value pair, whose value is the ID of the lab data type. It is set before
    // AfterConstruction, like the other options.
    sdfEDIProfile->CustomRequestData =
        QLatin1String(TEDIProfileDataCustomDataIDs::EDIProfileTypeID) + QLatin1Char('=') +
        EDIDataTypesConstsCharts().Lab->ID;
    sdfEDIProfile->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeNone;
    sdfEDIProfile->setParent(tabEDI);
    sdfEDIProfile->AfterConstruction();
    sdfEDIProfile->setMinimumWidth(300);
    EDIRows->addRow(FieldOf("EDIPROFILEID").Caption, sdfEDIProfile);

    // The title is a function, not a fixed text, so it reads the lab's name from the row when it
    // is called and follows a name that was changed meanwhile.
    Comments = std::make_unique<TKelvaCommentsPage>(
        this, pgcMain, tabComments, tblMain, QStringLiteral("LABCOMMENTS"),
        QStringLiteral("HASCOMMENTS"), [this] {
            return LeText("Lab Comments: ") + tblMain->FieldByName(LeNameField)->AsString();
        });
    Comments->VisitWhenShown();

    // Server complaints show at their controls.
    FieldToControlMapList()->Add(tblMain, QStringLiteral("LABTYPE"), cbxLabType);
    FieldToControlMapList()->Add(tblMain, LeIdentifierField, cbxProviderIdentifier);
    FieldToControlMapList()->Add(tblMain, LeNumberTypeField, sdfProviderNumberType);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("EDIPROFILEID"), sdfEDIProfile);
    // Field is null when the change is not about one field, such as a move to another row. Those
    // changes pass by here, which is why ResetPages calls ProviderIdentifierChanged itself.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) {
        if (Field && Field->FieldName() == LeIdentifierField)
            ProviderIdentifierChanged();
    };
}

TfrmLabEditor::~TfrmLabEditor() {
    // dsrMain belongs to the base class and outlives this part of the object. A data change while
    // the base is torn down would otherwise run a handler that reaches into a form already half
    // destroyed.
    dsrMain->OnDataChange = nullptr;
}

// The parent widget owns the group and deletes it, so callers keep the pointer only to fill it.
QWidget *TfrmLabEditor::NewGroup(QWidget *Parent, const QString &Title) {
    auto *Group = new QGroupBox(Title, Parent);
    return Group;
}

void TfrmLabEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                           QWidget *AParentForm) {
    // Asking and reporting are left to the shared DeleteRecord, which is told the kind of record
    // by its data name; the call to the server is in DoDelete.
    DeleteRecord(Self, LabRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmLabEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // An empty key names no stored lab, so the server is not called.
    if (PKValue.isEmpty())
        return;
    TLabSvcClient Client;
    Client.Svc()->DeleteLab(PKValue);
}

// Needs a row in tblMain, so both callers run their base method first. The form can pass from one
// record to the next, and what was kept for the last one must be replaced here.
void TfrmLabEditor::ResetPages() {
    pgcMain->setCurrentWidget(tabInformation);
    Comments->Free();
    KelvaAddressBook::BindZipcode(this, *tblMain);
    for (QWidget *Page : {tabInformation, tabEDI})
        KelvaAddressBook::ShowFlagChecks(Page);
    Comments->ShowImage();
    // The stored choices are listed even when inactive.
    for (TZOLTSelectDataFrame *Frame : std::initializer_list<TZOLTSelectDataFrame *>{
             sdfProviderNumberType, sdfPayorIDGroup, sdfEDIProfile}) {
        // The field name is the one the frame was bound to in the constructor, so a frame added to
        // this list needs no further mention.
        const TField *Field = tblMain->FindField(Frame->cbxData->DataField());
        // A null field gives an empty ID. That also wipes the ID of the record shown before: after
        // a lab with profile "P1", a new lab starts with none.
        Frame->AlwaysLoadID = Field && !Field->IsNull() ? Field->AsString() : QString();
    }
    // Loading a row does not name a single field, so the number type's visibility is worked out
    // here.
    ProviderIdentifierChanged();
}

void TfrmLabEditor::NewRecord() {
    // The base makes the new row; the flags below can be written only once it is there.
    TfrmKelvaRecordKindEditor::NewRecord();
    // Written before ResetPages, whose ShowFlagChecks brings the boxes in line with the row.
    for (const char *Flag : {"INHOUSE", "LABINACTIVE", "HASCOMMENTS", "AUTOBUILDFROMRESULTS"})
        tblMain->FieldByName(QLatin1String(Flag))->SetAsString(QStringLiteral("F"));
    ResetPages();
    // Last, so that the page change in ResetPages does not take the focus away from the name.
    edtName->setFocus();
}

void TfrmLabEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    ResetPages();
}

void TfrmLabEditor::ProviderIdentifierChanged() {
    // Active() comes first, so the field is read only from an open table; with a closed one the
    // frame is hidden. SaveChanges later takes this visibility as the sign that the number type is
    // in use.
    const bool Custom = tblMain->Active() && tblMain->FieldByName(LeIdentifierField)->AsString() ==
                                                 LabConsts()->LabProviderIdentifier.Other->ID;
    sdfProviderNumberType->setVisible(Custom);
}

bool TfrmLabEditor::CheckValidity() {
    // The base applies the record's own rules, such as the required name, and a failure there ends
    // the check before a second message can appear.
    if (!TfrmKelvaRecordKindEditor::CheckValidity())
        return false;
    // "Other" with no number type is refused. "Other" with one passes, and so does a different
    // identifier without one, because the number type is then not used.
    if (tblMain->FieldByName(LeIdentifierField)->AsString() ==
            LabConsts()->LabProviderIdentifier.Other->ID &&
        tblMain->FieldByName(LeNumberTypeField)->IsNull()) {
        // The page is brought up first, since the balloon points at a control that may be on a
        // page out of sight.
        pgcMain->setCurrentWidget(tabInformation);
        BalloonAtControl(sdfProviderNumberType, sZOLTWarning(),
                         LeText("You have selected to use a custom provider identifier, yet you "
                                "have not chosen which custom value to use.  Please select a "
                                "value from the dropdown to continue, or select a different "
                                "provider identifier type."),
                         TZOLTFormUserNotificationType::untWarning);
        return false;
    }
    return true;
}

void TfrmLabEditor::SaveChanges() {
    // This names TfrmKelvaEditorDA and so passes over the direct base class. Posting and sending
    // are done below, after the last changes to the row.
    TfrmKelvaEditorDA::SaveChanges();
    // isHidden() tells whether the frame itself was hidden, whatever page is in front. isVisible()
    // would also be false while the "EDI" page is shown, and a number type in use would be lost on
    // a save from there.
    if (sdfProviderNumberType->isHidden() && !tblMain->FieldByName(LeNumberTypeField)->IsNull()) {
        // A field can be changed only while the row is being edited, and the row may already be
        // posted at this point.
        if (!tblMain->Editing())
            tblMain->Edit();
        tblMain->FieldByName(LeNumberTypeField)->Clear();
    }
    // The comments must be in the row before it is posted, or they would miss this save.
    Comments->SaveInto();
    if (tblMain->Editing())
        tblMain->Post();
    // Post only stores the row in the local table; this sends the pending changes to the server.
    ApplyTableUpdates();
}

void TfrmLabEditor::EditTestsClick() {
    // The tests are the stored lab's: a new or changed lab goes to the server first.
    if ((Modified() || tblMain->State() == TDataSetState::dsInsert) && !Save(false, true, true))
        return;
    EditorClassOf<TfrmLabTestsAndItemsEditor>().NewOrShowExisting(PKValue(), this);
}

namespace {
// Registers itself by being constructed at program start. The ID is the same one LabRecordKind
// gives as DataID, which is how the record and its editor are matched.
const TZOLTEditorRegistrar LabEditorRegistrar(QLatin1String(LabDataIDs::Labs),
                                              EditorClassOf<TfrmLabEditor>());
} // namespace
