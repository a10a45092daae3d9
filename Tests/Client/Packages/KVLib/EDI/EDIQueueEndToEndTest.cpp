// The EDI queue window against KVLocalServer: the profiles loaded once, a profile's items in
// their boxes, moved Pending to Validating (and by the server on to ready or validation
// issues) and back, sent, and the enabled states of Edit and Fix.

#include "InsuranceTestSuite.h"

#include "UiTestSupport.h"
#include "ZOLTEditorTestSupport.h"

#include "uEDIQueue.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Upper case matters here: the second test hands in the lower-case form and expects EDIProfileID()
// to return exactly this spelling.
const QString QueueProfileID = QStringLiteral("EEEEEEEEEEEEEEEEEEEEEEEEEEEEEE31");

// Reads column 0 of the top-level items in display order. Child rows, which hold error texts and
// validation issues, are left out, so a comparison checks which items a box has and their order.
QStringList Listed(QTreeWidget *List) {
    QStringList Names;
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        Names << List->topLevelItem(i)->text(0);
    return Names;
}

class EDIQueueEndToEnd : public TInsuranceTestSuite {
protected:
    // The tables are emptied before the rows go in, because the tests compare whole lists and
    // expect exactly one profile.
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        Exec(QStringLiteral("DELETE FROM EDIPROFILES"));
        Exec(QStringLiteral("DELETE FROM EDIOutgoingItems"));
        Exec(QStringLiteral("DELETE FROM EDIItemValidations"));
        Exec(QStringLiteral("INSERT INTO EDIPROFILES (EDIProfileID, EDIProfileName, "
                            "EDIPROFILETYPEID) VALUES ('%1', 'Claims Out', 'T')")
                 .arg(QueueProfileID));
        // Two items start in status P and one in E. The error text ends in CR LF, which char(13,
        // 10) yields in SQLite, so the window has a line break to cut. The umlaut checks that
        // non-ASCII text survives the trip to the server and back.
        Exec(QStringLiteral("INSERT INTO EDIOutgoingItems (EDIPROFILEID, ITEMID, ITEMTYPEID, "
                            "DESCRIPTION, ERRORMSG, STATUS, SORTORDER) VALUES "
                            "('%1', '1', 'Patients', 'Claim Ärzte', '', 'P', 1), "
                            "('%1', '2', 'Patients', 'Claim Bauer', '', 'P', 2), "
                            "('%1', '3', 'Patients', 'Claim Cole', 'Payer rejected' || "
                            "char(13, 10), 'E', 3)")
                 .arg(QueueProfileID));
        // Both issues belong to item 2, so item 1 can pass validation while item 2 is held back.
        // V1 names another record (7) and V2 has NULL there, which is what decides whether Fix is
        // enabled.
        Exec(QStringLiteral("INSERT INTO EDIItemValidations (EDIITEMVALIDATIONID, EDIPROFILEID, "
                            "ITEMID, ITEMTYPEID, DESCRIPTION, OTHERDATAID, OTHERDATATYPEID) "
                            "VALUES ('V1', '%1', '2', 'Patients', 'No insured ID', 7, "
                            "'Patients'), ('V2', '%1', '2', 'Patients', 'No referral', NULL, "
                            "'')")
                 .arg(QueueProfileID));
    }
};

} // namespace

TEST(EDIQueueErrorPreview, CutsATrailingLineBreakOnly) {
    EXPECT_EQ(EDIQueueErrorPreview(QStringLiteral("Rejected\r\n")), QStringLiteral("Rejected"));
    EXPECT_EQ(EDIQueueErrorPreview(QStringLiteral("Rejected")), QStringLiteral("Rejected"));
    // A text that is nothing but a line break stays whole, so the preview does not become empty.
    EXPECT_EQ(EDIQueueErrorPreview(QStringLiteral("\r\n")), QStringLiteral("\r\n"));
}

TEST_F(EDIQueueEndToEnd, ItemsMoveBetweenTheirBoxes) {
    auto *Queue = OpenEDIQueueMDI(Main);
    EXPECT_FALSE(Queue->itmRefresh->isEnabled()) << "no profile chosen yet";
    // isHidden() reports the label's own state, whereas isVisible() would also be false while a
    // parent window is not shown.
    for (const TEDIQueueBox *Box : {&Queue->Pending, &Queue->ReadyToSend, &Queue->ValidationIssues,
                                    &Queue->Errors, &Queue->Sent})
        EXPECT_FALSE(Box->Empty->isHidden());
    Queue->LoadProfiles();
    ASSERT_EQ(Queue->lstProfiles->topLevelItemCount(), 1);
    // Choosing the list row is enough to fill the boxes; the test makes no separate load call.
    Queue->lstProfiles->setCurrentItem(Queue->lstProfiles->topLevelItem(0));
    EXPECT_EQ(Queue->EDIProfileID(), QueueProfileID);
    EXPECT_TRUE(Queue->itmRefresh->isEnabled());
    EXPECT_EQ(Listed(Queue->Pending.List), (QStringList{"Claim Ärzte", "Claim Bauer"}));
    // Asserted, because the next check dereferences the first item and its first child.
    ASSERT_EQ(Listed(Queue->Errors.List), QStringList{"Claim Cole"});
    EXPECT_EQ(Queue->Errors.List->topLevelItem(0)->child(0)->text(0),
              QStringLiteral("Payer rejected"));

    // "Pending" with nothing selected changes nothing and still reloads.
    Queue->Errors.Pending->trigger();
    EXPECT_EQ(Listed(Queue->Errors.List), QStringList{"Claim Cole"});

    // Validating: the item with issues stops there, the other is ready.
    Queue->Pending.List->selectAll();
    // Item 1 has no validation rows and goes on to ready; item 2 has two and ends among the
    // issues.
    Queue->itmMarkReady->trigger();
    EXPECT_TRUE(Listed(Queue->Pending.List).isEmpty());
    EXPECT_EQ(Listed(Queue->ReadyToSend.List), QStringList{"Claim Ärzte"});
    ASSERT_EQ(Listed(Queue->ValidationIssues.List), QStringList{"Claim Bauer"});

    // The pointer is good only while the item stays in this box, so nothing uses it after Pending
    // is triggered below.
    QTreeWidgetItem *Item = Queue->ValidationIssues.List->topLevelItem(0);
    ASSERT_EQ(Item->childCount(), 2);
    Queue->ValidationIssues.List->setCurrentItem(Item);
    EXPECT_TRUE(Queue->ValidationIssues.Edit->isEnabled());
    EXPECT_FALSE(Queue->itmFix->isEnabled());
    // The child for V1: Edit works on items and not on their issues, and Fix needs the other
    // record that V1 names.
    Queue->ValidationIssues.List->setCurrentItem(Item->child(0));
    EXPECT_FALSE(Queue->ValidationIssues.Edit->isEnabled());
    EXPECT_TRUE(Queue->itmFix->isEnabled());
    Queue->ValidationIssues.List->setCurrentItem(Item->child(1));
    EXPECT_FALSE(Queue->itmFix->isEnabled()) << "an issue without another record";

    // Back to pending, and the ready one sent.
    Queue->ValidationIssues.List->clearSelection();
    // The last current row was an issue, so the selection is cleared first and then holds the item
    // alone.
    Item->setSelected(true);
    Queue->ValidationIssues.Pending->trigger();
    EXPECT_EQ(Listed(Queue->Pending.List), QStringList{"Claim Bauer"});
    Queue->itmSend->trigger();
    EXPECT_TRUE(Listed(Queue->ReadyToSend.List).isEmpty());
    EXPECT_EQ(Listed(Queue->Sent.List), QStringList{"Claim Ärzte"});
    // Reads the stored states and not the window. In ITEMID order item 1 is sent (S), item 2 is
    // back to pending (P) and item 3 still has its error (E), which gives "SPE". The inner ORDER
    // BY sets the order of the letters.
    EXPECT_EQ(Rows(QStringLiteral("SELECT group_concat(STATUS, '') FROM (SELECT STATUS FROM "
                                  "EDIOutgoingItems ORDER BY ITEMID)")),
              QStringList{"SPE"});
    Queue->Close();
    FreeReleased();
}

TEST_F(EDIQueueEndToEnd, TheProfileManagersChoiceIsShownAsTheListsIs) {
    auto *Queue = OpenEDIQueueMDI(Main);
    Queue->LoadProfiles();
    EXPECT_EQ(Queue->edtProfile->text(), QStringLiteral("< No Profile Selected >"));
    TZOLTSearchCancel Cancel{};
    Queue->ZOLTSearchSelectResult(nullptr, Variant(QueueProfileID.toLower()), true, Cancel);
    EXPECT_EQ(Queue->lstProfiles->currentItem(), Queue->lstProfiles->topLevelItem(0));
    EXPECT_EQ(Queue->EDIProfileID(), QueueProfileID);
    EXPECT_EQ(Queue->edtProfile->text(), QStringLiteral("Claims Out"));
    EXPECT_EQ(Listed(Queue->Pending.List), (QStringList{"Claim Ärzte", "Claim Bauer"}));

    // A profile without queue items is not listed: the boxes empty, the list without a choice.
    const QString Quiet = QStringLiteral("EEEEEEEEEEEEEEEEEEEEEEEEEEEEEE32");
    // The chosen ID is kept even though no list row matches it, so EDIProfileID() cannot be read
    // from the list's current row alone.
    Queue->ZOLTSearchSelectResult(nullptr, Variant(Quiet), true, Cancel);
    EXPECT_EQ(Queue->EDIProfileID(), Quiet);
    EXPECT_EQ(Queue->lstProfiles->currentItem(), nullptr);
    EXPECT_EQ(Queue->Pending.List->topLevelItemCount(), 0);
    EXPECT_FALSE(Queue->Pending.Empty->isHidden());

    // Back through the list: the field follows.
    Queue->lstProfiles->setCurrentItem(Queue->lstProfiles->topLevelItem(0));
    EXPECT_EQ(Queue->edtProfile->text(), QStringLiteral("Claims Out"));
    Queue->Close();
    FreeReleased();
}
