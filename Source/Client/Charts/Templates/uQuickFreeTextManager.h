#pragma once

#include "uZOLTSearchExGrid.h"

#include <QString>

class QWidget;

// "Quick Free Text Manager": one user's quick free texts by name; Edit opens the quick free
// text editor, Delete deletes with confirmation, Add does nothing (quick free texts come from the
// free-text section editor). Messages 154 and 155 search again.
class TfrmQuickFreeTextManager : public TfrmZOLTSearchExGrid {
    Q_OBJECT
    KV_CLASS(TfrmQuickFreeTextManager, TfrmZOLTSearchExGrid)

public:
    explicit TfrmQuickFreeTextManager(TComponent *AOwner);
    ~TfrmQuickFreeTextManager() override;

    // Shows a manager of the user's quick free texts.
    static bool MiniManage(int UserID, QWidget *ParentForm);
    using TfrmZOLTSearchExGrid::MiniManage;

    void FormCreate(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Text) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    int UserID() const { return FUserID; }
    // The highlighted quick free text; empty when none.
    QString FocusedQuickFreeTextID() const;

protected:
    void FillSQLStringList(TStrings &SQL, bool ShowAll) override;
    void FillSQLParams(bool ShowAll) override;
    void ClearParams() override {}
    void Add() override {}
    void Edit() override;
    void Delete() override;

private:
    int FUserID = -1;
};
