/*
 * Drives the in-memory event repository directly, with neither server nor network. Sessions are
 * added first, since an event is kept only for sessions known when it is stored; each then has a
 * queue of its own, which TakeEvents empties. The tests read those queues to tell who was
 * addressed and what was dropped, and the last one moves a clock of its own to let a session
 * expire.
 */
#include "RO/RO.h"

#include <gtest/gtest.h>

#include <vector>

// The server's event store: who an event reaches, its caps, and forgotten sessions.

namespace {

const TGUID A{"{AAAAAAAA-0000-0000-0000-000000000001}"};
const TGUID B{"{BBBBBBBB-0000-0000-0000-000000000002}"};
const TGUID C{"{CCCCCCCC-0000-0000-0000-000000000003}"};

class EventRepository : public ::testing::Test {
protected:
    void SetUp() override {
        for (const TGUID &id : {A, B, C})
            FRepository->AddSession(id);
    }
    // Which of A, B, C have the event waiting, as "A", "AC"...
    QString Reached() {
        QString who;
        const std::pair<TGUID, char> sessions[] = {{A, 'A'}, {B, 'B'}, {C, 'C'}};
        // Taking the events removes them, so this also clears the three queues for the next case.
        for (const auto &[id, letter] : sessions)
            if (!FRepository->TakeEvents(id, 1 << 20).isEmpty())
                who += QLatin1Char(letter);
        return who;
    }

    TInterfacePtr<TROMemoryEventRepository> FRepository{NewInterfaced<TROMemoryEventRepository>()};
};

} // namespace

TEST_F(EventRepository, AnEventReachesTheSessionsItAddresses) {
    struct Case {
        const char *Name;
        bool ExcludeSender;
        bool ExcludeList;
        QString List;
        QString Reached;
    };
    // B appears twice, in two spellings, and C in lower case, with blanks around one comma; all
    // must be recognised.
    const QString bc = B.ToString() + QLatin1Char(',') + B.ToString(false) + QStringLiteral(" , ") +
                       C.ToString(false, false).toLower();
    // The sender is A in every row. With A and B listed and the sender excluded, only B is left;
    // with C on the exclusion list and the sender excluded too, again only B. The last list holds
    // no ID at all.
    const std::vector<Case> cases{
        {"everyone", false, false, QString(), "ABC"},
        {"everyone but the sender", true, false, QString(), "BC"},
        {"the listed ones", false, false, bc, "BC"},
        {"the listed ones, sender excluded", true, false, A.ToString() + "," + B.ToString(), "B"},
        {"all but the listed ones", false, true, B.ToString(), "AC"},
        {"all but the listed ones and the sender", true, true, C.ToString(), "B"},
        {"an unknown session gets nothing", false, false, TGUID::NewGuid().ToString(), ""},
        {"an empty exclusion list excludes nobody", false, true, " , ", "ABC"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        FRepository->StoreEventData(A, "event", c.ExcludeSender, c.ExcludeList, c.List);
        EXPECT_EQ(Reached(), c.Reached);
    }
}

TEST_F(EventRepository, ABadSessionListStoresNothing) {
    try {
        FRepository->StoreEventData(A, "event", false, false, B.ToString() + ",not-a-session");
        FAIL() << "no exception";
    } catch (const EROException &e) {
        EXPECT_EQ(e.Message(), "Invalid session ID \"not-a-session\" in the session list");
    }
    // B stands ahead of the bad entry and still gets nothing, so the whole list must be checked
    // before anything is stored.
    EXPECT_EQ(Reached(), "");
}

TEST_F(EventRepository, PollsTakeEventsInOrderWithinTheirBudget) {
    for (const char *event : {"one", "two", "three", "four"})
        FRepository->StoreEventData(A, event, false, false, B.ToString());
    bool more = false;
    // "one" and "two" make exactly 6 bytes, so an event that just fills the budget still goes;
    // more reports that others wait.
    EXPECT_EQ(FRepository->TakeEvents(B, 6, &more), QList<QByteArray>({"one", "two"}));
    EXPECT_TRUE(more);
    // An event bigger than the budget still goes, alone.
    EXPECT_EQ(FRepository->TakeEvents(B, 1, &more), QList<QByteArray>({"three"}));
    EXPECT_EQ(FRepository->TakeEvents(B, 100, &more), QList<QByteArray>({"four"}));
    EXPECT_FALSE(more);
    EXPECT_TRUE(FRepository->TakeEvents(TGUID::NewGuid(), 100, &more).isEmpty());
    EXPECT_FALSE(more);
}

TEST_F(EventRepository, AFullQueueLetsTheOldestGo) {
    FRepository->SetMaxEventsPerSession(3);
    FRepository->SetMaxBytesPerSession(10);
    for (const char *event : {"1", "2", "3", "4"})
        FRepository->StoreEventData(C, event, false, false, A.ToString());
    EXPECT_EQ(FRepository->PendingCount(A), 3);
    EXPECT_EQ(FRepository->DroppedCount(A), 1);
    // Bytes count as well: ten of them need the whole room.
    FRepository->StoreEventData(C, "1234567890", false, false, A.ToString());
    EXPECT_EQ(FRepository->TakeEvents(A, 100), QList<QByteArray>({"1234567890"}));
    // The ten bytes fill the limit of 10, so "2", "3" and "4" had to go after "1": 1 + 3 = 4.
    EXPECT_EQ(FRepository->DroppedCount(A), 4);

    // Eleven bytes could never fit, so the event is refused outright instead of emptying the
    // queues for it.
    EXPECT_THROW(FRepository->StoreEventData(C, "12345678901", false, false, QString()),
                 EROException);
    EXPECT_EQ(FRepository->PendingCount(A) + FRepository->PendingCount(B), 0);
}

TEST(EventRepositorySessions, IdleSessionsAreForgottenWithTheirEvents) {
    TInterfacePtr<TROMemoryEventRepository> repository(NewInterfaced<TROMemoryEventRepository>());
    qint64 now = 0;
    repository->SetClock([&] { return now; });
    repository->SetSessionTimeOut(1000);
    repository->AddSession(A);
    repository->AddSession(B);
    repository->StoreEventData(C, "kept", false, false, QString());
    now = 900;
    repository->TakeEvents(A, 100); // A is active, B is not
    now = 1500;
    // A was last active at 900 and has been idle for 600 of the 1000 allowed; B has been idle
    // since 0, for 1500.
    EXPECT_TRUE(repository->HasSession(A));
    EXPECT_FALSE(repository->HasSession(B));
    repository->StoreEventData(C, "late", false, false, QString());
    EXPECT_EQ(repository->Sessions(), QList<TGUID>({A}));

    repository->RemoveSession(A);
    EXPECT_TRUE(repository->Sessions().isEmpty());
    // "late" was waiting for A, but removing a session discards its queue, and asking for it is no
    // error.
    EXPECT_TRUE(repository->TakeEvents(A, 100).isEmpty());
}
