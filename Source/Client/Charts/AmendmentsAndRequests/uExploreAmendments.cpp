/*
 * Shows one patient's amendments in a grid, with two read-only memos that follow the focused row.
 * Init stores the patient and LoadAmendments reopens an in-memory table through the remote
 * adapter; a delete and a matching change message take the same path. The data source's change
 * event and the end of a successful load refresh the memos and the buttons, which both ask HasRows
 * first because the table may be closed. The form is subscribed to amendment messages from its
 * constructor until FormDestroy or the destructor, whichever runs first. The wrapper at the end
 * passes the chart's patient to the form.
 */
#include "uExploreAmendments.h"
#include "Amendment.Include.Shared.h"
#include "uAmendmentEditor.h"

#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"

#include "uZOLTEditorBase.h"
#include "uZOLTEventDirector.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTUIHelper.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmExploreAmendments, TfrmZOLTDBForm)

namespace {

QString XaText(const char *Source) {
    return QCoreApplication::translate("uExploreAmendments", Source);
}

// Used to subscribe, to unsubscribe and to match incoming messages, so the three stay in step.
const QString XaDataID = QStringLiteral("AMENDMENT");
const QString XaKey = QStringLiteral("AMENDMENTID");

// The grid's columns in display order. The captions are plain literals here and go through XaText
// when the constructor creates the columns. A blank Kind gets no special display.
const struct {
    const char *Caption;
    const char *Field;
    // 'D' a date, 'T' a time, 'S' a status, 'I' an information source.
    char Kind;
} XaColumns[] = {
    {"Request Date", "REQUESTDATE", 'D'},      {"Request Time", "REQUESTTIME", 'T'},
    {"Summary", "AMENDMENTSUMMARY", ' '},      {"Status", "AMENDMENTSTATUS", 'S'},
    {"Accept/Deny Date", "STATUSDATE", 'D'},   {"Accept/Deny Time", "STATUSTIME", 'T'},
    {"Info Source", "INFORMATIONSOURCE", 'I'}, {"Info Date", "INFORMATIONDATE", 'D'},
    {"Info Time", "INFORMATIONTIME", 'T'},
};

// Pairs each stored ID with its name, in list order, so that a column holding a code can show the
// name.
QList<QPair<QString, QString>> XaCaptions(const TZOLTConstItemList &List) {
    QList<QPair<QString, QString>> Captions;
    for (int I = 0; I < List.Count(); ++I)
        Captions.append({List.GetItem(I)->ID(), List.GetItem(I)->Name()});
    return Captions;
}

} // namespace

TfrmExploreAmendments::TfrmExploreAmendments(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(XaText("Amendments"));
    FClient = new TZOLTROSvcClientDataModule(this, QStringLiteral("AmendmentSvc"));
    FAdapter = new TDARemoteDataAdapter(this);
    FAdapter->SetRemoteService(FClient->RemoteSvc());
    tblAmendments = new TDAMemDataTable(this);
    tblAmendments->SetName(QStringLiteral("tblAmendments"));
    tblAmendments->SetLogicalName(QStringLiteral("AmendmentsbyPatientID"));
    tblAmendments->SetRemoteDataAdapter(FAdapter);
    // Fields starting with "PAT" are left out, except PATIENTID: a name such as PATIENTX fails
    // both tests and is skipped, AMENDMENTID passes the first and PATIENTID the second.
    for (const TKelvaRecordKindField &Field : AmendmentRecordKind().EditorFields)
        if (!Field.FieldName.startsWith(QLatin1String("PAT")) ||
            Field.FieldName == QLatin1String("PATIENTID"))
            tblAmendments->FieldDefs().Add(Field.FieldName, Field.DataType, Field.Size);
    // Persistent fields, so that their display formats stay from one opening to the next.
    KelvaAddressBook::PersistFieldDefs(*tblAmendments);
    // LoadAmendments looks this parameter up by name and uses the result unchecked, so it has to
    // exist before the first load. The 0 is replaced there by the current patient's ID.
    tblAmendments->Params().Add(QStringLiteral("PATIENTID"))->SetValue(Variant(0));
    dsrAmendments = new TDataSource(this);
    dsrAmendments->SetDataSet(tblAmendments);
    // The handler uses the actions, the label and the memos, which are created further down, so
    // the table must stay closed until the constructor is done.
    dsrAmendments->OnDataChange = [this](TObject *, TField *) {
        ShowDetails();
        UpdateActions();
    };

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    tbrAmendments = new QToolBar(Client);
    tbrAmendments->setObjectName(QStringLiteral("tbrAmendments"));
    tbrAmendments->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Creates a toolbar action whose click runs through Guarded. With the form as the connection's
    // context, Qt drops the connection when the form is destroyed.
    const auto Add = [this](const char *Name, const char *Caption, std::function<void()> Run) {
        QAction *A = tbrAmendments->addAction(XaText(Caption));
        A->setObjectName(QLatin1String(Name));
        QObject::connect(A, &QAction::triggered, this, [Run = std::move(Run)] { Guarded(Run); });
        return A;
    };
    actAdd = Add("actAdd", "Add", [this] { AddClick(); });
    actEdit = Add("actEdit", "Edit", [this] { EditClick(); });
    actDelete = Add("actDelete", "Delete", [this] { DeleteClick(); });
    actPickColumns = Add("actPickColumns", "Pick Columns", [this] { PickColumnsClick(); });
    Layout->addWidget(tbrAmendments);

    auto *Split = new QSplitter(Qt::Horizontal, Client);
    Layout->addWidget(Split, 1);
    auto *Left = new QWidget(Split);
    auto *LeftLayout = new QVBoxLayout(Left);
    LeftLayout->setContentsMargins(0, 0, 0, 0);
    grdAmendments = new TdxDBGrid(this);
    grdAmendments->setObjectName(QStringLiteral("grdAmendments"));
    grdAmendments->setParent(Left);
    grdAmendments->SetKeyFieldName(XaKey);
    grdAmendments->SetOption(TDBGridOption::gopEditing, false);
    grdAmendments->SetOption(TDBGridOption::gopRowSelect, true);
    grdAmendments->SetOption(TDBGridOption::gopColumnSorting, true);
    // Defaults stands in when there are no globals or they hold no format settings, so the form
    // can be built without them.
    TZOLTFormatSettings Defaults;
    const TZOLTFormatSettings &Format =
        ZOLTGlobals() && ZOLTGlobals()->FormatSettings ? *ZOLTGlobals()->FormatSettings : Defaults;
    // Kind decides the display: REQUESTDATE ('D') gets the date format, REQUESTTIME ('T') the time
    // format, AMENDMENTSTATUS ('S') the status names. The formats are set on the table's fields,
    // not on the columns, so the fields must already exist; one that is missing or is no date
    // field is passed over.
    for (const auto &C : XaColumns) {
        TDBGridColumn *Column = grdAmendments->CreateColumn(QLatin1String(C.Field));
        Column->SetCaption(XaText(C.Caption));
        Column->SetName(QLatin1String(C.Field));
        if (C.Kind == 'S')
            Column->SetValueCaptions(XaCaptions(*AmendmentConsts::Instance()->Status));
        else if (C.Kind == 'I')
            Column->SetValueCaptions(XaCaptions(*AmendmentConsts::Instance()->Source));
        else if (C.Kind == 'D' || C.Kind == 'T')
            if (auto *Date = dynamic_cast<TDateTimeField *>(
                    tblAmendments->FindField(QLatin1String(C.Field))))
                Date->SetDisplayFormat(C.Kind == 'D' ? Format.DateFormat : Format.TimeFormat);
    }
    // Has to follow the loop, which creates this column.
    grdAmendments->ColumnByFieldName(QStringLiteral("AMENDMENTSUMMARY"))->SetWidth(220);
    grdAmendments->SetDataSource(dsrAmendments);
    grdAmendments->OnDblClick = [this](TObject *) {
        if (actEdit->isEnabled())
            EditClick();
    };
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors(grdAmendments);
        } catch (const Exception &) {
            // Without the user's preferences the grid keeps the system's colours.
        }
    }
    LeftLayout->addWidget(grdAmendments, 1);
    // Takes the grid's place when there are no rows; UpdateActions shows one of the two.
    lblNoAmendments =
        new QLabel(XaText("There are no amendments recorded for this patient."), Left);
    lblNoAmendments->setObjectName(QStringLiteral("lblNoAmendments"));
    lblNoAmendments->setAlignment(Qt::AlignCenter);
    LeftLayout->addWidget(lblNoAmendments);
    auto *Right = new QWidget(Split);
    auto *RightLayout = new QVBoxLayout(Right);
    RightLayout->setContentsMargins(0, 0, 0, 0);
    RightLayout->addWidget(new QLabel(XaText("  Amendment Request Details"), Right));
    mmoRequestDetails = new QPlainTextEdit(Right);
    mmoRequestDetails->setObjectName(QStringLiteral("mmoRequestDetails"));
    mmoRequestDetails->setReadOnly(true);
    RightLayout->addWidget(mmoRequestDetails, 1);
    RightLayout->addWidget(new QLabel(XaText("  Information Details"), Right));
    mmoInformationDetails = new QPlainTextEdit(Right);
    mmoInformationDetails->setObjectName(QStringLiteral("mmoInformationDetails"));
    mmoInformationDetails->setReadOnly(true);
    RightLayout->addWidget(mmoInformationDetails, 1);
    // Extra width is shared three parts to the list and one to the details.
    Split->setStretchFactor(0, 3);
    Split->setStretchFactor(1, 1);
    // The flag is set only when a director was there to subscribe to, so that Unsubscribe never
    // removes a subscription this form did not make.
    if (TZOLTEventDirector *Director = ZOLTEventDirector()) {
        Director->AddDataTypeID(XaDataID);
        FSubscribed = true;
    }
    // With no patient and a closed table this starts with Add, Edit and Delete disabled and the
    // label in place of the grid.
    UpdateActions();
}

TfrmExploreAmendments::~TfrmExploreAmendments() {
    Unsubscribe();
}

// Called from both FormDestroy and the destructor; the flag makes the second call do nothing. The
// director is fetched again because it may be gone by now.
void TfrmExploreAmendments::Unsubscribe() {
    if (!FSubscribed)
        return;
    FSubscribed = false;
    if (TZOLTEventDirector *Director = ZOLTEventDirector())
        Director->RemoveDataTypeID(XaDataID);
}

void TfrmExploreAmendments::FormDestroy(TObject *Sender) {
    Unsubscribe();
    TfrmZOLTDBForm::FormDestroy(Sender);
}

// The order matters: IsEmpty is asked only of an open table.
bool TfrmExploreAmendments::HasRows() const {
    return tblAmendments->Active() && !tblAmendments->IsEmpty();
}

void TfrmExploreAmendments::Init(std::int32_t PatientID, const QString &PatientName) {
    FPatientID = PatientID;
    FPatientName = PatientName;
    LoadAmendments();
}

// Fetches the current patient's rows again. FLoads is raised before the table opens, so a failed
// load counts too.
void TfrmExploreAmendments::LoadAmendments() {
    const TZOLTSearchWaitCursor Wait;
    ++FLoads;
    grdAmendments->BeginUpdate();
    try {
        // The parameter is set while the table is closed, so that Open asks for the patient stored
        // last.
        tblAmendments->Close();
        tblAmendments->Params()
            .FindParam(QStringLiteral("PATIENTID"))
            ->SetValue(Variant(FPatientID));
        tblAmendments->Open();
    } catch (...) {
        // The failure path must also end the grid's update, or BeginUpdate would stay unmatched.
        // The buttons are then set for the state the table was left in, and the error goes on to
        // the caller.
        grdAmendments->EndUpdate();
        UpdateActions();
        throw;
    }
    grdAmendments->EndUpdate();
    if (HasRows())
        grdAmendments->GotoFirst();
    // Called directly because GotoFirst is skipped for an empty result, and the memos must not
    // keep the text of the previous patient.
    ShowDetails();
    UpdateActions();
}

// Without a row both memos are emptied and no field is read.
void TfrmExploreAmendments::ShowDetails() {
    const bool Rows = HasRows();
    mmoRequestDetails->setPlainText(
        Rows ? tblAmendments->FieldByName(QStringLiteral("AMENDMENTDETAILS"))->AsString()
             : QString());
    mmoInformationDetails->setPlainText(
        Rows ? tblAmendments->FieldByName(QStringLiteral("INFORMATIONDETAILS"))->AsString()
             : QString());
}

// Add needs a patient, Edit and Delete need a row. For patient 42 without amendments, Add is
// enabled, Edit and Delete are not, and the label replaces the grid. Pick Columns is left as it
// is.
void TfrmExploreAmendments::UpdateActions() {
    const bool Rows = HasRows();
    actAdd->setEnabled(FPatientID > 0);
    actEdit->setEnabled(Rows);
    actDelete->setEnabled(Rows);
    lblNoAmendments->setVisible(!Rows);
    grdAmendments->setVisible(Rows);
}

// Empty when the table is closed or has no rows.
QString TfrmExploreAmendments::FocusedAmendmentID() const {
    return HasRows() ? tblAmendments->FieldByName(XaKey)->AsString() : QString();
}

// The click methods are public and can be called without the action, so Add, Edit and Delete each
// test its state themselves.
void TfrmExploreAmendments::AddClick() {
    if (!actAdd->isEnabled())
        return;
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmAmendmentEditor>(&Application());
    Editor->Add(FPatientID, FPatientName, this);
}

void TfrmExploreAmendments::EditClick() {
    if (actEdit->isEnabled())
        EditorClassOf<TfrmAmendmentEditor>().NewOrShowExisting(FocusedAmendmentID(), this);
}

void TfrmExploreAmendments::DeleteClick() {
    if (!actDelete->isEnabled())
        return;
    // The reload below follows whatever the outcome, unless Delete throws.
    EditorClassOf<TfrmAmendmentEditor>().Delete(FocusedAmendmentID(), true, this);
    // Before the server's announcement comes round.
    LoadAmendments();
}

void TfrmExploreAmendments::PickColumnsClick() {
    grdAmendments->ColumnsCustomizing();
}

// Reloads only for an amendment change related to the patient on show: with patient 42 here, a
// change for patient 7 is ignored. Other kinds of message give a null cast, and a form without a
// patient never loads from here.
void TfrmExploreAmendments::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTDBForm::HandMessageEx(Sender, Msg);
    auto *Change = dynamic_cast<TZOLTDataChangeMessage *>(Msg);
    if (Change && FPatientID > 0 && Change->IsType(XaDataID) &&
        Change->RelatedDataIDList().Contains(QStringLiteral("PATIENT"), FPatientID))
        LoadAmendments();
}

// -- the wrapper

TChartAmendmentsWrapper::TChartAmendmentsWrapper()
    : TChartsTabWrapper(ZOLTGlobals() ? TfrmZOLTForm::Create<TfrmExploreAmendments>(nullptr)
                                      : nullptr) {}

// Null when the wrapper was built without globals. The static cast relies on the constructor,
// which hands the base class a form of exactly this type.
TfrmExploreAmendments *TChartAmendmentsWrapper::Form() const {
    return static_cast<TfrmExploreAmendments *>(FTabForm.data());
}

// Does nothing without a form; otherwise each call loads again, even for the same patient.
void TChartAmendmentsWrapper::SetPatient(const PatientPassRec &Patient) {
    if (Form())
        Form()->Init(Patient.PatientID, Patient.PatientName);
}

// Returns a factory, not an item: each call of it makes a new wrapper, which creates its own form.
TZOLTPlugInFactoryProc uExploreAmendments::CreatePlugInItem() {
    return
        [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TChartAmendmentsWrapper>()); };
}
