#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSearchExGrid.h"

#include <QString>

#include <vector>

class IZOLTSearchSelectResult;
class TInspectorPickRow;
class TInspectorTextRow;

// The application message that makes an open user search read its results again.
inline constexpr int UserManagerRefreshMessage = 60013;

// A read-only search of the users on the main connection, for windows that pick users. Users
// are added and changed in the user management panel of the configuration window.
class KVLIB_EXPORT TfrmUserManager : public TfrmZOLTSearchExGrid {
    Q_OBJECT
    KV_CLASS(TfrmUserManager, TfrmZOLTSearchExGrid)

public:
    explicit TfrmUserManager(TComponent *AOwner);
    ~TfrmUserManager() override;

    void FormCreate(TObject *Sender) override;
    // Kind 3 "User Manager", 4 "user".
    void FormNeedString(int Kind, QString &Text) override;
    // 60013 searches again.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    TInspectorTextRow *rowUserName = nullptr;
    TInspectorTextRow *rowLastName = nullptr;
    TInspectorTextRow *rowFirstName = nullptr;
    TInspectorTextRow *rowMiddleName = nullptr;
    // "Any", "Active Only" or "Inactive Only".
    TInspectorPickRow *rowActiveStatus = nullptr;

protected:
    // The users, one condition per criterion given, each bound as a parameter.
    void FillSQLStringList(TStrings &SQL, bool ShowAll) override;
    void FillSQLParams(bool ShowAll) override;
    // The text criteria empty, "Active Only", the user name focused.
    void ClearParams() override;
    // Only tells where users are added, and stays open.
    void Add() override;
    void Edit() override;
    void Delete() override;

private:
    // The criterion rows with text, in the order their parameters appear.
    struct TCriterion {
        TInspectorTextRow *Row;
        const char *Column;
        const char *Param;
    };
    std::vector<TCriterion> Criteria() const;
};

// The user search in select mode (results not shown at once), its choice handed to ResultIntf.
// An open user search is brought forward instead, and the answer is true.
KVLIB_EXPORT bool SelectUser(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf);
KVLIB_EXPORT bool MultiSelectUser(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf);
