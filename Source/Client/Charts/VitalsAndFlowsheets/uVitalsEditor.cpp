/*
 * Edits one set of vital readings: a group record in cdsMain and its value rows in cdsValues,
 * shown as one inspector row per reading. Opening a set reads the values, the units' scripts and
 * the patient's data first, then builds the items and rows from them. An edited row is parsed,
 * kept in its item, written to cdsValues and shown again, after which the calculated readings are
 * worked out anew. Nothing reaches the database until SaveChanges applies both datasets in one
 * transaction. The free functions at the end open editors and delete a whole set.
 */
#include "uVitalsEditor.h"

#include "uReadDefinitionIncludeShared.h"
#include "uVitalSvcClient.h"

#include "uUnitScriptEngine.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDataList.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTUIHelper.h"

#include "KelDBDatePicker.h"
#include "ZOLTDBTimeEdit.h"

#include "KVSvrCharts_Intf.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include <QCoreApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmVitalsEditor, TfrmZOLTEditor)

namespace {

QString VseText(const char *Source) {
    return QCoreApplication::translate("uVitalsEditor", Source);
}

using uReadDefinitionIncludeShared::ReadDefConsts;

const QString VseKeyField = QStringLiteral("READGROUPID");
const QString VseValueIDField = QStringLiteral("ReadValueID");
const QString VseDefinitionIDField = QStringLiteral("ReadDefinitionID");
const QString VseValueField = QStringLiteral("ReadValue");
const QString VseNumberField = QStringLiteral("READVALUENUM");
// The stored text's width.
constexpr int VseValueSize = 30;

// The value rows of a set; their definitions' columns are read apart, so that the rows are
// those of one table, written back by their key alone.
const char VseValuesSql[] =
    "SELECT ReadValueID, ReadGroupID, ReadDefinitionID, ReadValue, READVALUENUM, OrderID\n"
    "FROM CHREADVL\n"
    "WHERE ReadGroupID = :ReadGroupID\n"
    "ORDER BY OrderID";

// Null when there are no globals or nobody is logged in, so callers test the result before using
// it.
TZOLTLogin *VseLogin() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->Login.get() : nullptr;
}

QString VseTimeFormat() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->FormatSettings ? Globals->FormatSettings->TimeFormat
                                              : QStringLiteral("hh:mm AM/PM");
}

// Whole years from the birth date to today; 0 without one.
int VseAge(TDateTime BirthDate) {
    // A zero date stands for no birth date here, and is answered before it could be turned into a
    // real calendar day.
    if (BirthDate.Value() == 0)
        return 0;
    const QDate Born = DateTimeToQDate(BirthDate);
    const QDate Today = QDate::currentDate();
    int Years = Today.year() - Born.year();
    // The difference in years is one too many until the birthday comes round. Born 15 June 2000
    // and seen on 14 June 2020, the patient is 20 - 1 = 19; a day later the test fails and 20
    // stands.
    if (Today.month() < Born.month() || (Today.month() == Born.month() && Today.day() < Born.day()))
        --Years;
    // A birth date in the future would give a negative age, which is raised to 0.
    return std::max(Years, 0);
}

// Unassigned, null and empty text all count as no value. Text made of spaces does not, so callers
// that take typed text trim it first.
bool VseIsBlank(const Variant &Value) {
    return VarIsClear(Value) || VarIsNull(Value) || (VarIsStr(Value) && Value.AsString().isEmpty());
}

// The number a value stands for, when it is one.
bool VseNumber(const Variant &Value, double &Number) {
    // Numbers are taken as they are; text is trimmed and must parse as a whole, so " 72 " gives 72
    // while "120/80" is refused.
    if (VarIsNumeric(Value)) {
        Number = Value.AsDouble();
        return true;
    }
    return VarIsStr(Value) && TryStrToFloat(Value.AsString().trimmed(), Number);
}

// Answers empty text for a column the dataset lacks, where FieldByName would raise an exception.
QString VseFieldText(TDataSet &Data, const char *Name) {
    TField *Field = Data.FindField(QLatin1String(Name));
    return Field ? Field->AsString() : QString();
}

} // namespace

// -- the reading with its row

TVitalItemWithRow::TVitalItemWithRow(TfrmVitalsEditor *Editor)
    : FEditor(Editor) {}

TVitalItemWithRow::~TVitalItemWithRow() = default;

// Keeps the value first and then tells the editor, which acts on it just while calculated readings
// are being worked out. The editor's own writes go through SetValueQuietly, so they do not come
// back as new edits.
void TVitalItemWithRow::SetReadValue(const Variant &Value) {
    TVitalItem::SetReadValue(Value);
    if (FEditor)
        FEditor->ShowCalculatedValue(*this, Value);
}

// -- the editor

TfrmVitalsEditor::TfrmVitalsEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner)
    , FItems(std::make_unique<TVitalItemList>())
    , FParseCache(std::make_unique<TUnitParseCache>())
    , FFormatCache(std::make_unique<TUnitFormatCache>())
    , FPatientInfo(std::make_unique<TReadDefinitionScriptEnginePatientInfo>()) {
    TableName = QLatin1String(ReadDefTables::Groups);
    SetKeyField(VseKeyField);
    // The key is declared as text because new records get string IDs made on the client, before
    // anything is written to the server.
    cdsMain->FieldDefs().Add(VseKeyField, TFieldType::ftString, 32);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSave,
                              TZOLTEditorButton::oebCancel, TZOLTEditorButton::oebClose,
                              TZOLTEditorButton::oebHelp}));
    SetClientWidth(440);
    SetClientHeight(420);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *When = new QHBoxLayout;
    auto *lblDate = new QLabel(VseText("Record Date"), Client);
    dtpRecordDate = new TKelDBDatePicker(this);
    dtpRecordDate->setObjectName(QStringLiteral("dtpRecordDate"));
    dtpRecordDate->setParent(Client);
    dtpRecordDate->SetDataSource(dsrMain);
    dtpRecordDate->SetDataField(QStringLiteral("READGROUPDATE"));
    dtpRecordDate->SetAbleToClear(false);
    lblDate->setBuddy(dtpRecordDate);
    auto *lblTime = new QLabel(VseText("Record Time"), Client);
    edtRecordTime = new TZOLTDBTimeEdit(this);
    edtRecordTime->setObjectName(QStringLiteral("edtRecordTime"));
    edtRecordTime->setParent(Client);
    edtRecordTime->SetDataSource(dsrMain);
    edtRecordTime->SetDataField(QStringLiteral("READGROUPTIME"));
    edtRecordTime->setFixedWidth(90);
    lblTime->setBuddy(edtRecordTime);
    When->addWidget(lblDate);
    When->addWidget(dtpRecordDate);
    When->addSpacing(12);
    When->addWidget(lblTime);
    When->addWidget(edtRecordTime);
    When->addStretch(1);
    Layout->addLayout(When);

    insVitals = new TInspector(this);
    insVitals->setObjectName(QStringLiteral("insVitals"));
    insVitals->setParent(Client);
    insVitals->SetDividerPos(144);
    // Every edit goes through RowEdited, which finds the reading by the row's pointer.
    insVitals->OnEdited = [this](TObject *, TInspectorRow *Row) { RowEdited(Row); };
    // A calculated reading's caption is grey: the row is not typed into.
    insVitals->OnDrawCell = [this](TInspectorRow *Row, int Column, TInspectorCellStyle &Style) {
        const TVitalItemWithRow *Item = ItemOfRow(Row);
        if (Column == 0 && Item && Item->AutoCalc())
            Style.TextColor = clGray;
    };
    Layout->addWidget(insVitals, 1);

    cdsValues = ZOLTAdminNewClientData(this, QStringLiteral("cdsValues"),
                                       QLatin1String(VseValuesSql), {VseValueIDField});
    // The query behind the provider is kept so that OpenValues can set its parameter. The static
    // cast rests on ZOLTAdminNewClientData having built the provider on a TZOLTAbstractQuery; a
    // change there has to be matched here.
    qryValues = static_cast<TZOLTAbstractQuery *>(cdsValues->Provider()->DataSet());
    dsrValues = new TDataSource(this);
    dsrValues->SetDataSet(cdsValues);
    // State changes of the value rows go to the same handler as those of the main record, so that
    // editing a reading counts as editing the form even when the group record itself is untouched.
    dsrValues->OnStateChange = [this](TObject *Sender) { dsrMainStateChange(Sender); };
}

TfrmVitalsEditor::~TfrmVitalsEditor() {
    // Both handlers capture this editor. They are dropped before the members go, so that the
    // inspector cannot call into a half-destroyed object while it is being torn down.
    insVitals->OnEdited = nullptr;
    insVitals->OnDrawCell = nullptr;
    FRowItems.clear();
    // The rows go with the inspector; the items must not reach them any more.
    FItems->Clear();
}

// The patient and the vital group are stored before the base class's Add, because NewRecord reads
// both to fill the new record.
bool TfrmVitalsEditor::Add(const PatientPassRec &Patient, const QString &VitalGroupID,
                           QWidget *ParentForm) {
    FPatient = Patient;
    FVitalGroupID = VitalGroupID;
    return TfrmZOLTEditor::Add(ParentForm);
}

// The base class answers first; the kinds tested here then replace its text and the rest keep what
// it gave.
void TfrmVitalsEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = QLatin1String(VitalsDataIDs::VitalReadings);
    else if (Kind == 3)
        Text = VseText("Vitals");
    else if (Kind == 4)
        Text = VseText("vitals");
}

// Fills the new group record from what Add was given. FAdding stays set until a save succeeds;
// until then it lets LoadVitalItems copy previous values and makes the log entry one for an added
// set.
void TfrmVitalsEditor::NewRecord() {
    FAdding = true;
    TfrmZOLTEditor::NewRecord();
    const auto Field = [this](const char *Name) {
        return cdsMain->FieldByName(QLatin1String(Name));
    };
    Field("DETAILID")->SetAsString(FVitalGroupID);
    Field("PATIENTID")->SetAsInteger(FPatient.PatientID);
    Field("READGROUPDATE")->SetAsDateTime(Date());
    Field("READGROUPTIME")->SetAsDateTime(Now());
    Field("READGROUPTYPE")->SetAsString(ReadDefConsts()->DefTypes.Vital->ID);
    // Without a login the user column is left as the base class's NewRecord made it.
    if (TZOLTLogin *Login = VseLogin())
        Field("USERID")->SetAsInteger(Login->UserID);
}

// Builds the form's contents once the main record is open. The order matters: the group ID decides
// which units and definitions are read, the value rows must be open before the items look for
// theirs, and the patient's sex must be known before Applies filters the definitions.
void TfrmVitalsEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    if (auto *Time =
            dynamic_cast<TDateTimeField *>(cdsMain->FieldByName(QStringLiteral("READGROUPTIME"))))
        Time->SetDisplayFormat(VseTimeFormat());
    if (!FAdding) {
        // An existing set names its own group, so EditVitals needs no group ID. The patient ID is
        // taken from the record just when the caller gave none, and PreviousValue depends on it.
        FVitalGroupID = cdsMain->FieldByName(QStringLiteral("DETAILID"))->AsString();
        if (FPatient.PatientID <= 0)
            FPatient.PatientID = cdsMain->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
    }
    OpenValues();
    LoadUnitInfo();
    // Codes other than M and F become empty, which Applies takes as a sex that is not known.
    FPatientInfo->Sex = FPatient.Sex == QLatin1String("M") || FPatient.Sex == QLatin1String("F")
                            ? FPatient.Sex
                            : QString();
    FPatientInfo->Age = VseAge(FPatient.BirthDate);
    FPatientInfo->BirthDate = FPatient.BirthDate;
    LoadVitalItems();
}

// Closed first because a new parameter value takes effect at the next Open. For a set being added
// no rows exist under its key yet, so the dataset opens empty.
void TfrmVitalsEditor::OpenValues() {
    cdsValues->Close();
    qryValues->ParamByName(QStringLiteral("ReadGroupID"))->SetAsString(PKValue());
    cdsValues->Open();
}

// Collects the parse and format scripts by unit ID, so that rows can be parsed and shown without
// further queries. A unit that is not in the map has no script to run, and UnitOf answers null for
// it.
void TfrmVitalsEditor::LoadUnitInfo() {
    FUnits.clear();
    const auto Read = [this](const char *Sql, const QString &Param, const QString &Value,
                             bool ScriptsOnly) {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QLatin1String(Sql));
        Query.ParamByName(Param)->SetAsString(Value);
        Query.Open();
        for (; !Query.Eof(); Query.Next()) {
            const QString ID = VseFieldText(Query, "UNITID");
            TUnitInfo Info{VseFieldText(Query, "PARSESCRIPT"), VseFieldText(Query, "FORMATSCRIPT")};
            // The first entry for a unit wins, so a unit found by both queries is kept once. With
            // ScriptsOnly, units without either script are left out, since looking them up would
            // change nothing.
            if (ID.isEmpty() || FUnits.contains(ID) ||
                (ScriptsOnly && Info.ParseScript.isEmpty() && Info.FormatScript.isEmpty()))
                continue;
            FUnits.insert(ID, Info);
        }
        Query.Close();
    };
    Read("SELECT DISTINCT UNITS.UNITID, UNITS.PARSESCRIPT, UNITS.FORMATSCRIPT FROM CHVTLINK\n"
         "INNER JOIN CHREADDF ON CHREADDF.READDEFINITIONID = CHVTLINK.READDEFINITIONID\n"
         "INNER JOIN UNITS ON UNITS.UNITID = CHREADDF.UNITID\n"
         "WHERE CHVTLINK.VITALGROUPID = :VitalGroupID",
         QStringLiteral("VitalGroupID"), FVitalGroupID, true);
    // The second read covers units of values already in the set whose definitions are no longer
    // linked to the group. Without it those readings would be shown without their unit's format.
    Read("SELECT DISTINCT UNITS.UNITID, UNITS.PARSESCRIPT, UNITS.FORMATSCRIPT FROM CHREADVL\n"
         "INNER JOIN CHREADDF ON CHREADDF.READDEFINITIONID = CHREADVL.READDEFINITIONID\n"
         "INNER JOIN UNITS ON UNITS.UNITID = CHREADDF.UNITID\n"
         "WHERE CHREADVL.READGROUPID = :ReadGroupID",
         QStringLiteral("ReadGroupID"), PKValue(), false);
}

// Decides whether a reading is offered for this patient. With a patient of sex F, a criterion of
// F, an empty one or the one for all passes, and M does not. An inactive definition is refused
// whatever its criterion.
bool TfrmVitalsEditor::Applies(const QString &CriteriaSex, bool Inactive) const {
    if (Inactive)
        return false;
    const TReadDefCriteriaSex &Sexes = ReadDefConsts()->CriteriaSex;
    const QString Sex = FPatientInfo->Sex;
    // A patient whose sex is not known sees the readings of either sex.
    if (CriteriaSex.isEmpty() || CriteriaSex == Sexes.All->ID || Sex.isEmpty())
        return true;
    return CriteriaSex == Sex;
}

// Builds an item and hands it to FItems, which owns it. The returned pointer stays good until the
// list is cleared, which is why the row map is emptied before the list wherever both are reset.
TVitalItemWithRow *TfrmVitalsEditor::NewItem(const QString &ReadDefinitionID,
                                             const QString &ReadName, int OrderID,
                                             const QString &DataType, bool AutoCalc,
                                             const QString &Script, const QString &UnitID,
                                             const QString &ItemListValues) {
    auto Item = std::make_unique<TVitalItemWithRow>(this);
    Item->ReadDefinitionID = ReadDefinitionID;
    Item->ReadName = ReadName;
    Item->OrderID = OrderID;
    Item->DataType = DataType;
    Item->UnitID = UnitID;
    Item->ItemListValues.SetText(ItemListValues);
    // Blank choices are removed from the end backwards, because each Delete shifts the later
    // entries down and a forward loop would step over one. If none remain, AddRow sees a count of
    // 0 and makes no pick list.
    for (int I = Item->ItemListValues.Count() - 1; I >= 0; --I)
        if (Item->ItemListValues[I].trimmed().isEmpty())
            Item->ItemListValues.Delete(I);
    Item->SetAutoCalc(AutoCalc);
    if (AutoCalc) {
        Item->AutoCalcScriptType = ReadDefConsts()->AutoCalc.ScriptTypes.Simple->ID;
        Item->SetAutoCalcScript(Script);
    }
    TVitalItemWithRow *Result = Item.get();
    // The raw pointer was taken beforehand because the move leaves Item empty.
    FItems->Add(std::move(Item));
    return Result;
}

// Rebuilds all items and rows in two passes: first the active definitions of the group in their
// link order, then stored values that the first pass did not claim. Found holds the IDs of value
// rows already shown, so that no stored row appears twice.
void TfrmVitalsEditor::LoadVitalItems() {
    // The map goes first, then the rows, then the items, so that neither the map nor a row is left
    // pointing at an item that has been destroyed.
    FRowItems.clear();
    insVitals->ClearRows();
    FItems->Clear();
    const QString True = QStringLiteral("T");
    QSet<QString> Found;

    TZOLTAbstractQuery Definitions;
    Definitions.SQL()->SetText(QStringLiteral(
        "SELECT CHREADDF.READDEFINITIONID, CHREADDF.READNAME, CHREADDF.READDATATYPE, "
        "CHREADDF.READDEFINITIONTYPE, CHREADDF.CRITERIASEX, CHREADDF.READDEFINITIONINACTIVE, "
        "CHREADDF.AutoCalcScript, CHREADDF.UnitID, CHREADDF.ItemListValues, CHREADDF.AutoCalc, "
        "CHVTLINK.ORDERID, CHVTLINK.COPYPREVIOUSVALUE\n"
        "FROM CHVTLINK\n"
        "INNER JOIN CHREADDF ON CHREADDF.READDEFINITIONID = CHVTLINK.READDEFINITIONID\n"
        "WHERE CHVTLINK.VITALGROUPID = :VitalGroupID AND CHReadDF.ReadDefinitionInactive = 'F'\n"
        "ORDER BY CHVTLINK.ORDERID"));
    Definitions.ParamByName(QStringLiteral("VitalGroupID"))->SetAsString(FVitalGroupID);
    Definitions.Open();
    for (; !Definitions.Eof(); Definitions.Next()) {
        if (!Applies(VseFieldText(Definitions, "CRITERIASEX"),
                     VseFieldText(Definitions, "READDEFINITIONINACTIVE") == True))
            continue;
        const QString ID = VseFieldText(Definitions, "READDEFINITIONID");
        TVitalItemWithRow *Item = NewItem(
            ID, VseFieldText(Definitions, "READNAME"),
            Definitions.FieldByName(QStringLiteral("ORDERID"))->AsInteger(),
            VseFieldText(Definitions, "READDATATYPE"),
            VseFieldText(Definitions, "AutoCalc") == True,
            VseFieldText(Definitions, "AutoCalcScript"), VseFieldText(Definitions, "UnitID"),
            VseFieldText(Definitions, "ItemListValues"));
        // A new set can start from the patient's last value. The copy is written to cdsValues as
        // well, not just shown, so it is saved with the set even if the user never touches the
        // row.
        if (FAdding && VseFieldText(Definitions, "COPYPREVIOUSVALUE") == True) {
            const QString Previous = PreviousValue(ID);
            if (!Previous.isEmpty()) {
                SetValueQuietly(*Item, ValueOfText(*Item, Previous));
                StoreReadValue(*Item, Previous);
            }
        }
        // This also finds a row that the copy above has just added. With a previous value of "72",
        // StoreReadValue appends the row, Locate lands on it, and its ID goes into Found like that
        // of a row read from the database.
        if (cdsValues->Locate(VseDefinitionIDField, Variant(ID))) {
            const QString ValueID = cdsValues->FieldByName(VseValueIDField)->AsString();
            // Locate stops at the first row of a definition. Should a set hold two rows for the
            // same one, the second is not claimed here and is picked up by the second pass.
            if (!Found.contains(ValueID)) {
                Item->ReadValueID = ValueID;
                SetValueQuietly(
                    *Item, ValueOfText(*Item, cdsValues->FieldByName(VseValueField)->AsString()));
                Found.insert(ValueID);
            }
        }
        // The row is made after the value is set, since AddRow shows the value the item holds at
        // that moment.
        AddRow(*Item);
    }
    Definitions.Close();

    // Values whose definition left the group or was retired keep their rows, after the others.
    TZOLTAbstractQuery Strays;
    Strays.SQL()->SetText(QStringLiteral(
        "SELECT CHREADVL.ReadValueID, CHREADVL.ReadDefinitionID, CHREADVL.ReadValue, "
        "CHREADVL.OrderID, CHREADDF.ReadName, CHREADDF.ReadDataType, CHREADDF.CriteriaSex, "
        "CHREADDF.AutoCalc, CHREADDF.AutoCalcScript, CHREADDF.UnitID, CHREADDF.ITEMLISTVALUES\n"
        "FROM CHREADVL\n"
        "INNER JOIN CHREADDF ON CHREADDF.ReadDefinitionID = CHREADVL.ReadDefinitionID\n"
        "WHERE CHREADVL.ReadGroupID = :ReadGroupID\n"
        "ORDER BY CHREADVL.OrderID"));
    Strays.ParamByName(QStringLiteral("ReadGroupID"))->SetAsString(PKValue());
    Strays.Open();
    for (; !Strays.Eof(); Strays.Next()) {
        const QString ValueID = VseFieldText(Strays, "ReadValueID");
        // The sex criterion still holds for these readings, but the inactive flag is passed as
        // false on purpose: a retired definition must not hide a value that was recorded.
        if (Found.contains(ValueID) || !Applies(VseFieldText(Strays, "CriteriaSex"), false))
            continue;
        TVitalItemWithRow *Item =
            NewItem(VseFieldText(Strays, "ReadDefinitionID"), VseFieldText(Strays, "ReadName"),
                    Strays.FieldByName(QStringLiteral("OrderID"))->AsInteger(),
                    VseFieldText(Strays, "ReadDataType"), VseFieldText(Strays, "AutoCalc") == True,
                    VseFieldText(Strays, "AutoCalcScript"), VseFieldText(Strays, "UnitID"),
                    VseFieldText(Strays, "ITEMLISTVALUES"));
        Item->ReadValueID = ValueID;
        SetValueQuietly(*Item, ValueOfText(*Item, VseFieldText(Strays, "ReadValue")));
        Found.insert(ValueID);
        AddRow(*Item);
    }
    Strays.Close();
    // Locate has moved the cursor about, so it is put back at the start.
    cdsValues->First();
}

// The newest stored text for this reading over all of the patient's sets, or empty when there is
// none. The sort puts the latest date and time first, so one row is enough. The stored text is
// returned, not the shown one, so that it can be stored again unchanged.
QString TfrmVitalsEditor::PreviousValue(const QString &ReadDefinitionID) const {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "SELECT CHREADVL.ReadValue FROM CHREADVL\n"
        "INNER JOIN CHREADGP ON CHREADGP.ReadGroupID = CHREADVL.ReadGroupID\n"
        "WHERE CHREADGP.PatientID = :PatientID AND CHREADVL.ReadDefinitionID = :ReadDefinitionID\n"
        "ORDER BY CHREADGP.ReadGroupDate DESC, CHREADGP.ReadGroupTime DESC"));
    Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatient.PatientID);
    Query.ParamByName(QStringLiteral("ReadDefinitionID"))->SetAsString(ReadDefinitionID);
    Query.Open();
    const QString Result = Query.Eof() ? QString() : VseFieldText(Query, "ReadValue");
    Query.Close();
    return Result;
}

// Picks the kind of row by testing in order, so a numeric reading gets the calculator row even if
// it has a list of choices. A calculated reading that is not a date falls through to the plain
// text row. The length limit equals the width StoreReadValue cuts to, so typed text is not
// shortened unseen.
void TfrmVitalsEditor::AddRow(TVitalItemWithRow &Item) {
    const TReadDefDataTypes &Types = ReadDefConsts()->DataTypes;
    TInspectorRow *Row = nullptr;
    if (Item.DataType == Types.Numeric->ID && !Item.AutoCalc()) {
        auto *Calc = insVitals->AddRow<TInspectorCalcRow>();
        Calc->SetMaxLength(VseValueSize);
        Row = Calc;
    } else if (Item.DataType == Types.Date->ID) {
        Row = insVitals->AddRow<TInspectorDateRow>();
    } else if (Item.ItemListValues.Count() > 0 && !Item.AutoCalc()) {
        auto *Pick = insVitals->AddRow<TInspectorPickRow>();
        Pick->SetItems(Item.ItemListValues.ToStringList());
        Pick->SetMaxLength(VseValueSize);
        Row = Pick;
    } else {
        auto *Text = insVitals->AddRow<TInspectorTextRow>();
        Text->SetMaxLength(VseValueSize);
        Row = Text;
    }
    // The counter is not reset when the rows are rebuilt, so a name is not used twice within one
    // editor.
    Row->SetName(QStringLiteral("rowVital%1").arg(++FCompNum));
    Row->SetCaption(Item.ReadName);
    if (Item.AutoCalc()) {
        Row->SetReadOnly(true);
    }
    // Item and row now point at each other, one through Row and the other through the map. Both
    // links are needed: edits start from the row, calculated values from the item.
    Item.Row = Row;
    FRowItems.insert(Row, &Item);
    // The shown text is also remembered in the item, which is what RowEdited falls back on when it
    // cannot parse an entry.
    if (!VseIsBlank(Item.ReadValue()))
        Show(Item, ShownValue(Item, Item.ReadValue()));
}

// Null for a row that has no reading, which callers test for.
TVitalItemWithRow *TfrmVitalsEditor::ItemOfRow(const TInspectorRow *Row) const {
    return FRowItems.value(Row, nullptr);
}

// Null when the reading is not in the set, or when its item has no row yet.
TInspectorRow *TfrmVitalsEditor::RowOf(const QString &ReadDefinitionID) const {
    TVitalItem *Item = FItems->FindByReadDefinitionID(ReadDefinitionID);
    auto *WithRow = dynamic_cast<TVitalItemWithRow *>(Item);
    return WithRow ? WithRow->Row : nullptr;
}

// The pointer leads into FUnits and is good until LoadUnitInfo fills that map again, so it should
// not be kept beyond the current call.
const TfrmVitalsEditor::TUnitInfo *TfrmVitalsEditor::UnitOf(const TVitalItem &Item) const {
    if (Item.UnitID.isEmpty())
        return nullptr;
    const auto Found = FUnits.constFind(Item.UnitID);
    return Found == FUnits.constEnd() ? nullptr : &*Found;
}

// The text a row shows for a value: the unit's format script applied to a number, or the plain
// value when there is no unit, no script, no number or no result. A blank value gives empty text.
QString TfrmVitalsEditor::ShownValue(const TVitalItem &Item, const Variant &Value) const {
    const TUnitInfo *Unit = UnitOf(Item);
    double Number = 0;
    if (Unit && !Unit->FormatScript.isEmpty() && VseNumber(Value, Number)) {
        QString Text;
        try {
            if (FFormatCache->Format(Item.UnitID, Number, Text, Unit->FormatScript))
                return Text;
        } catch (const Exception &) {
            // A format script that fails shows the value as it is.
        }
    }
    return VseIsBlank(Value) ? QString() : VarToStr(Value);
}

// Turns stored or typed text into the value the calculations see. For a numeric reading "72"
// becomes the number 72, while text that is not a number is kept as text, so it can still be
// shown. Empty text gives an unassigned value.
Variant TfrmVitalsEditor::ValueOfText(const TVitalItem &Item, const QString &Text) const {
    if (Text.isEmpty())
        return Variant();
    double Number = 0;
    if (Item.DataType == ReadDefConsts()->DataTypes.Numeric->ID &&
        TryStrToFloat(Text.trimmed(), Number))
        return Variant(Number);
    return Variant(Text);
}

void TfrmVitalsEditor::SetValueQuietly(TVitalItem &Item, const Variant &Value) {
    // The former flag comes back at the end of the scope, even if setting the value throws. While
    // it is set, ShowCalculatedValue returns at once; without it, a value written by RowEdited
    // during a calculation pass would call RowEdited again without end.
    const QScopedValueRollback<bool> Quiet(FQuietValue, true);
    Item.SetReadValue(Value);
}

// The text is remembered even when the item has no row.
void TfrmVitalsEditor::Show(TVitalItemWithRow &Item, const QString &Text) {
    Item.ShownText = Text;
    if (Item.Row)
        Item.Row->SetText(Text);
}

// Works with three forms of one entry: Stored is the text for the database, Shown the text for the
// row, and Value what the calculations use. If a parse script reads the entry as 37.5, Stored is
// "37.5", Value is the number, and Shown is the format script's text for it. Calculated results
// come through here too, by way of ShowCalculatedValue.
void TfrmVitalsEditor::RowEdited(TInspectorRow *Row) {
    TVitalItemWithRow *Item = ItemOfRow(Row);
    if (!Item)
        return;
    const QString Typed = Row->Text().trimmed();
    QString Stored;
    QString Shown;
    Variant Value;
    const TUnitInfo *Unit = UnitOf(*Item);
    if (Typed.isEmpty()) {
        // Stored, shown and the value all empty.
    } else if (Item->DataType != ReadDefConsts()->DataTypes.Numeric->ID || !Unit ||
               Unit->ParseScript.isEmpty()) {
        // Without a parse script to run, the entry is stored and shown as typed, after trimming.
        Stored = Shown = Typed;
        Value = ValueOfText(*Item, Typed);
    } else {
        double Number = 0;
        bool Parsed = false;
        try {
            Parsed = FParseCache->Parse(Item->UnitID, Typed, Number, Unit->ParseScript);
        } catch (const Exception &) {
            // A script that throws is treated like one that does not understand the text.
            Parsed = false;
        }
        if (!Parsed) {
            // What the unit does not understand loses nothing stored: the row shows what it
            // did, and the user is told.
            Row->SetText(Item->ShownText);
            // During a calculation pass the text did not come from the user, so no balloon appears
            // for it.
            if (!FUpdAutoCalcs) {
                const QRect Cell = insVitals->RowRect(Row, 1);
                // The cell's corner is turned into screen coordinates, because the balloon belongs
                // to no place within the inspector.
                BalloonAtRect(
                    QRect(insVitals->viewport()->mapToGlobal(Cell.topLeft()), Cell.size()),
                    VseText("Value Not Understood"),
                    VseText("\"%1\" could not be read as a value of %2.  The value was "
                            "left as it was.")
                        .arg(Typed, Item->ReadName),
                    TZOLTFormUserNotificationType::untWarning);
            }
            return;
        }
        Value = Variant(Number);
        // The parsed number is stored, not the typed text, so that a later load reads it as a
        // number again and formats it with the same script.
        Stored = FloatToStr(Number);
        // The typed text stays on show if there is no format script, or if it fails.
        Shown = Typed;
        if (!Unit->FormatScript.isEmpty()) {
            QString Formatted;
            try {
                if (FFormatCache->Format(Item->UnitID, Number, Formatted, Unit->FormatScript))
                    Shown = Formatted;
            } catch (const Exception &) {
            }
        }
    }
    // The value is set before the calculations run, as they read it from the item. The last call
    // returns at once when this edit is itself part of a calculation pass, since the flag is
    // already set.
    SetValueQuietly(*Item, Value);
    StoreReadValue(*Item, Stored);
    Show(*Item, Shown);
    UpdateAutoCalcs(Item);
}

// Writes a reading to cdsValues, where it waits for SaveChanges. A definition with a row has it
// updated, or deleted when the text is empty; one without a row gets a new one, unless there is
// nothing to store.
void TfrmVitalsEditor::StoreReadValue(TVitalItem &Item, const QString &Text) {
    const QString Stored = Text.left(VseValueSize);
    // Fills the number column beside the text. "98.6" is stored as text and as the amount 98.6;
    // "120/80" is no amount, so the column is cleared rather than left with the number of an
    // earlier entry.
    const auto Number = [&Stored](TField *Field) {
        Currency Amount;
        if (TryStrToCurr(Stored.trimmed(), Amount))
            Field->SetAsCurrency(Amount);
        else
            Field->Clear();
    };
    // Posts an edit still open, so that the search starts from a settled dataset.
    cdsValues->CheckBrowseMode();
    if (cdsValues->Locate(VseDefinitionIDField, Variant(Item.ReadDefinitionID))) {
        if (Stored.isEmpty()) {
            cdsValues->Delete();
            // The ID goes with the deleted row; a value entered later gets a new one below.
            Item.ReadValueID.clear();
        } else {
            cdsValues->Edit();
            cdsValues->FieldByName(VseValueField)->SetAsString(Stored);
            Number(cdsValues->FieldByName(VseNumberField));
            cdsValues->Post();
        }
        return;
    }
    if (Stored.isEmpty())
        return;
    // The key is made here because rows are written back by it alone, and the item needs it before
    // the save.
    Item.ReadValueID = ZOLTEditorNewStringID();
    cdsValues->Append();
    cdsValues->FieldByName(VseValueIDField)->SetAsString(Item.ReadValueID);
    cdsValues->FieldByName(VseDefinitionIDField)->SetAsString(Item.ReadDefinitionID);
    cdsValues->FieldByName(VseValueField)->SetAsString(Stored);
    Number(cdsValues->FieldByName(VseNumberField));
    cdsValues->FieldByName(QStringLiteral("ReadGroupID"))->SetAsString(PKValue());
    cdsValues->FieldByName(QStringLiteral("OrderID"))->SetAsInteger(Item.OrderID);
    cdsValues->Post();
}

// Works out the calculated readings after an edit. Each result is set on its item, which sends it
// through ShowCalculatedValue and RowEdited to be parsed, stored and shown. That path ends in a
// call to this method, which the flag turns away, so one edit leads to one pass over the items.
void TfrmVitalsEditor::UpdateAutoCalcs(TVitalItem *Changed) {
    if (FUpdAutoCalcs)
        return;
    const QScopedValueRollback<bool> Pass(FUpdAutoCalcs, true);
    // Clears the marks of the last pass; otherwise readings worked out then would be skipped now.
    FItems->ResetCalculated();
    for (const auto &Owned : *FItems) {
        TVitalItem *Item = Owned.get();
        // The reading just edited is left alone, so that the pass does not overwrite what was
        // entered, and items already marked in this pass are not worked out twice.
        if (!Item->AutoCalc() || Item == Changed || Item->Calculated)
            continue;
        const Variant Result = Item->AutoCalcEng()->AutoCalc(*FItems, *FPatientInfo);
        Item->Calculated = true;
        // This is the call that reaches the row. FQuietValue is not set here, in contrast to the
        // writes made by SetValueQuietly.
        Item->SetReadValue(Result);
        auto *WithRow = dynamic_cast<TVitalItemWithRow *>(Item);
        const TUnitInfo *Unit = UnitOf(*Item);
        double Number = 0;
        // RowEdited applies the format script just for units that also have a parse script. With a
        // format script alone it shows the plain number, so the formatted text is put in its place
        // here.
        if (WithRow && !VseIsBlank(Item->ReadValue()) && Unit && !Unit->FormatScript.isEmpty() &&
            VseNumber(Item->ReadValue(), Number)) {
            QString Formatted;
            try {
                if (FFormatCache->Format(Item->UnitID, Number, Formatted, Unit->FormatScript))
                    Show(*WithRow, Formatted);
            } catch (const Exception &) {
            }
        }
    }
}

// Acts on values set by a calculation pass. Loading and RowEdited's own writes are held back by
// the quiet flag, and a reading whose row has not been made is passed over.
void TfrmVitalsEditor::ShowCalculatedValue(TVitalItemWithRow &Item, const Variant &Value) {
    if (FQuietValue || !FUpdAutoCalcs || VseIsBlank(Value) || !Item.Row)
        return;
    // Typed into the row: parsed and stored as the user's value would be.
    Item.Row->SetText(VarToStr(Value));
    RowEdited(Item.Row);
}

// The base class's checks come first, and its refusal is final.
bool TfrmVitalsEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Moves what is still in the date and time controls into the record, so that the test below
    // sees what the user sees.
    if (ZOLTDBLib::IsInEditMode(cdsMain))
        cdsMain->UpdateRecord();
    if (cdsMain->FieldByName(QStringLiteral("READGROUPDATE"))->IsNull()) {
        ParentInvalidDate(dtpRecordDate);
        return false;
    }
    return true;
}

// Saves the group and its values together, then logs the save, tells the other windows and calls
// the vitals service. These follow the transaction because they concern a set that has been
// written.
void TfrmVitalsEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // Both datasets must have their open edits posted, or the last change would not be among those
    // applied.
    cdsMain->CheckBrowseMode();
    cdsValues->CheckBrowseMode();
    // Kept aside because FAdding is cleared before the log entry is written.
    const bool Added = FAdding;
    const std::int32_t PatientID = cdsMain->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
    // One transaction for both, so that a group is not written without its values. The group comes
    // first in the list, as the value rows refer to its key.
    ZOLTAdminApplyInTransaction({cdsMain, cdsValues});
    // Cleared after the apply, so that if it throws, the next attempt still counts as adding.
    // Later saves from the same window are logged as changes.
    FAdding = false;
    if (TZOLTLogin *Login = VseLogin())
        if (TZOLTLogging *Log = Login->Log())
            Log->AddLogEntry(Added ? 1 : 2, Login->UserName, PatientID,
                             QLatin1String(VitalsDataIDs::LogArea));
    VitalsMessages::Send(VitalsMessages::Saved, PKValue(), PatientID);
    TVitalSvcClient Client;
    Client.Svc()->UpdateMUVitals(PatientID);
}

// Follows the base class's state down to the inspector, where the calculated rows are read-only in
// their own right.
void TfrmVitalsEditor::SetReadOnly(bool Value) {
    TfrmZOLTEditor::SetReadOnly(Value);
    insVitals->SetReadOnly(Value);
    dtpRecordDate->SetReadOnly(Value);
}

// Closes this editor when its set is deleted elsewhere, so that it cannot save values for a group
// that is gone. The test for an empty key keeps an editor without one from matching a message that
// carries no ID.
void TfrmVitalsEditor::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                   TZOLTMessageParam Param2) {
    TfrmZOLTEditor::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg == VitalsMessages::Deleted && !PKValue().isEmpty() &&
        VitalsMessages::ReadGroupIDOf(Param1) == PKValue())
        Cancel(true);
}

// -- the unit's routines

TfrmVitalsEditor *uVitalsEditor::AddVitals(const PatientPassRec &Patient,
                                           const QString &VitalGroupID, QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmVitalsEditor>(&Application());
    Editor->Add(Patient, VitalGroupID, ParentForm);
    return Editor;
}

// A set is opened in one window at a time: an editor that already holds this key is brought to the
// front, since two of them could overwrite each other's values.
void uVitalsEditor::EditVitals(const PatientPassRec &Patient, const QString &ReadGroupID) {
    TForm *Existing = nullptr;
    GetExistingWindow(KVClassDetail::ClassNameOf(typeid(TfrmVitalsEditor)),
                      [&](TForm *AForm, bool &Cancel, bool &ResultOfGet) {
                          // The cast rests on the class name given above, which limits the search
                          // to windows of this class.
                          if (static_cast<TfrmVitalsEditor *>(AForm)->PKValue() == ReadGroupID) {
                              Existing = AForm;
                              Cancel = ResultOfGet = true;
                          }
                      });
    if (Existing) {
        BringToFrontExistingWindow(Existing);
        return;
    }
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmVitalsEditor>(&Application());
    // The patient is set before Edit, because loading the set uses the sex and birth date and the
    // record supplies just the patient ID.
    Editor->SetPatient(Patient);
    Editor->Edit(ReadGroupID, nullptr);
}

// Deletes a set with all its values; false when PrepareToDelete refuses, in which case nothing has
// been touched.
bool uVitalsEditor::DeleteVitals(const QString &ReadGroupID, bool Verify, QWidget *ParentForm) {
    if (!PrepareToDelete(Verify,
                         VseText("Are you sure you want to delete this vital reading?  There is NO "
                                 "UNDO for this operation!"),
                         ParentForm, QLatin1String(VitalsDataIDs::VitalReadings), 8))
        return false;
    // Read before the rows are deleted, as the log and the message need it afterwards. It stays -1
    // when no such set exists.
    std::int32_t PatientID = -1;
    {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(
            QStringLiteral("SELECT PatientID FROM CHREADGP WHERE ReadGroupID = :ReadGroupID"));
        Query.ParamByName(QStringLiteral("ReadGroupID"))->SetAsString(ReadGroupID);
        Query.Open();
        if (!Query.Eof())
            PatientID = Query.FieldByName(QStringLiteral("PatientID"))->AsInteger();
        Query.Close();
    }
    // The values go before their group, so that no value row refers to a missing group at any
    // point, and one transaction keeps a failure from leaving half a set.
    ZOLTAdminInTransaction([&] {
        TZOLTAbstractQuery Delete;
        for (const char *Sql : {"DELETE FROM CHREADVL WHERE ReadGroupID = :ReadGroupID",
                                "DELETE FROM CHREADGP WHERE ReadGroupID = :ReadGroupID"}) {
            Delete.SQL()->SetText(QLatin1String(Sql));
            // Set again for each statement, because replacing the SQL text builds the parameters
            // anew.
            Delete.ParamByName(QStringLiteral("ReadGroupID"))->SetAsString(ReadGroupID);
            Delete.ExecSQL();
        }
    });
    if (TZOLTLogin *Login = VseLogin()) {
        TZOLTDataList *Application = Login->LookUpConfig(QStringLiteral("Application"));
        // Logging a deletion depends on the LogDeletes setting, unlike saves. A missing section or
        // entry counts as off.
        TZOLTDataListItem *LogDeletes =
            Application ? Application->LookUp(QStringLiteral("LogDeletes")) : nullptr;
        if (LogDeletes && LogDeletes->AsBoolean())
            if (TZOLTLogging *Log = Login->Log())
                Log->AddLogEntry(3, Login->UserName, PatientID,
                                 QLatin1String(VitalsDataIDs::LogArea));
    }
    // Sent once the rows are gone. An open editor of this set answers it in HandMessage by
    // closing.
    VitalsMessages::Send(VitalsMessages::Deleted, ReadGroupID, PatientID);
    return true;
}
