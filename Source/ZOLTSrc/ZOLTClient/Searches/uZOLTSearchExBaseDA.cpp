/*
 * Turns search criteria into an opened in-memory table that is fed by a remote data service.
 * FormCreate must run before the first search, since it asks the descendant for the data ID, joins
 * the service list and makes the expression list. Each search then passes through GetResults:
 * BuildWhere fills the where clause or sets up the data call, and opening dtSearch fetches the
 * rows that dsrSearch hands to the view. A message about the same data ID leads back into a
 * refresh. The data ID also picks the editor for add, edit and delete; without one those do
 * nothing.
 */
#include "uZOLTSearchExBaseDA.h"

#include "uZOLTDADynWhereExpList.h"
#include "uZOLTEditorBase.h"
#include "uZOLTEventDirector.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTServiceList.h"

#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTMessageInclude.h"

#include "UI/Inspector.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DA/DAWhereBuilder.h"
#include "Log/CodeSite.h"
#include "RO/Proxy.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>

namespace {

QString sDASearchProblem() {
    return QCoreApplication::translate("uZOLTSearchExBaseDA", "Problem");
}
QString sDASearchInvalidCriteria() {
    return QCoreApplication::translate("uZOLTSearchExBaseDA",
                                       "The search criteria specified is invalid.");
}

} // namespace

KV_DEFINE_CLASS(TfrmZOLTSearchExBaseDA, TfrmZOLTSearchExBase)

TfrmZOLTSearchExBaseDA::TfrmZOLTSearchExBaseDA(TComponent *AOwner)
    : TfrmZOLTSearchExBase(AOwner)
    , FDataSvc(std::make_unique<TRORemoteService>()) {
    // Plain view of the service that FDataSvc owns; nothing may delete it through this pointer.
    DataSvc = FDataSvc.get();
    DARemoteDataAdapter = new TDARemoteDataAdapter(this);
    DARemoteDataAdapter->SetName(QStringLiteral("DARemoteDataAdapter"));
    DARemoteDataAdapter->SetRemoteService(DataSvc);
    dtSearch = new TDAMemDataTable(this);
    dtSearch->SetName(QStringLiteral("dtSearch"));
    dtSearch->SetRemoteDataAdapter(DARemoteDataAdapter);
    dtSearch->SetStreamingOptions(
        StreamingOption(TDAStreamingOption::soDisableEventsWhileStreaming));
    dsrSearch = new TDataSource(this);
    dsrSearch->SetName(QStringLiteral("dsrSearch"));
    dsrSearch->SetDataSet(dtSearch);
}

// The body runs before the members are destroyed, so FDataSvc still exists when it is taken off
// the list.
TfrmZOLTSearchExBaseDA::~TfrmZOLTSearchExBaseDA() {
    // Also when the window is deleted without its destroy handlers.
    UnregisterDataSvc();
}

void TfrmZOLTSearchExBaseDA::FormCreate(TObject *Sender) {
    TfrmZOLTSearchExBase::FormCreate(Sender);
    // NeedDataID is virtual, so it is asked here and not in the constructor, where the
    // descendant's override would not yet be reached.
    FDataID = NeedDataID();
    if (TZOLTEventDirector *Director = ZOLTEventDirector(); Director && !FDataID.isEmpty()) {
        Director->AddDataTypeID(FDataID);
        // Set only when a director took the ID, so that UnregisterDataSvc removes exactly what was
        // added.
        FSubscribed = true;
    }
    ZOLTJoinServiceList(*DataSvc, FDataSvcRegistered);
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        DARemoteDataAdapter->SetDataStreamer(Globals->DABin2DataStreamer());
    FExpList = std::make_unique<TZOLTDADynWhereExpList>();
}

void TfrmZOLTSearchExBaseDA::FormDestroy(TObject *Sender) {
    TfrmZOLTSearchExBase::FormDestroy(Sender);
    FExpList.reset();
    UnregisterDataSvc();
}

// Runs from FormDestroy and again from the destructor. FSubscribed is cleared before the removal,
// so the second pass does not take the data ID away twice.
void TfrmZOLTSearchExBaseDA::UnregisterDataSvc() {
    if (FSubscribed) {
        FSubscribed = false;
        if (TZOLTEventDirector *Director = ZOLTEventDirector())
            Director->RemoveDataTypeID(FDataID);
    }
    ZOLTLeaveServiceList(*DataSvc, FDataSvcRegistered);
}

void TfrmZOLTSearchExBaseDA::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTSearchExBase::HandMessageEx(Sender, Msg);
    // The empty check keeps a form without a data ID from refreshing on messages.
    if (!FDataID.isEmpty() && Msg && Msg->IsType(FDataID))
        RefreshResults();
}

// The base answers first and its text stands for kind 2 without a data ID. Kinds 3 and 4 always
// overwrite it, so a descendant that leaves NeedDataName alone gets an empty text.
void TfrmZOLTSearchExBaseDA::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTSearchExBase::FormNeedString(Kind, Text);
    switch (Kind) {
    case 2:
        if (!FDataID.isEmpty())
            Text = FDataID;
        break;
    case 3:
        Text = NeedDataName(true);
        break;
    case 4:
        Text = NeedDataName(false);
        break;
    default:
        break;
    }
}

QString TfrmZOLTSearchExBaseDA::NeedDataID() {
    return QString();
}

QString TfrmZOLTSearchExBaseDA::NeedDataName(bool) {
    return QString();
}

void TfrmZOLTSearchExBaseDA::GetResults(bool ShowAll) {
    // The table is closed before its where clause is rebuilt, so the Open below fetches with the
    // new criteria instead of keeping the old rows.
    dtSearch->Close();
    // The list points into the builder's nodes: it goes first.
    if (FExpList)
        FExpList->Clear();
    dtSearch->DynamicWhere().Clear();
    BuildWhere(ShowAll, *FExpList, dtSearch->DynamicWhere());
    // Logs the clause as built, just before it is used.
    CodeSite().SendXML(QStringLiteral("DynamicWhere"), dtSearch->DynamicWhere().XmlText());
    try {
        dtSearch->Open();
    } catch (const EZOLTInvalidSearchCriteria &E) {
        // Only rejected criteria are handled here: the table ends closed and the message appears
        // at the inspector, followed by the exception's own text. Other exceptions pass on to the
        // caller.
        dtSearch->Close();
        IssueAtControl(insSearch, sDASearchProblem(),
                       sDASearchInvalidCriteria() + QStringLiteral("\n\n") + E.Msg(),
                       TZOLTFormUserNotificationType::untError);
    }
}

// Field definitions win whenever there are any: if none of them is flagged, the answer is empty
// even if a field object carries the flag. One flagged field gives its name, two raise.
QString ZOLTDADetectKeyField(const TDataSet *DataSet) {
    QStringList Keys;
    const TProviderFlags InKey = ProviderFlag(TProviderFlag::pfInKey);
    if (DataSet->FieldDefs().Count() > 0) {
        for (const TFieldDef &Def : DataSet->FieldDefs())
            if (Def.ProviderFlags & InKey)
                Keys << Def.Name;
    } else {
        for (TField *Field : DataSet->Fields())
            if (Field->HasProviderFlag(TProviderFlag::pfInKey))
                Keys << Field->FieldName();
    }
    if (Keys.size() > 1)
        throw Exception(QStringLiteral("More than one field in primary key found.  KeyField "
                                       "cannot be automatically detected and should be set "
                                       "manually in the constructor."));
    return Keys.isEmpty() ? QString() : Keys.first();
}

void TfrmZOLTSearchExBaseDA::AutoDetectKeyField() {
    // An empty answer leaves KeyField alone, so a name set by the manager survives a table without
    // key flags.
    if (const QString Key = ZOLTDADetectKeyField(dtSearch); !Key.isEmpty())
        KeyField = Key;
}

TDataSource *TfrmZOLTSearchExBaseDA::OnNeedDataSource() {
    return dsrSearch;
}

void TfrmZOLTSearchExBaseDA::ClearDataset() {
    dtSearch->Close();
}

void TfrmZOLTSearchExBaseDA::Add() {
    if (!FDataID.isEmpty())
        ZOLTEditors()->EditorAdd(FDataID, this);
}

// The data ID is tested before PKValue is called, so a form without one returns quietly, while one
// with a data ID but no KeyField raises.
void TfrmZOLTSearchExBaseDA::Edit() {
    if (!FDataID.isEmpty())
        ZOLTEditors()->EditorEdit(FDataID, PKValue(), this);
}

void TfrmZOLTSearchExBaseDA::Delete() {
    if (!FDataID.isEmpty())
        ZOLTEditors()->EditorDelete(FDataID, PKValue(), true, this);
}

QString TfrmZOLTSearchExBaseDA::PKValue() {
    if (KeyField.isEmpty())
        throw Exception(QStringLiteral("Keyfield is not defined"));
    return dtSearch->FieldByName(KeyField)->AsString();
}

namespace {
// Looks the row's texts up under a translation context other than this unit's own; changing the
// context name would lose their translations.
QString SearchDAText(const char *Source) {
    return QCoreApplication::translate("uKelvaRecordKindManager", Source);
}
} // namespace

TInspectorPickRow *TfrmZOLTSearchExBaseDA::AddActiveStatusRow(TInspectorCategoryRow *Category) {
    auto *Row = insSearch->AddRow<TInspectorPickRow>(Category);
    Row->SetCaption(SearchDAText("Active Status"));
    // The order matters: ActiveStatusIndex returns the position in this list.
    Row->SetItems({SearchDAText("Any"), SearchDAText("Active Only"), SearchDAText("Inactive Only")});
    Row->SetDropDownListStyle(true);
    Row->SetText(SearchDAText("Active Only"));
    return Row;
}

int TfrmZOLTSearchExBaseDA::ActiveStatusIndex(const TInspectorPickRow *Row) {
    // Compares the shown text with the items: "Inactive Only" gives 2, while a text not in the
    // list gives -1, which becomes 0 like a null row.
    const int Index = Row ? int(Row->Items().indexOf(Row->Text())) : 0;
    return Index == 1 || Index == 2 ? Index : 0;
}

// Called from BuildWhere, it takes effect in the same search, because GetResults opens the table
// afterwards.
void TfrmZOLTSearchExBaseDA::UseSearchCall(const QString &Method, TROComplexType *Search) {
    TDARemoteRequest &Call = DARemoteDataAdapter->GetDataCall();
    Call.SetMethodName(Method);
    // Without this, repeated searches would pile up one "Search" parameter after another.
    Call.Params().clear();
    Call.AddParam(QStringLiteral("Search"), TDARequestParamKind::rpkStruct).Struct = Search;
}
