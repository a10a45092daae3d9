/*
 * Keeps the user a report is limited to, as an ID with two names derived from it. The menu actions
 * and the user manager's answer all end in SetUserID, which alone changes the ID, the names and
 * the box text, so these stay in step. An ID of 0 stands for all users.
 */
#include "uCriteriaUserID.h"

#include "uUserData.h"
#include "uUserManager.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"

#include "UI/Guard.h"

#include "DB/DB.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfraCriteriaUserID, TZOLTReportCriteriaFrame)

TfraCriteriaUserID::TfraCriteriaUserID(TComponent *AOwner)
    : TZOLTReportCriteriaFrame(AOwner) {
    bedUserID = new TZOLTButtonEdit(this);
    bedUserID->SetName(QStringLiteral("bedUserID"));
    boxUser = PlaceLabelledGroup(QStringLiteral("User"), QStringLiteral("Limit to selected user"),
                                 bedUserID, lblUser);

    popUsers = new QMenu(this);
    popUsers->setObjectName(QStringLiteral("popUsers"));
    itmAllUsers = popUsers->addAction(QStringLiteral("All Users"));
    popUsers->addSeparator();
    itmSelectUser = popUsers->addAction(QStringLiteral("Select User"));
    itmCurrentUser = popUsers->addAction(QStringLiteral("Current User"));
    // The handlers run their work inside Guarded, each with this as context object, so Qt drops
    // the connections when the frame is destroyed.
    connect(itmAllUsers, &QAction::triggered, this, [this] { Guarded([this] { SetUserID(0); }); });
    connect(itmCurrentUser, &QAction::triggered, this, [this] {
        Guarded([this] {
            TZOLTGlobals *Globals = ZOLTGlobals();
            // Without globals or a login the earlier choice stays.
            if (Globals && Globals->Login)
                SetUserID(Globals->Login->UserID);
        });
    });
    // The frame passes itself along, and the choice comes back through ZOLTSearchSelectResult.
    connect(itmSelectUser, &QAction::triggered, this,
            [this] { Guarded([this] { SelectUser(FormOf(this), this); }); });
    bedUserID->OnButtonClick = [this] { ShowMenu(); };
    // Comes last because it writes to bedUserID; FUserID is 0 already, but the box still needs its
    // text.
    SetUserID(0);
}

TfraCriteriaUserID::~TfraCriteriaUserID() = default;

void TfraCriteriaUserID::ShowMenu() {
    popUsers->popup(bedUserID->mapToGlobal(QPoint(0, bedUserID->height())));
}

void TfraCriteriaUserID::SetUserID(int Value) {
    FUserID = Value;
    // Cleared before the lookup, so an ID that is not found keeps no names of the previous user;
    // the box is then empty too, though FUserID holds the new ID.
    FNameStr.clear();
    FUserName.clear();
    if (Value == 0) {
        bedUserID->SetText(QStringLiteral("< All Users >"));
        return;
    }
    TdatUserData Users;
    QString Shown;
    if (Users.LookupUser(Value)) {
        // Reads the row LookupUser found, so it is called only after a successful lookup and while
        // Users exists.
        const auto Field = [&Users](const char *Name) {
            return Users.qryUser->FieldByName(QString::fromLatin1(Name))->AsString();
        };
        FNameStr =
            ZOLTLib::BuildPrettyName(Field("FirstName"), Field("MiddleName"), Field("LastName"));
        FUserName = Field("UserName");
        Shown = ZOLTLib::BuildName(Field("FirstName"), Field("MiddleName"), Field("LastName"),
                                   QString());
    }
    bedUserID->SetText(Shown);
}

QString TfraCriteriaUserID::GetCriteriaDescription() const {
    // Tests the ID and not the name: 0 gives "User: All Users".
    return QStringLiteral("User: ") + (FUserID != 0 ? FNameStr : QStringLiteral("All Users"));
}

void TfraCriteriaUserID::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                                TZOLTSearchCancel &) {
    SetUserID(ID.AsInteger());
}
