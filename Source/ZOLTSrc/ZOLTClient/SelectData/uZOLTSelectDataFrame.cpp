/*
 * Implements a drop-down lookup whose rows come from a select-data result and whose chosen key
 * lives either in the window's own field or in a dummy row of the frame. The constructor makes the
 * combo box, list data set and menu; AfterConstruction then asks the subclass for the key type,
 * creates the columns and joins the handler, so any Bind has to come in between. From then on the
 * frame describes its wish in FillSelectDataRequest and takes its rows back through
 * ProcessResultList, while a change message of its data type asks for a new fetch. The list's
 * cursor is not the selection: the key shown by the combo box is, and the read methods look up its
 * row.
 */
#include "uZOLTSelectDataFrame.h"
#include "uZOLTSelectDataFrameLib.h"

#include "uZOLTDBLookupComboBox.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTUIHelper.h"

#include "uZOLTLib.h"
#include "uZOLTMessageInclude.h"

#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QHBoxLayout>
#include <QMenu>

namespace {

const TClassRegistrar SelectDataFrameClasses({&TZOLTSelectDataFrame::StaticClassInfo()});

// These widths both declare the columns and cut incoming text, so a value is never longer than its
// column. Changing one here changes both.
constexpr int DataIDSize = 32;
constexpr int DataNameSize = 50;
constexpr int CustomDataSize = 200;

QString rs_InvalidChoice() {
    return QStringLiteral("Invalid Choice");
}
QString rs_InvalidChoiceMsg() {
    return QStringLiteral("The selection you have made is not available in the selection "
                          "dropdown, so cannot be chosen.  If the entry you have attempted to "
                          "select is inactive, please mark it active before attempting to select "
                          "it.");
}
bool IsBlank(const Variant &Value) {
    return Value.IsNull() || Value.IsEmpty();
}

// Blank equals only blank; other values are compared as text, so integer 7 and text "7" count as
// the same key.
bool SameValue(const Variant &A, const Variant &B) {
    if (IsBlank(A) || IsBlank(B))
        return IsBlank(A) && IsBlank(B);
    return A.AsString() == B.AsString();
}

// The text as the field's type holds it; a text that is no integer for an integer key raises.
Variant KeyOf(bool IsInteger, const QString &ID) {
    // A text key is cut to the column width but not trimmed, whereas an integer key tolerates
    // blanks around it: " 42 " becomes 42.
    if (!IsInteger)
        return Variant(ID.left(DataIDSize));
    bool Ok = false;
    const int Value = ID.trimmed().toInt(&Ok);
    // An empty text fails here too, so a blank ID is an error for an integer key and never turns
    // into key 0.
    if (!Ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(ID));
    return Variant(Value);
}

} // namespace

KV_DEFINE_CLASS(TZOLTSelectDataFrame, TZOLTFrame)

TZOLTSelectDataFrame::TZOLTSelectDataFrame(TComponent *AOwner)
    : TZOLTFrame(AOwner)
    , DefaultKeyValue(Unassigned)
    , FLink(std::make_unique<ZOLTSelectDataFrameLib::TSelectDataLink>()) {
    cbxData = new TZOLTDBLookupComboBox(this);
    cbxData->SetName(QStringLiteral("cbxData"));
    auto *Layout = new QHBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(cbxData);
    resize(cbxData->width(), cbxData->height());
    // One line, as its combo box: a form's row never stretches it away from its label.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    WireParentHandlers(cbxData);
    cbxData->OnChange = [this](TObject *Sender) { cbxDataChange(Sender); };
    // The same text goes out with the request and is compared with the result in OwnResult, so it
    // must not change while a fetch is pending.
    DistinguishID =
        ZOLTLib::CreateGUIDAsString(true).remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    dsrData = new TDataSource(this);
    cdsData = new TMemDataSet(this);
    cdsData->SetName(QStringLiteral("cdsData"));
    cdsData->SetLogChanges(true);
    dsrData->SetDataSet(cdsData);
    BuildPopupMenu();
}

// Does nothing when BeforeDestruction has already left; otherwise this is the last chance to take
// the frame's address out of the handler.
TZOLTSelectDataFrame::~TZOLTSelectDataFrame() {
    FLink->Leave(this);
}

// BuildLists looks for a data source just once. Binding after that would leave the dummy set in
// existence, and Bound would keep answering false.
void TZOLTSelectDataFrame::Bind(TDataSource *DataSource, const QString &DataField) {
    cbxData->SetDataSource(DataSource);
    cbxData->SetDataField(DataField);
}

// Creates the list's columns, connects the combo box to them and, if no data source was set by
// then, gives the frame its own key field.
void TZOLTSelectDataFrame::BuildLists() {
    // What the constructor of the original did: the key type is the subclass's answer, which a
    // C++ constructor cannot ask for yet.
    FIsInteger = IsInteger();
    if (FIsInteger)
        cdsData->AddField(QStringLiteral("DATAID"), TFieldType::ftInteger);
    else
        cdsData->AddField(QStringLiteral("DATAID"), TFieldType::ftString, DataIDSize);
    cdsData->AddField(QStringLiteral("DATANAME"), TFieldType::ftString, DataNameSize);
    cdsData->AddField(QStringLiteral("CUSTOMDATA"), TFieldType::ftString, CustomDataSize);
    cdsData->CreateDataSet();
    cbxData->SetListSource(dsrData);
    cbxData->SetListField(QStringLiteral("DATANAME"));
    cbxData->SetKeyField(QStringLiteral("DATAID"));

    // The loaded step: a frame nobody bound keeps its value in a row of its own.
    if (!cbxData->DataSource()) {
        cdsDummy = new TMemDataSet(this);
        cdsDummy->SetName(QStringLiteral("cdsDummy"));
        if (FIsInteger)
            cdsDummy->AddField(QStringLiteral("DATAID"), TFieldType::ftInteger);
        else
            cdsDummy->AddField(QStringLiteral("DATAID"), TFieldType::ftString, DataIDSize);
        cdsDummy->CreateDataSet();
        dsrDummy = new TDataSource(this);
        dsrDummy->SetDataSet(cdsDummy);
        cbxData->SetDataSource(dsrDummy);
        cbxData->SetDataField(QStringLiteral("DATAID"));
        // Append opens a record in insert state and it is not posted here, so SetKeyValue and
        // PutChosenKey can write the key without calling Edit first.
        cdsDummy->Append();
    }
}

void TZOLTSelectDataFrame::BuildPopupMenu() {
    const ZOLTSelectDataFrameLib::TSelectDataMenu Menu =
        ZOLTSelectDataFrameLib::BuildSelectDataMenu(
            cbxData, [this] { popMenuPopup(); }, [this](QAction *Item) { popMenuItemClick(Item); });
    popMenu = Menu.popMenu;
    itmSearch = Menu.itmSearch;
    itmSep1 = Menu.itmSep1;
    itmAdd = Menu.itmAdd;
    itmEdit = Menu.itmEdit;
}

// The lists come before Join, so the key type, the columns and the bound or unbound choice are
// settled by the time the handler knows this consumer.
void TZOLTSelectDataFrame::AfterConstruction() {
    BuildLists();
    TZOLTFrame::AfterConstruction();
    FLink->Join(Owner(), this, DataID());
}

// Leaving here, while the object is still whole, means that virtual calls made during
// unregistering still reach the subclass.
void TZOLTSelectDataFrame::BeforeDestruction() {
    TZOLTFrame::BeforeDestruction();
    FLink->Leave(this);
}

// The dummy set exists only after BuildLists found no data source. Until BuildLists has run, the
// answer is therefore true for every frame.
bool TZOLTSelectDataFrame::Bound() const {
    return !cdsDummy;
}

TField *TZOLTSelectDataFrame::KeyField() const {
    return cbxData->Field();
}

Variant TZOLTSelectDataFrame::ListValue(const char *Name) const {
    // Choosing an item never moves the list's cursor: the row is the key's own.
    if (!cdsData->Active() || cdsData->IsEmpty())
        return Unassigned;
    const Variant Key = LookupKeyValue();
    if (IsBlank(Key))
        return Unassigned;
    TField *KeyColumn = cdsData->FieldByName(QStringLiteral("DATAID"));
    TField *Column = cdsData->FieldByName(QLatin1String(Name));
    // The first row with the key wins. With rows 3 and 7 and key 7 shown, row 1 is read; a key
    // such as 9 that has no row gives Unassigned, although the combo box still holds it.
    for (int Row = 0; Row < cdsData->RowCount(); ++Row)
        if (SameValue(cdsData->RowValue(Row, KeyColumn), Key))
            return cdsData->RowValue(Row, Column);
    return Unassigned;
}

// Zero stands for no key and also for a key without a row, so use CheckIsNull to learn whether a
// key is held at all.
int TZOLTSelectDataFrame::DataIDInteger() const {
    if (!FIsInteger)
        throw Exception(QStringLiteral("Trying to read integer but IsInteger is false"));
    const Variant Value = ListValue("DATAID");
    return IsBlank(Value) ? 0 : Value.AsInteger();
}

QString TZOLTSelectDataFrame::DataIDString() const {
    return ListValue("DATAID").AsString();
}

QString TZOLTSelectDataFrame::DataName() const {
    return ListValue("DATANAME").AsString();
}

QString TZOLTSelectDataFrame::CustomData() const {
    return ListValue("CUSTOMDATA").AsString();
}

// With custom data of the two lines "Size=5" and "Color=Red", asking for "Size" gives "5".
QString TZOLTSelectDataFrame::CustomDataValue(const QString &Name) const {
    TStringList Lines;
    Lines.SetText(CustomData());
    return Lines.Values(Name);
}

// Independent of the key shown. The ID must match the stored key's text exactly, case included, so
// " 7" does not find integer key 7.
QString TZOLTSelectDataFrame::GetNameByID(const QString &ID) const {
    if (!cdsData->Active())
        return QString();
    TField *Key = cdsData->FieldByName(QStringLiteral("DATAID"));
    TField *Name = cdsData->FieldByName(QStringLiteral("DATANAME"));
    for (int Row = 0; Row < cdsData->RowCount(); ++Row)
        if (cdsData->RowValue(Row, Key).AsString() == ID)
            return cdsData->RowValue(Row, Name).AsString();
    return QString();
}

Variant TZOLTSelectDataFrame::LookupKeyValue() const {
    return cbxData->KeyValue();
}

// Looks at the key alone: one that is missing from the list still counts as not null.
bool TZOLTSelectDataFrame::CheckIsNull() const {
    return IsBlank(LookupKeyValue());
}

bool TZOLTSelectDataFrame::IsAllOrNoneSelected() const {
    const Variant Key = LookupKeyValue();
    if (IsBlank(Key))
        return false;
    return FIsInteger ? Key.AsString().trimmed() == QLatin1String("-1")
                      : Key.AsString() == QLatin1String("-1");
}

void TZOLTSelectDataFrame::SetKeyValue(const Variant &Value) {
    // An unbound frame shows the key of its own field, which the list's key alone would not move.
    if (TField *Key = KeyField(); Key && !Bound()) {
        Key->SetValue(Value);
        return;
    }
    cbxData->SetKeyValue(Value);
}

bool TZOLTSelectDataFrame::Enabled() const {
    return TZOLTFrame::Enabled();
}

// The combo box and the frame are switched together because Enabled reports the frame's state
// only.
void TZOLTSelectDataFrame::SetEnabled(bool Value) {
    cbxData->SetEnabled(Value);
    TZOLTFrame::SetEnabled(Value);
}

void TZOLTSelectDataFrame::FillSelectDataRequest(TZOLTSelectDataRequest *Request) {
    ZOLTSelectDataFrameLib::FillSelectDataRequest(Request, DataID(), OptionalInclude, AlwaysLoadID,
                                                  DistinguishID);
    Request->SetCustomData(CustomRequestData);
}

// The list may carry results for other consumers. When none matches this frame, its rows and key
// stay as they are.
void TZOLTSelectDataFrame::ProcessResultList(TZOLTSelectDataResultList *ResultList) {
    if (TZOLTSelectDataResult *Result =
            ZOLTSelectDataFrameLib::OwnResult(ResultList, DataID(), DistinguishID))
        ProcessResult(Result);
}

// Swaps the rows, then settles the key, then reports a change. An empty or null data list still
// clears the old rows, but then no first row is there to be selected.
void TZOLTSelectDataFrame::ProcessResult(TZOLTSelectDataResult *Result) {
    const Variant Before = LookupKeyValue();
    TZOLTIDNamePairList *List = Result->DataList();

    // Converted before anything changes, so a bad key leaves the previous rows.
    std::vector<std::vector<Variant>> Rows;
    for (int i = 0; List && i < List->Count(); ++i) {
        const TZOLTIDNamePair *Pair = List->GetItems(i);
        Rows.push_back({KeyOf(FIsInteger, Pair->ID()), Variant(Pair->Name().left(DataNameSize)),
                        Variant(Pair->CustomData().left(CustomDataSize))});
    }
    // Controls are held off while the rows are swapped, so they do not follow the half-filled
    // list. Each way out, by exception or not, must enable them again.
    cdsData->DisableControls();
    try {
        if (!cdsData->IsEmpty())
            cdsData->EmptyDataSet();
        // The order of the result is kept, so the first row here is the one the automatic choice
        // below takes.
        for (const auto &Row : Rows)
            cdsData->AppendRecord(Row);
        cdsData->MergeChangeLog();
        cdsData->First();
    } catch (...) {
        cdsData->EnableControls();
        throw;
    }
    cdsData->EnableControls();

    TField *Key = KeyField();
    TDataSource *Source = cbxData->DataSource();
    // For a bound frame only a record being inserted gets an automatic key; one being browsed or
    // edited keeps what it holds.
    const bool Inserting = Source && Source->State() == TDataSetState::dsInsert;
    const bool AllOrNone = OptionalInclude == TZOLTSelectDataOptionalInclude::oiIncludeAll ||
                           OptionalInclude == TZOLTSelectDataOptionalInclude::oiIncludeNone;
    // Inserting with the single row 7 and AutoSelectIfOne on sets 7. Inserting with rows -1, 3 and
    // 5 and an "all" or "none" option sets -1, simply because it comes first. An unbound frame
    // with such an option takes the first row without a look at the state.
    if (Key && !Rows.empty()) {
        if (Bound() && Inserting && AutoSelectIfOne && Rows.size() == 1) {
            Key->SetValue(Rows.front().front());
        } else if (Bound() && Inserting && AllOrNone) {
            Key->SetValue(Rows.front().front());
        } else if (!Bound() && AllOrNone) {
            Key->SetValue(Rows.front().front());
        }
    }
    // The default applies even when no rows came, and it is not checked against them; without a
    // matching row DataName stays empty.
    if (Key && !Bound() && !AllOrNone && !IsBlank(DefaultKeyValue))
        Key->SetValue(DefaultKeyValue);
    // A reload that leaves the key as it was does not raise the event here, even if that row's
    // name has changed.
    if (!SameValue(Before, LookupKeyValue()) && OnChange)
        OnChange(this);
}

QString TZOLTSelectDataFrame::ConsumerName() {
    return ClassInfo().ClassName() + QLatin1Char('.') + Name();
}

// Only the handler is given up; the subscription with the event director lasts until Leave.
void TZOLTSelectDataFrame::HandlerBeingFreed() {
    FLink->LeaveHandler(this);
}

void TZOLTSelectDataFrame::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TZOLTFrame::HandMessageEx(Sender, Msg);
    FLink->MessageArrived(Msg, this, DataID());
}

// Valid is only ever turned to false: for a row that is found, or a form of another kind, it stays
// as the caller set it. A list that is not open counts as not found.
void TZOLTSelectDataFrame::ZOLTSearchCheckValidity(TForm *SearchForm, bool &Valid) {
    auto *Search = dynamic_cast<TfrmZOLTSearchExBase *>(SearchForm);
    if (!Search)
        return;
    const QString PK = Search->PKValue();
    bool Found = false;
    if (cdsData->Active()) {
        // Locate moves the cursor, so the place is marked first and restored before the controls
        // are enabled again.
        const TBookmark Mark = cdsData->GetBookmark();
        cdsData->DisableControls();
        try {
            // An empty key is ruled out before KeyOf could raise on it. A text such as "abc" for
            // an integer list does raise, and the handler below turns that into the message about
            // an invalid choice.
            Found =
                !PK.isEmpty() && cdsData->Locate(QStringLiteral("DATAID"), KeyOf(FIsInteger, PK));
        } catch (const EConvertError &) {
            Found = false;
        }
        if (!Mark.isEmpty() && cdsData->BookmarkValid(Mark))
            cdsData->GotoBookmark(Mark);
        cdsData->EnableControls();
    }
    if (Found)
        return;
    Valid = false;
    AppMsgBox(rs_InvalidChoice(), rs_InvalidChoice(), rs_InvalidChoiceMsg(), QString(), QString(),
              TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
              nullptr);
}

// The ID goes to the field and not to the combo box, so a bound record enters edit state when it
// has to.
void TZOLTSelectDataFrame::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                                  TZOLTSearchCancel &) {
    ZOLTSelectDataFrameLib::PutChosenKey(KeyField(), ID);
}

void TZOLTSelectDataFrame::popMenuPopup() {
    itmEdit->setEnabled(ZOLTSelectDataFrameLib::CanEditSelected(KeyField()));
}

void TZOLTSelectDataFrame::popMenuItemClick(QAction *Item) {
    TField *Key = KeyField();
    // Edit reached without the menu showing (a shortcut) has nothing to open without a choice.
    if (Item == itmEdit && !ZOLTSelectDataFrameLib::CanEditSelected(Key))
        return;
    // The frame passes itself twice, as the validity check and as the receiver of the chosen ID. A
    // missing field becomes an empty key, which the edit branch ignores.
    ZOLTSelectDataFrameLib::RunSelectDataMenuItem({popMenu, itmSearch, itmSep1, itmAdd, itmEdit},
                                                  Item, DataID(), Key ? Key->AsString() : QString(),
                                                  this, this, FormHandler);
}

// Listeners get the frame as sender, not the inner combo box.
void TZOLTSelectDataFrame::cbxDataChange(TObject *) {
    if (OnChange)
        OnChange(this);
}
