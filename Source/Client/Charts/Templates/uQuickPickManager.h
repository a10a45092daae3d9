#pragma once

#include "uZOLTSearchExGrid.h"

#include <QString>

class QWidget;

// "Quick Pick Manager": one user's quick picks of one broker; Edit opens the quick pick editor,
// Delete deletes with confirmation, Add does nothing (quick picks come from the template
// selection form). Messages 133 and 134 search again.
class TfrmQuickPickManager : public TfrmZOLTSearchExGrid {
    Q_OBJECT
    KV_CLASS(TfrmQuickPickManager, TfrmZOLTSearchExGrid)

public:
    explicit TfrmQuickPickManager(TComponent *AOwner);
    ~TfrmQuickPickManager() override;

    // Shows a manager of the user's quick picks of the broker.
    static bool MiniManage(int UserID, const QString &TemplateBrokerID, QWidget *ParentForm);
    using TfrmZOLTSearchExGrid::MiniManage;

    void FormCreate(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Text) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    int UserID() const { return FUserID; }
    const QString &TemplateBrokerID() const { return FTemplateBrokerID; }
    // The highlighted quick pick; empty when none.
    QString FocusedQuickPickID() const;

protected:
    // The user and the broker are bound as parameters.
    void FillSQLStringList(TStrings &SQL, bool ShowAll) override;
    void FillSQLParams(bool ShowAll) override;
    void ClearParams() override {}
    void Add() override {}
    void Edit() override;
    void Delete() override;

private:
    int FUserID = -1;
    QString FTemplateBrokerID;
};
