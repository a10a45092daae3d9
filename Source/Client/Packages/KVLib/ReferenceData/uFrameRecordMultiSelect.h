#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"
#include "uZOLTSearchInclude.h"

#include "DB/DB.h"

#include <QString>

#include <utility>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QToolBar;
class TClientDataSet;
class TDataSource;
class TdxDBGrid;

// A list of chosen records that other windows embed: a group box with a toolbar (add, remove,
// edit), the grid over memList and, while the list is empty, a text in its place. A kind gives
// its texts, fields and columns, and what adding and editing open.
class KVLIB_EXPORT TfraRecordMultiSelect : public TZOLTFrame, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfraRecordMultiSelect, TZOLTFrame)
    KV_INTERFACES(TZOLTFrame, IZOLTSearchSelectResult)

public:
    struct TFieldSpec {
        const char *Name;
        TFieldType Type;
        int Size;
    };
    struct TLayout {
        QString GroupCaption;
        QString ToolbarCaption;
        QString AddCaption;
        QString RemoveCaption;
        QString EditCaption;
        bool SeparatorBeforeEdit = false;
        // The edit item on the grid's pop-up menu too.
        bool EditOnGridMenu = false;
        QString EmptyText;
        QString KeyField;
        std::vector<TFieldSpec> Fields;
        // Field and caption.
        std::vector<std::pair<const char *, QString>> Columns;
    };

    TfraRecordMultiSelect(TComponent *AOwner, const TLayout &Layout);
    ~TfraRecordMultiSelect() override;

    // True, with the list on its row, when the key (an integer or a text) is listed.
    bool KeyInList(const Variant &ID);

    virtual void AddToListClick() = 0;
    void RemoveFromListClick();
    virtual void EditClick() = 0;

    QGroupBox *grpSelected = nullptr;
    QToolBar *barSelect = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmRemove = nullptr;
    QAction *itmEdit = nullptr;
    TdxDBGrid *grdList = nullptr;
    QLabel *lblEmpty = nullptr;
    TClientDataSet *memList = nullptr;
    TDataSource *dsrList = nullptr;

protected:
    // What a manager opened by AddToListClick hands its rows to: this frame while it exists.
    // A manager may stay open after the frame's window has gone, so it never holds the frame.
    IZOLTSearchSelectResult *SearchReceiver();
    // The empty text or the grid; remove and edit only with rows.
    void UpdateState();
    // The key's row to edit, listed or appended.
    void EditOrAppend(const Variant &ID);
    // The listed key's row goes.
    void RemoveKey(const Variant &ID);
    // The key of the current row; 0 for an empty list.
    int CurrentKey() const;
    // The same as text; empty for an empty list.
    QString CurrentKeyText() const;
    // The key's row listed or appended with every other field of the list read from Row by
    // name, then the state brought up to date.
    void AddOrUpdateRow(const Variant &ID, TDataSet &Row);

private:
    QString FKeyField;
    TInterfacePtr<IZOLTSearchSelectResult> FSearchReceiver;
};
