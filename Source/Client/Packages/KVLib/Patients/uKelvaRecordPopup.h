#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class IZOLTSearchSelectResult;
class QAction;
class QMenu;
class QWidget;
class TDataSet;

// The pop-up menu of a field holding a record's key: a search item (the default: the record
// kind's manager in select mode; the chosen key goes into the field, its dataset put into edit
// mode first), an add item and an edit item (only while the field holds a value). A kind's
// menu names its items and what they open; a kind without Search has only add, a separator and
// edit.
class KVLIB_EXPORT TpopKelvaRecord : public QObject {
    Q_OBJECT

public:
    struct TActions {
        QString SearchCaption;
        QString AddCaption;
        QString EditCaption;
        std::function<void(QWidget *ParentForm, IZOLTSearchSelectResult *Receiver)> Search;
        std::function<void(QWidget *ParentForm)> Add;
        std::function<void(int ID, QWidget *ParentForm)> Edit;
    };

    TpopKelvaRecord(QWidget *ParentForm, TDataSet *ParentDataSet, const QString &ParentField,
                    TActions Actions);
    ~TpopKelvaRecord() override;

    // Brings the items up to the field's value; the menu does so before it shows.
    void UpdateItems();
    // The chosen key into the field.
    void SetKey(int ID);

    QMenu *Menu() const { return FMenu.get(); }
    QAction *itmPowerSearch = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmEdit = nullptr;

private:
    class TReceiver;

    QWidget *FParentForm;
    TDataSet *FParentDataSet;
    QString FParentField;
    TActions FActions;
    std::unique_ptr<QMenu> FMenu;
    // Counted: the manager it is handed to may outlive the menu.
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
};
