/*
 * Serves the news feeds and the list of what is new in the program from the server's database.
 * Feed calls work out the user from the session and see only the feeds without an owner and the
 * user's own; a sync copies one waiting feed into that user's feeds and then notifies the user.
 * The what's-new calls all read the same rows through one filter by module, narrow them by version
 * or date, and give them back as objects or as lines of text. Both services are stateless between
 * calls: everything lasting is in the tables.
 */
#include "FeedServices.h"

#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"
#include "NotificationServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLT.Feeds.Notifications.Shared.h"
#include "ZOLTServerFeedLib_Intf.h"
#include "ZOLTServerWhatsNewLib_Intf.h"
#include "uZOLTVersionLib.h"

#include "RO/Exceptions.h"
#include "RTL/GUID.h"
#include "RTL/FormatUtils.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace {

// The feeds every user has and the user's own.
const char *const UsersFeeds = "(f.UserID IS NULL OR f.UserID = ?)";

// The feed ID and then the user ID fill the question marks in the order of the text. A feed of
// another user gives the same answer as one that does not exist.
bool FeedExists(const QSqlDatabase &db, const QString &feedID, qint32 userID) {
    return LocalSqlRun(db,
                       QStringLiteral("SELECT 1 FROM Feeds f WHERE f.FeedID = ? AND ") +
                           QLatin1String(UsersFeeds),
                       {feedID, userID})
        .next();
}

struct TPublishedFeed {
    QString FeedID;
    QString FeedName;
};

// The next feed of the demo's source that the user has not had, as a feed of the user's own.
std::optional<TPublishedFeed> PublishNextPendingFeed(const QSqlDatabase &db, qint32 userID) {
    // Choosing the feed and storing the copy belong to one transaction, so the choice and its
    // record are committed together.
    TLocalTransaction transaction(db);
    // Feeds.PendingID is the mark that the user has had a waiting feed, and the waiting row itself
    // stays for the other users. With 1, 2 and 3 waiting and a copy of 1 present, this call gives
    // 2, the next one 3, and the one after that nothing.
    QSqlQuery pending = LocalSqlRun(
        db,
        QStringLiteral("SELECT p.PendingID, p.FeedName, p.FeedData, p.FeedFormat FROM "
                       "PendingFeeds p WHERE NOT EXISTS (SELECT 1 FROM Feeds f WHERE "
                       "f.PendingID = p.PendingID AND f.UserID = ?) ORDER BY p.PendingID "
                       "LIMIT 1"),
        {userID});
    if (!pending.next())
        return std::nullopt;
    // The copy gets an ID of its own, so two users who receive the same waiting feed hold
    // different feed IDs and read marks.
    TPublishedFeed feed{TGUID::NewGuid().ToString(), pending.value(1).toString()};
    LocalSqlRun(db,
                QStringLiteral("INSERT INTO Feeds (FeedID, FeedName, PublishDateTime, FeedData, "
                               "FeedFormat, UserID, PendingID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {feed.FeedID, feed.FeedName, Now().Value(), pending.value(2).toByteArray(),
                 pending.value(3).toString(), userID, pending.value(0).toInt()});
    transaction.Commit();
    return feed;
}

// Each method takes the user ID from the session first, so a client cannot name another user. A
// feed the user may not see is reported as missing.
class TFeedService : public TFeedSvc_ServiceImpl {
public:
    TFeedService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    void MarkRead(const QString &FeedID) override {
        const qint32 userID = LoggedInUserID(FServer, FSession);
        const QSqlDatabase db = FServer.Database().Database();
        TLocalTransaction transaction(db);
        CheckFeed(db, FeedID, userID);
        // Marking a feed twice is no error: OR IGNORE passes over a row that conflicts with one
        // already there. The check above has to come first, or marks could be stored for feeds the
        // user does not have.
        LocalSqlRun(
            db, QStringLiteral("INSERT OR IGNORE INTO FeedReads (FeedID, UserID) VALUES (?, ?)"),
            {FeedID, userID});
        transaction.Commit();
    }

    void MarkUnread(const QString &FeedID) override {
        const qint32 userID = LoggedInUserID(FServer, FSession);
        const QSqlDatabase db = FServer.Database().Database();
        TLocalTransaction transaction(db);
        CheckFeed(db, FeedID, userID);
        // Deletes nothing, and raises no error, if the feed was not marked as read.
        LocalSqlRun(db, QStringLiteral("DELETE FROM FeedReads WHERE FeedID = ? AND UserID = ?"),
                    {FeedID, userID});
        transaction.Commit();
    }

    std::unique_ptr<TZOLTFeedHeaderList> GetFeedHeadersByUser() override {
        const qint32 userID = LoggedInUserID(FServer, FSession);
        auto list = std::make_unique<TZOLTFeedHeaderList>();
        // The user ID is bound twice: first for the read mark in the subquery, then for the owner
        // condition in UsersFeeds. The newest feed comes first, and of feeds with the same time
        // the one with the higher rowid.
        QSqlQuery q = LocalSqlRun(
            FServer.Database().Database(),
            QStringLiteral("SELECT f.FeedID, f.FeedName, f.PublishDateTime, "
                           "EXISTS (SELECT 1 FROM FeedReads r WHERE r.FeedID = f.FeedID AND "
                           "r.UserID = ?) FROM Feeds f WHERE ") +
                QLatin1String(UsersFeeds) +
                QStringLiteral(" ORDER BY f.PublishDateTime DESC, f.rowid DESC"),
            {userID, userID});
        while (q.next()) {
            TZOLTFeedHeader *header = list->Add();
            header->SetFeedID(q.value(0).toString());
            header->SetFeedName(q.value(1).toString());
            header->SetPublishDateTime(TDateTime(q.value(2).toDouble()));
            header->SetBeenRead(q.value(3).toInt() != 0);
        }
        return list;
    }

    std::unique_ptr<TZOLTFeed> GetFeed(const QString &FeedID) override {
        const qint32 userID = LoggedInUserID(FServer, FSession);
        // The owner condition is part of the query itself, so no separate check is needed.
        // Fetching a feed does not mark it as read; that takes a call of MarkRead.
        QSqlQuery q = LocalSqlRun(FServer.Database().Database(),
                                  QStringLiteral("SELECT f.FeedData, f.FeedFormat FROM Feeds f "
                                                 "WHERE f.FeedID = ? AND ") +
                                      QLatin1String(UsersFeeds),
                                  {FeedID, userID});
        if (!q.next())
            throw EROException(QStringLiteral("There is no feed %1").arg(FeedID));
        auto feed = std::make_unique<TZOLTFeed>();
        feed->GetFeedData()->WriteBytes(q.value(0).toByteArray());
        // Writing leaves the stream at its end; without going back to the start, a reader would
        // find no data.
        feed->GetFeedData()->SetPosition(0);
        feed->SetFeedFormat(q.value(1).toString());
        return feed;
    }

    // The feed is stored before the notification is raised, so the notification's "View Feed"
    // always finds it.
    void ForceSyncNow() override {
        // One call brings at most one feed, however many are waiting, and with none left it
        // returns without a notification.
        const qint32 userID = LoggedInUserID(FServer, FSession);
        const std::optional<TPublishedFeed> feed =
            PublishNextPendingFeed(FServer.Database().Database(), userID);
        if (!feed)
            return;
        TZOLTFeedsNotificationsData payload;
        // Only the ID travels with the notification; the content is fetched later through GetFeed.
        payload.SetFeedID(feed->FeedID);
        TLocalNotification notification;
        notification.Message = QStringLiteral("New feed: %1").arg(feed->FeedName);
        notification.PlugInID = QString(TZOLTFeedsNotificationsConsts::PlugInID);
        notification.Data = payload.GetAsString();
        LocalNotifications::Add(FServer, userID, notification);
    }

private:
    static void CheckFeed(const QSqlDatabase &db, const QString &feedID, qint32 userID) {
        if (!FeedExists(db, feedID, userID))
            throw EROException(QStringLiteral("There is no feed %1").arg(feedID));
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
};

// One row of WhatsNewItems. Rows fills it by position, so the order of these fields, the columns
// of the SELECT and the list of values there have to change together.
struct TWhatsNewRow {
    qint32 UniqueID = 0;
    // A TDateTime as its number of days, which lets GetItemsByDate compare it directly.
    double ItemDate = 0;
    int ChangeType = 0;
    QString HelpJump;
    qint32 HelpContextID = 0;
    QString Version;
    QString Description;
    int Priority = 0;
    QString Module;
};

// An empty bound means that this end of the range is open, so it passes. Anything else must be a
// valid version before it is used in a comparison.
void CheckVersionBound(const QString &bound) {
    if (!bound.isEmpty() && !ZOLTVersionLib::VersionIsValid(bound))
        throw EROException(
            QStringLiteral("\"%1\" is not a version of four dot-separated numbers").arg(bound));
}

// The public methods differ only in how they narrow and present the rows. Each goes through Rows,
// so the login check, the module filter and the order are the same for all.
class TWhatsNewService : public TWhatsNewSvc_ServiceImpl {
public:
    TWhatsNewService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    std::unique_ptr<TZOLTROWhatsNewItems> GetItemsByVersion(const QString &FromVersion,
                                                            const QString &ToVersion,
                                                            const QString &ModuleList) override {
        return ToArray(ByVersion(FromVersion, ToVersion, ModuleList));
    }

    std::unique_ptr<TZOLTROWhatsNewItems> GetItemsByDate(TDateTime FromDate, TDateTime ToDate,
                                                         const QString &ModuleList) override {
        // A bound of zero or less is open, and both ends are included. The time of day counts: for
        // a ToDate of 45010 an item dated 45010 is in, one dated 45010.25 is not.
        QList<TWhatsNewRow> result;
        for (const TWhatsNewRow &row : Rows(ModuleList))
            if ((FromDate.Value() <= 0 || row.ItemDate >= FromDate.Value()) &&
                (ToDate.Value() <= 0 || row.ItemDate <= ToDate.Value()))
                result << row;
        return ToArray(result);
    }

    std::unique_ptr<TZOLTROWhatsNewItems> GetAllItems(const QString &ModuleList) override {
        return ToArray(Rows(ModuleList));
    }

    // One line per item of the range: version, date, kind and text.
    QString ReportItems(const QString &FromVersion, const QString &ToVersion,
                        const QString &ModuleList) override {
        static const char *const Kinds[] = {"Unknown", "New", "Fixed", "Improved"};
        QStringList lines;
        // The four values are put in by one arg call, so a percent sign with a digit in a
        // description is not taken for a placeholder.
        for (const TWhatsNewRow &row : ByVersion(FromVersion, ToVersion, ModuleList))
            lines << QStringLiteral("%1\t%2\t%3\t%4")
                         .arg(row.Version, DateToStr(TDateTime(row.ItemDate)),
                              QLatin1String(Kinds[row.ChangeType]), row.Description);
        // The line break stands between the items and not after the last; a range without items
        // gives an empty string.
        return lines.join(QStringLiteral("\r\n"));
    }

private:
    QList<TWhatsNewRow> ByVersion(const QString &fromVersion, const QString &toVersion,
                                  const QString &moduleList) {
        // Both bounds are checked before a row is read, so a malformed one is an error even if no
        // item would have been compared with it.
        CheckVersionBound(fromVersion);
        CheckVersionBound(toVersion);
        QList<TWhatsNewRow> result;
        // Versions are compared by the version library and not as text, where "10" would sort
        // before "9". Both ends belong to the range, and bounds in the wrong order give an empty
        // result.
        for (const TWhatsNewRow &row : Rows(moduleList))
            if ((fromVersion.isEmpty() || ZOLTVersionLib::Compare(row.Version, fromVersion) >= 0) &&
                (toVersion.isEmpty() || ZOLTVersionLib::Compare(row.Version, toVersion) <= 0))
                result << row;
        return result;
    }

    QList<TWhatsNewRow> Rows(const QString &moduleList) {
        // Called for its check of the login; the ID is not used, because the items are the same
        // for every user.
        LoggedInUserID(FServer, FSession);
        // Names are separated by commas alone and compared exactly, including case and blanks. An
        // empty list stands for all modules.
        const QStringList modules = moduleList.split(u',', Qt::SkipEmptyParts);
        QList<TWhatsNewRow> result;
        // The unique ID settles the order of items with the same date. The filters keep this
        // order, so it is also that of every answer.
        QSqlQuery q = LocalSqlRun(FServer.Database().Database(),
                                  QStringLiteral("SELECT UniqueID, ItemDate, ChangeType, HelpJump, "
                                                 "HelpContextID, Version, Description, Priority, "
                                                 "Module FROM WhatsNewItems ORDER BY ItemDate, "
                                                 "UniqueID"));
        while (q.next()) {
            TWhatsNewRow row{q.value(0).toInt(),    q.value(1).toDouble(), q.value(2).toInt(),
                             q.value(3).toString(), q.value(4).toInt(),    q.value(5).toString(),
                             q.value(6).toString(), q.value(7).toInt(),    q.value(8).toString()};
            // An item without a module concerns everyone and passes any filter. For the list "A,B"
            // the items of A, of B and those without a module stay, and an item of C is left out.
            if (modules.isEmpty() || row.Module.isEmpty() || modules.contains(row.Module))
                result << row;
        }
        return result;
    }

    // Add makes each item inside the array, which keeps it, so the pointer is only borrowed for
    // filling. No rows give an empty array, not null.
    static std::unique_ptr<TZOLTROWhatsNewItems> ToArray(const QList<TWhatsNewRow> &rows) {
        auto items = std::make_unique<TZOLTROWhatsNewItems>();
        for (const TWhatsNewRow &row : rows) {
            TZOLTROWhatsNewItem *item = items->Add();
            item->SetUniqueID(row.UniqueID);
            item->SetItemDate(TDateTime(row.ItemDate));
            item->SetChangeType(TZOLTROWhatsNewChangeType(row.ChangeType));
            item->SetHelpJump(row.HelpJump);
            item->SetHelpContextID(row.HelpContextID);
            item->SetVersion(row.Version);
            item->SetDescription(row.Description);
            item->SetPriority(TZOLTROWhatsNewPriority(row.Priority));
            item->SetModule(row.Module);
        }
        return items;
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
};

} // namespace

void RegisterFeedServices(TLocalServer &server) {
    // The factory refers to the server without owning it, so the server has to outlive the
    // services made here. Each call of the factory makes a new object bound to the session it is
    // given.
    const auto feeds = [&server](TROServerSession &session) {
        return TInterfacePtr<IInterface>(NewInterfaced<TFeedService>(server, session));
    };
    // Both names lead to the same factory, so a client may use either and gets the same behaviour.
    server.RegisterService(QStringLiteral("ZOLTFeedSvc"), feeds);
    server.RegisterService(QStringLiteral("FeedSvc"), feeds);
    const auto whatsNew = [&server](TROServerSession &session) {
        return TInterfacePtr<IInterface>(NewInterfaced<TWhatsNewService>(server, session));
    };
    server.RegisterService(QStringLiteral("ZOLTWhatsNewSvc"), whatsNew);
    server.RegisterService(QStringLiteral("WhatsNewSvc"), whatsNew);
}
