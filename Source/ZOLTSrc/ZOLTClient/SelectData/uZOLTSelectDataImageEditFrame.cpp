/*
 * Shows a key field as a drop-down whose rows come from the window's select-data handler, and
 * keeps those rows in parallel lists that share one index. The constructor builds the combo and
 * menu, Bind may attach a record's field, and AfterConstruction then settles the key's type and
 * storage before joining the handler. From there each result rebuilds the lists in ProcessResult.
 * The key itself lives in the bound field, or in a private one-row dataset, so the readers go
 * through the combo and look the key up in the lists.
 */
#include "uZOLTSelectDataImageEditFrame.h"
#include "uZOLTSelectDataFrameLib.h"

#include "uZOLTDBLookupComboBox.h"

#include "uZOLTLib.h"
#include "uZOLTMessageInclude.h"

#include "UI/ImgList.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/SysUtils.h"

#include <QHBoxLayout>

using ZOLTSelectDataFrameLib::IsBlankKey;

KV_DEFINE_CLASS(TZOLTSelectDataImageEditFrame, TZOLTFrame)

TZOLTSelectDataImageEditFrame::TZOLTSelectDataImageEditFrame(TComponent *AOwner)
    : TZOLTFrame(AOwner)
    , FLink(std::make_unique<ZOLTSelectDataFrameLib::TSelectDataLink>()) {
    cbxData = new TZOLTDBImageComboBox(this);
    cbxData->SetName(QStringLiteral("cbxData"));
    auto *Layout = new QHBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(cbxData);
    resize(cbxData->width(), cbxData->height());
    WireParentHandlers(cbxData);
    cbxData->OnChange = [this](TObject *Sender) { cbxDataChange(Sender); };
    DistinguishID =
        ZOLTLib::CreateGUIDAsString(true).remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    iltPopupMenu = new TImageList(this);
    const ZOLTSelectDataFrameLib::TSelectDataMenu Menu =
        ZOLTSelectDataFrameLib::BuildSelectDataMenu(
            cbxData, [this] { popMenuPopup(); }, [this](QAction *Item) { popMenuItemClick(Item); });
    popMenu = Menu.popMenu;
    itmSearch = Menu.itmSearch;
    itmSep1 = Menu.itmSep1;
    itmAdd = Menu.itmAdd;
    itmEdit = Menu.itmEdit;
}

// BeforeDestruction leaves the link too; leaving here covers a frame deleted without that call,
// such as one whose AfterConstruction threw inside CreateBound.
TZOLTSelectDataImageEditFrame::~TZOLTSelectDataImageEditFrame() {
    FLink->Leave(this);
}

void TZOLTSelectDataImageEditFrame::OnCustomData(const QString &) {}

void TZOLTSelectDataImageEditFrame::DoBeforeProcessResult() {}

void TZOLTSelectDataImageEditFrame::Bind(TDataSource *DataSource, const QString &DataField) {
    cbxData->SetDataSource(DataSource);
    cbxData->SetDataField(DataField);
}

// Gives an unbound frame a field to hold its key, so the rest of the code can work on a field in
// both cases. The field is an integer or a text of TextKeySize, by FIsInteger, which therefore has
// to be set first. A non-null cdsDummy is also what marks the frame as unbound later on.
void TZOLTSelectDataImageEditFrame::CreateDummyDataSet() {
    cdsDummy = new TMemDataSet(this);
    cdsDummy->SetName(QStringLiteral("cdsDummy"));
    if (FIsInteger)
        cdsDummy->AddField(QStringLiteral("DATAID"), TFieldType::ftInteger);
    else
        cdsDummy->AddField(QStringLiteral("DATAID"), TFieldType::ftString,
                           ZOLTSelectDataFrameLib::TextKeySize);
    cdsDummy->CreateDataSet();
    dsrDummy = new TDataSource(this);
    dsrDummy->SetDataSet(cdsDummy);
    cbxData->SetDataSource(dsrDummy);
    cbxData->SetDataField(QStringLiteral("DATAID"));
    // The row is appended and not posted here, which leaves the dataset in insert state with a
    // current row that can take the key.
    cdsDummy->Append();
}

void TZOLTSelectDataImageEditFrame::AfterConstruction() {
    // The key type is the subclass's answer, which the constructor cannot ask for yet.
    FIsInteger = IsInteger();
    // A data source set by now means the window has bound the combo. A frame bound only after this
    // point would already own a dummy dataset and be treated as unbound by ProcessResult.
    if (!cbxData->DataSource())
        CreateDummyDataSet();
    TZOLTFrame::AfterConstruction();
    // Joining comes last, once the key's type and its field are settled, since a registered frame
    // can be asked for its request and handed rows.
    FLink->Join(Owner(), this, DataID());
}

void TZOLTSelectDataImageEditFrame::BeforeDestruction() {
    TZOLTFrame::BeforeDestruction();
    FLink->Leave(this);
}

void TZOLTSelectDataImageEditFrame::HandlerBeingFreed() {
    FLink->LeaveHandler(this);
}

TField *TZOLTSelectDataImageEditFrame::KeyField() const {
    return cbxData->Field();
}

Variant TZOLTSelectDataImageEditFrame::LookupKeyValue() const {
    return cbxData->KeyValue();
}

bool TZOLTSelectDataImageEditFrame::CheckIsNull() const {
    return IsBlankKey(LookupKeyValue());
}

QString TZOLTSelectDataImageEditFrame::DataIDString() const {
    const Variant Key = LookupKeyValue();
    return IsBlankKey(Key) ? QString() : Key.AsString();
}

int TZOLTSelectDataImageEditFrame::DataIDInteger() const {
    if (!FIsInteger)
        throw Exception(QStringLiteral("Trying to read integer but IsInteger is false"));
    const Variant Key = LookupKeyValue();
    return IsBlankKey(Key) ? 0 : Key.AsInteger();
}

// The key is compared as text because the value list holds strings: an integer key 12 is found as
// "12". A blank key and an unlisted one both give -1, for which DataName and CustomData return an
// empty string, as value() does for an index out of range.
int TZOLTSelectDataImageEditFrame::KeyIndex() const {
    const Variant Key = LookupKeyValue();
    return IsBlankKey(Key) ? -1 : int(cbxData->Values.indexOf(Key.AsString()));
}

QString TZOLTSelectDataImageEditFrame::DataName() const {
    return cbxData->Descriptions.value(KeyIndex());
}

QString TZOLTSelectDataImageEditFrame::CustomData() const {
    return FCustomData.value(KeyIndex());
}

void TZOLTSelectDataImageEditFrame::FillSelectDataRequest(TZOLTSelectDataRequest *Request) {
    ZOLTSelectDataFrameLib::FillSelectDataRequest(Request, DataID(), OptionalInclude, AlwaysLoadID,
                                                  DistinguishID);
}

void TZOLTSelectDataImageEditFrame::ProcessResultList(TZOLTSelectDataResultList *ResultList) {
    // With no result of its own in the list, the frame keeps the rows it has.
    if (TZOLTSelectDataResult *Result =
            ZOLTSelectDataFrameLib::OwnResult(ResultList, DataID(), DistinguishID))
        ProcessResult(Result);
}

// Rebuilds the lists from one result. DoBeforeProcessResult runs while the old rows are still in
// place. A result without a data list leaves the combo empty.
void TZOLTSelectDataImageEditFrame::ProcessResult(TZOLTSelectDataResult *Result) {
    DoBeforeProcessResult();
    cbxData->Values.clear();
    cbxData->Descriptions.clear();
    cbxData->ImageIndexes.clear();
    FCustomData.clear();
    TZOLTIDNamePairList *List = Result->DataList();
    for (int i = 0; List && i < List->Count(); ++i) {
        const TZOLTIDNamePair *Pair = List->GetItems(i);
        cbxData->Values.append(Pair->ID());
        cbxData->Descriptions.append(Pair->Name());
        FCustomData.append(Pair->CustomData());
        // Called after the row is in the other lists, so an override can append to ImageIndexes
        // knowing that the row's index is Values.size() - 1.
        OnCustomData(Pair->CustomData());
    }
    TField *Key = KeyField();
    TDataSource *Source = cbxData->DataSource();
    const bool Bound = !cdsDummy;
    // A sole row is chosen by itself only for a record being inserted, so loading a list does not
    // alter an existing one: with the single ID "7", a record in dsInsert gets 7, while one in
    // dsEdit or dsBrowse keeps its key.
    if (Key && AutoSelectIfOne && cbxData->Values.size() == 1 && Bound && Source &&
        Source->State() == TDataSetState::dsInsert) {
        Key->SetValue(Variant(cbxData->Values.first()));
    } else if (Key && !Bound && !cbxData->Values.isEmpty() &&
               (OptionalInclude == TZOLTSelectDataOptionalInclude::oiIncludeAll ||
                OptionalInclude == TZOLTSelectDataOptionalInclude::oiIncludeNone)) {
        // The all or none row the server puts first.
        Key->SetValue(Variant(cbxData->Values.first()));
    }
    // The text shown follows the new lists.
    cbxData->ItemsChanged();
}

QString TZOLTSelectDataImageEditFrame::ConsumerName() {
    return ClassInfo().ClassName() + QLatin1Char('.') + Name();
}

void TZOLTSelectDataImageEditFrame::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TZOLTFrame::HandMessageEx(Sender, Msg);
    FLink->MessageArrived(Msg, this, DataID());
}

void TZOLTSelectDataImageEditFrame::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                                           TZOLTSearchCancel &) {
    // The choice goes into the key field, not into the combo, so bound and unbound frames take it
    // the same way.
    ZOLTSelectDataFrameLib::PutChosenKey(KeyField(), ID);
}

void TZOLTSelectDataImageEditFrame::popMenuPopup() {
    // Worked out at each opening, because the key may have changed since the last one.
    itmEdit->setEnabled(ZOLTSelectDataFrameLib::CanEditSelected(KeyField()));
}

void TZOLTSelectDataImageEditFrame::popMenuItemClick(QAction *Item) {
    TField *Key = KeyField();
    // The members must follow the order of TSelectDataMenu. The four actions share one type, so
    // two swapped ones would still compile and run the wrong command.
    ZOLTSelectDataFrameLib::RunSelectDataMenuItem({popMenu, itmSearch, itmSep1, itmAdd, itmEdit},
                                                  Item, DataID(), Key ? Key->AsString() : QString(),
                                                  nullptr, this, FormHandler);
}

void TZOLTSelectDataImageEditFrame::cbxDataChange(TObject *) {
    if (OnChange)
        OnChange(this);
}
