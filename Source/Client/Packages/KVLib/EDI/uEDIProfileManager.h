#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindManager.h"

#include <QString>

#include <utility>
#include <vector>

class IZOLTSearchSelectResult;
class QMenu;
class QToolButton;
class QWidget;
struct TKelvaRecordKind;

// The EDI profiles: the permission and data ID "EDIPROFILES", the manager's table.
KVLIB_EXPORT const TKelvaRecordKind &EDIProfileRecordKind();

// The registered profile types, in menu order: type ID and title.
KVLIB_EXPORT std::vector<std::pair<QString, QString>> EDIProfileTypeList();

// "EDI Profile Manager": the profiles by name (anywhere in it, any case), active status and
// type. Add offers the registered types; a saved or deleted profile searches again.
class KVLIB_EXPORT TfrmEDIProfileManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmEDIProfileManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmEDIProfileManager(TComponent *AOwner);
    ~TfrmEDIProfileManager() override;

    // 216 saved and 217 deleted profiles search again.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // The type's editor on a new profile, then the manager closes unless it is to stay open.
    void AddProfileOfType(const QString &TypeID);

    // "Any" (value "-1") and the types.
    TInspectorPickRow *rowType = nullptr;
    QToolButton *btnAddType = nullptr;
    QMenu *mnuAddType = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;
    void Edit() override;
    void Delete() override;

private:
    std::vector<std::pair<QString, QString>> FTypes;
};

KVLIB_EXPORT void ManageEDIProfilesMDI(QWidget *ParentForm);
KVLIB_EXPORT void MultiSelectEDIProfile(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf);
// The name of the profile on the row a profile search window answered with; empty when the
// window is not a search window or has no row.
KVLIB_EXPORT QString SelectedEDIProfileName(QWidget *SearchForm);
