/*
 * Lists National Drug Codes that fit keys given by the caller and lets the user select from them.
 * The plug-in object's Select creates the form and passes the keys to the form's own Select, which
 * stores them and then starts the inherited selection. BuildWhere turns the stored keys into the
 * filter of the search. The result handler reads the chosen row through the getters, which all go
 * through Column.
 */
#include "uDrugNDCManager.h"

#include "uZOLTDADynWhereExpList.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RO/Proxy.h"

#include <QAction>
#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmDrugNDCManager, TfrmKelvaSearchExGridDA)

namespace {

QString NmText(const char *Source) {
    return QCoreApplication::translate("uDrugNDCManager", Source);
}

// Size is the text length and is 0 for numbers and dates. The 13 of NDCFULL equals the parts of 5,
// 4 and 2 characters plus two hyphens, the length GetNDC542 gives for full parts.
struct TNDCField {
    const char *Name;
    TFieldType Type;
    int Size;
};

// Column looks fields up by these names and answers an empty text for one it cannot find, so a
// name misspelt here or in a getter raises no error.
const TNDCField NDCFields[] = {
    {"DRUGID", TFieldType::ftString, 32},        {"TRADENAME", TFieldType::ftString, 150},
    {"DOSAGE", TFieldType::ftString, 50},        {"DOSAGEFORM", TFieldType::ftString, 255},
    {"DOSAGEROUTE", TFieldType::ftString, 255},  {"NDCID", TFieldType::ftString, 32},
    {"NDC5", TFieldType::ftString, 5},           {"NDC4", TFieldType::ftString, 4},
    {"NDC2", TFieldType::ftString, 2},           {"EXT_DRUG_CODE", TFieldType::ftInteger, 0},
    {"OBSOLETEDATE", TFieldType::ftDateTime, 0}, {"EXT_SYNONYM_ID", TFieldType::ftInteger, 0},
    {"EXT_DRUG_ID", TFieldType::ftString, 32},   {"NDCFULL", TFieldType::ftString, 13},
};

} // namespace

TfrmDrugNDCManager::TfrmDrugNDCManager(TComponent *AOwner)
    : TfrmKelvaSearchExGridDA(AOwner) {
    SetCaption(NmText("Drug NDC Manager"));
    DataSvc->SetServiceName(QStringLiteral("DrugSvc"));
    dtSearch->SetLogicalName(QStringLiteral("DrugsNDCManager"));
    for (const TNDCField &F : NDCFields) {
        TFieldDef &Def = dtSearch->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
        // Marks the row's key, which must stay the same field as KeyField below. The flag is added
        // to those the definition already has.
        if (qstrcmp(F.Name, "NDCID") == 0)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    KeyField = QStringLiteral("NDCID");
    for (const auto &[Field, Caption] :
         {std::pair{"NDCFULL", "NDC"}, std::pair{"TRADENAME", "Drug Name"},
          std::pair{"DOSAGE", "Dosage"}, std::pair{"DOSAGEROUTE", "Route"}}) {
        TDBGridColumn *Column = grdSearch->CreateColumn(QLatin1String(Field));
        Column->SetCaption(NmText(Caption));
    }
    // Has to follow the loop, which creates the column looked up here.
    grdSearch->ColumnByFieldName(QStringLiteral("NDCFULL"))
        ->SetSortOrder(TDBGridSortOrder::gsoAscending);
    // Add, Edit and Delete are overridden with empty bodies, so their commands are hidden instead
    // of doing nothing when clicked.
    for (QAction *Action : {itmAdd, itmEdit, itmDelete})
        Action->setVisible(false);
}

TfrmDrugNDCManager::~TfrmDrugNDCManager() = default;

bool TfrmDrugNDCManager::Select(const QString &DrugID, const QString &DrugName,
                                const QString &ExtDrugID, int ExtSynonymID, int ExtDrugCode,
                                QWidget *ParentForm, IZOLTSearchSelectResult *ResIntf,
                                IZOLTSearchCheckValidity *CheckIntf, bool AllowMultiSelect,
                                bool AutoShowResults) {
    // The keys are stored before the inherited Select is called, because BuildWhere reads them
    // from these fields and a search may start within that call when AutoShowResults is set.
    FDrugID = DrugID;
    FDrugName = DrugName;
    FExtDrugID = ExtDrugID;
    FExtSynonymID = ExtSynonymID;
    FExtDrugCode = ExtDrugCode;
    return TfrmKelvaSearchExGridDA::Select(ParentForm, ResIntf, AutoShowResults, AllowMultiSelect,
                                           CheckIntf);
}

void TfrmDrugNDCManager::FormNeedString(int Kind, QString &Text) {
    TfrmKelvaSearchExGridDA::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = NmText("Drug NDC Manager");
}

void TfrmDrugNDCManager::FormShow(TObject *Sender) {
    TfrmKelvaSearchExGridDA::FormShow(Sender);
    pnlLeft->hide();
    SetInstructions(NmText("Choose the National Drug Code of the product, then click Select."));
}

QString TfrmDrugNDCManager::NeedDataID() {
    return QStringLiteral("Drugs");
}

QString TfrmDrugNDCManager::NeedDataName(bool Capitalised) {
    return Capitalised ? NmText("Drug NDC") : NmText("drug NDC");
}

// The unnamed first parameter is ShowAll: the caller's keys narrow the list even then. With only
// an ExtDrugCode of 1234 given, the list holds two conditions, EXT_DRUG_CODE equal to 1234 and the
// one on OBSOLETEDATE.
void TfrmDrugNDCManager::BuildWhere(bool, TZOLTDADynWhereExpList &ExpList,
                                    TDAWhereBuilder &WhereBuilder) {
    auto Equal = [&](const QString &Table, const char *Field, const Variant &Value,
                     TDADataType Type) {
        ExpList.AddToList(WhereBuilder.NewBinaryExpression(
            WhereBuilder.NewField(Table, QLatin1String(Field)),
            WhereBuilder.NewConstant(Value, Type), TDABinaryOperator::dboEqual));
    };
    if (!FDrugID.isEmpty())
        Equal(QStringLiteral("CHDRUGS"), "DRUGID", Variant(FDrugID), TDADataType::datString);
    if (!FExtDrugID.isEmpty())
        Equal(QString(), "EXT_DRUG_ID", Variant(FExtDrugID), TDADataType::datString);
    // Zero is a value to search for; only a negative number, such as the initial -1, means no
    // filter. The same holds for the drug code below.
    if (FExtSynonymID >= 0)
        Equal(QString(), "EXT_SYNONYM_ID", Variant(FExtSynonymID), TDADataType::datInteger);
    if (FExtDrugCode >= 0)
        Equal(QString(), "EXT_DRUG_CODE", Variant(FExtDrugCode), TDADataType::datInteger);
    // Only current codes: the server leaves obsolete ones out too.
    ExpList.AddToList(WhereBuilder.NewBinaryExpression(
        WhereBuilder.NewField(QString(), QStringLiteral("OBSOLETEDATE")), WhereBuilder.NewNull(),
        TDABinaryOperator::dboEqual));
    // Comes last, since the expression is built from the conditions collected so far. The list is
    // never empty here, as the OBSOLETEDATE condition is added in every case.
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

QString TfrmDrugNDCManager::Column(const char *Field) const {
    if (!dtSearch->Active() || dtSearch->IsEmpty())
        return QString();
    TField *F = dtSearch->FindField(QLatin1String(Field));
    return F ? F->AsString() : QString();
}

QString TfrmDrugNDCManager::GetDrugName() {
    return Column("TRADENAME");
}

// Parts "12345" and "6789" give "12345-6789", and GetNDC542 adds "-01" for a last part of "01".
// Without a row the parts are empty but the hyphens remain, so test another getter to learn
// whether a row is there.
QString TfrmDrugNDCManager::GetNDC54() {
    return Column("NDC5") + QLatin1Char('-') + Column("NDC4");
}

QString TfrmDrugNDCManager::GetNDC542() {
    return GetNDC54() + QLatin1Char('-') + Column("NDC2");
}

// An empty or non-numeric text converts to 0, so 0 is also the answer without a row, unlike the
// negative number that means no filter in Select. GetExtSynonymID behaves the same way.
int TfrmDrugNDCManager::GetExtDrugCode() {
    return Column("EXT_DRUG_CODE").toInt();
}

int TfrmDrugNDCManager::GetExtSynonymID() {
    return Column("EXT_SYNONYM_ID").toInt();
}

QString TfrmDrugNDCManager::GetExtDrugID() {
    return Column("EXT_DRUG_ID");
}

// -- the plug-in object

TDrugNDCManagerWrapper::TDrugNDCManagerWrapper() = default;
TDrugNDCManagerWrapper::~TDrugNDCManagerWrapper() = default;

bool TDrugNDCManagerWrapper::Select(const QString &DrugID, const QString &DrugName,
                                    bool AutoShowResults, bool AllowMultiSelect,
                                    IZOLTSearchCheckValidity *CheckIntf,
                                    IZOLTSearchSelectResult *ResIntf, QWidget *ParentForm,
                                    int ExtDrugCode, int ExtSynonymID, const QString &ExtDrugID) {
    auto *Form = TfrmZOLTForm::CreateAppModal<TfrmDrugNDCManager>(&Application());
    // The form takes ExtSynonymID before ExtDrugCode, the reverse of this method's order. Both are
    // int, so a swap would compile and filter by the wrong columns.
    return Form->Select(DrugID, DrugName, ExtDrugID, ExtSynonymID, ExtDrugCode, ParentForm, ResIntf,
                        CheckIntf, AllowMultiSelect, AutoShowResults);
}

void TDrugNDCManagerWrapper::Execute(const QString &) {}
