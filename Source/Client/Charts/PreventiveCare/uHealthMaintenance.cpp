/*
 * Shows a patient's health maintenance rules in a chart tab, the selected ones in a grid and the
 * recommended ones in a list, and records the actions taken on them. Reload is the centre:
 * SetPatient, the Refresh command and both ways of linking rules end in it, and it refills the
 * in-memory table and the list from one server answer. The list's nodes point into that answer, so
 * the answer has to live as long as the nodes do. UpdateState derives the enabled commands from
 * the table and the list after each change. The action dialog works on its own with the patient
 * and rule IDs it was opened with, and the wrapper connects the tab to the chart explorer.
 */
#include "uHealthMaintenance.h"

#include "uHealthMaintenanceIncludeShared.h"
#include "uHealthMaintenanceRuleEditor.h"
#include "uHealthMaintenanceSvcClient.h"

#include "uPracticeSelectDataFrames.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTDataList.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTUIHelper.h"

#include "KelDatePicker.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSplitter>
#include <QTime>
#include <QTimeEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmHealthMaintenance, TfrmZOLTDBForm)
KV_DEFINE_CLASS(TfrmHealthMaintenanceUpdate, TfrmZOLTChoice)

namespace {

QString HmText(const char *Source) {
    return QCoreApplication::translate("uHealthMaintenance", Source);
}

using uHealthMaintenanceIncludeShared::HealthMainSharedConsts;

// The key under which the grid's layout is stored in the user's form settings. The constructor and
// WriteLayout both look it up, so a new value would orphan the layouts already saved.
const QString HmGridItem = QStringLiteral("grdSelected");

// The grid's columns in the order shown. Each field name has to exist in cdsSelected; RULEID is
// left out because it serves only as the grid's key and for UpdateClick.
const struct {
    const char *Caption;
    const char *Field;
} HmColumns[] = {
    {"Rule", "RULENAME"},
    {"Last Action Taken", "LASTACTIONTAKEN"},
    {"Last Action Comments", "LASTACTIONCOMMENTS"},
    {"Last Action Date", "LASTACTIONDATE"},
    {"Last Action Time", "LASTACTIONTIME"},
    {"Next Action Due", "NEXTACTION"},
};

// The application's display format of dates or times, the field's own without globals.
void HmDisplayFormat(TField *Field, bool Time) {
    // A field of another type, or a null one, fails the cast and is left alone.
    auto *DateTime = dynamic_cast<TDateTimeField *>(Field);
    if (!DateTime)
        return;
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (Globals && Globals->FormatSettings)
        DateTime->SetDisplayFormat(Time ? Globals->FormatSettings->TimeFormat
                                        : Globals->FormatSettings->DateFormat);
    else
        DateTime->SetDisplayFormat(Time ? QStringLiteral("hh:nn AMPM")
                                        : QStringLiteral("mm/dd/yyyy"));
}

} // namespace

// -- the tab

TfrmHealthMaintenance::TfrmHealthMaintenance(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(HmText("Clinical Decision Support"));
    SetHelpContext(1398);
    FHMSvc = std::make_unique<THealthMaintenanceSvcClient>();
    // Passes the picks made in the rule search on to ZOLTSearchSelectResult. It is kept as a
    // member because ManuallyLinkRules hands it to the search window, which reports back later.
    FReceiver = NewSearchSelectForwarder(this, this);

    cdsSelected = new TMemDataSet(this);
    cdsSelected->SetName(QStringLiteral("cdsSelected"));
    cdsSelected->FieldDefs().Add(QStringLiteral("RULEID"), TFieldType::ftString, 32);
    cdsSelected->FieldDefs().Add(QStringLiteral("RULENAME"), TFieldType::ftString, 50);
    cdsSelected->FieldDefs().Add(QStringLiteral("NEXTACTION"), TFieldType::ftDateTime);
    cdsSelected->FieldDefs().Add(QStringLiteral("LASTACTIONDATE"), TFieldType::ftDateTime);
    cdsSelected->FieldDefs().Add(QStringLiteral("LASTACTIONTIME"), TFieldType::ftDateTime);
    // Text rather than a memo, so that the grid shows the comments themselves.
    cdsSelected->FieldDefs().Add(QStringLiteral("LASTACTIONCOMMENTS"), TFieldType::ftString, 4000);
    cdsSelected->FieldDefs().Add(QStringLiteral("LASTACTIONTAKEN"), TFieldType::ftString, 20);
    // The fields come into being here from the definitions above, so the display formats can only
    // be set afterwards. Date and time of the last action are both full date-time fields and
    // differ only in the format they get.
    cdsSelected->CreateDataSet();
    HmDisplayFormat(cdsSelected->FieldByName(QStringLiteral("NEXTACTION")), false);
    HmDisplayFormat(cdsSelected->FieldByName(QStringLiteral("LASTACTIONDATE")), false);
    HmDisplayFormat(cdsSelected->FieldByName(QStringLiteral("LASTACTIONTIME")), true);
    dsrSelected = new TDataSource(this);
    dsrSelected->SetDataSet(cdsSelected);
    // UpdateState uses the label, the actions and the list without a null check, so the table must
    // not change before the rest of the constructor has created them.
    dsrSelected->OnDataChange = [this](TObject *, TField *) { UpdateState(); };

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    auto *Splitter = new QSplitter(Qt::Horizontal, Client);
    Splitter->setObjectName(QStringLiteral("splMain"));
    Layout->addWidget(Splitter);
    // Binds a command to a method of the tab. The method runs inside Guarded because an exception
    // must not leave a slot and pass through Qt's event loop.
    const auto NewAction = [this](const char *Name, const char *Caption,
                                  void (TfrmHealthMaintenance::*Run)()) {
        auto *Action = new QAction(HmText(Caption), this);
        Action->setObjectName(QLatin1String(Name));
        connect(Action, &QAction::triggered, this,
                [this, Run] { Guarded([&] { (this->*Run)(); }); });
        return Action;
    };

    auto *Left = new QWidget(Splitter);
    Left->setObjectName(QStringLiteral("pnlSelected"));
    auto *LeftLayout = new QVBoxLayout(Left);
    LeftLayout->setContentsMargins(4, 4, 4, 4);
    auto *lblSelected = new QLabel(HmText("Selected Rules"), Left);
    lblSelected->setObjectName(QStringLiteral("lblSelected"));
    QFont Bold = lblSelected->font();
    Bold.setBold(true);
    lblSelected->setFont(Bold);
    LeftLayout->addWidget(lblSelected);
    barSelected = new QToolBar(Left);
    barSelected->setObjectName(QStringLiteral("barSelected"));
    barSelected->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actUpdate = NewAction("actUpdate", "Update", &TfrmHealthMaintenance::UpdateClick);
    actRefresh = NewAction("actRefresh", "Refresh", &TfrmHealthMaintenance::Reload);
    actManuallyLink = NewAction("actManuallyLink", "Manually Link Rules",
                                &TfrmHealthMaintenance::ManuallyLinkRules);
    actManageAll =
        NewAction("actManageAll", "Manage All Rules", &TfrmHealthMaintenance::ManageAllRules);
    actHelp = new QAction(HmText("Help"), this);
    actHelp->setObjectName(QStringLiteral("actHelp"));
    connect(actHelp, &QAction::triggered, this,
            [this] { Guarded([&] { ShowHelpContext(HelpContext()); }); });
    barSelected->addActions({actUpdate, actRefresh, actManuallyLink, actManageAll, actHelp});
    LeftLayout->addWidget(barSelected);
    grdSelected = new TdxDBGrid(this);
    grdSelected->setObjectName(QStringLiteral("grdSelected"));
    grdSelected->setParent(Left);
    grdSelected->SetKeyFieldName(QStringLiteral("RULEID"));
    // The table is only a copy of the server's answer, so the grid takes no typing; an action is
    // recorded through the dialog instead.
    grdSelected->SetOption(TDBGridOption::gopEditing, false);
    grdSelected->SetOption(TDBGridOption::gopRowSelect, true);
    for (const auto &C : HmColumns) {
        TDBGridColumn *Column = grdSelected->CreateColumn(QLatin1String(C.Field));
        Column->SetName(QLatin1String(C.Field));
        Column->SetCaption(HmText(C.Caption));
    }
    grdSelected->ColumnByFieldName(QStringLiteral("RULENAME"))->SetWidth(200);
    grdSelected->ColumnByFieldName(QStringLiteral("LASTACTIONCOMMENTS"))->SetWidth(200);
    grdSelected->ColumnByFieldName(QStringLiteral("RULENAME"))
        ->SetSortOrder(TDBGridSortOrder::gsoAscending);
    grdSelected->SetDataSource(dsrSelected);
    // A double click does not pass through actUpdate and so ignores its enabled state, which is
    // why UpdateClick tests for rows itself.
    grdSelected->OnDblClick = [this](TObject *) { UpdateClick(); };
    LeftLayout->addWidget(grdSelected, 1);
    // The label lies on top of the grid without a layout, hence the explicit size and position. It
    // lets mouse events through, so the grid beneath still gets them.
    lblNoRules =
        new QLabel(HmText("There are no rules that currently apply to this patient."), grdSelected);
    lblNoRules->setObjectName(QStringLiteral("lblNoRules"));
    lblNoRules->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblNoRules->adjustSize();
    lblNoRules->move(12, 32);

    auto *Right = new QWidget(Splitter);
    Right->setObjectName(QStringLiteral("pnlRecommended"));
    auto *RightLayout = new QVBoxLayout(Right);
    RightLayout->setContentsMargins(4, 4, 4, 4);
    auto *lblRecommended = new QLabel(HmText("Recommended Rules"), Right);
    lblRecommended->setObjectName(QStringLiteral("lblRecommended"));
    lblRecommended->setFont(Bold);
    RightLayout->addWidget(lblRecommended);
    barRecommended = new QToolBar(Right);
    barRecommended->setObjectName(QStringLiteral("barRecommended"));
    barRecommended->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actAddToPatient =
        NewAction("actAddToPatient", "Add to Patient", &TfrmHealthMaintenance::AddToPatient);
    actViewRuleDetails = NewAction("actViewRuleDetails", "View Rule Details",
                                   &TfrmHealthMaintenance::ViewRuleDetails);
    barRecommended->addActions({actAddToPatient, actViewRuleDetails});
    RightLayout->addWidget(barRecommended);
    lstRecommended = new QTreeWidget(Right);
    lstRecommended->setObjectName(QStringLiteral("lstRecommended"));
    lstRecommended->setColumnCount(1);
    lstRecommended->setHeaderLabels({HmText("Rule Name")});
    lstRecommended->setRootIsDecorated(false);
    // This signal also comes when Reload clears or fills the list, not only when the user moves
    // the selection.
    connect(lstRecommended, &QTreeWidget::currentItemChanged, this,
            [this] { Guarded([&] { UpdateState(); }); });
    RightLayout->addWidget(lstRecommended, 1);
    Splitter->addWidget(Left);
    Splitter->addWidget(Right);
    Splitter->setStretchFactor(0, 3);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({700, 300});

    // Colours depend on the application's globals, so the step is skipped when there are none.
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors(grdSelected);
        } catch (const Exception &) {
            // Without the user's preferences the grid keeps the system's colours.
        }
    }
    // The settings may be missing, in which case no layout is restored here and none is written by
    // WriteLayout.
    FSettings = ZOLTUserFormSettings(
        this, [](TZOLTDataList &List) { List.AddConfigItem(HmGridItem, QString()); });
    if (FSettings) {
        // Undoes the EscapeLineBreaks of WriteLayout; the two have to change together, or saved
        // layouts no longer read. The restore comes after the columns, widths and sort order are
        // set, so that the user's layout overrides the defaults.
        const QString Saved =
            ZOLTLib::UnescapeLineBreaks(FSettings->LookUp(HmGridItem)->AsString());
        if (!Saved.isEmpty()) {
            // A layout that no longer reads leaves the grid as designed.
            try {
                grdSelected->RestoreLayoutFromString(Saved);
            } catch (const Exception &) {
            }
        }
    }
    resize(1000, 500);
    UpdateState();
}

TfrmHealthMaintenance::~TfrmHealthMaintenance() {
    // The data source and table are children of the form and are destroyed after this body. A late
    // change event would otherwise call UpdateState on a form that is half gone.
    dsrSelected->OnDataChange = nullptr;
    // An exception leaving a destructor would end the program, so a failed save is contained here.
    Guarded([this] { WriteLayout(); });
}

// Saves the layout at most once. FormDestroy and the destructor both call this; the first
// successful save drops FSettings, which turns the second call into a no-op. If the write throws,
// FSettings stays and the destructor tries again.
void TfrmHealthMaintenance::WriteLayout() {
    if (!FSettings)
        return;
    FSettings->LookUp(HmGridItem)
        ->SetAsString(ZOLTLib::EscapeLineBreaks(grdSelected->SaveLayoutToString()));
    FSettings->WriteConfigToStorage();
    FSettings.reset();
}

void TfrmHealthMaintenance::FormDestroy(TObject *Sender) {
    // Runs before the inherited clean-up, while the grid still has the layout to be saved.
    WriteLayout();
    TfrmZOLTDBForm::FormDestroy(Sender);
}

void TfrmHealthMaintenance::SetPatient(const PatientPassRec &Patient) {
    FPatient = Patient;
    Reload();
}

void TfrmHealthMaintenance::Reload() {
    const TZOLTSearchWaitCursor Wait;
    // The grid takes no input during the load, so a double click cannot open the dialog on a
    // half-filled table. The guard enables it again on every way out, an exception included.
    grdSelected->setEnabled(false);
    const auto Enable = qScopeGuard([this] { grdSelected->setEnabled(true); });
    // The order matters. Clearing the list can signal a change of the current item, and
    // UpdateState then looks that item up; with the dictionary already empty it finds nothing.
    // Only after that may FRules go, since the dictionary's pointers lead into it.
    FRecommendedNodeDict.clear();
    lstRecommended->clear();
    FRules.reset();
    FRules = FHMSvc->HealthMaintenanceSvc->GetRulesByPatient(FPatient.PatientID);

    const THealthMainConstsActionTaken &Actions = *HealthMainSharedConsts()->ActionTaken;
    // Keeps the grid from following each appended row. The guard enables the controls again even
    // if a row throws, and runs before the grid itself is enabled, as guards unwind in reverse
    // order.
    cdsSelected->DisableControls();
    const auto Controls = qScopeGuard([this] { cdsSelected->EnableControls(); });
    cdsSelected->EmptyDataSet();
    THealthMaintenancePatientRuleList *Selected = FRules->Selected();
    for (int I = 0; I < Selected->Count(); ++I) {
        const THealthMaintenancePatientRule *Rule = Selected->GetItems(I);
        cdsSelected->Append();
        const auto Put = [this](const char *Field) {
            return cdsSelected->FieldByName(QLatin1String(Field));
        };
        Put("RULEID")->SetAsString(Rule->RuleID());
        Put("RULENAME")->SetAsString(Rule->RuleName());
        // A rule without a due date leaves the field null, so the cell stays empty instead of
        // showing a zero date.
        if (!Rule->NextActionDate()->IsNull())
            Put("NEXTACTION")->SetAsDateTime(Rule->NextActionDate()->Value());
        if (!Rule->LastActionDateTime()->IsNull()) {
            // A date-time counts days, with the time as the fraction. For example, 45000.75 splits
            // into the date 45000 and the time 0.75, which is 18:00.
            const double At = Rule->LastActionDateTime()->Value().Value();
            Put("LASTACTIONDATE")->SetAsDateTime(TDateTime(std::floor(At)));
            Put("LASTACTIONTIME")->SetAsDateTime(TDateTime(At - std::floor(At)));
        }
        // The server sends the action's ID and the grid shows its name. A rule with no action yet
        // has an empty ID and reads "None", which is not looked up.
        Put("LASTACTIONTAKEN")
            ->SetAsString(Rule->LastActionTaken().isEmpty()
                              ? HmText("None")
                              : Actions.GetItemName(Rule->LastActionTaken()));
        Put("LASTACTIONCOMMENTS")->SetAsString(Rule->LastActionComments());
        cdsSelected->Post();
    }
    // Makes the appended rows the table's baseline, so they do not linger as pending edits.
    cdsSelected->MergeChangeLog();
    cdsSelected->First();

    THealthMaintenanceRecommendedRuleList *Recommended = FRules->Recommended();
    for (int I = 0; I < Recommended->Count(); ++I) {
        THealthMaintenanceRecommendedRule *Rule = Recommended->GetItems(I);
        auto *Node = new QTreeWidgetItem(lstRecommended, {Rule->RuleName()});
        // Stores a bare pointer to a rule owned by FRules; it is valid until the next Reload.
        FRecommendedNodeDict.insert(Node, Rule);
    }
    // Selecting the first node makes the recommended rule commands usable at once. It has to
    // follow the loop, because the selection signal looks the node up in the dictionary.
    if (lstRecommended->topLevelItemCount() > 0)
        lstRecommended->setCurrentItem(lstRecommended->topLevelItem(0));
    UpdateState();
}

void TfrmHealthMaintenance::UpdateState() {
    // Active is tested first, so a closed table counts as having no rows and is not asked whether
    // it is empty.
    const bool Rows = cdsSelected->Active() && !cdsSelected->IsEmpty();
    lblNoRules->setVisible(!Rows);
    // An action is recorded for a selected rule only.
    actUpdate->setEnabled(Rows);
    const bool Recommended = FocusedRecommended() != nullptr;
    actAddToPatient->setEnabled(Recommended);
    actViewRuleDetails->setEnabled(Recommended);
}

// Null when the list has no current item or the item is not in the dictionary; callers have to
// test for it.
THealthMaintenanceRecommendedRule *TfrmHealthMaintenance::FocusedRecommended() const {
    return FRecommendedNodeDict.value(lstRecommended->currentItem(), nullptr);
}

void TfrmHealthMaintenance::AddToPatient() {
    const THealthMaintenanceRecommendedRule *Rule = FocusedRecommended();
    if (!Rule)
        return;
    FRulesToPass = {Rule->RuleID()};
    TZOLTStringArray IDs;
    IDs.Add(Rule->RuleID());
    // Links a list of one through the same call that serves the manual picks. The Reload that
    // follows replaces FRules, which owns Rule, so Rule must not be used after it.
    FHMSvc->HealthMaintenanceSvc->LinkRulesToPatient(FPatient.PatientID, &IDs);
    Reload();
}

void TfrmHealthMaintenance::ViewRuleDetails() {
    if (const THealthMaintenanceRecommendedRule *Rule = FocusedRecommended())
        uHealthMaintenanceRuleManager::EditRule(Rule->RuleID(), this);
}

void TfrmHealthMaintenance::ManuallyLinkRules() {
    // Starts a new collection, so IDs left from an earlier pick or from AddToPatient are not
    // linked along with the new ones.
    FRulesToPass.clear();
    uHealthMaintenanceRuleManager::SelectRules(this, FReceiver.get());
}

void TfrmHealthMaintenance::ManageAllRules() {
    uHealthMaintenanceRuleManager::ManageRules(this);
}

// Collects the picks of the rule search, which may arrive over several calls, and links them
// together on the one marked Done. For example, A with Done false is only stored; B with Done true
// then links A and B in one server call and reloads once.
void TfrmHealthMaintenance::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                                   TZOLTSearchCancel &) {
    // Results from other search windows are not rule IDs and are ignored.
    if (!dynamic_cast<TfrmHealthMaintenanceRuleManager *>(SearchForm))
        return;
    // A call without an ID adds nothing but can still carry Done, which then links what was
    // collected before. With nothing collected, no server call is made.
    if (!VarIsClear(ID) && !VarIsNull(ID) && !ID.AsString().isEmpty())
        FRulesToPass << ID.AsString();
    if (!Done || FRulesToPass.isEmpty())
        return;
    TZOLTStringArray IDs;
    for (const QString &Rule : FRulesToPass)
        IDs.Add(Rule);
    // Cleared before the call, as IDs already has its own list; if the call throws, the picks do
    // not leak into the next selection.
    FRulesToPass.clear();
    FHMSvc->HealthMaintenanceSvc->LinkRulesToPatient(FPatient.PatientID, &IDs);
    Reload();
}

void TfrmHealthMaintenance::UpdateClick() {
    if (!cdsSelected->Active() || cdsSelected->IsEmpty())
        return;
    // Reads the ID from the table's current row, which is the row focused in the grid.
    const QString Rule = cdsSelected->FieldByName(QStringLiteral("RULEID"))->AsString();
    // The application owns the dialog, not the tab, so it can outlive this form.
    auto *Dialog = TfrmZOLTForm::CreateMDI<TfrmHealthMaintenanceUpdate>(&Application());
    Dialog->Open(FPatient.PatientID, Rule, this);
}

// -- the wrapper

TCentralHealthMaintenanceWrapper::TCentralHealthMaintenanceWrapper()
    : TChartsTabWrapper(ZOLTGlobals() ? TfrmZOLTForm::Create<TfrmHealthMaintenance>(nullptr)
                                      : nullptr) {}

// The cast needs no test because the constructor puts only this class of form there. The result is
// null when the application had no globals, so Init and SetPatient check it before use.
TfrmHealthMaintenance *TCentralHealthMaintenanceWrapper::Form() const {
    return static_cast<TfrmHealthMaintenance *>(FTabForm.data());
}

void TCentralHealthMaintenanceWrapper::Init(ICentral *Central) {
    if (Form())
        Form()->SetCentral(Central);
}

void TCentralHealthMaintenanceWrapper::SetPatient(const PatientPassRec &Patient) {
    if (Form())
        Form()->SetPatient(Patient);
}

TZOLTPlugInFactoryProc uHealthMaintenance::CreatePlugInItem() {
    // Each call of the factory makes a new wrapper, and with it a separate tab form.
    return [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(
            NewInterfaced<TCentralHealthMaintenanceWrapper>());
    };
}

// -- the action dialog

TfrmHealthMaintenanceUpdate::TfrmHealthMaintenanceUpdate(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(HmText("Health Maintenance Update"));
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel}));
    FSvc = std::make_unique<THealthMaintenanceSvcClient>();
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QFormLayout(Client);
    dtpDate = new TKelDatePicker(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setParent(Client);
    // Date and time start at the present moment, so an action just taken needs no entry.
    dtpDate->SetSelectedDate(Date());
    Layout->addRow(HmText("Date"), dtpDate);
    tmeTime = new QTimeEdit(Client);
    tmeTime->setObjectName(QStringLiteral("tmeTime"));
    tmeTime->setDisplayFormat(QStringLiteral("hh:mm AP"));
    tmeTime->setTime(QTime::currentTime());
    Layout->addRow(HmText("Time"), tmeTime);
    cbxActionTaken = new QComboBox(Client);
    cbxActionTaken->setObjectName(QStringLiteral("cbxActionTaken"));
    const THealthMainConstsActionTaken &Actions = *HealthMainSharedConsts()->ActionTaken;
    // The box shows the name and carries the ID as item data; GoodClick sends the ID, the same
    // value that Reload turns back into a name.
    for (int I = 0; I < Actions.Count(); ++I)
        cbxActionTaken->addItem(Actions.Item(I)->Name, Actions.Item(I)->ID);
    // Adding items selects the first one, so the selection is taken back. The user then has to
    // choose, and CheckValidity refuses the dialog until that is done.
    cbxActionTaken->setCurrentIndex(-1);
    Layout->addRow(HmText("Action Taken"), cbxActionTaken);
    memComments = new QPlainTextEdit(Client);
    memComments->setObjectName(QStringLiteral("memComments"));
    Layout->addRow(HmText("Comments"), memComments);
    fraProvider = new TDoctorSelectDataFrame(this);
    fraProvider->SetName(QStringLiteral("fraProvider"));
    fraProvider->SetParent(Client);
    fraProvider->AfterConstruction();
    Layout->addRow(HmText("Provider"), fraProvider);
    resize(460, 320);
}

TfrmHealthMaintenanceUpdate::~TfrmHealthMaintenanceUpdate() = default;

// Shows the dialog without blocking and returns at once. The IDs are kept as members because
// GoodClick needs them later; a change of patient in the tab meanwhile does not redirect the
// action.
void TfrmHealthMaintenanceUpdate::Open(std::int32_t PatientID, const QString &RuleID,
                                       QWidget *ParentForm) {
    FPatientID = PatientID;
    FRuleID = RuleID;
    Q_UNUSED(ParentForm);
    show();
    activateWindow();
}

bool TfrmHealthMaintenanceUpdate::CheckValidity() {
    // The inherited checks come first; the missing action is reported only once they pass.
    if (!TfrmZOLTChoice::CheckValidity())
        return false;
    if (cbxActionTaken->currentIndex() < 0) {
        IssueAtControl(cbxActionTaken, HmText("Problem"),
                       HmText("Action taken cannot be blank. Please select a value for it."),
                       TZOLTFormUserNotificationType::untError);
        // Opens the list right away, so the user can pick the missing value without another click.
        cbxActionTaken->showPopup();
        return false;
    }
    return true;
}

// Relies on CheckValidity having passed, since the action's ID is read without a test for an empty
// selection.
void TfrmHealthMaintenanceUpdate::GoodClick() {
    auto Action = std::make_unique<THealthMaintenanceActionTaken>();
    Action->SetPatientID(FPatientID);
    Action->SetRuleID(FRuleID);
    // Drops a time that the picker's value may carry, so that only the time box counts. With day
    // 45000 and 18:00, 64800000 of 86400000 milliseconds add 0.75, giving 45000.75, the form that
    // Reload splits again.
    const double Day = std::floor(dtpDate->SelectedDate().Value());
    const QTime At = tmeTime->time();
    Action->SetActionDateTime(TDateTime(Day + At.msecsSinceStartOfDay() / 86400000.0));
    Action->SetDoctorID(fraProvider->DataIDInteger());
    Action->SetActionTaken(cbxActionTaken->currentData().toString());
    Action->SetHMComments(memComments->toPlainText().trimmed());
    FSvc->HealthMaintenanceSvc->ActionTaken(Action.get());
    // Comes after the server call, so if the call throws, the inherited handling of OK is not
    // reached.
    TfrmZOLTChoice::GoodClick();
}
