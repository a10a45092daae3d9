/*
 * Edits one vital reading definition, above all its calculation formula, which the user sees with
 * reading names in braces while the table stores IDs. OpenDatasets loads the row and, once, the
 * active vitals; ConvertScriptTokens translates the formula against that list for display, and
 * SaveChanges translates it back before the row is applied. Two engines take part: FAutoCalcEng
 * finds and replaces tokens, while the one inside the script frame compiles and is told the data
 * types beforehand. FUpdAutoCalc separates the editor's own filling of the text boxes from the
 * user's typing.
 */
#include "uVitalItemEditor.h"

#include "uReadDefinitionIncludeShared.h"
#include "uReadDefinitionScriptEngine.h"
#include "uReadDefinitionSvcClients.h"

#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"
#include "uUnitSvcClient.h"
#include "uZOLTMessageBox.h"

#include "KVSvrCharts_Intf.h"

#include "KelDBIDComboBox.h"
#include "qnTokenReplace.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/SynEdit.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

KV_DEFINE_CLASS(TfraReadDefinitionScriptEditorFrame, TfraZOLTScriptEditorFrame)
KV_DEFINE_CLASS(TfrmVitalItemEditor, TfrmKelvaRecordKindEditor)

using uReadDefinitionIncludeShared::ReadDefConsts;

namespace {

QString ViText(const char *Source) {
    return QCoreApplication::translate("uVitalItemEditor", Source);
}

// The key, name and data type columns exist in both tblMain and tblActiveVitals, so these
// constants serve both tables and a renamed column must be renamed in both.
const QString ViKeyField = QStringLiteral("READDEFINITIONID");
const QString ViNameField = QStringLiteral("READNAME");
const QString ViDataTypeField = QStringLiteral("READDATATYPE");
const QString ViScriptField = QStringLiteral("AUTOCALCSCRIPT");
const QString ViItemListField = QStringLiteral("ITEMLISTVALUES");

// The codes and captions of a constant list, the none entry first when asked for.
void FillChoices(const TZOLTConstListStr &List, TStrings &Codes, TStrings &Captions,
                 bool WithNone = false) {
    List.FillList(Codes, Captions);
    if (WithNone) {
        // Codes and Captions run in parallel, so the none entry goes in at 0 of both and each
        // caption keeps the index of its code. Three choices become four, and the former entry 0
        // is then entry 1.
        Codes.Insert(0, QString());
        Captions.Insert(0, sZOLTNone());
    }
}

// The frame's engine: the formula compiled as written, token values not pasted.
class TReadDefinitionFrameEngine : public IZOLTScriptEditorEngine {
public:
    explicit TReadDefinitionFrameEngine(TdatReadDefinitionScriptEngine &Engine)
        : FEngine(Engine) {}
    // The last two parameters stay unnamed because they are not used: the engine works from the
    // script text and the data types it was given through SetDataType and SetTokenDataTypes.
    bool CompileScript(const QString &Script, TStrings *Msgs, const TStrings *, bool) override {
        return FEngine.CompileFormula(Script, Msgs);
    }

private:
    // Not owned: the frame holds the engine in FScriptEngine, so this wrapper must not be called
    // once the frame has released it.
    TdatReadDefinitionScriptEngine &FEngine;
};

} // namespace

const TKelvaRecordKind &ReadDefinitionRecordKind() {
    // Built on the first call and shared from then on. The captions are translated during that
    // call, so a translator installed later does not change them.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QLatin1String(ReadDefDataIDs::ReadDefinitions);
        K.DisplayName = ViText("Vital Item");
        K.ServiceName = QStringLiteral("ReadDefinitionSvc");
        K.KeyField = ViKeyField;
        K.EditorCaption = ViText("Vital Item");
        K.EditorTable = QStringLiteral("ReadDefinitionEditor");
        K.DatabaseTable = QLatin1String(ReadDefTables::Definitions);
        // Fields with a fixed set of values carry a function instead of a list: the constants are
        // read when a control asks for its choices, not while this record is being built. The
        // constructor looks fields up here by name, so removing one also means removing its
        // control.
        K.EditorFields = {
            {ViKeyField, F::ftString, 32, {}},
            {ViNameField, F::ftString, 100, ViText("Vital Reading Name")},
            {ViDataTypeField, F::ftString, 1, ViText("Data Type"), false, false,
             [](TStrings &Codes, TStrings &Captions) {
                 FillChoices(ReadDefConsts()->DataTypes, Codes, Captions);
             }},
            {QStringLiteral("READDEFINITIONTYPE"), F::ftString, 1, {}},
            {QStringLiteral("ORDERID"), F::ftInteger, 0, {}},
            {QStringLiteral("CRITERIASEX"), F::ftString, 1, ViText("Applies to"), false, false,
             [](TStrings &Codes, TStrings &Captions) {
                 FillChoices(ReadDefConsts()->CriteriaSex, Codes, Captions);
             }},
            {QStringLiteral("AUTOCALC"), F::ftString, 1, {}},
            {QStringLiteral("READDEFINITIONINACTIVE"), F::ftString, 1, {}},
            {QStringLiteral("UNITID"), F::ftString, 32, {}},
            {ViScriptField, F::ftMemo, 0, {}},
            {QStringLiteral("MAPVALUE"), F::ftString, 6, ViText("Map Value"), false, false,
             [](TStrings &Codes, TStrings &Captions) {
                 FillChoices(ReadDefConsts()->Hardcoded.Vital, Codes, Captions, true);
             }},
            {ViItemListField, F::ftMemo, 0, {}},
            {QStringLiteral("LOINC"), F::ftString, 20, {}}};
        K.Rules = {TKelvaRecordKindRule::Required(
            ViNameField, ViText("The vital reading needs a name.  Please enter one."))};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

// -- the formula frame

TfraReadDefinitionScriptEditorFrame::TfraReadDefinitionScriptEditorFrame(TComponent *AOwner)
    : TfraZOLTScriptEditorFrame(AOwner)
    , FScriptEngine(std::make_unique<TdatReadDefinitionScriptEngine>()) {
    // The tokens are readings and patient facts, not values to type.
    if (QWidget *Tokens = splMain->widget(0))
        Tokens->hide();
}

// Defined here, where the engine's type is complete, since the header only forward-declares it.
TfraReadDefinitionScriptEditorFrame::~TfraReadDefinitionScriptEditorFrame() = default;

std::unique_ptr<IZOLTScriptEditorEngine> TfraReadDefinitionScriptEditorFrame::NeedScriptEngine() {
    // Each call makes a new wrapper around the same engine, so data types set earlier still hold
    // for whichever wrapper compiles.
    return std::make_unique<TReadDefinitionFrameEngine>(*FScriptEngine);
}

void TfraReadDefinitionScriptEditorFrame::SetDataType(const QString &DataType) {
    FScriptEngine->SetDataType(DataType);
}

void TfraReadDefinitionScriptEditorFrame::SetTokenDataTypes(
    const QHash<QString, QString> &DataTypes) {
    FScriptEngine->SetTokenDataTypes(DataTypes);
}

// -- the editor

TfrmVitalItemEditor::TfrmVitalItemEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, ReadDefinitionRecordKind(), false)
    , FAutoCalcEng(std::make_unique<TdatReadDefinitionScriptEngine>()) {
    using B = TZOLTEditorButton;
    SetButtons(EditorButtons(
        {B::oebSaveAndClose, B::oebSaveAndAdd, B::oebSave, B::oebCancel, B::oebClose, B::oebHelp}));
    resize(560, 560);
    const TKelvaRecordKind &Kind = ReadDefinitionRecordKind();
    // The result of the lookup is dereferenced unchecked: a name passed to FieldOf must be one of
    // the EditorFields in ReadDefinitionRecordKind.
    const auto FieldOf = [&Kind](const QString &Name) { return *Kind.FindEditorField(Name); };

    edtName = AddLabelledEdit(FieldOf(ViNameField), this, 130, 12, 300, 118);
    // The filter sees the name field gain and lose focus, which arms and clears the rename warning
    // in eventFilter.
    edtName->installEventFilter(this);
    // textEdited fires for the user's typing only, not when the program sets the text, so loading
    // a record does not raise the rename warning.
    connect(edtName, &QLineEdit::textEdited, this, [this] { Guarded([this] { NameEdited(); }); });
    cbxMapValue = AddLabelledChoice(FieldOf(QStringLiteral("MAPVALUE")), this, 40);
    cbxMapValue->setGeometry(130, 40, 200, 21);

    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    pgcMain->setGeometry(8, 72, 520, 470);
    tabInformation = new QWidget;
    tabInformation->setObjectName(QStringLiteral("tabInformation"));
    pgcMain->addTab(tabInformation, ViText("Information"));
    tabAutoCalc = new QWidget;
    tabAutoCalc->setObjectName(QStringLiteral("tabAutoCalc"));
    pgcMain->addTab(tabAutoCalc, ViText("Automatic Calculation"));

    // -- "Information"
    chkInactive = KelvaAddressBook::NewFlagCheck(
        tabInformation, dsrMain, QStringLiteral("READDEFINITIONINACTIVE"),
        ViText("T&his vital reading is inactive.  Do not show it in selection lists."), 10,
        [this] { SetModified(true); });
    cbxDataType = AddLabelledChoice(FieldOf(ViDataTypeField), tabInformation, 40);
    cbxCriteriaSex = AddLabelledChoice(FieldOf(QStringLiteral("CRITERIASEX")), tabInformation, 70);
    auto *lblUnit = new QLabel(ViText("Unit"), tabInformation);
    lblUnit->setGeometry(12, 103, 110, 17);
    fraUnit = TZOLTSelectDataFrame::CreateBound<TUnitSelectDataFrame>(this, dsrMain,
                                                                      QStringLiteral("UNITID"));
    fraUnit->SetParent(tabInformation);
    fraUnit->setGeometry(cbxDataType->x(), 100, 260, 24);
    lblUnit->setBuddy(fraUnit);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("UNITID"), fraUnit);
    lblItemList = new QLabel(
        ViText("By default, each new reading is a free text value, allowing any text to be "
               "entered.  To only allow specific values to be selected, enter each allowed value "
               "in the memo below, and the reading will present a drop-down list when used."),
        tabInformation);
    lblItemList->setWordWrap(true);
    lblItemList->setGeometry(12, 134, 490, 56);
    // A plain text box with no tie to the table: ShowItemList fills it from ITEMLISTVALUES, and
    // the handler below writes each change back.
    mmoItemList = new QPlainTextEdit(tabInformation);
    mmoItemList->setObjectName(QStringLiteral("mmoItemList"));
    mmoItemList->setGeometry(12, 194, 490, 230);
    connect(mmoItemList, &QPlainTextEdit::textChanged, this, [this] {
        Guarded([this] {
            // textChanged also fires when ShowItemList sets the text. Without the flag, merely
            // opening a record would put the row in edit state and mark it modified.
            if (FUpdAutoCalc || !tblMain->Active())
                return;
            // The field can be written only while the row is being edited or inserted, so a row
            // that is just being browsed is put in edit state first.
            if (!tblMain->Editing())
                tblMain->Edit();
            tblMain->FieldByName(ViItemListField)->SetAsString(mmoItemList->toPlainText());
            SetModified(true);
        });
    });

    // -- "Automatic Calculation"
    auto *AutoLayout = new QVBoxLayout(tabAutoCalc);
    chkAutoCalc = KelvaAddressBook::NewFlagCheck(
        tabAutoCalc, dsrMain, QStringLiteral("AUTOCALC"),
        ViText("This vital reading should automatically calculate based on other values "), 0,
        [this] { SetModified(true); });
    AutoLayout->addWidget(chkAutoCalc);
    barAutoCalc = new QToolBar(tabAutoCalc);
    barAutoCalc->setObjectName(QStringLiteral("barAutoCalc"));
    barAutoCalc->setToolButtonStyle(Qt::ToolButtonTextOnly);
    mnuAddVitalValue = new QMenu(this);
    mnuAddVitalValue->setObjectName(QStringLiteral("mnuAddVitalValue"));
    btnAddVitalValue = new QToolButton(barAutoCalc);
    btnAddVitalValue->setObjectName(QStringLiteral("btnAddVitalValue"));
    btnAddVitalValue->setText(ViText("Add Vital Value"));
    btnAddVitalValue->setMenu(mnuAddVitalValue);
    // A click opens the menu at once; the button has no action of its own.
    btnAddVitalValue->setPopupMode(QToolButton::InstantPopup);
    barAutoCalc->addWidget(btnAddVitalValue);
    itmCompile = barAutoCalc->addAction(ViText("Compile"));
    itmCompile->setObjectName(QStringLiteral("itmCompile"));
    connect(itmCompile, &QAction::triggered, this, [this] { Guarded([this] { CompileClick(); }); });
    AutoLayout->addWidget(barAutoCalc);
    fraScript = new TfraReadDefinitionScriptEditorFrame(this);
    fraScript->SetName(QStringLiteral("fraScript"));
    fraScript->SetParent(tabAutoCalc);
    // Only the modified state is set here. The formula itself stays in the frame until SaveChanges
    // converts it and writes it to the row.
    fraScript->OnModified = [this](TObject *) {
        if (!FUpdAutoCalc)
            SetModified(true);
    };
    AutoLayout->addWidget(fraScript, 1);
    // The formula before its messages.
    fraScript->splMain->setSizes({0, 240, 90});

    // The active vitals serve three purposes: the entries of the "Add Vital Value" menu, the data
    // types of the tokens, and the translation between names and IDs.
    tblActiveVitals = new TDAMemDataTable(this);
    tblActiveVitals->SetName(QStringLiteral("tblActiveVitals"));
    tblActiveVitals->SetRemoteDataAdapter(rdaMain);
    tblActiveVitals->SetLogicalName(QStringLiteral("ActiveVitalReadDefinitions"));
    tblActiveVitals->FieldDefs().Add(ViKeyField, TFieldType::ftString, 32).ProviderFlags |=
        ProviderFlag(TProviderFlag::pfInKey);
    tblActiveVitals->FieldDefs().Add(ViNameField, TFieldType::ftString, 100);
    tblActiveVitals->FieldDefs().Add(ViDataTypeField, TFieldType::ftString, 1);

    // The frame's engine follows the data type as soon as the field changes. A change reported
    // without a field is passed over; NewRecord and OpenDatasets call DataTypeChanged themselves
    // for that reason.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) {
        if (Field && Field->FieldName() == ViDataTypeField)
            DataTypeChanged();
    };
}

TfrmVitalItemEditor::~TfrmVitalItemEditor() {
    // The handler captures this editor and uses its members, so it is detached before they are
    // destroyed; a data change raised during the base class's teardown would otherwise reach them.
    dsrMain->OnDataChange = nullptr;
}

void TfrmVitalItemEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                 bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, ReadDefinitionRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmVitalItemEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    if (PKValue.isEmpty())
        return;
    TReadDefinitionSvcClient Client;
    // The message follows the service call, so if the call throws, no form is told of a deletion
    // that did not happen.
    Client.Svc()->DeleteReadDefinition(PKValue);
    ReadDefMessages::Send(ReadDefMessages::DefinitionDeleted, PKValue);
}

void TfrmVitalItemEditor::NewRecord() {
    // The base call comes first because the defaults below are written into the row it starts.
    TfrmKelvaRecordKindEditor::NewRecord();
    const TReadDefConsts &Consts = *ReadDefConsts();
    const auto Set = [this](const char *Field, const QString &Value) {
        tblMain->FieldByName(QLatin1String(Field))->SetAsString(Value);
    };
    Set("READDATATYPE", Consts.DataTypes.Numeric->ID);
    Set("READDEFINITIONTYPE", Consts.DefTypes.Vital->ID);
    Set("CRITERIASEX", Consts.CriteriaSex.All->ID);
    Set("READDEFINITIONINACTIVE", QStringLiteral("F"));
    Set("AUTOCALC", QStringLiteral("F"));
    Set("MAPVALUE", QString());
    tblMain->FieldByName(QStringLiteral("ORDERID"))->SetAsInteger(0);
    // The formula, pick list and check boxes are refreshed by hand after the defaults are in the
    // row; otherwise they could still show the record edited before.
    ShowFormula();
    ShowItemList();
    KelvaAddressBook::ShowFlagChecks(tabInformation);
    KelvaAddressBook::ShowFlagChecks(tabAutoCalc);
    DataTypeChanged();
}

void TfrmVitalItemEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // Read once, when the editor opens.
    if (!tblActiveVitals->Active()) {
        // The list must be loaded before ShowFormula runs further down: with tblActiveVitals
        // closed, ConvertScriptTokens finds no vital and the user would see IDs in place of names.
        tblActiveVitals->Open();
        QHash<QString, QString> Types;
        for (tblActiveVitals->First(); !tblActiveVitals->Eof(); tblActiveVitals->Next())
            Types.insert(tblActiveVitals->FieldByName(ViNameField)->AsString(),
                         tblActiveVitals->FieldByName(ViDataTypeField)->AsString());
        // The types are keyed by name, not by ID, because the frame compiles the formula in its
        // shown form.
        fraScript->SetTokenDataTypes(Types);
        RebuildAddVitalValueMenu();
    }
    ShowFormula();
    ShowItemList();
    KelvaAddressBook::ShowFlagChecks(tabInformation);
    KelvaAddressBook::ShowFlagChecks(tabAutoCalc);
    DataTypeChanged();
}

void TfrmVitalItemEditor::ShowFormula() {
    if (!tblMain->Active())
        return;
    const QString Stored = tblMain->FieldByName(ViScriptField)->AsString();
    // Raised while the script is set, so that the frame's OnModified does not count the loading of
    // a formula as a user's change.
    FUpdAutoCalc = true;
    try {
        fraScript->SetScript(ConvertScriptTokens(Stored, false).Text);
    } catch (...) {
        // The flag must come down on failure too; left up, it would make the editor ignore every
        // later change to the formula and the pick list.
        FUpdAutoCalc = false;
        throw;
    }
    FUpdAutoCalc = false;
}

void TfrmVitalItemEditor::ShowItemList() {
    if (!tblMain->Active())
        return;
    // The same flag as in ShowFormula, here holding back the memo's textChanged handler.
    FUpdAutoCalc = true;
    mmoItemList->setPlainText(tblMain->FieldByName(ViItemListField)->AsString());
    FUpdAutoCalc = false;
}

void TfrmVitalItemEditor::DataTypeChanged() {
    // The type of the definition is the type of the formula's result, so the engine needs the
    // current one before it compiles.
    if (tblMain->Active())
        fraScript->SetDataType(tblMain->FieldByName(ViDataTypeField)->AsString());
}

void TfrmVitalItemEditor::RebuildAddVitalValueMenu() {
    // Clearing deletes the actions the menu owns, including the two the members point to, so both
    // members are assigned anew right below.
    mnuAddVitalValue->clear();
    const TReadDefAutoCalcDefinitionIDs &Standard = ReadDefConsts()->AutoCalc.StandardDefIDs;
    itmSexOfPatient = mnuAddVitalValue->addAction(ViText("Sex of Patient"));
    itmSexOfPatient->setObjectName(QStringLiteral("itmSexOfPatient"));
    // The menu shows a translated text, but the token takes the constant's own Name, since that is
    // what ConvertScriptTokens compares with when saving.
    connect(itmSexOfPatient, &QAction::triggered, this,
            [this, Caption = Standard.Sex->Name] { Guarded([&] { InsertToken(Caption); }); });
    itmAgeOfPatient = mnuAddVitalValue->addAction(ViText("Age of Patient"));
    itmAgeOfPatient->setObjectName(QStringLiteral("itmAgeOfPatient"));
    connect(itmAgeOfPatient, &QAction::triggered, this,
            [this, Caption = Standard.Age->Name] { Guarded([&] { InsertToken(Caption); }); });
    mnuAddVitalValue->addSeparator();
    // Until the vitals are loaded, the menu offers just the two patient facts.
    if (!tblActiveVitals->Active())
        return;
    for (tblActiveVitals->First(); !tblActiveVitals->Eof(); tblActiveVitals->Next()) {
        const QString Name = tblActiveVitals->FieldByName(ViNameField)->AsString();
        QAction *Item = mnuAddVitalValue->addAction(Name);
        // The item remembers its definition, as the menu's vital items do.
        Item->setData(tblActiveVitals->FieldByName(ViKeyField)->AsString());
        connect(Item, &QAction::triggered, this,
                [this, Name] { Guarded([&] { InsertToken(Name); }); });
    }
}

void TfrmVitalItemEditor::InsertToken(const QString &Caption) {
    // The menu can still be opened on a read-only record; choosing an entry then changes nothing.
    if (ReadOnly())
        return;
    // A caption of Weight puts {Weight} at the caret. A selection is replaced by it.
    fraScript->mmoMain->textCursor().insertText(u'{' + Caption + u'}');
    fraScript->mmoMain->setFocus();
}

TVitalItemFormula TfrmVitalItemEditor::ConvertScriptTokens(const QString &Text,
                                                           bool ToStored) const {
    TVitalItemFormula Result;
    TStringList Tokens;
    // Tokens are collected first and translated one by one; the text itself is changed in a single
    // replacement at the end, so an inserted value is not looked up again as a token.
    FAutoCalcEng->TokenReplace->ExtractTokens(Text, &Tokens);
    const TReadDefAutoCalcDefinitionIDs &Standard = ReadDefConsts()->AutoCalc.StandardDefIDs;
    TStringList Pairs;
    for (int I = 0; I < Tokens.Count(); ++I) {
        const QString Token = Tokens.Names(I);
        QString Value;
        // The search moves the cursor of tblActiveVitals, even though this method is const, so it
        // must not be called from inside another loop over that table.
        if (tblActiveVitals->Active())
            for (tblActiveVitals->First(); !tblActiveVitals->Eof(); tblActiveVitals->Next()) {
                const QString ID = tblActiveVitals->FieldByName(ViKeyField)->AsString();
                const QString Name = tblActiveVitals->FieldByName(ViNameField)->AsString();
                // Saving matches names and yields IDs; showing matches IDs and yields names. The
                // comparison is exact, including case: {weight} does not match a vital named
                // Weight. The first matching row wins.
                if (Token == (ToStored ? Name : ID)) {
                    Value = ToStored ? ID : Name;
                    break;
                }
            }
        // The patient facts are tried only when no active vital matched, so a vital takes
        // precedence over a fact of the same name.
        if (Value.isEmpty())
            for (int S = 0; S < Standard.Count(); ++S) {
                const TZOLTConstItemStr *Item = Standard.Item(S);
                if (Token == (ToStored ? Item->Name : Item->ID)) {
                    Value = ToStored ? Item->ID : Item->Name;
                    break;
                }
            }
        // A token that names nothing stays as written: removing it would silently change what
        // the formula computes.
        if (Value.isEmpty())
            Result.Unresolved << u'{' + Token + u'}';
        else
            Pairs.Add(Token + u'=' + u'{' + Value + u'}');
    }
    // With an active vital Weight whose ID is W1, saving turns {Weight} * 2 into {W1} * 2, through
    // the pair Weight={W1}. The pair's value carries its own braces so that the result still holds
    // a token, which the next opening can translate back.
    Result.Text = FAutoCalcEng->TokenReplace->ReplaceTokens(Text, &Pairs);
    return Result;
}

void TfrmVitalItemEditor::CompileClick() {
    // Hands the engine the row's current data type before compiling, so the result is checked
    // against that type.
    DataTypeChanged();
    fraScript->Compile();
}

void TfrmVitalItemEditor::SaveChanges() {
    // The qualified call goes to TfrmKelvaEditorDA and passes over the direct base class. The row
    // is sent further down, by ApplyTableUpdates, once the formula is in it.
    TfrmKelvaEditorDA::SaveChanges();
    // The formula goes in its stored form with the row, in one apply: a failed save leaves the
    // stored formula as it was.
    const TVitalItemFormula Stored = ConvertScriptTokens(fraScript->GetScript(), true);
    // The script field is written on every save, even if only the name changed, so the row may
    // first have to be put in edit state.
    if (!tblMain->Editing())
        tblMain->Edit();
    tblMain->FieldByName(ViScriptField)->SetAsString(Stored.Text);
    ApplyTableUpdates();
    // Changes still in the delta mean the apply did not fully go through: no message is sent, no
    // warning appears, and FUnresolved keeps what the last completed save left there.
    if (tblMain->GetDelta()->Count() != 0)
        return;
    FUnresolved = Stored.Unresolved;
    // Sent before the warning below, since the row is saved whether or not some tokens could not
    // be resolved.
    ReadDefMessages::Send(ReadDefMessages::DefinitionSaved, PKValue());
    if (!FUnresolved.isEmpty())
        KelMsgBox(ViText("Vital Item"), sZOLTWarning(),
                  ViText("The formula names readings that are not active vitals: %1.  They were "
                         "kept as written; the reading is not calculated while they name no "
                         "active vital.")
                      .arg(FUnresolved.join(QStringLiteral(", "))),
                  QString(), QString(), TZOLTMessageBoxKind::fkWarning,
                  TZOLTMessageBoxButtons::fbOk, 0, 0, false);
}

void TfrmVitalItemEditor::NameEdited() {
    // A new record may be named freely, so the warning is meant for existing ones. It also needs
    // FBalloonFlag, which is set when the field gains focus.
    if (!FBalloonFlag || !tblMain->Active() || tblMain->State() == TDataSetState::dsInsert)
        return;
    // Lowered at the first keystroke, so the warning appears once per visit to the field and not
    // again with each further character.
    FBalloonFlag = false;
    FRenameWarned = true;
    BalloonAtControl(edtName, sZOLTWarning(),
                     ViText("The name should only be changed to correct a mistake during entry.  "
                            "DO NOT change the name to a new or different vital."),
                     TZOLTFormUserNotificationType::untWarning);
}

bool TfrmVitalItemEditor::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == edtName) {
        if (Event->type() == QEvent::FocusIn) {
            // Each entry into the field arms the warning again, even if it was shown on an earlier
            // visit.
            FBalloonFlag = true;
        } else if (Event->type() == QEvent::FocusOut) {
            FBalloonFlag = false;
            // The exchange reads and resets the flag in one step. Balloons are cleared only if the
            // rename warning was shown during this visit, so leaving an unedited name field does
            // not remove another message.
            if (std::exchange(FRenameWarned, false))
                ClearBalloons();
        }
    }
    // The events are only observed here; the base class decides whether they are consumed, so the
    // field keeps its normal focus handling.
    return TfrmKelvaRecordKindEditor::eventFilter(Watched, Event);
}

namespace {
// Constructed when the program loads, which ties the editor to the same data ID that
// ReadDefinitionRecordKind uses; the two must stay the same for a record of this kind to find its
// editor.
const TZOLTEditorRegistrar VitalItemEditorRegistrar(QLatin1String(ReadDefDataIDs::ReadDefinitions),
                                                    EditorClassOf<TfrmVitalItemEditor>());
} // namespace
