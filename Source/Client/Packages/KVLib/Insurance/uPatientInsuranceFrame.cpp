/*
 * Shows a person's insurance periods beside the policies of the selected period and edits both in
 * client datasets that reach the database through SavePatientInsurance. Init loads the periods,
 * then the links of those periods joined with their policies. FillPatInsList filters the links to
 * the selected period and copies them into FPatInsList, which ShowPolicies draws and the policy
 * actions index through FSelectedPolicy. Editors run while a filter narrows a dataset to the row
 * concerned, and the filter is put back afterwards. FFilling mutes the scroll, cell and change
 * handlers while code rather than the user moves things, so Init has to come first and the flag
 * has to be cleared after each use.
 */
#include "uPatientInsuranceFrame.h"

#include "uInsuranceInclude.h"
#include "uPatientInclude.h"
#include "uPatientInsuranceEditor.h"
#include "uPatientInsuranceHistoryEditor.h"
#include "uPatientInsuranceLinkEditor.h"
#include "uPatientInsuranceProcedures.h"
#include "uPatientProcedures.h"

#include "uKelvaAppGlobals.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTEditorBase.h"
#include "uZOLTForm.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "UI/DBGrid.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfraPatientInsurance, TZOLTFrame)

namespace {

// Looks a text up at run time under one fixed context, which is why captions can be passed through
// variables, as the action helper in BuildControls does.
QString Text(const char *Source) {
    return QCoreApplication::translate("uPatientInsuranceFrame", Source);
}

QString NotAvailableYet() {
    return Text("This window is not available yet.");
}

// Runs Call, then Restore, also when Call raises; the exception goes on to the caller.
template <class TCall, class TRestore> void CallThenRestore(TCall &&Call, TRestore &&Restore) {
    // The normal Restore stands outside the try block, so an exception thrown by it does not make
    // it run a second time.
    try {
        Call();
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
}

// Runs Call with Flag set, and clears it afterwards, whatever Call did.
template <class TCall> void WhileSet(bool &Flag, TCall &&Call) {
    // The flag ends up false, not at its former value. A call nested in another on the same flag
    // would therefore clear it for the rest of the outer one.
    Flag = true;
    CallThenRestore(Call, [&Flag] { Flag = false; });
}

// These names serve as field names, in Locate calls and as provider keys; LinkID is also the
// parameter name in the DELETE of SavePatientInsurance.
const QString HistoryID = QStringLiteral("PatientInsuranceHistoryID");
const QString LinkID = QStringLiteral("PatientInsuranceLinkID");
const QString PolicyID = QStringLiteral("PatientInsuranceID");

// The statement stops after FROM; Init appends the join to PatIns and the WHERE clause. PatientID
// comes from the policy, so it is the policy holder and not necessarily the person whose period
// lists the link.
const char LinkSelect[] =
    "SELECT PatInsLi.*, PatIns.PatientID, PatIns.InsuranceID, PatIns.Deductible, "
    "PatIns.IsPercent, PatIns.Copay, PatIns.GroupNumber, PatIns.ClaimIDNumber, "
    "PatIns.AcceptAssignment, PatIns.InsuranceCardFront, PatIns.InsuranceCardBack, "
    "PatIns.PatientInsuranceComments, PatIns.HasComments FROM PatInsLi";

// Anything but an exact "T" counts as false, including "F", a lower-case "t" and an empty text.
bool Flag(const TDataSet &Data, const QString &Name) {
    return Data.FieldByName(Name)->AsString() == QLatin1String("T");
}

// Adds the key flag to the flags the field already has. The provider finds the row to change by
// the fields marked this way, and a result without the field is left as it is.
void MarkKey(TDataSet *DataSet, const QString &Name) {
    if (TField *Key = DataSet->FindField(Name))
        Key->SetProviderFlags(Key->ProviderFlags() | ProviderFlag(TProviderFlag::pfInKey));
}

// A table's query, its provider writing rows back by the key alone, the client dataset and
// its source, each named after the table ("qryPatInsHi", "dspPatInsHi", ...).
void NewTableData(TComponent *Owner, const QString &Table, const QString &Key,
                  TZOLTAbstractQuery *&Query, TDataSetProvider *&Provider, TClientDataSet *&Data,
                  TDataSource *&Source) {
    Query = new TZOLTAbstractQuery(Owner);
    Query->SetName(QStringLiteral("qry") + Table);
    // The key name is captured by value because the handler runs at later openings, long after
    // this function's parameters are gone.
    Query->AfterOpen = [Key](TDataSet *DataSet) { MarkKey(DataSet, Key); };
    Provider = new TDataSetProvider(Owner);
    Provider->SetName(QStringLiteral("dsp") + Table);
    Provider->SetDataSet(Query);
    // With this mode the WHERE clause of an update names just the key fields, so a row is found
    // again even if its other columns were changed elsewhere meanwhile.
    Provider->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    Data = new TClientDataSet(Owner);
    Data->SetName(QStringLiteral("cds") + Table);
    Data->SetProvider(Provider);
    Source = new TDataSource(Owner);
    Source->SetName(QStringLiteral("ds") + Table);
    Source->SetDataSet(Data);
}

// A null date becomes an empty text rather than a made-up day; March 5, 2024 becomes "03/05/2024".
QString PolicyDateText(const TField *Field) {
    if (Field->IsNull())
        return QString();
    return DateTimeToQDate(Field->AsDateTime()).toString(QStringLiteral("MM/dd/yyyy"));
}

// The default action supplies the button's caption, enabled state and click. Enabling or renaming
// the action therefore updates the button and the context menu entry together.
QToolButton *Button(QWidget *Parent, QAction *Action) {
    auto *Result = new QToolButton(Parent);
    Result->setDefaultAction(Action);
    Result->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return Result;
}

} // namespace

IPatientInsuranceParent::~IPatientInsuranceParent() = default;

// A cross-cast from the widget to an interface it may implement besides. The result is null when
// the form does not implement it, and also when ParentForm is null, so callers have to test it.
IPatientInsuranceParent *PatientInsuranceParentOf(QWidget *ParentForm) {
    return dynamic_cast<IPatientInsuranceParent *>(ParentForm);
}

// One set of hooks for the whole program, created at the first call and returned by reference so
// that others can fill it in. A hook may still be empty when it is needed; EditPolicyHolder tests
// for that.
TPatientInsuranceWindows &PatientInsuranceWindows() {
    static TPatientInsuranceWindows Windows;
    return Windows;
}

TfraPatientInsurance::TfraPatientInsurance(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    // The datasets have to exist first: the period grid is bound to dsPatInsHi, and BuildControls
    // ends with a look at cdsPatInsHi.
    BuildDataSets();
    BuildControls();
}

TfraPatientInsurance::~TfraPatientInsurance() = default;

void TfraPatientInsurance::BuildDataSets() {
    NewTableData(this, QStringLiteral("PatInsHi"), HistoryID, qryPatInsHi, dspPatInsHi, cdsPatInsHi,
                 dsPatInsHi);
    qryPatInsHi->SQL()->SetText(
        QStringLiteral("SELECT * FROM PatInsHi\nWHERE PatientID = :PatientID"));
    qryPatInsHi->ParamByName(QStringLiteral("PatientID"))->SetDataType(TFieldType::ftInteger);
    // The rows are written back by their key alone.
    cdsPatInsHi->AddField(HistoryID, TFieldType::ftInteger)
        ->SetProviderFlags(pfDefault | ProviderFlag(TProviderFlag::pfInKey));
    cdsPatInsHi->AddField(QStringLiteral("PatientID"), TFieldType::ftInteger);
    cdsPatInsHi->AddField(QStringLiteral("StartDate"), TFieldType::ftDateTime);
    cdsPatInsHi->AddField(QStringLiteral("EndDate"), TFieldType::ftDateTime);
    // Calculated, so it is never written back. Two full dates with the separator take 10 + 3 + 10
    // = 23 characters, which fits in the 30 given here.
    cdsPatInsHi->AddField(QStringLiteral("DateRange"), TFieldType::ftString, 30,
                          TFieldKind::fkCalculated);
    // Builds the text of the period grid. A period starting March 1, 2023 without an end date
    // reads "03/01/2023 - Current"; with an end date, that date stands on the right.
    cdsPatInsHi->OnCalcFields = [](TDataSet *DataSet) {
        const TField *End = DataSet->FieldByName(QStringLiteral("EndDate"));
        DataSet->FieldByName(QStringLiteral("DateRange"))
            ->SetAsString(PolicyDateText(DataSet->FieldByName(QStringLiteral("StartDate"))) +
                          QStringLiteral(" - ") +
                          (End->IsNull() ? Text("Current") : PolicyDateText(End)));
    };
    // StartDate is named both as the index field and as the descending field, so the latest period
    // comes first. Init relies on this when it goes to the first row to select a period.
    cdsPatInsHi->AddIndex(QStringLiteral("StartDateDesc"), QStringLiteral("StartDate"), 0,
                          QStringLiteral("StartDate"));
    cdsPatInsHi->SetIndexName(QStringLiteral("StartDateDesc"));

    NewTableData(this, QStringLiteral("PatInsLi"), LinkID, qryPatInsLi, dspPatInsLi, cdsPatInsLi,
                 dsPatInsLi);
    // The field list is fixed before the dataset opens and has to match the columns LinkSelect
    // delivers. Size matters for the text fields; the others carry 0.
    const struct {
        const char *Name;
        TFieldType Type;
        int Size;
    } LinkFields[] = {{"HasComments", TFieldType::ftString, 1},
                      {"PatientInsuranceLinkID", TFieldType::ftInteger, 0},
                      {"PatientInsuranceHistoryID", TFieldType::ftInteger, 0},
                      {"PatientInsuranceID", TFieldType::ftInteger, 0},
                      {"OrderID", TFieldType::ftInteger, 0},
                      {"AutomaticallyBill", TFieldType::ftString, 1},
                      {"RelationshipToInsured", TFieldType::ftString, 1},
                      {"PatientID", TFieldType::ftInteger, 0},
                      {"InsuranceID", TFieldType::ftInteger, 0},
                      {"Deductible", TFieldType::ftCurrency, 0},
                      {"IsPercent", TFieldType::ftString, 1},
                      {"Copay", TFieldType::ftCurrency, 0},
                      {"GroupNumber", TFieldType::ftString, 50},
                      {"ClaimIDNumber", TFieldType::ftString, 50},
                      {"AcceptAssignment", TFieldType::ftString, 1},
                      {"InsuranceCardFront", TFieldType::ftBlob, 0},
                      {"InsuranceCardBack", TFieldType::ftBlob, 0},
                      {"PatientInsuranceComments", TFieldType::ftBlob, 0}};
    for (const auto &F : LinkFields) {
        TField *Field = cdsPatInsLi->AddField(QLatin1String(F.Name), F.Type, F.Size);
        // The key flag is set on the client field as well as on the query field in MarkKey,
        // because rows are written back by key alone.
        if (Field->FieldName() == LinkID)
            Field->SetProviderFlags(pfDefault | ProviderFlag(TProviderFlag::pfInKey));
        // The string_view makes this a comparison of characters; comparing two plain char pointers
        // would compare addresses. The calculated field is slipped in right after the link's ID.
        if (F.Name == std::string_view("PatientInsuranceLinkID"))
            cdsPatInsLi->AddField(QStringLiteral("IsLink"), TFieldType::ftBoolean, 0,
                                  TFieldKind::fkCalculated);
    }
    // FPatientID is read each time a row is calculated, not when the handler is set, so Init
    // stores the person before it opens the dataset.
    cdsPatInsLi->OnCalcFields = [this](TDataSet *DataSet) {
        // The holder against the person of the link's period, which is this person for every
        // period the frame shows.
        DataSet->FieldByName(QStringLiteral("IsLink"))
            ->SetAsBoolean(DataSet->FieldByName(QStringLiteral("PatientID"))->AsInteger() !=
                           FPatientID);
    };
    // Within one period the rows come in the order of OrderID. The renumbering walk in
    // FillPatInsList depends on that.
    cdsPatInsLi->SetIndexFieldNames(QStringLiteral("PatientInsuranceHistoryID;OrderID"));

    // The owner learns of every change (the patient editor marks itself modified).
    for (TDataSource *Source : {dsPatInsHi, dsPatInsLi})
        Source->OnStateChange = [this](TObject *Sender) {
            // Entering edit or insert state counts as a change; returning to browse state does
            // not. Deletions are reported by the AfterDelete handlers below instead.
            TDataSet *Data = static_cast<TDataSource *>(Sender)->DataSet();
            if (Data && (Data->State() == TDataSetState::dsEdit ||
                         Data->State() == TDataSetState::dsInsert))
                Modified();
        };
    // Moving to another period rebuilds the policy list. A non-empty filter means WithPeriodFilter
    // has narrowed the periods for an editor, and the list is then left alone.
    cdsPatInsHi->AfterScroll = [this](TDataSet *) {
        if (!FFilling && cdsPatInsHi->Filter().isEmpty())
            FillPatInsList(true);
    };
    // A posted period may be the first one, in which case the labels for an empty history have to
    // give way to the grid.
    cdsPatInsHi->AfterPost = [this](TDataSet *) { PeriodsChanged(); };
    // Modified is called by hand here because a deletion does not report itself through the edit
    // and insert states watched above.
    cdsPatInsHi->AfterDelete = [this](TDataSet *) {
        PeriodsChanged();
        Modified();
    };
    cdsPatInsLi->AfterDelete = [this](TDataSet *) { Modified(); };
}

void TfraPatientInsurance::BuildControls() {
    // Takes a member function without arguments and runs it inside Guarded when the action is
    // triggered. MoveInsurance needs a direction, so its two actions are connected separately
    // below.
    auto NewAction = [this](const char *Caption, auto Slot) {
        auto *Action = new QAction(Text(Caption), this);
        Action->setProperty("Category", QStringLiteral("Insurance"));
        connect(Action, &QAction::triggered, this,
                [this, Slot] { Guarded([&] { (this->*Slot)(); }); });
        return Action;
    };
    actAddPeriod = NewAction("Add", &TfraPatientInsurance::AddPeriod);
    actEditPeriod = NewAction("Edit", &TfraPatientInsurance::EditPeriod);
    actDeletePeriod = NewAction("Delete", &TfraPatientInsurance::DeletePeriod);
    actAddPolicy = NewAction("Add New Insurance Policy", &TfraPatientInsurance::AddPolicy);
    actLinkPolicy = NewAction("Link to Existing Policy", &TfraPatientInsurance::LinkPolicy);
    actEditPolicy = NewAction("Edit Policy", &TfraPatientInsurance::EditPolicy);
    actEditLink = NewAction("Edit Link", &TfraPatientInsurance::EditLink);
    actDeletePolicy = NewAction("Delete Policy", &TfraPatientInsurance::DeletePolicy);
    actEditInsuranceCompany =
        NewAction("Edit Insurance Company of Policy", &TfraPatientInsurance::EditInsuranceCompany);
    actEditPolicyHolder =
        NewAction("Edit Policy Holder's Information", &TfraPatientInsurance::EditPolicyHolder);
    actMoveUp = new QAction(Text("Move Policy Up"), this);
    actMoveDown = new QAction(Text("Move Policy Down"), this);
    connect(actMoveUp, &QAction::triggered, this,
            [this] { Guarded([&] { MoveInsurance(true); }); });
    connect(actMoveDown, &QAction::triggered, this,
            [this] { Guarded([&] { MoveInsurance(false); }); });

    auto *Layout = new QHBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);

    auto *Left = new QWidget(this);
    auto *LeftLayout = new QVBoxLayout(Left);
    LeftLayout->setContentsMargins(0, 0, 0, 0);
    pnlPeriodButtons = new QWidget(Left);
    auto *PeriodButtons = new QHBoxLayout(pnlPeriodButtons);
    PeriodButtons->setContentsMargins(0, 0, 0, 0);
    for (QAction *Action : {actAddPeriod, actEditPeriod, actDeletePeriod})
        PeriodButtons->addWidget(Button(pnlPeriodButtons, Action));
    LeftLayout->addWidget(pnlPeriodButtons);
    grdPatInsHi = new TdxDBGrid(this);
    grdPatInsHi->SetName(QStringLiteral("grdPatInsHi"));
    grdPatInsHi->setParent(Left);
    grdPatInsHi->SetDataSource(dsPatInsHi);
    grdPatInsHi->CreateColumn(QStringLiteral("DateRange"))->SetCaption(Text("Insurance Histories"));
    // A double click does not go through the action and its enabled state, so the read-only flag
    // is tested here again.
    grdPatInsHi->OnDblClick = [this](TObject *) {
        if (!FBrowseOnly)
            EditPeriod();
    };
    LeftLayout->addWidget(grdPatInsHi);
    lblNoHistory = new QLabel(Text("There is no insurance history for this person."), Left);
    lblNoHistory->setObjectName(QStringLiteral("lblNoHistory"));
    lblNoHistory->setWordWrap(true);
    LeftLayout->addWidget(lblNoHistory);
    lblNoHistoryHelp =
        new QLabel(Text("It is highly recommend to start an insurance history even if the "
                        "patient is uninsured.  Click here for more information."),
                   Left);
    lblNoHistoryHelp->setObjectName(QStringLiteral("lblNoHistoryHelp"));
    lblNoHistoryHelp->setWordWrap(true);
    LeftLayout->addWidget(lblNoHistoryHelp);
    Layout->addWidget(Left, 1);

    pnlPolicies = new QWidget(this);
    pnlPolicies->setObjectName(QStringLiteral("pnlPolicies"));
    auto *RightLayout = new QVBoxLayout(pnlPolicies);
    RightLayout->setContentsMargins(0, 0, 0, 0);
    pnlPolicyButtons = new QWidget(pnlPolicies);
    auto *PolicyButtons = new QHBoxLayout(pnlPolicyButtons);
    PolicyButtons->setContentsMargins(0, 0, 0, 0);
    for (QAction *Action :
         {actAddPolicy, actLinkPolicy, actEditPolicy, actDeletePolicy, actMoveUp, actMoveDown})
        PolicyButtons->addWidget(Button(pnlPolicyButtons, Action));
    RightLayout->addWidget(pnlPolicyButtons);
    // This table is not bound to a dataset: row N shows entry N of FPatInsList. Anything that
    // reorders the list has to redraw the table, or a click would reach the wrong policy.
    grdPatIns = new QTableWidget(pnlPolicies);
    grdPatIns->setObjectName(QStringLiteral("grdPatIns"));
    grdPatIns->setColumnCount(3);
    grdPatIns->setHorizontalHeaderLabels({QString(), Text("Policy Information"), Text("Bill")});
    grdPatIns->verticalHeader()->hide();
    grdPatIns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPatIns->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPatIns->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPatIns->setColumnWidth(0, 10);
    grdPatIns->setColumnWidth(2, 20);
    grdPatIns->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The signal also comes when code fills the table or moves the current cell, hence the test of
    // FFilling. A row of -1, sent when no cell is current, clears the selection in SelectPolicy.
    connect(grdPatIns, &QTableWidget::currentCellChanged, this, [this](int Row, int, int, int) {
        Guarded([&] {
            if (!FFilling)
                SelectPolicy(Row);
        });
    });
    // Column 2 is the Bill column. Its check mark is not user-checkable in Qt's sense, so this
    // click is what changes it.
    connect(grdPatIns, &QTableWidget::cellClicked, this, [this](int Row, int Column) {
        Guarded([&] {
            if (Column == 2 && !FBrowseOnly)
                ToggleAutomaticallyBill(Row);
        });
    });
    connect(grdPatIns, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        Guarded([&] {
            if (!FBrowseOnly)
                EditPolicy();
        });
    });
    RightLayout->addWidget(grdPatIns);
    lblUninsured = new QLabel(Text("This person was uninsured for the selected insurance "
                                   "period.\nThis person is considered uninsured for the selected "
                                   "period because there are no policies added or linked."),
                              pnlPolicies);
    lblUninsured->setObjectName(QStringLiteral("lblUninsured"));
    lblUninsured->setWordWrap(true);
    RightLayout->addWidget(lblUninsured);
    Layout->addWidget(pnlPolicies, 2);

    // The menus reuse the same actions as the buttons, so one call to setEnabled or setText
    // reaches both. "Edit Link", the policy holder and the insurance company are offered in this
    // menu without a button.
    popPolicies = new QMenu(this);
    for (QAction *Action :
         {actAddPolicy, actLinkPolicy, actMoveUp, actMoveDown, actEditPolicy, actEditLink,
          actDeletePolicy, actEditPolicyHolder, actEditInsuranceCompany})
        popPolicies->addAction(Action);
    popPeriods = new QMenu(this);
    for (QAction *Action : {actAddPeriod, actEditPeriod, actDeletePeriod})
        popPeriods->addAction(Action);
    grdPatIns->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdPatIns, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        // For a scroll area the reported position is relative to the viewport, so it is mapped
        // from there; mapping from the table itself would shift the menu by the header's height.
        Guarded([&] { popPolicies->popup(grdPatIns->viewport()->mapToGlobal(At)); });
    });
    grdPatInsHi->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdPatInsHi, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        Guarded([&] { popPeriods->popup(grdPatInsHi->viewport()->mapToGlobal(At)); });
    });
    // No period is loaded yet, so this shows the labels for an empty history and hides the grid
    // and the policy panel until Init runs.
    PeriodsChanged();
}

void TfraPatientInsurance::Init(std::int32_t APatientID, TfraPatientInsuranceModify AModify,
                                TZOLTFormHandler *AFormHandler, bool AShowLinksGreyed) {
    // Stored before the link dataset opens: its IsLink field compares each policy holder with this
    // value.
    FPatientID = APatientID;
    FModify = std::move(AModify);
    FFormHandler = AFormHandler;
    FShowLinksGreyed = AShowLinksGreyed;
    // Opening the periods and walking through them fires AfterScroll for row after row. The flag
    // keeps that from filling the policy list before the links are loaded.
    WhileSet(FFilling, [&] {
        cdsPatInsHi->Close();
        qryPatInsHi->Close();
        qryPatInsHi->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(APatientID);
        cdsPatInsHi->Open();

        // The links are fetched for all periods at once, and switching periods later is just a
        // filter. Periods 15 and 12 give "IN (15,12)"; without a period the condition compares
        // with -1 and the result stays empty, since an empty IN list is not valid SQL.
        QStringList IDs;
        for (cdsPatInsHi->First(); !cdsPatInsHi->Eof(); cdsPatInsHi->Next())
            IDs << cdsPatInsHi->FieldByName(HistoryID)->AsString();

        cdsPatInsLi->Close();
        qryPatInsLi->Close();
        // The IDs are the database's own integers, never typed text.
        qryPatInsLi->SQL()->SetText(
            QLatin1String(LinkSelect) +
            QStringLiteral("\nINNER JOIN PatIns ON PatInsLi.PatientInsuranceID = "
                           "PatIns.PatientInsuranceID\n") +
            (IDs.isEmpty() ? QStringLiteral("WHERE PatInsLi.PatientInsuranceHistoryID = -1")
                           : QStringLiteral("WHERE PatInsLi.PatientInsuranceHistoryID IN (%1)")
                                 .arg(IDs.join(QLatin1Char(',')))));
        cdsPatInsLi->Open();
        // Both datasets take over the current read-only state here, so SetBrowseOnly may be called
        // before Init as well as after it.
        cdsPatInsLi->SetReadOnly(FBrowseOnly);
        cdsPatInsHi->SetReadOnly(FBrowseOnly);
        cdsPatInsHi->First();
    });
    // The handlers were muted during loading, so the controls and the policy list are brought up
    // to date once here.
    PeriodsChanged();
    FillPatInsList(true);
}

// Returns 0 when nothing is loaded or no period is visible, and callers take 0 as "no period".
// While a period filter matches no row the result is 0 too, so the ID has to be read before such a
// filter is set.
std::int32_t TfraPatientInsurance::SelectedPeriodID() const {
    if (!cdsPatInsHi->Active() || cdsPatInsHi->IsEmpty())
        return 0;
    return cdsPatInsHi->FieldByName(HistoryID)->AsInteger();
}

// Locate may already have filled the list through AfterScroll, but that handler stays silent if
// the period was current before or a filter is set. The explicit fill covers those cases. An
// unknown period returns false and leaves the list as it was.
bool TfraPatientInsurance::SelectPeriod(std::int32_t PatientInsuranceHistoryID) {
    if (!cdsPatInsHi->Active() ||
        !cdsPatInsHi->Locate(HistoryID, Variant(PatientInsuranceHistoryID)))
        return false;
    FillPatInsList(true);
    return true;
}

// Without Force a list that already has entries is kept. A rebuild drops the old selection, and
// ShowPolicies then selects the first policy. Pointers from SelectedInfo are no longer valid
// afterwards.
void TfraPatientInsurance::FillPatInsList(bool Force) {
    if (!Force && !FPatInsList.empty())
        return;
    // Cleared before the early return, so that a person without a period does not keep showing the
    // policies listed before. The index is reset with it because it refers to the list.
    FPatInsList.clear();
    FSelectedPolicy = -1;
    const std::int32_t Period = SelectedPeriodID();
    if (Period == 0 || !cdsPatInsLi->Active()) {
        ShowPolicies();
        return;
    }
    // The flag also mutes Modified, so closing gaps in the order numbers does not by itself mark
    // the owner as changed.
    WhileSet(FFilling, [&] {
        // The period filter stays on after this method. ToggleAutomaticallyBill and MoveInsurance
        // find their rows within it, and SavePatientInsurance lifts it to see the other periods.
        cdsPatInsLi->SetFiltered(false);
        cdsPatInsLi->SetFilter(QStringLiteral("PatientInsuranceHistoryID = %1").arg(Period));
        cdsPatInsLi->SetFiltered(true);

        TZOLTAbstractQuery Company;
        Company.SQL()->SetText(
            QStringLiteral("SELECT InsuranceName FROM InsComp WHERE InsuranceID = :InsuranceID"));
        Company.ParamByName(QStringLiteral("InsuranceID"))->SetDataType(TFieldType::ftInteger);
        TZOLTAbstractQuery Holder;
        Holder.SQL()->SetText(QStringLiteral("SELECT FirstName, MiddleName, LastName, GoByName, "
                                             "PatientID, ChartNumber FROM Patients WHERE "
                                             "PatientID = :PatientID"));
        Holder.ParamByName(QStringLiteral("PatientID"))->SetDataType(TFieldType::ftInteger);
        // The last ID is remembered for each query, so neighbouring rows with the same ID share
        // one lookup: companies 7, 7, 9 cost two queries, while 7, 9, 7 cost three. Starting at -1
        // makes the first row look its name up.
        int LastCompany = -1;
        int LastHolder = -1;
        QString CompanyName, HolderName;

        int Counter = 1;
        for (cdsPatInsLi->First(); !cdsPatInsLi->Eof(); cdsPatInsLi->Next(), ++Counter) {
            // Order numbers without gaps; the renumbered rows are saved with the person. The
            // index moves a renumbered row to where it already is (the walk is in order).
            if (cdsPatInsLi->FieldByName(QStringLiteral("OrderID"))->AsInteger() != Counter &&
                !cdsPatInsLi->ReadOnly()) {
                // After a deletion the numbers 1, 3, 4 become 1, 2, 3. Read-only datasets are
                // skipped because Edit is not allowed on them, so there the stored numbers show as
                // they are.
                cdsPatInsLi->Edit();
                cdsPatInsLi->FieldByName(QStringLiteral("OrderID"))->SetAsInteger(Counter);
                cdsPatInsLi->Post();
            }
            TPatientInsuranceInfo Info;
            Info.PatientInsuranceLinkID = cdsPatInsLi->FieldByName(LinkID)->AsInteger();
            Info.PatientInsuranceID = cdsPatInsLi->FieldByName(PolicyID)->AsInteger();
            // Read after the renumbering above, so the entry carries the new number.
            Info.OrderID = cdsPatInsLi->FieldByName(QStringLiteral("OrderID"))->AsInteger();
            Info.InsuranceID = cdsPatInsLi->FieldByName(QStringLiteral("InsuranceID"))->AsInteger();
            Info.PatientID = cdsPatInsLi->FieldByName(QStringLiteral("PatientID"))->AsInteger();
            Info.ClaimIDNumber =
                cdsPatInsLi->FieldByName(QStringLiteral("ClaimIDNumber"))->AsString();
            Info.GroupNumber = cdsPatInsLi->FieldByName(QStringLiteral("GroupNumber"))->AsString();
            Info.Copay = cdsPatInsLi->FieldByName(QStringLiteral("Copay"))->AsCurrency();
            Info.IsPercent = Flag(*cdsPatInsLi, QStringLiteral("IsPercent"));
            Info.Relationship = GetRelationshipName(
                cdsPatInsLi->FieldByName(QStringLiteral("RelationshipToInsured"))->AsString());
            // The same rule as the calculated IsLink field: a policy held by somebody else is a
            // link.
            Info.IsLink = Info.PatientID != FPatientID;
            Info.AutomaticallyBill = Flag(*cdsPatInsLi, QStringLiteral("AutomaticallyBill"));
            Info.HasComments = Flag(*cdsPatInsLi, QStringLiteral("HasComments"));
            if (Info.InsuranceID != LastCompany) {
                LastCompany = Info.InsuranceID;
                Company.Close();
                Company.ParamByName(QStringLiteral("InsuranceID"))->SetAsInteger(LastCompany);
                Company.Open();
                // A company that is not found gives an empty name, so the previous row's name is
                // not carried over to this one.
                CompanyName = Company.Eof() ? QString() : Company.Fields()[0]->AsString();
            }
            Info.InsuranceName = CompanyName;
            if (!Info.IsLink) {
                Info.PatientName = Text("This Patient");
            } else {
                if (Info.PatientID != LastHolder) {
                    LastHolder = Info.PatientID;
                    Holder.Close();
                    Holder.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(LastHolder);
                    Holder.Open();
                    QString Number;
                    // Just the name is kept; the number has to be received but is not used.
                    LookupPatientNameAndNumber(&Holder, LastHolder, HolderName, Number);
                }
                Info.PatientName = HolderName;
            }
            FPatInsList.push_back(Info);
        }
    });
    // The walk already came in this order. Being stable, the sort keeps the walk's order for equal
    // numbers, which can remain when a read-only dataset was not renumbered.
    std::stable_sort(FPatInsList.begin(), FPatInsList.end(),
                     [](const TPatientInsuranceInfo &A, const TPatientInsuranceInfo &B) {
                         return A.OrderID < B.OrderID;
                     });
    ShowPolicies();
}

// Two lines for the person's own policy, and a third with subscriber and relation for a link.
// PolicyRowHeight depends on these line counts.
QStringList TfraPatientInsurance::PolicyLines(const TPatientInsuranceInfo &Info) {
    QStringList Lines{Text("Insurance: ") + Info.InsuranceName + QStringLiteral("  ") +
                          Text("Copay: ") + BuildPatientCopay(Info.Copay, Info.IsPercent),
                      Text("Contract: ") + Info.ClaimIDNumber + QStringLiteral("  ") +
                          Text("Group: ") + Info.GroupNumber};
    if (Info.IsLink)
        Lines << Text("Subscriber: ") + Info.PatientName + QStringLiteral("  ") +
                     Text("Relation: ") + Info.Relationship;
    return Lines;
}

// 31 pixels hold the two lines of an own policy, and the third line of a link adds 13, giving 44.
// A change to the lines in PolicyLines needs a change here.
int TfraPatientInsurance::PolicyRowHeight(const TPatientInsuranceInfo &Info) {
    return Info.IsLink ? 44 : 31;
}

void TfraPatientInsurance::ShowPolicies() {
    // Clearing and resizing the table can move the current cell. Without the flag the signal would
    // call SelectPolicy while the rows are still being built.
    FFilling = true;
    grdPatIns->clearContents();
    grdPatIns->setRowCount(int(FPatInsList.size()));
    grdPatIns->horizontalHeader()->setFixedHeight(17);
    for (int Row = 0; Row < int(FPatInsList.size()); ++Row) {
        const TPatientInsuranceInfo &Info = FPatInsList[size_t(Row)];
        grdPatIns->setItem(Row, 0, new QTableWidgetItem(QString::number(Info.OrderID)));
        auto *Policy = new QTableWidgetItem(PolicyLines(Info).join(QLatin1Char('\n')));
        if (FShowLinksGreyed && Info.IsLink)
            Policy->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        if (Info.HasComments)
            Policy->setData(Qt::UserRole, QStringLiteral("ZOLTCommentsYes"));
        grdPatIns->setItem(Row, 1, Policy);
        auto *Bill = new QTableWidgetItem;
        // The state is stored twice, as a name under UserRole and as a check state.
        // ToggleAutomaticallyBill updates the same pair, so the two places have to stay alike.
        Bill->setData(Qt::UserRole, Info.AutomaticallyBill ? QStringLiteral("ZOLTPermissionOn")
                                                           : QStringLiteral("ZOLTPermissionOff"));
        Bill->setCheckState(Info.AutomaticallyBill ? Qt::Checked : Qt::Unchecked);
        // Keeps Qt from flipping the mark on its own. A click then goes through
        // ToggleAutomaticallyBill, which changes the dataset along with the picture.
        Bill->setFlags(Bill->flags() & ~Qt::ItemIsUserCheckable);
        grdPatIns->setItem(Row, 2, Bill);
        grdPatIns->setRowHeight(Row, PolicyRowHeight(Info));
    }
    const bool Any = !FPatInsList.empty();
    grdPatIns->setVisible(Any);
    lblUninsured->setVisible(!Any);
    FFilling = false;
    // Runs after FFilling is cleared, because SelectPolicy sets and clears the flag itself. An
    // empty list has nothing to select, but its actions still have to be disabled.
    if (Any)
        SelectPolicy(0);
    else
        UpdatePolicyActions();
}

// Switches between the grid with the policy panel and the two labels for an empty history, and
// sets the period actions. The policy actions are left to UpdatePolicyActions.
void TfraPatientInsurance::PeriodsChanged() {
    const bool Any = cdsPatInsHi->Active() && !cdsPatInsHi->IsEmpty();
    lblNoHistory->setVisible(!Any);
    lblNoHistoryHelp->setVisible(!Any);
    grdPatInsHi->setVisible(Any);
    pnlPolicies->setVisible(Any);
    actEditPeriod->setEnabled(Any && !FBrowseOnly);
    actDeletePeriod->setEnabled(Any && !FBrowseOnly);
    actAddPeriod->setEnabled(!FBrowseOnly);
}

void TfraPatientInsurance::SelectPolicy(int Index) {
    // An index outside the list becomes -1, meaning no selection: with three policies, 0 to 2 are
    // accepted and 3 is not.
    FSelectedPolicy = Index >= 0 && Index < int(FPatInsList.size()) ? Index : -1;
    // Called from the table's own signal, the row is already current and nothing moves. Called
    // from code, the cell is moved with the flag set, so the signal does not lead back here.
    if (FSelectedPolicy >= 0 && grdPatIns->currentRow() != FSelectedPolicy) {
        FFilling = true;
        grdPatIns->setCurrentCell(FSelectedPolicy, 1);
        FFilling = false;
    }
    UpdatePolicyActions();
}

// Searches the periods from the latest to the earliest and stops at the first one listing the
// policy, leaving that period and policy selected. Returns false if none does.
bool TfraPatientInsurance::SelectPolicyByID(std::int32_t PatientInsuranceID) {
    if (!cdsPatInsHi->Active())
        return false;
    // The IDs are collected first because SelectPeriod moves the cursor of the dataset being
    // walked.
    std::vector<std::int32_t> Periods;
    for (cdsPatInsHi->First(); !cdsPatInsHi->Eof(); cdsPatInsHi->Next())
        Periods.push_back(cdsPatInsHi->FieldByName(HistoryID)->AsInteger());
    for (const std::int32_t Period : Periods) {
        SelectPeriod(Period);
        int Found = -1;
        for (int I = 0; I < PolicyCount(); ++I) {
            const TPatientInsuranceInfo &Info = FPatInsList[size_t(I)];
            // The first match is taken, and a later match that is not a link replaces it.
            if (Info.PatientInsuranceID == PatientInsuranceID && (Found < 0 || !Info.IsLink))
                Found = I;
        }
        if (Found >= 0) {
            SelectPolicy(Found);
            return true;
        }
    }
    // Nothing was found, so the view returns to the latest period, not to the one selected before
    // the search.
    if (!Periods.empty())
        SelectPeriod(Periods.front());
    return false;
}

// The pointer leads into FPatInsList and is good only until the next fill. Methods that open an
// editor copy what they need first, because a message arriving meanwhile can rebuild the list.
const TPatientInsuranceInfo *TfraPatientInsurance::SelectedInfo() const {
    return FSelectedPolicy >= 0 ? &FPatInsList[size_t(FSelectedPolicy)] : nullptr;
}

void TfraPatientInsurance::UpdatePolicyActions() {
    const TPatientInsuranceInfo *Info = SelectedInfo();
    // Editable implies that Info is not null, which is why the lines below may read Info->IsLink
    // after it.
    const bool Editable = Info && !FBrowseOnly;
    for (QAction *Action :
         {actEditPolicy, actDeletePolicy, actMoveUp, actMoveDown, actEditInsuranceCompany})
        Action->setEnabled(Editable);
    actEditLink->setEnabled(Editable && Info->IsLink);
    actEditPolicyHolder->setEnabled(Editable && Info->IsLink);
    // One action serves both cases, and its caption tells which is meant. Without a selection it
    // falls back to the policy wording.
    actDeletePolicy->setText(Info && Info->IsLink ? Text("Delete Link") : Text("Delete Policy"));
    // Adding and linking need a period but no selected policy, so they stay available for an
    // uninsured period.
    actAddPolicy->setEnabled(!FBrowseOnly && SelectedPeriodID() != 0);
    actLinkPolicy->setEnabled(!FBrowseOnly && SelectedPeriodID() != 0);
}

void TfraPatientInsurance::SetBrowseOnly(bool Value) {
    // Set first, because PeriodsChanged and UpdatePolicyActions read it. Making the datasets
    // read-only also stops the renumbering in FillPatInsList.
    FBrowseOnly = Value;
    pnlPeriodButtons->setVisible(!Value);
    pnlPolicyButtons->setVisible(!Value);
    cdsPatInsHi->SetReadOnly(Value);
    cdsPatInsLi->SetReadOnly(Value);
    PeriodsChanged();
    UpdatePolicyActions();
}

// Silent while FFilling is set, so code that changes rows under the flag on the user's behalf, as
// MoveInsurance does, has to call this again afterwards. The callback may be empty.
void TfraPatientInsurance::Modified() {
    if (FModify && !FFilling)
        FModify();
}

QWidget *TfraPatientInsurance::EditorParent() const {
    return GetParentForm();
}

// Runs Call while the link dataset shows just the rows matching Filter, so an editor opened in it
// finds its row as the current one. Call has to last as long as the editor needs that filter,
// since the old one returns as soon as Call ends.
void TfraPatientInsurance::WithLinkFilter(const QString &Filter,
                                          const std::function<void()> &Call) {
    const QString Saved = cdsPatInsLi->Filter();
    const bool WasFiltered = cdsPatInsLi->Filtered();
    // Filtering is off while the text changes and comes on again with the complete condition.
    // Restore follows the same order.
    cdsPatInsLi->SetFiltered(false);
    cdsPatInsLi->SetFilter(Filter);
    cdsPatInsLi->SetFiltered(true);
    // Puts back the saved text whatever the filter is by then; a refresh during Call may have set
    // the period filter in between.
    auto Restore = [&] {
        cdsPatInsLi->SetFiltered(false);
        cdsPatInsLi->SetFilter(Saved);
        cdsPatInsLi->SetFiltered(WasFiltered);
    };
    CallThenRestore(Call, Restore);
}

void TfraPatientInsurance::WithPeriodFilter(const QString &Filter,
                                            const std::function<void()> &Call) {
    // Read before the filter is set, since afterwards the selected period may be hidden.
    const std::int32_t Selected = SelectedPeriodID();
    // Applying the filter moves the cursor. The flag mutes that step, and afterwards the non-empty
    // filter text keeps AfterScroll quiet while Call runs.
    FFilling = true;
    cdsPatInsHi->SetFilter(Filter);
    cdsPatInsHi->SetFiltered(true);
    FFilling = false;
    // The flag stays on until the cursor is back at the former period, so the rows passed on the
    // way do not each rebuild the policy list. With no former period the cursor stays where
    // lifting the filter left it.
    auto Restore = [&] {
        FFilling = true;
        cdsPatInsHi->SetFiltered(false);
        cdsPatInsHi->SetFilter(QString());
        if (Selected != 0)
            cdsPatInsHi->Locate(HistoryID, Variant(Selected));
        FFilling = false;
    };
    CallThenRestore(Call, Restore);
}

// Counts the entries listed for the selected period, own policies and links alike. With the
// fallback limit of 3, used when the application globals are absent, a list of two passes and a
// list of three brings up the message and returns false.
bool TfraPatientInsurance::CanAddPolicy() {
    const int Max = KelvaAppGlobals() ? KelvaAppGlobals()->MaxPatInsurances : 3;
    if (PolicyCount() < Max)
        return true;
    AppMsgBox(Text("Explanation"), Text("Problem"),
              Text("This person has the maximum number of insurance policies that can be "
                   "entered in the system."),
              Text("Explanation"),
              Text("%1 currently only allows %2 insurance policies per person.")
                  .arg(Text("Kelvaro"))
                  .arg(Max),
              TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
              FFormHandler);
    return false;
}

void TfraPatientInsurance::AddPeriod() {
    // The filter on -1 hides the existing periods, so the editor starts without one of them as its
    // current row.
    WithPeriodFilter(QStringLiteral("PatientInsuranceHistoryID=-1"), [&] {
        auto *Editor = TfrmZOLTForm::CreateMDIModal<TfrmPatientInsuranceHistoryEditor>(
            &Application(), FFormHandler);
        Editor->Add(FPatientID, EditorParent());
    });
}

void TfraPatientInsurance::EditPeriod() {
    const std::int32_t Period = SelectedPeriodID();
    if (Period == 0)
        return;
    // The period's ID was read beforehand and is used for both the filter and the editor, so they
    // speak of the same row.
    WithPeriodFilter(QStringLiteral("PatientInsuranceHistoryID=%1").arg(Period), [&] {
        auto *Editor = TfrmZOLTForm::CreateMDIModal<TfrmPatientInsuranceHistoryEditor>(
            &Application(), FFormHandler);
        Editor->Edit(int(Period), EditorParent());
    });
}

void TfraPatientInsurance::DeletePeriod() {
    const std::int32_t Period = SelectedPeriodID();
    // The list is rebuilt only if the deletion went through; a refusal leaves list and selection
    // untouched.
    if (Period != 0 && DeletePatientInsuranceHistory(Period, true, EditorParent()))
        FillPatInsList(true);
}

void TfraPatientInsurance::AddPolicy() {
    // The period is tested first, so the message about the maximum number does not appear when
    // there is no period to add to.
    if (SelectedPeriodID() == 0 || !CanAddPolicy())
        return;
    WithLinkFilter(QStringLiteral("PatientInsuranceLinkID=-1"), [&] {
        auto *Editor =
            TfrmZOLTForm::CreateMDIModal<TfrmPatientInsuranceEditor>(&Application(), FFormHandler);
        // SelectedPeriodID still gives the right answer here because only the links are filtered,
        // not the periods.
        Editor->Add(FPatientID, SelectedPeriodID(), EditorParent());
    });
}

void TfraPatientInsurance::LinkPolicy() {
    if (SelectedPeriodID() == 0 || !CanAddPolicy())
        return;
    WithLinkFilter(QStringLiteral("PatientInsuranceLinkID=-1"), [&] {
        auto *Editor = TfrmZOLTForm::CreateMDIModal<TfrmPatientInsuranceLinkEditor>(&Application(),
                                                                                    FFormHandler);
        // The period comes first and the person second, the reverse of the policy editor's Add.
        // Both are plain integers, so the compiler would not notice them swapped.
        Editor->Add(SelectedPeriodID(), FPatientID, EditorParent());
    });
}

void TfraPatientInsurance::EditPolicy() {
    const TPatientInsuranceInfo *Info = SelectedInfo();
    if (!Info)
        return;
    // A copy, because a message handled while the editor is open can refill FPatInsList and leave
    // Info pointing to nothing.
    const TPatientInsuranceInfo Selected = *Info;
    // The filter goes by the link while the editor receives the policy's ID. The editor works on
    // the current link row, and one policy can be linked in several periods, so the policy's ID
    // alone would not single out a row.
    WithLinkFilter(
        QStringLiteral("PatientInsuranceLinkID = %1").arg(Selected.PatientInsuranceLinkID), [&] {
            EditPatientInsuranceMDIModal(Selected.PatientInsuranceID, FFormHandler, EditorParent());
        });
}

void TfraPatientInsurance::EditLink() {
    const TPatientInsuranceInfo *Info = SelectedInfo();
    // The person's own policy has no relation to another holder to edit. The action is disabled
    // for it as well.
    if (!Info || !Info->IsLink)
        return;
    const TPatientInsuranceInfo Selected = *Info;
    WithLinkFilter(
        QStringLiteral("PatientInsuranceLinkID = %1").arg(Selected.PatientInsuranceLinkID), [&] {
            auto *Editor = TfrmZOLTForm::CreateMDIModal<TfrmPatientInsuranceLinkEditor>(
                &Application(), FFormHandler);
            Editor->Edit(Selected.PatientInsuranceLinkID, EditorParent());
        });
}

void TfraPatientInsurance::DeletePolicy() {
    const TPatientInsuranceInfo *Info = SelectedInfo();
    if (!Info)
        return;
    // The ID is copied because the entry may be gone once the deletion is announced.
    const std::int32_t Link = Info->PatientInsuranceLinkID;
    bool Deleted = false;
    WithLinkFilter(QStringLiteral("PatientInsuranceLinkID = %1").arg(Link),
                   [&] { Deleted = DeletePatientInsurance(Link, true, EditorParent()); });
    // Done after the filter is back. The rebuild also closes the gap in the numbers: deleting the
    // second of 1, 2, 3 leaves 1 and 2.
    if (Deleted)
        FillPatInsList(true);
}

// The company is not part of the frame's datasets, so no filter is needed around its editor.
void TfraPatientInsurance::EditInsuranceCompany() {
    if (const TPatientInsuranceInfo *Info = SelectedInfo())
        ZOLTEditors()->EditorEdit(InsuranceInclude::DataID(), QString::number(Info->InsuranceID),
                                  EditorParent());
}

void TfraPatientInsurance::EditPolicyHolder() {
    const TPatientInsuranceInfo *Info = SelectedInfo();
    if (!Info)
        return;
    // The window for patients is reached through a hook; while none is installed the user gets a
    // message by way of the exception. The ID passed on is the holder's, not that of the person
    // shown.
    if (!PatientInsuranceWindows().EditPatient)
        throw Exception(NotAvailableYet());
    PatientInsuranceWindows().EditPatient(Info->PatientID, EditorParent());
}

// Swaps the policy with its neighbour by exchanging their order numbers. Moving number 2 up gives
// it 1 and its neighbour 2; moving the first up or the last down does nothing.
void TfraPatientInsurance::MoveInsurance(bool Up) {
    const TPatientInsuranceInfo *Info = SelectedInfo();
    if (!Info || FBrowseOnly)
        return;
    const int From = Info->OrderID;
    const int To = Up ? From - 1 : From + 1;
    if (To < 1 || To > PolicyCount())
        return;
    // Kept as a value because the refill below replaces the entry Info points to, and the ID is
    // needed after it.
    const std::int32_t Moved = Info->PatientInsuranceLinkID;
    std::int32_t Other = 0;
    for (const TPatientInsuranceInfo &Each : FPatInsList)
        if (Each.OrderID == To)
            Other = Each.PatientInsuranceLinkID;
    // Posting a new number moves the row within the index, so each row is located by its link ID
    // instead of by position. A neighbour that was not found stays 0 and is skipped.
    WhileSet(FFilling, [&] {
        for (const auto &[Link, Order] : {std::pair{Moved, To}, std::pair{Other, From}}) {
            if (Link == 0 || !cdsPatInsLi->Locate(LinkID, Variant(Link)))
                continue;
            cdsPatInsLi->Edit();
            cdsPatInsLi->FieldByName(QStringLiteral("OrderID"))->SetAsInteger(Order);
            cdsPatInsLi->Post();
        }
    });
    // The edits above were muted by the flag, so the owner is told once here.
    Modified();
    FillPatInsList(true);
    // The refill selected the first policy. This brings the selection back to the one that was
    // moved, so it can be moved again at once.
    for (int I = 0; I < PolicyCount(); ++I)
        if (FPatInsList[size_t(I)].PatientInsuranceLinkID == Moved)
            SelectPolicy(I);
}

// Changes the list entry, the dataset row and the table cell one after the other without a refill,
// so the selection stays. The owner hears of it through the dataset's change to edit state.
void TfraPatientInsurance::ToggleAutomaticallyBill(int Index) {
    if (Index < 0 || Index >= PolicyCount() || FBrowseOnly)
        return;
    TPatientInsuranceInfo &Info = FPatInsList[size_t(Index)];
    // Looks within the current period filter. If the row is not there, nothing has been changed
    // yet and the click has no effect.
    if (!cdsPatInsLi->Locate(LinkID, Variant(Info.PatientInsuranceLinkID)))
        return;
    Info.AutomaticallyBill = !Info.AutomaticallyBill;
    cdsPatInsLi->Edit();
    cdsPatInsLi->FieldByName(QStringLiteral("AutomaticallyBill"))
        ->SetAsString(Info.AutomaticallyBill ? QStringLiteral("T") : QStringLiteral("F"));
    cdsPatInsLi->Post();
    if (QTableWidgetItem *Bill = grdPatIns->item(Index, 2)) {
        Bill->setCheckState(Info.AutomaticallyBill ? Qt::Checked : Qt::Unchecked);
        Bill->setData(Qt::UserRole, Info.AutomaticallyBill ? QStringLiteral("ZOLTPermissionOn")
                                                           : QStringLiteral("ZOLTPermissionOff"));
    }
}

void TfraPatientInsurance::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                       TZOLTMessageParam Param2) {
    // The base class gets each message first, whether or not it concerns this person.
    TZOLTFrame::HandMessage(Sender, Msg, Param1, Param2);
    // 62: the same refresh, for a sender outside the insurance windows.
    if ((Msg == 29 || Msg == 30 || Msg == 61 || Msg == 62) && Param1 == FPatientID &&
        FPatientID != 0) {
        // Rebuilds the view from the rows in memory; the periods and links are not read from the
        // database again. As with any refill, the first policy becomes the selected one.
        PeriodsChanged();
        FillPatInsList(true);
    }
}

void SavePatientInsurance(TfraPatientInsurance &Frame, std::int32_t WorkingPatientID) {
    // The policies the person's other periods still list: deleting one of them from a period
    // removes only that link, as the writer would for somebody else's policy (the writer alone
    // would delete the policy under the remaining links, and the whole save would fail).
    QSet<std::int32_t> StillListed;
    TClientDataSet *Links = Frame.cdsPatInsLi;
    // Deleted rows are no longer in the dataset, so the walk sees what remains. If policy 40 is
    // listed in two periods and removed from one, the other row still puts 40 into the set.
    if (Links->Active()) {
        const QString Filter = Links->Filter();
        const bool Filtered = Links->Filtered();
        // Without this only the selected period would be counted, and a policy still listed in
        // another period would look unused.
        Links->SetFiltered(false);
        for (Links->First(); !Links->Eof(); Links->Next())
            StillListed.insert(Links->FieldByName(PolicyID)->AsInteger());
        Links->SetFilter(Filter);
        Links->SetFiltered(Filtered);
    }
    // Write comes from Update and the handler below refers to both, so they have to live until the
    // changes are applied.
    TdatUpdatePatIns Update;
    Update.WorkingPatientID = WorkingPatientID;
    auto Write = Update.Handler();
    Frame.dspPatInsLi->BeforeUpdateRecord = [&](TObject *Sender, TDataSet *Source,
                                                const TDelta &Delta, int Record, TUpdateKind Kind,
                                                bool &Applied) {
        // A negative index means the changed rows lack that field; the record then takes the
        // ordinary way through Write.
        const int Policy = Delta.FieldIndex(PolicyID);
        const int Link = Delta.FieldIndex(LinkID);
        if (Kind == TUpdateKind::ukDelete && Policy >= 0 && Link >= 0 &&
            StillListed.contains(Delta.Value(Record, Policy).AsInteger())) {
            TZOLTAbstractQuery Delete;
            Delete.SQL()->SetText(QStringLiteral(
                "DELETE FROM PatInsLi WHERE PatientInsuranceLinkID = :PatientInsuranceLinkID"));
            Delete.ParamByName(LinkID)->SetAsInteger(Delta.Value(Record, Link).AsInteger());
            Delete.ExecSQL();
            // Tells the provider that the record is done, so it does not generate a deletion of
            // its own.
            Applied = true;
            return;
        }
        // Inserts, changes and the deletion of a policy that is no longer listed go to the regular
        // writer.
        Write(Sender, Source, Delta, Record, Kind, Applied);
    };
    // The handler refers to local variables of this function, so it is removed even when applying
    // fails; the exception still reaches the caller.
    CallThenRestore(
        [&] {
            // Periods and links go into one transaction, so a failure does not leave one saved
            // without the other. The periods are handed over ahead of the links that name them.
            ZOLTAdminApplyInTransaction({Frame.cdsPatInsHi, Frame.cdsPatInsLi});
        },
        [&] { Frame.dspPatInsLi->BeforeUpdateRecord = nullptr; });
}
