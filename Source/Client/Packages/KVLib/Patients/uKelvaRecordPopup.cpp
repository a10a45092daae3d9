/*
 * Builds a pop-up menu over one key field of a dataset and runs its choices through the callbacks
 * in FActions. Search is handed a receiver object; the ID chosen there comes back through
 * ZOLTSearchSelectResult to SetKey, which writes it to the field. Edit reads the key from that
 * same field, so its item is enabled by the field's value, refreshed before the menu shows and
 * after SetKey.
 */
#include "uKelvaRecordPopup.h"

#include "uZOLTSearchInclude.h"

#include "uZOLTInterfacedObjects.h"

#include "UI/Guard.h"

#include "DB/DB.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

class TpopKelvaRecord::TReceiver : public TZOLTInterfacedObject, public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTSearchSelectResult)

public:
    explicit TReceiver(TpopKelvaRecord *Menu)
        : FMenu(Menu) {}
    void ZOLTSearchSelectResult(TForm *, const Variant &ID, bool, TZOLTSearchCancel &) override {
        if (FMenu)
            FMenu->SetKey(ID.AsInteger());
    }

private:
    // Qt clears this pointer when the menu object goes, so a choice that arrives later is dropped.
    QPointer<TpopKelvaRecord> FMenu;
};

TpopKelvaRecord::TpopKelvaRecord(QWidget *ParentForm, TDataSet *ParentDataSet,
                                 const QString &ParentField, TActions Actions)
    : QObject(ParentForm)
    , FParentForm(ParentForm)
    , FParentDataSet(ParentDataSet)
    , FParentField(ParentField)
    , FActions(std::move(Actions))
    , FMenu(std::make_unique<QMenu>())
    , FReceiver(NewInterfaced<TReceiver>(this)) {
    if (FActions.Search) {
        itmPowerSearch = FMenu->addAction(FActions.SearchCaption);
        FMenu->setDefaultAction(itmPowerSearch);
        connect(itmPowerSearch, &QAction::triggered, this,
                [this] { Guarded([&] { FActions.Search(FParentForm, FReceiver.get()); }); });
    }
    itmAdd = FMenu->addAction(FActions.AddCaption);
    // Without a search the add and edit items stand apart.
    if (!FActions.Search)
        FMenu->addSeparator();
    itmEdit = FMenu->addAction(FActions.EditCaption);
    connect(FMenu.get(), &QMenu::aboutToShow, this, [this] { Guarded([&] { UpdateItems(); }); });
    connect(itmAdd, &QAction::triggered, this,
            [this] { Guarded([&] { FActions.Add(FParentForm); }); });
    connect(itmEdit, &QAction::triggered, this, [this] {
        Guarded([&] {
            TField *Field = FParentDataSet->FieldByName(FParentField);
            // The item's enabled state dates from the last UpdateItems, so null is tested again at
            // the click.
            if (!Field->IsNull())
                FActions.Edit(Field->AsInteger(), FParentForm);
        });
    });
    UpdateItems();
}

TpopKelvaRecord::~TpopKelvaRecord() = default;

void TpopKelvaRecord::UpdateItems() {
    // FindField lets a missing field, like a null dataset, simply disable the item.
    TField *Field = FParentDataSet ? FParentDataSet->FindField(FParentField) : nullptr;
    itmEdit->setEnabled(Field && FParentDataSet->Active() && !Field->IsNull());
}

void TpopKelvaRecord::SetKey(int ID) {
    // A dataset already editing or inserting keeps its state and its pending values.
    if (FParentDataSet->State() != TDataSetState::dsEdit &&
        FParentDataSet->State() != TDataSetState::dsInsert)
        FParentDataSet->Edit();
    FParentDataSet->FieldByName(FParentField)->SetAsInteger(ID);
    UpdateItems();
}
