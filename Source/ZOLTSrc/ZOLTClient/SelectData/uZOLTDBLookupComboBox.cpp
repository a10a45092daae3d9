/*
 * Keeps the rows of a list, the item shown and the stored key in step. Changes in the list dataset
 * come through TZOLTLookupListLink to ListChanged, which refills the items, while changes in the
 * bound field come to DataChange, which only moves the selection. A user's pick runs the other way
 * through Chosen, which stores the key and then calls Change. FKeys and the combo's items share
 * one index, so ReadItems must append a key and a text for each row.
 */
#include "uZOLTDBLookupComboBox.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"

#include "DB/DB.h"

// Reads the list again whenever the list dataset's rows or state change.
class TZOLTLookupListLink : public TDataLink {
public:
    explicit TZOLTLookupListLink(TZOLTDBLookupComboBox *Combo)
        : FCombo(Combo) {}

protected:
    void ActiveChanged() override { FCombo->ListChanged(); }
    void DataSetChanged() override { FCombo->ListChanged(); }
    // Moving through the list rows changes nothing shown.
    void DataSetScrolled() override {}
    void LayoutChanged() override { FCombo->ListChanged(); }
    void RecordChanged(TField *) override { FCombo->ListChanged(); }

private:
    TZOLTDBLookupComboBox *FCombo;
};

namespace {

// Keys compare as text, so the number 5 matches "5". A null or empty key matches nothing, not even
// another null, which is why a null field shows no row.
bool SameKey(const Variant &A, const Variant &B) {
    if (A.IsNull() || A.IsEmpty() || B.IsNull() || B.IsEmpty())
        return false;
    return A.AsString() == B.AsString();
}

} // namespace

KV_DEFINE_CLASS(TZOLTDBLookupComboBox, TControl)

TZOLTDBLookupComboBox::TZOLTDBLookupComboBox(TComponent *AOwner)
    : QComboBox(nullptr)
    , TControl(AOwner, this)
    , FDataLink(std::make_unique<TFieldDataLink>())
    , FListLink(std::make_unique<TZOLTLookupListLink>(this))
    , FKeyValue(Null) {
    resize(145, 21);
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    FDataLink->SetControl(this);
    FDataLink->OnDataChange = [this](TObject *) { DataChange(); };
    // Only the user's choices: what the program shows fires nothing.
    connect(this, &QComboBox::activated, this,
            [this](int Index) { Guarded([&] { Chosen(Index); }); });
}

TZOLTDBLookupComboBox::~TZOLTDBLookupComboBox() {
    // The links reach back into the combo; they go before it does.
    FListLink->SetDataSource(nullptr);
    FDataLink->SetDataSource(nullptr);
}

TDataSource *TZOLTDBLookupComboBox::DataSource() const {
    return FDataLink->DataSource();
}
void TZOLTDBLookupComboBox::SetDataSource(TDataSource *Value) {
    FDataLink->SetDataSource(Value);
}
QString TZOLTDBLookupComboBox::DataField() const {
    return FDataLink->FieldName();
}
void TZOLTDBLookupComboBox::SetDataField(const QString &Value) {
    FDataLink->SetFieldName(Value);
}
TField *TZOLTDBLookupComboBox::Field() const {
    return FDataLink->Field();
}

TDataSource *TZOLTDBLookupComboBox::ListSource() const {
    return FListLink->DataSource();
}
void TZOLTDBLookupComboBox::SetListSource(TDataSource *Value) {
    FListLink->SetDataSource(Value);
    ListChanged();
}
void TZOLTDBLookupComboBox::SetKeyField(const QString &Value) {
    FKeyField = Value;
    ListChanged();
}
void TZOLTDBLookupComboBox::SetListField(const QString &Value) {
    FListField = Value;
    ListChanged();
}

Variant TZOLTDBLookupComboBox::KeyValue() const {
    if (TField *F = Field())
        return F->IsNull() ? Variant(Null) : F->Value();
    return FKeyValue;
}

void TZOLTDBLookupComboBox::SetKeyValue(const Variant &Value) {
    FKeyValue = Value;
    // Shows KeyValue() and not Value: with a bound field, the field's key stays on show and Value
    // is only remembered.
    ShowKey(KeyValue());
}

QString TZOLTDBLookupComboBox::Text() const {
    return currentIndex() >= 0 ? currentText() : QString();
}

// Leaves both lists empty when there is no open list dataset, either field is not found or the
// rows cannot be read; the combo then has no items.
void TZOLTDBLookupComboBox::ReadItems(QList<Variant> &Keys, QStringList &Texts) const {
    TDataSet *List = FListLink->DataSource() ? FListLink->DataSource()->DataSet() : nullptr;
    TField *Key = List && List->Active() ? List->FindField(FKeyField) : nullptr;
    TField *Shown = List && List->Active() ? List->FindField(FListField) : nullptr;
    if (Key && Shown && List->CanReadRows()) {
        for (int Row = 0; Row < List->RowCount(); ++Row) {
            Keys.append(List->RowValue(Row, Key));
            Texts.append(List->RowText(Row, Shown, true));
        }
    }
}

void TZOLTDBLookupComboBox::ListChanged() {
    FKeys.clear();
    QStringList Texts;
    ReadItems(FKeys, Texts);
    // While this is set, Chosen ignores calls, so refilling cannot store a key. The selection is
    // lost by the clear and found again by key in ShowKey.
    FFilling = true;
    clear();
    addItems(Texts);
    ItemsFilled();
    FFilling = false;
    ShowKey(KeyValue());
}

void TZOLTDBLookupComboBox::DataChange() {
    ShowKey(KeyValue());
}

// Selects the first item with a matching key, so among duplicate keys the later ones are never
// shown from here; index -1 leaves the combo blank.
void TZOLTDBLookupComboBox::ShowKey(const Variant &Key) {
    int Index = -1;
    for (int i = 0; i < FKeys.size(); ++i)
        if (SameKey(FKeys.at(i), Key)) {
            Index = i;
            break;
        }
    FFilling = true;
    setCurrentIndex(Index);
    FFilling = false;
}

// Picking the row whose key is already stored ends early, without an edit or a Change. For a bound
// field, Edit must succeed before the value is written. Example: with keys 10, 20 and 30 and 10 in
// the field, index 2 writes 30 and then calls Change.
void TZOLTDBLookupComboBox::Chosen(int Index) {
    if (FFilling || Index < 0 || Index >= FKeys.size())
        return;
    const Variant Key = FKeys.at(Index);
    if (TField *F = Field()) {
        if (SameKey(KeyValue(), Key))
            return;
        // A dataset that cannot be edited keeps its value: show it again.
        if (!FDataLink->Edit()) {
            DataChange();
            return;
        }
        F->SetValue(Key);
    } else {
        if (SameKey(FKeyValue, Key))
            return;
        FKeyValue = Key;
    }
    Change();
}

void TZOLTDBLookupComboBox::Change() {
    TControl::Change();
}

KV_DEFINE_CLASS(TZOLTDBImageComboBox, TZOLTDBLookupComboBox)

TZOLTDBImageComboBox::TZOLTDBImageComboBox(TComponent *AOwner)
    : TZOLTDBLookupComboBox(AOwner) {}

TZOLTDBImageComboBox::~TZOLTDBImageComboBox() = default;

void TZOLTDBImageComboBox::ReadItems(QList<Variant> &Keys, QStringList &Texts) const {
    for (int i = 0; i < Values.size(); ++i) {
        Keys.append(Variant(Values.at(i)));
        // Values alone decides the number of rows. QStringList::value gives an empty text past the
        // end, so Values "1", "2" with the single description "A" yields "A" and "", and both
        // lists keep the same length.
        Texts.append(Descriptions.value(i));
    }
}

// Called after addItems, because an icon can only be set on an item that exists. Items beyond the
// end of ImageIndexes get no icon.
void TZOLTDBImageComboBox::ItemsFilled() {
    if (!Images)
        return;
    for (int i = 0; i < count() && i < ImageIndexes.size(); ++i) {
        const int Image = ImageIndexes.at(i);
        if (Image >= 0 && Image < Images->Count())
            setItemIcon(i, Images->GetIcon(Image));
    }
}
