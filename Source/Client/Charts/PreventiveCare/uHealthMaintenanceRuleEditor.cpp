/*
 * Lets a user find, edit and delete clinical decision support rules and their links. One record
 * kind describes the tables and fields for both the editor and the manager. The editor binds its
 * controls to tblMain and keeps the links in tblLinks; OpenDatasets loads both for one rule and
 * SaveChanges sends both in one call. A link starts with a Link method that opens a manager
 * window, whose choice comes back to ZOLTSearchSelectResult and goes through AddLink. Two integer
 * fields hold the ages, with -1 for an open end, and the age controls are derived from them.
 */
#include "uHealthMaintenanceRuleEditor.h"

#include "Infobutton.Viewer.h"
#include "uHealthMaintenanceInclude.h"
#include "uHealthMaintenanceIncludeShared.h"
#include "uHealthMaintenanceSvcClient.h"
#include "uPatientEducationData.h"
#include "uVaccineManager.h"
#include "uVaccineRecordKinds.h"

#include "uDrugManager.h"
#include "uReadDefinitionIncludeShared.h"
#include "uReadDefinitionManager.h"

#include "Common.Consts.Shared.h"
#include "uCommonSelectDataFrames.h"
#include "uDiagnosisManager.h"
#include "uFollowUpInclude.h"
#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTEditor.h"
#include "uZOLTGlobals.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTUIHelper.h"

#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"

#include "KVSvrCharts_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RTL/Strings.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmHealthMaintenanceRuleEditor, TfrmKelvaRecordKindEditor)
KV_DEFINE_CLASS(TfrmHealthMaintenanceRuleManager, TfrmKelvaNameStatusManager)

namespace {

QString HrText(const char *Source) {
    return QCoreApplication::translate("uHealthMaintenanceRuleEditor", Source);
}

using HrType = TFieldType;
using uHealthMaintenanceIncludeShared::HealthMainSharedConsts;

// The key of tblMain and, in tblLinks, the rule that a link belongs to. OpenDatasets also uses it
// as the name of the links table's parameter.
const QString HrKey = QStringLiteral("RULEID");
const QString HrLinkKey = QStringLiteral("RULELINKID");

QString HrField(TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name))->AsString();
}

// A null age reads as 0.
int HrAge(TDataSet &Data, const char *Name) {
    TField *Field = Data.FieldByName(QLatin1String(Name));
    return Field->IsNull() ? 0 : Field->AsInteger();
}

// Where the age controls sit in their row (the boxes 44 wide).
constexpr int HrStartLeft = 0;
// Leaves room for the start box, 0 to 44, and the "to" label, 48 to 62, before the end box.
constexpr int HrEndOffset = 64;
// Counted from the left edge of the last visible box: its width of 44 and a gap of 4.
constexpr int HrYearsOffset = 48;

// Tells the editor of every change of the rule's row as a whole (a new record, a scroll, an
// open), not of one field's.
class THrRecordLink final : public TDataLink {
public:
    explicit THrRecordLink(std::function<void()> Changed)
        : FChanged(std::move(Changed)) {}

protected:
    void ActiveChanged() override { FChanged(); }
    // A change of a single field arrives with that field and is passed over, so typing an age does
    // not make ShowAgeRange choose the range again in the middle of the entry.
    void RecordChanged(TField *Field) override {
        if (!Field)
            FChanged();
    }

private:
    std::function<void()> FChanged;
};

// A number bound to an integer field: written when the user changes it.
void HrBindNumber(QSpinBox *Spin, TDataSource *Source, const QString &FieldName, QWidget *Owner) {
    // The link has no owner of its own; it is deleted when Owner is destroyed, so Owner must be
    // the window that holds both the spin box and the data source.
    auto *Link = new TFieldDataLink;
    Link->SetDataSource(Source);
    Link->SetFieldName(FieldName);
    QObject::connect(Owner, &QObject::destroyed, Owner, [Link] { delete Link; });
    Link->OnDataChange = [Spin, Link](TObject *) {
        // Showing a value must not write it back. An age of -1 lies below the box's minimum and
        // shows as 0; without the blocker that 0 would go into the field and turn an open end into
        // a real age. A null, also shown as 0, would be overwritten in the same way.
        const QSignalBlocker Quiet(Spin);
        const TField *Field = Link->Field();
        Spin->setValue(Field && !Field->IsNull() ? Field->AsInteger() : 0);
    };
    QObject::connect(Spin, qOverload<int>(&QSpinBox::valueChanged), Spin, [Link](int Value) {
        Guarded([&] {
            TField *Field = Link->Field();
            // Writes just a value that differs from the field's, and only if Edit succeeds in
            // putting the row into edit state. A null counts as different from every number.
            if (Field && (Field->IsNull() || Field->AsInteger() != Value) && Link->Edit())
                Field->SetAsInteger(Value);
        });
    });
}

// The field stores the code while the box shows the caption at the same position, so both lists
// must run in the same order: for the frequency units "D" is stored and "day(s)" is shown.
void HrFillBox(TKelDBIDComboBox *Box, const TZOLTConstListStr &List) {
    TStringList Codes, Captions;
    List.FillList(Codes, Captions);
    Box->SetItems(&Codes);
    Box->SetShowItems(&Captions);
}

} // namespace

// Built on the first call and shared by reference from then on by the editor, the manager and the
// delete call. Its captions are translated at that moment and do not follow a later change of
// language.
const TKelvaRecordKind &HealthMaintenanceRuleRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        // The same string under which the registrations add the editor and the manager; change
        // them together.
        K.DataID = QStringLiteral("Health Maintenance Rules");
        K.DisplayName = HrText("Clinical Decision Support Rules");
        K.ServiceName = QStringLiteral("HealthMaintenanceSvc");
        K.KeyField = HrKey;
        K.EditorCaption = HrText("Health Maintenance Rules");
        K.EditorTable = QStringLiteral("HealthMaintenanceRuleEditor");
        K.DatabaseTable = QStringLiteral("CHHMRULES");
        // The sizes of the text fields are repeated as maximum lengths on the edit boxes in the
        // editor's constructor, so a size changed here has to be changed there too.
        K.EditorFields = {
            {HrKey, HrType::ftString, 32, {}},
            {QStringLiteral("RULENAME"), HrType::ftString, 50, HrText("Rule Name")},
            {QStringLiteral("RULELEADTIME"), HrType::ftInteger, 0, {}},
            {QStringLiteral("RULELEADTIMEUNITS"), HrType::ftString, 1, {}},
            {QStringLiteral("RULEINACTIVE"), HrType::ftString, 1, {}},
            {QStringLiteral("RULESEX"), HrType::ftString, 1, {}},
            {QStringLiteral("RULESTARTAGE"), HrType::ftInteger, 0, {}},
            {QStringLiteral("RULEENDAGE"), HrType::ftInteger, 0, {}},
            {QStringLiteral("RULEPROCEDURECODEID"), HrType::ftInteger, 0, {}},
            {QStringLiteral("RULEDIAGNOSISCODE"), HrType::ftString, 15, {}},
            {QStringLiteral("RULEEXT_DRUG_ID"), HrType::ftString, 32, {}},
            {QStringLiteral("RULEFREQUENCY"), HrType::ftInteger, 0, {}},
            {QStringLiteral("RULEFREQUENCYUNIT"), HrType::ftString, 1, {}},
            {QStringLiteral("GROUPID"), HrType::ftInteger, 0, {}},
            {QStringLiteral("BIBLIOGRAPHICCITATION"), HrType::ftString, 200, {}},
            {QStringLiteral("DEVELOPEROFINTERVENTION"), HrType::ftString, 200, {}},
            {QStringLiteral("FUNDINGSOURCEOFINTERVENTION"), HrType::ftString, 200, {}},
            {QStringLiteral("INTERVENTIONRELEASE"), HrType::ftString, 50, {}},
            {QStringLiteral("INTERVENTIONREVISIONDATE"), HrType::ftDateTime, 0, {}}};
        K.Rules = {TKelvaRecordKindRule::Required(
            QStringLiteral("RULENAME"), HrText("The rule needs a name.  Please enter one."))};
        K.ManagerCaption = HrText("Clinical Decision Support Rules");
        K.ManagerTable = QStringLiteral("HealthMaintenanceRuleManager");
        K.ManagerFields = {
            {HrKey, HrType::ftString, 32, {}},
            {QStringLiteral("RULENAME"), HrType::ftString, 50, HrText("Rule Name")},
            {QStringLiteral("RULEINACTIVE"), HrType::ftString, 1, HrText("Inactive"), false, true},
            {QStringLiteral("RULESEX"), HrType::ftString, 1, {}},
            {QStringLiteral("RULESTARTAGE"), HrType::ftInteger, 0, {}},
            {QStringLiteral("RULEENDAGE"), HrType::ftInteger, 0, {}}};
        // The flag is inverted: the field says that a rule is inactive, so "F" marks an active
        // one, as NewRecord sets it.
        K.ActiveField = QStringLiteral("RULEINACTIVE");
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

// -- the editor

TfrmHealthMaintenanceRuleEditor::TfrmHealthMaintenanceRuleEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, HealthMaintenanceRuleRecordKind(), false) {
    SetHelpContext(1511);
    resize(760, 720);
    // Each Link method passes this one receiver to the window it opens, which is why
    // ZOLTSearchSelectResult has to find out from the window what was chosen.
    FReceiver = NewSearchSelectForwarder(this, this);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);

    auto *Top = new QFormLayout;
    edtRuleName = new TDBEdit(this);
    edtRuleName->SetName(QStringLiteral("edtRuleName"));
    edtRuleName->SetDataSource(dsrMain);
    edtRuleName->SetDataField(QStringLiteral("RULENAME"));
    // Equals the size of RULENAME in the record kind, so a longer name can't be typed.
    edtRuleName->setMaxLength(50);
    FieldToControlMapList()->Add(tblMain, edtRuleName);
    Top->addRow(HrText("Rule Name"), edtRuleName);
    chkInactive = new QCheckBox(HrText("This rule is inactive."), Client);
    chkInactive->setObjectName(QStringLiteral("chkInactive"));
    VaccineWindows::BindFlagCheck(chkInactive, dsrMain, QStringLiteral("RULEINACTIVE"));
    Top->addRow(QString(), chkInactive);
    Layout->addLayout(Top);

    // -- the links
    auto *grpLinks = new QGroupBox(HrText("Links"), Client);
    grpLinks->setObjectName(QStringLiteral("grpLinks"));
    auto *LinksLayout = new QVBoxLayout(grpLinks);
    // One row shape serves all link types. STRINGID holds the code or ID for each type, INTEGERID
    // is filled for a diagnosis only, and the name sits in one of the last four columns, depending
    // on LINKTYPE.
    tblLinks = KelvaAddressBook::NewDetailTable(
        this, rdaMain, QStringLiteral("HealthMaintenanceRuleEditorLinks"), HrLinkKey,
        {{HrLinkKey, HrType::ftString, 32, {}},
         {HrKey, HrType::ftString, 32, {}},
         {QStringLiteral("LINKTYPE"), HrType::ftString, 1, {}},
         {QStringLiteral("STRINGID"), HrType::ftString, 32, {}},
         {QStringLiteral("INTEGERID"), HrType::ftInteger, 0, {}},
         {QStringLiteral("VALUETEXT"), HrType::ftString, 30, {}},
         {QStringLiteral("VALUELOW"), HrType::ftFloat, 0, {}},
         {QStringLiteral("VALUEHIGH"), HrType::ftFloat, 0, {}},
         {QStringLiteral("READNAME"), HrType::ftString, 200, {}},
         {QStringLiteral("DIAGNOSISCODENAME"), HrType::ftString, 250, {}},
         {QStringLiteral("TRADENAME"), HrType::ftString, 150, {}},
         {QStringLiteral("VACCINENAME"), HrType::ftString, 50, {}}},
        HrKey);
    tblLinks->SetName(QStringLiteral("tblLinks"));
    KelvaAddressBook::PersistFieldDefs(*tblLinks);
    // These two exist on the client only and are filled by OnCalcFields below; they give the grid
    // one code column and one name column whatever the link's type.
    for (const char *Name : {"LINKCODE", "LINKNAME"})
        tblLinks->AddField(QLatin1String(Name), HrType::ftString, 100, TFieldKind::fkCalculated);
    // Two decimals with grouped thousands, so 1234.5 shows as 1,234.50 where the comma groups. A
    // field that is missing or not a float is passed over.
    for (const char *Name : {"VALUELOW", "VALUEHIGH"})
        if (auto *Value = dynamic_cast<TFloatField *>(tblLinks->FindField(QLatin1String(Name))))
            Value->SetDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    // Picks the name column that belongs to the row's type. A medication allergy shares TRADENAME
    // with a medication and is told apart by its prefix. Lab results and vitals both fall to the
    // last branch and show READNAME. Only a diagnosis has a code to show; the other types show
    // "N/A".
    tblLinks->OnCalcFields = [](TDataSet *Data) {
        const THealthMainConstsLinks &Types = *HealthMainSharedConsts()->LinkType;
        const QString Type = HrField(*Data, "LINKTYPE");
        QString Code = HrText("N/A"), Name;
        if (Type == Types.Diagnosis->ID) {
            Code = HrField(*Data, "STRINGID");
            Name = HrField(*Data, "DIAGNOSISCODENAME");
        } else if (Type == Types.Medication->ID) {
            Name = HrField(*Data, "TRADENAME");
        } else if (Type == Types.MedicationAllergy->ID) {
            Name = HrText("Allergy to: ") + HrField(*Data, "TRADENAME");
        } else if (Type == Types.Vaccination->ID) {
            Name = HrField(*Data, "VACCINENAME");
        } else {
            Name = HrField(*Data, "READNAME");
        }
        Data->FieldByName(QStringLiteral("LINKCODE"))->SetAsString(Code);
        Data->FieldByName(QStringLiteral("LINKNAME"))->SetAsString(Name);
    };
    dsrLinks = new TDataSource(this);
    dsrLinks->SetDataSet(tblLinks);

    barLinks = new QToolBar(grpLinks);
    barLinks->setObjectName(QStringLiteral("barLinks"));
    barLinks->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnAddLink = new QToolButton(barLinks);
    btnAddLink->setObjectName(QStringLiteral("btnAddLink"));
    btnAddLink->setText(HrText("Add Link"));
    btnAddLink->setPopupMode(QToolButton::InstantPopup);
    mnuAddLink = new QMenu(btnAddLink);
    mnuAddLink->setObjectName(QStringLiteral("mnuAddLink"));
    // Makes an action that runs one of the editor's methods. The call goes through Guarded because
    // Qt does not support exceptions that leave a slot.
    const auto Command = [this](const char *Name, const char *Caption,
                                void (TfrmHealthMaintenanceRuleEditor::*Run)()) {
        auto *Action = new QAction(HrText(Caption), this);
        Action->setObjectName(QLatin1String(Name));
        connect(Action, &QAction::triggered, this,
                [this, Run] { Guarded([&] { (this->*Run)(); }); });
        return Action;
    };
    actLinkLabResult = Command("actLinkLabResult", "Link Lab Result",
                               &TfrmHealthMaintenanceRuleEditor::LinkLabResult);
    actLinkMedication = Command("actLinkMedication", "Link Medication",
                                &TfrmHealthMaintenanceRuleEditor::LinkMedication);
    actLinkMedicationAllergy = Command("actLinkMedicationAllergy", "Link Medication Allergy",
                                       &TfrmHealthMaintenanceRuleEditor::LinkMedicationAllergy);
    actLinkDiagnosis = Command("actLinkDiagnosis", "Link Diagnosis",
                               &TfrmHealthMaintenanceRuleEditor::LinkDiagnosis);
    actLinkVital =
        Command("actLinkVital", "Link Vital", &TfrmHealthMaintenanceRuleEditor::LinkVital);
    actLinkVaccine =
        Command("actLinkVaccine", "Link Vaccine", &TfrmHealthMaintenanceRuleEditor::LinkVaccine);
    mnuAddLink->addActions({actLinkLabResult, actLinkMedication, actLinkMedicationAllergy,
                            actLinkDiagnosis, actLinkVital, actLinkVaccine});
    btnAddLink->setMenu(mnuAddLink);
    barLinks->addWidget(btnAddLink);
    actRemoveLink =
        Command("actRemoveLink", "Remove Link", &TfrmHealthMaintenanceRuleEditor::RemoveLink);
    barLinks->addAction(actRemoveLink);
    actInfobutton =
        Command("actInfobutton", "Infobutton", &TfrmHealthMaintenanceRuleEditor::ShowInfobutton);
    barLinks->addAction(actInfobutton);
    LinksLayout->addWidget(barLinks);

    grdLinks = new TdxDBGrid(this);
    grdLinks->SetName(QStringLiteral("grdLinks"));
    grdLinks->setParent(grpLinks);
    grdLinks->SetKeyFieldName(HrLinkKey);
    // Editing is on for the sake of the low and high value columns; the type, code and description
    // columns are made read-only one by one below.
    grdLinks->SetOption(TDBGridOption::gopEditing, true);
    TDBGridColumn *Type = grdLinks->CreateColumn(QStringLiteral("LINKTYPE"));
    Type->SetCaption(HrText("Type"));
    Type->SetReadOnly(true);
    // Lets the column show the caption for the stored letter, for example "Vitals" for "T". The
    // pairs come from the shared list, so a link type added there appears here as well.
    QList<QPair<QString, QString>> TypeCaptions;
    const THealthMainConstsLinks &Links = *HealthMainSharedConsts()->LinkType;
    for (int I = 0; I < Links.Count(); ++I)
        TypeCaptions.append({Links.Item(I)->ID, Links.Item(I)->Name});
    Type->SetValueCaptions(TypeCaptions);
    Type->SetWidth(130);
    TDBGridColumn *Code = grdLinks->CreateColumn(QStringLiteral("LINKCODE"));
    Code->SetCaption(HrText("Code"));
    Code->SetReadOnly(true);
    Code->SetWidth(80);
    TDBGridColumn *Description = grdLinks->CreateColumn(QStringLiteral("LINKNAME"));
    Description->SetCaption(HrText("Description"));
    Description->SetReadOnly(true);
    Description->SetWidth(300);
    grdLinks->CreateColumn(QStringLiteral("VALUELOW"))->SetCaption(HrText("Low Value"));
    grdLinks->CreateColumn(QStringLiteral("VALUEHIGH"))->SetCaption(HrText("High Value"));
    grdLinks->SetDataSource(dsrLinks);
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors(grdLinks);
        } catch (const Exception &) {
            // Without the user's preferences the grid keeps the system's colours.
        }
    }
    LinksLayout->addWidget(grdLinks, 1);
    lblNoLinks = new QLabel(HrText("No links have been created."), grdLinks);
    lblNoLinks->setObjectName(QStringLiteral("lblNoLinks"));
    // The label lies on top of the grid, so clicks on it have to pass through to the grid beneath.
    lblNoLinks->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblNoLinks->adjustSize();
    lblNoLinks->move(12, 32);
    lblLinkCount = new QLabel(grpLinks);
    lblLinkCount->setObjectName(QStringLiteral("lblLinkCount"));
    LinksLayout->addWidget(lblLinkCount);
    // Set only now because UpdateLinkControls touches the actions, the button and both labels,
    // which must exist first. It runs on each move to another link, so the buttons follow the
    // current row.
    dsrLinks->OnDataChange = [this](TObject *, TField *) { UpdateLinkControls(); };
    Layout->addWidget(grpLinks, 1);

    // -- the patients it applies to
    auto *Middle = new QHBoxLayout;
    auto *grpDemographics =
        new QGroupBox(HrText("Applies to Patients With These Demographics"), Client);
    grpDemographics->setObjectName(QStringLiteral("grpDemographics"));
    auto *Demographics = new QFormLayout(grpDemographics);
    cbxSex = new TKelDBIDComboBox(this);
    cbxSex->SetName(QStringLiteral("cbxSex"));
    {
        TStringList Codes, Captions;
        CommonConsts::Instance()->Sex->FillList(Codes, Captions);
        cbxSex->SetItems(&Codes);
        cbxSex->SetShowItems(&Captions);
    }
    cbxSex->SetDataSource(dsrMain);
    cbxSex->SetDataField(QStringLiteral("RULESEX"));
    FieldToControlMapList()->Add(tblMain, QStringLiteral("RULESEX"), cbxSex);
    Demographics->addRow(HrText("Sex"), cbxSex);
    auto *AgesRow = new QWidget(grpDemographics);
    auto *AgesLayout = new QHBoxLayout(AgesRow);
    AgesLayout->setContentsMargins(0, 0, 0, 0);
    cbxAges = new QComboBox(AgesRow);
    cbxAges->setObjectName(QStringLiteral("cbxAges"));
    // The order of the items must match arAll, arOver, arUnder and arBetween, since ShowAgeRange
    // uses those values as the index and AgeRangeChosen compares the index with them.
    cbxAges->addItems(
        {HrText("All ages"), HrText("Over age"), HrText("Under age"), HrText("Between ages")});
    AgesLayout->addWidget(cbxAges);
    auto *AgeBoxes = new QWidget(AgesRow);
    AgeBoxes->setObjectName(QStringLiteral("pnlAges"));
    AgeBoxes->setFixedSize(170, 26);
    spnStartAge = new QSpinBox(AgeBoxes);
    spnStartAge->setObjectName(QStringLiteral("spnStartAge"));
    spnEndAge = new QSpinBox(AgeBoxes);
    spnEndAge->setObjectName(QStringLiteral("spnEndAge"));
    for (QSpinBox *Spin : {spnStartAge, spnEndAge}) {
        // The upper limit has to be set, as a QSpinBox stops at 99 by default and would show an
        // age of 120 as 99. The minimum of 0 keeps the -1 of an open end from being typed.
        Spin->setRange(0, 150);
        Spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        Spin->setGeometry(HrStartLeft, 0, 44, 24);
    }
    HrBindNumber(spnStartAge, dsrMain, QStringLiteral("RULESTARTAGE"), this);
    HrBindNumber(spnEndAge, dsrMain, QStringLiteral("RULEENDAGE"), this);
    lblTo = new QLabel(HrText("to"), AgeBoxes);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    lblTo->setGeometry(HrStartLeft + 48, 4, 14, 18);
    lblYears = new QLabel(HrText("years"), AgeBoxes);
    lblYears->setObjectName(QStringLiteral("lblYears"));
    lblYears->resize(40, 18);
    AgesLayout->addWidget(AgeBoxes);
    AgesLayout->addStretch(1);
    Demographics->addRow(HrText("Ages"), AgesRow);
    // QComboBox emits activated when the user chooses an item, not when code sets the index, so
    // loading a rule does not write its ages.
    connect(cbxAges, qOverload<int>(&QComboBox::activated), this,
            [this](int Index) { Guarded([&] { AgeRangeChosen(Index); }); });
    Middle->addWidget(grpDemographics, 1);

    auto *grpOptions = new QGroupBox(HrText("Options"), Client);
    grpOptions->setObjectName(QStringLiteral("grpOptions"));
    auto *Options = new QGridLayout(grpOptions);
    // Adds one row of the options grid: a caption, a number from 0 to 999 and its unit. Spin and
    // Units are references to the member pointers, so the new controls are stored in the members
    // passed in.
    const auto NumberAndUnits = [&](int Row, const char *Caption, QSpinBox *&Spin,
                                    const char *SpinName, const char *Field,
                                    TKelDBIDComboBox *&Units, const char *UnitsName,
                                    const char *UnitsField, const TZOLTConstListStr &List) {
        Options->addWidget(new QLabel(HrText(Caption), grpOptions), Row, 0);
        Spin = new QSpinBox(grpOptions);
        Spin->setObjectName(QLatin1String(SpinName));
        Spin->setRange(0, 999);
        HrBindNumber(Spin, dsrMain, QLatin1String(Field), this);
        Options->addWidget(Spin, Row, 1);
        Units = new TKelDBIDComboBox(this);
        Units->SetName(QLatin1String(UnitsName));
        Units->setParent(grpOptions);
        HrFillBox(Units, List);
        Units->SetDataSource(dsrMain);
        Units->SetDataField(QLatin1String(UnitsField));
        FieldToControlMapList()->Add(tblMain, QLatin1String(UnitsField), Units);
        Options->addWidget(Units, Row, 2);
    };
    NumberAndUnits(0, "Lead Time for Reminder", spnLeadTime, "spnLeadTime", "RULELEADTIME",
                   cbxLeadTimeUnits, "cbxLeadTimeUnits", "RULELEADTIMEUNITS",
                   *uHealthMaintenanceInclude::HealthMainConsts()->Units);
    NumberAndUnits(1, "Frequency Rule is Due", spnFrequency, "spnFrequency", "RULEFREQUENCY",
                   cbxFrequencyUnits, "cbxFrequencyUnits", "RULEFREQUENCYUNIT",
                   *HealthMainSharedConsts()->FrequencyUnits);
    Middle->addWidget(grpOptions, 1);
    Layout->addLayout(Middle);

    auto *grpGroup = new QGroupBox(HrText("Only Applies To Group"), Client);
    grpGroup->setObjectName(QStringLiteral("grpGroup"));
    auto *GroupLayout = new QVBoxLayout(grpGroup);
    fraGroup = new TGroupSelectDataFrame(this);
    fraGroup->setObjectName(QStringLiteral("fraGroup"));
    fraGroup->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeAll;
    fraGroup->Bind(dsrMain, QStringLiteral("GROUPID"));
    fraGroup->AfterConstruction();
    fraGroup->setParent(grpGroup);
    GroupLayout->addWidget(fraGroup);
    Layout->addWidget(grpGroup);

    auto *grpSource = new QGroupBox(HrText("Source"), Client);
    grpSource->setObjectName(QStringLiteral("grpSource"));
    auto *Source = new QFormLayout(grpSource);
    // Adds one bound text box to the source group. Size must equal the size of the field in the
    // record kind; the control is named after its field, for example edtINTERVENTIONRELEASE.
    const auto SourceEdit = [&](const char *Caption, const char *Field, int Size) {
        auto *Edit = new TDBEdit(this);
        Edit->SetName(QStringLiteral("edt") + QLatin1String(Field));
        Edit->setParent(grpSource);
        Edit->SetDataSource(dsrMain);
        Edit->SetDataField(QLatin1String(Field));
        Edit->setMaxLength(Size);
        FieldToControlMapList()->Add(tblMain, Edit);
        Source->addRow(HrText(Caption), Edit);
    };
    SourceEdit("Bibliographic Citation", "BIBLIOGRAPHICCITATION", 200);
    SourceEdit("Developer of Intervention", "DEVELOPEROFINTERVENTION", 200);
    SourceEdit("Funding Source of Intervention", "FUNDINGSOURCEOFINTERVENTION", 200);
    SourceEdit("Intervention Release", "INTERVENTIONRELEASE", 50);
    auto *dtpRevision = new TKelDBDatePicker(this);
    dtpRevision->setObjectName(QStringLiteral("dtpRevisionDate"));
    dtpRevision->setParent(grpSource);
    dtpRevision->SetDataSource(dsrMain);
    dtpRevision->SetDataField(QStringLiteral("INTERVENTIONREVISIONDATE"));
    Source->addRow(HrText("Revision Date"), dtpRevision);
    Layout->addWidget(grpSource);

    // Made after the age controls because ShowAgeRange uses them. It reports whole-record changes,
    // so opening or reloading a rule brings the range box into line with the stored ages.
    FRecordLink = std::make_unique<THrRecordLink>([this] { Guarded([&] { ShowAgeRange(); }); });
    FRecordLink->SetDataSource(dsrMain);
    // No table is open yet, so the controls are put into their starting state by hand: the range
    // box stands on its first item, "All ages", which hides both age boxes.
    PlaceAgeControls();
    UpdateLinkControls();
}

// The callbacks are cut before anything else is torn down, since a data change during destruction
// would otherwise reach UpdateLinkControls or ShowAgeRange while their controls are going away.
TfrmHealthMaintenanceRuleEditor::~TfrmHealthMaintenanceRuleEditor() {
    dsrLinks->OnDataChange = nullptr;
    FRecordLink.reset();
}

void TfrmHealthMaintenanceRuleEditor::Delete(const TfrmZOLTEditorBaseClass &Self,
                                             const QString &PKValue, bool Verify,
                                             QWidget *AParentForm) {
    DeleteRecord(Self, HealthMaintenanceRuleRecordKind().DataName(false), PKValue, Verify,
                 AParentForm);
}

void TfrmHealthMaintenanceRuleEditor::DoDelete(const TfrmZOLTEditorBaseClass &,
                                               const QString &PKValue) {
    // The service client lives for this one call and needs no open editor or table; the rule's ID
    // is all that is sent.
    THealthMaintenanceSvcClient Client;
    Client.HealthMaintenanceSvc->DeleteHealthMaintenanceRule(PKValue);
}

// The base class makes the new row first, then the flag is written into it. With "F" the rule
// starts as active instead of with an empty flag.
void TfrmHealthMaintenanceRuleEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    tblMain->FieldByName(QStringLiteral("RULEINACTIVE"))->SetAsString(QStringLiteral("F"));
}

void TfrmHealthMaintenanceRuleEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // Closed before its parameter changes, so that Open fetches the links of this rule and none of
    // an earlier one stay. ShowAgeRange and UpdateLinkControls then bring the controls in line
    // with the rows just loaded.
    tblLinks->Close();
    tblLinks->Params().FindParam(HrKey)->SetValue(Variant(PKValue()));
    tblLinks->Open();
    ShowAgeRange();
    UpdateLinkControls();
}

void TfrmHealthMaintenanceRuleEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // A row still being edited is not among the pending changes until it is posted, so a low value
    // just typed in the links grid would be missing from the update. Both tables then go to the
    // server in one call.
    for (TDAMemDataTable *Table : {tblMain, tblLinks})
        if (Table->Editing())
            Table->Post();
    rdaMain->ApplyUpdates({tblMain, tblLinks});
}

// Derives the range from the two ages, where -1 stands for an open end and null reads as 0: 50 and
// -1 is "Over age", -1 and 18 is "Under age", -1 and -1 is "All ages", 50 and 75 is "Between
// ages". Any other pair also falls to "Between ages", the starting value of Range.
void TfrmHealthMaintenanceRuleEditor::ShowAgeRange() {
    // While AgeRangeChosen is writing, the ages are half changed. Going from all ages to "Between
    // ages", the start is cleared first while the end is still -1, which would read as "Over age"
    // and move the box away from the user's choice.
    if (FShowingAges || !tblMain->Active())
        return;
    const int Start = HrAge(*tblMain, "RULESTARTAGE");
    const int End = HrAge(*tblMain, "RULEENDAGE");
    int Range = arBetween;
    if (Start == -1 && End == -1)
        Range = arAll;
    else if (Start >= 0 && End == -1)
        Range = arOver;
    else if (Start == -1 && End >= 0)
        Range = arUnder;
    {
        const QSignalBlocker Quiet(cbxAges);
        cbxAges->setCurrentIndex(Range);
    }
    PlaceAgeControls();
}

// Stores null for 0 and the number otherwise, including the -1 of an open end.
void TfrmHealthMaintenanceRuleEditor::SetAge(const char *Field, int Value) {
    TField *Age = tblMain->FieldByName(QLatin1String(Field));
    if (Value == 0)
        Age->Clear();
    else
        Age->SetAsInteger(Value);
}

// Turns the user's choice into the two stored ages: an open end gets -1, an end still to be typed
// is cleared. For "Under age" the start becomes -1 and the end null. Because null reads as 0,
// ShowAgeRange finds the same range again before an age has been entered.
void TfrmHealthMaintenanceRuleEditor::AgeRangeChosen(int Index) {
    if (!tblMain->Active())
        return;
    FShowingAges = true;
    try {
        if (!tblMain->Editing())
            tblMain->Edit();
        // 0 clears the age for the user to type.
        SetAge("RULESTARTAGE", Index == arAll || Index == arUnder ? -1 : 0);
        SetAge("RULEENDAGE", Index == arAll || Index == arOver ? -1 : 0);
        SetModified(true);
    } catch (...) {
        // The flag has to be lowered on failure too, or ShowAgeRange would return at once for as
        // long as the window lives.
        FShowingAges = false;
        throw;
    }
    FShowingAges = false;
    PlaceAgeControls();
}

// Follows the range box alone and reads no data, so the box must already show the right range when
// this is called.
void TfrmHealthMaintenanceRuleEditor::PlaceAgeControls() {
    const int Range = cbxAges->currentIndex();
    const bool Start = Range == arOver || Range == arBetween;
    const bool End = Range == arUnder || Range == arBetween;
    spnStartAge->setVisible(Start);
    spnEndAge->setVisible(End);
    // With both boxes the end box stands at 64 and "years" at 112. With one box everything moves
    // left: the end box goes to 0 and "years" to 48, right behind the box that is visible.
    const int EndLeft = Start && End ? HrStartLeft + HrEndOffset : HrStartLeft;
    spnEndAge->move(EndLeft, 0);
    lblYears->move(EndLeft + HrYearsOffset, 4);
    lblYears->setVisible(Start || End);
    lblTo->setVisible(Start && End);
}

// Called after every change of the links or the current link. A closed table counts as having no
// links: the hint shows, the count is 0, and Remove and Infobutton are off. Read-only turns off
// adding and removing but not the Infobutton, which changes nothing.
void TfrmHealthMaintenanceRuleEditor::UpdateLinkControls() {
    const bool Links = tblLinks->Active() && !tblLinks->IsEmpty();
    actRemoveLink->setEnabled(Links && !ReadOnly());
    btnAddLink->setEnabled(!ReadOnly());
    lblNoLinks->setVisible(!Links);
    const THealthMainConstsLinks &Types = *HealthMainSharedConsts()->LinkType;
    const QString Type = Links ? HrField(*tblLinks, "LINKTYPE") : QString();
    // These are the three types that ShowInfobutton has a request for; a type added to one of the
    // two places has to be added to the other.
    actInfobutton->setEnabled(Links &&
                              (Type == Types.Diagnosis->ID || Type == Types.Medication->ID ||
                               Type == Types.LabResult->ID));
    lblLinkCount->setText(
        HrText("Number of Links: %1").arg(tblLinks->Active() ? tblLinks->RecordCount() : 0));
}

// Lab results and vitals are both chosen in a read definition manager; the result handler asks
// that window for its item type to tell them apart.
void TfrmHealthMaintenanceRuleEditor::LinkLabResult() {
    uReadDefinitionManager::SelectLabReadDefinition(this, FReceiver.get());
}

void TfrmHealthMaintenanceRuleEditor::LinkMedication() {
    // Cleared explicitly, because the flag would still be set if an allergy selection had ended
    // without a result.
    FSelectingMedAllergy = false;
    uDrugManager::SelectDrug(this, FReceiver.get());
}

void TfrmHealthMaintenanceRuleEditor::LinkMedicationAllergy() {
    // The same drug window serves both kinds of link, so the kind wanted is remembered here until
    // the result arrives.
    FSelectingMedAllergy = true;
    uDrugManager::SelectDrug(this, FReceiver.get());
}

void TfrmHealthMaintenanceRuleEditor::LinkDiagnosis() {
    SelectDiagnosis(this, FReceiver.get());
}

void TfrmHealthMaintenanceRuleEditor::LinkVital() {
    uReadDefinitionManager::SelectVitalReadDefinition(this, FReceiver.get());
}

void TfrmHealthMaintenanceRuleEditor::LinkVaccine() {
    uVaccineManager::SelectVaccine(this, FReceiver.get());
}

// Adds a link unless the rule already has the same one, and returns whether it did. Equal IDs
// clash only within one type: a drug can be linked both as a medication and as an allergy. Name
// goes into the column given by NameField. Needs an open links table.
bool TfrmHealthMaintenanceRuleEditor::AddLink(const QString &LinkType, const QString &StringID,
                                              int IntegerID, const QString &NameField,
                                              const QString &Name) {
    const bool Diagnosis = LinkType == HealthMainSharedConsts()->LinkType->Diagnosis->ID;
    // The search moves the table's current row: on a duplicate it stays on the link already there,
    // which the grid then shows as current.
    for (tblLinks->First(); !tblLinks->Eof(); tblLinks->Next()) {
        if (HrField(*tblLinks, "LINKTYPE") != LinkType)
            continue;
        // A diagnosis is the same by its code ID, anything else by its ID.
        if (Diagnosis ? tblLinks->FieldByName(QStringLiteral("INTEGERID"))->AsInteger() == IntegerID
                      : HrField(*tblLinks, "STRINGID") == StringID)
            return false;
    }
    tblLinks->Append();
    // The key is made on the client, so the row has one before it is sent to the server.
    tblLinks->FieldByName(HrLinkKey)->SetAsString(ZOLTEditorNewStringID());
    tblLinks->FieldByName(HrKey)->SetAsString(PKValue());
    tblLinks->FieldByName(QStringLiteral("LINKTYPE"))->SetAsString(LinkType);
    tblLinks->FieldByName(QStringLiteral("STRINGID"))->SetAsString(StringID);
    if (Diagnosis)
        tblLinks->FieldByName(QStringLiteral("INTEGERID"))->SetAsInteger(IntegerID);
    // OnCalcFields builds the description from this column, so NameField has to be the one it
    // reads for LinkType; otherwise the link would show without its name.
    KelvaAddressBook::SetShownField(*tblLinks, NameField, Variant(Name));
    tblLinks->Post();
    SetModified(true);
    return true;
}

// Receives the choice from whichever manager window was opened and turns it into a link. The
// window's class decides the link type, and code, ID or name are read from the window itself, so
// SearchForm must still be alive. A window of another class adds nothing.
void TfrmHealthMaintenanceRuleEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID,
                                                             bool, TZOLTSearchCancel &) {
    const THealthMainConstsLinks &Types = *HealthMainSharedConsts()->LinkType;
    // An unset or null ID becomes an empty key, which the vaccine and read definition branches
    // take as no choice.
    const QString Key = VarIsClear(ID) || VarIsNull(ID) ? QString() : ID.AsString();
    // A diagnosis is stored with both its code as text, for display and the Infobutton, and its
    // integer ID, by which AddLink finds duplicates.
    if (auto *Diagnoses = dynamic_cast<TfrmDiagnosisManager *>(SearchForm)) {
        if (!Diagnoses->DiagnosisCode().isEmpty())
            AddLink(Types.Diagnosis->ID, Diagnoses->DiagnosisCode(), ID.AsInteger(),
                    QStringLiteral("DIAGNOSISCODENAME"), Diagnoses->DiagnosisCodeName());
    } else if (auto *Vaccines = dynamic_cast<TfrmVaccineManager *>(SearchForm)) {
        if (!Key.isEmpty())
            AddLink(Types.Vaccination->ID, Key, 0, QStringLiteral("VACCINENAME"),
                    Vaccines->VaccineName());
    } else if (auto *Drugs = dynamic_cast<TfrmDrugManager *>(SearchForm)) {
        // Read before the flag is reset on the next statement; the reset makes later drug results
        // count as medications unless an allergy is asked for again.
        const QString Type =
            FSelectingMedAllergy ? Types.MedicationAllergy->ID : Types.Medication->ID;
        FSelectingMedAllergy = false;
        if (!Drugs->DrugID().isEmpty())
            AddLink(Type, Drugs->DrugID(), 0, QStringLiteral("TRADENAME"), Drugs->TradeName());
    } else if (auto *Readings = dynamic_cast<TfrmReadDefinitionManager *>(SearchForm)) {
        // Anything that is not a lab definition is linked as a vital, so a further item type would
        // need its own case here.
        if (!Key.isEmpty())
            AddLink(Readings->ReadDefItemType() == TReadDefItemType::rdLab ? Types.LabResult->ID
                                                                           : Types.Vitals->ID,
                    Key, 0, QStringLiteral("READNAME"), Readings->ReadDefinitionName());
    }
    UpdateLinkControls();
}

void TfrmHealthMaintenanceRuleEditor::RemoveLink() {
    // Checked again although the action is disabled in these cases, since the method can also be
    // called directly.
    if (!tblLinks->Active() || tblLinks->IsEmpty() || ReadOnly())
        return;
    tblLinks->Delete();
    SetModified(true);
    UpdateLinkControls();
}

// Asks the server for information on the current link and shows it in a viewer. The request
// depends on the type because STRINGID holds a diagnosis code, a drug ID or a read definition ID.
// For other types it returns without asking, and for an empty answer no viewer opens.
void TfrmHealthMaintenanceRuleEditor::ShowInfobutton() {
    if (!tblLinks->Active() || tblLinks->IsEmpty())
        return;
    const THealthMainConstsLinks &Types = *HealthMainSharedConsts()->LinkType;
    const QString Type = HrField(*tblLinks, "LINKTYPE");
    const QString ID = HrField(*tblLinks, "STRINGID");
    TPatientEducationSvcClient Client;
    QString XML;
    if (Type == Types.Diagnosis->ID)
        XML = Client.Svc()->GetInfoButtonXMLByDiagnosisCode(ID);
    else if (Type == Types.Medication->ID)
        XML = Client.Svc()->GetInfoButtonXMLByDrugID(ID);
    else if (Type == Types.LabResult->ID)
        XML = Client.Svc()->GetInfoButtonXMLByLabItemReadDefinitionID(ID);
    else
        return;
    if (!XML.isEmpty())
        TfrmInfobuttonViewer::CreateMDISizeableAndOpen(XML, this);
}

// -- the manager

TfrmHealthMaintenanceRuleManager::TfrmHealthMaintenanceRuleManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, HealthMaintenanceRuleRecordKind()) {
    SetHelpContext(1511);
    rowName->SetCaption(HrText("Rule Name"));
    grdSearch->ColumnByFieldName(QStringLiteral("RULENAME"))
        ->SetSortOrder(TDBGridSortOrder::gsoAscending);
}

TfrmHealthMaintenanceRuleManager::~TfrmHealthMaintenanceRuleManager() = default;

QString TfrmHealthMaintenanceRuleManager::NeedDataName(bool Capitalised) {
    return HealthMaintenanceRuleRecordKind().DataName(Capitalised);
}

// Describes the search for the server in a structure and, separately, as a where expression made
// from ExpList. With ShowAll the name and status stay unset, so whatever is typed in the criteria
// rows has no effect on the structure.
void TfrmHealthMaintenanceRuleManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                                  TDAWhereBuilder &WhereBuilder) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<THealthMaintenanceRuleManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    if (!ShowAll) {
        FSearch->SetRuleName(rowName->Text());
        // The position in the status row is cast straight to the server's enumeration, so the
        // choices must stay in the order of its values.
        FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatusIndex(rowActiveStatus)));
    }
    // Passes a plain pointer; the structure is a member so that it outlives this method and lasts
    // until the next search replaces it.
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void uHealthMaintenanceRuleManager::ManageRules(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmHealthMaintenanceRuleManager>(ParentForm);
}

// Has no return value: the chosen rules reach the caller through Receiver, which therefore has to
// stay valid while the manager is open.
void uHealthMaintenanceRuleManager::SelectRules(QWidget *Caller,
                                                IZOLTSearchSelectResult *Receiver) {
    auto *Manager =
        TfrmZOLTForm::CreateSimModal<TfrmHealthMaintenanceRuleManager>(&Application(), nullptr);
    Manager->Select(Caller, Receiver, true, true, nullptr);
}

void uHealthMaintenanceRuleManager::EditRule(const QString &RuleID, QWidget *ParentForm) {
    EditorClassOf<TfrmHealthMaintenanceRuleEditor>().NewOrShowExisting(RuleID, ParentForm);
}
