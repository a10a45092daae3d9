// EDI clients against KVLocalServer: a client made in the editor with its profile links, a
// simulated agent connecting under the client's unit ID, the manager's "Connected" following
// the server's events while the user's row stays, the status text and the fire-all request;
// the agent's configuration, outgoing files and reports.

#include "InsuranceTestSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"
#include "WaitFor.h"
#include "ZOLTEditorTestSupport.h"

#include "uEDIClientManager.h"
#include "uKelvaAddressBook.h"
#include "uRichViewEditSubform.h"
#include "uZOLTGlobals.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/RichViewEdit.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

const QString LinkProfileID = QStringLiteral("EEEEEEEEEEEEEEEEEEEEEEEEEEEEEE21");
const QString OtherClientID = QStringLiteral("CCCCCCCCCCCCCCCCCCCCCCCCCCCCCC22");

// Returns the server's answer. The registration holds for the session and not for the service
// object, which is gone after this line: later calls over the same session pass no client ID and
// are still taken as this client's.
bool RegisterAgent(LocalServerLogin::TSession &Agent, const QString &UnitID) {
    TEDIClient Unit;
    Unit.SetEDIClientUnitID(UnitID);
    return CoEDIClientRegisterSvc::Create(Agent.Message, Agent.Channel)->RegisterClient(&Unit);
}

class EDIClientEndToEnd : public TInsuranceTestSuite {
protected:
    // The user's rights are set before a test opens the editor or the manager. The tables are
    // emptied because the suite's tests share a database, leaving one known profile to link.
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        Login().Values[QStringLiteral("Configure - EDI Clients")] = 0xF;
        Login().Values[QStringLiteral("EDIPROFILES")] = 0xF;
        Exec(QStringLiteral("DELETE FROM EDIClients"));
        Exec(QStringLiteral("DELETE FROM EDIPROFILES"));
        Exec(QStringLiteral("INSERT INTO EDIPROFILES (EDIProfileID, EDIProfileName, "
                            "EDIPROFILETYPEID) VALUES ('%1', 'Lab Results', 'T')")
                 .arg(LinkProfileID));
    }
};

} // namespace

TEST_F(EDIClientEndToEnd, AClientIsMadeWithItsProfilesAndFollowsItsAgent) {
    // -- made in the editor
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmEDIClientEditor>(&Application());
    ASSERT_TRUE(Editor->Add(Main));
    EXPECT_FALSE(Editor->lblNoProfiles->isHidden());
    EXPECT_FALSE(Editor->actRemoveProfile->isEnabled());
    TDBEdit *Name = Editor->EditOf(QStringLiteral("EDICLIENTNAME"));
    TDBEdit *Unit = Editor->EditOf(QStringLiteral("EDICLIENTUNITID"));
    ASSERT_TRUE(Name && Unit);
    // Keyboard focus needs an active window, so the form is shown and activated before anything is
    // typed.
    ShowActive(*Editor);
    Name->setFocus();
    TypeKeys(Name, QStringLiteral("Labor Müller"));
    Unit->setFocus();
    TypeKeys(Unit, QStringLiteral("UNIT-9"));
    TZOLTSearchCancel Cancel{};
    // Hands the editor a search result directly instead of opening the search window. The second
    // call brings the same profile and must not add a second link.
    Editor->ZOLTSearchSelectResult(nullptr, Variant(LinkProfileID), true, Cancel);
    Editor->ZOLTSearchSelectResult(nullptr, Variant(LinkProfileID), true, Cancel);
    ASSERT_EQ(Editor->tblLinks->RecordCount(), 1) << "a profile the client runs is linked once";
    // Nobody entered an interval, so 600 is what the editor gives a new link by itself.
    EXPECT_EQ(Editor->tblLinks->FieldByName(QStringLiteral("EDIPROFILEINTERVAL"))->AsInteger(),
              600);
    EXPECT_TRUE(Editor->actRemoveProfile->isEnabled());
    EXPECT_TRUE(Editor->lblNoProfiles->isHidden());
    EXPECT_FALSE(Editor->Comments->Subform()) << "made when the page first shows";
    // The comments editor is made when its page is first shown. Until then Subform() is null, so
    // the page has to be switched before rveMain can be used.
    Editor->pgcMain->setCurrentWidget(Editor->tabComments);
    ASSERT_TRUE(Editor->Comments->Subform());
    TRichViewEdit *Text = Editor->Comments->Subform()->rveMain;
    Text->setFocus();
    TypeKeys(Text, QStringLiteral("Nachtläufe prüfen"));
    Editor->bbnSaveAndCloseClick(nullptr);
    // Carries out the deferred release of the closed form; the editor pointers must not be used
    // after this.
    FreeReleased();
    // The expected row reads: name, unit ID, not inactive (F), has comments (T), and 1 because the
    // stored comment is longer than zero.
    ASSERT_EQ(Rows(QStringLiteral("SELECT EDICLIENTNAME || '|' || EDICLIENTUNITID || '|' || "
                                  "EDICLIENTINACTIVE || '|' || HASCOMMENTS || '|' || "
                                  "(length(EDICLIENTCOMMENTS) > 0) FROM EDIClients")),
              QStringList{"Labor Müller|UNIT-9|F|T|1"});
    // The ID was made by the editor and is read back from the table's only row. This works because
    // the second client is inserted afterwards.
    const QString ClientID = Rows(QStringLiteral("SELECT EDICLIENTID FROM EDIClients")).value(0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT EDIPROFILEID || ':' || EDIPROFILEINTERVAL FROM "
                                  "EDIClientProfiles")),
              QStringList{LinkProfileID + QStringLiteral(":600")});
    // A client without a unit ID, to which the agent in this test cannot belong. It gives the user
    // a row to stand on while events for the other client arrive.
    Exec(QStringLiteral("INSERT INTO EDIClients (EDICLIENTID, EDICLIENTNAME) VALUES ('%1', "
                        "'Another Agent')")
             .arg(OtherClientID));

    // -- the agent connects
    LocalServerLogin::TSession Agent(*Server);
    ASSERT_TRUE(Agent.LoggedIn);
    ASSERT_TRUE(RegisterAgent(Agent, QStringLiteral("UNIT-9")));
    CoEDIClientSvc::Create(Agent.Message, Agent.Channel)
        ->AddToStatus(QStringLiteral("Watching the lab folder"));

    // Opened after the agent has registered, so the first "Connected" value comes with the loaded
    // rows and not from an event.
    auto *Manager = TfrmZOLTForm::CreateMDISizeable<TfrmEDIClientManager>(&Application());
    Manager->MiniManage(Main);
    TDataSet *Data = Manager->dtSearch;
    ASSERT_EQ(FieldValues(Data, QStringLiteral("EDICLIENTNAME")),
              (QStringList{"Another Agent", "Labor Müller"}));
    ASSERT_TRUE(Data->Locate(QStringLiteral("EDICLIENTID"), Variant(ClientID)));
    EXPECT_TRUE(Data->FieldByName(QStringLiteral("EDICLIENTCONNECTED"))->AsBoolean());
    Manager->btnRefreshStatus->click();
    EXPECT_EQ(Manager->memStatus->toPlainText(), QStringLiteral("Watching the lab folder"));

    // The server's events, as the event handler puts them on the bus: the user's row stays.
    ASSERT_TRUE(Data->Locate(QStringLiteral("EDICLIENTID"), Variant(OtherClientID)));
    // Puts a message on the client's own bus, as the event handler would, so the manager's
    // reaction can be tested without waiting for the server.
    const auto Send = [](TZOLTMessage *Msg) {
        ZOLTGlobals()->MessageReceiverList->SendMessage(nullptr, Msg, true);
    };
    // The event is for the client that is not under the cursor. The manager has to update that row
    // and return to the user's row, so the checks that follow first look at where the cursor is.
    Send(new TEDIClientAdminMessageDisconnected(ClientID));
    EXPECT_EQ(Data->FieldByName(QStringLiteral("EDICLIENTID"))->AsString(), OtherClientID);
    EXPECT_FALSE(Data->FieldByName(QStringLiteral("EDICLIENTCONNECTED"))->AsBoolean());
    // An event for a client that is not in the list must neither move the cursor nor raise.
    Send(new TEDIClientAdminMessageConnected(QStringLiteral("NOSUCHCLIENT")));
    EXPECT_EQ(Data->FieldByName(QStringLiteral("EDICLIENTID"))->AsString(), OtherClientID);
    Send(new TEDIClientAdminMessageConnected(OtherClientID));
    EXPECT_TRUE(Data->FieldByName(QStringLiteral("EDICLIENTCONNECTED"))->AsBoolean());
    // Now looks at the row of the first event: it was connected when the manager opened and must
    // have been switched off although the cursor was elsewhere.
    ASSERT_TRUE(Data->Locate(QStringLiteral("EDICLIENTID"), Variant(ClientID)));
    EXPECT_FALSE(Data->FieldByName(QStringLiteral("EDICLIENTCONNECTED"))->AsBoolean());

    // -- fire all reaches the agent once
    Manager->btnFireAll->click();
    // Goes through the agent's session, the one the waiting request is meant for. The first call
    // takes the request and the second gets an action with an empty ID, so it is handed out once.
    auto AgentSvc = CoEDIClientSvc::Create(Agent.Message, Agent.Channel);
    EXPECT_EQ(AgentSvc->ReadyForNextAction(ClientID, QString())->ActionID(),
              QStringLiteral("FIREALL"));
    EXPECT_EQ(AgentSvc->ReadyForNextAction(ClientID, QString())->ActionID(), QString());
    Manager->Close();
    FreeReleased();
}

namespace {

// A client running the lab profile, and an agent logged in and registered under its unit ID.
class EDIClientAgent : public EDIClientEndToEnd {
protected:
    // The rows have to be there before the agent registers, because the server finds the client by
    // its unit ID. The base has already emptied EDIClients and EDIPROFILES, so only the links and
    // files are cleared here.
    void SetUp() override {
        EDIClientEndToEnd::SetUp();
        Exec(QStringLiteral("DELETE FROM EDIClientProfiles"));
        Exec(QStringLiteral("DELETE FROM EDIFiles"));
        Exec(QStringLiteral("INSERT INTO EDIClients (EDICLIENTID, EDICLIENTNAME, "
                            "EDICLIENTUNITID) VALUES ('%1', 'Lab Agent', 'UNIT-7')")
                 .arg(OtherClientID));
        Exec(QStringLiteral("UPDATE EDIPROFILES SET EDIPROFILESCRIPT = 'begin end.', "
                            "EDIPROFILETOKENVALS = 'HOST=lab.example' WHERE EDIProfileID = '%1'")
                 .arg(LinkProfileID));
        Exec(QStringLiteral("INSERT INTO EDIClientProfiles (EDICLIENTID, EDIPROFILEID, "
                            "EDIPROFILEINTERVAL) VALUES ('%1', '%2', 300)")
                 .arg(OtherClientID, LinkProfileID));
        Exec(QStringLiteral("INSERT INTO EDIPROFILES (EDIProfileID, EDIProfileName, "
                            "EDIPROFILETYPEID) VALUES ('%1', 'Not Mine', 'T')")
                 .arg(ForeignProfileID));
        struct TFileRow {
            const char *ID, *Type;
            QString Profile;
            const char *Name, *Data;
        };
        // Only F1 qualifies as outgoing for this agent: F2 has the right profile but is incoming,
        // and F3 is outgoing but belongs to a profile the client does not run. The tests address
        // F2 and F3 by the ends of their IDs.
        for (const TFileRow &Row : {TFileRow{"F1", "O", LinkProfileID, "orders-1.hl7", "ORC|1"},
                                    TFileRow{"F2", "I", LinkProfileID, "results.hl7", "OBX|1"},
                                    TFileRow{"F3", "O", ForeignProfileID, "other.hl7", "ORC|2"}})
            Exec(QStringLiteral("INSERT INTO EDIFiles (EDIFILEID, EDIFILETYPE, EDIPROFILEID, "
                                "ORIGINALFILENAME, EDIFILEDATA, EDIFILESTATUS, CREATEDDATE, "
                                "CREATEDTIME) VALUES ('FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF%1', '%2', "
                                "'%3', '%4', CAST('%5' AS BLOB), 'P', 46000, 0.5)")
                     .arg(QLatin1String(Row.ID), QLatin1String(Row.Type), Row.Profile,
                          QLatin1String(Row.Name), QLatin1String(Row.Data)));
        Agent = std::make_unique<LocalServerLogin::TSession>(*Server);
        ASSERT_TRUE(Agent->LoggedIn);
        // Written in lower case on purpose: the client is stored as "UNIT-7", and the server must
        // match unit IDs regardless of case. If this fails, GoogleTest skips the test body, so Svc
        // is not used while empty.
        ASSERT_TRUE(RegisterAgent(*Agent, QStringLiteral("unit-7")));
        Svc = CoEDIClientSvc::Create(Agent->Message, Agent->Channel);
    }
    QString Status() {
        return Rows(QStringLiteral("SELECT EDICLIENTSTATUS FROM EDIClients WHERE EDICLIENTID = "
                                   "'%1'")
                        .arg(OtherClientID))
            .value(0);
    }

    const QString ForeignProfileID = QStringLiteral("EEEEEEEEEEEEEEEEEEEEEEEEEEEEEE29");
    // Declared before Svc, which works over this session's channel. Members are destroyed in
    // reverse order, so the service goes first.
    std::unique_ptr<LocalServerLogin::TSession> Agent;
    TInterfacePtr<IEDIClientSvc> Svc;
};

} // namespace

TEST_F(EDIClientAgent, GetsItsProfilesAndItsOutgoingFilesOnly) {
    std::unique_ptr<TEDIClientConfig> Config = Svc->GetConfiguration();
    // The "Not Mine" profile exists as well but is not linked to the client, so it must not be
    // sent.
    ASSERT_EQ(Config->ProfileList()->Count(), 1);
    const TEDIClientProfile *Profile = Config->ProfileList()->GetItems(0);
    EXPECT_EQ(Profile->EDIProfileID(), LinkProfileID);
    EXPECT_EQ(Profile->EDIProfileName(), QStringLiteral("Lab Results"));
    EXPECT_EQ(Profile->EDIProfileInterval(), 300);
    EXPECT_EQ(Profile->EDIProfileScript(), QStringLiteral("begin end."));
    EXPECT_EQ(Profile->EDIProfileTokenVals(), QStringLiteral("HOST=lab.example"));
    EXPECT_TRUE(Config->CloudSettings()->Host().isEmpty()) << "the agent's defaults";

    std::unique_ptr<TEDIFiles> Out = Svc->CheckForOutgoing(LinkProfileID);
    ASSERT_EQ(Out->Count(), 1) << "outgoing files of the profile, not the incoming one";
    const QString FileID = Out->GetItems(0)->EDIFileID();
    EXPECT_EQ(Out->GetItems(0)->EDIFileName(), QStringLiteral("orders-1.hl7"));
    EXPECT_EQ(Out->GetItems(0)->EDIFileData()->Bytes(), QByteArray("ORC|1"));
    EXPECT_TRUE(Svc->GetOutgoingFile(FileID, LinkProfileID, QStringLiteral("O")));

    // Marks the file as sent, which takes it out of both the list and the single-file question
    // that answered true just before.
    Svc->EDIFileSent(FileID, LinkProfileID);
    EXPECT_EQ(Svc->CheckForOutgoing(LinkProfileID)->Count(), 0) << "sent files go once";
    EXPECT_FALSE(Svc->GetOutgoingFile(FileID, LinkProfileID, QStringLiteral("O")));
    Svc->EDIFileDelivered(FileID, LinkProfileID);
    // A late "sent" report after "delivered" is accepted without an error but must not take the
    // state back from "D".
    Svc->EDIFileSent(FileID, LinkProfileID);
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT EDIFILESENT FROM EDIFiles WHERE EDIFILEID = '%1'").arg(FileID)),
        QStringList{"D"})
        << "delivered stays delivered";

    // Another client's profile, and a file that is not an outgoing one of the profile.
    for (const std::function<void()> &Call : std::vector<std::function<void()>>{
             [&] { Svc->CheckForOutgoing(ForeignProfileID); },
             [&] {
                 Svc->EDIFileSent(QStringLiteral("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF3"),
                                  ForeignProfileID);
             }})
        EXPECT_TRUE(LocalServerLogin::Raised(Call).contains(QStringLiteral("does not run")));
    // F2 belongs to the agent's own profile, so the profile check passes and the refusal is about
    // the file being an incoming one.
    EXPECT_TRUE(LocalServerLogin::Raised([&] {
                    Svc->EDIFileSent(QStringLiteral("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF2"),
                                     LinkProfileID);
                }).contains(QStringLiteral("No outgoing EDI file")));
    // Here '%3' is an SQL pattern and no placeholder for arg(). It finds the file whose ID ends in
    // 3, which the refused call must have left without a sent mark.
    EXPECT_EQ(Rows(QStringLiteral("SELECT EDIFILESENT FROM EDIFiles WHERE EDIFILEID LIKE '%3'")),
              QStringList{""});
}

TEST_F(EDIClientAgent, ReportsActionsAndErrorsInItsStatus) {
    Svc->UpdateActionStatus(QStringLiteral("FIREALL"), QStringLiteral("Polling Müller Lab"), 40);
    Svc->ActionComplete(QStringLiteral("FIREALL"), false, QStringLiteral("Host unreachable"));
    Svc->EDIClientError();
    // The reports are appended in the order of the calls, with CRLF between them. The 40 becomes
    // "(40%)", and the false passed to ActionComplete becomes "failed:" with the reason.
    EXPECT_EQ(Status(), QStringLiteral("FIREALL (40%): Polling Müller Lab\r\nFIREALL failed: "
                                       "Host unreachable\r\nThe EDI client met an error."));
    // The session stays logged in, but its registration is gone, so further reports have no client
    // to go to and are refused.
    Svc->UnregisterClient();
    EXPECT_TRUE(LocalServerLogin::Raised([&] {
                    Svc->EDIClientError();
                }).contains(QStringLiteral("not registered")));
}

// The handler as the director calls it; the suite's session has no director of its own.
class TDirectEDIClientAdminHandler : public TEDIClientAdminEventHandler {
public:
    ~TDirectEDIClientAdminHandler() override = default;
};

TEST_F(EDIClientEndToEnd, TheServersEventsReachTheManagerThroughTheEventHandler) {
    Exec(QStringLiteral("INSERT INTO EDIClients (EDICLIENTID, EDICLIENTNAME, EDICLIENTUNITID) "
                        "VALUES ('%1', 'Lab Agent', 'UNIT-7')")
             .arg(OtherClientID));
    auto *Manager = TfrmZOLTForm::CreateMDISizeable<TfrmEDIClientManager>(&Application());
    Manager->MiniManage(Main);
    TDataSet *Data = Manager->dtSearch;
    ASSERT_TRUE(Data->Locate(QStringLiteral("EDICLIENTID"), Variant(OtherClientID)));
    // The client has to start out disconnected, or the first wait below would succeed without any
    // event.
    ASSERT_FALSE(Data->FieldByName(QStringLiteral("EDICLIENTCONNECTED"))->AsBoolean());

    TInsuranceTestSession Poller(*Server, QStringLiteral("admin"),
                                 LocalServerLogin::AdministratorPassword(*Server));
    ASSERT_TRUE(Poller.LoggedIn);
    // Declared before the director, which holds a pointer to it, so that the handler is destroyed
    // after the director.
    TDirectEDIClientAdminHandler Handler;
    TZOLTEventDirector Director;
    Director.SetConnection(Poller.Channel, Poller.Message);
    // A short interval keeps the waits below brief, since events arrive only when the director
    // polls.
    Director.SetPollIntervalInMS(20);
    // IDs and handlers are two lists matched by position. Connection and handlers are set before
    // the director is made active, so its first poll can already deliver.
    Director.RegisterEventHandlers({QLatin1String(TEDIClientAdminEventHandler::EventID)},
                                   {static_cast<IEDIClientAdminEvt *>(&Handler)});
    Director.SetActive(true);

    LocalServerLogin::TSession Agent(*Server);
    ASSERT_TRUE(Agent.LoggedIn);
    ASSERT_TRUE(RegisterAgent(Agent, QStringLiteral("UNIT-7")));
    // The event comes over the poller's session some time after the registration, so the row is
    // checked repeatedly until it changes or the wait gives up.
    EXPECT_TRUE(WaitFor(
        [&] { return Data->FieldByName(QStringLiteral("EDICLIENTCONNECTED"))->AsBoolean(); }));
    // A new service object over the agent's session is enough to unregister, since the
    // registration belongs to the session.
    CoEDIClientSvc::Create(Agent.Message, Agent.Channel)->UnregisterClient();
    EXPECT_TRUE(WaitFor(
        [&] { return !Data->FieldByName(QStringLiteral("EDICLIENTCONNECTED"))->AsBoolean(); }));
    // Polling stops and the handler is taken off before the manager closes, so no event is
    // delivered to a window that is going away.
    Director.SetActive(false);
    Director.UnregisterEventHandlers({QLatin1String(TEDIClientAdminEventHandler::EventID)});
    Manager->Close();
    FreeReleased();
}
