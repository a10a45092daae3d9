#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindManager.h"
#include "uKelvaRecordPopup.h"

#include <QString>

#include <memory>

class QWidget;
class TDataSet;
class TSuperbillManagerSearch;

// "Superbill Manager": the definitions by name, found by the server's SuperbillManager from a
// search structure; registered as the manager of "Superbills - Add/Edit" with its navigator
// item.
class KVLIB_EXPORT TfrmSuperbillManager final : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmSuperbillManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmSuperbillManager(TComponent *AOwner);
    ~TfrmSuperbillManager() override;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;

private:
    std::unique_ptr<TSuperbillManagerSearch> FSearch;
};

KVLIB_EXPORT void ManageSuperbillsMDI(QWidget *ParentForm);

// The pop-up menu of a superbill key field: "&PowerSearch for Superbill" (the chosen key into
// the field), "&Add a new superbill", "&Edit currently selected superbill".
class KVLIB_EXPORT TpopSuperbill : public TpopKelvaRecord {
    Q_OBJECT

public:
    TpopSuperbill(QWidget *ParentForm, TDataSet *ParentDataSet, const QString &ParentField);
    ~TpopSuperbill() override;
};
