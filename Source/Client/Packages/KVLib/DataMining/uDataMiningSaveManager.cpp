/*
 * Describes saved criteria sets and stored runs as two record kinds, and searches the saved sets
 * of one user. The window passes the first kind to its base class, swaps the base's search row for
 * its own description row, and turns that row and the user's ID into a query condition in
 * BuildWhere. BuildWhere and ClearParams reach the row through rowDescription(), which takes the
 * first entry of Criteria, so Criteria must not be left empty.
 */
#include "uDataMiningSaveManager.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "UI/Inspector.h"

#include "DA/DAWhereBuilder.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmDataMiningSaveManager, TfrmKelvaRecordKindManager)

namespace {

QString Text(const char *Source) {
    return QCoreApplication::translate("uDataMiningSaveManager", Source);
}

// Shared by the editor fields, the manager fields and the search condition, which have to name the
// same column.
const QString SaveName = QStringLiteral("DATAMININGSAVENAME");

} // namespace

// Kind is built by the lambda on the first call and kept until the program ends, so callers may
// hold the reference. Its captions are translated at that moment and do not follow a later change
// of language.
const TKelvaRecordKind &DataMiningSaveRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("Data Mining Criteria");
        K.DisplayName = Text("Data Mining Criteria");
        K.ServiceName = QStringLiteral("DataMiningSvc");
        K.KeyField = QStringLiteral("DATAMININGSAVEID");
        K.EditorCaption = Text("Data Mining Save Editor");
        K.EditorTable = QStringLiteral("DataMiningSaveEditor");
        K.EditorFields = {{QStringLiteral("DATAMININGSAVEID"), TFieldType::ftString, 32, {}},
                          {SaveName, TFieldType::ftString, 100, Text("Description")},
                          {QStringLiteral("DATAMININGSAVEXML"), TFieldType::ftBlob, 0, {}},
                          {QStringLiteral("USERID"), TFieldType::ftInteger, 0, {}}};
        K.ManagerCaption = Text("Data Mining Save Manager");
        K.ManagerTable = QStringLiteral("DataMiningSaveManager");
        K.ManagerFields = {{QStringLiteral("DATAMININGSAVEID"), TFieldType::ftString, 32, {}},
                           {SaveName, TFieldType::ftString, 100, Text("Description"), true},
                           {QStringLiteral("DATAMININGSAVEXML"), TFieldType::ftBlob, 0, {}},
                           {QStringLiteral("USERID"), TFieldType::ftInteger, 0, {}}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

// Unlike the criteria kind, this one sets no manager caption, table or fields: it describes an
// editor only.
const TKelvaRecordKind &DataMiningResultRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("Data Mining Result");
        K.DisplayName = Text("Data Mining Result");
        K.ServiceName = QStringLiteral("DataMiningSvc");
        K.KeyField = QStringLiteral("DATAMININGID");
        K.EditorCaption = Text("Data Mining Result Editor");
        K.EditorTable = QStringLiteral("DataMiningResultEditor");
        K.EditorFields = {{QStringLiteral("DATAMININGID"), TFieldType::ftString, 32, {}},
                          {QStringLiteral("USERID"), TFieldType::ftInteger, 0, {}},
                          {QStringLiteral("RUNDATE"), TFieldType::ftDateTime, 0, {}},
                          {QStringLiteral("RUNTIME"), TFieldType::ftDateTime, 0, {}},
                          {QStringLiteral("DATAMININGNAME"), TFieldType::ftString, 100,
                           Text("Result Description")},
                          {QStringLiteral("DATAMININGXML"), TFieldType::ftBlob, 0, {}}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

// The globals and the login are both tested before the ID is read. BuildWhere puts the -1 into its
// condition like a real ID, so without a login the search still filters by user.
int DataMiningUserID() {
    return ZOLTGlobals() && ZOLTGlobals()->Login ? ZOLTGlobals()->Login->UserID : -1;
}

TfrmDataMiningSaveManager::TfrmDataMiningSaveManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, DataMiningSaveRecordKind()) {
    // The description row goes under the criteria's category.
    insSearch->DeleteRow(Criteria.front());
    auto *Category = insSearch->AddRow<TInspectorCategoryRow>();
    Category->SetCaption(Text(" Search Critieria"));
    auto *Row = insSearch->AddRow<TInspectorTextRow>(Category);
    Row->SetCaption(Text("Description"));
    // Replaces the pointer to the row deleted above; from here on rowDescription() returns the new
    // row.
    Criteria = {Row};
}

TfrmDataMiningSaveManager::~TfrmDataMiningSaveManager() = default;

void TfrmDataMiningSaveManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                           TDAWhereBuilder &WhereBuilder) {
    // Added before ShowAll is looked at, so the user's ID limits both kinds of search.
    ExpList.AddToList(WhereBuilder.NewBinaryExpression(
        WhereBuilder.NewField(QString(), QStringLiteral("USERID")),
        WhereBuilder.NewConstant(Variant(DataMiningUserID()), TDADataType::datInteger),
        TDABinaryOperator::dboEqual));
    // Trimmed, so a description of blanks counts as none. Typing " flu " searches for "%FLU%" in
    // the upper-cased column.
    const QString Description = rowDescription()->Text().trimmed();
    if (!ShowAll && !Description.isEmpty())
        ExpList.AddToList(WhereBuilder.NewBinaryExpression(
            WhereBuilder.NewMacro(QStringLiteral("UpperCase(%1)").arg(SaveName)),
            WhereBuilder.NewConstant(
                Variant(QLatin1Char('%') + Description.toUpper() + QLatin1Char('%'))),
            TDABinaryOperator::dboLike));
    // Has to follow the last AddToList, since it makes one expression of what ExpList holds by
    // now.
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmDataMiningSaveManager::ClearParams() {
    TfrmKelvaRecordKindManager::ClearParams();
    insSearch->SetFocusedRow(rowDescription());
}
