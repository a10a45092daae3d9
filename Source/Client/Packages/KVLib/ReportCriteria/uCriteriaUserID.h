#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportCriteriaFrame.h"
#include "uZOLTReportCriteriaIncludeClient.h"
#include "uZOLTSearchInclude.h"

#include <QString>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class TZOLTButtonEdit;

// A report's user criterion: all users, the logged-in user, or one chosen in the user
// manager; the box shows the choice, a click or the space bar offers the three.
class KVLIB_EXPORT TfraCriteriaUserID : public TZOLTReportCriteriaFrame,
                                        public IZOLTReportCriteria,
                                        public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfraCriteriaUserID, TZOLTReportCriteriaFrame)
    KV_INTERFACES(TZOLTReportCriteriaFrame, IZOLTReportCriteria, IZOLTSearchSelectResult)

public:
    explicit TfraCriteriaUserID(TComponent *AOwner);
    ~TfraCriteriaUserID() override;

    // 0: all users.
    int UserID() const { return FUserID; }
    // A user's names are looked up; 0 shows "< All Users >".
    void SetUserID(int Value);
    // The login name; empty for all users.
    const QString &UserName() const { return FUserName; }
    // "User: " and the user's name, or "All Users".
    QString GetCriteriaDescription() const;
    bool CheckValidity() override { return true; }

    // The user manager's choice.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    QGroupBox *boxUser = nullptr;
    QLabel *lblUser = nullptr;
    TZOLTButtonEdit *bedUserID = nullptr;
    QMenu *popUsers = nullptr;
    QAction *itmAllUsers = nullptr;
    QAction *itmSelectUser = nullptr;
    QAction *itmCurrentUser = nullptr;

private:
    void ShowMenu();

    int FUserID = 0;
    QString FNameStr;
    QString FUserName;
};
