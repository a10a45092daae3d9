// The permission list and the master list; the product's list with its refusals, and end to
// end against a running KVLocalServer with the demo's front desk and administrator.

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "ZOLTEditorTestSupport.h"

#include "uKelvaConfig.h"
#include "uKelvaPermissions.h"
#include "uZOLTPermissions.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uKelvaEncryption.h"
#include "uZOLTInterfacedObjects.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The login as the permission list sees it: the emergency-access switches.
class TTestSession : public TZOLTInterfacedObjectNoRef, public IZOLTSessionEmergencyAccess {
    // The list finds the emergency switches through this interface. The plain object used further
    // down lacks it, and a list on that object is left with the group rules.
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTSessionEmergencyAccess)

public:
    TZOLTSessionEmergencyAccess &EmergencyAccess() override { return Access; }
    // Public so that a test can flip Enabled between two checks. The list has to look at it on
    // every check, since nothing tells the list that it changed.
    TZOLTSessionEmergencyAccess Access;
};

// Notes refusals and unknown keys as "denied Desc flag execute shown" and "missing Key".
class TNotingPermissions : public TZOLTPermissions {
public:
    using TZOLTPermissions::TZOLTPermissions;
    // One entry per callback, in call order. A granted check adds nothing, so an empty list also
    // proves that no refusal was reported.
    QStringList Noted;

protected:
    // Replaces the product's message with text a test can compare. The flag is written as its
    // number: view 0, add 1, edit 2, delete 3.
    void PermissionDenied(bool ShowMessage, const QString &ItemDesc, TZOLTPermissionFlag Flag,
                          bool IsExecute) override {
        Noted << QStringLiteral("denied %1 %2 %3 %4")
                     .arg(ItemDesc)
                     .arg(int(Flag))
                     .arg(IsExecute ? QStringLiteral("execute") : QStringLiteral("data"))
                     .arg(ShowMessage ? QStringLiteral("shown") : QStringLiteral("silent"));
    }
    void PermissionNotFound(const QString &ItemName) override {
        Noted << QStringLiteral("missing ") + ItemName;
    }
};

class ZOLTPermissionsTest : public ::testing::Test {
protected:
    // The values are sums of bits: view 1, add 2, edit 4, delete 8, execute 16. So 15 is all four
    // data rights, 17 is execute plus view, and 16 is execute without the view bit that an action
    // is checked by. The lookup ID must not be 1, because that group passes every known key and no
    // refusal could be tested.
    ZOLTPermissionsTest() {
        List.AddConfigItem(QStringLiteral("Data"), QStringLiteral("Data desc"), 15);
        List.AddConfigItem(QStringLiteral("Action"), QStringLiteral("Action desc"), 17);
        List.AddConfigItem(QStringLiteral("ExecOnly"), QStringLiteral("ExecOnly desc"), 16);
        List.AddConfigItem(QStringLiteral("ViewOnly"), QStringLiteral("ViewOnly desc"), 1);
        List.ConfigLookupID = 2;
    }

    TTestSession Session;
    // Takes the address of Session, so it has to be declared after it: members are built in this
    // order and destroyed in reverse. The name is given in mixed case on purpose, as the first
    // test expects it back in capitals.
    TNotingPermissions List{QStringLiteral("Permission"), &Session};
};

using F = TZOLTPermissionFlag;

} // namespace

// A flag's bit is 1 shifted by its number. Edit is 2, so it needs bit 4; ViewOnly holds 1, which
// lacks that bit, and the check is refused. Whether the refusal says "execute" or "data" depends
// on the item's value, not on the flag: Action with 17 and ExecOnly with 16 both say "execute".
TEST_F(ZOLTPermissionsTest, AFlagIsGrantedByItsBitAndARefusalSaysHowToWordIt) {
    EXPECT_EQ(List.ConfigName(), QStringLiteral("PERMISSION"));
    const struct {
        const char *Key;
        F Flag;
        // Reaches the callback inverted: a check that is not silent is noted as "shown".
        bool Silent;
        const char *Noted; // nullptr: granted
    } Cases[] = {
        {"Data", F::perDelete, false, nullptr},
        {"Data", F::perView, true, nullptr},
        {"ViewOnly", F::perView, false, nullptr},
        {"ViewOnly", F::perEdit, false, "denied ViewOnly desc 2 data shown"},
        {"ViewOnly", F::perAdd, true, "denied ViewOnly desc 1 data silent"},
        // An action is checked with view; its execute bit grants nothing by itself.
        {"Action", F::perView, false, nullptr},
        {"Action", F::perAdd, false, "denied Action desc 1 execute shown"},
        {"ExecOnly", F::perView, false, "denied ExecOnly desc 0 execute shown"},
        {"Unknown", F::perView, false, "missing Unknown"},
        // Keys are compared exactly.
        {"data", F::perView, true, "missing data"},
    };
    for (const auto &C : Cases) {
        // Without this the notes of earlier cases would pile up, and the comparison with exactly
        // one entry or none would fail.
        List.Noted.clear();
        const bool Granted = List.GetPermission(QString::fromLatin1(C.Key), C.Flag, C.Silent);
        EXPECT_EQ(Granted, C.Noted == nullptr) << C.Key << ' ' << int(C.Flag);
        EXPECT_EQ(List.Noted, C.Noted ? QStringList{QString::fromLatin1(C.Noted)} : QStringList())
            << C.Key << ' ' << int(C.Flag);
    }
}

TEST_F(ZOLTPermissionsTest, GroupOneAndEmergencyAccessPassEveryKnownKeyAndLogoutClearsValues) {
    // With no bit left in the value, a check on Data that passes below can only come from the
    // group-1 rule or the emergency switch.
    List.LookUp(QStringLiteral("Data"))->SetAsInteger(0);
    List.ConfigLookupID = 1;
    EXPECT_TRUE(List.GetPermission(QStringLiteral("Data"), F::perDelete, false));
    EXPECT_TRUE(List.GetPermission(QStringLiteral("ExecOnly"), F::perView, false));
    // Group 1 does not help an unknown key: it is still refused and reported as missing, not as
    // denied.
    EXPECT_FALSE(List.GetPermission(QStringLiteral("Unknown"), F::perView, false));
    EXPECT_EQ(List.Noted, QStringList{QStringLiteral("missing Unknown")});

    List.ConfigLookupID = 2;
    // Back in an ordinary group, so the switch alone has to grant this. Turning it off takes the
    // right away at the very next check, with no reload in between.
    Session.Access.Enabled = true;
    EXPECT_TRUE(List.GetPermission(QStringLiteral("Data"), F::perDelete, false));
    Session.Access.Enabled = false;
    EXPECT_FALSE(List.GetPermission(QStringLiteral("Data"), F::perDelete, true));

    // Logged out: the group-1 rule goes with the lookup ID, and no right of the last group
    // stays behind.
    List.ConfigLookupID = 0;
    // Resetting the lookup ID is not enough: Action would still hold 17 and ViewOnly 1, and both
    // contain the view bit. Clearing must not count as an edit either, so Modified stays false.
    List.ClearValues();
    for (const char *Key : {"Action", "ViewOnly"}) {
        EXPECT_FALSE(List.GetPermission(QString::fromLatin1(Key), F::perView, true)) << Key;
        EXPECT_FALSE(List.LookUp(QString::fromLatin1(Key))->Modified) << Key;
    }
    // The next read brings the group's values (here the defaults) back.
    List.ConfigLookupID = 2;
    List.ReadConfigFromStorage();
    EXPECT_TRUE(List.GetPermission(QStringLiteral("Action"), F::perView, true));
}

// This overload takes a bit instead of a flag: 1, 2, 4 and 8 become flags 0, 1, 2 and 3. Its last
// argument also has the opposite sense to the flag form. Here true means show the message, so
// level 2 with true is noted as "shown" and level 4 with false as "silent".
TEST_F(ZOLTPermissionsTest, TheLevelFormMapsOneBitToAFlagAndRaisesForAnyOther) {
    EXPECT_TRUE(List.GetPermission(QStringLiteral("ViewOnly"), 1, true));
    EXPECT_FALSE(List.GetPermission(QStringLiteral("ViewOnly"), 2, true));
    EXPECT_FALSE(List.GetPermission(QStringLiteral("ViewOnly"), 4, false));
    EXPECT_FALSE(List.GetPermission(QStringLiteral("ViewOnly"), 8, false));
    EXPECT_EQ(List.Noted, (QStringList{QStringLiteral("denied ViewOnly desc 1 data shown"),
                                       QStringLiteral("denied ViewOnly desc 2 data silent"),
                                       QStringLiteral("denied ViewOnly desc 3 data silent")}));
    // 16 is a single bit but has no flag of its own, 3 has two bits and 0 has none. Each raises
    // although Data holds 15, so a wrong level is never answered with a plain yes or no.
    for (int Level : {16, 3, 0})
        EXPECT_EQ(MessageOf([&] { List.GetPermission(QStringLiteral("Data"), Level, true); }),
                  QStringLiteral("Exception: Unhandled GetPermission Level: %1").arg(Level));
}

TEST_F(ZOLTPermissionsTest, EachGroupReadsItsOwnValuesAndMissingOnesKeepTheirDefaults) {
    List.LookUp(QStringLiteral("Data"))->SetAsInteger(1);
    List.WriteConfigToStorage();
    // Differs from the stored 1, so the 1 found after reading must have come from storage and not
    // from memory. Reading also resets Modified.
    List.LookUp(QStringLiteral("Data"))->SetAsInteger(7);
    List.ReadConfigFromStorage();
    EXPECT_EQ(List.LookUp(QStringLiteral("Data"))->AsInteger(), 1);
    EXPECT_FALSE(List.LookUp(QStringLiteral("Data"))->Modified);

    // Nothing was written for group 3. The item has to go back to its default of 15 instead of
    // keeping the 1 of group 2, which would refuse the edit check below.
    List.ConfigLookupID = 3;
    List.ReadConfigFromStorage();
    EXPECT_EQ(List.LookUp(QStringLiteral("Data"))->AsInteger(), 15);
    EXPECT_TRUE(List.GetPermission(QStringLiteral("Data"), F::perEdit, true));
}

// The master list is one object for the whole process. Whatever this test adds stays there for
// later tests unless it is removed, hence the two removals at the end.
TEST_F(ZOLTPermissionsTest, TheMasterListFillsTheLoginsListAndRefusesBlankAndDoubleEntries) {
    TZOLTPermissionsMasterList &Master = *ZOLTPermissionsMasterList();
    EXPECT_EQ(&Master, ZOLTPermissionsMasterList());
    // The blanks around the key are trimmed when it is added: the lookups below find it without
    // them.
    Master.AddPermissionModify(QStringLiteral(" Test - Patients "), QStringLiteral("Patients"));
    Master.AddPermissionExecute(QStringLiteral("Test - Reports"), QStringLiteral("Reports"));
    const struct {
        const char *Key;
        const char *Name;
        const char *Error;
    } Cases[] = {
        {"  ", "Name", "PermID is blank.  PermName = Name"},
        {"Key", " ", "PermName is blank.  PermID = Key"},
        {"Test - Patients", "Other",
         "PermID already added. PermID, PermName: Test - Patients, Other"},
        {"Other", "Patients ", "PermID already added. PermID, PermName: Other, Patients "},
    };
    // Keys and names must both be unique after trimming. "Patients " collides with the name
    // "Patients" although its key is new, and the error still speaks of PermID. The message quotes
    // the name as it was passed, trailing blank included.
    for (const auto &C : Cases)
        EXPECT_EQ(MessageOf([&] {
                      Master.AddPermissionModify(QString::fromLatin1(C.Key),
                                                 QString::fromLatin1(C.Name));
                  }),
                  QStringLiteral("Exception: ") + QString::fromLatin1(C.Error));

    // False adds to what the list already has, here the fixture's four items. Passing true further
    // down empties the list first, so Data is gone. The counts are taken relative to the master
    // list because it may hold entries besides the two added here.
    List.LoadFromMasterList(false);
    ASSERT_EQ(List.Count(), 4 + Master.Count());
    const TZOLTDataListItem *Patients = List.LookUp(QStringLiteral("Test - Patients"));
    ASSERT_TRUE(Patients);
    EXPECT_EQ(Patients->ItemDesc, QStringLiteral("Patients"));
    // The kind of registration decides the starting value: a modify permission gets 15, all four
    // data bits, and an execute permission gets 17, execute plus view. The same number becomes the
    // default that a group without a stored value falls back to.
    EXPECT_EQ(Patients->AsInteger(), 15);
    EXPECT_EQ(Patients->DefaultAsInteger(), 15);
    EXPECT_EQ(List.LookUp(QStringLiteral("Test - Reports"))->AsInteger(), 17);

    // A module that goes takes its entries back and may register them again when it returns.
    Master.RemovePermission(QStringLiteral("Test - Patients"));
    // After a removal the entries behind it must still be found under their own keys, so Reports
    // is looked up as well. Adding Patients again would raise if its key or name had stayed
    // registered.
    EXPECT_FALSE(Master.LookUp(QStringLiteral("Test - Patients")));
    EXPECT_EQ(Master.LookUp(QStringLiteral("Test - Reports"))->ItemDesc, QStringLiteral("Reports"));
    Master.AddPermissionModify(QStringLiteral("Test - Patients"), QStringLiteral("Patients"));

    List.LoadFromMasterList(true);
    EXPECT_EQ(List.Count(), Master.Count());
    EXPECT_FALSE(List.LookUp(QStringLiteral("Data")));
    Master.RemovePermission(QStringLiteral("Test - Patients"));
    Master.RemovePermission(QStringLiteral("Test - Reports"));
}

TEST(ZOLTPermissions, ListNeedsASessionAndTheGlobalsAnswerThroughTheLoginsList) {
    EXPECT_EQ(MessageOf([] { TZOLTPermissions(QStringLiteral("PERMISSION"), nullptr); }),
              QStringLiteral("EAssertionFailed: TZOLTPermissions: no session object"));

    // A session without emergency access only has the group rules.
    TZOLTInterfacedObjectNoRef Plain;
    // The object is accepted although it has no emergency switches; only a null session is
    // refused, by an assertion in the constructor.
    TZOLTPermissions List(QStringLiteral("PERMISSION"), &Plain);
    List.AddConfigItem(QStringLiteral("Data"), QStringLiteral("Data"), 0);
    List.ConfigLookupID = 2;
    EXPECT_FALSE(List.GetPermission(QStringLiteral("Data"), F::perView, false));
    TInterfacePtr<IZOLTPermissions> Intf;
    // Starts from a TObject pointer, so the interface has to be found at run time. The answer
    // through it must be the same as from the list itself.
    ASSERT_TRUE(Supports(static_cast<TObject *>(&List), Intf));
    EXPECT_FALSE(Intf->GetPermission(QStringLiteral("Data"), F::perView, true));
}

// -- the product's list

TEST(KelvaPermissions, ARefusalNamesTheActionAndAnUnknownKeyRaises) {
    using P = TKelvaPermissions;
    // With the execute wording only view has a name, since an action is checked with view. Add and
    // delete have no meaning there and give "Unknown".
    const struct {
        F Flag;
        bool IsExecute;
        const char *Action;
    } Cases[] = {
        {F::perView, true, "Execute / Print"},
        {F::perAdd, true, "Unknown"},
        {F::perDelete, true, "Unknown"},
        {F::perView, false, "View"},
        {F::perAdd, false, "Add"},
        {F::perEdit, false, "Edit"},
        {F::perDelete, false, "Delete"},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(P::ActionName(C.Flag, C.IsExecute), QString::fromLatin1(C.Action));
    EXPECT_EQ(P::DeniedMessage(QStringLiteral("Configure - Groups and Users"), F::perView, true),
              QStringLiteral("You do not have permission to do this task.\n\nConfigure - Groups "
                             "and Users - Execute / Print"));

    TTestSession Session;
    P List(QStringLiteral("PERMISSION"), &Session);
    List.AddConfigItem(QStringLiteral("Patients"), QStringLiteral("Patient Records"), 1);
    List.ConfigLookupID = 2;
    // Silent holds back only the message of a refusal. An unknown key raises even though true is
    // passed here.
    EXPECT_EQ(MessageOf([&] { List.GetPermission(QStringLiteral("Charts"), F::perView, true); }),
              QStringLiteral("Exception: Permission not found: Charts"));

    // The setter hands back the player it replaces. It is kept and put back at the end so that
    // later tests do not run with the silent one.
    const TZOLTSoundPlayer Player = SetZOLTSoundPlayer([](const QString &) {});
    {
        TMessageBoxAnswerer Answers({mrOk});
        // The silent refusal comes first, so the single message counted below must belong to the
        // second call. It is worded with the item's description, "Patient Records", and not with
        // its key.
        EXPECT_FALSE(List.GetPermission(QStringLiteral("Patients"), F::perDelete, true));
        EXPECT_FALSE(List.GetPermission(QStringLiteral("Patients"), F::perDelete, false));
        ASSERT_EQ(Answers.Shown.size(), 1);
        EXPECT_EQ(Answers.Shown.at(0),
                  QStringLiteral("Problem|You do not have permission to do this task.\n\n"
                                 "Patient Records - Delete"));
    }
    SetZOLTSoundPlayer(Player);
}

// -- end to end

namespace {

const QString ConfigureGroupsAndUsers = QStringLiteral("Configure - Groups and Users");

// The generated password of a user of the new database, from the server's 0600 file.
QString GeneratedPassword(LocalServerFixture &Server, const QString &UserName) {
    QFile File(Server.Folder() + QStringLiteral("/KVLocalServer-admin-password.txt"));
    if (!File.open(QIODevice::ReadOnly))
        return QString();
    // Each user takes two lines, the name and then the password. The multiline option lets ^ and $
    // match at those lines instead of only at the ends of the file, and the name is escaped so
    // that it is matched literally. A missing file or user gives an empty result.
    const QRegularExpression Entry(QStringLiteral("^User name: %1\\nPassword: (\\S+)$")
                                       .arg(QRegularExpression::escape(UserName)),
                                   QRegularExpression::MultilineOption);
    return Entry.match(QString::fromUtf8(File.readAll())).captured(1);
}

TInterfacePtr<IZOLTEncryption> DefaultEncryption() {
    // Created at the first call and then shared by every handler that gets this function.
    static const TInterfacePtr<IZOLTEncryption> Instance(
        static_cast<IZOLTEncryption *>(NewInterfaced<TKelvaEncryption>()));
    return Instance;
}

// One user's session: logged in (with a new password when the server asks for one), and the
// product's lists on its own legacy service.
struct TUserSession {
    // Login, post-login and legacy services all use the same message and channel, so later calls
    // run as the user who logged in here. If the login fails, the group stays -1 and no further
    // service is called, which is why the tests assert LoggedIn first.
    TUserSession(LocalServerFixture &Server, const QString &UserName)
        : Message(Server.CreateMessage())
        , Channel(Server.CreateChannel())
        , Legacy(CoLegacySvc::Create(Message, Channel)) {
        TZOLTLoginRequest Request;
        Request.SetUserName(UserName);
        Request.SetPassword(GeneratedPassword(Server, UserName));
        Request.SetConnectionName(QStringLiteral("KVLocalServer"));
        Request.SetComputerName(QStringLiteral("WS-1"));
        Request.SetVersion(QStringLiteral("5.0.0.0"));
        Request.SetAppID(QStringLiteral("Kelva"));
        LoggedIn = CoLoginSvc::Create(Message, Channel)->Login(&Request);
        if (!LoggedIn)
            return;
        const TInterfacePtr<ILoginPostSvc> Post = CoLoginPostSvc::Create(Message, Channel);
        const std::unique_ptr<TLoginResult> Info = Post->GetUserInfo();
        GroupID = Info->GroupID();
        // From here on the generated password in the file no longer fits this user, so a second
        // session for the same user on the same server could not log in with it.
        if (Info->NeedsPasswordChange())
            Post->ChangePassword(QStringLiteral("A new one 42"));
    }

    std::unique_ptr<TKelvaConfigIOHandler> Handler() const {
        // Copied to a local so that the lambda captures the service itself and not this object.
        // The handler can then go on using it independently of the struct.
        const TInterfacePtr<ILegacySvc> Svc = Legacy;
        return std::make_unique<TKelvaConfigIOHandler>([Svc] { return Svc; }, &DefaultEncryption);
    }
    // The group's permission list as the login builds it: its own permission and one of data.
    std::unique_ptr<TKelvaPermissions> Permissions(int ForGroupID) {
        // The list is given the address of Session, so it must be destroyed before this object.
        auto List =
            std::make_unique<TKelvaPermissions>(QStringLiteral("PERMISSION"), &Session, Handler());
        List->AddConfigItem(ConfigureGroupsAndUsers, ConfigureGroupsAndUsers, 17);
        List->AddConfigItem(QStringLiteral("Patients"), QStringLiteral("Patients"), 15);
        // Has to be set before the read, since it selects the group whose values are loaded. Items
        // without a stored value keep the defaults just given.
        List->ConfigLookupID = ForGroupID;
        List->ReadConfigFromStorage();
        return List;
    }

    TInterfacePtr<IROMessage> Message;
    TInterfacePtr<IROTransportChannel> Channel;
    TInterfacePtr<ILegacySvc> Legacy;
    TTestSession Session;
    bool LoggedIn = false;
    int GroupID = -1;
};

} // namespace

TEST(KelvaPermissionsEndToEnd, TheFrontDeskIsRefusedByTheServerWhatItsGroupLacks) {
    LocalServerFixture Server;
    TUserSession FrontDesk(Server, QStringLiteral("frontdesk"));
    ASSERT_TRUE(FrontDesk.LoggedIn);
    // Group 1 passes every known key, which would make the client-side refusals below impossible.
    ASSERT_NE(FrontDesk.GroupID, 1);

    // The client hides it: the group's stored value has the execute bit only.
    std::unique_ptr<TKelvaPermissions> Own = FrontDesk.Permissions(FrontDesk.GroupID);
    // The default is 17, so 16 shows that the stored value was read. The missing view bit is what
    // refuses the action.
    EXPECT_EQ(Own->LookUp(ConfigureGroupsAndUsers)->AsInteger(), 16);
    EXPECT_FALSE(Own->GetPermission(ConfigureGroupsAndUsers, F::perView, true));
    EXPECT_TRUE(Own->GetPermission(QStringLiteral("Patients"), F::perEdit, true));

    // And the server refuses it, whatever the client would let through: the group's settings,
    // and giving itself the permission.
    auto Groups = std::make_unique<TKelvaConfig>(QStringLiteral("Groups"), FrontDesk.Handler());
    Groups->AddConfigItem(QStringLiteral("Motto"), QStringLiteral("none"));
    Groups->ConfigLookupID = FrontDesk.GroupID;
    Groups->LookUp(QStringLiteral("Motto"))->SetValue(QStringLiteral("changed"));
    EXPECT_TRUE(MessageOf([&] {
                    Groups->WriteConfigToStorage();
                }).startsWith(QStringLiteral("EZOLTPermissionDenied: ")));
    // Changes only the client's copy. The write is refused, and the fresh list read afterwards
    // still shows 16, so nothing reached the storage.
    Own->LookUp(ConfigureGroupsAndUsers)->SetAsInteger(17);
    EXPECT_TRUE(MessageOf([&] {
                    Own->WriteConfigToStorage();
                }).startsWith(QStringLiteral("EZOLTPermissionDenied: ")));
    EXPECT_EQ(
        FrontDesk.Permissions(FrontDesk.GroupID)->LookUp(ConfigureGroupsAndUsers)->AsInteger(), 16);

    // The administrator may, and what it gives the group the front desk reads at its next
    // login and the server honours.
    TUserSession Admin(Server, QStringLiteral("admin"));
    ASSERT_TRUE(Admin.LoggedIn);
    // The values belong to a group and not to the user who reads them, so the administrator loads
    // and writes the front desk's list by its group ID.
    std::unique_ptr<TKelvaPermissions> Staff = Admin.Permissions(FrontDesk.GroupID);
    Staff->LookUp(ConfigureGroupsAndUsers)->SetAsInteger(17);
    Staff->LookUp(QStringLiteral("Patients"))->SetAsInteger(1);
    Staff->WriteConfigToStorage();

    // A new list is read over the session already open. Settings goes from 16 to 17 and gains the
    // view bit; Patients drops to 1 and loses edit, bit 4.
    Own = FrontDesk.Permissions(FrontDesk.GroupID);
    EXPECT_TRUE(Own->GetPermission(ConfigureGroupsAndUsers, F::perView, true));
    EXPECT_FALSE(Own->GetPermission(QStringLiteral("Patients"), F::perEdit, true));
    // Repeats the write refused earlier, on the same object and session. Only the stored
    // permission has changed in between.
    EXPECT_EQ(MessageOf([&] { Groups->WriteConfigToStorage(); }), QStringLiteral("no exception"));
}
