/*
 * Edits one lab result held in three tables: the result itself, a reading group that ties it to a
 * patient, and the readings of that group. Choosing a lab reloads the list of its tests, and
 * choosing a test rebuilds the readings from that test's items; both steps start from the change
 * event of the main data source. FLoading is raised while code loads or clears data, so that such
 * changes neither question the user nor start that chain. The group's row has to exist before
 * readings are opened, because they are fetched by its key. Saving sends the three tables
 * together, then fills gaps in the lab's own defaults.
 */
#include "uLabResultEditor.h"

#include "uPatientSelectFrame.h"
#include "uZOLTButtonEdit.h"

#include "Lab.Include.Shared.h"
#include "uLabSelectDataFrame.h"
#include "uLabSvcClients.h"
#include "uLabWindowControls.h"
#include "uVaccineRecordKinds.h"

#include "uPracticeSelectDataFrames.h"

#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSelectDataHandler.h"
#include "uZOLTUIHelper.h"

#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"
#include "ZOLTDBTimeEdit.h"

#include "KVSvrCharts_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

KV_DEFINE_CLASS(TfrmLabResultEditor, TfrmKelvaEditorDA)

namespace {

// The context name is the key under which translations are stored, so renaming it would leave the
// texts of this window untranslated.
QString LreText(const char *Source) {
    return QCoreApplication::translate("uLabResultEditor", Source);
}

const QString LreKey = QStringLiteral("LABRESULTDETAILSID");
const QString LreLab = QStringLiteral("LABID");
const QString LreTest = QStringLiteral("LABTESTID");
const QString LreGroupKey = QStringLiteral("READGROUPID");

using FT = TFieldType;

using LabWindows::NewDate;
using LabWindows::NewEdit;
using LabWindows::NewTable;
using LabWindows::NewTime;

// The two lists run in parallel: entry n of Codes is what the field stores and entry n of Captions
// is what the user reads for it.
void FillBox(TKelDBIDComboBox *Box, const TStrings &Codes, const TStrings &Captions) {
    Box->SetItems(&Codes);
    Box->SetShowItems(&Captions);
}

void Write(TDataSet *Data, const char *Field, const Variant &Value) {
    Data->FieldByName(QLatin1String(Field))->SetValue(Value);
}

} // namespace

// The order of steps matters: the tables and data sources come first because BuildControls binds
// controls to them, and the field-to-control map and list filling after it need the controls to
// exist.
TfrmLabResultEditor::TfrmLabResultEditor(TComponent *AOwner)
    : TfrmKelvaEditorDA(AOwner) {
    SetCaption(LreText("Lab Result Editor"));
    svcMain->SetServiceName(QStringLiteral("LabResultSvc"));
    tblMain->SetLogicalName(QStringLiteral("LabResultEditor"));
    const std::tuple<const char *, TFieldType, int> Details[] = {
        {"LABRESULTDETAILSID", FT::ftString, 32},
        {"LABID", FT::ftString, 32},
        {"LABTESTID", FT::ftString, 32},
        {"SPECIMENID", FT::ftString, 50},
        {"ACCESSIONID", FT::ftString, 50},
        {"CLIENTACCOUNTID", FT::ftString, 50},
        {"COLLECTIONDATE", FT::ftDateTime, 0},
        {"COLLECTIONTIME", FT::ftDateTime, 0},
        {"RECEIVEDDATE", FT::ftDateTime, 0},
        {"RECEIVEDTIME", FT::ftDateTime, 0},
        {"SERVICEDATE", FT::ftDateTime, 0},
        {"SERVICETIME", FT::ftDateTime, 0},
        {"REPORTEDDATE", FT::ftDateTime, 0},
        {"REPORTEDTIME", FT::ftDateTime, 0},
        {"DOCTORID", FT::ftInteger, 0},
        {"ORDERRESULTSTATUS", FT::ftString, 1},
        {"ISABNORMAL", FT::ftString, 1},
        {"EDIFILEID", FT::ftString, 32},
        {"RESULTCOMMENTS", FT::ftMemo, 0},
        {"GROUPID", FT::ftString, 32},
        {"ORDERID", FT::ftInteger, 0},
        {"LABSPATIENTID", FT::ftString, 15},
        {"PATIENTLASTNAME", FT::ftString, 25},
        {"PATIENTFIRSTNAME", FT::ftString, 15},
        {"PATIENTMIDDLENAME", FT::ftString, 15},
        {"PATIENTBIRTHDATE", FT::ftDateTime, 0},
        {"PATIENTSEX", FT::ftString, 1},
        {"LABSDOCTORID", FT::ftString, 15},
        {"DOCTORLASTNAME", FT::ftString, 25},
        {"DOCTORFIRSTNAME", FT::ftString, 15},
        {"DOCTORMIDDLENAME", FT::ftString, 15}};
    for (const auto &[Name, Type, Size] : Details) {
        TFieldDef &Def = tblMain->FieldDefs().Add(QLatin1String(Name), Type, Size);
        // Marks the key column, by which an update finds its row; the other columns keep their
        // default flags.
        if (QLatin1String(Name) == LreKey)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    SetKeyField(LreKey);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));

    // Fetched by DETAILID, which holds the key of the lab result. The PATIENTID of the result is
    // kept here and not in the main table.
    tblGroup = NewTable(this, rdaMain, "LabResultEditorCHREADGP",
                        {{"READGROUPID", FT::ftString, 32},
                         {"PATIENTID", FT::ftInteger, 0},
                         {"LASTNAME", FT::ftString, 20},
                         {"FIRSTNAME", FT::ftString, 15},
                         {"MIDDLENAME", FT::ftString, 15},
                         {"GOBYNAME", FT::ftString, 15},
                         {"READGROUPDATE", FT::ftDateTime, 0},
                         {"READGROUPTIME", FT::ftDateTime, 0},
                         {"READGROUPTYPE", FT::ftString, 1},
                         {"USERID", FT::ftInteger, 0},
                         {"OBJMANID", FT::ftString, 32},
                         {"DETAILID", FT::ftString, 32}},
                        {"DETAILID"});
    tblReadings = NewTable(this, rdaMain, "LabResultEditorCHREADVL",
                           {{"READVALUEID", FT::ftString, 32},
                            {"READGROUPID", FT::ftString, 32},
                            {"READDEFINITIONID", FT::ftString, 32},
                            {"READVALUE", FT::ftString, 30},
                            {"READVALUEDATATYPE", FT::ftString, 1},
                            {"UNITTYPE", FT::ftInteger, 0},
                            {"ORDERID", FT::ftInteger, 0},
                            {"REFVALUES", FT::ftString, 30},
                            {"ABNORMAL", FT::ftString, 2},
                            {"COMMENTS", FT::ftMemo, 0},
                            {"UNITTEXT", FT::ftString, 20},
                            {"LABLOCATIONID", FT::ftString, 32},
                            {"READVALUENUM", FT::ftFloat, 0},
                            {"READNAME", FT::ftString, 100}},
                           {"READGROUPID"});
    // ORDERID is copied from the test's items, so the grid lists the readings in the order set for
    // the test, whatever order the rows arrive in.
    tblReadings->SetIndexFieldNames(QStringLiteral("ORDERID"));
    tblLabTests = NewTable(this, rdaMain, "LabTests",
                           {{"LABTOTESTID", FT::ftString, 32},
                            {"LABTESTID", FT::ftString, 32},
                            {"LABTESTNAME", FT::ftString, 100}},
                           {"LABID"});
    // The default readings of one test at one lab, which is why it takes two parameters.
    // BuildReadingsFromLabTest reads it and UpdateLabTestItems writes to it.
    tblLabTestItems = NewTable(this, rdaMain, "LabTestItems",
                               {{"LABID", FT::ftString, 32},
                                {"LABTESTID", FT::ftString, 32},
                                {"READDEFINITIONID", FT::ftString, 32},
                                {"REFVALUES", FT::ftString, 30},
                                {"UNITTEXT", FT::ftString, 20},
                                {"ORDERID", FT::ftInteger, 0},
                                {"READNAME", FT::ftString, 100}},
                               {"LABID", "LABTESTID"}, 3);
    dsrGroup = new TDataSource(this);
    dsrGroup->SetDataSet(tblGroup);
    dsrReadings = new TDataSource(this);
    dsrReadings->SetDataSet(tblReadings);
    // A value that reads as a number is kept as one too, for graphs and flowsheets.
    tblReadings->BeforePost = [](TDataSet *Data) {
        Currency Number;
        TField *Num = Data->FieldByName(QStringLiteral("READVALUENUM"));
        // A typed " 12 " is trimmed and also stored as the number 12, while "Positive" clears the
        // number, so that no earlier number outlives a retyped value.
        if (Currency::TryFromString(
                Data->FieldByName(QStringLiteral("READVALUE"))->AsString().trimmed(), Number))
            Num->SetAsFloat(Number.ToDouble());
        else
            Num->Clear();
    };
    // Rows cleared by DeleteAllReadings do not count here, as it runs with FLoading raised; a
    // deletion by the user does.
    tblReadings->AfterDelete = [this](TDataSet *) {
        if (!FLoading)
            SetModified(true);
    };
    BuildControls();
    // Where the server's complaints about these fields show.
    FieldToControlMapList()->Add(tblMain, LreLab, fraLab);
    FieldToControlMapList()->Add(tblMain, LreTest, cbxLabTest);
    FieldToControlMapList()->Add(tblGroup, QStringLiteral("PATIENTID"), fraPatient->edtPatientID);
    FieldToControlMapList()->Add(tblReadings, QStringLiteral("READVALUE"), grdReadings);
    // Listens to the result's own row, where LABID and LABTESTID live; changes of the group or the
    // readings do not pass through DataChanged.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) { DataChanged(Field); };
    {
        TStringList Codes, Captions;
        LabConsts()->OrderResultStatus.FillList(Codes, Captions);
        FillBox(cbxResultStatus, Codes, Captions);
    }
    // Pairs each code with its caption, so the column can show words while the field keeps the
    // short code.
    if (TDBGridColumn *Abnormal = grdReadings->ColumnByFieldName(QStringLiteral("ABNORMAL"))) {
        std::vector<TDBGridImageItem> Items;
        TStringList Codes, Captions;
        LabConsts()->Abnormal.FillList(Codes, Captions);
        for (int I = 0; I < Codes.Count(); ++I)
            Items.push_back({Variant(Codes[I]), -1, Captions[I]});
        Abnormal->SetImageItems(std::move(Items));
    }
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors(grdReadings);
        } catch (const Exception &) {
            // Without the user's preferences the grid keeps the system's colours.
        }
    }
    resize(900, 680);
}

// Both handlers capture this editor. They are detached here because the table and the data source
// can outlast this body, and a late event would reach members already destroyed.
TfrmLabResultEditor::~TfrmLabResultEditor() {
    tblReadings->AfterDelete = nullptr;
    dsrMain->OnDataChange = nullptr;
}

void TfrmLabResultEditor::BuildControls() {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Top = new QHBoxLayout;
    Top->addWidget(new QLabel(LreText("Lab"), Client));
    fraLab = TZOLTSelectDataFrame::CreateBound<TLabSelectDataFrame>(this, dsrMain, LreLab);
    fraLab->setObjectName(QStringLiteral("fraLab"));
    // A lab that is the only one on offer is not picked by itself; a change of lab clears the test
    // and deletes the readings.
    fraLab->AutoSelectIfOne = false;
    Top->addWidget(fraLab, 1);
    Layout->addLayout(Top);

    grpInformation = new QGroupBox(LreText("Lab Result Information"), Client);
    grpInformation->setObjectName(QStringLiteral("grpInformation"));
    auto *Info = new QGridLayout(grpInformation);
    // Lays out a date and its time as two rows of caption and control. Moment(2, 0, ...) puts the
    // date's caption at row 2, column 0 and its picker in column 1, with the time below in row 3.
    // The control pointers come in by reference, so the call also sets the members.
    const auto Moment = [&](int Row, int Column, const char *DateCaption, TKelDBDatePicker *&Date,
                            const char *DateField, const char *TimeCaption, TZOLTDBTimeEdit *&Time,
                            const char *TimeField, TDataSource *Source) {
        Date = NewDate(this, Source, DateField);
        Time = NewTime(this, Source, TimeField);
        Info->addWidget(new QLabel(LreText(DateCaption), grpInformation), Row, Column);
        Info->addWidget(Date, Row, Column + 1);
        Info->addWidget(new QLabel(LreText(TimeCaption), grpInformation), Row + 1, Column);
        Info->addWidget(Time, Row + 1, Column + 1);
    };
    Moment(0, 0, "Service Date", dtpServiceDate, "SERVICEDATE", "Service Time", edtServiceTime,
           "SERVICETIME", dsrMain);
    Moment(0, 2, "Reported Date", dtpReportedDate, "REPORTEDDATE", "Reported Time", edtReportedTime,
           "REPORTEDTIME", dsrMain);
    Moment(2, 0, "Collection Date", dtpCollectionDate, "COLLECTIONDATE", "Collection Time",
           edtCollectionTime, "COLLECTIONTIME", dsrMain);
    Moment(2, 2, "Received Date", dtpReceivedDate, "RECEIVEDDATE", "Received Time", edtReceivedTime,
           "RECEIVEDTIME", dsrMain);
    // The moment of reading belongs to the group's row, so this pair is bound to dsrGroup where
    // the four before it use dsrMain.
    Moment(4, 0, "Read Group Date", dtpReadGroupDate, "READGROUPDATE", "Read Group Time",
           edtReadGroupTime, "READGROUPTIME", dsrGroup);
    edtSpecimenID = NewEdit(this, dsrMain, "SPECIMENID");
    edtAccessionID = NewEdit(this, dsrMain, "ACCESSIONID");
    edtClientAccountID = NewEdit(this, dsrMain, "CLIENTACCOUNTID");
    Info->addWidget(new QLabel(LreText("Specimen ID"), grpInformation), 4, 2);
    Info->addWidget(edtSpecimenID, 4, 3);
    Info->addWidget(new QLabel(LreText("Accession ID"), grpInformation), 5, 2);
    Info->addWidget(edtAccessionID, 5, 3);
    Info->addWidget(new QLabel(LreText("Client Account ID"), grpInformation), 6, 2);
    Info->addWidget(edtClientAccountID, 6, 3);
    fraDoctor = TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(
        this, dsrMain, QStringLiteral("DOCTORID"));
    fraDoctor->setObjectName(QStringLiteral("fraDoctor"));
    Info->addWidget(new QLabel(LreText("Doctor"), grpInformation), 6, 0);
    Info->addWidget(fraDoctor, 6, 1);
    // Given no data source: OpenDatasets fills it from the group's row, NewRecord clears it, and
    // PatientSelectionChanged stores a choice.
    fraPatient = new TPatientSelectFrame(this);
    fraPatient->setParent(grpInformation);
    Info->addWidget(new QLabel(LreText("Patient"), grpInformation), 7, 0);
    Info->addWidget(fraPatient, 7, 1);
    cbxResultStatus = new TKelDBIDComboBox(this);
    cbxResultStatus->SetName(QStringLiteral("cbxResultStatus"));
    cbxResultStatus->SetDataSource(dsrMain);
    cbxResultStatus->SetDataField(QStringLiteral("ORDERRESULTSTATUS"));
    VaccineWindows::WriteWhenChosen(cbxResultStatus);
    Info->addWidget(new QLabel(LreText("Result Status"), grpInformation), 7, 2);
    Info->addWidget(cbxResultStatus, 7, 3);
    chkAbnormal = new QCheckBox(LreText("Result is Abnormal"), grpInformation);
    chkAbnormal->setObjectName(QStringLiteral("chkAbnormal"));
    VaccineWindows::BindFlagCheck(chkAbnormal, dsrMain, QStringLiteral("ISABNORMAL"));
    Info->addWidget(chkAbnormal, 8, 1);
    Info->setColumnStretch(1, 1);
    Info->setColumnStretch(3, 1);
    Layout->addWidget(grpInformation);

    grpResults = new QGroupBox(LreText("Results"), Client);
    grpResults->setObjectName(QStringLiteral("grpResults"));
    auto *Results = new QVBoxLayout(grpResults);
    auto *TestRow = new QHBoxLayout;
    TestRow->addWidget(new QLabel(LreText("Lab Test"), grpResults));
    cbxLabTest = new TKelDBIDComboBox(this);
    cbxLabTest->SetName(QStringLiteral("cbxLabTest"));
    cbxLabTest->SetDataSource(dsrMain);
    cbxLabTest->SetDataField(LreTest);
    VaccineWindows::WriteWhenChosen(cbxLabTest);
    TestRow->addWidget(cbxLabTest, 1);
    Results->addLayout(TestRow);
    grdReadings = new TdxDBGrid(this);
    grdReadings->SetName(QStringLiteral("grdReadings"));
    grdReadings->setParent(grpResults);
    grdReadings->SetKeyFieldName(QStringLiteral("READVALUEID"));
    grdReadings->SetDataSource(dsrReadings);
    grdReadings->SetOption(TDBGridOption::gopEditing, true);
    grdReadings->SetOption(TDBGridOption::gopTabThrough, true);
    grdReadings->SetOption(TDBGridOption::gopCanDelete, true);
    // Rows cannot be added in the grid, since a reading needs a key, a group and a definition,
    // which BuildReadingsFromLabTest fills in.
    grdReadings->SetOption(TDBGridOption::gopCanInsert, false);
    const struct {
        const char *Field, *Caption;
        int Width;
    } Columns[] = {{"READNAME", "Reading", 190},          {"READVALUE", "Value", 90},
                   {"REFVALUES", "Reference Range", 120}, {"UNITTEXT", "Units", 80},
                   {"ABNORMAL", "Abnormal", 110},         {"COMMENTS", "Comments", 220}};
    for (const auto &Column : Columns) {
        TDBGridColumn *C = grdReadings->CreateColumn(QLatin1String(Column.Field));
        C->SetCaption(LreText(Column.Caption));
        C->SetWidth(Column.Width);
    }
    // Columns are reached by their position in the list above, 0 being READNAME and 4 ABNORMAL, so
    // a change of that order has to be repeated in these calls.
    TDBGridColumn *Reading = grdReadings->Columns(0);
    Reading->SetReadOnly(true);
    Reading->SetColor(clBtnFace);
    grdReadings->Columns(4)->SetKind(TDBGridColumnKind::gckImage);
    // The flag is chosen from the readings' menu, by its description.
    grdReadings->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdReadings, &QWidget::customContextMenuRequested, this, [this](QPoint At) {
        Guarded([&] {
            if (ReadOnly() || !tblReadings->Active() || tblReadings->IsEmpty())
                return;
            QMenu Menu(this);
            QMenu *Flags = Menu.addMenu(LreText("Abnormal"));
            TStringList Codes, Captions;
            LabConsts()->Abnormal.FillList(Codes, Captions);
            // Carries an empty string as its code, which the handler below turns into a null field
            // instead of storing an empty flag.
            Flags->addAction(LreText("(none)"))->setData(QString());
            for (int I = 0; I < Codes.Count(); ++I)
                Flags->addAction(Captions[I])->setData(Codes[I]);
            // For a scroll area Qt reports the point relative to the viewport, hence the mapping
            // through it. A menu closed without a choice returns null and leaves the reading as it
            // was.
            if (QAction *Chosen = Menu.exec(grdReadings->viewport()->mapToGlobal(At))) {
                if (!tblReadings->Editing())
                    tblReadings->Edit();
                const QString Code = Chosen->data().toString();
                TField *Field = tblReadings->FieldByName(QStringLiteral("ABNORMAL"));
                if (Code.isEmpty())
                    Field->Clear();
                else
                    Field->SetAsString(Code);
                // Posted at once, so the flag does not wait for the user to leave the row;
                // BeforePost also works out the numeric value again.
                tblReadings->Post();
                SetModified(true);
            }
        });
    });
    // A reading goes only when the user says so.
    tblReadings->BeforeDelete = [this](TDataSet *) {
        // DeleteAllReadings raises FLoading, so clearing a whole set of readings does not ask
        // about each row.
        if (FLoading)
            return;
        // An answer other than Yes raises EAbort, the silent exception, before the row is removed.
        // AfterDelete is then not reached and the result is not marked as modified.
        if (KelMsgBox(LreText("Confirm"), LreText("Question"),
                      LreText("Are you sure you want to delete this reading?"), QString(),
                      QString(), TZOLTMessageBoxKind::fkConfirmation,
                      TZOLTMessageBoxButtons::fbYesNo, 0, 0, false) != TZOLTMessageBoxResult::frYes)
            throw EAbort(QString());
    };
    Results->addWidget(grdReadings, 1);
    // A child of the grid that sits in no layout, so it floats over the rows at the fixed place
    // given below; UpdateHint shows and hides it.
    lblNoTest = new QLabel(LreText("A lab test must be selected before values can be created."),
                           grdReadings);
    lblNoTest->setObjectName(QStringLiteral("lblNoTest"));
    lblNoTest->setWordWrap(true);
    lblNoTest->setGeometry(12, 40, 420, 40);
    Layout->addWidget(grpResults, 1);
}

// -- class functions

void TfrmLabResultEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                 bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, LreText("lab result"), PKValue, Verify, AParentForm);
}

// Deletes on the server by key, through a client that lives for this one call; the tables of an
// open editor are not touched.
void TfrmLabResultEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    TLabResultSvcClient Client;
    Client.Svc()->DeleteLabResult(PKValue);
}

// The same ID registers the class at the end of the unit, so the two have to change together.
QString TfrmLabResultEditor::NeedDataID() {
    return QStringLiteral("LABRESULT");
}

QString TfrmLabResultEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? LreText("Lab Result") : LreText("lab result");
}

QString TfrmLabResultEditor::NeedTableName() {
    return QStringLiteral("CHLABRESULTDETAILS");
}

// Reads a field of the result without raising: a closed table and a missing field both give an
// empty string, so callers need to test for nothing else.
QString TfrmLabResultEditor::FieldText(const char *Name) const {
    TField *Field = tblMain->Active() ? tblMain->FindField(QLatin1String(Name)) : nullptr;
    return Field ? Field->AsString() : QString();
}

// -- opening

void TfrmLabResultEditor::NewRecord() {
    // Stays raised for the whole method, so the defaults written below are not taken for choices
    // by the user. The scope guard lowers it again even when a call throws.
    FLoading = true;
    const auto Loaded = qScopeGuard([this] { FLoading = false; });
    TfrmKelvaEditorDA::NewRecord();
    // The clock is read once and then split. Two separate reads around midnight could join the old
    // day to a time just after 00:00, almost a full day off.
    const TDateTime Moment = Now();
    const TDateTime Day = DateOf(Moment), Time = TimeOf(Moment);
    for (const char *Field : {"COLLECTIONDATE", "RECEIVEDDATE", "SERVICEDATE", "REPORTEDDATE"})
        Write(tblMain, Field, Variant(Day));
    for (const char *Field : {"COLLECTIONTIME", "RECEIVEDTIME", "SERVICETIME", "REPORTEDTIME"})
        Write(tblMain, Field, Variant(Time));
    Write(tblMain, "GROUPID", Variant(NeedNewStringID()));
    Write(tblMain, "ORDERRESULTSTATUS", Variant(LabConsts()->OrderResultStatus.Final->ID));
    Write(tblMain, "ISABNORMAL", Variant(QStringLiteral("F")));
    // The group's row is made right away, because readings are fetched by its key and
    // PatientSelectionChanged has to have a row to write to. The base call must come first, as
    // DETAILID takes the key of the new result.
    tblGroup->Append();
    Write(tblGroup, "READGROUPID", Variant(NeedNewStringID()));
    Write(tblGroup, "DETAILID", Variant(PKValue()));
    Write(tblGroup, "READGROUPDATE", Variant(Day));
    Write(tblGroup, "READGROUPTIME", Variant(Time));
    Write(tblGroup, "USERID", Variant(VaccineWindows::LoggedInUserID()));
    Write(tblGroup, "READGROUPTYPE", Variant(QStringLiteral("L")));
    tblGroup->Post();
    fraPatient->Clear();
    // The group's key is brand new, so no readings are stored under it; the call is there to leave
    // an open table that rows can be appended to.
    OpenReadings();
    // Both remembered IDs start empty like the new row, so the first lab or test the user picks
    // counts as a change.
    FLastLabID.clear();
    FLastTestID.clear();
    RefreshLabTests();
    UpdateHint();
}

void TfrmLabResultEditor::OpenDatasets() {
    FLoading = true;
    const auto Loaded = qScopeGuard([this] { FLoading = false; });
    TfrmKelvaEditorDA::OpenDatasets();
    tblGroup->Close();
    // Set between Close and Open, because the parameter takes effect when the table is fetched.
    // The base call above has already loaded the result this key belongs to.
    tblGroup->Params().FindParam(QStringLiteral("DETAILID"))->SetValue(Variant(PKValue()));
    tblGroup->Open();
    if (!tblGroup->IsEmpty()) {
        const auto Name = [this](const char *Field) {
            return tblGroup->FieldByName(QLatin1String(Field))->AsString();
        };
        fraPatient->SetIDandName(tblGroup->FieldByName(QStringLiteral("PATIENTID"))->AsInteger(),
                                 Name("FIRSTNAME"), Name("MIDDLENAME"), Name("LASTNAME"),
                                 Name("GOBYNAME"));
    }
    OpenReadings();
    // The lab already on the result still shows when it is no longer active.
    fraLab->OptionalInclude = TZOLTSelectDataOptionalInclude::oiNoInclude;
    fraLab->AlwaysLoadID = FieldText("LABID");
    // Remembers the lab and test the record came with. A later change event that brings the same
    // IDs is then ignored, and the stored readings are not deleted or rebuilt.
    FLastLabID = FieldText("LABID");
    FLastTestID = FieldText("LABTESTID");
    RefreshLabTests();
    UpdateHint();
}

void TfrmLabResultEditor::OpenReadings() {
    // Fetches the readings of the group now in tblGroup, so that table has to be open and loaded
    // before this is called. A result without a group row passes an empty key.
    tblReadings->Close();
    tblReadings->Params()
        .FindParam(LreGroupKey)
        ->SetValue(Variant(tblGroup->IsEmpty() ? QString()
                                               : tblGroup->FieldByName(LreGroupKey)->AsString()));
    tblReadings->Open();
}

void TfrmLabResultEditor::PatientSelectionChanged(std::int32_t PatientID) {
    // There is no row to hold the patient until the group has been loaded or made, so an earlier
    // call changes nothing.
    if (!tblGroup->Active() || tblGroup->IsEmpty())
        return;
    if (!tblGroup->Editing())
        tblGroup->Edit();
    tblGroup->FieldByName(QStringLiteral("PATIENTID"))->SetAsInteger(PatientID);
    // The row is posted here, but it reaches the server with the other two tables in SaveChanges.
    tblGroup->Post();
    SetModified(true);
}

// -- the lab and its tests

void TfrmLabResultEditor::RefreshLabTests() {
    // Loads the tests offered by the lab on the result. Without a lab nothing is fetched, and the
    // box is disabled; it is also disabled when the editor is read-only.
    const QString Lab = FieldText("LABID");
    TStringList Codes, Captions;
    cbxLabTest->setEnabled(!Lab.isEmpty() && !ReadOnly());
    if (!Lab.isEmpty()) {
        tblLabTests->Close();
        tblLabTests->Params().FindParam(LreLab)->SetValue(Variant(Lab));
        tblLabTests->Open();
        for (tblLabTests->First(); !tblLabTests->Eof(); tblLabTests->Next()) {
            Codes.Add(tblLabTests->FieldByName(LreTest)->AsString());
            Captions.Add(tblLabTests->FieldByName(QStringLiteral("LABTESTNAME"))->AsString());
        }
    }
    // Also reached without a lab: the empty lists then remove the tests of the lab chosen before.
    FillBox(cbxLabTest, Codes, Captions);
}

void TfrmLabResultEditor::DeleteAllReadings() {
    // Keeps BeforeDelete from asking and AfterDelete from marking the result as modified, so
    // callers mark it themselves where they need to. The earlier value of FLoading comes back on
    // leaving, also after an exception.
    const QScopedValueRollback<bool> Quiet(FLoading, true);
    // A row still being edited is posted first, so no half-typed reading is pending when the rows
    // go.
    if (tblReadings->Editing())
        tblReadings->Post();
    // Starts from the first row on each pass. Delete already moves to the following row, so a loop
    // that also called Next would step over every second reading.
    while (!tblReadings->IsEmpty()) {
        tblReadings->First();
        tblReadings->Delete();
    }
}

void TfrmLabResultEditor::BuildReadingsFromLabTest() {
    // Replaces the readings with one row for each item of the chosen test at the chosen lab. A
    // test with three items leaves three rows with name, range, units and order filled in and the
    // value still to be typed.
    tblLabTestItems->Close();
    tblLabTestItems->Params().FindParam(LreLab)->SetValue(Variant(FieldText("LABID")));
    tblLabTestItems->Params().FindParam(LreTest)->SetValue(Variant(FieldText("LABTESTID")));
    // Opened before anything is deleted: if this throws, the readings already there are kept.
    tblLabTestItems->Open();
    const QString Group = tblGroup->FieldByName(LreGroupKey)->AsString();
    tblReadings->DisableControls();
    {
        // The inner block ends the guard before First below is called, so the grid is live again
        // when the cursor moves to the top row. An exception in the loop also switches the
        // controls back on.
        const auto Enable = qScopeGuard([this] { tblReadings->EnableControls(); });
        DeleteAllReadings();
        for (tblLabTestItems->First(); !tblLabTestItems->Eof(); tblLabTestItems->Next()) {
            tblReadings->Append();
            Write(tblReadings, "READVALUEID", Variant(NeedNewStringID()));
            Write(tblReadings, "READGROUPID", Variant(Group));
            // These columns have the same names in both tables, so one name serves for reading and
            // writing. READVALUE is not among them because an item holds no value.
            for (const char *Field :
                 {"READDEFINITIONID", "READNAME", "ORDERID", "REFVALUES", "UNITTEXT"})
                Write(tblReadings, Field,
                      tblLabTestItems->FieldByName(QLatin1String(Field))->Value());
            tblReadings->Post();
        }
    }
    tblReadings->First();
    SetModified(true);
    UpdateHint();
}

void TfrmLabResultEditor::UpdateHint() {
    // The hint is shown as long as no test is set, be it that the table is closed or that the
    // field is missing, null or empty.
    const TField *Test = tblMain->Active() ? tblMain->FindField(LreTest) : nullptr;
    lblNoTest->setVisible(!Test || Test->IsNull() || Test->AsString().isEmpty());
}

void TfrmLabResultEditor::DataChanged(TField *Field) {
    // A null field reports a move or reload of the row and not an edit of one value, so there is
    // nothing to react to.
    if (!Field || FLoading)
        return;
    const QString Name = Field->FieldName().toUpper();
    // The event can come again without a new value, so the ID is compared with the last one seen.
    // Going from lab A to lab B clears the test, deletes A's readings and offers B's tests; a
    // second event with B does nothing.
    if (Name == LreLab && Field->AsString() != FLastLabID) {
        FLastLabID = Field->AsString();
        {
            // Clearing the test raises a change event of its own. With FLoading up that inner call
            // returns at once, and FLastTestID is brought into line by hand.
            const QScopedValueRollback<bool> Quiet(FLoading, true);
            tblMain->FieldByName(LreTest)->Clear();
            FLastTestID.clear();
        }
        DeleteAllReadings();
        SetModified(true);
        RefreshLabTests();
        UpdateHint();
    } else if (Name == LreTest && Field->AsString() != FLastTestID) {
        // Remembered before the readings are touched, so a repeated event for the same test does
        // not rebuild them and lose the typed values.
        FLastTestID = Field->AsString();
        if (FLastTestID.isEmpty()) {
            // With no test there is nothing to build from, so the rows go and the hint comes back.
            DeleteAllReadings();
            UpdateHint();
        } else {
            BuildReadingsFromLabTest();
        }
    }
}

// -- saving

void TfrmLabResultEditor::UpdateLabTestItems() {
    // Copies units and reference ranges typed into the readings back to the items of this test at
    // this lab. Both IDs are needed, as together they select the items.
    if (!tblReadings->Active() || FieldText("LABID").isEmpty() || FieldText("LABTESTID").isEmpty())
        return;
    // The loop below moves the cursor that the grid shares. The guard goes back to the user's row,
    // if it still exists, before the controls are switched on, so the grid does not show the walk.
    TBookmark Mark = tblReadings->GetBookmark();
    tblReadings->DisableControls();
    const auto Restore = qScopeGuard([&] {
        if (tblReadings->BookmarkValid(Mark))
            tblReadings->GotoBookmark(Mark);
        tblReadings->EnableControls();
    });
    // Fetched again, so that a missing default is judged by what is stored now and not by the copy
    // read when the test was chosen.
    tblLabTestItems->Close();
    tblLabTestItems->Params().FindParam(LreLab)->SetValue(Variant(FieldText("LABID")));
    tblLabTestItems->Params().FindParam(LreTest)->SetValue(Variant(FieldText("LABTESTID")));
    tblLabTestItems->Open();
    bool Changed = false;
    for (tblReadings->First(); !tblReadings->Eof(); tblReadings->Next()) {
        // A reading whose definition is no longer among the test's items has no item to fill and
        // is passed over.
        if (!tblLabTestItems->Locate(
                QStringLiteral("READDEFINITIONID"),
                tblReadings->FieldByName(QStringLiteral("READDEFINITIONID"))->Value()))
            continue;
        // Only a default the lab's item lacks: one keyed result must not change what every
        // later result of the lab is measured against.
        for (const char *Name : {"UNITTEXT", "REFVALUES"}) {
            TField *Item = tblLabTestItems->FieldByName(QLatin1String(Name));
            const QString Typed =
                tblReadings->FieldByName(QLatin1String(Name))->AsString().trimmed();
            // An item without units takes "mg/dL" from the reading, while one that already has
            // "mmol/L" keeps it, and a blank reading gives nothing. When two readings share a
            // definition the first one wins, since the item is filled by the time the second is
            // reached.
            if (!Item->AsString().trimmed().isEmpty() || Typed.isEmpty())
                continue;
            tblLabTestItems->Edit();
            Item->SetAsString(Typed);
            tblLabTestItems->Post();
            Changed = true;
        }
    }
    // Nothing is sent when no item was filled, which is the case once the defaults are complete.
    if (Changed)
        rdaMain->ApplyUpdates({tblLabTestItems});
}

void TfrmLabResultEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // An edit still open in a row is not part of the table's changes yet, so it is posted before
    // the update is sent.
    for (TDAMemDataTable *Table : {tblMain, tblGroup, tblReadings})
        if (Table->Editing())
            Table->Post();
    // Listed from parent to child: the group refers to the result by DETAILID and the readings to
    // the group by READGROUPID.
    rdaMain->ApplyUpdates({tblMain, tblGroup, tblReadings});
    // Changes still held in a table were not accepted. The lab's items are then left alone, so
    // that no default comes from a result that was not stored.
    for (TDAMemDataTable *Table : {tblMain, tblGroup, tblReadings})
        if (Table->GetDelta()->Count() > 0)
            return;
    // The result is stored: its readings may now give the lab's items what they lack.
    UpdateLabTestItems();
}

namespace {
// The constructor of this constant does the registering when the module is loaded, so no other
// code has to mention it for the editor to be found by its data ID.
const TZOLTEditorRegistrar LabResultEditorRegistrar(QStringLiteral("LABRESULT"),
                                                    EditorClassOf<TfrmLabResultEditor>());
} // namespace
