#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"
#include "uZOLTSearchInclude.h"

#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QToolBar;
class TClientDataSet;
class TDataSource;
class TdatProcedureData;
class TdxDBGrid;

// "Procedures Selected": a list of procedures other windows embed; callers read the chosen ones
// from memList (ProcedureCodeID, ProcedureCode, ProcedureCodeName).
class KVLIB_EXPORT TfraProcedureMultiSelect : public TZOLTFrame, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfraProcedureMultiSelect, TZOLTFrame)
    KV_INTERFACES(TZOLTFrame, IZOLTSearchSelectResult)

public:
    explicit TfraProcedureMultiSelect(TComponent *AOwner);
    ~TfraProcedureMultiSelect() override;

    // True, with the list on its row, when the procedure is listed.
    bool ProcCodeIDInList(int ProcedureCodeID);
    // The procedure's row read from ProcCode: its list row refreshed, or appended; nothing when
    // the code is gone.
    void AddOrUpdateProcedure(int ProcedureCodeID);
    // 6 refreshes a listed procedure, 50 takes it away.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // The procedure manager's chosen rows, one call each.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    void AddToListClick();
    void RemoveFromListClick();
    void EditProcedureClick();

    QGroupBox *grpSelected = nullptr;
    QToolBar *barSelect = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmRemove = nullptr;
    QAction *itmEdit = nullptr;
    TdxDBGrid *grdList = nullptr;
    QLabel *lblEmpty = nullptr;
    TClientDataSet *memList = nullptr;
    TDataSource *dsrList = nullptr;

private:
    void UpdateState();

    std::unique_ptr<TdatProcedureData> FData;
};
