/*
 * Shows a table of statement rows in a group box and lets the user add and delete them.
 * DeclareFields gives the table its shape and must run before the table is opened; the constructor
 * then binds the toolbar and grid to it. AddRow and DeleteRow work on the table in memory, report
 * through the change callback and end in UpdateState, which decides whether Delete can be used.
 */
#include "uVaccineVISGrid.h"

#include "uVaccineRecordKinds.h"

#include "uZOLTEditor.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/DBGrid.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
QString VgText(const char *Source) {
    return QCoreApplication::translate("uVaccineVISGrid", Source);
}
} // namespace

TVaccineVISGrid::TVaccineVISGrid(const QString &Caption, TDAMemDataTable *Table,
                                 const QString &KeyField, const QString &OwnerField,
                                 std::function<QString()> OwnerKey, std::function<void()> Changed,
                                 TComponent *Owner, QWidget *Parent)
    : QGroupBox(Caption, Parent)
    , FTable(Table)
    , FKeyField(KeyField)
    , FOwnerField(OwnerField)
    , FOwnerKey(std::move(OwnerKey))
    , FChanged(std::move(Changed)) {
    setObjectName(QStringLiteral("grpVIS"));
    auto *Layout = new QVBoxLayout(this);
    barVIS = new QToolBar(this);
    barVIS->setObjectName(QStringLiteral("barVIS"));
    barVIS->setToolButtonStyle(Qt::ToolButtonTextOnly);
    itmAdd = barVIS->addAction(VgText("Add"));
    itmAdd->setObjectName(QStringLiteral("itmVISAdd"));
    itmDelete = barVIS->addAction(VgText("Delete"));
    itmDelete->setObjectName(QStringLiteral("itmVISDelete"));
    QObject::connect(itmAdd, &QAction::triggered, this, [this] { Guarded([&] { AddRow(); }); });
    QObject::connect(itmDelete, &QAction::triggered, this,
                     [this] { Guarded([&] { DeleteRow(); }); });
    Layout->addWidget(barVIS);
    dsrVIS = new TDataSource(Owner);
    dsrVIS->SetDataSet(Table);
    grdVIS = new TdxDBGrid(Owner);
    grdVIS->SetName(QStringLiteral("grdVIS"));
    grdVIS->setParent(this);
    grdVIS->SetDataSource(dsrVIS);
    for (const auto &[Field, Text] :
         {std::pair{"PUBLISHDATE", "Published"}, std::pair{"VACCINETYPECVXCODE", "CVX"},
          std::pair{"VACCINETYPENAME", "Vaccine Type"}})
        grdVIS->CreateColumn(QLatin1String(Field))->SetCaption(VgText(Text));
    Layout->addWidget(grdVIS, 1);
    // Delete depends on whether the table has rows, so its state is worked out again on each
    // opening; the call at the end of the constructor covers a table that is already open.
    Table->AfterOpen = [this](TDataSet *Data) {
        VaccineWindows::ShowAsDate(Data->FindField(QStringLiteral("PUBLISHDATE")));
        UpdateState();
    };
    UpdateState();
}

TVaccineVISGrid::~TVaccineVISGrid() = default;

void TVaccineVISGrid::DeclareFields(TDAMemDataTable *Table, const QString &KeyField,
                                    const QString &OwnerField) {
    TFieldDef &Key = Table->FieldDefs().Add(KeyField, TFieldType::ftString, 32);
    Key.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    Table->FieldDefs().Add(OwnerField, TFieldType::ftString, 32);
    Table->FieldDefs().Add(QStringLiteral("PUBLISHDATE"), TFieldType::ftDateTime);
    Table->FieldDefs().Add(QStringLiteral("VACCINETYPECVXCODE"), TFieldType::ftString, 3);
    Table->FieldDefs().Add(QStringLiteral("VACCINETYPENAME"), TFieldType::ftString, 100);
    Table->Params().Add(OwnerField);
}

void TVaccineVISGrid::AddRow() {
    if (!FTable->Active())
        return;
    // Finishes a row still in edit, such as the one an earlier Add left open: this method does not
    // post the row it appends.
    if (FTable->Editing())
        FTable->Post();
    FTable->Append();
    FTable->FieldByName(FKeyField)->SetAsString(ZOLTEditorNewStringID());
    // The owner's key is asked for at the moment of adding, so the row goes to the record shown
    // now. Without a callback the owner stays empty.
    FTable->FieldByName(FOwnerField)->SetAsString(FOwnerKey ? FOwnerKey() : QString());
    if (FChanged)
        FChanged();
    UpdateState();
}

void TVaccineVISGrid::DeleteRow() {
    // The method is public, so it repeats the button's own conditions for callers that do not come
    // through the action.
    if (!itmDelete->isEnabled() || !FTable->Active() || FTable->IsEmpty())
        return;
    FTable->Delete();
    if (FChanged)
        FChanged();
    UpdateState();
}

void TVaccineVISGrid::UpdateState() {
    itmDelete->setEnabled(barVIS->isEnabled() && FTable->Active() && !FTable->IsEmpty());
}

void TVaccineVISGrid::SetControlsEnabled(bool Value) {
    barVIS->setEnabled(Value);
    grdVIS->setEnabled(Value);
    // Comes last because UpdateState reads the toolbar's enabled state: after
    // SetControlsEnabled(false), Delete is off even with rows.
    UpdateState();
}
