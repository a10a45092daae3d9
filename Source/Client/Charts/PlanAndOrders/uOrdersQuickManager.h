#pragma once

#include "uZOLTSearchExGrid.h"

// "Orders Quick Manager": the current user's quick picks, with Add, Edit and Delete through the
// quick-pick editor.
class TfrmOrdersQuickManager : public TfrmZOLTSearchExGrid {
    Q_OBJECT
    KV_CLASS(TfrmOrdersQuickManager, TfrmZOLTSearchExGrid)

public:
    explicit TfrmOrdersQuickManager(TComponent *AOwner);
    ~TfrmOrdersQuickManager() override;

    void FormCreate(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Text) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

protected:
    // The user is bound as a parameter, never written into the statement.
    void FillSQLStringList(TStrings &SQL, bool ShowAll) override;
    void FillSQLParams(bool ShowAll) override;
    void ClearParams() override {}
    void Add() override;
    void Edit() override;
    void Delete() override;

private:
    QString FocusedQuickID() const;
};
