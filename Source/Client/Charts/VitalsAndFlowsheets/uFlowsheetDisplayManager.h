#pragma once

#include "uKelvaRecordKindManager.h"

#include <memory>

class QAction;
class TFlowsheetDisplayManagerSearch;

// "Flowsheet Display Manager": the displays the server's FlowsheetDisplayManager finds by name
// and active status, with which one is the default; Add, Edit and Delete go to the display
// editor. "Set Selected Flowsheet Display as Default" makes the focused one the default (the
// server clears the one before); the list shows it at the next search.
class TfrmFlowsheetDisplayManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmFlowsheetDisplayManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmFlowsheetDisplayManager(TComponent *AOwner);
    ~TfrmFlowsheetDisplayManager() override;

    void SetSelectedAsDefault();
    void UpdateDefaultAction();
    // Displays saved or deleted: the search runs again.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    QAction *itmSetDefault = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;

private:
    std::unique_ptr<TFlowsheetDisplayManagerSearch> FSearch;
};

namespace uFlowsheetDisplayManager {
// An open display manager to front, else a new MDI one managing over the parent.
void ManageFlowsheetDisplays(QWidget *ParentForm);
} // namespace uFlowsheetDisplayManager
