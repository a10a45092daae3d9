#pragma once

#include "KVComponentsGlobal.h"

#include "UI/DBCtrls.h"

#include <memory>

class TStringList;

// A combo box of a field that stores one text while showing another: ValueItems[i] is what
// the field holds for the shown text Items[i]. Fill it with AddValue, re-read it with Refresh.
class KVCOMPONENTS_EXPORT TKelDBComboBox : public TDBComboBox {
    Q_OBJECT
    KV_CLASS(TKelDBComboBox, TDBComboBox)

public:
    explicit TKelDBComboBox(TComponent *owner = nullptr);
    ~TKelDBComboBox() override;

    void AddValue(const QString &DataValue, const QString &DisplayValue);
    // Empties ValueItems, then Items.
    void Clear();
    // Shows the field's value again.
    void Refresh();
    TStrings *ValueItems() const;
    void SetValueItems(const TStrings *value);
    void SetDataSource(TDataSource *value) override;
    // The field shown when the box is painted as a copy in a data-control grid.
    QString DisplayDataField() const;
    void SetDisplayDataField(const QString &value);
    TColor CopyColor() const { return FCopyColor; }
    void SetCopyColor(TColor value) { FCopyColor = value; }
    TColor CopyFontColor() const { return FCopyFontColor; }
    void SetCopyFontColor(TColor value) { FCopyFontColor = value; }
    // The text of the box painted as a copy for the current record.
    QString CopyText() const;
    // Sorting keeps each stored value with its shown text.
    void SetSorted(bool value) override;

protected:
    int IndexOfValue(const QString &value) const override;
    QString ValueOfIndex(int index) const override;

private:
    std::unique_ptr<TFieldDataLink> FDispDataLink;
    std::unique_ptr<TStringList> FValueItems;
    TColor FCopyFontColor = clWindowText;
    TColor FCopyColor = clWindow;
};

namespace KelDBComboBox {
KVCOMPONENTS_EXPORT void Register();
} // namespace KelDBComboBox
