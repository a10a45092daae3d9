/*
 * Shows a patient's lab or radiology orders in a grid and opens the matching editor for them. One
 * window class does the work, and a TExploreOrdersKind record supplies what differs: service,
 * table, key, columns, texts and editor calls. A chart-explorer wrapper creates the window, and
 * its SetPatient leads to Init, which sets the patient and has Refresh read the rows. Later change
 * messages for the same patient lead back to Refresh. The grid's layout is read from the user's
 * settings when the window is built and written back when it is destroyed.
 */
#include "uExploreOrders.h"

#include "LabOrder.Editor.h"
#include "uLabOrderManager.h"
#include "uRadiologyOrderEditor.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDataList.h"
#include "uZOLTEditorBase.h"
#include "uZOLTEventDirector.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTLib.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTTreeListLib.h"
#include "uZOLTUIHelper.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>
#include <vector>

KV_DEFINE_CLASS(TfrmExploreOrders, TfrmZOLTDBForm)
KV_DEFINE_CLASS(TfrmExploreLabOrders, TfrmExploreOrders)
KV_DEFINE_CLASS(TfrmRadiologyOrders, TfrmExploreOrders)

struct TExploreOrdersKind {
    // The texts are untranslated literals; XoText translates them where they are used, so the
    // static records do not depend on the language at the time they are built.
    const char *Caption;
    const char *Header;
    const char *Service;
    const char *Table;
    // The field that identifies a row: the grid's key, and the value CurrentOrderID hands to Edit.
    const char *Key;
    // The data call's operation with the patient as its "PatientID"; none: the table's rows by
    // its parameter PATIENTID.
    const char *Operation;
    const char *EmptyText;
    // Registered with the event director under this name and compared with the type of incoming
    // change messages. The constructor, destructor and HandMessageEx must all use the same string,
    // or refreshes stop coming.
    const char *DataType;
    const char *LogText;
    // Defined on the table before it is first opened; a column's field is expected to be among
    // them.
    std::vector<TKelvaRecordKindField> Fields;
    // The columns in order (field, caption, shown, a check of "T" or true).
    struct TColumn {
        const char *Field;
        const char *Caption;
        // A hidden column is still created, with its caption and its check kind.
        bool Visible;
        bool Check;
    };
    std::vector<TColumn> Columns;
    std::function<void(std::int32_t PatientID, QWidget *Parent)> Add;
    std::function<void(const QString &ID, QWidget *Parent)> Edit;
};

namespace {

QString XoText(const char *Source) {
    return QCoreApplication::translate("uExploreOrders", Source);
}

// The settings item that holds the grid's layout. Renaming it would orphan the layouts users have
// saved.
const QString XoGridItem = QStringLiteral("grdOrders");

// Built on the first call and kept until the program ends, which is what lets a window hold it by
// reference.
const TExploreOrdersKind &LabOrdersKind() {
    static const TExploreOrdersKind Kind{
        "Lab Orders",
        "  Lab Orders",
        "LabOrderSvc",
        "LabOrderManager",
        "LABORDERID",
        "LabOrderManagerByPatient",
        "There are no lab orders recorded for this patient.",
        "Lab Orders",
        "Accessing patient chart (Lab Orders)",
        LabOrderRecordKind().ManagerFields,
        {{"SERVICEDATE", "Service Date", true, false},
         {"DOCTORFULLNAME", "Provider", true, false},
         {"LOCATIONNAME", "Location", true, false},
         {"LABNAME", "Lab", true, false},
         {"SPECIMENID", "Specimen ID", true, false},
         {"BEENPRINTED", "Been Printed", true, true},
         {"FINALIZED", "Finalized", false, true},
         {"RELEASED", "Released", false, true}},
        [](std::int32_t PatientID, QWidget *Parent) {
            LabOrder::Editor::AddLabOrder(QString(), PatientID, -1, nullptr, Parent);
        },
        [](const QString &ID, QWidget *Parent) {
            EditorClassOf<TfrmLabOrderEditor>().NewOrShowExisting(ID, Parent);
        }};
    return Kind;
}

const TExploreOrdersKind &RadiologyOrdersKind() {
    using F = TFieldType;
    // The empty operation, the sixth value, selects the table's own PATIENTID parameter in place
    // of a data call. The values are positional, so a member added to the struct has to be added
    // at the same place in both records.
    static const TExploreOrdersKind Kind{
        "Radiology",
        " Radiology Orders",
        "RadiologyOrderSvc",
        "RadiologyOrdersByPatient",
        "RADIOLOGYORDERID",
        "",
        "There are no radiology orders recorded for this patient.",
        "RADIOLOGYORDER",
        "Accessing patient chart (Radiology Orders)",
        {{QStringLiteral("RADIOLOGYORDERID"), F::ftString, 32},
         {QStringLiteral("PATIENTID"), F::ftInteger, 0},
         {QStringLiteral("SERVICEDATE"), F::ftDateTime, 0},
         {QStringLiteral("RADIOLOGYFACILITYID"), F::ftString, 32},
         {QStringLiteral("DOCTORID"), F::ftInteger, 0},
         {QStringLiteral("LOCATIONID"), F::ftInteger, 0},
         {QStringLiteral("LOCATIONNAME"), F::ftString, 50},
         {QStringLiteral("DOCTORNAMEPREFIX"), F::ftString, 10},
         {QStringLiteral("DOCTORFIRSTNAME"), F::ftString, 15},
         {QStringLiteral("DOCTORMIDDLENAME"), F::ftString, 15},
         {QStringLiteral("DOCTORLASTNAME"), F::ftString, 20},
         {QStringLiteral("DOCTORNAMESUFFIX"), F::ftString, 10},
         {QStringLiteral("DOCTORNAMEALIAS"), F::ftString, 15},
         {QStringLiteral("RADIOLOGYFACILITYNAME"), F::ftString, 50},
         {QStringLiteral("PATIENTFIRSTNAME"), F::ftString, 15},
         {QStringLiteral("PATIENTMIDDLENAME"), F::ftString, 15},
         {QStringLiteral("PATIENTLASTNAME"), F::ftString, 20},
         {QStringLiteral("PATIENTGOBYNAME"), F::ftString, 15},
         {QStringLiteral("DOCTORFULLNAME"), F::ftString, 100}},
        {{"SERVICEDATE", "Service Date", true, false},
         {"DOCTORFULLNAME", "Provider", true, false},
         {"LOCATIONNAME", "Location", true, false},
         {"RADIOLOGYFACILITYNAME", "Facility", true, false}},
        [](std::int32_t PatientID, QWidget *Parent) {
            uRadiologyOrderEditor::AddRadiologyOrder(QString(), PatientID, -1, Parent, nullptr);
        },
        [](const QString &ID, QWidget *Parent) {
            EditorClassOf<TfrmRadiologyOrderEditor>().NewOrShowExisting(ID, Parent);
        }};
    return Kind;
}

} // namespace

// FKind is a reference, so the record must outlive the window. Nothing is read from the server
// here: the table stays closed until Init.
TfrmExploreOrders::TfrmExploreOrders(TComponent *AOwner, const TExploreOrdersKind &Kind)
    : TfrmZOLTDBForm(AOwner)
    , FKind(Kind) {
    SetCaption(XoText(Kind.Caption));
    // In the session's service list while the tab lives, so that it follows connection changes.
    FService = new TZOLTROSvcClientDataModule(this, QLatin1String(Kind.Service));
    FAdapter = new TDARemoteDataAdapter(this);
    FAdapter->SetRemoteService(FService->RemoteSvc());
    // The adapter is given the shared streamer only if the session has one; both the globals and
    // the streamer may be null.
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        FAdapter->SetDataStreamer(Globals->DABin2DataStreamer());
    // Tests the first character, so the text may be empty but not null. Refresh makes the same
    // test and depends on the parameter added in the matching branch.
    if (*Kind.Operation) {
        TDARemoteRequest &Call = FAdapter->GetDataCall();
        Call.SetMethodName(QLatin1String(Kind.Operation));
        Call.Params().clear();
        TDARequestParam &Patient =
            Call.AddParam(QStringLiteral("PatientID"), TDARequestParamKind::rpkValue);
        Patient.ValueType = TROTypeKind::Integer;
        // A placeholder: Refresh writes the patient's ID here before each opening.
        Patient.Value = Variant(0);
    }
    tblOrders = new TDAMemDataTable(this);
    tblOrders->SetName(QStringLiteral("tblOrders"));
    tblOrders->SetRemoteDataAdapter(FAdapter);
    tblOrders->SetLogicalName(QLatin1String(Kind.Table));
    for (const TKelvaRecordKindField &Field : Kind.Fields)
        tblOrders->FieldDefs().Add(Field.FieldName, Field.DataType, Field.Size);
    // Refresh looks this parameter up by name and dereferences it, so it has to exist from the
    // start.
    if (!*Kind.Operation)
        tblOrders->Params().Add(QStringLiteral("PATIENTID"));
    dsrOrders = new TDataSource(this);
    dsrOrders->SetDataSet(tblOrders);
    // Paired with RemoveDataTypeID in the destructor.
    if (TZOLTEventDirector *Director = ZOLTEventDirector())
        Director->AddDataTypeID(QLatin1String(Kind.DataType));

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    lblHeader = new QLabel(XoText(Kind.Header), Client);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont Bold = lblHeader->font();
    Bold.setBold(true);
    lblHeader->setFont(Bold);
    Layout->addWidget(lblHeader);
    barMain = new QToolBar(Client);
    barMain->setObjectName(QStringLiteral("barMain"));
    // Creates an action, puts it on the toolbar and returns it. An empty image name leaves the
    // action without an icon, as for "Pick Columns".
    const auto Add = [this](const char *Name, const char *Caption, const char *Image,
                            std::function<void()> Click) {
        auto *Action = new QAction(XoText(Caption), this);
        Action->setObjectName(QLatin1String(Name));
        if (*Image)
            Action->setIcon(QIcon(QPixmap::fromImage(ZOLTResImage(QLatin1String(Image)))));
        barMain->addAction(Action);
        // The click is moved into the connected lambda, which keeps it alive after this helper has
        // returned. It runs inside Guarded, since an exception must not travel through Qt's signal
        // delivery.
        connect(Action, &QAction::triggered, this, [Click = std::move(Click)] { Guarded(Click); });
        return Action;
    };
    actAdd = Add("actAdd", "Add", "ZOLTAddSmall", [this] { AddClick(); });
    actEdit = Add("actEdit", "Edit", "ZOLTEditSmall", [this] { EditClick(); });
    actDelete = Add("actDelete", "Delete", "ZOLTDeleteSmall", [] {});
    actDelete->setVisible(false);
    // The grid does not exist yet at this point. The lambda captures the window and reads
    // grdOrders only when clicked, so the order is harmless.
    actPickColumns =
        Add("actPickColumns", "Pick Columns", "", [this] { grdOrders->ColumnsCustomizing(); });
    Layout->addWidget(barMain);

    grdOrders = new TdxDBGrid(this);
    grdOrders->SetName(QStringLiteral("grdOrders"));
    grdOrders->setParent(Client);
    grdOrders->SetKeyFieldName(QLatin1String(Kind.Key));
    // The grid only displays: orders are changed in their editor, and a click selects the whole
    // row.
    grdOrders->SetOption(TDBGridOption::gopEditing, false);
    grdOrders->SetOption(TDBGridOption::gopRowSelect, true);
    grdOrders->SetOption(TDBGridOption::gopColumnSorting, true);
    for (const auto &C : Kind.Columns) {
        TDBGridColumn *Column = grdOrders->CreateColumn(QLatin1String(C.Field));
        Column->SetCaption(XoText(C.Caption));
        // Columns are named after their field, which gives each a stable name within the grid as
        // long as a kind lists a field once.
        Column->SetName(QLatin1String(C.Field));
        Column->SetVisible(C.Visible);
        if (C.Check) {
            Column->SetKind(TDBGridColumnKind::gckCheck);
            Column->SetValueChecked(QStringLiteral("T"));
            Column->SetValueUnchecked(QStringLiteral("F"));
        }
    }
    grdOrders->SetDataSource(dsrOrders);
    // The column is dereferenced at once, so a kind must list SERVICEDATE among its columns; both
    // do.
    grdOrders->ColumnByFieldName(QStringLiteral("SERVICEDATE"))
        ->SetSortOrder(TDBGridSortOrder::gsoDescending);
    // A double-click takes the same path as the Edit button, including the test for rows in
    // EditClick.
    grdOrders->OnDblClick = [this](TObject *) { EditClick(); };
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors(grdOrders);
        } catch (const Exception &) {
            // Without the user's preferences the grid keeps the system's colours.
        }
    }
    Layout->addWidget(grdOrders, 1);
    lblEmpty = new QLabel(XoText(Kind.EmptyText), Client);
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setAlignment(Qt::AlignCenter);
    Layout->addWidget(lblEmpty);
    // No rows have been read yet; Refresh enables the action when it finds some.
    actEdit->setEnabled(false);

    // Comes after the grid is built because the saved layout is applied to the existing columns,
    // on top of the designed order and sorting. The item is declared with an empty value, which
    // stands for no saved layout. Without a settings list nothing is restored here or saved in the
    // destructor.
    FSettings = ZOLTUserFormSettings(
        this, [](TZOLTDataList &List) { List.AddConfigItem(XoGridItem, QString()); });
    if (FSettings) {
        // Undoes the EscapeLineBreaks with which the destructor stores the layout; the two must be
        // changed together.
        const QString Saved =
            ZOLTLib::UnescapeLineBreaks(FSettings->LookUp(XoGridItem)->AsString());
        if (!Saved.isEmpty()) {
            // A layout that no longer reads leaves the designed one.
            try {
                ZOLTTreeListLib::ReadTreeListSettingsFromString(grdOrders, Saved);
            } catch (const Exception &) {
            }
        }
    }
}

// The body runs before the window's children are deleted, so the grid can still be written out.
// Saving runs inside Guarded because an exception that leaves a destructor ends the program.
TfrmExploreOrders::~TfrmExploreOrders() {
    Guarded([&] {
        if (FSettings) {
            FSettings->LookUp(XoGridItem)
                ->SetAsString(ZOLTLib::EscapeLineBreaks(
                    ZOLTTreeListLib::WriteTreeListSettingsToString(grdOrders)));
            FSettings->WriteConfigToStorage();
        }
    });
    if (TZOLTEventDirector *Director = ZOLTEventDirector())
        Director->RemoveDataTypeID(QLatin1String(FKind.DataType));
}

void TfrmExploreOrders::Init(std::int32_t PatientID, const QString &PatientName) {
    // Set before Refresh, which takes the patient from FPatientID. The access is logged last, so
    // an exception while reading the rows leaves it unlogged.
    FPatientID = PatientID;
    FPatientName = PatientName;
    Refresh();
    LogChartTabAccess(PatientID, XoText(FKind.LogText));
}

// Reads the rows anew for FPatientID. The table is closed first, because the patient's ID goes
// into the request that the next opening sends; it is set on the data call or on the table,
// whichever the constructor prepared.
void TfrmExploreOrders::Refresh() {
    tblOrders->Close();
    if (*FKind.Operation)
        FAdapter->GetDataCall().ParamByName(QStringLiteral("PatientID")).Value =
            Variant(FPatientID);
    else
        tblOrders->Params().ParamByName(QStringLiteral("PATIENTID"))->SetValue(Variant(FPatientID));
    tblOrders->Open();
    // Looked up after each opening. A missing field, or one that is not a date and time, makes the
    // cast null and is skipped, and without format settings the field keeps its own display
    // format.
    if (auto *Date =
            dynamic_cast<TDateTimeField *>(tblOrders->FindField(QStringLiteral("SERVICEDATE"))))
        if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->FormatSettings)
            Date->SetDisplayFormat(Globals->FormatSettings->DateFormat);
    // One flag drives both: with rows Edit is enabled and the empty text hidden, without rows the
    // reverse.
    const bool Rows = !tblOrders->IsEmpty();
    actEdit->setEnabled(Rows);
    lblEmpty->setVisible(!Rows);
    // Each reading puts the user on the first row in the grid's order, which under the designed
    // sorting is the latest service date.
    if (Rows)
        grdOrders->GotoFirst();
}

QString TfrmExploreOrders::CurrentOrderID() const {
    // Before Init the table is closed, so its state is tested ahead of its rows and its field.
    if (!tblOrders->Active() || tblOrders->IsEmpty())
        return QString();
    return tblOrders->FieldByName(QLatin1String(FKind.Key))->AsString();
}

// The list is not read again here; an added order shows up through the change message that
// HandMessageEx handles.
void TfrmExploreOrders::AddClick() {
    FKind.Add(FPatientID, this);
}

void TfrmExploreOrders::EditClick() {
    // The action's state stands for the presence of rows, as set by Refresh. A double-click does
    // not pass through the action, so without this test it would open the editor with an empty ID.
    if (actEdit->isEnabled())
        FKind.Edit(CurrentOrderID(), this);
}

// Passes the message to the base class first, then refreshes only for a change of this kind and
// this patient. With patient 7 shown, a "Lab Orders" change whose related IDs hold PATIENT "7"
// reloads the lab tab; one for patient 8, or of another type, is ignored. Before Init the ID is 0
// and no message counts.
void TfrmExploreOrders::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTDBForm::HandMessageEx(Sender, Msg);
    auto *Change = dynamic_cast<TZOLTDataChangeMessage *>(Msg);
    if (!Change || FPatientID <= 0 || !Change->IsType(QLatin1String(FKind.DataType)) ||
        !Change->RelatedDataIDList().Contains(QStringLiteral("PATIENT"),
                                              QString::number(FPatientID)))
        return;
    Refresh();
}

TfrmExploreLabOrders::TfrmExploreLabOrders(TComponent *AOwner)
    : TfrmExploreOrders(AOwner, LabOrdersKind()) {}

TfrmExploreLabOrders::~TfrmExploreLabOrders() = default;

TfrmRadiologyOrders::TfrmRadiologyOrders(TComponent *AOwner)
    : TfrmExploreOrders(AOwner, RadiologyOrdersKind()) {}

TfrmRadiologyOrders::~TfrmRadiologyOrders() = default;

// -- the wrappers: without the application's globals there is no session to list orders from

TChartExplorerLabOrdersWrapper::TChartExplorerLabOrdersWrapper()
    : TChartsTabWrapper(ZOLTGlobals() ? TfrmZOLTForm::Create<TfrmExploreLabOrders>(nullptr)
                                      : nullptr) {}

// The cast is unchecked: it relies on FTabForm holding the window made in the constructor. If
// there is none, or it has been deleted, the result is null, so callers test it.
TfrmExploreLabOrders *TChartExplorerLabOrdersWrapper::Form() const {
    return static_cast<TfrmExploreLabOrders *>(FTabForm.data());
}

// Without a window the patient is ignored. Otherwise each call reads the orders again and logs
// another access, even for the same patient.
void TChartExplorerLabOrdersWrapper::SetPatient(const PatientPassRec &Patient) {
    if (Form())
        Form()->Init(Patient.PatientID, Patient.PatientName);
}

TChartExplorerRadiologyOrdersWrapper::TChartExplorerRadiologyOrdersWrapper()
    : TChartsTabWrapper(ZOLTGlobals() ? TfrmZOLTForm::Create<TfrmRadiologyOrders>(nullptr)
                                      : nullptr) {}

// The unchecked cast has to match the class created in this wrapper's constructor.
TfrmRadiologyOrders *TChartExplorerRadiologyOrdersWrapper::Form() const {
    return static_cast<TfrmRadiologyOrders *>(FTabForm.data());
}

// Works as the lab wrapper does: no window, no effect.
void TChartExplorerRadiologyOrdersWrapper::SetPatient(const PatientPassRec &Patient) {
    if (Form())
        Form()->Init(Patient.PatientID, Patient.PatientName);
}

// Returns the factory and creates nothing yet. The wrapper and its window come into being when the
// factory is called, so the application's globals are tested at that moment.
TZOLTPlugInFactoryProc uExploreOrders::CreateLabOrdersItem() {
    return [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TChartExplorerLabOrdersWrapper>());
    };
}

// Like the lab factory, it captures nothing and can be called repeatedly; each call gives a
// separate wrapper with its own window.
TZOLTPlugInFactoryProc uExploreOrders::CreateRadiologyOrdersItem() {
    return [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(
            NewInterfaced<TChartExplorerRadiologyOrdersWrapper>());
    };
}
