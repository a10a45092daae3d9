#include "KelDBComboBox.h"

#include "RTL/Strings.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {
const TClassRegistrar KelDBComboBoxClasses({&TKelDBComboBox::StaticClassInfo()});
} // namespace

KV_BEGIN_CLASS(TKelDBComboBox, TDBComboBox)
    .Property("ValueItems", &TKelDBComboBox::ValueItems, &TKelDBComboBox::SetValueItems)
    .Property("DisplayDataField", &TKelDBComboBox::DisplayDataField,
              &TKelDBComboBox::SetDisplayDataField)
    .Add(ColorPropInfo<TKelDBComboBox>("CopyColor", &TKelDBComboBox::CopyColor,
                                       &TKelDBComboBox::SetCopyColor, clWindow))
    .Add(ColorPropInfo<TKelDBComboBox>("CopyFontColor", &TKelDBComboBox::CopyFontColor,
                                       &TKelDBComboBox::SetCopyFontColor, clWindowText));
KV_END_CLASS

TKelDBComboBox::TKelDBComboBox(TComponent *owner)
    : TDBComboBox(owner)
    , FDispDataLink(std::make_unique<TFieldDataLink>())
    , FValueItems(std::make_unique<TStringList>()) {
    FDispDataLink->SetControl(this);
    FDispDataLink->SetReadOnly(true);
    SetStyle(TComboBoxStyle::csDropDownList);
}

TKelDBComboBox::~TKelDBComboBox() = default;

void TKelDBComboBox::AddValue(const QString &DataValue, const QString &DisplayValue) {
    // A sorted list puts the text where it belongs; the value goes to the same place.
    const int index = Items()->Add(DisplayValue);
    FValueItems->Insert(std::clamp(index, 0, FValueItems->Count()), DataValue);
}

void TKelDBComboBox::Clear() {
    FValueItems->Clear();
    Items()->Clear();
}

void TKelDBComboBox::Refresh() {
    DataChange();
}

TStrings *TKelDBComboBox::ValueItems() const {
    return FValueItems.get();
}

void TKelDBComboBox::SetValueItems(const TStrings *value) {
    if (value)
        FValueItems->Assign(*value);
    else
        FValueItems->Clear();
    update();
}

void TKelDBComboBox::SetDataSource(TDataSource *value) {
    TDBComboBox::SetDataSource(value);
    FDispDataLink->SetDataSource(value);
}

QString TKelDBComboBox::DisplayDataField() const {
    return FDispDataLink->FieldName();
}

void TKelDBComboBox::SetDisplayDataField(const QString &value) {
    FDispDataLink->SetFieldName(value);
}

QString TKelDBComboBox::CopyText() const {
    const TField *display = FDispDataLink->Field();
    const TField *stored = Field();
    const QString text = display ? display->Text() : stored ? stored->Text() : QString();
    if (!IsListStyle() || display)
        return text;
    const int i = IndexOfValue(text);
    return i >= 0 && i < Items()->Count() ? Items()->Strings(i) : QString();
}

void TKelDBComboBox::SetSorted(bool value) {
    if (value == Sorted())
        return;
    if (!value) {
        TDBComboBox::SetSorted(false);
        return;
    }
    const int count = Items()->Count();
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return Items()->Strings(a).compare(Items()->Strings(b), Qt::CaseInsensitive) < 0;
    });
    QStringList texts, values;
    for (int i : order) {
        texts << Items()->Strings(i);
        values << (i < FValueItems->Count() ? FValueItems->Strings(i) : QString());
    }
    Clear();
    TDBComboBox::SetSorted(true);
    for (int i = 0; i < texts.size(); ++i)
        AddValue(values.at(i), texts.at(i));
    Refresh();
}

int TKelDBComboBox::IndexOfValue(const QString &value) const {
    for (int i = 0; i < FValueItems->Count(); ++i)
        if (FValueItems->Strings(i) == value)
            return i;
    return -1;
}

QString TKelDBComboBox::ValueOfIndex(int index) const {
    return index >= 0 && index < FValueItems->Count() ? FValueItems->Strings(index) : QString();
}

void KelDBComboBox::Register() {
    RegisterComponents(QStringLiteral("Quorlan"), {&TKelDBComboBox::StaticClassInfo()});
}
