/*
 * Edits a unit of measure with its conversions to other units and its parse and format scripts.
 * The unit sits in tblMain and its conversions in tblConversions, and both hold changes in memory
 * until TfrmUnitEditor::SaveChanges sends them. A conversion is added or edited in
 * TfrmUnitConversionEditor, which works on a row of tblConversions through cdsMain and applies the
 * result back to that table. Script editors return their text through SaveScript, which puts it in
 * the unit's row. The unit must be loaded before the conversions, since its key selects them.
 */
#include "uUnitEditor.h"

#include "uKelvaRecordKind.h"
#include "uScriptEditor.h"
#include "uUnitConsts.h"
#include "uUnitScriptEngine.h"
#include "uUnitSvcClient.h"
#include "uZOLTForm.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"
#include "DB/Provider.h"
#include "UI/DBGrid.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolBar>

KV_DEFINE_CLASS(TfrmUnitEditor, TfrmKelvaRecordKindEditor)
KV_DEFINE_CLASS(TfrmUnitConversionEditor, TfrmZOLTEditorSADataset)

namespace {

QString UnitEdText(const char *Source) {
    return QCoreApplication::translate("uUnitEditor", Source);
}

QLabel *UnitEdHeading(const QString &Text, QWidget *Parent, int Top) {
    auto *Label = new QLabel(Text, Parent);
    QFont Bold = Label->font();
    Bold.setBold(true);
    Label->setFont(Bold);
    Label->setGeometry(8, Top, 420, 18);
    return Label;
}

} // namespace

TfrmUnitEditor::TfrmUnitEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, UnitRecordKind(), false)
    , FFormHandler(std::make_unique<TZOLTFormHandler>()) {
    SetHelpContext(1419);
    const TKelvaRecordKind &K = Kind();
    AddLabelledEdit(*K.FindEditorField(QStringLiteral("UNITNAME")));
    AddLabelledEdit(*K.FindEditorField(QStringLiteral("UNITNAMESHORT")));
    AddLabelledChoice(*K.FindEditorField(QStringLiteral("MAPVALUE")));
    AddFlagCheck(QStringLiteral("UNITINACTIVE"), UnitEdText("This unit is inactive."));

    // The table has to exist before RefreshActions runs at the end of this constructor, and it
    // stays closed until OpenDatasets supplies the unit's key.
    tblConversions = new TDAMemDataTable(this);
    tblConversions->SetName(QStringLiteral("tblConversions"));
    tblConversions->SetRemoteDataAdapter(rdaMain);
    tblConversions->SetLogicalName(QStringLiteral("UnitConversionsByUnit"));
    // The sizes bound what a row can hold: one character fits the type codes "S" and "C", and the
    // 200 of CONVFORMULA is also the length limit of edtFormula, so the two must change together.
    const struct {
        const char *Name;
        int Size;
    } Fields[] = {{"UNITID1", 32},
                  {"UNITID2", 32},
                  {"CONVFORMULATYPE", 1},
                  {"CONVFORMULA", 200},
                  {"CONVERTTOUNITNAME", 50}};
    for (const auto &F : Fields) {
        // Add hands back a reference, so the flag set below reaches the definition inside the
        // table; a copy would lose it.
        TFieldDef &Def =
            tblConversions->FieldDefs().Add(QLatin1String(F.Name), TFieldType::ftString, F.Size);
        // Both units key a conversion when its changes are sent.
        if (qstrncmp(F.Name, "UNITID", 6) == 0)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    // The parameter carries the name of the unit's key field, and OpenDatasets looks it up by that
    // same name.
    tblConversions->Params().Add(K.KeyField);
    dsrConversions = new TDataSource(this);
    dsrConversions->SetDataSet(tblConversions);
    // The conversion editor writes to this table from outside, so the buttons and the empty text
    // follow the table's own events and not the methods that opened the editor.
    tblConversions->AfterPost = [this](TDataSet *) { RefreshActions(); };
    tblConversions->AfterDelete = [this](TDataSet *) { RefreshActions(); };

    UnitEdHeading(UnitEdText("  Conversions"), this, 130);
    tbrConversions = new QToolBar(this);
    tbrConversions->setObjectName(QStringLiteral("tbrConversions"));
    tbrConversions->setGeometry(8, 150, 420, 26);
    actAdd = tbrConversions->addAction(UnitEdText("Add"));
    actEdit = tbrConversions->addAction(UnitEdText("Edit"));
    actDelete = tbrConversions->addAction(UnitEdText("Delete"));
    grdConversions = new TdxDBGrid(this);
    grdConversions->setObjectName(QStringLiteral("grdConversions"));
    grdConversions->setParent(this);
    grdConversions->setGeometry(8, 178, 420, 150);
    grdConversions->SetDataSource(dsrConversions);
    grdConversions->CreateColumn(QStringLiteral("CONVERTTOUNITNAME"))
        ->SetCaption(UnitEdText("Unit"));
    grdConversions->ColumnByFieldName(QStringLiteral("CONVERTTOUNITNAME"))
        ->SetSortOrder(TDBGridSortOrder::gsoAscending);
    grdConversions->CreateColumn(QStringLiteral("CONVFORMULA"))->SetCaption(UnitEdText("Formula"));
    // Toolbar and context menu share the same action objects, so one setEnabled in RefreshActions
    // changes both places.
    for (QAction *Action : {actAdd, actEdit, actDelete})
        grdConversions->addAction(Action);
    grdConversions->setContextMenuPolicy(Qt::ActionsContextMenu);
    lblNoConversions = new QLabel(UnitEdText("There are no conversions defined."), this);
    // The label lies within the grid's area and is created after it, so it is drawn on top.
    // RefreshActions must hide it as soon as there is a row.
    lblNoConversions->setGeometry(20, 220, 400, 20);
    connect(actAdd, &QAction::triggered, this, [this] { Guarded([this] { AddConversion(); }); });
    connect(actEdit, &QAction::triggered, this, [this] { Guarded([this] { EditConversion(); }); });
    // A double click does not pass through actEdit, so disabling the action does not stop it.
    // EditConversion therefore checks the read-only state and the empty list itself.
    connect(grdConversions, &QAbstractItemView::doubleClicked, this,
            [this] { Guarded([this] { EditConversion(); }); });
    connect(actDelete, &QAction::triggered, this,
            [this] { Guarded([this] { DeleteConversion(); }); });

    UnitEdHeading(UnitEdText("  Scripts"), this, 336);
    btnEditParseScript = new QPushButton(UnitEdText("Edit Parse Script"), this);
    btnEditParseScript->setGeometry(12, 358, 140, 25);
    btnEditFormatScript = new QPushButton(UnitEdText("Edit Format Script"), this);
    btnEditFormatScript->setGeometry(160, 358, 140, 25);
    connect(btnEditParseScript, &QPushButton::clicked, this,
            [this] { Guarded([this] { EditParseScript(); }); });
    connect(btnEditFormatScript, &QPushButton::clicked, this,
            [this] { Guarded([this] { EditFormatScript(); }); });
    // The table is still closed here, which counts as empty: the text shows, and Edit and Delete
    // start disabled.
    RefreshActions();
}

TfrmUnitEditor::~TfrmUnitEditor() {
    // A script editor left open would hand its text to, and compile with, what is gone.
    for (const QPointer<TfrmZOLTScriptEditor> &Editor : {FParseScriptEditor, FFormatScriptEditor})
        if (Editor) {
            // ForgetCaller has to come before Close, so that nothing done while closing calls back
            // into this half-destroyed editor. The engines are members and are destroyed only
            // after this body has run. The QPointer is null when the user has already closed the
            // window and it was destroyed.
            Editor->ForgetCaller();
            Editor->Close();
        }
}

void TfrmUnitEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    // A new unit starts active. The flag is written after the base has set up the row, so the
    // check boxes have to be shown again to match it.
    tblMain->FieldByName(QStringLiteral("UNITINACTIVE"))->SetAsString(QStringLiteral("F"));
    ShowFlagChecks();
}

void TfrmUnitEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // A parameter counts only when the table opens, so the table is closed before the key is set.
    // Without that a reload for another unit would keep the former unit's conversions.
    tblConversions->Close();
    tblConversions->Params()
        .FindParam(Kind().KeyField)
        ->SetValue(tblMain->FieldByName(Kind().KeyField)->Value());
    tblConversions->Open();
    RefreshActions();
}

void TfrmUnitEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // ApplyUpdates sends posted rows, so a row still being edited or inserted is posted first. A
    // closed table or one in browse state has nothing pending and is skipped.
    for (TDAMemDataTable *Table : {static_cast<TDAMemDataTable *>(tblMain), tblConversions})
        if (Table->Active() && Table->State() != TDataSetState::dsBrowse)
            Table->Post();
    // One request: the unit and its conversions are stored together, or neither.
    rdaMain->ApplyUpdates({tblMain, tblConversions});
}

void TfrmUnitEditor::SetReadOnly(bool Value) {
    TfrmKelvaRecordKindEditor::SetReadOnly(Value);
    // actAdd is null until the constructor has created the actions. RefreshActions uses it without
    // a test, so a call that comes earlier only passes the state to the base; the constructor's
    // own RefreshActions then picks it up.
    if (actAdd)
        RefreshActions();
}

void TfrmUnitEditor::RefreshActions() {
    // The closed test comes first, so IsEmpty is asked of an open table only.
    const bool Empty = !tblConversions->Active() || tblConversions->IsEmpty();
    lblNoConversions->setVisible(Empty);
    actAdd->setEnabled(!ReadOnly());
    actEdit->setEnabled(!Empty && !ReadOnly());
    actDelete->setEnabled(!Empty && !ReadOnly());
}

void TfrmUnitEditor::AddConversion() {
    if (ReadOnly())
        return;
    auto *Editor =
        TfrmZOLTForm::CreateMDIModal<TfrmUnitConversionEditor>(&Application(), FFormHandler.get());
    // The new row has no unit yet, so the key goes along and the conversion editor's NewRecord
    // writes it into UNITID1. The row ends up in tblConversions and reaches the server with the
    // unit's next save.
    Editor->Add(tblMain->FieldByName(Kind().KeyField)->AsString(),
                tblMain->FieldByName(QStringLiteral("UNITNAME"))->AsString(), tblConversions, this);
}

void TfrmUnitEditor::EditConversion() {
    if (ReadOnly() || !tblConversions->Active() || tblConversions->IsEmpty())
        return;
    auto *Editor =
        TfrmZOLTForm::CreateMDIModal<TfrmUnitConversionEditor>(&Application(), FFormHandler.get());
    Editor->Edit(tblMain->FieldByName(QStringLiteral("UNITNAME"))->AsString(), tblConversions,
                 this);
}

void TfrmUnitEditor::DeleteConversion() {
    if (ReadOnly() || !tblConversions->Active() || tblConversions->IsEmpty())
        return;
    const QString Confirm = UnitEdText("Confirm");
    if (AppMsgBox(Confirm, Confirm,
                  UnitEdText("Are you sure you want to delete this unit conversion formula?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 1, 0, ZOLTSoundOn(),
                  FFormHandler.get()) != TZOLTMessageBoxResult::frYes)
        return;
    // This removes the row from the table in memory only. SetModified marks the unit as changed,
    // so that the deletion is sent when the unit is saved.
    tblConversions->Delete();
    SetModified(true);
}

void TfrmUnitEditor::EditParseScript() {
    // The engine is made on first use and kept for later editors. The script editor holds a plain
    // pointer to it, so it may not be replaced while that window is open.
    if (!FParseEngine)
        FParseEngine = std::make_unique<TdatUnitParseScriptEngine>();
    FParseScriptEditor = TfrmScriptEditor::EditScriptMDI<TfrmUnitParseScriptEditor>(
        tblMain->FieldByName(QStringLiteral("PARSESCRIPT"))->AsString(), QString(),
        FParseEngine.get(), this, this, ParseScriptID, false);
}

void TfrmUnitEditor::EditFormatScript() {
    if (!FFormatEngine)
        FFormatEngine = std::make_unique<TdatUnitFormatScriptEngine>();
    FFormatScriptEditor = TfrmScriptEditor::EditScriptMDI<TfrmUnitFormatScriptEditor>(
        tblMain->FieldByName(QStringLiteral("FORMATSCRIPT"))->AsString(), QString(),
        FFormatEngine.get(), this, this, FormatScriptID, false);
}

void TfrmUnitEditor::SaveScript(const QString &ScriptText, int ScriptID) {
    QString Field;
    if (ScriptID == FormatScriptID)
        Field = QStringLiteral("FORMATSCRIPT");
    else if (ScriptID == ParseScriptID)
        Field = QStringLiteral("PARSESCRIPT");
    else
        throw Exception(QStringLiteral("Unhandled script ID: ") + QString::number(ScriptID));
    // The row must be in edit or insert state before a field can be written. The script editor is
    // not modal, so the text may arrive when the row is back in browse state, for example after a
    // save.
    if (!tblMain->Editing())
        tblMain->Edit();
    tblMain->FieldByName(Field)->SetAsString(ScriptText);
    SetModified(true);
}

// There is nothing to store, because both script editors are opened with an empty token text and
// AllowTokens false.
void TfrmUnitEditor::SaveTokens(const QString &, int) {}

void TfrmUnitEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                            bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, UnitRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmUnitEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // Without a key there is no unit to name, so no call is made to the server.
    if (PKValue.isEmpty())
        return;
    TUnitSvcClient Client;
    Client.UnitSvc()->DeleteUnit(PKValue);
}

// -- the conversion editor

TfrmUnitConversionEditor::TfrmUnitConversionEditor(TComponent *AOwner)
    : TfrmZOLTEditorSADataset(AOwner) {
    SetCaption(UnitEdText("Unit Conversion Formula"));
    SetHelpContext(1419);
    // UNITID1 is the same in the conversions of one unit, so the unit converted to is what tells
    // the rows apart.
    SetKeyField(QStringLiteral("UNITID2"));
    auto *UnitLabel = new QLabel(UnitEdText("Unit To Convert To"), this);
    UnitLabel->setGeometry(12, 14, 120, 17);
    fraUnit = TZOLTSelectDataFrame::CreateBound<TUnitSelectDataFrame>(this, dsrMain,
                                                                      QStringLiteral("UNITID2"));
    fraUnit->SetParent(this);
    fraUnit->setGeometry(136, 10, 250, 24);
    lblNewUnit = new QLabel(UnitEdText("New Unit ="), this);
    lblNewUnit->setGeometry(12, 48, 120, 17);
    edtFormula = new TDBEdit(this);
    edtFormula->setObjectName(QStringLiteral("edtFormula"));
    edtFormula->setParent(this);
    edtFormula->setGeometry(136, 44, 250, 21);
    edtFormula->SetDataSource(dsrMain);
    edtFormula->SetDataField(QStringLiteral("CONVFORMULA"));
    edtFormula->setMaxLength(200);
    edtFormula->setToolTip(UnitEdText("Conversion Formula (use X to represent source unit value)"));

    auto *Test = new QGroupBox(UnitEdText("Test Formula"), this);
    Test->setGeometry(8, 76, 380, 64);
    auto *XLabel = new QLabel(QStringLiteral("X"), Test);
    XLabel->setGeometry(10, 28, 12, 17);
    edtX = new QLineEdit(Test);
    edtX->setObjectName(QStringLiteral("edtX"));
    edtX->setGeometry(26, 24, 90, 21);
    auto *YLabel = new QLabel(QStringLiteral("Y"), Test);
    YLabel->setGeometry(130, 28, 12, 17);
    edtY = new QLineEdit(Test);
    edtY->setObjectName(QStringLiteral("edtY"));
    edtY->setGeometry(146, 24, 90, 21);
    edtY->setReadOnly(true);
    btnTest = new QPushButton(UnitEdText("Test Formula"), Test);
    btnTest->setGeometry(250, 22, 110, 25);
    connect(btnTest, &QPushButton::clicked, this, [this] { Guarded([this] { TestFormula(); }); });
}

TfrmUnitConversionEditor::~TfrmUnitConversionEditor() = default;

bool TfrmUnitConversionEditor::Add(const QString &OrigUnitID, const QString &OrigUnitName,
                                   TDataSet *ADataset, QWidget *AParentForm) {
    // These are set before the base starts the edit, because NewRecord reads FOrigUnitID. Setting
    // them afterwards would leave UNITID1 of the new row blank.
    FOrigUnitID = OrigUnitID;
    FOrigUnitName = OrigUnitName;
    return TfrmZOLTEditorSADataset::Add(ADataset, AParentForm);
}

bool TfrmUnitConversionEditor::Edit(const QString &OrigUnitName, TDataSet *ADataset,
                                    QWidget *AParentForm) {
    FOrigUnitName = OrigUnitName;
    return TfrmZOLTEditorSADataset::Edit(ADataset, AParentForm);
}

void TfrmUnitConversionEditor::NewRecord() {
    TfrmZOLTEditorSADataset::NewRecord();
    cdsMain->FieldByName(QStringLiteral("UNITID1"))->SetAsString(FOrigUnitID);
    // Formulas made here are expressions in X, which the conversion engine wraps into a script. A
    // row that already has another type keeps it, since this runs for new rows only.
    cdsMain->FieldByName(QStringLiteral("CONVFORMULATYPE"))
        ->SetAsString(QLatin1String(UnitConsts::ConversionScriptType::Simple));
}

void TfrmUnitConversionEditor::OpenDatasets() {
    TfrmZOLTEditorSADataset::OpenDatasets();
    // An existing row knows its own unit, so the ID is taken from there. In insert state the value
    // given to Add stands, as the new row may not have it yet.
    if (cdsMain->Active() && cdsMain->State() != TDataSetState::dsInsert)
        FOrigUnitID = cdsMain->FieldByName(QStringLiteral("UNITID1"))->AsString();
}

bool TfrmUnitConversionEditor::CheckValidity() {
    if (!TfrmZOLTEditorSADataset::CheckValidity())
        return false;
    // Text still sitting in a control is moved into the row first; otherwise the tests below would
    // judge the values from before the last keystrokes.
    cdsMain->UpdateRecord();
    QWidget *Control = nullptr;
    QString Message;
    // The unit is tested first, so when both values are blank only the missing unit is reported.
    // Spaces alone count as blank in both tests.
    if (cdsMain->FieldByName(QStringLiteral("UNITID2"))->AsString().trimmed().isEmpty()) {
        Control = fraUnit;
        Message = UnitEdText("There is no unit selected to convert to.  There must be a unit "
                             "selected to save this record.");
    } else if (cdsMain->FieldByName(QStringLiteral("CONVFORMULA"))
                   ->AsString()
                   .trimmed()
                   .isEmpty()) {
        Control = edtFormula;
        Message =
            UnitEdText("The conversion formula cannot be blank.  Please enter a value for it.");
    }
    if (!Control)
        return true;
    IssueAtControl(Control, UnitEdText("Problem"), Message,
                   TZOLTFormUserNotificationType::untError);
    return false;
}

void TfrmUnitConversionEditor::SaveChanges() {
    // Writing the name below needs a row in edit or insert state. A row in browse state is put
    // into edit; one being inserted stays as it is.
    if (cdsMain->State() == TDataSetState::dsBrowse)
        cdsMain->Edit();
    // The unit's name is shown in the unit editor's grid only; the server does not store it,
    // so its column is read-only there and is written through for this save alone.
    const QString Column = QStringLiteral("CONVERTTOUNITNAME");
    // Two fields carry the same column: one in the editor's client dataset and one in the dataset
    // behind the provider, which is the unit editor's table. Their read-only flags are saved apart
    // because they may differ.
    TField *Name = cdsMain->FieldByName(Column);
    TField *Shown = dspMain->DataSet()->FieldByName(Column);
    const bool WasReadOnly = Name->ReadOnly();
    const bool ShownReadOnly = Shown->ReadOnly();
    Name->SetReadOnly(false);
    Name->SetAsString(fraUnit->DataName());
    Name->SetReadOnly(WasReadOnly);
    cdsMain->Post();
    // ApplyUpdates writes the posted row into the dataset behind the provider, so the column there
    // must accept the name during that call.
    Shown->SetReadOnly(false);
    try {
        cdsMain->ApplyUpdates(0);
    } catch (...) {
        // The flag is put back on the failing path too; otherwise one failed save would leave the
        // column writable in the unit editor's table.
        Shown->SetReadOnly(ShownReadOnly);
        throw;
    }
    Shown->SetReadOnly(ShownReadOnly);
}

void TfrmUnitConversionEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditorSADataset::FormNeedString(Kind, Text);
    // Kinds 3 and 4 replace the text the base supplied, as a title and as words within a sentence.
    // For other kinds the base's text stands.
    if (Kind == 3)
        Text = UnitEdText("Unit Conversion Formula");
    else if (Kind == 4)
        Text = UnitEdText("unit conversion formula");
}

void TfrmUnitConversionEditor::TestFormula() {
    bool IsNumber = false;
    // The number is read in the user's locale, so a German user types 2,5 where an American types
    // 2.5.
    const double X = QLocale().toDouble(edtX->text().trimmed(), &IsNumber);
    if (!IsNumber)
        return;
    // The formula may have just been typed, so it is moved into the row before it is read from
    // there. A row in browse state has no pending text and is used as it stands.
    if (cdsMain->State() == TDataSetState::dsEdit || cdsMain->State() == TDataSetState::dsInsert)
        cdsMain->UpdateRecord();
    // The cache lives for this one test, so the formula is compiled afresh and nothing tried here
    // stays behind. With the formula X * 2.54 and 2 in X, Y shows 5.08. A formula that does not
    // compile raises an exception, which goes to Guarded around the click. When both units are the
    // same, Convert returns X without looking at the formula.
    TUnitConversionCache Cache;
    double Y = 0;
    if (Cache.Convert(cdsMain->FieldByName(QStringLiteral("CONVFORMULA"))->AsString(),
                      cdsMain->FieldByName(QStringLiteral("CONVFORMULATYPE"))->AsString(),
                      cdsMain->FieldByName(QStringLiteral("UNITID1"))->AsString(), X,
                      cdsMain->FieldByName(QStringLiteral("UNITID2"))->AsString(), Y))
        edtY->setText(QLocale().toString(Y, 'g', 15));
}

namespace {
// Ties the editor to the data ID while the program loads; the unit manager and the change messages
// use the same ID.
const TZOLTEditorRegistrar UnitEditorRegistrar(QLatin1String(UnitConsts::DataID),
                                               EditorClassOf<TfrmUnitEditor>());
} // namespace
