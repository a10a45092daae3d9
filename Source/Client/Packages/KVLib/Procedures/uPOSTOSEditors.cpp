/*
 * Editors for POS and TOS code collections and for the single codes in them, plus the pop-up menus
 * that open the collection editors. The collection editor loads its codes into tblCodes by the
 * collection's key; the code editor works on a row of that table, and the changes go to the server
 * when the collection is saved. Codes are flagged inactive instead of being removed, and a filter
 * on tblCodes hides them. The shared classes do the work from a "POS" or "TOS" prefix, while the
 * derived ones supply the prefix, the code editor and the server's delete call.
 */
#include "uPOSTOSEditors.h"

#include "uKelvaRecordKind.h"
#include "uPOSTOSDataIncludeShared.h"
#include "uPOSTOSSvcClient.h"
#include "uZOLTEditor.h"
#include "uZOLTForm.h"
#include "uZOLTMessageBox.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "DB/DBClient.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QCoreApplication>
#include <QLabel>

KV_DEFINE_CLASS(TfrmCodeCollectionEditor, TfrmKelvaRecordKindEditor)
KV_DEFINE_CLASS(TfrmPOSCodeCollectionEditor, TfrmCodeCollectionEditor)
KV_DEFINE_CLASS(TfrmTOSCodeCollectionEditor, TfrmCodeCollectionEditor)
KV_DEFINE_CLASS(TfrmCodeEditor, TfrmZOLTEditorSADataset)
KV_DEFINE_CLASS(TfrmPOSCodeEditor, TfrmCodeEditor)
KV_DEFINE_CLASS(TfrmTOSCodeEditor, TfrmCodeEditor)

namespace {

QString CollText(const char *Source) {
    return QCoreApplication::translate("uPOSTOSEditors", Source);
}

// Keeps the grid still and its current row while the codes are walked.
class TCodesWalk {
public:
    // The bookmark and the filter state are taken before the filter is dropped, while the current
    // row is still the one the user sees. With the filter off, a walk also reaches the hidden
    // inactive codes.
    explicit TCodesWalk(TDataSet &Codes)
        : FCodes(Codes)
        , FMark(Codes.GetBookmark())
        , FFiltered(Codes.Filtered()) {
        FCodes.DisableControls();
        FCodes.SetFiltered(false);
    }
    // Runs on an exception too, so the grid cannot stay frozen or unfiltered. The filter comes
    // back before the bookmark is used, and the controls are enabled last so that the grid does
    // not show the steps between.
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

// Posts the row at once, which also fires the table's AfterPost. A row already being edited is not
// put into edit again, and its other pending changes are posted along with the flag.
void SetFlag(TDataSet &Codes, const QString &Field, const char *Value) {
    if (Codes.State() == TDataSetState::dsBrowse)
        Codes.Edit();
    Codes.FieldByName(Field)->SetAsString(QLatin1String(Value));
    Codes.Post();
}

// Keys arrive as text. "17" deletes collection 17, while "", "17a", "0" and "-3" return before a
// client is created.
void DeleteCollection(const QString &PKValue, bool POS) {
    bool IsNumber = false;
    const int ID = PKValue.toInt(&IsNumber);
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
    // The codes share rdaMain with the collection's own table, which lets SaveChanges send both in
    // one request.
    tblCodes = new TDAMemDataTable(this);
    tblCodes->SetName(QStringLiteral("tblCodes"));
    tblCodes->SetRemoteDataAdapter(rdaMain);
    tblCodes->SetLogicalName(Prefix + QStringLiteral("CodesByCollection"));
    // Suffixes are completed by CodeField, so "CODE" becomes POSCODE or TOSCODE. The empty suffix
    // stands for DEFAULTCODE, which has the same name on both sides. A TOS code is one character
    // wide and a POS code two; the code editor's input limits have to agree with these sizes.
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
        // An exact comparison, so CODE and CODECOLLECTIONID do not become part of the key.
        if (qstrcmp(F.Suffix, "CODEID") == 0)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    // Named after the collection's key field; OpenDatasets looks the parameter up by that name and
    // fills it.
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
    // Both flags are stored as text, so the check columns need "T" as their checked value.
    for (const auto &[Field, Caption] : {std::pair{QStringLiteral("DEFAULTCODE"), "Default"},
                                         std::pair{CodeField("CODEINACTIVE"), "Inactive"}}) {
        TDBGridColumn *Column = grdCodes->CreateColumn(Field);
        Column->SetCaption(CollText(Caption));
        Column->SetKind(TDBGridColumnKind::gckCheck);
        Column->SetValueChecked(QStringLiteral("T"));
    }
    // Lies within the grid's rectangle and is created after it, so it is drawn on top of the empty
    // grid. RefreshActions decides when it shows.
    lblNoCodes =
        new QLabel(CollText("There are no %1 codes in this collection.").arg(Prefix), this);
    lblNoCodes->setGeometry(20, 120, 400, 20);

    actAdd = new QAction(CollText("Add"), this);
    actEdit = new QAction(CollText("Edit"), this);
    actDelete = new QAction(CollText("Delete"), this);
    actMakeDefault = new QAction(CollText("Make Default"), this);
    actShowInactive = new QAction(CollText("Show Inactive Codes"), this);
    actShowInactive->setCheckable(true);
    // With Qt::ActionsContextMenu the grid's own actions form its context menu, in the order they
    // are added here.
    for (QAction *Action : {actAdd, actEdit, actDelete, actMakeDefault, actShowInactive})
        grdCodes->addAction(Action);
    grdCodes->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(actAdd, &QAction::triggered, this, [this] { Guarded([this] { AddCode(); }); });
    connect(actEdit, &QAction::triggered, this, [this] { Guarded([this] { EditCode(); }); });
    connect(grdCodes, &QAbstractItemView::doubleClicked, this,
            [this] { Guarded([this] { EditCode(); }); });
    connect(actDelete, &QAction::triggered, this, [this] { Guarded([this] { DeleteCode(); }); });
    connect(actMakeDefault, &QAction::triggered, this,
            [this] { Guarded([this] { MakeDefault(); }); });
    // Also fires when SetShowInactiveCodes checks the action itself, which that method allows for.
    connect(actShowInactive, &QAction::toggled, this,
            [this](bool On) { Guarded([this, On] { SetShowInactiveCodes(On); }); });
}

TfrmCodeCollectionEditor::~TfrmCodeCollectionEditor() = default;

// A new collection starts out active; the kind's ActiveField holds 'F' for that.
void TfrmCodeCollectionEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    tblMain->FieldByName(Kind().ActiveField)->SetAsString(QStringLiteral("F"));
}

// The base call comes first because the codes are selected by the key in tblMain's current row.
// The codes table is closed before its parameter changes, so that Open fetches the codes of this
// collection and not those of an earlier one. The last call puts the filter, column and actions
// back in step with the menu's check mark.
void TfrmCodeCollectionEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    tblCodes->Close();
    tblCodes->Params()
        .FindParam(Kind().KeyField)
        ->SetValue(tblMain->FieldByName(Kind().KeyField)->Value());
    tblCodes->Open();
    SetShowInactiveCodes(actShowInactive->isChecked());
}

// Calls TfrmKelvaEditorDA directly, so a SaveChanges in the immediate base,
// TfrmKelvaRecordKindEditor, is not run. Rows still being edited are posted before ApplyUpdates,
// since unposted values are not yet among the tables' changes.
void TfrmCodeCollectionEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    for (TDAMemDataTable *Table : {static_cast<TDAMemDataTable *>(tblMain), tblCodes})
        if (Table->State() != TDataSetState::dsBrowse)
            Table->Post();
    // One request: the collection and its codes are stored together, or neither.
    rdaMain->ApplyUpdates({tblMain, tblCodes});
}

// The cast holds because both overrides of NewCodeEditor create a class derived from
// TfrmCodeEditor; a further override has to do the same. It is needed to reach the Add that takes
// the collection's key.
void TfrmCodeCollectionEditor::AddCode() {
    auto *Editor = static_cast<TfrmCodeEditor *>(NewCodeEditor());
    Editor->Add(tblMain->FieldByName(Kind().KeyField)->AsInteger(), tblCodes, this);
}

// The check is needed besides the disabled menu action, because a double-click on the grid comes
// here as well.
void TfrmCodeCollectionEditor::EditCode() {
    if (!tblCodes->Active() || tblCodes->IsEmpty())
        return;
    NewCodeEditor()->Edit(tblCodes, this);
}

// Both flags change within one edit, so the row is never posted as an inactive default. The Post
// fires AfterPost, and RefreshActions then covers the case that the last visible code has just
// been filtered away.
void TfrmCodeCollectionEditor::DeleteCode() {
    if (!tblCodes->Active() || tblCodes->IsEmpty())
        return;
    if (tblCodes->State() == TDataSetState::dsBrowse)
        tblCodes->Edit();
    tblCodes->FieldByName(QStringLiteral("DEFAULTCODE"))->SetAsString(QStringLiteral("F"));
    tblCodes->FieldByName(CodeField("CODEINACTIVE"))->SetAsString(QStringLiteral("T"));
    tblCodes->Post();
}

// Clears the flag on the other defaults first, then sets it on the chosen code. If code 11 is the
// default and 13 is current, the loop writes 'F' to 11, Locate returns to 13 and 'T' is written
// there. When the current code is inactive, nothing is changed.
void TfrmCodeCollectionEditor::MakeDefault() {
    if (!tblCodes->Active() || tblCodes->IsEmpty())
        return;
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
    // Remembered before the walk, which moves the current row away from the chosen code.
    const Variant Chosen = tblCodes->FieldByName(CodeField("CODEID"))->Value();
    {
        // The enclosing block ends the walk, and so restores the filter, row and grid, before the
        // editor is marked as modified.
        TCodesWalk Walk(*tblCodes);
        // Only rows that are wrongly marked as default are posted; the other rows stay unchanged
        // and add nothing to the save.
        for (tblCodes->First(); !tblCodes->Eof(); tblCodes->Next())
            if (tblCodes->FieldByName(QStringLiteral("DEFAULTCODE"))->AsString() ==
                    QLatin1String("T") &&
                tblCodes->FieldByName(CodeField("CODEID"))->Value() != Chosen)
                SetFlag(*tblCodes, QStringLiteral("DEFAULTCODE"), "F");
        if (tblCodes->Locate(CodeField("CODEID"), Chosen))
            SetFlag(*tblCodes, QStringLiteral("DEFAULTCODE"), "T");
    }
    // Set even when the chosen code already was the default.
    SetModified(true);
}

// Can be called from code or from the menu action. If the check mark differs, setChecked emits
// toggled, which calls this method once more; there the mark already matches, so the recursion
// ends after one level, and the outer call then repeats the same settings.
void TfrmCodeCollectionEditor::SetShowInactiveCodes(bool Value) {
    if (actShowInactive->isChecked() != Value)
        actShowInactive->setChecked(Value);
    // For POS the filter reads POSCODEINACTIVE='F'. The text is set each time, and Filtered alone
    // decides whether it applies.
    tblCodes->SetFilter(CodeField("CODEINACTIVE") + QStringLiteral("='F'"));
    tblCodes->SetFiltered(!Value);
    if (TDBGridColumn *Column = grdCodes->ColumnByFieldName(CodeField("CODEINACTIVE")))
        Column->SetVisible(Value);
    RefreshActions();
}

// A closed table counts as empty. The filter matters too: a collection with only inactive codes
// shows the empty text while they are hidden. Add and "Show Inactive Codes" stay enabled, as they
// make sense without a current code.
void TfrmCodeCollectionEditor::RefreshActions() {
    const bool Empty = !tblCodes->Active() || tblCodes->IsEmpty();
    lblNoCodes->setVisible(Empty);
    actEdit->setEnabled(!Empty);
    actDelete->setEnabled(!Empty);
    actMakeDefault->setEnabled(!Empty);
}

// -- the two sides

TfrmPOSCodeCollectionEditor::TfrmPOSCodeCollectionEditor(TComponent *AOwner)
    : TfrmCodeCollectionEditor(AOwner, POSCodeCollectionRecordKind(), QStringLiteral("POS")) {}
TfrmPOSCodeCollectionEditor::~TfrmPOSCodeCollectionEditor() = default;

// The application is passed as owner and this editor's form handler as the modal scope. AddCode
// relies on the result being a TfrmCodeEditor.
TfrmZOLTEditorSADataset *TfrmPOSCodeCollectionEditor::NewCodeEditor() {
    return TfrmZOLTForm::CreateMDIModal<TfrmPOSCodeEditor>(&Application(), FormHandler());
}

void TfrmPOSCodeCollectionEditor::Delete(const TfrmZOLTEditorBaseClass &Self,
                                         const QString &PKValue, bool Verify,
                                         QWidget *AParentForm) {
    DeleteRecord(Self, POSCodeCollectionRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

// The flag true selects the POS call on the server; the TOS class passes false.
void TfrmPOSCodeCollectionEditor::DoDelete(const TfrmZOLTEditorBaseClass &,
                                           const QString &PKValue) {
    DeleteCollection(PKValue, true);
}

TfrmTOSCodeCollectionEditor::TfrmTOSCodeCollectionEditor(TComponent *AOwner)
    : TfrmCodeCollectionEditor(AOwner, TOSCodeCollectionRecordKind(), QStringLiteral("TOS")) {}
TfrmTOSCodeCollectionEditor::~TfrmTOSCodeCollectionEditor() = default;

TfrmZOLTEditorSADataset *TfrmTOSCodeCollectionEditor::NewCodeEditor() {
    return TfrmZOLTForm::CreateMDIModal<TfrmTOSCodeEditor>(&Application(), FormHandler());
}

void TfrmTOSCodeCollectionEditor::Delete(const TfrmZOLTEditorBaseClass &Self,
                                         const QString &PKValue, bool Verify,
                                         QWidget *AParentForm) {
    DeleteRecord(Self, TOSCodeCollectionRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmTOSCodeCollectionEditor::DoDelete(const TfrmZOLTEditorBaseClass &,
                                           const QString &PKValue) {
    DeleteCollection(PKValue, false);
}

// -- the code editors

TfrmCodeEditor::TfrmCodeEditor(TComponent *AOwner, const QString &Prefix)
    : TfrmZOLTEditorSADataset(AOwner)
    , FPrefix(Prefix) {
    SetCaption(CollText("%1 Code Editor").arg(Prefix));
    // Has to name the field that the collection editor marks as the key of its codes, such as
    // POSCODEID.
    SetKeyField(Prefix + QStringLiteral("CODEID"));
    auto *Group =
        new QGroupBox(Prefix == QLatin1String("POS") ? CollText("Place of Service Information")
                                                     : CollText("Type of Service Information"),
                      this);
    Group->setGeometry(8, 8, 380, 130);
    auto *Layout = new QFormLayout(Group);
    // Builds an edit bound to one field of the record, with its label, and names it after the
    // field, as in "edtPOSCODE". The length limit keeps input within the field's size.
    const auto NewEdit = [&](const QString &Field, const QString &Caption, int Size) {
        auto *Edit = new TDBEdit(this);
        Edit->setParent(Group);
        Edit->setObjectName(QStringLiteral("edt") + Field);
        Edit->SetDataSource(dsrMain);
        Edit->SetDataField(Field);
        Edit->setMaxLength(Size);
        Layout->addRow(Caption, Edit);
        return Edit;
    };
    edtCode = NewEdit(Prefix + QStringLiteral("CODE"), CollText("%1 Code").arg(Prefix),
                      Prefix == QLatin1String("TOS") ? 1 : 2);
    edtName =
        NewEdit(Prefix + QStringLiteral("CODENAME"), CollText("%1 Code Name").arg(Prefix), 40);
    chkInactive = new QCheckBox(CollText("This %1 Code is inactive.").arg(Prefix), Group);
    Layout->addRow(chkInactive);
    // A toggle that matches the stored flag returns before Edit, so it does not put the record
    // into edit state. The same holds while the dataset has no such field, which is why FindField
    // is used and tested for null.
    connect(chkInactive, &QCheckBox::toggled, this, [this](bool On) {
        Guarded([this, On] {
            TField *Field = cdsMain->FindField(FPrefix + QStringLiteral("CODEINACTIVE"));
            if (!Field || Field->AsString() == (On ? QLatin1String("T") : QLatin1String("F")))
                return;
            if (cdsMain->State() == TDataSetState::dsBrowse)
                cdsMain->Edit();
            Field->SetAsString(On ? QStringLiteral("T") : QStringLiteral("F"));
        });
    });
}

TfrmCodeEditor::~TfrmCodeEditor() = default;

// The collection's key is stored before the base call, so that NewRecord can copy it into the new
// row. The inherited Add overload does not set it, and on a fresh editor it is then 0.
bool TfrmCodeEditor::Add(int CollectionID, TDataSet *Codes, QWidget *AParentForm) {
    FCollectionID = CollectionID;
    return TfrmZOLTEditorSADataset::Add(Codes, AParentForm);
}

// Fills what the user cannot enter: the key, the owning collection and a default flag of 'F'. The
// code starts out active.
void TfrmCodeEditor::NewRecord() {
    TfrmZOLTEditorSADataset::NewRecord();
    const QString Key = FPrefix + QStringLiteral("CODEID");
    cdsMain->FieldByName(Key)->SetValue(ZOLTEditorNewKey(
        cdsMain, Key, FPrefix + QStringLiteral("CODES"), [] { return ZOLTEditorNewStringID(); }));
    cdsMain->FieldByName(FPrefix + QStringLiteral("CODECOLLECTIONID"))->SetAsInteger(FCollectionID);
    cdsMain->FieldByName(QStringLiteral("DEFAULTCODE"))->SetAsString(QStringLiteral("F"));
    cdsMain->FieldByName(FPrefix + QStringLiteral("CODEINACTIVE"))
        ->SetAsString(QStringLiteral("F"));
}

// The base class's checks come first. One problem is reported at a time, with the code checked
// before the name.
bool TfrmCodeEditor::CheckValidity() {
    if (!TfrmZOLTEditorSADataset::CheckValidity())
        return false;
    // Moves text still sitting in an edit control into the record, so the checks below see what
    // was typed last.
    cdsMain->UpdateRecord();
    // Text made up of spaces alone counts as blank.
    const auto Blank = [this](const QString &Field) {
        return cdsMain->FieldByName(Field)->AsString().trimmed().isEmpty();
    };
    QWidget *Control = nullptr;
    QString Message;
    if (Blank(FPrefix + QStringLiteral("CODE"))) {
        Control = edtCode;
        Message = CollText("The %1 code cannot be blank.  Please enter a value for it.");
    } else if (Blank(FPrefix + QStringLiteral("CODENAME"))) {
        Control = edtName;
        Message = CollText("The %1 code name cannot be blank.  Please enter a value for it.");
    }
    // No control was picked, so neither field is blank.
    if (!Control)
        return true;
    IssueAtControl(Control, CollText("Problem"), Message.arg(FPrefix),
                   TZOLTFormUserNotificationType::untError);
    return false;
}

// Edit comes first because both the flag change and Post need a record in edit state. The default
// flag is cleared before Post, so the row handed back to the codes table already keeps the rule.
// The 0 given to ApplyUpdates means that not a single error is tolerated.
void TfrmCodeEditor::SaveChanges() {
    if (cdsMain->State() == TDataSetState::dsBrowse)
        cdsMain->Edit();
    // An inactive code cannot stay the default.
    if (cdsMain->FieldByName(FPrefix + QStringLiteral("CODEINACTIVE"))->AsString() ==
        QLatin1String("T"))
        cdsMain->FieldByName(QStringLiteral("DEFAULTCODE"))->SetAsString(QStringLiteral("F"));
    cdsMain->Post();
    cdsMain->ApplyUpdates(0);
}

// The base fills Text first and kinds 3 and 4 then replace it; for POS they give "POS Code" and
// "POS code". Other kinds keep the base's text.
void TfrmCodeEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditorSADataset::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = CollText("%1 Code").arg(FPrefix);
    else if (Kind == 4)
        Text = CollText("%1 code").arg(FPrefix);
}

TfrmPOSCodeEditor::TfrmPOSCodeEditor(TComponent *AOwner)
    : TfrmCodeEditor(AOwner, QStringLiteral("POS")) {}
TfrmPOSCodeEditor::~TfrmPOSCodeEditor() = default;

TfrmTOSCodeEditor::TfrmTOSCodeEditor(TComponent *AOwner)
    : TfrmCodeEditor(AOwner, QStringLiteral("TOS")) {}
TfrmTOSCodeEditor::~TfrmTOSCodeEditor() = default;

namespace {
// Supplies the pop-up's captions and its two actions for one editor class. Add opens a new editor
// each time, while edit goes through NewOrShowExisting with the key as text, so 42 becomes "42".
template <class TEditor>
TpopKelvaRecord::TActions CollectionPopupActions(const char *AddCaption,
                                                 const char *EditCaption) {
    return {QString(), CollText(AddCaption), CollText(EditCaption), nullptr,
            [](QWidget *Form) {
                auto *Editor = TfrmZOLTForm::CreateMDI<TEditor>(&Application());
                Editor->Add(Form);
            },
            [](int ID, QWidget *Form) {
                EditorClassOf<TEditor>().NewOrShowExisting(QString::number(ID), Form);
            }};
}
} // namespace

// The base takes the data set before the field name, the reverse of the order here.
TpopPOS::TpopPOS(QWidget *ParentForm, const QString &ParentField, TDataSet *ParentDataSet)
    : TpopKelvaRecord(ParentForm, ParentDataSet, ParentField,
                      CollectionPopupActions<TfrmPOSCodeCollectionEditor>(
                          "&Add a new place of service code",
                          "&Edit currently selected place of service code")) {}

// The caller owns the pop-up and has to keep it for as long as the menu is wanted.
std::unique_ptr<TpopPOS> TpopPOS::CreatePopup(QWidget *ParentForm, const QString &ParentField,
                                              TDataSet *ParentDataSet) {
    return std::make_unique<TpopPOS>(ParentForm, ParentField, ParentDataSet);
}

TpopTOS::TpopTOS(QWidget *ParentForm, const QString &ParentField, TDataSet *ParentDataSet)
    : TpopKelvaRecord(ParentForm, ParentDataSet, ParentField,
                      CollectionPopupActions<TfrmTOSCodeCollectionEditor>(
                          "&Add a new type of service code",
                          "&Edit currently selected type of service code")) {}

std::unique_ptr<TpopTOS> TpopTOS::CreatePopup(QWidget *ParentForm, const QString &ParentField,
                                              TDataSet *ParentDataSet) {
    return std::make_unique<TpopTOS>(ParentForm, ParentField, ParentDataSet);
}

namespace {
// Registered while the library loads, under the same data IDs as the record kinds and the
// managers.
const TZOLTEditorRegistrar POSEditorRegistrar(POSTOSDataIncludeShared::POSDataID(),
                                              EditorClassOf<TfrmPOSCodeCollectionEditor>());
const TZOLTEditorRegistrar TOSEditorRegistrar(POSTOSDataIncludeShared::TOSDataID(),
                                              EditorClassOf<TfrmTOSCodeCollectionEditor>());
} // namespace
