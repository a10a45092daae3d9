// EDI clients against KVLocalServer: a client made in the editor with its profile links, a
// simulated agent connecting under the client's unit ID, the manager's "Connected" following
// the server's events while the user's row stays, the status text and the fire-all request.

#include "InsuranceTestSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"
#include "ZOLTEditorTestSupport.h"

#include "uEDIClientManager.h"
#include "uZOLTGlobals.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const QString LinkProfileID = QStringLiteral("EEEEEEEEEEEEEEEEEEEEEEEEEEEEEE21");
const QString OtherClientID = QStringLiteral("CCCCCCCCCCCCCCCCCCCCCCCCCCCCCC22");

class EDIClientEndToEnd : public TInsuranceTestSuite {
protected:
    // Starts from empty client and profile tables. The queries in the test below have no WHERE
    // clause and take the first row, so a client left by another test would be mistaken for the
    // new one.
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
    ShowActive(*Editor);
    Name->setFocus();
    TypeKeys(Name, QStringLiteral("Labor Müller"));
    Unit->setFocus();
    TypeKeys(Unit, QStringLiteral("UNIT-9"));
    TZOLTSearchCancel Cancel{};
    // Hands over the same profile twice, as the search window would after two selections. The
    // second one must not add a second link.
    Editor->ZOLTSearchSelectResult(nullptr, Variant(LinkProfileID), true, Cancel);
    Editor->ZOLTSearchSelectResult(nullptr, Variant(LinkProfileID), true, Cancel);
    ASSERT_EQ(Editor->tblLinks->RecordCount(), 1) << "a profile the client runs is linked once";
    // No step sets an interval, so 600 is what a new link starts with. It is checked again in the
    // saved row.
    EXPECT_EQ(Editor->tblLinks->FieldByName(QStringLiteral("EDIPROFILEINTERVAL"))->AsInteger(),
              600);
    EXPECT_TRUE(Editor->actRemoveProfile->isEnabled());
    EXPECT_TRUE(Editor->lblNoProfiles->isHidden());
    Editor->bbnSaveAndCloseClick(nullptr);
    FreeReleased();
    ASSERT_EQ(Rows(QStringLiteral("SELECT EDICLIENTNAME || '|' || EDICLIENTUNITID || '|' || "
                                  "EDICLIENTINACTIVE FROM EDIClients")),
              QStringList{"Labor Müller|UNIT-9|F"});
    // The editor made this key, so it has to be read back. That must happen before the second
    // client is inserted, while the table holds a single row.
    const QString ClientID = Rows(QStringLiteral("SELECT EDICLIENTID FROM EDIClients")).value(0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT EDIPROFILEID || ':' || EDIPROFILEINTERVAL FROM "
                                  "EDIClientProfiles")),
              QStringList{LinkProfileID + QStringLiteral(":600")});
    Exec(QStringLiteral("INSERT INTO EDIClients (EDICLIENTID, EDICLIENTNAME) VALUES ('%1', "
                        "'Another Agent')")
             .arg(OtherClientID));

    // -- the agent connects
    LocalServerLogin::TSession Agent(*Server);
    ASSERT_TRUE(Agent.LoggedIn);
    // The agent knows just its unit ID, not the key of its row. The server has to match "UNIT-9"
    // to the client saved above.
    TEDIClient Unit9;
    Unit9.SetEDIClientUnitID(QStringLiteral("UNIT-9"));
    ASSERT_TRUE(
        CoEDIClientRegisterSvc::Create(Agent.Message, Agent.Channel)->RegisterClient(&Unit9));
    // The call names no client. The server assigns the text to the client registered in this
    // session, so registering has to come first.
    CoEDIClientSvc::Create(Agent.Message, Agent.Channel)
        ->AddToStatus(QStringLiteral("Watching the lab folder"));

    auto *Manager = TfrmZOLTForm::CreateMDISizeable<TfrmEDIClientManager>(&Application());
    Manager->MiniManage(Main);
    TDataSet *Data = Manager->dtSearch;
    ASSERT_EQ(FieldValues(Data, QStringLiteral("EDICLIENTNAME")),
              (QStringList{"Another Agent", "Labor Müller"}));
    ASSERT_TRUE(Data->Locate(QStringLiteral("EDICLIENTID"), Variant(ClientID)));
    // The agent registered before the manager was opened, so the flag comes with the loaded list
    // and needs no event.
    EXPECT_TRUE(Data->FieldByName(QStringLiteral("EDICLIENTCONNECTED"))->AsBoolean());
    Manager->btnRefreshStatus->click();
    EXPECT_EQ(Manager->memStatus->toPlainText(), QStringLiteral("Watching the lab folder"));

    // The server's events, as the event handler puts them on the bus: the user's row stays.
    ASSERT_TRUE(Data->Locate(QStringLiteral("EDICLIENTID"), Variant(OtherClientID)));
    const auto Send = [](TZOLTMessage *Msg) {
        ZOLTGlobals()->MessageReceiverList->SendMessage(nullptr, Msg, true);
    };
    // The event is about a client other than the selected one. The manager has to update that row
    // and leave the selection where it was; the flag of the selected row stays false.
    Send(new TEDIClientAdminMessageDisconnected(ClientID));
    EXPECT_EQ(Data->FieldByName(QStringLiteral("EDICLIENTID"))->AsString(), OtherClientID);
    EXPECT_FALSE(Data->FieldByName(QStringLiteral("EDICLIENTCONNECTED"))->AsBoolean());
    // An unknown key must not move the selection either.
    Send(new TEDIClientAdminMessageConnected(QStringLiteral("NOSUCHCLIENT")));
    EXPECT_EQ(Data->FieldByName(QStringLiteral("EDICLIENTID"))->AsString(), OtherClientID);
    Send(new TEDIClientAdminMessageConnected(OtherClientID));
    EXPECT_TRUE(Data->FieldByName(QStringLiteral("EDICLIENTCONNECTED"))->AsBoolean());
    // Selects the agent's row, both to see the earlier event's effect and because the fire-all
    // request below is meant for this client. The event went over the client's message bus only,
    // so the agent is still registered at the server.
    ASSERT_TRUE(Data->Locate(QStringLiteral("EDICLIENTID"), Variant(ClientID)));
    EXPECT_FALSE(Data->FieldByName(QStringLiteral("EDICLIENTCONNECTED"))->AsBoolean());

    // -- fire all reaches the agent once
    Manager->btnFireAll->click();
    auto AgentSvc = CoEDIClientSvc::Create(Agent.Message, Agent.Channel);
    // The request is handed out by the first call and is then used up, so the second call returns
    // an empty action.
    EXPECT_EQ(AgentSvc->ReadyForNextAction(ClientID, QString())->ActionID(),
              QStringLiteral("FIREALL"));
    EXPECT_EQ(AgentSvc->ReadyForNextAction(ClientID, QString())->ActionID(), QString());
    Manager->Close();
    FreeReleased();
}
