/*
 * Builds the criteria windows of the server-made list reports and turns what the user picked into
 * the options record of one server call. The shared base lays out a column of controls, which the
 * list windows fill in their constructors; the graph window at the end has a different base and
 * shows only a label. The request methods read the controls at the time of the call, pass a record
 * to ReportsMainSvc and hand its answer back through FileID. Three windows remember their sort
 * order: the constructor takes the item from Setting, and FormDestroy puts the checked choice into
 * it before the inherited FormDestroy writes and frees the settings.
 */
#include "uListReportOptions.h"

#include "uFeeScheduleDataIncludeShared.h"
#include "uFeeScheduleReportCriteriaFrame.h"
#include "uFramePharmacyMultiSelect.h"
#include "uKelvaConfig.h"
#include "uPatientSelectDataFrames.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTReportCriteriaDateSelect.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTServiceList.h"
#include "uZOLTReportOptionsInclude.h"
#include "uZOLTReportOptionsOptions.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrCore_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DBClient.h"
#include "KelDatePicker.h"
#include "RO/Proxy.h"
#include "UI/Guard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

KV_DEFINE_CLASS(TfrmKelvaListReportOptions, TfrmReportOptionsFastReportServerSideMain)
KV_DEFINE_CLASS(TfrmDiagnosisListOptions, TfrmKelvaListReportOptions)
KV_DEFINE_CLASS(TfrmEmployerListOptions, TfrmKelvaListReportOptions)
KV_DEFINE_CLASS(TfrmInsuranceListOptions, TfrmKelvaListReportOptions)
KV_DEFINE_CLASS(TfrmReferListOptions, TfrmKelvaListReportOptions)
KV_DEFINE_CLASS(TfrmZipcodeListOptions, TfrmKelvaListReportOptions)
KV_DEFINE_CLASS(TfrmPatientChartNumberIndexOptions, TfrmKelvaListReportOptions)
KV_DEFINE_CLASS(TfrmProcedureListOptions, TfrmKelvaListReportOptions)
KV_DEFINE_CLASS(TfrmPharmacyListOptions, TfrmKelvaListReportOptions)
KV_DEFINE_CLASS(TfrmInsuranceGroupListOptions, TfrmKelvaListReportOptions)
KV_DEFINE_CLASS(TfrmPatientsByEmployerOptions, TfrmKelvaListReportOptions)
KV_DEFINE_CLASS(TfrmMeaningfulUseReportOptions, TfrmKelvaListReportOptions)
KV_DEFINE_CLASS(TfrmPatientSexGraphOptions, TfrmReportOptionsTeeChartServerSideMain)

namespace {
// The context name is part of the key under which translations are found, so changing it detaches
// existing translations. Without a match Qt returns the source text itself.
QString LroText(const char *Source) {
    return QCoreApplication::translate("uListReportOptions", Source);
}
} // namespace

// The criteria panel and its layout are complete when this constructor ends, so a descendant can
// call the Add methods from the first line of its own body.
TfrmKelvaListReportOptions::TfrmKelvaListReportOptions(TComponent *AOwner, const QString &Caption,
                                                       int HelpContext, const QString &Permission)
    : TfrmReportOptionsFastReportServerSideMain(AOwner) {
    SetCaption(Caption);
    SetHelpContext(HelpContext);
    ZOLTReportOptionsOptions->SetPermission(Permission);
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 320, 220);
    FCriteria = new QVBoxLayout(Panel);
    FCriteria->setContentsMargins(0, 0, 0, 0);
    // The stretch stays the last item and pushes the controls to the top. That is why the Add
    // methods insert at count() - 1: with only the stretch there, count is 1 and the first control
    // goes to index 0; the next goes to index 1, with the stretch behind it again.
    FCriteria->addStretch(1);
}

TfrmKelvaListReportOptions::~TfrmKelvaListReportOptions() = default;

// A window that asks for no setting never makes a config, and FormDestroy then has nothing to
// write. The class name is taken at the first call, which here comes from the constructor body of
// a final class, when the object already has its final type.
TKelvaConfig &TfrmKelvaListReportOptions::Settings() {
    if (!FSettings)
        FSettings = std::make_unique<TKelvaConfig>(FormClassName(this));
    return *FSettings;
}

namespace {
// The item with its default, then the stored list read over it.
template <class T>
TZOLTDataListItem *ReadListReportSetting(TKelvaConfig &Config, const QString &Item, T Default) {
    // The read takes no item name, so each Setting call reads for the whole config, items added
    // earlier included. A window with several settings should fetch them all before it changes a
    // value.
    TZOLTDataListItem *Result = Config.AddConfigItem(Item, Default);
    Config.ReadConfigFromStorage();
    return Result;
}
} // namespace

TZOLTDataListItem *TfrmKelvaListReportOptions::Setting(const QString &Item, std::int32_t Default) {
    return ReadListReportSetting(Settings(), Item, Default);
}

// A bare string literal as the default would land in this overload, because pointer to bool is a
// standard conversion and beats the one to QString. Text defaults have to be passed as a QString.
TZOLTDataListItem *TfrmKelvaListReportOptions::Setting(const QString &Item, bool Default) {
    return ReadListReportSetting(Settings(), Item, Default);
}

TZOLTDataListItem *TfrmKelvaListReportOptions::Setting(const QString &Item,
                                                       const QString &Default) {
    return ReadListReportSetting(Settings(), Item, Default);
}

// Descendants with settings override this and must store their choice first: after the block below
// the config is gone, and a value set later would not reach storage through it.
void TfrmKelvaListReportOptions::FormDestroy(TObject *Sender) {
    if (FSettings) {
        // The write has to come before the reset, which destroys the config it works on.
        Guarded([this] { FSettings->WriteConfigToStorage(); });
        FSettings.reset();
    }
    TfrmReportOptionsFastReportServerSideMain::FormDestroy(Sender);
}

// The group starts without a parent; inserting it in the column gives it the criteria panel as
// one. It gets its own layout here because AddChoice and AddChoicePanel reach it through
// Group->layout() without a check, so the groups passed to them need one.
QGroupBox *TfrmKelvaListReportOptions::AddGroup(const QString &Caption) {
    auto *Group = new QGroupBox(Caption);
    new QVBoxLayout(Group);
    FCriteria->insertWidget(FCriteria->count() - 1, Group);
    return Group;
}

// Group is the button's parent, and Qt makes radio buttons with the same parent exclude one
// another. Choices in different groups are therefore independent, and checking a second button of
// one group unchecks the first.
QRadioButton *TfrmKelvaListReportOptions::AddChoice(QGroupBox *Group, const QString &Caption,
                                                    bool Checked, int HelpContext) {
    auto *Choice = new QRadioButton(Caption, Group);
    Choice->setChecked(Checked);
    // With 0 the property is left unset rather than set to 0.
    if (HelpContext > 0)
        Choice->setProperty("HelpContext", HelpContext);
    Group->layout()->addWidget(Choice);
    return Choice;
}

QCheckBox *TfrmKelvaListReportOptions::AddCheck(const QString &Caption, bool Checked) {
    auto *Check = new QCheckBox(Caption);
    Check->setChecked(Checked);
    FCriteria->insertWidget(FCriteria->count() - 1, Check);
    return Check;
}

// A control that is also a TControl is told its parent through its own SetParent before it enters
// the layout. For a plain widget the cast gives null and the layout insertion alone does the
// parenting.
void TfrmKelvaListReportOptions::AddCriteria(QWidget *Control) {
    if (auto *AsControl = dynamic_cast<TControl *>(Control))
        AsControl->SetParent(FCriteria->parentWidget());
    FCriteria->insertWidget(FCriteria->count() - 1, Control);
}

// Resizes the panel that holds the column; its position from the constructor stays.
void TfrmKelvaListReportOptions::SetCriteriaSize(int Width, int Height) {
    FCriteria->parentWidget()->resize(Width, Height);
}

// Choice should already have its starting state, since the panel's first visibility is taken from
// it. The panel goes below what the group holds at the time of the call, so choices added later
// would stand under it.
QWidget *TfrmKelvaListReportOptions::AddChoicePanel(QGroupBox *Group, QRadioButton *Choice,
                                                    const QString &Name) {
    auto *Panel = new QWidget(Group);
    Panel->setObjectName(Name);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(16, 0, 0, 0);
    Group->layout()->addWidget(Panel);
    // The toggled signal comes only on a change, so the starting visibility has to be set by hand.
    // Without this line a panel whose choice starts unchecked would show until the user had
    // switched there and back.
    Panel->setVisible(Choice->isChecked());
    connect(Choice, &QRadioButton::toggled, Panel, &QWidget::setVisible);
    return Panel;
}

// The result is always false, so a check can show its message and fail in one statement: return
// Refuse(...).
bool TfrmKelvaListReportOptions::Refuse(QWidget *At, const QString &Message) {
    IssueAtControl(At, LroText("Problem"), Message, TZOLTFormUserNotificationType::untError);
    return false;
}

// -- the members

TfrmDiagnosisListOptions::TfrmDiagnosisListOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, LroText("Diagnosis List Options"), 1212,
                                 QStringLiteral("Diagnosis Code List")) {
    grpSortBy = AddGroup(LroText("Sort By"));
    rbDiagnosisCode = AddChoice(grpSortBy, LroText("Diagnosis Code"), true);
    rbDiagnosisName = AddChoice(grpSortBy, LroText("Diagnosis Name"), false);
}

TfrmDiagnosisListOptions::~TfrmDiagnosisListOptions() = default;

// The record belongs to this method and is lent to the server call as a raw pointer; it is freed
// on return, also when the call throws. The other request methods here work the same way.
void TfrmDiagnosisListOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TDiagnosisListOptions>();
    Options->SetSortBy(rbDiagnosisCode->isChecked()
                           ? TDiagnosisListOptionsSortBy::dlsDiagnosisCode
                           : TDiagnosisListOptionsSortBy::dlsDiagnosisName);
    FileID = ReportsMainSvc->DiagnosisList(Options.get());
}

TfrmEmployerListOptions::TfrmEmployerListOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, LroText("Employer List Options"), 1361,
                                 QStringLiteral("EMPLOYERLIST")) {
    chkActiveOnly = AddCheck(LroText("Show only active employers"), true);
}

TfrmEmployerListOptions::~TfrmEmployerListOptions() = default;

void TfrmEmployerListOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TEmployerListOptions>();
    Options->SetActiveOnly(chkActiveOnly->isChecked());
    FileID = ReportsMainSvc->EmployerList(Options.get());
}

TfrmInsuranceListOptions::TfrmInsuranceListOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, LroText("Insurance List Options"), 1355,
                                 QStringLiteral("INSURANCELIST")) {
    chkIncludeInactive = AddCheck(LroText("Include Inactive Insurance Companies"), false);
}

TfrmInsuranceListOptions::~TfrmInsuranceListOptions() = default;

void TfrmInsuranceListOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TInsuranceListOptions>();
    // The check box asks the opposite of what the record holds: left unchecked, as at the start,
    // it gives ActiveOnly = true, and checked it gives false.
    Options->SetActiveOnly(!chkIncludeInactive->isChecked());
    FileID = ReportsMainSvc->InsuranceList(Options.get());
}

TfrmReferListOptions::TfrmReferListOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, LroText("Refer To / From Provider List"), 1358,
                                 QStringLiteral("Referral Provider List")) {
    chkProviderNumbers =
        AddCheck(LroText("Show referral provider numbers. (NPI always shown)"), false);
}

TfrmReferListOptions::~TfrmReferListOptions() = default;

void TfrmReferListOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TReferListOptions>();
    Options->SetIncludeProviderNumbers(chkProviderNumbers->isChecked());
    FileID = ReportsMainSvc->ReferList(Options.get());
}

TfrmZipcodeListOptions::TfrmZipcodeListOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, LroText("Zipcode List Options"), 1211,
                                 QStringLiteral("ZIPCODELIST")) {
    grpSortBy = AddGroup(LroText("Sort By"));
    rbZipcode = AddChoice(grpSortBy, LroText("Zipcode"), true, 5119);
    rbCityState = AddChoice(grpSortBy, LroText("City, State"), false, 5120);
    rbStateCity = AddChoice(grpSortBy, LroText("State, City"), false, 5121);
    // The stored choice replaces the preselection.
    FSortBy = Setting(QStringLiteral("SortBy"), std::int32_t(1));
    // The stored numbers do not follow the order on screen: Zipcode stands first but is 2. With
    // nothing stored the default 1 selects State, City. A number outside 0 to 2 matches no case
    // and leaves Zipcode checked from above.
    switch (FSortBy->AsInteger()) {
    case 0:
        rbCityState->setChecked(true);
        break;
    case 1:
        rbStateCity->setChecked(true);
        break;
    case 2:
        rbZipcode->setChecked(true);
        break;
    }
}

TfrmZipcodeListOptions::~TfrmZipcodeListOptions() = default;

void TfrmZipcodeListOptions::FormDestroy(TObject *Sender) {
    // These numbers must mirror the switch in the constructor, or the window would reopen with
    // another order than the one it was closed with. For example, State, City checked is stored as
    // 1, and case 1 checks rbStateCity again.
    FSortBy->SetAsInteger(rbCityState->isChecked() ? 0 : rbStateCity->isChecked() ? 1 : 2);
    TfrmKelvaListReportOptions::FormDestroy(Sender);
}

void TfrmZipcodeListOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TZipcodeListOptions>();
    // The record takes the server's own enumeration, chosen from the buttons by name. The stored
    // setting numbers are not cast to it, so either side can be numbered without regard to the
    // other.
    Options->SetSortBy(rbZipcode->isChecked()     ? TZipcodeListSortBy::zsZipcode
                       : rbCityState->isChecked() ? TZipcodeListSortBy::zsCityState
                                                  : TZipcodeListSortBy::zsStateCity);
    FileID = ReportsMainSvc->ZipcodeList(Options.get());
}

TfrmPatientChartNumberIndexOptions::TfrmPatientChartNumberIndexOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, LroText("Patient Chart Number Index Options"), 5343,
                                 QStringLiteral("PATIENTCHARTNUMBERINDEX")) {
    grpSortBy = AddGroup(LroText("Sort By"));
    FSortByPatientName = Setting(QStringLiteral("SortByPatientName"), true);
    // The setting is read before the buttons are made, so they are created in their final state.
    // One flag drives both, which leaves exactly one of them checked.
    const bool ByName = FSortByPatientName->AsBoolean();
    rbPatientName = AddChoice(grpSortBy, LroText("Patient Name"), ByName);
    rbChartNumber = AddChoice(grpSortBy, LroText("Chart Number"), !ByName);
}

TfrmPatientChartNumberIndexOptions::~TfrmPatientChartNumberIndexOptions() = default;

void TfrmPatientChartNumberIndexOptions::FormDestroy(TObject *Sender) {
    // Only the name button is asked, because the two exclude each other: false means chart number.
    FSortByPatientName->SetAsBoolean(rbPatientName->isChecked());
    TfrmKelvaListReportOptions::FormDestroy(Sender);
}

void TfrmPatientChartNumberIndexOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TPatientChartNumberIndexOptions>();
    Options->SetSortBy(rbPatientName->isChecked() ? TPatientChartNumberIndexSortBy::sbPatientName
                                                  : TPatientChartNumberIndexSortBy::sbChartNumber);
    FileID = ReportsMainSvc->PatientChartNumberIndex(Options.get());
}

TfrmProcedureListOptions::TfrmProcedureListOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, LroText("Procedure List Options"), 1207,
                                 QStringLiteral("Procedure Code List")) {
    grpSortBy = AddGroup(LroText("Sort By"));
    FSortProcedureBy = Setting(QStringLiteral("SortProcedureBy"), std::int32_t(0));
    const std::int32_t SortBy = FSortProcedureBy->AsInteger();
    // Code is the fallback as well as the value 0: a stored 7 fails both comparisons and checks
    // this button, while the two below stay unchecked. Some choice is thus preselected whatever
    // storage holds.
    rbProcedureCode =
        AddChoice(grpSortBy, LroText("Procedure Code"), SortBy != 1 && SortBy != 2, 5064);
    rbProcedureName = AddChoice(grpSortBy, LroText("Procedure Name"), SortBy == 1, 5065);
    rbProcedurePrice = AddChoice(grpSortBy, LroText("Procedure Price"), SortBy == 2, 5066);
    // The prices are one schedule's: there is no all row.
    FeeScheduleReportCriteriaFrame = new TFeeScheduleReportCriteriaFrame(this);
    FeeScheduleReportCriteriaFrame->SetName(QStringLiteral("FeeScheduleReportCriteriaFrame"));
    // This is set before AfterConstruction runs, so the frame has it while it finishes its set-up.
    FeeScheduleReportCriteriaFrame->FeeScheduleSelectDataFrame->OptionalInclude =
        TZOLTSelectDataOptionalInclude::oiNoInclude;
    AddCriteria(FeeScheduleReportCriteriaFrame);
    // Called by hand once the frame has its name, its options and its place in the column. The
    // other frames made with new in these windows follow the same order.
    FeeScheduleReportCriteriaFrame->AfterConstruction();
}

TfrmProcedureListOptions::~TfrmProcedureListOptions() = default;

void TfrmProcedureListOptions::FormDestroy(TObject *Sender) {
    // The inverse of the choice made in the constructor: 1 for name, 2 for price and 0 for
    // everything else.
    FSortProcedureBy->SetAsInteger(rbProcedureName->isChecked()    ? 1
                                   : rbProcedurePrice->isChecked() ? 2
                                                                   : 0);
    TfrmKelvaListReportOptions::FormDestroy(Sender);
}

void TfrmProcedureListOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TProcedureListOptions>();
    Options->SetSortBy(rbProcedureName->isChecked()    ? TProcedureListSortBy::psProcedureName
                       : rbProcedurePrice->isChecked() ? TProcedureListSortBy::psProcedurePrice
                                                       : TProcedureListSortBy::psProcedureCode);
    // The frame writes its selection straight into the fee schedule part of the record, so this
    // has to happen before the record is sent.
    FeeScheduleReportCriteriaFrame->FillCriteria(Options->GetFeeSchedule());
    FileID = ReportsMainSvc->ProcedureList(Options.get());
}

TfrmPharmacyListOptions::TfrmPharmacyListOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, LroText("Pharmacy List Options"), 1017,
                                 QStringLiteral("PHARMACYLIST")) {
    fraPharmacyMultiSelect = TZOLTFrame::Create<TfraPharmacyMultiSelect>(this);
    fraPharmacyMultiSelect->SetName(QStringLiteral("fraPharmacyMultiSelect"));
    SetCriteriaSize(420, 260);
    AddCriteria(fraPharmacyMultiSelect);
}

TfrmPharmacyListOptions::~TfrmPharmacyListOptions() = default;

bool TfrmPharmacyListOptions::CheckValidity() {
    // The list is tested before the inherited check, so an empty selection shows only this message
    // and the base check does not run.
    if (fraPharmacyMultiSelect->memList->IsEmpty())
        return Refuse(fraPharmacyMultiSelect,
                      LroText("There are no pharmacies selected.  You must select at least one "
                              "pharmacy."));
    return TfrmKelvaListReportOptions::CheckValidity();
}

void TfrmPharmacyListOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TPharmacyListOptions>();
    TClientDataSet *List = fraPharmacyMultiSelect->memList;
    // Walking the list moves its current row, so the row number is kept first. Controls bound to
    // the list are switched off meanwhile, so that they do not follow the cursor through every
    // row.
    const int At = List->RecNo();
    List->DisableControls();
    for (List->First(); !List->Eof(); List->Next())
        Options->GetPharmacyIDs()->Add(List->FieldByName(QStringLiteral("PharmacyID"))->AsString());
    // The row is put back before the controls are switched on, so they come back on the row the
    // user left. A number of 0 or less names no row, and nothing is restored then.
    if (At > 0)
        List->SetRecNo(At);
    List->EnableControls();
    FileID = ReportsMainSvc->PharmacyList(Options.get());
}

TfrmInsuranceGroupListOptions::TfrmInsuranceGroupListOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, LroText("Insurance Group List Options"), 1203,
                                 QStringLiteral("INSURANCEGROUPLIST"))
    , FInsuranceSvc(std::make_unique<TRORemoteService>()) {
    FInsuranceSvc->SetServiceName(QStringLiteral("InsuranceSvc"));
    // The destructor passes the same service and flag to ZOLTLeaveServiceList, so the two calls
    // have to stay a pair.
    ZOLTJoinServiceList(*FInsuranceSvc, FInsuranceSvcRegistered);
    FAdapter = new TDARemoteDataAdapter(this);
    FAdapter->SetRemoteService(FInsuranceSvc.get());
    // Both the globals and their streamer may be absent; the adapter is then left with the
    // streamer setting it was made with.
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        FAdapter->SetDataStreamer(Globals->DABin2DataStreamer());
    tblInsuranceGroups = new TDAMemDataTable(this);
    tblInsuranceGroups->SetName(QStringLiteral("tblInsuranceGroups"));
    tblInsuranceGroups->SetRemoteDataAdapter(FAdapter);
    tblInsuranceGroups->SetLogicalName(QStringLiteral("InsuranceGroups"));
    tblInsuranceGroups->SetBusinessRulesID(
        QStringLiteral("{19404A06-6111-4E20-AF1C-1CEFE7B64DE3}"));
    // The fields are declared by hand. Their names are repeated in the lookup's key and list field
    // below and in OpenDataSets, so a renamed field has to change in all of these places.
    tblInsuranceGroups->FieldDefs().Add(QStringLiteral("INSURANCEGROUPID"), TFieldType::ftInteger);
    tblInsuranceGroups->FieldDefs().Add(QStringLiteral("INSURANCEGROUPNAME"), TFieldType::ftString,
                                        30);
    dsrInsuranceGroups = new TDataSource(this);
    dsrInsuranceGroups->SetDataSet(tblInsuranceGroups);

    grpInsuranceGroups = AddGroup(LroText("Insurance Groups"));
    rbIncludeAllGroups = AddChoice(grpInsuranceGroups, LroText("Include all groups"), true, 5046);
    rbSelectSpecificGroup =
        AddChoice(grpInsuranceGroups, LroText("Select specific group"), false, 5047);
    // The specific choice starts unchecked, so the lookup is hidden until the user selects it.
    pnlInsuranceGroup = AddChoicePanel(grpInsuranceGroups, rbSelectSpecificGroup,
                                       QStringLiteral("pnlInsuranceGroup"));
    lblInsuranceGroup = new QLabel(LroText("Select Insurance Group"), pnlInsuranceGroup);
    cbxInsuranceGroup = new TZOLTDBLookupComboBox(this);
    cbxInsuranceGroup->SetName(QStringLiteral("cbxInsuranceGroup"));
    cbxInsuranceGroup->SetParent(pnlInsuranceGroup);
    cbxInsuranceGroup->SetKeyField(QStringLiteral("INSURANCEGROUPID"));
    cbxInsuranceGroup->SetListField(QStringLiteral("INSURANCEGROUPNAME"));
    cbxInsuranceGroup->SetListSource(dsrInsuranceGroups);
    lblInsuranceGroup->setBuddy(cbxInsuranceGroup);
    pnlInsuranceGroup->layout()->addWidget(lblInsuranceGroup);
    pnlInsuranceGroup->layout()->addWidget(cbxInsuranceGroup);
}

TfrmInsuranceGroupListOptions::~TfrmInsuranceGroupListOptions() {
    // This body runs before the members are destroyed, so the service still exists while it leaves
    // the list.
    ZOLTLeaveServiceList(*FInsuranceSvc, FInsuranceSvcRegistered);
}

void TfrmInsuranceGroupListOptions::OpenDataSets() {
    TfrmKelvaListReportOptions::OpenDataSets();
    tblInsuranceGroups->Open();
    // Preselecting the first row means that a user who switches to a specific group without
    // touching the lookup gets that first group. With an empty table the key stays as it is.
    if (!tblInsuranceGroups->IsEmpty()) {
        tblInsuranceGroups->First();
        cbxInsuranceGroup->SetKeyValue(
            tblInsuranceGroups->FieldByName(QStringLiteral("INSURANCEGROUPID"))->AsVariant());
    }
}

void TfrmInsuranceGroupListOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TInsuranceGroupListOptions>();
    std::int32_t GroupID = -1;
    if (rbSelectSpecificGroup->isChecked()) {
        const Variant Key = cbxInsuranceGroup->KeyValue();
        // The null and empty tests come first, so the key is read as a number only when it holds
        // something. A key of 12 sends 12; a missing key or 0 keeps -1, which asks for all groups
        // even though the specific choice is checked.
        if (!Key.IsNull() && !Key.IsEmpty() && Key.AsInteger() > 0)
            GroupID = Key.AsInteger();
    }
    Options->SetInsuranceGroupID(GroupID);
    FileID = ReportsMainSvc->InsuranceGroupList(Options.get());
}

TfrmPatientsByEmployerOptions::TfrmPatientsByEmployerOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, LroText("Patients by Employer Options"), 0,
                                 QStringLiteral("PATIENTSBYEMPLOYER")) {
    // This window also names a log entry, using the same key as its permission.
    ZOLTReportOptionsOptions->SetLogEntry(QStringLiteral("PATIENTSBYEMPLOYER"));
    SetCriteriaSize(360, 260);
    grpEmployerOptions = AddGroup(LroText("Employer Options"));
    rbAllEmployers = AddChoice(grpEmployerOptions, LroText("All Employers"), true);
    rbSpecificEmployer = AddChoice(grpEmployerOptions, LroText("Specific Employer"), false);
    pnlEmployer =
        AddChoicePanel(grpEmployerOptions, rbSpecificEmployer, QStringLiteral("pnlEmployer"));
    EmployerSelect = new TEmployerSelectDataFrame(this);
    EmployerSelect->SetName(QStringLiteral("EmployerSelect"));
    EmployerSelect->SetParent(pnlEmployer);
    pnlEmployer->layout()->addWidget(EmployerSelect);
    EmployerSelect->AfterConstruction();
    // A second group keeps the order buttons apart from the employer buttons: choosing an order
    // does not uncheck the employer choice.
    grpPatientOrdering = AddGroup(LroText("Patient Ordering"));
    rbOrderByPatientID = AddChoice(grpPatientOrdering, LroText("Order by Patient ID"), true);
    rbOrderByPatientName = AddChoice(grpPatientOrdering, LroText("Order by Patient Name"), false);
}

TfrmPatientsByEmployerOptions::~TfrmPatientsByEmployerOptions() = default;

bool TfrmPatientsByEmployerOptions::CheckValidity() {
    // The text counts only while the specific choice is checked; with all employers the frame is
    // hidden and a blank name is accepted.
    if (rbSpecificEmployer->isChecked() && EmployerSelect->cbxData->currentText().isEmpty())
        return Refuse(EmployerSelect,
                      LroText("The employer to search by cannot be blank.  Please select an "
                              "employer from the list."));
    return TfrmKelvaListReportOptions::CheckValidity();
}

void TfrmPatientsByEmployerOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TPatientsByEmployerOptions>();
    Options->SetSortBy(rbOrderByPatientName->isChecked() ? TPatientsByEmployerSortBy::esbPatientName
                                                         : TPatientsByEmployerSortBy::esbPatientID);
    // Empty: every employer.
    if (rbSpecificEmployer->isChecked())
        Options->SetEmployerName(EmployerSelect->DataName());
    FileID = ReportsMainSvc->PatientsByEmployer(Options.get());
}

TfrmMeaningfulUseReportOptions::TfrmMeaningfulUseReportOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, LroText("Meaningful Use Report Options"), 1519,
                                 QStringLiteral("MEANINGFULUSE")) {
    DateSelectFrame = new TZOLTCriteriaDateSelect(this);
    DateSelectFrame->SetName(QStringLiteral("DateSelectFrame"));
    SetCriteriaSize(420, 160);
    AddCriteria(DateSelectFrame);
    DateSelectFrame->AfterConstruction();
}

TfrmMeaningfulUseReportOptions::~TfrmMeaningfulUseReportOptions() = default;

// The dates go in through the frame's Values, while GetReportFromServer reads the pickers. The
// server therefore gets what the pickers hold when the report is run, including later changes by
// the user.
void TfrmMeaningfulUseReportOptions::PresetDates(TDateTime StartDate, TDateTime EndDate) {
    DateSelectFrame->Values()->SetStartDate(StartDate);
    DateSelectFrame->Values()->SetEndDate(EndDate);
}

void TfrmMeaningfulUseReportOptions::OpenWithDates(QWidget *ParentForm, TDateTime StartDate,
                                                   TDateTime EndDate) {
    const TfrmZOLTReportOptionsClass Class = ClassOf<TfrmMeaningfulUseReportOptions>();
    // If a window is already open, the method ends here and both dates passed in are dropped, so
    // the dates that user is working with are not overwritten.
    if (Class.BringOpenToFront())
        return;
    // The cast holds because Class was obtained for exactly this type two steps above; the two
    // have to change together.
    auto *Form = static_cast<TfrmMeaningfulUseReportOptions *>(Class.Create());
    // The dates must be in place before Execute runs the window.
    Form->PresetDates(StartDate, EndDate);
    Form->Execute(ParentForm);
}

void TfrmMeaningfulUseReportOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TMeaningfulUseReportOptions>();
    Options->SetStartDate(DateSelectFrame->fdpStartDate->SelectedDate());
    Options->SetEndDate(DateSelectFrame->fdpEndDate->SelectedDate());
    FileID = ReportsMainSvc->MeaningfulUseReport(Options.get());
}

// The base here is the chart one, so the criteria column, the Add methods and the stored settings
// of the list windows are not available.
TfrmPatientSexGraphOptions::TfrmPatientSexGraphOptions(TComponent *AOwner)
    : TfrmReportOptionsTeeChartServerSideMain(AOwner) {
    SetCaption(LroText("Patient Sex Graph"));
    SetHelpContext(5262);
    ZOLTReportOptionsOptions->SetPermission(QStringLiteral("Patient Sex Breakdown"));
    // The set names graph, cancel and help, replacing whatever buttons the options held before.
    ZOLTReportOptionsOptions->SetButtons(ReportOptionsButtons({TZOLTReportOptionsButton::orbGraph,
                                                               TZOLTReportOptionsButton::orbCancel,
                                                               TZOLTReportOptionsButton::orbHelp}));
    lblNoOptions = new QLabel(LroText("There are no options for this graph."), this);
    lblNoOptions->setObjectName(QStringLiteral("lblNoOptions"));
    // With no criteria layout, the label is a direct child of the window and is placed by hand.
    lblNoOptions->move(16, 16);
}

TfrmPatientSexGraphOptions::~TfrmPatientSexGraphOptions() = default;

void TfrmPatientSexGraphOptions::GetGraphFromServer(QString &FileID) {
    // The record is sent as created, since this window has nothing to fill in.
    auto Options = std::make_unique<TPatientSexGraphOptions>();
    FileID = ReportsMainSvc->PatientSexGraph(Options.get());
}
