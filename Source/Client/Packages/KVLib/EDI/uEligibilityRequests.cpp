/*
 * Lets users create insurance eligibility requests, search them and open the report on a response.
 * One record kind, built in EligibilityRequestRecordKind, describes the fields, tables and
 * service; the editor, the manager and the registrars at the end all start from it. In the editor
 * the chosen patient decides which policies can be picked, so a change of patient reloads that
 * list. The manager turns its criteria rows into a typed search object rather than a where clause,
 * and works out names and status for each row it gets back. An empty response ID means a request
 * is still pending, and this one value drives both the status column and the report button.
 */
#include "uEligibilityRequests.h"

#include "uEligibilityResponseReport.h"
#include "uKelvaRecordKind.h"
#include "uPatientManager.h"
#include "uPracticeSelectDataFrames.h"
#include "uReferenceNavigatorItems.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTEditorBase.h"
#include "uZOLTLib.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSearchInclude.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "KelDBDatePicker.h"

#include "UI/DBGrid.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QToolBar>
#include <QUuid>

#include "uZOLTDBLookupComboBox.h"

KV_DEFINE_CLASS(TEligibilitySvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TEDITransSvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TfrmEligibilityRequestEditor, TfrmKelvaRecordKindEditor)
KV_DEFINE_CLASS(TfrmEligibilityManager, TfrmKelvaRecordKindManager)

namespace {

QString EligText(const char *Source) {
    return QCoreApplication::translate("uEligibilityRequests", Source);
}

const QString EligDataID = QStringLiteral("ELIGREQ");
const QString EligStatusAll = QStringLiteral("All");
const QString EligStatusPending = QStringLiteral("Pending");
const QString EligStatusCompleted = QStringLiteral("Completed");

// Gives an empty string for a null dataset and for a field that does not exist, so callers can
// read optional name parts without checking first.
QString EligValue(const TDataSet *Data, const char *Name) {
    TField *Field = Data ? Data->FindField(QLatin1String(Name)) : nullptr;
    return Field ? Field->AsString() : QString();
}

} // namespace

const TKelvaRecordKind &EligibilityRequestRecordKind() {
    // Built once, on the first call, and then shared by reference. The lambda lets the object be
    // filled step by step and still be const.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = EligDataID;
        K.DisplayName = EligText("Eligibility Request");
        K.ServiceName = QStringLiteral("EligibilitySvc");
        K.KeyField = QStringLiteral("ELIGIBILITYREQUESTID");
        K.KeyType = TKelvaRecordKeyType::rkkString;
        K.EditorCaption = EligText("Eligibility Request");
        K.EditorTable = QStringLiteral("EligibilityRequestEditor");
        K.DatabaseTable = QStringLiteral("EligReq");
        // The third value is the length and is given only for strings; integer and date fields
        // pass 0.
        K.EditorFields = {{QStringLiteral("ELIGIBILITYREQUESTID"), F::ftString, 32, {}},
                          {QStringLiteral("UNIQUEREQUESTID"), F::ftInteger, 0, {}},
                          {QStringLiteral("PATIENTID"), F::ftInteger, 0, {}},
                          {QStringLiteral("DOCTORID"), F::ftInteger, 0, {}},
                          {QStringLiteral("PATIENTINSURANCELINKID"), F::ftInteger, 0, {}},
                          {QStringLiteral("SERVICEDATE"), F::ftDateTime, 0, {}},
                          {QStringLiteral("REQUESTDATE"), F::ftDateTime, 0, {}},
                          {QStringLiteral("USERID"), F::ftInteger, 0, {}}};
        K.ManagerCaption = EligText("Eligibility Manager");
        K.ManagerTable = QStringLiteral("EligibilityManager");
        for (const char *Name : {"ELIGIBILITYREQUESTID", "ELIGIBILITYRESPONSEID"})
            K.ManagerFields.push_back({QLatin1String(Name), F::ftString, 32, {}});
        for (const char *Name :
             {"UNIQUEREQUESTID", "PATIENTID", "DOCTORID", "PATIENTINSURANCELINKID"})
            K.ManagerFields.push_back({QLatin1String(Name), F::ftInteger, 0, {}});
        for (const char *Name : {"SERVICEDATE", "REQUESTDATE"})
            K.ManagerFields.push_back({QLatin1String(Name), F::ftDateTime, 0, {}});
        // The server delivers names in parts. The manager joins them into PATIENTFULLNAME and
        // DOCTORFULLNAME in its OnCalcFields handler, which looks the parts up by these names.
        const std::pair<const char *, int> Names[] = {
            {"PATIENTLASTNAME", 20},  {"PATIENTFIRSTNAME", 15}, {"PATIENTMIDDLENAME", 15},
            {"PATIENTGOBYNAME", 15},  {"DOCTORNAMEPREFIX", 10}, {"DOCTORFIRSTNAME", 15},
            {"DOCTORMIDDLENAME", 15}, {"DOCTORLASTNAME", 20},   {"DOCTORNAMESUFFIX", 10},
            {"DOCTORNAMEALIAS", 15},  {"INSURANCENAME", 50}};
        for (const auto &[Name, Size] : Names)
            K.ManagerFields.push_back({QLatin1String(Name), F::ftString, Size, {}});
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

// The service name repeats ServiceName of the record kind; the two have to stay equal for this
// client and the forms to talk to the same service.
TEligibilitySvcClient::TEligibilitySvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("EligibilitySvc")) {}
TEligibilitySvcClient::~TEligibilitySvcClient() = default;
TInterfacePtr<IEligibilitySvc> TEligibilitySvcClient::EligibilitySvc() const {
    return Svc<IEligibilitySvc>();
}

TEDITransSvcClient::TEDITransSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("EDITransSvc")) {}
TEDITransSvcClient::~TEDITransSvcClient() = default;
TInterfacePtr<IEDITransSvc> TEDITransSvcClient::EDITransSvc() const {
    return Svc<IEDITransSvc>();
}

// -- the request editor

TfrmEligibilityRequestEditor::TfrmEligibilityRequestEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, EligibilityRequestRecordKind(), false) {
    SetClientWidth(480);
    SetClientHeight(250);
    tblPolicies = new TDAMemDataTable(this);
    tblPolicies->SetName(QStringLiteral("tblPolicies"));
    // Shares the main table's remote adapter but loads under its own logical name, so the policies
    // can be reopened for another patient without touching the request record.
    tblPolicies->SetRemoteDataAdapter(rdaMain);
    tblPolicies->SetLogicalName(QStringLiteral("EligibilityRequestEditorPatIns"));
    const std::pair<const char *, TFieldType> PolicyFields[] = {
        {"PATIENTINSURANCELINKID", TFieldType::ftInteger},
        {"STARTDATE", TFieldType::ftDateTime},
        {"ENDDATE", TFieldType::ftDateTime},
        {"INSURANCENAME", TFieldType::ftString},
        {"ORDERID", TFieldType::ftInteger},
        {"POLICYDESCRIPTION", TFieldType::ftString}};
    // Length by type and name: dates and integers get 0, INSURANCENAME 50 and the other string,
    // POLICYDESCRIPTION, 150. The comparison is by text because Name is a plain character pointer.
    for (const auto &[Name, Type] : PolicyFields)
        tblPolicies->FieldDefs().Add(QLatin1String(Name), Type,
                                     Type != TFieldType::ftString          ? 0
                                     : qstrcmp(Name, "INSURANCENAME") == 0 ? 50
                                                                           : 150);
    // Added without a value; OpenPolicies fills it before it opens the table.
    tblPolicies->Params().Add(QStringLiteral("PATIENTID"));
    dsrPolicies = new TDataSource(this);
    dsrPolicies->SetDataSet(tblPolicies);

    auto *Group = new QGroupBox(EligText("Patient"), this);
    Group->setGeometry(8, 8, 464, 52);
    fraPatient = new TPatientSelectFrame(this);
    fraPatient->setParent(Group);
    fraPatient->setGeometry(8, 18, 448, 26);
    fraPatient->AfterConstruction();

    const auto Label = [this](const QString &Text, int Top, QWidget *Buddy) {
        // The label sits 3 pixels below Top to line up with the text in the control: Top 70 puts
        // the policy label at 73.
        auto *L = new QLabel(Text, this);
        L->setGeometry(12, Top + 3, 170, 17);
        L->setBuddy(Buddy);
    };
    cbxPolicy = new TZOLTDBLookupComboBox(this);
    cbxPolicy->setObjectName(QStringLiteral("cbxPolicy"));
    cbxPolicy->setParent(this);
    cbxPolicy->setGeometry(188, 70, 284, 22);
    // Two sources meet in this box. The list source offers the patient's policies; the data
    // source, set below, is the request, whose PATIENTINSURANCELINKID takes the key of the chosen
    // policy.
    cbxPolicy->SetListSource(dsrPolicies);
    cbxPolicy->SetKeyField(QStringLiteral("PATIENTINSURANCELINKID"));
    cbxPolicy->SetListField(QStringLiteral("POLICYDESCRIPTION"));
    cbxPolicy->SetDataSource(dsrMain);
    cbxPolicy->SetDataField(QStringLiteral("PATIENTINSURANCELINKID"));
    Label(EligText("Insurance policy to check"), 70, cbxPolicy);

    fraProvider = TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(
        this, dsrMain, QStringLiteral("DOCTORID"));
    fraProvider->SetParent(this);
    fraProvider->setGeometry(188, 102, 284, 24);
    Label(EligText("Provider"), 104, fraProvider);

    dtpServiceDate = new TKelDBDatePicker(this);
    dtpServiceDate->setObjectName(QStringLiteral("dtpServiceDate"));
    dtpServiceDate->setParent(this);
    dtpServiceDate->setGeometry(188, 136, 140, 22);
    dtpServiceDate->SetDataSource(dsrMain);
    dtpServiceDate->SetDataField(QStringLiteral("SERVICEDATE"));
    dtpServiceDate->SetAbleToClear(false);
    Label(EligText("Service Date to Check"), 136, dtpServiceDate);

    FieldToControlMapList()->Add(tblMain, dtpServiceDate);
    // The patient frame is not bound to a data source here, unlike the other controls.
    // OpenDatasets carries the field to the frame and PatientSelectionChanged carries a choice
    // back to the field.
    FieldToControlMapList()->Add(tblMain, QStringLiteral("PATIENTID"), fraPatient->edtPatientID);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("PATIENTINSURANCELINKID"), cbxPolicy);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("DOCTORID"), fraProvider);
}

TfrmEligibilityRequestEditor::~TfrmEligibilityRequestEditor() = default;

void TfrmEligibilityRequestEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    // Runs after the base class has made the new record, as there is no row to write to before.
    // REQUESTDATE keeps the time of day while SERVICEDATE is the bare date: at 14:30 the first
    // holds 14:30 and the second midnight.
    tblMain->FieldByName(QStringLiteral("REQUESTDATE"))->SetAsDateTime(Now());
    tblMain->FieldByName(QStringLiteral("SERVICEDATE"))->SetAsDateTime(Date());
    fraPatient->Clear();
    // Otherwise the policies of the patient shown before would still be offered on the new,
    // patientless request.
    tblPolicies->Close();
}

// For a stored request, brings the patient frame and the policy list in line with the record.
// Without a positive patient ID both are left untouched.
void TfrmEligibilityRequestEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    const std::int32_t Patient = tblMain->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
    if (Patient > 0) {
        fraPatient->SetIDandName(Patient, QString());
        OpenPolicies(Patient);
    }
}

// Loads the policies of one patient; both the opening of a record and a new choice of patient come
// through here.
void TfrmEligibilityRequestEditor::OpenPolicies(std::int32_t PatientID) {
    // The parameter takes effect when the table opens, so an open table has to be closed first or
    // it would keep the old patient's rows.
    tblPolicies->Close();
    tblPolicies->Params().FindParam(QStringLiteral("PATIENTID"))->SetValue(Variant(PatientID));
    tblPolicies->Open();
    // Comes last, so that the box reads the new rows and not the closed table.
    cbxPolicy->ListChanged();
}

// Writes the chosen patient into the request, then reloads the policies and marks the editor as
// modified, even when the same patient was chosen again.
void TfrmEligibilityRequestEditor::PatientSelectionChanged(std::int32_t PatientID) {
    {
        tblMain->DisableControls();
        // The guard turns the controls on again when the block ends, also after an exception. The
        // block ends before OpenPolicies, so the bound controls already follow the record when the
        // policy list is reloaded.
        const auto Resume = qScopeGuard([this] { tblMain->EnableControls(); });
        // Fields can be written only while the record is being edited; a record already in that
        // state must not be switched again.
        if (!tblMain->Editing())
            tblMain->Edit();
        // With patient 12 and policy 40 on the request, choosing patient 15 clears the policy and
        // stores 15. Choosing 12 again changes neither field, so policy 40 stays.
        TField *Patient = tblMain->FieldByName(QStringLiteral("PATIENTID"));
        // Another patient's policy cannot stay chosen.
        if (Patient->IsNull() || Patient->AsInteger() != PatientID) {
            tblMain->FieldByName(QStringLiteral("PATIENTINSURANCELINKID"))->Clear();
            Patient->SetAsInteger(PatientID);
        }
    }
    OpenPolicies(PatientID);
    SetModified(true);
}

// -- the manager

TfrmEligibilityManager::TfrmEligibilityManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, EligibilityRequestRecordKind()) {
    SetCaption(EligibilityRequestRecordKind().ManagerCaption);
    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(QStringLiteral("  Standard Criteria"));
    rowStartDate = insSearch->AddRow<TInspectorDateRow>(catStandard);
    rowStartDate->SetCaption(EligText("Start Date"));
    rowEndDate = insSearch->AddRow<TInspectorDateRow>(catStandard);
    rowEndDate->SetCaption(EligText("End Date"));
    rowStatus = insSearch->AddRow<TInspectorPickRow>(catStandard);
    rowStatus->SetCaption(EligText("Status"));
    rowStatus->SetDropDownListStyle(true);
    // BuildWhere compares the row's text with these same constants, so the items and the
    // comparison must change together.
    rowStatus->SetItems({EligStatusAll, EligStatusPending, EligStatusCompleted});
    rowPatient = insSearch->AddRow<TInspectorButtonRow>(catStandard);
    rowPatient->SetCaption(EligText("Patient"));
    // Typing is blocked because the search uses FPatientID, not this text; a typed name would not
    // match the ID behind it.
    rowPatient->SetReadOnly(true);
    // The form passes itself as the receiver, so the chosen patient arrives in
    // ZOLTSearchSelectResult.
    rowPatient->OnButtonClick = [this](TObject *) { SelectPatient(this, this); };
    itmAnyPatient = new QAction(EligText("< Any >"), this);
    itmAnyPatient->setObjectName(QStringLiteral("itmAnyPatient"));
    itmAnyPatient->setToolTip(EligText("Any patient"));
    barSearch->addAction(itmAnyPatient);
    connect(itmAnyPatient, &QAction::triggered, this,
            [this] { Guarded([this] { SetPatientCriterion(-1, QString()); }); });

    itmViewResponse = new QAction(EligText("View Response Report"), this);
    itmViewResponse->setObjectName(QStringLiteral("itmViewResponse"));
    barManage->addSeparator();
    barManage->addAction(itmViewResponse);
    connect(itmViewResponse, &QAction::triggered, this,
            [this] { Guarded([this] { ViewResponseReport(); }); });

    // The names and the status are made here from the row's parts.
    const std::pair<const char *, int> Calculated[] = {
        {"PATIENTFULLNAME", 200}, {"DOCTORFULLNAME", 200}, {"KEYFIELD", 32}, {"REQUESTSTATUS", 20}};
    // Creates a field for each fetched column, with its provider flags, next to the calculated
    // ones. The loop runs over a copy of the definitions, so it does not depend on what AddField
    // does to the table's own.
    const TFieldDefs Defs = dtSearch->FieldDefs();
    for (const TFieldDef &Def : Defs)
        dtSearch->AddField(Def.Name, Def.DataType, Def.Size)->SetProviderFlags(Def.ProviderFlags);
    for (const auto &[Name, Size] : Calculated)
        dtSearch->AddField(QLatin1String(Name), TFieldType::ftString, Size,
                           TFieldKind::fkCalculated);
    dtSearch->OnCalcFields = [](TDataSet *Data) {
        const auto V = [Data](const char *Name) { return EligValue(Data, Name); };
        // A fresh value of 32 hexadecimal digits, matching the field's size of 32. It is made anew
        // each time the row is calculated, so it must not be stored or used to find a row again;
        // KeyField below names the request ID for that.
        Data->FieldByName(QStringLiteral("KEYFIELD"))
            ->SetAsString(QUuid::createUuid().toString(QUuid::Id128).toUpper());
        TField *Doctor = Data->FieldByName(QStringLiteral("DOCTORFULLNAME"));
        // A blank first name counts as no doctor: the provider stays null and no name is built
        // from the other parts.
        if (V("DOCTORFIRSTNAME").trimmed().isEmpty())
            Doctor->Clear();
        else
            Doctor->SetAsString(ZOLTLib::BuildName(V("DOCTORFIRSTNAME"), V("DOCTORMIDDLENAME"),
                                                   V("DOCTORLASTNAME"), V("DOCTORNAMEALIAS")));
        Data->FieldByName(QStringLiteral("PATIENTFULLNAME"))
            ->SetAsString(ZOLTLib::BuildName(V("PATIENTFIRSTNAME"), V("PATIENTMIDDLENAME"),
                                             V("PATIENTLASTNAME"), V("PATIENTGOBYNAME")));
        // The status is not delivered by the server but follows from the response ID: null gives
        // Pending, anything else Completed.
        Data->FieldByName(QStringLiteral("REQUESTSTATUS"))
            ->SetAsString(Data->FieldByName(QStringLiteral("ELIGIBILITYRESPONSEID"))->IsNull()
                              ? EligStatusPending
                              : EligStatusCompleted);
    };
    grdSearch->ClearColumns();
    const std::pair<const char *, const char *> Columns[] = {
        {"PATIENTID", "Patient ID"},     {"PATIENTFULLNAME", "Patient Name"},
        {"DOCTORFULLNAME", "Provider"},  {"INSURANCENAME", "Insurance Name"},
        {"REQUESTDATE", "Request Date"}, {"REQUESTSTATUS", "Status"}};
    for (const auto &[Field, Caption] : Columns)
        grdSearch->CreateColumn(QLatin1String(Field))->SetCaption(EligText(Caption));
    KeyField = QStringLiteral("ELIGIBILITYREQUESTID");
    // Needs the rows created above, and gives the first search its starting criteria.
    ClearParams();
}

TfrmEligibilityManager::~TfrmEligibilityManager() = default;

// Goes back to the starting criteria: requests from today to today, with any status and for any
// patient.
void TfrmEligibilityManager::ClearParams() {
    rowStartDate->SetDate(Date());
    rowEndDate->SetDate(Date());
    rowStatus->SetText(EligStatusAll);
    SetPatientCriterion(-1, QString());
    insSearch->SetFocusedRow(rowStartDate);
}

// The only place that sets FPatientID, so the ID and the text shown change together. Each ID of 0
// or less becomes -1: an ID of 0 with a name is stored as -1 and shown as "< Any >", and the name
// is dropped.
void TfrmEligibilityManager::SetPatientCriterion(std::int32_t PatientID, const QString &Name) {
    FPatientID = PatientID > 0 ? PatientID : -1;
    rowPatient->SetText(FPatientID > 0 ? Name : EligText("< Any >"));
}

void TfrmEligibilityManager::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                    TZOLTSearchCancel &) {
    QString Name;
    // The answer carries only the ID, so the name is read from the current row of the search
    // window while it is still there. If the window is of another kind or has no row, the name
    // stays empty but the ID is used all the same.
    if (auto *Manager = dynamic_cast<TfrmZOLTSearchExBase *>(SearchForm))
        if (TDataSet *Data = Manager->DataSource ? Manager->DataSource->DataSet() : nullptr;
            Data && Data->Active() && !Data->IsEmpty())
            Name = ZOLTLib::BuildName(EligValue(Data, "FirstName"), EligValue(Data, "MiddleName"),
                                      EligValue(Data, "LastName"), EligValue(Data, "GoByName"));
    SetPatientCriterion(ID.AsInteger(), Name);
}

void TfrmEligibilityManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                        TDAWhereBuilder &WhereBuilder) {
    // Held in a member because UseSearchCall gets a bare pointer, which has to stay valid after
    // this method returns. The next search replaces the object.
    FSearch = std::make_unique<TEligibilityManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    // When all requests are asked for, the criteria are not filled in at all and only the ShowAll
    // flag is set.
    if (!ShowAll) {
        FSearch->SetPatientID(FPatientID);
        const QString Status = rowStatus->Text();
        // Any text other than the two named states, including an empty one, searches for all
        // states.
        FSearch->SetRequestStatus(
            Status == EligStatusPending     ? TEligibilityManagerSearchRequestStatus::emrsPending
            : Status == EligStatusCompleted ? TEligibilityManagerSearchRequestStatus::emrsCompleted
                                            : TEligibilityManagerSearchRequestStatus::emrsAll);
        const auto DateOf = [](const TInspectorDateRow *Row) {
            auto Value = new TZOLTDateNullable;
            // An empty date row is sent as an explicit null, and its date is not read.
            Value->SetIsNull(Row->IsNull());
            if (!Row->IsNull())
                Value->SetValue(Row->Date());
            return Value;
        };
        FSearch->SetStartDate(DateOf(rowStartDate));
        FSearch->SetEndDate(DateOf(rowEndDate));
    }
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    // No criterion is added to ExpList here; they travel in FSearch, and the expression is built
    // from the list just as it came in.
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmEligibilityManager::UpdateFormInfo(bool Requery) {
    // The base class goes first, so that what it does to the Edit and Delete buttons cannot undo
    // the two lines that follow.
    TfrmKelvaRecordKindManager::UpdateFormInfo(Requery);
    itmEdit->setEnabled(false);
    itmDelete->setEnabled(false);
    // This method runs repeatedly, so the handler is set only while the dataset has none; one that
    // is already there is kept. It makes the report button follow the current row.
    if (TDataSet *Data = DataSet(); Data && !Data->AfterScroll)
        Data->AfterScroll = [this](TDataSet *) {
            Guarded([this] { itmViewResponse->setEnabled(!EligibilityResponseID().isEmpty()); });
        };
    // Covers the row that is current right now, for which no scroll event may come.
    itmViewResponse->setEnabled(!EligibilityResponseID().isEmpty());
}

// Requests are never edited or deleted; in manage mode a double click or a key does nothing.
void TfrmEligibilityManager::Edit() {}
void TfrmEligibilityManager::Delete() {}

// Reads a field of the current row as text, and gives an empty string when there is no dataset, it
// is closed or it holds no rows. The accessors below rely on this and make no checks of their own.
QString TfrmEligibilityManager::Current(const char *Field) const {
    TDataSet *Data = DataSet();
    if (!Data || !Data->Active() || Data->IsEmpty())
        return QString();
    return EligValue(Data, Field);
}

QString TfrmEligibilityManager::EligibilityResponseID() const {
    return Current("ELIGIBILITYRESPONSEID");
}

std::int32_t TfrmEligibilityManager::PatientID() const {
    // Without a current row the text is empty, and toInt makes 0 of it.
    return Current("PATIENTID").toInt();
}

QString TfrmEligibilityManager::PatientName() const {
    return Current("PATIENTFULLNAME");
}

TDateTime TfrmEligibilityManager::RequestDate() const {
    TDataSet *Data = DataSet();
    // Repeats the checks of Current instead of calling it, because the date is wanted as a date
    // and not as text; without a row the result is a default TDateTime.
    if (!Data || !Data->Active() || Data->IsEmpty())
        return TDateTime();
    return Data->FieldByName(QStringLiteral("REQUESTDATE"))->AsDateTime();
}

void TfrmEligibilityManager::ViewResponseReport() {
    const QString Response = EligibilityResponseID();
    // Empty both for a pending request and when no row is current. The check also covers calls
    // that do not come through the button, which is disabled in those cases.
    if (Response.isEmpty())
        return;
    TfrmEligibilityResponseReportOptions::OpenWithID(this, Response, PatientID(), PatientName(),
                                                     RequestDate());
}

void ManageEligibilityMDI(QWidget *ParentForm) {
    // Opens the manager for browsing, whereas SelectEligibilityResponse below opens the same form
    // to hand a choice back to its caller.
    ManageSearchExMDI<TfrmEligibilityManager>(ParentForm);
}

bool SelectEligibilityResponse(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf,
                               IZOLTSearchCheckValidity *CheckIntf) {
    auto *Form = TfrmZOLTForm::CreateSimModal<TfrmEligibilityManager>(&Application(), nullptr);
    return Form->Select(ParentForm, ResultIntf, false, false, CheckIntf);
}

namespace {

// Objects of one file are constructed from top to bottom, so EligDataID and the status texts exist
// before these registrars use them. Moving the registrars above those constants would register
// empty IDs.
const TKelvaRecordKindRegistrar EligibilityKindRegistrar(EligibilityRequestRecordKind());
const TZOLTEditorRegistrar
    EligibilityEditorRegistrar(EligDataID, EditorClassOf<TfrmEligibilityRequestEditor>());
const TZOLTManagerRegistrar EligibilityManagerRegistrar(EligDataID,
                                                        SearchExClassOf<TfrmEligibilityManager>());

// Adds the manager to the quick navigation under the same data ID; the opener has no calling form,
// so it passes null as the parent.
const TZOLTPlugInRegistrar EligibilityItems([] {
    AddReferenceNavigatorItem({"BEEC8A2F9DAB46CC9F6233F3D19BC066", "", "Eligibility Manager", 0,
                               EligDataID, "", ZOLTPlugInItemTypes::QuickNav},
                              ReferenceNavigatorOpener([] { ManageEligibilityMDI(nullptr); }));
});

} // namespace
