#pragma once

#include <QGroupBox>
#include <QString>

#include <functional>

class QAction;
class QToolBar;
class TComponent;
class TDAMemDataTable;
class TDataSource;
class TdxDBGrid;

// The vaccine information statements of one record (a vaccine's defaults, or those handed out
// with a dose): a toolbar "Add" / "Delete" over a grid "Published", "CVX", "Vaccine Type" of a
// table keyed by KeyField with its owner in OwnerField. Add appends a row with a new key for the
// owner OwnerKey names; Delete takes the current row; each tells Changed. "Delete" is enabled
// only while there are rows.
class TVaccineVISGrid : public QGroupBox {
public:
    TVaccineVISGrid(const QString &Caption, TDAMemDataTable *Table, const QString &KeyField,
                    const QString &OwnerField, std::function<QString()> OwnerKey,
                    std::function<void()> Changed, TComponent *Owner, QWidget *Parent);
    ~TVaccineVISGrid() override;

    // Declares the statement fields of a table and its owner's key as its parameter.
    static void DeclareFields(TDAMemDataTable *Table, const QString &KeyField,
                              const QString &OwnerField);

    void AddRow();
    void DeleteRow();
    void UpdateState();
    // While rows are rebuilt by code: the controls are disabled.
    void SetControlsEnabled(bool Value);

    QToolBar *barVIS = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmDelete = nullptr;
    TdxDBGrid *grdVIS = nullptr;
    TDataSource *dsrVIS = nullptr;

private:
    TDAMemDataTable *FTable;
    QString FKeyField;
    QString FOwnerField;
    std::function<QString()> FOwnerKey;
    std::function<void()> FChanged;
};
