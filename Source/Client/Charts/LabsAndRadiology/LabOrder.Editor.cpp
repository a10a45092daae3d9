/*
 * Edits one lab order: its main record, its tests, its diagnoses and the answers to the tests'
 * questions, held in four tables in memory that SaveChanges sends in one update. OpenDatasets
 * fills a new record or takes up a stored one, opens the detail tables and shows the questions.
 * After that, data events drive the form: DataChanged reacts to another lab or dating method, and
 * UpdateControls sets what may be clicked. Tests and diagnoses picked in search windows come back
 * through a forwarder object. Static objects at the end register the editor.
 */
#include "LabOrder.Editor.h"

#include "Lab.Include.Shared.h"
#include "LabOrder.Editor.AOE.Helper.h"
#include "uLabPersistentObjects.h"
#include "uLabSelectDataFrame.h"
#include "uLabWindowControls.h"
#include "uLabTestManager.h"
#include "uLabOrderEditorFields.h"

#include "uChartsSvcClients.h"
#include "uEncounterPlan.h"
#include "uVaccineRecordKinds.h"

#include "uDiagnosisManager.h"
#include "uPracticeSelectDataFrames.h"
#include "uTaskData.h"

#include "uKelvaAppGlobals.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTUIHelper.h"
#include "uZOLTMessageBox.h"
#include "uZOLTForm.h"
#include "uZOLTLib.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTSelectDataHandler.h"
#include "uZOLTTreeListLib.h"

#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"
#include "ZOLTDBTimeEdit.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLT.DB.Lib.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "Log/CodeSite.h"
#include "RTL/DateTime.h"
#include "UI/Guard.h"
#include "UI/TreeList.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

KV_DEFINE_CLASS(TfrmLabOrderEditor, TfrmKelvaEditorDA)

namespace {

// The context name is the key under which this window's texts are translated; with another name
// here the existing translations would not be found.
QString LoText(const char *Source) {
    return QCoreApplication::translate("LabOrder.Editor", Source);
}

// Serves both as a field name and as a parameter name: the main table's key, the link field of the
// rows below it, and the parameter the detail tables are opened with.
const QString OrderKey = QStringLiteral("LABORDERID");
const QString LabField = QStringLiteral("LABID");
const QString TaskTypeLOR = QStringLiteral("LOR");

TFieldType FieldTypeOf(LabOrderEditorFields::TKind Kind) {
    using K = LabOrderEditorFields::TKind;
    switch (Kind) {
    case K::Integer:
        return TFieldType::ftInteger;
    case K::Float:
        return TFieldType::ftFloat;
    case K::DateTime:
        return TFieldType::ftDateTime;
    case K::Memo:
        return TFieldType::ftMemo;
    // Every kind not named above becomes a string field, so a new kind needs its own case here
    // unless text is right for it.
    default:
        return TFieldType::ftString;
    }
}

// A code box over one of the lab lists: codes stored, captions shown.
TKelDBIDComboBox *NewCodeBox(TComponent *Owner, TDataSource *Source, const char *Field,
                             const TZOLTConstListStr &List) {
    // The two lists run in parallel: the code at a position is what the field receives and the
    // caption at the same position is what the user reads. For the bill type, "C" is stored where
    // "Client" is shown.
    auto *Box = new TKelDBIDComboBox(Owner);
    Box->SetName(QStringLiteral("cbx") + QLatin1String(Field));
    TStringList Codes, Captions;
    List.FillList(Codes, Captions);
    Box->SetItems(&Codes);
    Box->SetShowItems(&Captions);
    Box->SetDataSource(Source);
    Box->SetDataField(QLatin1String(Field));
    VaccineWindows::WriteWhenChosen(Box);
    return Box;
}

using LabWindows::NewDate;
using LabWindows::NewEdit;

QCheckBox *NewFlag(QWidget *Parent, TDataSource *Source, const QString &Caption,
                   const char *Field) {
    auto *Box = new QCheckBox(Caption, Parent);
    Box->setObjectName(QStringLiteral("chk") + QLatin1String(Field));
    VaccineWindows::BindFlagCheck(Box, Source, QLatin1String(Field));
    return Box;
}

// A cytology flag: checked "T", unchecked "F", grey while the order has no value.
QCheckBox *NewThreeStateFlag(QWidget *Parent, TDataSource *Source, const char *Caption,
                             const char *Field) {
    // Built by hand and not through NewFlag, because here a null field has a look of its own: grey
    // says that nobody has answered, which is not the same as "F".
    auto *Box = new QCheckBox(LoText(Caption), Parent);
    Box->setObjectName(QStringLiteral("chk") + QLatin1String(Field));
    Box->setTristate(false);
    // The link is no QObject and has no parent to free it, so its life is tied to the box by the
    // destroyed signal below.
    auto *Link = new TFieldDataLink;
    Link->SetDataSource(Source);
    Link->SetFieldName(QLatin1String(Field));
    QObject::connect(Box, &QObject::destroyed, [Link] { delete Link; });
    Link->OnDataChange = [Box, Link](TObject *) {
        const TField *F = Link->Field();
        // Copying the field into the box is not a user's change, so the box's own signals are held
        // back while its state is set.
        const QSignalBlocker Quiet(Box);
        if (!F || F->IsNull())
            Box->setCheckState(Qt::PartiallyChecked);
        else
            Box->setCheckState(F->AsString() == QLatin1String("T") ? Qt::Checked : Qt::Unchecked);
    };
    QObject::connect(Box, &QCheckBox::clicked, Box, [Box, Link](bool Checked) {
        Guarded([&] {
            // Edit can be refused, for example for a record that may not be changed. The box has
            // already flipped by then, so it is turned back to agree with the field.
            if (Link->Field() && Link->Edit())
                Link->Field()->SetAsString(Checked ? QStringLiteral("T") : QStringLiteral("F"));
            else
                Box->setChecked(!Checked);
        });
    });
    return Box;
}

// The searches may stay open after the editor has gone: they reach it only while it is there.
class TLabOrderSearchForwarder final : public TZOLTInterfacedObject,
                                       public IZOLTSearchSelectResult,
                                       public IZOLTSearchCheckValidity {
    // One object stands in for the editor in both roles of a search, taking the results and
    // checking a choice, so the constructor can hand the same instance out twice.
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTSearchSelectResult, IZOLTSearchCheckValidity)

public:
    explicit TLabOrderSearchForwarder(TfrmLabOrderEditor *Editor)
        : FEditor(Editor) {}
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override {
        // The QPointer turns null by itself when the editor is destroyed. A late result is then
        // dropped, and Cancel keeps the value the search gave it.
        if (FEditor)
            FEditor->ZOLTSearchSelectResult(SearchForm, ID, Done, Cancel);
    }
    void ZOLTSearchCheckValidity(TForm *SearchForm, bool &Valid) override {
        // Without an editor Valid stays as the search set it.
        if (FEditor)
            FEditor->ZOLTSearchCheckValidity(SearchForm, Valid);
    }

private:
    QPointer<TfrmLabOrderEditor> FEditor;
};

void SendOrderMessage(int Msg, const QString &EncounterID, const QString &LabOrderID) {
    // Both notifiers are locals whose addresses travel as message parameters, so a receiver has to
    // copy the IDs it wants to keep and must not hold on to the pointers.
    TGUIDNotifier Encounter;
    Encounter.ID = EncounterID;
    TGUIDNotifier Order;
    Order.ID = LabOrderID;
    AppMessage(nullptr, QString(), Msg, reinterpret_cast<TZOLTMessageParam>(&Encounter),
               reinterpret_cast<TZOLTMessageParam>(&Order));
}

// Finds the task that hangs on the order by its type and by the order's ID as the detail. With no
// such task the answer is an empty string, which DoDelete takes as nothing to report; with
// several, the first row counts.
QString OrderTaskID(const QString &LabOrderID) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "SELECT TaskID FROM Tasks WHERE TaskType = :TaskType AND DetailID = :DetailID"));
    Query.ParamByName(QStringLiteral("TaskType"))->SetAsString(TaskTypeLOR);
    Query.ParamByName(QStringLiteral("DetailID"))->SetAsString(LabOrderID);
    Query.Open();
    const QString TaskID =
        Query.Eof() ? QString() : Query.FieldByName(QStringLiteral("TaskID"))->AsString();
    Query.Close();
    return TaskID;
}

int LoggedInUserID() {
    return VaccineWindows::LoggedInUserID();
}

} // namespace

// Creates the window and opens a new record in it. The IDs passed here become the starting values
// of the order, and the callback is only handed through.
void LabOrder::Editor::AddLabOrder(const QString &EncounterID, std::int32_t PatientID, int DoctorID,
                                   IEncounterPlanCallback *Callback, QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmLabOrderEditor>(&Application());
    Editor->Add(EncounterID, PatientID, DoctorID, ParentForm, Callback);
}

// Needs no encounter, patient or provider: OpenDatasets reads them from the stored order.
void LabOrder::Editor::EditLabOrder(const QString &LabOrderID, QWidget *ParentForm,
                                    IEncounterPlanCallback *Callback) {
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmLabOrderEditor>(&Application());
    Editor->Edit(LabOrderID, ParentForm, Callback);
}

// The order of the steps matters: the tables and data sources come first, then the controls bound
// to them, then the question helper that needs the inspector, and last the data events, whose
// handlers touch all of these.
TfrmLabOrderEditor::TfrmLabOrderEditor(TComponent *AOwner)
    : TfrmKelvaEditorDA(AOwner)
    , FLabOrderSvc(std::make_unique<TLabOrderSvcClient>()) {
    SetCaption(LoText("Lab Order Editor"));
    svcMain->SetServiceName(QStringLiteral("LabOrderSvc"));
    tblMain->SetLogicalName(QStringLiteral("LabOrderEditor"));
    namespace F = LabOrderEditorFields;
    // The main table's fields come from the shared field list, so a field bound to a control
    // further down must also be in that list.
    for (const F::TField &Field : F::Fields) {
        TFieldDef &Def = tblMain->FieldDefs().Add(QLatin1String(Field.Name),
                                                  FieldTypeOf(Field.Kind), Field.Size);
        // The key flag marks the field by which an update finds its record; no other field of the
        // main table gets it here.
        if (QLatin1String(Field.Name) == OrderKey)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    // Kept as one-character strings, room for the "T" or "F" that the cytology boxes write.
    for (const char *Flag : F::CytologyFlags)
        tblMain->FieldDefs().Add(QLatin1String(Flag), TFieldType::ftString, 1);
    for (const F::TField &Field : F::ServerStamps)
        tblMain->FieldDefs().Add(QLatin1String(Field.Name), FieldTypeOf(Field.Kind), Field.Size);
    SetKeyField(OrderKey);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    // The pickers are filled once the order is open, so that the lab's type is known.
    DoNotAutoSelectDataGetData = true;

    using FT = TFieldType;
    // The names at the end are the table's parameters. This is the only one of the three detail
    // tables that also takes the lab, which OpenDetails and DataChanged look for before they set
    // it.
    tblTests = LabWindows::NewTable(this, rdaMain, "LabOrderTests",
                                    {{"LABORDERTESTID", FT::ftString, 32},
                                     {"LABORDERID", FT::ftString, 32},
                                     {"LABTESTID", FT::ftString, 32},
                                     {"STAT", FT::ftString, 1},
                                     {"LABTESTNAME", FT::ftString, 100},
                                     {"LABORDERIDENTIFIER", FT::ftString, 30}},
                                    {"LABORDERID", "LABID"});
    // ORDERID is the diagnosis's position in the list, counted from 0, and not the ID of an order;
    // that one is LABORDERID.
    tblDiagnoses = LabWindows::NewTable(this, rdaMain, "LabOrderDiagnoses",
                                        {{"LABORDERDIAGNOSISID", FT::ftString, 32},
                                         {"LABORDERID", FT::ftString, 32},
                                         {"DIAGNOSISCODEID", FT::ftInteger, 0},
                                         {"ORDERID", FT::ftInteger, 0},
                                         {"DIAGNOSISCODE", FT::ftString, 15},
                                         {"DIAGNOSISCODENAME", FT::ftString, 250}},
                                        {"LABORDERID"});
    // The field names here are the ones TAOEHelper reads and writes by name, so a change has to be
    // made in both places.
    tblAOE = LabWindows::NewTable(this, rdaMain, "LabOrderTestsAOE",
                                  {{"LABTESTAOEID", FT::ftString, 32},
                                   {"LABTESTAOEVALUEID", FT::ftString, 32},
                                   {"LABTESTAOEVALUE", FT::ftString, 50},
                                   {"LABORDERID", FT::ftString, 32}},
                                  {"LABORDERID"});
    dsrTests = new TDataSource(this);
    dsrTests->SetDataSet(tblTests);
    dsrDiagnoses = new TDataSource(this);
    dsrDiagnoses->SetDataSet(tblDiagnoses);

    // Held by interface pointers, so a search window that still has a reference keeps the
    // forwarder alive after the editor has gone.
    TInterfacePtr<TLabOrderSearchForwarder> Forwarder(
        NewInterfaced<TLabOrderSearchForwarder>(this));
    FReceiver = Forwarder;
    FChecker = Forwarder;
    BuildControls();
    // Only possible after BuildControls: the helper's constructor puts its drawing handler on
    // inspAOE at once.
    FAOE = std::make_unique<TAOEHelper>(FLabOrderSvc->Svc(), tblAOE, inspAOE);
    // Where the server's complaints about these fields show.
    FieldToControlMapList()->Add(tblMain, LabField, fraLab);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("DOCTORID"), fraProvider);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("BILLTYPE"), cbxBillType);
    for (TDBEdit *Edit : {edtVolume, edtHeight, edtWeight})
        FieldToControlMapList()->Add(tblMain, Edit);
    FieldToControlMapList()->Add(tblTests, QStringLiteral("LABTESTID"), grdTests);
    // Set after the controls exist, because the handler goes on to labels, tabs and buttons.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) { DataChanged(Field); };
    // Moving to another test or diagnosis also comes through here, which keeps Move Up and Move
    // Down right for the current row.
    for (TDataSource *Rows : {dsrTests, dsrDiagnoses})
        Rows->OnDataChange = [this](TObject *, TField *) { UpdateControls(); };
    resize(900, 760);
}

// Members are destroyed before the base class, so the question helper can still take its handler
// off the inspector before the form's widgets go.
TfrmLabOrderEditor::~TfrmLabOrderEditor() = default;

void TfrmLabOrderEditor::BuildControls() {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    pgcMain = new QTabWidget(Client);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    Layout->addWidget(pgcMain);
    tabMain = BuildMainPage();
    pgcMain->addTab(tabMain, LoText("Main"));
    // This page has to stay the second one: the red tab text is set by the fixed index 1, not by
    // the page.
    tabAOE = new QWidget;
    auto *AOELayout = new QVBoxLayout(tabAOE);
    // Owned by the form but placed on the questions' page; its rows come and go with the helper's
    // RebuildGrid.
    inspAOE = new TInspector(this);
    inspAOE->SetName(QStringLiteral("inspAOE"));
    inspAOE->setParent(tabAOE);
    AOELayout->addWidget(inspAOE);
    pgcMain->addTab(tabAOE, LoText("AOE Questions"));
    // The questions' page is always drawn red, so that it is not missed.
    pgcMain->tabBar()->setTabTextColor(1, QColor(Qt::red));
    tabCytology = BuildCytologyPage();
    pgcMain->addTab(tabCytology, LoText("Cytology"));
    tabAFP = BuildAFPPage();
    pgcMain->addTab(tabAFP, LoText("AFP"));
    pgcMain->setCurrentWidget(tabMain);
}

// Builds the page in two columns, order, tests and diagnoses on the left, specimen, patient, blood
// lead and comments on the right, inside a scroll area that is itself returned. tabMain is
// therefore the scroll area, which is what ShowProblem switches to.
QWidget *TfrmLabOrderEditor::BuildMainPage() {
    // A reference into the shared set, used only while the page is built; the boxes get their
    // codes and captions from it in NewCodeBox.
    TLabConsts &Consts = *LabConsts();
    auto *Scroll = new QScrollArea;
    Scroll->setWidgetResizable(true);
    Scroll->setFrameShape(QFrame::NoFrame);
    auto *Page = new QWidget;
    Scroll->setWidget(Page);
    auto *Columns = new QHBoxLayout(Page);
    auto *Left = new QVBoxLayout;
    auto *Right = new QVBoxLayout;
    Columns->addLayout(Left, 3);
    Columns->addLayout(Right, 2);

    auto *grpOrder = new QGroupBox(LoText("Lab Order"), Page);
    auto *Order = new QFormLayout(grpOrder);
    fraLab = TZOLTSelectDataFrame::CreateBound<TLabSelectDataFrame>(this, dsrMain, LabField);
    fraLab->setObjectName(QStringLiteral("fraLab"));
    fraLab->AutoSelectIfOne = false;
    Order->addRow(LoText("Lab"), fraLab);
    dtpServiceDate = NewDate(this, dsrMain, "SERVICEDATE");
    Order->addRow(LoText("Service Date"), dtpServiceDate);
    fraLocation = TZOLTSelectDataFrame::CreateBound<TLocationSelectDataFrame>(
        this, dsrMain, QStringLiteral("LOCATIONID"));
    fraLocation->setObjectName(QStringLiteral("fraLocation"));
    Order->addRow(LoText("&Location"), fraLocation);
    cbxBillType = NewCodeBox(this, dsrMain, "BILLTYPE", Consts.BillType);
    Order->addRow(LoText("Bill Type"), cbxBillType);
    // Filled by hand, as none of the shared lists holds this pair. The field is a flag: "T" means
    // COR and "F" means EREQ, which is also what a new order starts with.
    cbxCOR = new TKelDBIDComboBox(this);
    cbxCOR->SetName(QStringLiteral("cbxCOR"));
    {
        TStringList Codes, Captions;
        Codes.Add(QStringLiteral("F"));
        Captions.Add(LoText("EREQ"));
        Codes.Add(QStringLiteral("T"));
        Captions.Add(LoText("COR"));
        cbxCOR->SetItems(&Codes);
        cbxCOR->SetShowItems(&Captions);
    }
    cbxCOR->SetDataSource(dsrMain);
    cbxCOR->SetDataField(QStringLiteral("ISLABCORPCOR"));
    // Kept as a member, so that ApplyLabType can hide the caption together with its box.
    lblCOR = new QLabel(LoText("COR or EREQ"), grpOrder);
    Order->addRow(lblCOR, cbxCOR);
    fraProvider = TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(
        this, dsrMain, QStringLiteral("DOCTORID"));
    fraProvider->setObjectName(QStringLiteral("fraProvider"));
    lblProvider = new QLabel(LoText("Provider"), grpOrder);
    Order->addRow(lblProvider, fraProvider);
    Left->addWidget(grpOrder);

    grpTests = new QGroupBox(LoText("Tests Ordered"), Page);
    auto *Tests = new QVBoxLayout(grpTests);
    barTests = new QToolBar(grpTests);
    barTests->setObjectName(QStringLiteral("barTests"));
    // The same action objects serve the tool bar and the grid's context menu, so UpdateControls
    // enables or disables both by setting one.
    actAddTest = barTests->addAction(LoText("Add"));
    actAddTest->setObjectName(QStringLiteral("actAddTest"));
    actRemoveTest = barTests->addAction(LoText("Remove"));
    actRemoveTest->setObjectName(QStringLiteral("actRemoveTest"));
    connect(actAddTest, &QAction::triggered, this, [this] { Guarded([&] { AddTests(); }); });
    connect(actRemoveTest, &QAction::triggered, this, [this] { Guarded([&] { RemoveTest(); }); });
    Tests->addWidget(barTests);
    grdTests = new TdxDBGrid(this);
    grdTests->SetName(QStringLiteral("grdTests"));
    grdTests->setParent(grpTests);
    grdTests->SetDataSource(dsrTests);
    // The grid as a whole may be edited for the sake of the Stat box alone; the two columns
    // created first are locked by the loop below.
    grdTests->SetOption(TDBGridOption::gopEditing, true);
    TDBGridColumn *TestName = grdTests->CreateColumn(QStringLiteral("LABTESTNAME"));
    TestName->SetCaption(LoText("Lab Order Tests"));
    TestName->SetSortOrder(TDBGridSortOrder::gsoAscending);
    grdTests->CreateColumn(QStringLiteral("LABORDERIDENTIFIER"))
        ->SetCaption(LoText("Order Identifier"));
    // Goes by position: 0 is the test's name and 1 its order identifier. Another column put in
    // front of them would shift what is locked.
    for (int I = 0; I < 2; ++I)
        grdTests->Columns(I)->SetReadOnly(true);
    // Uses the same "T" and "F" as the rows that ZOLTSearchSelectResult appends, which start with
    // "F".
    TDBGridColumn *Stat = grdTests->CreateColumn(QStringLiteral("STAT"));
    Stat->SetCaption(LoText("Stat"));
    Stat->SetKind(TDBGridColumnKind::gckCheck);
    Stat->SetValueChecked(QStringLiteral("T"));
    Stat->SetValueUnchecked(QStringLiteral("F"));
    Stat->SetWidth(48);
    // Makes Qt build the context menu from the widget's own actions, which are added on the next
    // line.
    grdTests->setContextMenuPolicy(Qt::ActionsContextMenu);
    grdTests->addActions({actAddTest, actRemoveTest});
    Tests->addWidget(grdTests, 1);
    lblNoTests = new QLabel(LoText("No tests have been selected."), grpTests);
    lblNoTests->setObjectName(QStringLiteral("lblNoTests"));
    Tests->addWidget(lblNoTests);
    Left->addWidget(grpTests, 1);

    auto *grpDiagnoses = new QGroupBox(LoText("Diagnosis"), Page);
    auto *Diagnoses = new QVBoxLayout(grpDiagnoses);
    barDiagnoses = new QToolBar(grpDiagnoses);
    barDiagnoses->setObjectName(QStringLiteral("barDiagnoses"));
    // Stays empty here; OpenDatasets fills it with the diagnoses of the order's encounter.
    mnuFromEncounter = new QMenu(this);
    btnFromEncounter = new QToolButton(barDiagnoses);
    btnFromEncounter->setObjectName(QStringLiteral("btnFromEncounter"));
    btnFromEncounter->setText(LoText("From Encounter"));
    btnFromEncounter->setMenu(mnuFromEncounter);
    // A click opens the menu straight away, since the button has no action of its own.
    btnFromEncounter->setPopupMode(QToolButton::InstantPopup);
    barDiagnoses->addWidget(btnFromEncounter);
    actAddDiagnosis = barDiagnoses->addAction(LoText("Add"));
    actRemoveDiagnosis = barDiagnoses->addAction(LoText("Remove"));
    actMoveUp = barDiagnoses->addAction(LoText("Move Up"));
    actMoveDown = barDiagnoses->addAction(LoText("Move Down"));
    connect(actAddDiagnosis, &QAction::triggered, this,
            [this] { Guarded([&] { AddDiagnoses(); }); });
    connect(actRemoveDiagnosis, &QAction::triggered, this,
            [this] { Guarded([&] { RemoveDiagnosis(); }); });
    connect(actMoveUp, &QAction::triggered, this,
            [this] { Guarded([&] { MoveDiagnosis(true); }); });
    connect(actMoveDown, &QAction::triggered, this,
            [this] { Guarded([&] { MoveDiagnosis(false); }); });
    Diagnoses->addWidget(barDiagnoses);
    tlsDiagnoses = new TdxDBTreeList(this);
    tlsDiagnoses->setObjectName(QStringLiteral("tlsDiagnoses"));
    tlsDiagnoses->setParent(grpDiagnoses);
    tlsDiagnoses->SetDataSource(dsrDiagnoses);
    tlsDiagnoses->SetKeyField(QStringLiteral("LABORDERDIAGNOSISID"));
    // No typing in the cells: positions change only by moving rows, so that they stay without gaps
    // or doubles.
    tlsDiagnoses->SetOption(TTreeListOption::aoEditing, false);
    tlsDiagnoses->SetOption(TTreeListOption::aoRowSelect, true);
    tlsDiagnoses->SetShowRoot(false);
    // The order of these entries fixes the column numbers, and the sorting below relies on the
    // position being column 2.
    for (const auto &[Field, Caption, Width] :
         {std::tuple{"DIAGNOSISCODE", "Code", 80}, std::tuple{"DIAGNOSISCODENAME", "Name", 300},
          std::tuple{"ORDERID", "Ord", 40}}) {
        TTreeListColumn *Column = tlsDiagnoses->CreateColumn();
        Column->SetFieldName(QLatin1String(Field));
        Column->SetCaption(LoText(Caption));
        Column->SetReadOnly(true);
        Column->SetWidth(Width);
    }
    // Sorted by ORDERID, so a row's place on the screen follows the number in its record and a
    // renumbering is enough to move it.
    tlsDiagnoses->Columns(2)->SetSorted(TTreeListColumnSort::csUp);
    // A flat list: a dragged diagnosis takes the place of the one it is dropped on, or the last
    // place below the rows, and every position is numbered again from 0.
    tlsDiagnoses->SetDragMode(TTreeListDragMode::dmAutomatic);
    tlsDiagnoses->SetDropMode(TTreeListDropMode::dmBefore);
    // Handles both a drag and, through MoveDiagnosis, the two move actions. It settles the target
    // row, lets the library renumber, and marks the order as changed.
    tlsDiagnoses->OnMoveTo = [this](TObject *Sender, TTreeListNode *AttachNode,
                                    TNodeAttachMode AttachMode, QList<TTreeListNode *> &Nodes,
                                    bool &IsCopy, bool &Done) {
        // Set before the checks, so that a refused move also counts as dealt with and the list
        // does not carry out a move of its own.
        Done = true;
        if (ReadOnly() || Nodes.isEmpty())
            return;
        // Inserting puts a row before its target, so a move down needs the target shifted by one.
        // With A B C D, dragging A onto C would give B A C D; taking D as the target gives B C A
        // D, and A has C's place. Dropped on D there is no next row, so A is added at the end. A
        // drop below all rows takes the last row as its anchor and adds after it.
        if (!AttachNode) {
            AttachNode = tlsDiagnoses->Items(tlsDiagnoses->Count() - 1);
            AttachMode = TNodeAttachMode::natlAdd;
        } else if (AttachMode == TNodeAttachMode::natlInsert && Nodes.size() == 1 &&
                   AttachNode->Index() > Nodes.first()->Index()) {
            // Down the list: after the row dropped on.
            if (TTreeListNode *Next = AttachNode->GetNextSibling())
                AttachNode = Next;
            else
                AttachMode = TNodeAttachMode::natlAdd;
        }
        // The anchor may be the dragged row itself, for example when the last row is dropped below
        // the list. Nothing moves then, and the order is not marked as changed.
        if (!AttachNode || Nodes.contains(AttachNode))
            return;
        ZOLTTreeListLib::DBTreeListMoveTo(
            Sender, AttachNode, AttachMode, Nodes, IsCopy, Done, nullptr,
            tblDiagnoses->FieldByName(QStringLiteral("ORDERID")), true);
        // Renumbering writes to the diagnoses table, so the form is told separately that there is
        // something to save.
        SetModified(true);
        UpdateControls();
    };
    tlsDiagnoses->setContextMenuPolicy(Qt::ActionsContextMenu);
    tlsDiagnoses->addActions({actAddDiagnosis, actRemoveDiagnosis, actMoveUp, actMoveDown});
    Diagnoses->addWidget(tlsDiagnoses, 1);
    lblNoDiagnoses = new QLabel(LoText("No diagnosis codes have been selected."), grpDiagnoses);
    lblNoDiagnoses->setObjectName(QStringLiteral("lblNoDiagnoses"));
    Diagnoses->addWidget(lblNoDiagnoses);
    Left->addWidget(grpDiagnoses, 1);

    auto *grpSpecimen = new QGroupBox(LoText("Specimen"), Page);
    auto *Specimen = new QFormLayout(grpSpecimen);
    dtpCollectionDate = NewDate(this, dsrMain, "SPECIMENCOLLECTIONDATE");
    Specimen->addRow(LoText("Collection Date"), dtpCollectionDate);
    edtCollectionTime = new TZOLTDBTimeEdit(this);
    edtCollectionTime->SetName(QStringLiteral("edtCollectionTime"));
    edtCollectionTime->SetDataSource(dsrMain);
    edtCollectionTime->SetDataField(QStringLiteral("SPECIMENCOLLECTIONTIME"));
    Specimen->addRow(LoText("Collection Time"), edtCollectionTime);
    edtVolume = NewEdit(this, dsrMain, "COLLECTIONVOLUMEML");
    Specimen->addRow(LoText("Coll Volume (mL)"), edtVolume);
    edtSource = NewEdit(this, dsrMain, "SOURCEOFSPECIMEN");
    Specimen->addRow(LoText("Source of Specimen"), edtSource);
    // For reading only: the number is given to a new order in OpenDatasets.
    edtSpecimenID = NewEdit(this, dsrMain, "SPECIMENID");
    edtSpecimenID->SetReadOnly(true);
    Specimen->addRow(LoText("Specimen ID"), edtSpecimenID);
    chkFasting = NewFlag(grpSpecimen, dsrMain, LoText("Fasting"), "FASTING");
    Specimen->addRow(QString(), chkFasting);
    Right->addWidget(grpSpecimen);

    auto *grpPatient = new QGroupBox(LoText("Patient Information"), Page);
    auto *Patient = new QFormLayout(grpPatient);
    edtWeight = NewEdit(this, dsrMain, "WEIGHTLBS");
    Patient->addRow(LoText("Weight (lbs)"), edtWeight);
    edtHeight = NewEdit(this, dsrMain, "HEIGHTIN");
    Patient->addRow(LoText("Height (in)"), edtHeight);
    cbxRace = NewCodeBox(this, dsrMain, "PATIENTRACE", Consts.PatientRace);
    Patient->addRow(LoText("Patient Race"), cbxRace);
    cbxHeritage = NewCodeBox(this, dsrMain, "HISPANICHERITAGE", Consts.HispanicHeritage);
    Patient->addRow(LoText("Hispanic Heritage"), cbxHeritage);
    Right->addWidget(grpPatient);

    // Kept as a member because ApplyLabType shows it only for LabCorp, and CheckValidity applies
    // its rule under the same condition.
    grpBloodLead = new QGroupBox(LoText("Blood Lead"), Page);
    grpBloodLead->setObjectName(QStringLiteral("grpBloodLead"));
    auto *Lead = new QFormLayout(grpBloodLead);
    cbxLeadPurpose = NewCodeBox(this, dsrMain, "BLOODLEADPURPOSE", Consts.BloodLeadPurpose);
    Lead->addRow(LoText("Purpose"), cbxLeadPurpose);
    cbxLeadType = NewCodeBox(this, dsrMain, "BLOODLEADTYPE", Consts.BloodLeadType);
    Lead->addRow(LoText("Type"), cbxLeadType);
    chkBloodLead = NewFlag(grpBloodLead, dsrMain, LoText("Include Info"), "ISBLOODLEAD");
    Lead->addRow(QString(), chkBloodLead);
    Right->addWidget(grpBloodLead);

    auto *grpComments = new QGroupBox(LoText("Comments"), Page);
    auto *Comments = new QVBoxLayout(grpComments);
    auto *mmoComments = new QPlainTextEdit(grpComments);
    mmoComments->setObjectName(QStringLiteral("mmoComments"));
    VaccineWindows::BindMemo(mmoComments, dsrMain, QStringLiteral("LABORDERCOMMENTS"));
    Comments->addWidget(mmoComments);
    Right->addWidget(grpComments, 1);
    return Scroll;
}

// Lays the flags out from a table of groups, so that a further flag is one more line in it. The
// "include" box on top is an ordinary flag; it does not lock the groups below it.
QWidget *TfrmLabOrderEditor::BuildCytologyPage() {
    struct TGroup {
        const char *Caption;
        std::initializer_list<std::pair<const char *, const char *>> Flags;
    };
    // Each pair is a field and its caption. The field also has to be among the cytology flags that
    // the constructor adds to the main table, or the box has nothing to bind to.
    const TGroup Groups[] = {
        {"Previous Treatment",
         {{"CYT_PREVTRT_NONE", "None"},
          {"CYT_PREVTRT_HYST", "Hyst"},
          {"CYT_PREVTRT_CONIZA", "Coniza"},
          {"CYT_PREVTRT_COLPBX", "Colp BX"},
          {"CYT_PREVTRT_LASERVAP", "Laser Vap"},
          {"CYT_PREVTRT_CYRO", "Cyro"},
          {"CYT_PREVTRT_RADIATION", "Radiation"}}},
        {"Previous Cytology",
         {{"CYT_PREVCYT_NEGATIVE", "Negative"},
          {"CYT_PREVCYT_ATYPICAL", "Atypical"},
          {"CYT_PREVCYT_DYSPLASIA", "Dysplasia"},
          {"CYT_PREVCYT_CAINSITU", "Ca In Situ"},
          {"CYT_PREVCYT_INVASIVE", "Invasive"},
          {"CYT_PREVCYT_OTHER", "Other"}}},
        {"Gyn Body Site",
         {{"CYT_GYNSRC_CERVICAL", "Cervical"},
          {"CYT_GYNSRC_ENDOCERVICAL", "Endocervical"},
          {"CYT_GYNSRC_LABIAVULVA", "Labia Vulva"},
          {"CYT_GYNSRC_VAGINAL", "Vaginal"},
          {"CYT_GYNSRC_ENDOMETRIAL", "Endometrial"},
          {"CYT_GYNSRC_HYSTSUPRA", "Hysterectomy Supracervical"}}},
        {"Collection Technique",
         {{"CYT_COLLTECH_SWABSPATULA", "Swab Spatula"},
          {"CYT_COLLTECH_BRUSHSPATULA", "Brush Spatula"},
          {"CYT_COLLTECH_SPATULAALONE", "Spatula Alone"},
          {"CYT_COLLTECH_BRUSHALONE", "Brush Alone"},
          {"CYT_COLLTECH_BROOMALONE", "Broom Alone"},
          {"CYT_COLLTECH_OTHER", "Other"}}},
        {"Other Patient Information",
         {{"CYT_OPTINF_PREGNANT", "Pregnant"},
          {"CYT_OPTINF_LACTATING", "Lactating"},
          {"CYT_OPTINF_ORALCONTRA", "Oral Contraception"},
          {"CYT_OPTINF_MENOPAUSAL", "Menopausal"},
          {"CYT_OPTINF_ESTRORX", "Estro Rx"},
          {"CYT_OPTINF_PMPBLEEDING", "PMP Bleeding"},
          {"CYT_OPTINF_POSTPART", "Post Part"},
          {"CYT_OPTINF_IUD", "IUD"},
          {"CYT_OPTINF_ALLOTHERPAT", "All Other Pat"}}},
    };
    auto *Page = new QWidget;
    auto *Layout = new QVBoxLayout(Page);
    chkCytology = NewFlag(Page, dsrMain, LoText("Include Cytology Information"), "ISCYTOLOGY");
    Layout->addWidget(chkCytology);
    auto *Grid = new QGridLayout;
    int Column = 0;
    for (const TGroup &Group : Groups) {
        auto *Box = new QGroupBox(LoText(Group.Caption), Page);
        auto *Flags = new QVBoxLayout(Box);
        for (const auto &[Field, Caption] : Group.Flags)
            Flags->addWidget(NewThreeStateFlag(Box, dsrMain, Caption, Field));
        Flags->addStretch(1);
        // Three boxes to a row: the group with index 3 lands in row 1, column 0.
        Grid->addWidget(Box, Column / 3, Column % 3);
        ++Column;
    }
    auto *General = new QGroupBox(LoText("General Information"), Page);
    auto *GeneralRows = new QFormLayout(General);
    GeneralRows->addRow(LoText("Last Menstrual Period"),
                        NewDate(this, dsrMain, "LASTMENSTRUALPERIOD"));
    GeneralRows->addRow(LoText("Gyn Prev Cytology Dates Results"),
                        NewEdit(this, dsrMain, "GYNPREVCYTOLOGYDATESRESULTS"));
    // The count has gone on past the five groups, so this box has index 5 and takes row 1, column
    // 2, the last free place in the second row.
    Grid->addWidget(General, Column / 3, Column % 3);
    Layout->addLayout(Grid, 1);
    return Page;
}

// Everything here is bound to the main record. Only the date and its caption in the age group are
// kept in members, because the chosen method changes them later.
QWidget *TfrmLabOrderEditor::BuildAFPPage() {
    TLabConsts &Consts = *LabConsts();
    auto *Page = new QWidget;
    auto *Layout = new QVBoxLayout(Page);
    chkAFP = NewFlag(Page, dsrMain, LoText("Include AFP Information"), "ISAFP");
    Layout->addWidget(chkAFP);
    auto *Columns = new QHBoxLayout;
    Layout->addLayout(Columns, 1);

    auto *grpInformation = new QGroupBox(LoText("Information"), Page);
    auto *Information = new QFormLayout(grpInformation);
    // Adds one row per question, with the codes "T", "F" and "U" shown as Yes, No and Unknown. The
    // calls stand in the order of the rows, with text fields between them.
    const auto YesNo = [&](const char *Caption, const char *Field) {
        Information->addRow(LoText(Caption),
                            NewCodeBox(this, dsrMain, Field, Consts.BooleanExConsts));
    };
    YesNo("Prior First Trimester", "PRIORFIRSTTRIMESTER");
    YesNo("Prior Preg w/ Down Syndrome", "PRIORPREGWITHDOWNSYNDROME");
    YesNo("Prev. Elevated AFP", "PREVELEVATEDAFP");
    YesNo("Other Indications", "OTHERINDICATIONS");
    YesNo("Prior DS/ONTD Screening", "PRIORDOWNSYNDROME");
    YesNo("Prior Second Trimester", "PRIORSECONDTRIMESTER");
    Information->addRow(LoText("Additional Info"), NewEdit(this, dsrMain, "AFPADDITIONALINFO"));
    YesNo("Insulin Dependent Diabetes", "INSULINDEPENDENT");
    YesNo("Family Hx NTD", "FAMILYHXNTD");
    YesNo("Donor Egg", "DONOREGG");
    Information->addRow(LoText("Fetus Count"), NewEdit(this, dsrMain, "FETUSCOUNT"));
    Information->addRow(LoText("Donor Age"), NewEdit(this, dsrMain, "DONORAGE"));
    Columns->addWidget(grpInformation);

    auto *Right = new QVBoxLayout;
    Columns->addLayout(Right);
    auto *grpUltrasound = new QGroupBox(LoText("Ultrasound (NT Tests)"), Page);
    auto *Ultrasound = new QFormLayout(grpUltrasound);
    for (const auto &[Caption, Field] :
         {std::pair{"Ultrasound Site Number", "ULTRASOUNDSITENUMBER"},
          std::pair{"Reading Physician ID", "READINGPHYSICIANID"},
          std::pair{"Sonographer Last Name", "SONOGRAPHERLASTNAME"},
          std::pair{"Sonographer First Name", "SONOGRAPHERFIRSTNAME"},
          std::pair{"Sonographer ID Number", "SONOGRAPHERIDNUMBER"}})
        Ultrasound->addRow(LoText(Caption), NewEdit(this, dsrMain, Field));
    Ultrasound->addRow(LoText("Sonographer Cred By"),
                       NewCodeBox(this, dsrMain, "SONOGRAPHERCREDBY", Consts.SonographerCredBy));
    for (const auto &[Caption, Field] :
         {std::pair{"Nuchal Translucency", "NUCHALTRANSLUCENCY"},
          std::pair{"Nuchal Translucency Twin", "NUCHALTRANSLUCENCYTWIN"}})
        Ultrasound->addRow(LoText(Caption), NewEdit(this, dsrMain, Field));
    Ultrasound->addRow(LoText("Crown Rump Date"), NewDate(this, dsrMain, "CROWNRUMPDATE"));
    for (const auto &[Caption, Field] : {std::pair{"Crown Rump Length", "CROWNRUMPLEN"},
                                         std::pair{"Crown Rump Length Twin", "CROWNRUMPLENTWIN"}})
        Ultrasound->addRow(LoText(Caption), NewEdit(this, dsrMain, Field));
    Ultrasound->addRow(LoText("Chorionicity Type"),
                       NewCodeBox(this, dsrMain, "CHORIONICITYTYPE", Consts.ChorionicityType));
    Right->addWidget(grpUltrasound);

    auto *grpAge = new QGroupBox(LoText("Gestational Age"), Page);
    auto *Age = new QFormLayout(grpAge);
    Age->addRow(LoText("On Date"), NewDate(this, dsrMain, "GADATEOFCALC"));
    // One date field serves two methods; ApplyGestationalAgeMethod gives the caption that says
    // which date is meant.
    dtpMethodDate = NewDate(this, dsrMain, "GACALCMETHODDATE");
    lblMethodDate = new QLabel(LoText("LMP"), grpAge);
    lblMethodDate->setObjectName(QStringLiteral("lblMethodDate"));
    Age->addRow(lblMethodDate, dtpMethodDate);
    Age->addRow(LoText("By Method"),
                NewCodeBox(this, dsrMain, "GACALCMETHOD", Consts.GACalcMethod));
    for (const auto &[Caption, Field] :
         {std::pair{"GA Decimal", "GADECIMAL"}, std::pair{"GA Days", "GADAYS"},
          std::pair{"GA Weeks", "GAWEEKS"}})
        Age->addRow(LoText(Caption), NewEdit(this, dsrMain, Field));
    Right->addWidget(grpAge);
    Right->addStretch(1);
    return Page;
}

// -- class functions

void TfrmLabOrderEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, LoText("lab order"), PKValue, Verify, AParentForm);
}

void TfrmLabOrderEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // Looked up before the delete: the server removes the order's tasks with it, and afterwards
    // the ID could no longer be found.
    const QString TaskID = OrderTaskID(PKValue);
    TLabOrderSvcClient Client;
    // The server takes the order, its rows and its tasks in one transaction.
    Client.Svc()->DeleteLabOrder(PKValue);
    // Only reached when the server has taken the delete, as a failure leaves by exception above.
    // Without a task there is nobody to tell.
    if (!TaskID.isEmpty())
        TaskDeleted(TaskID);
    // Only the order's key is known here, so the encounter's ID goes out empty.
    SendOrderMessage(EncounterPlanMessages::LabOrderDeleted, QString(), PKValue);
}

// -- opening

bool TfrmLabOrderEditor::Add(const QString &EncounterID, std::int32_t PatientID, int DoctorID,
                             QWidget *AParentForm, IEncounterPlanCallback *ACallback) {
    // Stored before the base class starts the new record, because OpenDatasets takes the record's
    // first values from these members.
    FCallback = ACallback;
    FEncounterID = EncounterID;
    FPatientID = PatientID;
    FDoctorID = DoctorID;
    return TfrmKelvaEditorDA::Add(AParentForm);
}

bool TfrmLabOrderEditor::Edit(const QString &ID, QWidget *AParentForm,
                              IEncounterPlanCallback *ACallback) {
    // The other members are not set here; OpenDatasets reads them from the order itself.
    FCallback = ACallback;
    return TfrmKelvaEditorDA::Edit(ID, AParentForm);
}

QString TfrmLabOrderEditor::NeedDataID() {
    return QLatin1String(LabDataIDs::LabOrders);
}

QString TfrmLabOrderEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? LoText("Lab Order") : LoText("lab order");
}

QString TfrmLabOrderEditor::NeedTableName() {
    return QStringLiteral("CHORDLAB");
}

QString TfrmLabOrderEditor::FieldText(const char *Name) const {
    // Gives an empty string while the table is closed and for a name it does not have. A caller
    // therefore cannot tell these from an empty value and must ask the field itself where that
    // matters.
    TField *Field = tblMain->Active() ? tblMain->FindField(QLatin1String(Name)) : nullptr;
    return Field ? Field->AsString() : QString();
}

void TfrmLabOrderEditor::NewRecord() {
    // Set before the base class runs; OpenDatasets sets it again from the table's state, which
    // also covers a record opened for editing.
    FAdding = true;
    TfrmKelvaEditorDA::NewRecord();
}

void TfrmLabOrderEditor::OpenDatasets() {
    TfrmKelvaEditorDA::OpenDatasets();
    // Setting fields below raises data events. Without this flag DataChanged could take the lab
    // that is being loaded for a change by the user and delete the order's tests.
    FLoading = true;
    // Lowered on every way out, an exception included; a flag left up would make the form ignore
    // later changes of lab.
    const auto Loaded = qScopeGuard([this] { FLoading = false; });
    FAdding = tblMain->State() == TDataSetState::dsInsert;
    const auto Field = [this](const char *Name) {
        return tblMain->FieldByName(QLatin1String(Name));
    };
    if (FAdding) {
        // Taken once, so that the date and the time belong together even if midnight passes
        // between the lines.
        const TDateTime Moment = Now();
        // IDs of 0 or less mean not known. The field is then left null and not filled with a
        // number that belongs to nobody.
        if (FDoctorID > 0)
            Field("DOCTORID")->SetAsInteger(FDoctorID);
        if (FPatientID > 0)
            Field("PATIENTID")->SetAsInteger(FPatientID);
        Field("ENCOUNTERID")->SetAsString(FEncounterID);
        Field("USERID")->SetAsInteger(LoggedInUserID());
        Field("SPECIMENCOLLECTIONDATE")->SetAsDateTime(DateOf(Moment));
        Field("SPECIMENCOLLECTIONTIME")->SetAsDateTime(TimeOf(Moment));
        Field("SERVICEDATE")->SetAsDateTime(DateOf(Moment));
        Field("FASTING")->SetAsString(QStringLiteral("F"));
        // The location is only a suggestion and is left empty when the application has none set.
        if (TKelvaAppGlobals *Globals = KelvaAppGlobals(); Globals && Globals->LocationID > 0)
            Field("LOCATIONID")->SetAsInteger(Globals->LocationID);
        // The number is asked for as the new record opens, not at the save, so the user can see it
        // while filling in the order.
        if (TZOLTGlobals *Globals = ZOLTGlobals())
            Field("SPECIMENID")
                ->SetAsInteger(
                    Globals->NextAutonumberID(QStringLiteral("SPECIMENID"), NeedTableName()));
        // These four start with a definite "F", while the single cytology flags stay null and so
        // show grey until somebody clicks them.
        for (const char *Flag : {"ISCYTOLOGY", "ISBLOODLEAD", "ISAFP", "ISLABCORPCOR"})
            Field(Flag)->SetAsString(QStringLiteral("F"));
    }
    // An inactive lab, location or provider already on the order still shows.
    const auto Keep = [this](TZOLTSelectDataFrame *Frame, const char *Name) {
        Frame->OptionalInclude = TZOLTSelectDataOptionalInclude::oiNoInclude;
        Frame->AlwaysLoadID = FieldText(Name);
    };
    // Has to come before the pickers are filled further down, since it tells each of them which ID
    // to load in any case.
    Keep(fraLab, "LABID");
    Keep(fraLocation, "LOCATIONID");
    Keep(fraProvider, "DOCTORID");
    // IsLabCorp asks this frame for the lab's type, so the details are requested before
    // ApplyLabType decides what is shown.
    fraLab->AskForLabDetails();
    if (!FAdding) {
        // For a stored order its own values count, not what the caller passed. A null patient or
        // provider becomes -1, which the tests for a value above 0 treat as none.
        FEncounterID = FieldText("ENCOUNTERID");
        FPatientID = Field("PATIENTID")->IsNull() ? -1 : Field("PATIENTID")->AsInteger();
        FDoctorID = Field("DOCTORID")->IsNull() ? -1 : Field("DOCTORID")->AsInteger();
    }
    // Built afresh with each record, so that no item of an earlier encounter stays behind.
    mnuFromEncounter->clear();
    FAssessments.reset();
    if (!FEncounterID.isEmpty()) {
        TEncounterSvcClient Encounters;
        FAssessments = Encounters.EncounterSvc()->GetAssessments(FEncounterID);
        // The null check is part of the loop's condition: without assessments the menu simply
        // stays empty.
        for (int I = 0; FAssessments && I < FAssessments->GetCount(); ++I) {
            const TDiagnosis *Diagnosis = (*FAssessments)[I]->Diagnosis();
            if (!Diagnosis)
                continue;
            QAction *Item = mnuFromEncounter->addAction(
                Diagnosis->DiagnosisCode() + QStringLiteral(" - ") + Diagnosis->DiagnosisName());
            // The item carries the index in FAssessments, not its place in the menu. If the second
            // of three assessments has no diagnosis, the menu has two items, and they carry 0 and
            // 2.
            connect(Item, &QAction::triggered, this,
                    [this, I] { Guarded([&] { AddEncounterDiagnosis(I); }); });
        }
    }
    // The constructor switched the automatic filling off, so the pickers get their data here, once
    // the IDs to keep are known.
    SelectDataHandler()->GetData();
    // After the main record, because the detail tables are opened with its key and its lab.
    OpenDetails();
    UpdateControls();
    // From here on DataChanged compares against this value, so only a different lab costs the
    // order its tests.
    FLastLabID = FieldText("LABID");
    ApplyLabType();
    ApplyGestationalAgeMethod();
    // Needed before any WriteValues, which asserts that the ID is there.
    FAOE->SetLabOrderID(PKValue());
    // The detail tables must be open by now: the tests say which questions to ask, and the answers
    // table fills the rows.
    ReloadQuestions();
    pgcMain->setCurrentWidget(tabMain);
}

void TfrmLabOrderEditor::OpenDetails() {
    const QString Key = PKValue();
    for (TDAMemDataTable *Table : {tblTests, tblDiagnoses, tblAOE}) {
        // Closed first, so that opening it again fetches rows for the new parameters.
        Table->Close();
        // Not checked for null: all three tables were created with this parameter in the
        // constructor.
        Table->Params().FindParam(OrderKey)->SetValue(Variant(Key));
        if (TParam *Lab = Table->Params().FindParam(LabField))
            Lab->SetValue(Variant(FieldText("LABID")));
        Table->Open();
    }
}

// Builds the question rows from the tests in the table and fills them from the answers table.
// Answers typed since the last write exist only in the rows, so a caller that wants to keep them
// calls WriteValues first.
void TfrmLabOrderEditor::ReloadQuestions() {
    QStringList IDs, Names;
    // The walk leaves the tests table at its end and not on the row that was current before.
    for (tblTests->First(); !tblTests->Eof(); tblTests->Next()) {
        IDs << tblTests->FieldByName(QStringLiteral("LABTESTID"))->AsString();
        Names << tblTests->FieldByName(QStringLiteral("LABTESTNAME"))->AsString();
    }
    // The rows have to exist before ReadValues, which looks each answer's row up by its question.
    FAOE->LoadAOE(FieldText("LABID"), IDs, Names);
    FAOE->ReadValues();
}

// -- rules

bool TfrmLabOrderEditor::IsLabCorp() const {
    // Taken from the picker's loaded details, since the order itself stores only the lab's ID.
    return fraLab->LabType() == uLabPersistentObjects::TLabType::ltLabCorp;
}

void TfrmLabOrderEditor::ApplyLabType() {
    // Hiding changes no data: what was entered in the hidden fields stays in the record and comes
    // back into view with a LabCorp lab.
    const bool LabCorp = IsLabCorp();
    lblCOR->setVisible(LabCorp);
    cbxCOR->setVisible(LabCorp);
    grpBloodLead->setVisible(LabCorp);
    // The pages are hidden, not removed, so the indexes of the others do not shift.
    pgcMain->setTabVisible(pgcMain->indexOf(tabCytology), LabCorp);
    pgcMain->setTabVisible(pgcMain->indexOf(tabAFP), LabCorp);
}

void TfrmLabOrderEditor::ApplyGestationalAgeMethod() {
    // With "L" the caption reads LMP and the date is open; with "E" it reads EDD. With "U" or no
    // method, caption and date are greyed: the caption keeps its last text, and the date field is
    // not cleared.
    const QString Method = FieldText("GACALCMETHOD");
    const TLabOrderGACalcMethodConsts &Methods = LabConsts()->GACalcMethod;
    const bool ByDate = Method == Methods.LMP->ID || Method == Methods.EDDEDC->ID;
    if (Method == Methods.LMP->ID)
        lblMethodDate->setText(LoText("LMP"));
    else if (Method == Methods.EDDEDC->ID)
        lblMethodDate->setText(LoText("EDD"));
    lblMethodDate->setEnabled(ByDate);
    dtpMethodDate->setEnabled(ByDate);
}

// Sets the buttons and hints from the current state alone, so it may be called at any time and as
// often as needed. It allows for closed tables, because data events can arrive before the details
// are open.
void TfrmLabOrderEditor::UpdateControls() {
    const bool HasTests = tblTests->Active() && !tblTests->IsEmpty();
    const bool HasDiagnoses = tblDiagnoses->Active() && !tblDiagnoses->IsEmpty();
    // Tests are chosen from one lab's catalogue, so without a lab there is nothing to add from.
    actAddTest->setEnabled(!FieldText("LABID").isEmpty() && !ReadOnly());
    actRemoveTest->setEnabled(HasTests && !ReadOnly());
    lblNoTests->setVisible(!HasTests);
    actRemoveDiagnosis->setEnabled(HasDiagnoses && !ReadOnly());
    // By position, which the list is sorted by.
    const int Position =
        HasDiagnoses ? tblDiagnoses->FieldByName(QStringLiteral("ORDERID"))->AsInteger() : 0;
    // Positions run from 0 to the count less one. Of three diagnoses the one at 0 can only go down
    // and the one at 2 only up; a single one can do neither.
    actMoveUp->setEnabled(actRemoveDiagnosis->isEnabled() && Position > 0);
    actMoveDown->setEnabled(actRemoveDiagnosis->isEnabled() &&
                            Position < tblDiagnoses->RecordCount() - 1);
    lblNoDiagnoses->setVisible(!HasDiagnoses);
    // An encounter's order is the encounter's provider's.
    const bool OwnProvider = FEncounterID.isEmpty();
    // With an encounter the provider is greyed, so the user cannot give the order to somebody
    // else.
    lblProvider->setEnabled(OwnProvider);
    fraProvider->setEnabled(OwnProvider);
    // The other way round from the provider: the menu has something to offer only when there is an
    // encounter.
    btnFromEncounter->setEnabled(!OwnProvider && !ReadOnly());
}

void TfrmLabOrderEditor::DataChanged(TField *Field) {
    // An event without a field concerns the whole record, as when it is opened or moved, and not a
    // single changed value.
    if (!Field)
        return;
    const QString Name = Field->FieldName().toUpper();
    // Stands before the loading check on purpose: the date's caption should follow the method
    // during loading as well.
    if (Name == QLatin1String("GACALCMETHOD"))
        ApplyGestationalAgeMethod();
    if (FLoading || Name != LabField)
        return;
    const QString Lab = Field->AsString();
    // An event can come with the same lab, for instance when the field is written again; that must
    // not cost the order its tests.
    if (Lab == FLastLabID)
        return;
    // Remembered before anything is deleted, so that a further event for the same lab ends at the
    // check above.
    FLastLabID = Lab;
    // Tests belong to a lab, and so do their questions.
    DeleteAllTests();
    // Only the parameter is set; the table is not opened again, because that would drop the
    // deletions that still have to be saved.
    if (TParam *Param = tblTests->Params().FindParam(LabField))
        Param->SetValue(Variant(Lab));
    UpdateControls();
    ApplyLabType();
    FAOE->WriteValues();
    // No tests are left at this point, so the reload shows no questions. The old lab's answers,
    // still in the answers table, go with the next WriteValues, which empties the table and finds
    // no rows to write.
    ReloadQuestions();
}

void TfrmLabOrderEditor::DeleteAllTests() {
    // A row still being edited, such as a Stat box just clicked, is posted first so that the loop
    // starts from settled rows.
    if (tblTests->Editing())
        tblTests->Post();
    // Deleted one by one, so that the save removes the stored rows on the server as well; closing
    // the table would only forget them here.
    while (!tblTests->IsEmpty()) {
        tblTests->First();
        tblTests->Delete();
    }
    SetModified(true);
}

// -- tests

void TfrmLabOrderEditor::AddTests() {
    const QString Lab = FieldText("LABID");
    if (Lab.isEmpty() || ReadOnly())
        return;
    // Starts anew with each search. It is raised when a test is really added and read when the
    // search reports that it is done.
    FTestsChosen = false;
    // The choice does not come back from this call: the search checks each test through FChecker
    // and delivers it through FReceiver, possibly much later.
    uLabTestManager::SelectLabTestsForLab(fraLab->cbxData->currentText(), Lab, this, true,
                                          FChecker.get(), FReceiver.get());
}

void TfrmLabOrderEditor::RemoveTest() {
    if (!tblTests->Active() || tblTests->IsEmpty() || ReadOnly())
        return;
    // Takes the current row of the table, the one marked in the grid.
    tblTests->Delete();
    SetModified(true);
    UpdateControls();
    // The removed test's questions go with it at once: they are neither asked nor saved.
    FAOE->WriteValues();
    // The write before this saved what was typed for the remaining tests, and it is read back
    // here. Answers of the removed test find no row any more and drop out at the next write.
    ReloadQuestions();
}

void TfrmLabOrderEditor::ZOLTSearchCheckValidity(TForm *SearchForm, bool &Valid) {
    auto *Tests = dynamic_cast<TfrmLabTestManager *>(SearchForm);
    // Diagnosis searches and tests that have an order identifier pass without a word, and Valid
    // keeps the value it came with. An identifier made only of blanks counts as missing.
    if (!Tests || !Tests->LabOrderIdentifier().trimmed().isEmpty())
        return;
    // Set before the message appears, so the refusal already stands while the user reads it.
    Valid = false;
    AppMsgBox(LoText("Problem"), LoText("Problem"),
              LoText("The selected test does not have an order code associated with this lab.  "
                     "You can only select tests that have an order identifier."),
              QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 0,
              0, ZOLTSoundOn(), nullptr);
}

void TfrmLabOrderEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                                TZOLTSearchCancel &) {
    // Both kinds of search report here, and the type of the window says which one it is. A window
    // of any other kind is ignored.
    if (auto *Tests = dynamic_cast<TfrmLabTestManager *>(SearchForm)) {
        const QString TestID = VarIsClear(ID) ? QString() : ID.AsString();
        // Starts as true when there is nothing to add: no ID, or a test without an order
        // identifier, which is refused here too and not only in the validity check.
        bool Known = TestID.isEmpty() || Tests->LabOrderIdentifier().trimmed().isEmpty();
        // Ends at the first match. A test that is already on the order is skipped silently, so
        // picking it twice gives one row.
        for (tblTests->First(); !Known && !tblTests->Eof(); tblTests->Next())
            Known = tblTests->FieldByName(QStringLiteral("LABTESTID"))->AsString() == TestID;
        if (!Known) {
            tblTests->Append();
            // The row gets its key here and not from the server, as it also gets the order's key
            // on the next line, even before the order has been saved.
            tblTests->FieldByName(QStringLiteral("LABORDERTESTID"))->SetAsString(NeedNewStringID());
            tblTests->FieldByName(OrderKey)->SetAsString(PKValue());
            tblTests->FieldByName(QStringLiteral("LABTESTID"))->SetAsString(TestID);
            tblTests->FieldByName(QStringLiteral("LABTESTNAME"))->SetAsString(Tests->LabTestName());
            tblTests->FieldByName(QStringLiteral("LABORDERIDENTIFIER"))
                ->SetAsString(Tests->LabOrderIdentifier());
            tblTests->FieldByName(QStringLiteral("STAT"))->SetAsString(QStringLiteral("F"));
            tblTests->Post();
            FTestsChosen = true;
            SetModified(true);
        }
        // The questions are fetched once at the end and not after each test, because every reload
        // asks the server about each test of the order again.
        if (Done) {
            UpdateControls();
            // A search closed without a new test leaves the question rows as they are. Otherwise
            // the answers typed so far are written first, so that the reload brings them back.
            if (FTestsChosen) {
                FAOE->WriteValues();
                ReloadQuestions();
            }
        }
        return;
    }
    if (auto *Diagnoses = dynamic_cast<TfrmDiagnosisManager *>(SearchForm)) {
        // The ID passed in counts if it is above 0; if it is missing, 0 or negative, the code
        // marked in the search window is taken. If that gives nothing either, AppendDiagnosis
        // refuses it.
        const int CodeID =
            !VarIsClear(ID) && ID.AsInteger() > 0 ? ID.AsInteger() : Diagnoses->DiagnosisCodeID();
        AppendDiagnosis(CodeID, Diagnoses->DiagnosisCode(), Diagnoses->DiagnosisCodeName());
    }
}

// -- diagnoses

bool TfrmLabOrderEditor::HasDiagnosisCode(const QString &Code) const {
    // Compares the code's text, not its ID, so two entries with the same code count as one. The
    // walk moves the current row: to the match, or to the end when there is none.
    for (tblDiagnoses->First(); !tblDiagnoses->Eof(); tblDiagnoses->Next())
        if (tblDiagnoses->FieldByName(QStringLiteral("DIAGNOSISCODE"))->AsString() == Code)
            return true;
    return false;
}

// The one way in for a diagnosis, from the search and from the encounter's menu alike, so the
// rules on doubles and positions stand only here.
void TfrmLabOrderEditor::AppendDiagnosis(int DiagnosisCodeID, const QString &Code,
                                         const QString &Name) {
    if (DiagnosisCodeID <= 0 || ReadOnly() || HasDiagnosisCode(Code))
        return;
    // Counted before the row is added, which gives the next free position: with two diagnoses at 0
    // and 1 the new one gets 2. This holds only while the positions have no gaps, which
    // RemoveDiagnosis and the move handler see to.
    const int Count = tblDiagnoses->RecordCount();
    tblDiagnoses->Append();
    tblDiagnoses->FieldByName(QStringLiteral("LABORDERDIAGNOSISID"))
        ->SetAsString(NeedNewStringID());
    tblDiagnoses->FieldByName(OrderKey)->SetAsString(PKValue());
    tblDiagnoses->FieldByName(QStringLiteral("DIAGNOSISCODEID"))->SetAsInteger(DiagnosisCodeID);
    tblDiagnoses->FieldByName(QStringLiteral("DIAGNOSISCODE"))->SetAsString(Code);
    tblDiagnoses->FieldByName(QStringLiteral("DIAGNOSISCODENAME"))->SetAsString(Name);
    tblDiagnoses->FieldByName(QStringLiteral("ORDERID"))->SetAsInteger(Count);
    tblDiagnoses->Post();
    SetModified(true);
    UpdateControls();
}

// The chosen codes arrive one at a time in ZOLTSearchSelectResult, by way of the forwarder.
void TfrmLabOrderEditor::AddDiagnoses() {
    if (!ReadOnly())
        MultiSelectDiagnosis(this, FReceiver.get());
}

void TfrmLabOrderEditor::AddEncounterDiagnosis(int Index) {
    // The index was fixed when the menu was built, so it is checked against the assessments held
    // now.
    if (!FAssessments || Index < 0 || Index >= FAssessments->GetCount())
        return;
    if (const TDiagnosis *Diagnosis = (*FAssessments)[Index]->Diagnosis())
        AppendDiagnosis(Diagnosis->DiagnosisID(), Diagnosis->DiagnosisCode(),
                        Diagnosis->DiagnosisName());
}

void TfrmLabOrderEditor::RemoveDiagnosis() {
    if (!tblDiagnoses->Active() || tblDiagnoses->IsEmpty() || ReadOnly())
        return;
    // Read before the delete, because afterwards the table stands on another row.
    const int Removed = tblDiagnoses->FieldByName(QStringLiteral("ORDERID"))->AsInteger();
    tblDiagnoses->Delete();
    // Those after it move up by one.
    for (tblDiagnoses->First(); !tblDiagnoses->Eof(); tblDiagnoses->Next()) {
        TField *Order = tblDiagnoses->FieldByName(QStringLiteral("ORDERID"));
        // Removing position 1 from 0, 1, 2, 3 leaves 0, 2, 3; the 2 becomes 1 and the 3 becomes 2,
        // so the numbers run on without a gap.
        if (Order->AsInteger() > Removed) {
            tblDiagnoses->Edit();
            Order->SetAsInteger(Order->AsInteger() - 1);
            tblDiagnoses->Post();
        }
    }
    SetModified(true);
    UpdateControls();
}

// Through the list's move handler, as a drag would: the same renumbering.
void TfrmLabOrderEditor::MoveDiagnosis(bool Up) {
    if (tblDiagnoses->Active() && !tblDiagnoses->IsEmpty() && !ReadOnly())
        ZOLTTreeListLib::DBMoveNodeUpDown(tlsDiagnoses, Up);
}

// -- saving

void TfrmLabOrderEditor::ShowProblem(QWidget *Page, QWidget *Control, const QString &Message) {
    // The page comes to the front first, as the notice is attached to a control that would
    // otherwise be out of sight.
    pgcMain->setCurrentWidget(Page);
    IssueAtControl(Control, LoText("Problem"), Message, TZOLTFormUserNotificationType::untError);
}

// Stops at the first problem and shows it where it can be put right, so the user sees one
// complaint at a time. The base class's checks go first.
bool TfrmLabOrderEditor::CheckValidity() {
    if (!TfrmKelvaEditorDA::CheckValidity())
        return false;
    // An answer still in the open cell would otherwise count as missing in the check of the
    // required questions.
    if (inspAOE->Editing())
        inspAOE->PostEditor();
    if (tblTests->IsEmpty()) {
        ShowProblem(tabMain, grdTests,
                    LoText("At least one lab test is required.  Please select a lab test to "
                           "order."));
        return false;
    }
    // Only where the group shows: a hidden group cannot be put right.
    if (IsLabCorp() && FieldText("ISBLOODLEAD") == QLatin1String("T")) {
        // All four are needed together, though race and heritage stand in the patient's group and
        // not in the blood lead one. A field that is null and one that holds an empty text both
        // count as missing.
        for (const char *Field :
             {"BLOODLEADTYPE", "BLOODLEADPURPOSE", "PATIENTRACE", "HISPANICHERITAGE"})
            if (tblMain->FieldByName(QLatin1String(Field))->IsNull() ||
                FieldText(Field).isEmpty()) {
                ShowProblem(tabMain, grpBloodLead,
                            LoText("When including Blood Lead info, Type, Purpose, Patient Race, "
                                   "and Hispanic Heritage are required.  Please select values "
                                   "for these fields, or uncheck 'include info'"));
                return false;
            }
    }
    // Last, as it can only judge the questions of the tests now on the order.
    if (!FAOE->CheckValidity()) {
        ShowProblem(tabAOE, inspAOE,
                    LoText("One or more required AOE questions have not been answered."));
        return false;
    }
    return true;
}

void TfrmLabOrderEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // Both IDs are taken before the update, for the message that is sent once it has succeeded.
    const QString EncounterID = FieldText("ENCOUNTERID");
    const QString OrderID = PKValue();
    // Given again here, so that the answers carry the key of the order that is being saved.
    FAOE->SetLabOrderID(OrderID);
    FAOE->WriteValues();
    // An edit in progress is not yet part of a table's changes and would be left out of the
    // update.
    for (TDAMemDataTable *Table : {tblMain, tblTests, tblDiagnoses, tblAOE})
        if (Table->Editing())
            Table->Post();
    // One update: the server adds the provider's task with a new order, and moves it with a
    // change of provider.
    rdaMain->ApplyUpdates({tblMain, tblTests, tblDiagnoses, tblAOE});
    // Changes still waiting after the update mean that the server did not take them all. The order
    // then still counts as being added, if it was, and no window is told of a save.
    for (TDAMemDataTable *Table : {tblMain, tblTests, tblDiagnoses, tblAOE})
        if (Table->GetDelta()->Count() > 0)
            return;
    FAdding = false;
    // Reached only when all four tables have nothing left to send.
    SendOrderMessage(EncounterPlanMessages::LabOrderSaved, EncounterID, OrderID);
}

// -- registrations

namespace {

using R = TEncounterPlanRoutine;

// Enters the three lab order routines of the encounter plan, or clears them again with empty
// functions. The plan calls them by routine and needs no link to this editor.
void SetPlanOpeners(bool On) {
    if (!On) {
        for (R Routine : {R::prAddLabOrder, R::prEditLabOrder, R::prDeleteLabOrder})
            SetEncounterPlanOpener(Routine, {});
        return;
    }
    // Takes encounter, patient and provider from the plan, so this routine cannot be called
    // without one.
    SetEncounterPlanOpener(R::prAddLabOrder, [](const TEncounterPlanCall &Call) {
        TfrmEncounterPlan *Plan = Call.Plan;
        LabOrder::Editor::AddLabOrder(Plan->EncounterID(), Plan->PatientID(), Plan->DoctorID(),
                                      Plan, nullptr);
    });
    // Only the order's ID is needed; the plan is passed as the callback.
    SetEncounterPlanOpener(R::prEditLabOrder, [](const TEncounterPlanCall &Call) {
        LabOrder::Editor::EditLabOrder(Call.ID, nullptr, Call.Plan);
    });
    // Asks the user first, as the third argument turns the verification on. DoDelete sends its own
    // message without an encounter; the one sent here names it.
    SetEncounterPlanOpener(R::prDeleteLabOrder, [](const TEncounterPlanCall &Call) {
        TfrmLabOrderEditor::Delete(EditorClassOf<TfrmLabOrderEditor>(), Call.ID, true, Call.Plan);
        // The plan reads its orders again, deleted or kept.
        SendOrderMessage(EncounterPlanMessages::LabOrderDeleted, Call.Plan->EncounterID(), Call.ID);
    });
}

// Ties the openers to the life of a static object: entered when the module loads and cleared when
// it unloads, so that the plan never calls into code that is no longer there.
class TLabOrderEditorRegistrar {
public:
    TLabOrderEditorRegistrar() { SetPlanOpeners(true); }
    ~TLabOrderEditorRegistrar() { SetPlanOpeners(false); }
};

// Registers the editor under the same data ID that NeedDataID returns, so both have to change
// together.
const TZOLTEditorRegistrar LabOrderEditorRegistrar(QLatin1String(LabDataIDs::LabOrders),
                                                   EditorClassOf<TfrmLabOrderEditor>());
// Never used by name; it exists for what its constructor and destructor do.
const TLabOrderEditorRegistrar LabOrderPlanOpeners;

} // namespace
