#pragma once

#include "KVLibGlobal.h"

#include "UI/Controls.h"

#include "RTL/Variants.h"

#include <QComboBox>
#include <QList>
#include <QString>

#include <memory>

class TCustomImageList;
class TDataSource;
class TField;
class TFieldDataLink;
class TZOLTLookupListLink;

// A drop-down list of the rows of a list data source, showing ListField and keyed on KeyField,
// that stores the chosen row's key in the bound field (DataSource and DataField). Without a
// bound field it only keeps the key it was given. Only the user's choices fire OnChange; a
// chosen row goes into the bound dataset at once (edit state first when the dataset browses).
class KVLIB_EXPORT TZOLTDBLookupComboBox : public QComboBox, public TControl {
    Q_OBJECT
    KV_CLASS(TZOLTDBLookupComboBox, TControl)

public:
    explicit TZOLTDBLookupComboBox(TComponent *AOwner = nullptr);
    ~TZOLTDBLookupComboBox() override;

    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *Value);
    QString DataField() const;
    void SetDataField(const QString &Value);
    TField *Field() const;

    TDataSource *ListSource() const;
    void SetListSource(TDataSource *Value);
    const QString &KeyField() const { return FKeyField; }
    void SetKeyField(const QString &Value);
    const QString &ListField() const { return FListField; }
    void SetListField(const QString &Value);

    // The key shown: the bound field's value, else the one set last; Null when none.
    Variant KeyValue() const;
    // Shows the row of that key (none when it is not listed). The bound field is not written.
    void SetKeyValue(const Variant &Value);
    // The shown row's ListField text; empty when no row is shown.
    QString Text() const;

    // Reads the list rows again (the list link does it when the list dataset changes).
    void ListChanged();

protected:
    void Change() override;
    // The rows offered, keys and texts in item order: by default the list source's.
    virtual void ReadItems(QList<Variant> &Keys, QStringList &Texts) const;
    // The items were filled again.
    virtual void ItemsFilled() {}

private:
    friend class TZOLTLookupListLink;
    void DataChange();
    void Chosen(int Index);
    void ShowKey(const Variant &Key);

    std::unique_ptr<TFieldDataLink> FDataLink;
    std::unique_ptr<TZOLTLookupListLink> FListLink;
    QString FKeyField;
    QString FListField;
    Variant FKeyValue;
    // The keys of the items, in item order.
    QList<Variant> FKeys;
    bool FFilling = false;
};

// A drop-down of rows that the owner holds in three parallel lists instead of a dataset: the
// keys as texts, the names shown, and the index of each row's picture in Images (-1 or out of
// range: none). Bound to a field like the lookup combo; ItemsChanged shows the lists again.
class KVLIB_EXPORT TZOLTDBImageComboBox : public TZOLTDBLookupComboBox {
    Q_OBJECT
    KV_CLASS(TZOLTDBImageComboBox, TZOLTDBLookupComboBox)

public:
    explicit TZOLTDBImageComboBox(TComponent *AOwner = nullptr);
    ~TZOLTDBImageComboBox() override;

    QStringList Values;
    QStringList Descriptions;
    QList<int> ImageIndexes;
    // Not owned.
    TCustomImageList *Images = nullptr;

    void ItemsChanged() { ListChanged(); }

protected:
    void ReadItems(QList<Variant> &Keys, QStringList &Texts) const override;
    void ItemsFilled() override;
};
