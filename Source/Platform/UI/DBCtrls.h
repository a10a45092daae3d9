#pragma once

#include "UI/Controls.h"
#include "UI/KVRtlUiGlobal.h"

#include "DB/DB.h"

#include <QComboBox>
#include <QLineEdit>

#include <memory>

class QPainter;
class TStrings;

// The link of a data-aware control to one field of a data source: it tells the control when to
// show the field again (OnDataChange: scrolled, changed, opened), when to write its pending
// edit (OnUpdateData) and when editing starts or stops (OnEditingChange).
class KVRTLUI_EXPORT TFieldDataLink : public TDataLink {
public:
    TFieldDataLink();
    ~TFieldDataLink() override;

    // Named in error messages.
    TComponent *Control() const { return FControl; }
    void SetControl(TComponent *value) { FControl = value; }
    const QString &FieldName() const { return FFieldName; }
    // Raises EDatabaseError when an open dataset has no such field.
    void SetFieldName(const QString &value);
    TField *Field() const { return FField; }
    // A read-only link never puts the dataset into edit.
    void SetReadOnly(bool value);
    // The field exists and can be changed through this link.
    bool CanModify() const;
    // Puts the dataset into edit when the field can be changed; answers whether it is editing.
    bool Edit();
    // The control's value differs from the field's; UpdateRecord will write it.
    void Modified() { FModified = true; }
    bool IsModified() const { return FModified; }
    // Shows the field's value again, dropping the control's change.
    void Reset();
    // Writes a pending change of the control into the field.
    void UpdateRecord();

    TNotifyEvent OnDataChange;
    TNotifyEvent OnEditingChange;
    TNotifyEvent OnUpdateData;
    TNotifyEvent OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField *field) override;
    void UpdateData() override;

private:
    void UpdateField();
    void SetField(TField *value);

    TComponent *FControl = nullptr;
    QString FFieldName;
    TField *FField = nullptr;
    bool FModified = false;
};

// Whether a typed character can go into the field: digits and signs for numbers, anything for
// text and dates.
KVRTLUI_EXPORT bool FieldIsValidChar(const TField *field, QChar c);

// A one-line edit of a field: shows the field's display text, its edit text while focused,
// goes into edit on the first key, writes the field when left, and stays read-only while the
// dataset is not being edited (so for good when it cannot be).
class KVRTLUI_EXPORT TDBEdit : public QLineEdit, public TControl {
    Q_OBJECT
    KV_CLASS(TDBEdit, TControl)

public:
    explicit TDBEdit(TComponent *owner = nullptr);
    ~TDBEdit() override;

    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *value);
    QString DataField() const;
    void SetDataField(const QString &value);
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    TField *Field() const;
    QString Text() const { return text(); }
    void SetText(const QString &value) { setText(value); }

protected:
    TFieldDataLink *DataLink() const { return FDataLink.get(); }
    void Change() override;
    void DoEnter() override;
    void DoExit() override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void DataChange();
    void UpdateData();
    void EditingChange();

    std::unique_ptr<TFieldDataLink> FDataLink;
    bool FFocused = false;
};

enum class TComboBoxStyle {
    csDropDown,
    csSimple,
    csDropDownList,
    csOwnerDrawFixed,
    csOwnerDrawVariable
};
KVRTLUI_EXPORT const TEnumInfo &ComboBoxStyleEnumInfo();
enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
KVRTLUI_EXPORT const TEnumInfo &EditCharCaseEnumInfo();

// Painting one item of an owner-drawn list: the canvas comes with the brush and pen of the
// item's state.
using TDrawItemEvent = std::function<void(TObject *control, QPainter &canvas, int index,
                                          const QRect &rect, TOwnerDrawState state)>;
using TMeasureItemEvent = std::function<void(TObject *control, int index, int &height)>;

// A combo box of a field: the field holds an item's text (in the list styles) or the typed
// text. Choosing an item goes into edit first; where the dataset cannot be edited the choice
// is not taken; leaving the box writes the field.
class KVRTLUI_EXPORT TDBComboBox : public QComboBox, public TControl {
    Q_OBJECT
    KV_CLASS(TDBComboBox, TControl)

public:
    explicit TDBComboBox(TComponent *owner = nullptr);
    ~TDBComboBox() override;

    TDataSource *DataSource() const;
    virtual void SetDataSource(TDataSource *value);
    QString DataField() const;
    void SetDataField(const QString &value);
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    TField *Field() const;

    TComboBoxStyle Style() const { return FStyle; }
    virtual void SetStyle(TComboBoxStyle value);
    // The shown texts.
    TStrings *Items() const { return FItems.get(); }
    // Copies the texts and shows the field again.
    virtual void SetItems(const TStrings *value);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int value) { setCurrentIndex(value); }
    // The edit text, or the chosen item's text in the list styles.
    QString Text() const { return currentText(); }
    void SetText(const QString &value);
    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool value);
    bool AutoDropDown() const { return FAutoDropDown; }
    void SetAutoDropDown(bool value) { FAutoDropDown = value; }
    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int value) { setMaxVisibleItems(value); }
    bool Sorted() const { return FSorted; }
    virtual void SetSorted(bool value);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase value);
    int ItemHeight() const;
    void SetItemHeight(int value) { FItemHeight = value; }
    bool DroppedDown() const { return FDroppedDown; }

    // Paints item `index` (-1: none) of an owner-drawn style: OnDrawItem, or the item's text.
    virtual void DrawItem(QPainter &canvas, int index, const QRect &rect, TOwnerDrawState state);
    void showPopup() override;
    void hidePopup() override;

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;
    TNotifyEvent OnDropDown;

protected:
    TFieldDataLink *DataLink() const { return FDataLink.get(); }
    bool IsListStyle() const;
    bool IsOwnerDrawStyle() const;
    // The text the field gets, and showing the field's text.
    virtual QString GetComboText() const;
    virtual void SetComboText(const QString &value);
    // Where a stored value is in the list (-1: nowhere) and the value an item stores.
    virtual int IndexOfValue(const QString &value) const;
    virtual QString ValueOfIndex(int index) const;
    // Shows the field again (also when the data link says the record changed).
    void DataChange();
    void UpdateData();
    void Click() override;
    void Change() override;
    void DoExit() override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Chosen(int index);
    void EditingChange();
    void ConnectEdit();

    std::unique_ptr<TFieldDataLink> FDataLink;
    std::unique_ptr<TStrings> FItems;
    TComboBoxStyle FStyle = TComboBoxStyle::csDropDown;
    TEditCharCase FCharCase = TEditCharCase::ecNormal;
    bool FAutoComplete = true;
    bool FAutoDropDown = false;
    bool FSorted = false;
    bool FDroppedDown = false;
    int FItemHeight = 0;
};
