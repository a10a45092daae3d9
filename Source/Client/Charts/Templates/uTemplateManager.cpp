/*
 * Searches the encounter templates in a grid, opens or retires the focused one, and enters the
 * template and broker managers in the navigator. One method builds a search's SQL and another
 * binds its parameter; both ask the same helper for the name, so the parameter is bound exactly
 * when its condition is in the statement. Retiring a template updates its row and then sends a
 * message, and a manager with search results answers that message by searching again. The
 * registrar at the end makes the form known by name when the program's static objects are built.
 */
#include "uTemplateManager.h"
#include "uTemplateBrokerManager.h"
#include "uTemplateEditor.h"
#include "uTemplateInclude.h"

#include "uPlugInIntfCharts.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditor.h"
#include "uZOLTForm.h"
#include "uZOLTSearchExBase.h"

#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "Log/CodeSite.h"
#include "RTL/Strings.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmTemplateManager, TfrmZOLTSearchExGrid)

namespace {

QString TplManText(const char *Source) {
    return QCoreApplication::translate("uTemplateManager", Source);
}

} // namespace

TfrmTemplateManager::TfrmTemplateManager(TComponent *AOwner)
    : TfrmZOLTSearchExGrid(AOwner) {
    SetCaption(TplManText("Template Manager"));
    // The same column that FocusedTemplateID reads and that the hidden first grid column shows.
    KeyField = QStringLiteral("TemplateID");
    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(TplManText("Standard Criteria"));
    rowTemplateName = insSearch->AddRow<TInspectorTextRow>(catStandard);
    rowTemplateName->SetCaption(TplManText("Template Name"));
    // Matches the UPPER(TemplateName) in the query; SearchedName upper-cases the text again, so
    // the comparison does not depend on this setting.
    rowTemplateName->SetCharCase(TEditCharCase::ecUpperCase);
    rowActiveStatus = insSearch->AddRow<TInspectorPickRow>(catStandard);
    rowActiveStatus->SetCaption(TplManText("Active Status"));
    // The position in this list, not the caption, picks the SQL condition: 0 adds none, 1 asks for
    // active and 2 for inactive templates. Captions may be translated freely, but a new order here
    // needs the same change in FillSQLStringList.
    rowActiveStatus->SetItems(
        {TplManText("Any"), TplManText("Active Only"), TplManText("Inactive Only")});
    rowActiveStatus->SetDropDownListStyle(true);
    rowActiveStatus->SetText(rowActiveStatus->Items().value(1));

    grdSearch->CreateColumn(QStringLiteral("TEMPLATEID"))->SetVisible(false);
    TDBGridColumn *Name = grdSearch->CreateColumn(QStringLiteral("TEMPLATENAME"));
    Name->SetCaption(TplManText("Template Name"));
    Name->SetWidth(300);
    TDBGridColumn *Type = grdSearch->CreateColumn(QStringLiteral("TEMPLATETYPECAPTION"));
    Type->SetCaption(TplManText("Type"));
    Type->SetWidth(70);
    TDBGridColumn *Active = grdSearch->CreateColumn(QStringLiteral("TEMPLATEINACTIVE"));
    Active->SetCaption(TplManText("Active"));
    Active->SetKind(TDBGridColumnKind::gckCheck);
    // Checked while the template is not inactive.
    Active->SetValueChecked(QStringLiteral("F"));
    Active->SetValueUnchecked(QStringLiteral("T"));
    Active->SetWidth(60);
}

TfrmTemplateManager::~TfrmTemplateManager() = default;

void TfrmTemplateManager::FormCreate(TObject *Sender) {
    TfrmZOLTSearchExGrid::FormCreate(Sender);
    SetConnectionName(QStringLiteral("DBMain"));
}

void TfrmTemplateManager::FormNeedString(int Kind, QString &Text) {
    // The inherited text is filled in first, so every kind other than 2, 3 and 4 keeps it.
    TfrmZOLTSearchExGrid::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text.clear();
    else if (Kind == 3)
        Text = TplManText("Template Manager");
    else if (Kind == 4)
        Text = TplManText("template");
}

void TfrmTemplateManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                      TZOLTMessageParam Param2) {
    TfrmZOLTSearchExGrid::HandMessage(Sender, Msg, Param1, Param2);
    // The message's parameters are not read: a change to one template repeats the whole search.
    // Before the first search the dataset is closed and stays so.
    if ((Msg == TemplateMessages::TemplateSaved || Msg == TemplateMessages::TemplateChanged) &&
        cdsSearch->Active())
        RefreshResults();
}

// The key of the grid's current row, or an empty text before a search and on an empty result. Edit
// and Delete take the empty text as "nothing to act on".
QString TfrmTemplateManager::FocusedTemplateID() const {
    if (!cdsSearch->Active() || cdsSearch->IsEmpty())
        return QString();
    return cdsSearch->FieldByName(QStringLiteral("TEMPLATEID"))->AsString();
}

// The one source of the name criterion for both the SQL and its parameter. With " flu " typed it
// gives "FLU"; blanks alone, or ShowAll, give an empty text, which means no name condition.
QString TfrmTemplateManager::SearchedName(bool ShowAll) const {
    return ShowAll ? QString() : rowTemplateName->Text().trimmed().toUpper();
}

void TfrmTemplateManager::FillSQLStringList(TStrings &SQL, bool ShowAll) {
    // The type as the grid shows it: "S", "T" or "Unknown" by its first letter.
    SQL.Add(QStringLiteral("SELECT ChTemplt.*, CASE upper(substr(TemplateType, 1, 1)) WHEN 'S' "
                           "THEN 'S' WHEN 'T' THEN 'T' ELSE 'Unknown' END AS TemplateTypeCaption "
                           "FROM ChTemplt"));
    if (!ShowAll) {
        bool Used = false;
        // The parameter exists only in this case. FillSQLParams tests the same text, since binding
        // a name that is not in the statement would refer to a missing parameter.
        if (!SearchedName(ShowAll).isEmpty())
            SQL.Add(ZOLTDBLib::AddToSQLWhere(
                QStringLiteral("UPPER(TemplateName) LIKE :TemplateName ESCAPE '\\'"), Used));
        // A text that is not in the list gives -1 and so adds no condition, just as "Any" (0)
        // does.
        const int Active = int(rowActiveStatus->Items().indexOf(rowActiveStatus->Text()));
        if (Active == 1)
            SQL.Add(ZOLTDBLib::AddToSQLWhere(QStringLiteral("TemplateInactive = 'F'"), Used));
        else if (Active == 2)
            SQL.Add(ZOLTDBLib::AddToSQLWhere(QStringLiteral("TemplateInactive = 'T'"), Used));
    }
    SQL.Add(QStringLiteral("ORDER BY TemplateName"));
}

void TfrmTemplateManager::FillSQLParams(bool ShowAll) {
    // The typed text goes through DAWhereLikeLiteral to fit the ESCAPE clause of the condition,
    // and only then gets the wildcards around it: "FLU" is bound as "%FLU%" and matches anywhere
    // in the name.
    if (const QString Name = SearchedName(ShowAll); !Name.isEmpty())
        qrySearch->ParamByName(QStringLiteral("TemplateName"))
            ->SetAsString(QLatin1Char('%') + DAWhereLikeLiteral(Name) + QLatin1Char('%'));
}

void TfrmTemplateManager::ClearParams() {
    rowTemplateName->SetText(QString());
    // A cleared search returns to "Active Only", the constructor's default, and not to "Any".
    rowActiveStatus->SetText(rowActiveStatus->Items().value(1));
    insSearch->SetFocusedRow(rowTemplateName);
}

void TfrmTemplateManager::Add() {
    uTemplateEditor::AddTemplate(this);
}

void TfrmTemplateManager::Edit() {
    if (const QString ID = FocusedTemplateID(); !ID.isEmpty())
        uTemplateEditor::EditTemplate(ID, nullptr);
}

void TfrmTemplateManager::Delete() {
    // The grid is refreshed only when DeleteTemplate returns true; a refused question or a missing
    // right leaves the results as they are.
    if (const QString ID = FocusedTemplateID(); !ID.isEmpty())
        if (uTemplateManager::DeleteTemplate(ID, true, this))
            UpdateFormInfo(true);
}

// -- the plug-in object

TTemplateManagerWrapper::TTemplateManagerWrapper() = default;
TTemplateManagerWrapper::~TTemplateManagerWrapper() = default;

void TTemplateManagerWrapper::Execute(const QString &) {
    uTemplateManager::ManageTemplates(nullptr);
}

// -- the unit's routines

void uTemplateManager::ManageTemplates(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmTemplateManager>(ParentForm);
}

void ManageTemplatesMDI(QWidget *ParentForm) {
    uTemplateManager::ManageTemplates(ParentForm);
}

// Returns false when PrepareToDelete refuses, before the database is touched, and true once the
// update has run. An exception from the update leaves the function before the message is sent, so
// no manager refreshes for a change that failed.
bool uTemplateManager::DeleteTemplate(const QString &TemplateID, bool Verify, QWidget *Manager) {
    // Encounters were made from templates: one is retired, never removed.
    if (!PrepareToDelete(Verify,
                         TplManText("Templates cannot be deleted.  Taking this action will mark "
                                    "the selected template as inactive.  Do you wish to "
                                    "continue?"),
                         Manager, QStringLiteral("Templates"), 8))
        return false;
    TZOLTAbstractQuery Update;
    Update.SQL()->SetText(QStringLiteral("UPDATE ChTemplt SET TemplateInactive = 'T' WHERE "
                                         "TemplateID = :TemplateID"));
    Update.ParamByName(QStringLiteral("TemplateID"))->SetAsString(TemplateID);
    Update.ExecSQL();
    // The message carries the address of this local object as an integer, so the address is good
    // only until this function returns; a receiver that needs the ID later has to copy it.
    TGUIDNotifier Template;
    Template.ID = TemplateID;
    AppMessage(nullptr, QString(), TemplateMessages::TemplateChanged,
               reinterpret_cast<TZOLTMessageParam>(&Template), 0);
    return true;
}

namespace {

// Enters one navigator item whose factory makes a new TWrapper for each request. Order places it
// among the items of its group.
template <class TWrapper>
void TplManAddNavigatorItem(const char *ID, const QString &Title, int Order) {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QLatin1String(ZOLTPlugInItemTypes::MainNavigator);
    Item->Index = QLatin1String(ID);
    Item->GroupIndex = QLatin1String(ZOLTPlugInGroups::LibrariesClinical);
    Item->Title = Title;
    Item->OrderID = Order;
    Item->Permission = QStringLiteral("Templates");
    // A failed registration is logged and not passed on, so RegisterItems still goes on to its
    // second item. The log text uses Title because Item has been moved from by then.
    try {
        ChartsPlugIn()->AddPlugInItem(std::move(Item), [] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TWrapper>());
        });
    } catch (const Exception &E) {
        CodeSite().SendError(QStringLiteral("KVCharts: ") + Title + QStringLiteral(": ") +
                             E.Message());
    }
}

} // namespace

void uTemplateManager::RegisterItems() {
    TplManAddNavigatorItem<TTemplateManagerWrapper>("59B4AE1D8F994EF18811E44E9D151938",
                                                    TplManText("Templates"), 10);
    TplManAddNavigatorItem<TTemplateBrokerManagerWrapper>("06DE5D2954534F9D8DF872BCF6E473A6",
                                                          TplManText("Template Brokers"), 11);
}

namespace {
// Built during static initialization, so the form class is registered under "Templates" without a
// call to RegisterItems.
const TZOLTManagerRegistrar TplManTemplatesRegistrar(QStringLiteral("Templates"),
                                                     SearchExClassOf<TfrmTemplateManager>());
} // namespace
