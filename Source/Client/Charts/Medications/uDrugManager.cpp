/*
 * Searches the ChDrugs table by name and active status, lists the matches in a grid, and opens one
 * for editing or hands it back to a caller. The criteria rows feed two steps that must agree:
 * FillSQLStringList writes the statement and FillSQLParams binds its single parameter, both
 * relying on SearchedName and MatchIndex. The current row is read back through Column, which
 * serves the public getters and Edit. The plug-in object and the uDrugManager routines open this
 * same form, either to manage the library or to select from it.
 */
#include "uDrugManager.h"
#include "uDrugEditor.h"
#include "uMedicationInclude.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"

#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmDrugManager, TfrmZOLTSearchExGrid)

namespace {

QString DmText(const char *Source) {
    return QCoreApplication::translate("uDrugManager", Source);
}

constexpr int DrugManagerHelpContext = 1091;

// The values are the positions of the entries in rowMatches, and MatchIndex compares the two
// directly. Reordering the list without this enum would change which search each entry runs.
enum TDrugMatch { dmAnywhere, dmBeginning, dmExactly };

} // namespace

TfrmDrugManager::TfrmDrugManager(TComponent *AOwner)
    : TfrmZOLTSearchExGrid(AOwner) {
    SetCaption(DmText("Drug Manager"));
    SetHelpContext(DrugManagerHelpContext);
    KeyField = QStringLiteral("DrugID");
    catMain = insSearch->AddRow<TInspectorCategoryRow>();
    catMain->SetCaption(DmText(" Main Critieria"));
    rowDrugName = insSearch->AddRow<TInspectorTextRow>(catMain);
    rowDrugName->SetCaption(DmText("Drug Name"));
    rowMatches = insSearch->AddRow<TInspectorPickRow>(catMain);
    rowMatches->SetCaption(DmText("Matches"));
    rowMatches->SetItems({DmText("anywhere"), DmText("beginning only"), DmText("match exactly ")});
    rowMatches->SetDropDownListStyle(true);
    rowMatches->SetText(rowMatches->Items().value(0));
    rowActiveStatus = insSearch->AddRow<TInspectorPickRow>(catMain);
    rowActiveStatus->SetCaption(DmText("Active Status"));
    rowActiveStatus->SetItems({DmText("Any"), DmText("Active Only"), DmText("Inactive Only")});
    rowActiveStatus->SetDropDownListStyle(true);
    // Starts at Active Only, so retired drugs stay out of a search until the user picks another
    // status.
    rowActiveStatus->SetText(rowActiveStatus->Items().value(1));

    TDBGridColumn *ID = grdSearch->CreateColumn(QStringLiteral("DRUGID"));
    ID->SetVisible(false);
    TDBGridColumn *Name = grdSearch->CreateColumn(QStringLiteral("TRADENAME"));
    Name->SetCaption(DmText("Drug Name"));
    Name->SetWidth(320);
    TDBGridColumn *Inactive = grdSearch->CreateColumn(QStringLiteral("DRUGINACTIVE"));
    Inactive->SetCaption(DmText("Inactive"));
    Inactive->SetKind(TDBGridColumnKind::gckCheck);
    // The flag is stored as the text T or F, the same letters the status conditions in
    // FillSQLStringList compare with.
    Inactive->SetValueChecked(QStringLiteral("T"));
    Inactive->SetValueUnchecked(QStringLiteral("F"));
    Inactive->SetWidth(60);
}

TfrmDrugManager::~TfrmDrugManager() = default;

void TfrmDrugManager::FormCreate(TObject *Sender) {
    TfrmZOLTSearchExGrid::FormCreate(Sender);
    SetConnectionName(QStringLiteral("DBMain"));
}

void TfrmDrugManager::FormNeedString(int Kind, QString &Text) {
    // The inherited answer comes first, so kinds other than 2, 3 and 4 keep it.
    TfrmZOLTSearchExGrid::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = QStringLiteral("Drugs");
    else if (Kind == 3)
        Text = DmText("Drug Manager");
    else if (Kind == 4)
        Text = DmText("drug");
}

void TfrmDrugManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                  TZOLTMessageParam Param2) {
    TfrmZOLTSearchExGrid::HandMessage(Sender, Msg, Param1, Param2);
    // A window whose result set is not open is left alone; it reads the changed drug when it
    // searches.
    if (Msg == MedicationMessages::DrugChanged && cdsSearch->Active())
        RefreshResults();
}

void TfrmDrugManager::UpdateFormInfo(bool Requery) {
    TfrmZOLTSearchExGrid::UpdateFormInfo(Requery);
    // Set after the inherited update, so whatever that decides about Delete is overridden on each
    // call.
    itmDelete->setEnabled(false);
    itmDelete->setToolTip(DmText("Drugs are not deleted: a drug no longer used is retired by "
                                 "checking Inactive in its editor."));
}

// Reads the dataset and not the grid, so fields without a grid column, such as EXT_DRUG_ID, can be
// read too. A closed or empty result, an absent field and an empty value all give an empty text,
// and callers cannot tell them apart.
QString TfrmDrugManager::Column(const char *Field) const {
    if (!cdsSearch->Active() || cdsSearch->IsEmpty())
        return QString();
    TField *F = cdsSearch->FindField(QLatin1String(Field));
    return F ? F->AsString() : QString();
}

QString TfrmDrugManager::TradeName() const {
    return Column("TRADENAME");
}

QString TfrmDrugManager::DrugID() const {
    return Column("DRUGID");
}

QString TfrmDrugManager::Ext_Drug_ID() const {
    return Column("EXT_DRUG_ID");
}

int TfrmDrugManager::MatchIndex() const {
    // A text that is not in the list gives -1, which falls back to dmAnywhere, the widest match,
    // like position 0.
    const int Index = int(rowMatches->Items().indexOf(rowMatches->Text()));
    return Index == dmBeginning || Index == dmExactly ? Index : dmAnywhere;
}

// Upper-cased because the statement compares with UPPER(TradeName), and trimmed so that spaces
// alone count as no name: " lis " becomes "LIS". ShowAll gives an empty name, which makes the
// statement and its parameter leave the name out together.
QString TfrmDrugManager::SearchedName(bool ShowAll) const {
    return ShowAll ? QString() : rowDrugName->Text().trimmed().toUpper();
}

void TfrmDrugManager::FillSQLStringList(TStrings &SQL, bool ShowAll) {
    SQL.Add(QStringLiteral("SELECT * FROM ChDrugs"));
    // Show all ignores the status as well as the name, so inactive drugs are listed too.
    if (ShowAll) {
        SQL.Add(QStringLiteral("ORDER BY TradeName"));
        return;
    }
    // Handed to each AddToSQLWhere call in turn, so that a later condition can follow an earlier
    // one.
    bool Used = false;
    // The name is bound, its % and _ plain characters: a name with a quote finds itself.
    if (!SearchedName(ShowAll).isEmpty())
        SQL.Add(ZOLTDBLib::AddToSQLWhere(MatchIndex() == dmExactly
                                             ? QStringLiteral("UPPER(TradeName) = :TradeName")
                                             : QStringLiteral("UPPER(TradeName) LIKE :TradeName "
                                                              "ESCAPE '\\'"),
                                         Used));
    // "Any" is position 0 and an unlisted text gives -1; neither adds a condition.
    const int Active = int(rowActiveStatus->Items().indexOf(rowActiveStatus->Text()));
    if (Active == 1)
        SQL.Add(ZOLTDBLib::AddToSQLWhere(QStringLiteral("DRUGINACTIVE = 'F'"), Used));
    else if (Active == 2)
        SQL.Add(ZOLTDBLib::AddToSQLWhere(QStringLiteral("DRUGINACTIVE = 'T'"), Used));
    SQL.Add(QStringLiteral("ORDER BY TradeName"));
}

void TfrmDrugManager::FillSQLParams(bool ShowAll) {
    const QString Name = SearchedName(ShowAll);
    // Without a name the statement has no :TradeName, so there is no parameter to bind.
    if (Name.isEmpty())
        return;
    QString Pattern;
    // For a typed "lis" the bound value is "LIS%" at the beginning, "LIS" for an exact match and
    // "%LIS%" anywhere.
    switch (MatchIndex()) {
    case dmBeginning:
        Pattern = DAWhereLikeLiteral(Name) + QLatin1Char('%');
        break;
    case dmExactly:
        // Not escaped, because this case is compared with = and not LIKE; an added escape
        // character would count as part of the name.
        Pattern = Name;
        break;
    default:
        Pattern = QLatin1Char('%') + DAWhereLikeLiteral(Name) + QLatin1Char('%');
        break;
    }
    qrySearch->ParamByName(QStringLiteral("TradeName"))->SetAsString(Pattern);
}

// Returns the status to Active Only, not to Any, and leaves the chosen kind of match as it is.
void TfrmDrugManager::ClearParams() {
    rowDrugName->SetText(QString());
    rowActiveStatus->SetText(rowActiveStatus->Items().value(1));
    insSearch->SetFocusedRow(rowDrugName);
}

void TfrmDrugManager::Add() {
    uDrugEditor::AddDrug(this);
}

void TfrmDrugManager::Edit() {
    // With no current row the ID is empty and no editor opens.
    if (const QString ID = DrugID(); !ID.isEmpty())
        uDrugEditor::EditDrug(ID, this);
}

// Drugs are retired with their Inactive flag.
void TfrmDrugManager::Delete() {}

// -- the plug-in object

TDrugManagerWrapper::TDrugManagerWrapper() = default;
TDrugManagerWrapper::~TDrugManagerWrapper() = default;

void TDrugManagerWrapper::Execute(const QString &) {
    uDrugManager::ManageDrugs(nullptr);
}

void TDrugManagerWrapper::Manage(QWidget *ParentForm) {
    uDrugManager::ManageDrugs(ParentForm);
}

bool TDrugManagerWrapper::Select(QWidget *ParentForm, IZOLTSearchSelectResult *ResIntf,
                                 IZOLTSearchCheckValidity *CheckIntf, bool AllowMultiSelect, bool) {
    auto *Form = TfrmZOLTForm::CreateAppModal<TfrmDrugManager>(&Application());
    // The unnamed last parameter is the caller's wish to show results at once. It is ignored, and
    // false is passed in its place, ahead of the multi-select flag.
    return Form->Select(ParentForm, ResIntf, false, AllowMultiSelect, CheckIntf);
}

// -- the unit's routines

bool uDrugManager::SelectDrug(QWidget *CallingForm, IZOLTSearchSelectResult *ResultIntf) {
    // Only a result of exactly 1 is reported as a choice made.
    return SelectSearchEx<TfrmDrugManager>(CallingForm, ResultIntf, false) == 1;
}

bool uDrugManager::ManageDrugs(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmDrugManager>(ParentForm);
    return true;
}
