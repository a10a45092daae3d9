/*
 * Edits a collection of POS or TOS codes, one shared editor serving both sides through a prefix on
 * the field names. OpenDatasets loads the codes by the collection's key, the code actions change
 * them in memory, and SaveChanges sends them together with the collection. The inactive filter
 * decides which codes the grid shows, so the empty text and the actions are refreshed after a
 * filter change or a post. Deleting a whole collection needs no open editor: it goes straight to
 * the service.
 */
#include "uPOSTOSEditors.h"

#include "uKelvaRecordKind.h"
#include "uPOSTOSDataIncludeShared.h"
#include "uPOSTOSSvcClient.h"
#include "uZOLTEditor.h"
#include "uZOLTForm.h"
#include "uZOLTMessageBox.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBGrid.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>

KV_DEFINE_CLASS(TfrmCodeCollectionEditor, TfrmKelvaRecordKindEditor)
KV_DEFINE_CLASS(TfrmPOSCodeCollectionEditor, TfrmCodeCollectionEditor)
KV_DEFINE_CLASS(TfrmTOSCodeCollectionEditor, TfrmCodeCollectionEditor)

namespace {

QString CollText(const char *Source) {
    return QCoreApplication::translate("uPOSTOSEditors", Source);
}

// Keeps the grid still and its current row while the codes are walked.
class TCodesWalk {
public:
    // The bookmark and the filter state are taken in the initialisers, before the filter is
    // lifted. Without the filter the walk also reaches inactive codes that the grid hides.
    explicit TCodesWalk(TDataSet &Codes)
        : FCodes(Codes)
        , FMark(Codes.GetBookmark())
        , FFiltered(Codes.Filtered()) {
        FCodes.DisableControls();
        FCodes.SetFiltered(false);
    }
    // The filter comes back before the bookmark is used, so the old row is sought in the list as
    // the user sees it; the controls come last, so the grid does not follow the steps between. As
    // a destructor it also runs when an exception ends the walk.
    ~TCodesWalk() {
        FCodes.SetFiltered(FFiltered);
        FCodes.GotoBookmark(FMark);
        FCodes.EnableControls();
    }

private:
    TDataSet &FCodes;
    TBookmark FMark;
    bool FFiltered;
};

// Each call posts its row at once, which also runs the table's AfterPost. Only a browsing table is
// put into edit mode; a row already being edited keeps its pending changes, and they are posted
// with the flag.
void SetFlag(TDataSet &Codes, const QString &Field, const char *Value) {
    if (Codes.State() == TDataSetState::dsBrowse)
        Codes.Edit();
    Codes.FieldByName(Field)->SetAsString(QLatin1String(Value));
    Codes.Post();
}

void DeleteCollection(const QString &PKValue, bool POS) {
    bool IsNumber = false;
    const int ID = PKValue.toInt(&IsNumber);
    // The text "12" goes on as 12, while an empty text, "abc", "0", "-3" or a number too large for
    // an int returns here without a request to the server.
    if (!IsNumber || ID < 1)
        return;
    TPOSTOSSvcClient Client;
    if (POS)
        Client.POSTOSSvc()->DeletePOSCodeCollection(ID);
    else
        Client.POSTOSSvc()->DeleteTOSCodeCollection(ID);
}

} // namespace

TfrmCodeCollectionEditor::TfrmCodeCollectionEditor(TComponent *AOwner, const TKelvaRecordKind &Kind,
                                                   const QString &Prefix)
    : TfrmKelvaRecordKindEditor(AOwner, Kind)
    , FPrefix(Prefix)
    , FFormHandler(std::make_unique<TZOLTFormHandler>()) {
    tblCodes = new TDAMemDataTable(this);
    tblCodes->SetName(QStringLiteral("tblCodes"));
    tblCodes->SetRemoteDataAdapter(rdaMain);
    tblCodes->SetLogicalName(Prefix + QStringLiteral("CodesByCollection"));
    // The prefix is put before each suffix, so CODEID becomes POSCODEID or TOSCODEID. The empty
    // suffix stands for DEFAULTCODE, the one field without a prefix. A TOS code holds one
    // character, a POS code two.
    const struct {
        const char *Suffix;
        TFieldType Type;
        int Size;
    } Fields[] = {{"CODEID", TFieldType::ftInteger, 0},
                  {"CODECOLLECTIONID", TFieldType::ftInteger, 0},
                  {"CODE", TFieldType::ftString, Prefix == QLatin1String("TOS") ? 1 : 2},
                  {"CODENAME", TFieldType::ftString, 40},
                  {"", TFieldType::ftString, 1},
                  {"CODEINACTIVE", TFieldType::ftString, 1}};
    for (const auto &F : Fields) {
        const QString Name = *F.Suffix ? CodeField(F.Suffix) : QStringLiteral("DEFAULTCODE");
        TFieldDef &Def = tblCodes->FieldDefs().Add(Name, F.Type, F.Size);
        // The whole suffix is compared, so CODECOLLECTIONID does not match and the code's own ID
        // is the only key field.
        if (qstrcmp(F.Suffix, "CODEID") == 0)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    // The parameter bears the name of the collection's key field; OpenDatasets looks it up by that
    // name and fills it before opening the table.
    tblCodes->Params().Add(Kind.KeyField);
    dsrCodes = new TDataSource(this);
    dsrCodes->SetDataSet(tblCodes);
    dsrCodes->OnStateChange = [this](TObject *Sender) {
        ZOLTEditorDataSourceStateChange(this, Sender);
    };
    // A posted code may have left the filter; the list and actions follow.
    tblCodes->AfterPost = [this](TDataSet *) { RefreshActions(); };

    grdCodes = new TdxDBGrid(this);
    grdCodes->setObjectName(QStringLiteral("grdCodes"));
    grdCodes->setParent(this);
    grdCodes->setGeometry(12, 80, 420, 200);
    grdCodes->SetDataSource(dsrCodes);
    grdCodes->CreateColumn(CodeField("CODE"))->SetCaption(CollText("Code"));
    grdCodes->CreateColumn(CodeField("CODENAME"))->SetCaption(CollText("Description"));
    // Both fields hold "T" or "F", and "T" is the value drawn as a checked box.
    for (const auto &[Field, Caption] : {std::pair{QStringLiteral("DEFAULTCODE"), "Default"},
                                         std::pair{CodeField("CODEINACTIVE"), "Inactive"}}) {
        TDBGridColumn *Column = grdCodes->CreateColumn(Field);
        Column->SetCaption(CollText(Caption));
        Column->SetKind(TDBGridColumnKind::gckCheck);
        Column->SetValueChecked(QStringLiteral("T"));
    }
    lblNoCodes = new QLabel(CollText("There are no %1 codes in this collection.").arg(Prefix), this);
    lblNoCodes->setGeometry(20, 120, 400, 20);

    actDelete = new QAction(CollText("Delete"), this);
    actMakeDefault = new QAction(CollText("Make Default"), this);
    actShowInactive = new QAction(CollText("Show Inactive Codes"), this);
    actShowInactive->setCheckable(true);
    for (QAction *Action : {actDelete, actMakeDefault, actShowInactive})
        grdCodes->addAction(Action);
    grdCodes->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(actDelete, &QAction::triggered, this, [this] { Guarded([this] { DeleteCode(); }); });
    connect(actMakeDefault, &QAction::triggered, this,
            [this] { Guarded([this] { MakeDefault(); }); });
    connect(actShowInactive, &QAction::toggled, this,
            [this](bool On) { Guarded([this, On] { SetShowInactiveCodes(On); }); });
}

TfrmCodeCollectionEditor::~TfrmCodeCollectionEditor() = default;

// The base runs first, so that the "F" is written to the new record.
void TfrmCodeCollectionEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    tblMain->FieldByName(Kind().ActiveField)->SetAsString(QStringLiteral("F"));
}

void TfrmCodeCollectionEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // The codes are closed before the key changes, because the parameter takes effect only on
    // opening. The base has to have opened tblMain by then, as the key is read from its current
    // row.
    tblCodes->Close();
    tblCodes->Params().FindParam(Kind().KeyField)->SetValue(
        tblMain->FieldByName(Kind().KeyField)->Value());
    tblCodes->Open();
    // Reapplies the filter and the column to match the action's present state, and refreshes the
    // actions for the newly loaded codes.
    SetShowInactiveCodes(actShowInactive->isChecked());
}

void TfrmCodeCollectionEditor::SaveChanges() {
    // The call names TfrmKelvaEditorDA and so passes over the direct base's version; the sending
    // is done below, for both tables at once.
    TfrmKelvaEditorDA::SaveChanges();
    // A row still being edited or inserted has to be posted first, or its last changes would not
    // be among the updates sent. The cast gives both list entries the same pointer type.
    for (TDAMemDataTable *Table : {static_cast<TDAMemDataTable *>(tblMain), tblCodes})
        if (Table->State() != TDataSetState::dsBrowse)
            Table->Post();
    // One request: the collection and its codes are stored together, or neither.
    rdaMain->ApplyUpdates({tblMain, tblCodes});
}

void TfrmCodeCollectionEditor::DeleteCode() {
    if (!tblCodes->Active() || tblCodes->IsEmpty())
        return;
    if (tblCodes->State() == TDataSetState::dsBrowse)
        tblCodes->Edit();
    // The default flag is cleared along with the deletion, so no inactive code stays the default.
    // If this was the default, the collection has none until another code is chosen.
    tblCodes->FieldByName(QStringLiteral("DEFAULTCODE"))->SetAsString(QStringLiteral("F"));
    tblCodes->FieldByName(CodeField("CODEINACTIVE"))->SetAsString(QStringLiteral("T"));
    // While inactive codes are hidden, this post takes the row out of the list; AfterPost then
    // disables the actions if it was the last one.
    tblCodes->Post();
}

void TfrmCodeCollectionEditor::MakeDefault() {
    if (!tblCodes->Active() || tblCodes->IsEmpty())
        return;
    // Tested before any row is changed, so a refusal leaves the present default as it was.
    if (tblCodes->FieldByName(CodeField("CODEINACTIVE"))->AsString() == QLatin1String("T")) {
        const QString Problem = CollText("Problem");
        AppMsgBox(Problem, Problem,
                  CollText("An inactive %1 code cannot be set as the default.  Please choose a "
                           "different %1 code.")
                      .arg(FPrefix),
                  QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk,
                  1, 0, false, FFormHandler.get());
        return;
    }
    // The key is copied before the walk moves the current row, since it identifies the chosen code
    // from here on.
    const Variant Chosen = tblCodes->FieldByName(CodeField("CODEID"))->Value();
    {
        TCodesWalk Walk(*tblCodes);
        // With codes 1 (default), 2 and 3, and 3 chosen, only code 1 is posted with "F"; code 2 is
        // not the default and is left alone, so it adds no needless update.
        for (tblCodes->First(); !tblCodes->Eof(); tblCodes->Next())
            if (tblCodes->FieldByName(QStringLiteral("DEFAULTCODE"))->AsString() ==
                    QLatin1String("T") &&
                tblCodes->FieldByName(CodeField("CODEID"))->Value() != Chosen)
                SetFlag(*tblCodes, QStringLiteral("DEFAULTCODE"), "F");
        // The loop ends past the last row, so the chosen code has to be found again before its
        // flag is set.
        if (tblCodes->Locate(CodeField("CODEID"), Chosen))
            SetFlag(*tblCodes, QStringLiteral("DEFAULTCODE"), "T");
    }
    // Runs after the block has restored the filter, the row and the grid, and also when the chosen
    // code was already the default.
    SetModified(true);
}

void TfrmCodeCollectionEditor::SetShowInactiveCodes(bool Value) {
    // Changing the action fires toggled, which calls this method again with the same Value. That
    // inner call finds the state equal and goes no deeper; the outer one then repeats the same
    // settings.
    if (actShowInactive->isChecked() != Value)
        actShowInactive->setChecked(Value);
    // For POS the filter reads POSCODEINACTIVE='F', so a code with any other value in that field,
    // a blank one included, is hidden too.
    tblCodes->SetFilter(CodeField("CODEINACTIVE") + QStringLiteral("='F'"));
    tblCodes->SetFiltered(!Value);
    if (TDBGridColumn *Column = grdCodes->ColumnByFieldName(CodeField("CODEINACTIVE")))
        Column->SetVisible(Value);
    RefreshActions();
}

void TfrmCodeCollectionEditor::RefreshActions() {
    // An unopened table counts as empty. The test follows the filter, so a collection whose codes
    // are all inactive and hidden shows the empty text as well.
    const bool Empty = !tblCodes->Active() || tblCodes->IsEmpty();
    lblNoCodes->setVisible(Empty);
    actDelete->setEnabled(!Empty);
    actMakeDefault->setEnabled(!Empty);
}

// -- the two sides

TfrmPOSCodeCollectionEditor::TfrmPOSCodeCollectionEditor(TComponent *AOwner)
    : TfrmCodeCollectionEditor(AOwner, POSCodeCollectionRecordKind(), QStringLiteral("POS")) {}
TfrmPOSCodeCollectionEditor::~TfrmPOSCodeCollectionEditor() = default;

void TfrmPOSCodeCollectionEditor::Delete(const TfrmZOLTEditorBaseClass &Self,
                                         const QString &PKValue, bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, POSCodeCollectionRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmPOSCodeCollectionEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    DeleteCollection(PKValue, true);
}

TfrmTOSCodeCollectionEditor::TfrmTOSCodeCollectionEditor(TComponent *AOwner)
    : TfrmCodeCollectionEditor(AOwner, TOSCodeCollectionRecordKind(), QStringLiteral("TOS")) {}
TfrmTOSCodeCollectionEditor::~TfrmTOSCodeCollectionEditor() = default;

void TfrmTOSCodeCollectionEditor::Delete(const TfrmZOLTEditorBaseClass &Self,
                                         const QString &PKValue, bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, TOSCodeCollectionRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmTOSCodeCollectionEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    DeleteCollection(PKValue, false);
}

namespace {
// Both registrars are constructed when the library is loaded, so the editors are registered
// without a call from elsewhere; the data IDs are evaluated at that moment too.
const TZOLTEditorRegistrar POSEditorRegistrar(POSTOSDataIncludeShared::POSDataID(),
                                              EditorClassOf<TfrmPOSCodeCollectionEditor>());
const TZOLTEditorRegistrar TOSEditorRegistrar(POSTOSDataIncludeShared::TOSDataID(),
                                              EditorClassOf<TfrmTOSCodeCollectionEditor>());
} // namespace
