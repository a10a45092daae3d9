/*
 * Links a person's insurance period to a policy that somebody else holds. The chosen option leads
 * through SetOption() to ChoosePerson(), which loads that person's insurance into the embedded
 * browse-only frame; the policy selected there is what CheckValidity() tests and SaveChanges()
 * writes. Add() and Edit() call EnsureParent() first, because the later steps need the person, the
 * responsible party and the family key it reads from the parent form. The link row itself is read
 * from and resolved into the cdsPatInsLi of the parent's frame, not the embedded one. FSettingUp
 * keeps dataset scroll events from counting as user choices while the form loads data.
 */
#include "uPatientInsuranceLinkEditor.h"

#include "uPatientInclude.h"
#include "uPatientInsuranceFrame.h"
#include "uPatientLib.h"
#include "uPatientProcedures.h"

#include "uZOLTMessageBox.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "KelButton.h"
#include "KelDBIDComboBox.h"

#include "UI/DBGrid.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>

KV_DEFINE_CLASS(TfrmPatientInsuranceLinkEditor, TfrmZOLTEditor)

namespace {

QString LinkText(const char *Source) {
    return QCoreApplication::translate("uPatientInsuranceLinkEditor", Source);
}

const QString LinkKeyField = QStringLiteral("PatientInsuranceLinkID");
// Serves both as a field name and as the name of the parameter in the policy query of
// SaveChanges(), so the two must stay the same text.
const QString PolicyKeyField = QStringLiteral("PatientInsuranceID");

QString IDAndName(std::int32_t PatientID) {
    return PatientLib()->IDAndName(PatientID, LookupPatientName(PatientID));
}

} // namespace

// Builds the three steps of the form from top to bottom: whom to link to, which policy, and the
// relationship. The person picker and the family grid share the same place, and SetOption()
// decides which of them is visible.
TfrmPatientInsuranceLinkEditor::TfrmPatientInsuranceLinkEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(LinkText("Link to Existing Policy"));
    TableName = QStringLiteral("PatInsLi");
    SetKeyField(LinkKeyField);
    cdsMain->FieldDefs().Add(LinkKeyField, TFieldType::ftInteger);
    SetButtons(EditorButtons({TZOLTEditorButton::oebOk, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));

    auto *Step1 = new QLabel(LinkText("Step 1: Who are we linking to?"), this);
    Step1->setGeometry(8, 8, 400, 18);
    rbnResponsible = new QRadioButton(LinkText("The responsible party for this person: "), this);
    rbnResponsible->setObjectName(QStringLiteral("rbnResponsible"));
    rbnResponsible->setGeometry(16, 28, 250, 20);
    lblResponsible = new QLabel(this);
    lblResponsible->setObjectName(QStringLiteral("lblResponsible"));
    lblResponsible->setGeometry(270, 28, 250, 20);
    rbnFamily = new QRadioButton(LinkText("A family member"), this);
    rbnFamily->setObjectName(QStringLiteral("rbnFamily"));
    rbnFamily->setGeometry(16, 50, 250, 20);
    rbnOther = new QRadioButton(LinkText("Another person entirely"), this);
    rbnOther->setObjectName(QStringLiteral("rbnOther"));
    rbnOther->setGeometry(16, 72, 250, 20);
    // The clicked signal comes from user clicks and not from setChecked(), so SetOption() can set
    // the buttons without being called again through these handlers.
    connect(rbnResponsible, &QAbstractButton::clicked, this,
            [this] { Guarded([&] { SetOption(TLinkOption::loResponsible); }); });
    connect(rbnFamily, &QAbstractButton::clicked, this,
            [this] { Guarded([&] { SetOption(TLinkOption::loFamily); }); });
    connect(rbnOther, &QAbstractButton::clicked, this,
            [this] { Guarded([&] { SetOption(TLinkOption::loOther); }); });

    pnlSelect = new QWidget(this);
    pnlSelect->setObjectName(QStringLiteral("pnlSelect"));
    pnlSelect->setGeometry(16, 96, 500, 26);
    auto *Selected = new QLabel(LinkText("Selected Person:"), pnlSelect);
    Selected->setGeometry(0, 4, 100, 18);
    lblSelectedPerson = new QLabel(LinkText("No Person Selected"), pnlSelect);
    lblSelectedPerson->setObjectName(QStringLiteral("lblSelectedPerson"));
    lblSelectedPerson->setGeometry(104, 4, 280, 18);
    bbnSelect = new TKelButton(this);
    bbnSelect->SetName(QStringLiteral("bbnSelect"));
    bbnSelect->setParent(pnlSelect);
    bbnSelect->SetCaption(LinkText("Select"));
    bbnSelect->setGeometry(390, 0, 80, 24);
    connect(bbnSelect, &QPushButton::clicked, this, [this] { Guarded([&] { SelectClick(); }); });

    qryFamily = new TZOLTAbstractQuery(this);
    qryFamily->SetName(QStringLiteral("qryFamily"));
    // Finds the rest of the family through one key. For person 12 whose responsible party is 10,
    // both RespPatientID parameters get 10: the query returns 10 and everyone 10 is responsible
    // for, and the last condition leaves out 12. The key is bound twice because it appears under
    // two parameter names.
    qryFamily->SQL()->SetText(QStringLiteral(
        "SELECT PatientID, ResponsiblePatientID, ChartNumber, FirstName, MiddleName, LastName, "
        "GoByName, Sex, SocialSecurity, BirthDate FROM Patients\n"
        "WHERE ((ResponsiblePatientID = :RespPatientID1) OR (PatientID = :RespPatientID2)) AND "
        "(PatientID <> :PatientID)"));
    for (const char *Name : {"RespPatientID1", "RespPatientID2", "PatientID"})
        qryFamily->ParamByName(QLatin1String(Name))->SetDataType(TFieldType::ftInteger);
    dspFamily = new TDataSetProvider(this);
    dspFamily->SetDataSet(qryFamily);
    cdsFamily = new TClientDataSet(this);
    cdsFamily->SetName(QStringLiteral("cdsFamily"));
    cdsFamily->SetProvider(dspFamily);
    auto *dsrFamily = new TDataSource(this);
    dsrFamily->SetDataSet(cdsFamily);
    grdFamily = new TdxDBGrid(this);
    grdFamily->SetName(QStringLiteral("grdFamily"));
    grdFamily->setParent(this);
    grdFamily->setGeometry(16, 96, 500, 110);
    grdFamily->SetDataSource(dsrFamily);
    for (const auto &[Field, Title] :
         {std::pair{"PatientID", "ID"}, std::pair{"LastName", "Last"},
          std::pair{"FirstName", "First"}, std::pair{"MiddleName", "Middle"},
          std::pair{"Sex", "Sex"}, std::pair{"BirthDate", "Birth Date"}})
        grdFamily->CreateColumn(QLatin1String(Field))->SetCaption(LinkText(Title));
    // The stored code's name, not the code.
    grdFamily->ColumnByFieldName(QStringLiteral("Sex"))->OnFormatText = GetSexName;
    grdFamily->hide();
    // Moving to another row picks that family member at once. The test of FOption ignores
    // scrolling while another option is active, and FSettingUp ignores the scrolling caused by
    // opening the dataset.
    cdsFamily->AfterScroll = [this](TDataSet *) {
        if (!FSettingUp && FOption == TLinkOption::loFamily)
            FamilyMemberClick();
    };

    auto *Step2 = new QLabel(
        LinkText("Step 2: Which insurance of the selected person are we linking to?"), this);
    Step2->setGeometry(8, 212, 500, 18);
    fraInsurance = TZOLTFrame::Create<TfraPatientInsurance>(this);
    fraInsurance->setParent(this);
    fraInsurance->setGeometry(16, 232, 500, 160);
    fraInsurance->SetBrowseOnly(true);
    fraInsurance->hide();
    // Selecting another policy counts as a change to the link, although no field of the link row
    // is touched until SaveChanges().
    fraInsurance->cdsPatInsLi->AfterScroll = [this](TDataSet *) {
        if (!FSettingUp)
            SetModified(true);
    };

    auto *Step3 =
        new QLabel(LinkText("Step 3: What is the relationship between these two people?"), this);
    Step3->setGeometry(8, 398, 500, 18);
    cbxRelationship = new TKelDBIDComboBox(this);
    cbxRelationship->SetName(QStringLiteral("cbxRelationship"));
    cbxRelationship->setParent(this);
    cbxRelationship->setGeometry(16, 418, 200, 22);
    // Bound to the link row itself, so the relationship is the one value the user enters directly
    // into the record; the policy columns are filled in by SaveChanges().
    cbxRelationship->SetDataSource(dsrMain);
    cbxRelationship->SetDataField(QStringLiteral("RelationshipToInsured"));
    FillRelationshipComboBox(*cbxRelationship);
}

TfrmPatientInsuranceLinkEditor::~TfrmPatientInsuranceLinkEditor() = default;

// Reads the person from the parent form's current record. A parent without the insurance interface
// is refused by closing the form and throwing, so the callers do not go on to open the editor.
void TfrmPatientInsuranceLinkEditor::EnsureParent(QWidget *AParentForm) {
    IPatientInsuranceParent *Parent = PatientInsuranceParentOf(AParentForm);
    if (!Parent) {
        Close();
        throw Exception(FormClassName(this) + QStringLiteral(": Capability not supported"));
    }
    TDataSet *Person = Parent->PatientRecord();
    FPatientID = Person->FieldByName(QStringLiteral("PatientID"))->AsInteger();
    FRespPatientID = Person->FieldByName(QStringLiteral("ResponsiblePatientID"))->AsInteger();
    // A person responsible for himself has nobody else to be linked to as his party.
    if (FRespPatientID == FPatientID)
        FRespPatientID = 0;
    // The key under which the family is looked up. Person 12 with responsible party 10 gives 10;
    // person 10 who is responsible for himself has FRespPatientID set to 0 above and gives 10 as
    // well, so the others he is responsible for are still found.
    FFamilyKey = FRespPatientID != 0 ? FRespPatientID : FPatientID;
}

bool TfrmPatientInsuranceLinkEditor::Add(std::int32_t PatientInsuranceHistoryID,
                                         std::int32_t PatientID, QWidget *AParentForm) {
    EnsureParent(AParentForm);
    // Has to follow EnsureParent(), which sets FPatientID from the parent's record; the caller's
    // value replaces it.
    FPatientID = PatientID;
    FHistoryID = PatientInsuranceHistoryID;
    FChosenPatientID = 0;
    return TfrmZOLTEditor::Add(AParentForm);
}

bool TfrmPatientInsuranceLinkEditor::Edit(int ID, QWidget *AParentForm) {
    EnsureParent(AParentForm);
    return TfrmZOLTEditor::Edit(ID, AParentForm);
}

// Points the editor at the link rows of the parent's frame. It relies on a parent form that has
// such a frame, which EnsureParent() tests for Add() and Edit(). FFrame must be set here before
// NewRecord() uses it to count policies.
void TfrmPatientInsuranceLinkEditor::CheckDatasetDataSource() {
    TfrmZOLTEditor::CheckDatasetDataSource();
    FFrame = PatientInsuranceParentOf(ParentForm())->PatientInsuranceFrame();
    UsingNativeQuery = false;
    cdsMain->Close();
    dspMain->SetDataSet(FFrame->cdsPatInsLi);
    dspMain->SetResolveToDataSet(true);
}

void TfrmPatientInsuranceLinkEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    TDataSet *Data = dsrMain->DataSet();
    Data->FieldByName(QStringLiteral("PatientInsuranceHistoryID"))->SetAsInteger(FHistoryID);
    Data->FieldByName(QStringLiteral("AutomaticallyBill"))->SetAsString(QStringLiteral("T"));
    // The new link goes to the end of the period's list: with two policies present it gets order
    // 3.
    Data->FieldByName(QStringLiteral("OrderID"))->SetAsInteger(FFrame->PolicyCount() + 1);
}

void TfrmPatientInsuranceLinkEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    TDataSet *Data = dsrMain->DataSet();
    FSettingUp = true;
    // A new link starts with the responsible party if there is one, otherwise with an empty choice
    // of another person. An existing link opens on the responsible party only if that is its
    // holder: with responsible party 10, a holder of 10 gives loResponsible and a holder of 15
    // gives loOther. A link to a family member therefore also opens as loOther, with that member
    // shown by name.
    if (Data->State() == TDataSetState::dsInsert) {
        FOption = FRespPatientID != 0 ? TLinkOption::loResponsible : TLinkOption::loOther;
        FChosenPatientID = 0;
    } else {
        FHistoryID = Data->FieldByName(QStringLiteral("PatientInsuranceHistoryID"))->AsInteger();
        const std::int32_t Holder = Data->FieldByName(QStringLiteral("PatientID"))->AsInteger();
        FOption = Holder == FRespPatientID && FRespPatientID != 0 ? TLinkOption::loResponsible
                                                                  : TLinkOption::loOther;
        FChosenPatientID = Holder;
    }
    FSettingUp = false;
    // An edited link keeps its holder, whoever that is.
    FKeepChosen = Data->State() != TDataSetState::dsInsert;
    // FKeepChosen is raised for this one call. Once it is down again, a click on the third option
    // clears the person as usual.
    FormSetup();
    FKeepChosen = false;
    if (Data->State() != TDataSetState::dsInsert) {
        // The link's own policy is the one picked, in whichever period of the holder.
        fraInsurance->SelectPolicyByID(Data->FieldByName(PolicyKeyField)->AsInteger());
        // Loading the holder went through ChoosePerson(), which marks the form as modified. The
        // mark is taken back so that an edited link opens as unchanged.
        SetModified(false);
    }
}

// Fits the first option to the person, then applies it. With no responsible party that button is
// disabled, and an option that still points to it falls back to loOther, so ChoosePerson() is not
// led to a party that does not exist.
void TfrmPatientInsuranceLinkEditor::FormSetup() {
    FSettingUp = true;
    if (FRespPatientID != 0) {
        rbnResponsible->setEnabled(true);
        lblResponsible->setText(IDAndName(FRespPatientID));
    } else {
        rbnResponsible->setEnabled(false);
        lblResponsible->setText(LinkText("(Person has no responsible party)"));
        if (FOption == TLinkOption::loResponsible)
            FOption = TLinkOption::loOther;
    }
    FSettingUp = false;
    SetOption(FOption);
    // The Select button sits on a panel that is shown for loOther only, so with the responsible
    // party the focus goes to the insurance frame instead.
    if (FOption == TLinkOption::loResponsible)
        fraInsurance->setFocus();
    else
        bbnSelect->setFocus();
}

// Brings buttons, panels and chosen person in line with one option. It serves user clicks as well
// as FormSetup(), and each path ends in ChoosePerson(), so the embedded frame does not keep
// showing the person of the previous option.
void TfrmPatientInsuranceLinkEditor::SetOption(TLinkOption Value) {
    FOption = Value;
    rbnResponsible->setChecked(Value == TLinkOption::loResponsible);
    rbnFamily->setChecked(Value == TLinkOption::loFamily);
    rbnOther->setChecked(Value == TLinkOption::loOther);
    pnlSelect->setVisible(Value == TLinkOption::loOther);
    grdFamily->setVisible(Value == TLinkOption::loFamily);
    switch (Value) {
    case TLinkOption::loResponsible:
        ChoosePerson(FRespPatientID);
        break;
    case TLinkOption::loOther:
        // Opening an edited link shows its holder; a new choice starts empty.
        ChoosePerson(FKeepChosen ? FChosenPatientID : 0);
        break;
    case TLinkOption::loFamily: {
        // Closing and opening the family list moves its cursor. The flag keeps the AfterScroll
        // handler from choosing a person before the list has been checked for rows.
        FSettingUp = true;
        cdsFamily->Close();
        qryFamily->Close();
        qryFamily->ParamByName(QStringLiteral("RespPatientID1"))->SetAsInteger(FFamilyKey);
        qryFamily->ParamByName(QStringLiteral("RespPatientID2"))->SetAsInteger(FFamilyKey);
        qryFamily->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
        cdsFamily->Open();
        FSettingUp = false;
        // With nobody to choose, the option is switched off and the form moves on to loOther. The
        // nested call has then done all the work, so this one returns at once.
        if (cdsFamily->IsEmpty()) {
            AppMsgBox(LinkText("Information"), LinkText("Information"),
                      LinkText("This person has no family members."), QString(), QString(),
                      TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0, false,
                      GetFormHandler());
            rbnFamily->setEnabled(false);
            SetOption(TLinkOption::loOther);
            return;
        }
        cdsFamily->First();
        // Called directly, so that the first member is chosen whether or not First() causes a
        // scroll event.
        FamilyMemberClick();
        break;
    }
    }
}

// Used by the grid's scroll event and by SetOption(). A closed or empty list leaves the current
// choice as it is.
void TfrmPatientInsuranceLinkEditor::FamilyMemberClick() {
    if (cdsFamily->Active() && !cdsFamily->IsEmpty())
        ChoosePerson(cdsFamily->FieldByName(QStringLiteral("PatientID"))->AsInteger());
}

// The single place where the chosen person changes, keeping the label, the embedded frame and
// FChosenPatientID together. Outside of setup each call marks the form as modified, even if the
// same person is chosen again.
void TfrmPatientInsuranceLinkEditor::ChoosePerson(std::int32_t PatientID) {
    FChosenPatientID = PatientID;
    if (PatientID != 0) {
        lblSelectedPerson->setText(IDAndName(PatientID));
        fraInsurance->Init(PatientID, nullptr, GetFormHandler(), true);
        fraInsurance->show();
    } else {
        lblSelectedPerson->setText(LinkText("No Person Selected"));
        fraInsurance->hide();
    }
    if (!FSettingUp)
        SetModified(true);
}

void TfrmPatientInsuranceLinkEditor::SelectClick() {
    if (!PatientInsuranceWindows().SelectPatient)
        throw Exception(LinkText("The patient search is not available yet."));
    const std::int32_t Self = FPatientID;
    // The search gets a callback that answers for each candidate: a text refuses the person and
    // gives the reason, an empty string accepts. The ID is captured by value, so the callback does
    // not depend on the form's fields.
    const std::int32_t Chosen =
        PatientInsuranceWindows().SelectPatient(this, [Self](std::int32_t ID) {
            return ID == Self ? LinkText("This is the person you are currently working with.  You "
                                         "cannot link a person's insurance to himself/herself.")
                              : QString();
        });
    // A result of 0 means no choice and leaves the previous person in place. The person being
    // edited is ruled out here again, whatever the search returned.
    if (Chosen != 0 && Chosen != Self)
        ChoosePerson(Chosen);
}

// Checks in the order of the steps on the form: a person with a period, a policy in that period, a
// selected policy, and last the relationship. The first failure is reported at its control and
// ends the check, so later tests can rely on the earlier ones.
bool TfrmPatientInsuranceLinkEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // A hint added to the first two problems, where the remedy may be to choose another person.
    auto Choose = [this] {
        BalloonAtControl(rbnResponsible, LinkText("Information"),
                         LinkText("Choose one of these options to select another person."),
                         TZOLTFormUserNotificationType::untInformation);
    };
    if (FChosenPatientID == 0 || fraInsurance->SelectedPeriodID() == 0) {
        IssueAtControl(
            fraInsurance->grdPatInsHi, LinkText("Problem"),
            LinkText("You have selected a person with no insurance.  You must select a "
                     "person that has insurance in order to select a policy to link to."),
            TZOLTFormUserNotificationType::untError);
        Choose();
        return false;
    }
    if (fraInsurance->PolicyCount() == 0) {
        IssueAtControl(
            fraInsurance->grdPatInsHi, LinkText("Problem"),
            LinkText("You have select a person with insurance history, but does not have "
                     "insurance in that history.  Either select a different history "
                     "period or another person to link to."),
            TZOLTFormUserNotificationType::untError);
        Choose();
        return false;
    }
    const TPatientInsuranceInfo *Selected = fraInsurance->SelectedInfo();
    // A row that is itself a link is refused, so a link leads straight to a policy the chosen
    // person holds and not to another link.
    if (!Selected || Selected->IsLink) {
        IssueAtControl(
            fraInsurance->grdPatIns, LinkText("Problem"),
            LinkText("You have not selected an insurance to link to.  You need to select "
                     "a person to link to first, then select the insurance from the list "
                     "of the person's insurance in order to establish a link."),
            TZOLTFormUserNotificationType::untError);
        return false;
    }
    TDataSet *Data = dsrMain->DataSet();
    // Brings a relationship just picked in the combo box into the record before it is tested.
    Data->UpdateRecord();
    if (Data->FieldByName(QStringLiteral("RelationshipToInsured"))
            ->AsString()
            .trimmed()
            .isEmpty()) {
        IssueAtControl(cbxRelationship, LinkText("Problem"),
                       LinkText("You have not selected the relationship that this person is to the "
                                "one you are linking to.  You must set the relationship."),
                       TZOLTFormUserNotificationType::untError);
        cbxRelationship->showPopup();
        return false;
    }
    return true;
}

// Turns the selected policy into the content of the link row. The policy is read again from the
// database, its values are copied into the row, and the row is posted and applied to the dataset
// of the parent's frame.
void TfrmPatientInsuranceLinkEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    const TPatientInsuranceInfo *Selected = fraInsurance->SelectedInfo();
    if (!Selected)
        Abort();
    TZOLTAbstractQuery Policy;
    Policy.SQL()->SetText(
        QStringLiteral("SELECT * FROM PatIns WHERE PatientInsuranceID = :PatientInsuranceID"));
    Policy.ParamByName(PolicyKeyField)->SetAsInteger(Selected->PatientInsuranceID);
    Policy.Open();
    if (Policy.Eof())
        throw Exception(FormClassName(this) + QStringLiteral(": Cannot find person insurance!"));
    TDataSet *Data = dsrMain->DataSet();
    Data->Edit();
    Data->FieldByName(PolicyKeyField)->SetAsInteger(Selected->PatientInsuranceID);
    // The row's PatientID is the holder of the policy, not the person being edited. If person 12
    // links to a policy of person 10, the row carries 10, while the message at the end carries 12.
    Data->FieldByName(QStringLiteral("PatientID"))->SetAsInteger(Selected->PatientID);
    Data->FieldByName(QStringLiteral("InsuranceID"))
        ->SetValue(Policy.FieldByName(QStringLiteral("InsuranceID"))->Value());
    // The link row also shows columns of the policy, so they are copied along. FindField() is used
    // because a column may be absent on either side; such a column is skipped, while an empty one
    // clears the target.
    for (const char *Name :
         {"Deductible", "IsPercent", "Copay", "GroupNumber", "ClaimIDNumber", "AcceptAssignment",
          "HasComments", "PatientInsuranceComments", "InsuranceCardFront", "InsuranceCardBack"}) {
        const QString Field = QLatin1String(Name);
        TField *Source = Policy.FindField(Field);
        TField *Target = Data->FindField(Field);
        if (!Source || !Target)
            continue;
        if (Source->IsNull())
            Target->Clear();
        else
            Target->SetValue(Source->Value());
    }
    // The row must be posted before ApplyUpdates(), which works on posted changes. The message to
    // the application follows only when no error was counted.
    Data->Post();
    if (cdsMain->ApplyUpdates(0) > 0)
        throw Exception(FormClassName(this) + QStringLiteral(": The link could not be saved."));
    AppMessage(this, QString(), 30, FPatientID, 0);
}

// Answers kinds 2 to 4 with texts for a policy and leaves the base class answer for the others.
void TfrmPatientInsuranceLinkEditor::FormNeedString(int Kind, QString &Result) {
    TfrmZOLTEditor::FormNeedString(Kind, Result);
    if (Kind == 2)
        Result = QStringLiteral("Patients");
    else if (Kind == 3)
        Result = LinkText("Insurance Policy");
    else if (Kind == 4)
        Result = LinkText("insurance policy");
}
