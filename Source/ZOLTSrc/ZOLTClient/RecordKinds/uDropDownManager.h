#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindManager.h"

#include <QString>

#include <memory>

class TDropDownManagerSearch;

// "Dropdown Data Manager": the logged-in user's values of one list type, by value. The server
// picks the rows from a search structure ("DropDownManager" with "Search"); there are no
// criteria.
class KVLIB_EXPORT TfrmDropdownManager final : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmDropdownManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmDropdownManager(TComponent *AOwner);
    ~TfrmDropdownManager() override;

    // The list the manager shows, and the longest value its editors take.
    QString DropDownTypeID;
    int FieldSize = 200;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override {}
    void Add() override;
    void Edit() override;

private:
    std::unique_ptr<TDropDownManagerSearch> FSearch;
};

// Brings an open "Dropdown Data Manager" to front, whatever type it shows; else opens one for
// the type, mini-managed, as an MDI window.
KVLIB_EXPORT void ManageDropdownDataMDI(const QString &DropDownTypeID, int FieldSize,
                                        QWidget *ParentForm);
