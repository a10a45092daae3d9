/*
 * Lists template brokers in a search grid and starts their adding, editing, import, export and
 * deactivation. The base search form drives it: FillSQLStringList builds the query from the
 * criteria rows, FillSQLParams binds the name, and the grid shows the result. Both read the name
 * through SearchedName, which keeps placeholder and parameter in step. The list is renewed after a
 * successful edit or deactivation and when a BrokerSaved message arrives. Deleting a broker only
 * sets its inactive flag.
 */
#include "uTemplateBrokerManager.h"
#include "uTemplateBrokerEditor.h"
#include "uTemplateExchangeWindows.h"
#include "uTemplateInclude.h"
#include "uTemplateSvcClient.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditor.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTUIHelper.h"

#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/DBCtrls.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolBar>

KV_DEFINE_CLASS(TfrmTemplateBrokerManager, TfrmZOLTSearchExGrid)

namespace {

// The context string is the key under which Qt looks up translations, so it must match the
// translation files; without an entry the source text is shown.
QString TbmText(const char *Source) {
    return QCoreApplication::translate("uTemplateBrokerManager", Source);
}

// FocusedBrokerID reads this field from the results, so the SELECT in FillSQLStringList has to
// keep it.
const QString TbmKeyField = QStringLiteral("TemplateBrokerID");

} // namespace

TfrmTemplateBrokerManager::TfrmTemplateBrokerManager(TComponent *AOwner)
    : TfrmZOLTSearchExGrid(AOwner) {
    SetCaption(TbmText("Template Broker Manager"));
    KeyField = TbmKeyField;
    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(TbmText("Standard Criteria"));
    rowElementName = insSearch->AddRow<TInspectorTextRow>(catStandard);
    rowElementName->SetCaption(TbmText("Element Name"));
    rowElementName->SetCharCase(TEditCharCase::ecUpperCase);
    rowActiveStatus = insSearch->AddRow<TInspectorPickRow>(catStandard);
    rowActiveStatus->SetCaption(TbmText("Active Status"));
    // The order counts: FillSQLStringList goes by position, 0 for no filter, 1 for active and 2
    // for inactive.
    rowActiveStatus->SetItems({TbmText("Any"), TbmText("Active Only"), TbmText("Inactive Only")});
    rowActiveStatus->SetDropDownListStyle(true);
    // Position 1, "Active Only", is the starting choice; ClearParams returns to the same one.
    rowActiveStatus->SetText(rowActiveStatus->Items().value(1));

    // Hidden from the user but needed: SelectedBrokerIDs reads the IDs of the selected rows
    // through this column.
    grdSearch->CreateColumn(QStringLiteral("TEMPLATEBROKERID"))->SetVisible(false);
    TDBGridColumn *Name = grdSearch->CreateColumn(QStringLiteral("TEMPLATEBROKERNAME"));
    Name->SetCaption(TbmText("Template Element Name"));
    Name->SetWidth(320);
    TDBGridColumn *Inactive = grdSearch->CreateColumn(QStringLiteral("TEMPLATEBROKERINACTIVE"));
    Inactive->SetCaption(TbmText("Inactive"));
    Inactive->SetKind(TDBGridColumnKind::gckCheck);
    // "T" and "F" are the values the column stores, the same ones the search filter compares with.
    Inactive->SetValueChecked(QStringLiteral("T"));
    Inactive->SetValueUnchecked(QStringLiteral("F"));
    Inactive->SetWidth(60);

    // The form is the parent of both actions and deletes them with itself.
    itmImport = new QAction(TbmText("Import"), this);
    itmImport->setObjectName(QStringLiteral("itmImport"));
    itmExport = new QAction(TbmText("Export"), this);
    itmExport->setObjectName(QStringLiteral("itmExport"));
    connect(itmImport, &QAction::triggered, this, [this] { Guarded([this] { ImportClick(); }); });
    connect(itmExport, &QAction::triggered, this, [this] { Guarded([this] { ExportClick(); }); });
}

TfrmTemplateBrokerManager::~TfrmTemplateBrokerManager() = default;

void TfrmTemplateBrokerManager::FormCreate(TObject *Sender) {
    TfrmZOLTSearchExGrid::FormCreate(Sender);
    SetConnectionName(QStringLiteral("DBMain"));
    // After the inherited FormCreate, so that the two actions stand behind the buttons the bar
    // already has.
    barManage->addSeparator();
    barManage->addActions({itmImport, itmExport});
}

void TfrmTemplateBrokerManager::FormNeedString(int Kind, QString &Text) {
    // The inherited call comes first: kinds other than 2, 3 and 4 keep its text, and these three
    // overwrite it.
    TfrmZOLTSearchExGrid::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text.clear();
    else if (Kind == 3)
        Text = TbmText("Template Broker Manager");
    else if (Kind == 4)
        Text = TbmText("template broker");
}

void TfrmTemplateBrokerManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                            TZOLTMessageParam Param2) {
    TfrmZOLTSearchExGrid::HandMessage(Sender, Msg, Param1, Param2);
    // Refreshes only when a search has been run; before that there are no results to renew.
    if (Msg == TemplateMessages::BrokerSaved && cdsSearch->Active())
        RefreshResults();
}

void TfrmTemplateBrokerManager::UpdateFormInfo(bool Requery) {
    TfrmZOLTSearchExGrid::UpdateFormInfo(Requery);
    // Export needs a broker just as Edit does, so it copies that action's state. This must follow
    // the inherited call, or it could copy the state from before the update.
    itmExport->setEnabled(itmEdit->isEnabled());
}

bool TfrmTemplateBrokerManager::Manage(QWidget *ParentForm) {
    // Set before the inherited Manage takes over, so that several brokers can be exported at once.
    // Edit and Delete still act on the focused row alone.
    grdSearch->SetOption(TDBGridOption::gopMultiSelect, true);
    return TfrmZOLTSearchExGrid::Manage(ParentForm);
}

QString TfrmTemplateBrokerManager::FocusedBrokerID() const {
    // A closed or empty result gives an empty ID, which Edit and Delete take as "nothing to do".
    if (!cdsSearch->Active() || cdsSearch->IsEmpty())
        return QString();
    return cdsSearch->FieldByName(TbmKeyField)->AsString();
}

QStringList TfrmTemplateBrokerManager::SelectedBrokerIDs() const {
    QStringList IDs;
    if (!cdsSearch->Active() || cdsSearch->IsEmpty())
        return IDs;
    const TDBGridColumn *ID = grdSearch->ColumnByFieldName(QStringLiteral("TEMPLATEBROKERID"));
    // Values are read by grid row, which leaves the dataset's current record out of it.
    for (int Row : grdSearch->SelectedRows())
        IDs << VarToStr(grdSearch->RowValue(Row, ID));
    // With no row selected the focused one stands in, so the list is empty only when there are no
    // results.
    if (IDs.isEmpty())
        IDs << FocusedBrokerID();
    return IDs;
}

void TfrmTemplateBrokerManager::ImportClick() {
    uTemplateExchangeWindows::ShowTemplateImport(this);
}

void TfrmTemplateBrokerManager::ExportClick() {
    if (const QStringList IDs = SelectedBrokerIDs(); !IDs.isEmpty())
        uTemplateExchangeWindows::ShowTemplateExport(IDs, this);
}

QString TfrmTemplateBrokerManager::SearchedName(bool ShowAll) const {
    // Upper case because the SQL compares with UPPER(TemplateBrokerName). Typing " flu " gives
    // "FLU", bound later as "%FLU%". Blanks alone count as no name, as does ShowAll.
    return ShowAll ? QString() : rowElementName->Text().trimmed().toUpper();
}

void TfrmTemplateBrokerManager::FillSQLStringList(TStrings &SQL, bool ShowAll) {
    SQL.Add(QStringLiteral("SELECT TemplateBrokerID, TemplateBrokerName, TemplateBrokerInactive "
                           "FROM ChTmpBrk"));
    if (!ShowAll) {
        // One flag is shared by all the conditions, so that each call can tell whether another
        // came before it.
        bool Used = false;
        // Bound, with % and _ as plain characters: a name with a quote finds itself.
        if (!SearchedName(ShowAll).isEmpty())
            SQL.Add(ZOLTDBLib::AddToSQLWhere(
                QStringLiteral("UPPER(TemplateBrokerName) LIKE :BrokerName ESCAPE '\\'"), Used));
        // "Any" is 0 and a text not in the list is -1; neither adds a condition, so both active
        // and inactive brokers are found.
        const int Active = int(rowActiveStatus->Items().indexOf(rowActiveStatus->Text()));
        if (Active == 1)
            SQL.Add(ZOLTDBLib::AddToSQLWhere(QStringLiteral("TemplateBrokerInactive = 'F'"), Used));
        else if (Active == 2)
            SQL.Add(ZOLTDBLib::AddToSQLWhere(QStringLiteral("TemplateBrokerInactive = 'T'"), Used));
    }
    SQL.Add(QStringLiteral("ORDER BY TemplateBrokerName"));
}

void TfrmTemplateBrokerManager::FillSQLParams(bool ShowAll) {
    // The same test as in FillSQLStringList: the parameter exists only if the name condition was
    // written, so it must not be asked for otherwise.
    if (const QString Name = SearchedName(ShowAll); !Name.isEmpty())
        qrySearch->ParamByName(QStringLiteral("BrokerName"))
            ->SetAsString(QLatin1Char('%') + DAWhereLikeLiteral(Name) + QLatin1Char('%'));
}

void TfrmTemplateBrokerManager::ClearParams() {
    rowElementName->SetText(QString());
    // Clearing goes back to "Active Only", not to "Any", so inactive brokers stay hidden until
    // asked for.
    rowActiveStatus->SetText(rowActiveStatus->Items().value(1));
    insSearch->SetFocusedRow(rowElementName);
}

void TfrmTemplateBrokerManager::Add() {
    // Nothing is requeried here, unlike in Edit; an open list is renewed when HandMessage receives
    // BrokerSaved.
    uTemplateBrokerEditor::AddTemplateBroker(this);
}

void TfrmTemplateBrokerManager::Edit() {
    if (const QString ID = FocusedBrokerID(); !ID.isEmpty())
        if (uTemplateBrokerEditor::EditTemplateBroker(ID, this))
            UpdateFormInfo(true);
}

void TfrmTemplateBrokerManager::Delete() {
    if (const QString ID = FocusedBrokerID(); !ID.isEmpty())
        if (uTemplateBrokerManager::DeleteTemplateBroker(ID, true, this))
            UpdateFormInfo(true);
}

// -- the plug-in object

TTemplateBrokerManagerWrapper::TTemplateBrokerManagerWrapper() = default;
TTemplateBrokerManagerWrapper::~TTemplateBrokerManagerWrapper() = default;

// The argument is ignored, and the manager opens without a parent form.
void TTemplateBrokerManagerWrapper::Execute(const QString &) {
    uTemplateBrokerManager::ManageTemplateBrokers(nullptr);
}

// -- the unit's routines

void uTemplateBrokerManager::ManageTemplateBrokers(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmTemplateBrokerManager>(ParentForm);
}

void uTemplateBrokerManager::ShowSystemBrokerRefusal() {
    AppMsgBox(TbmText("Problem"), TbmText("Permission Denied"),
              TbmText("The template broker you have specified is a system template broker and "
                      "cannot be modified or deleted."),
              QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1,
              0, ZOLTSoundOn(), nullptr);
}

bool uTemplateBrokerManager::DeleteTemplateBroker(const QString &TemplateBrokerID, bool Verify,
                                                  QWidget *Manager) {
    // Checked before the confirmation, so that nobody is asked to confirm something that will be
    // refused.
    if (TTemplateSvcClient::TemplateBrokerIsSystemBroker(TemplateBrokerID)) {
        ShowSystemBrokerRefusal();
        return false;
    }
    // Verify is passed on, and a false answer ends the matter before anything is written.
    if (!PrepareToDelete(Verify,
                         TbmText("Due to the nature of how template brokers integrate into the "
                                 "EMR system, they cannot be deleted.  Taking this action will "
                                 "mark the selected template broker as inactive.  Do you wish to "
                                 "continue?"),
                         Manager, QStringLiteral("Templates"), 8))
        return false;
    // The row stays in ChTmpBrk with its flag set to "T". A list filtered by "Active Only" loses
    // it at the next query, while "Any" still shows it.
    TZOLTAbstractQuery Update;
    Update.SQL()->SetText(QStringLiteral("UPDATE ChTmpBrk SET TemplateBrokerInactive = 'T' "
                                         "WHERE TemplateBrokerID = :TemplateBrokerID"));
    Update.ParamByName(QStringLiteral("TemplateBrokerID"))->SetAsString(TemplateBrokerID);
    Update.ExecSQL();
    // The message carries this local's address as a number. It is valid only until the function
    // returns, so a receiver must copy the ID if it wants to keep it. Sent after the update has
    // run, so that a receiver who queries the broker finds it inactive.
    TGUIDNotifier Broker;
    Broker.ID = TemplateBrokerID;
    AppMessage(nullptr, QString(), TemplateMessages::BrokerInactivated,
               reinterpret_cast<TZOLTMessageParam>(&Broker), 0);
    // The caller has to renew its own list on true: HandMessage refreshes for BrokerSaved, not for
    // BrokerInactivated.
    return true;
}

bool uTemplateBrokerManager::MultiSelectTemplateBrokers(QWidget *ParentForm,
                                                        IZOLTSearchSelectResult *ResultIntf) {
    auto *Form = TfrmZOLTForm::CreateSimModal<TfrmTemplateBrokerManager>(&Application(), nullptr);
    return Form->Select(ParentForm, ResultIntf, false, true, nullptr);
}

namespace {
// Other modules reach the select mode by the data ID.
const TZOLTManagerRegistrar TbmBrokersRegistrar(QStringLiteral("Template Brokers"),
                                                SearchExClassOf<TfrmTemplateBrokerManager>());
} // namespace
