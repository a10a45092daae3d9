// Downloads against a small HTTP server of the test's own, scans from the scanner library's
// test source (a private configuration folder lists only it), and the feed and What's New
// services of KVLocalServer.

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerSession.h"
#include "TempFolderTest.h"

#include "ZOLT.HTTP.Lib.h"
#include "ZOLT.RSSLib.h"
#include "ZOLT.TempFile.Lib.h"
#include "uZOLTScanManager.h"

#include "KVSvrCore_Intf.h"
#include "ZOLT.Feeds.Notifications.Shared.h"
#include "ZOLTServerFeedLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "ZOLTServerWhatsNewLib_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>

#include <tiffio.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// -- downloads

QByteArray Reply(int Code, const QByteArray &Reason, const QByteArray &Body,
                 const QByteArray &Headers = QByteArray()) {
    // Content-Length is worked out from the body, so "hello" gives 5. Extra headers are placed
    // right before the blank line that ends the head, so each one passed in must bring its own
    // \r\n.
    return "HTTP/1.1 " + QByteArray::number(Code) + ' ' + Reason +
           "\r\nContent-Length: " + QByteArray::number(Body.size()) + "\r\nConnection: close\r\n" +
           Headers + "\r\n" + Body;
}

// Answers each path with its canned bytes, then closes; a path without an answer is left
// hanging. Every request head is kept.
class TFakeHTTPServer : public QObject {
public:
    // Port 0 lets the system choose a free port, which Url reads back. The server has no thread of
    // its own: it answers only while the event loop of the test's thread runs, so a download has
    // to keep that loop going while it waits.
    TFakeHTTPServer() {
        FServer.listen(QHostAddress::LocalHost, 0);
        connect(&FServer, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so all of them are taken.
            while (QTcpSocket *Socket = FServer.nextPendingConnection()) {
                // Sockets are kept until the fake server itself goes. A later connection therefore
                // cannot get the address of an earlier one and find its old bytes in FBuffers.
                Socket->setParent(this);
                connect(Socket, &QTcpSocket::readyRead, Socket, [this, Socket] {
                    // A request may arrive in pieces. They are gathered per socket, and nothing is
                    // recorded or answered until the blank line that ends the head has come.
                    QByteArray &Buffer = FBuffers[Socket];
                    Buffer += Socket->readAll();
                    if (!Buffer.contains("\r\n\r\n"))
                        return;
                    Requests << Buffer;
                    // The second word of the request line is the path: "HEAD /missing HTTP/1.1"
                    // gives "/missing". The method plays no part, so HEAD and GET get the same
                    // canned bytes.
                    const QByteArray Path = Buffer.split(' ').value(1);
                    if (!Replies.contains(Path))
                        return;
                    Socket->write(Replies.value(Path));
                    // disconnectFromHost closes only after the bytes still waiting have been
                    // written, so the reply is not cut off.
                    Socket->disconnectFromHost();
                });
            }
        });
    }
    QString Url(const QString &Path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(Path);
    }

    QHash<QByteArray, QByteArray> Replies;
    // A request is added here before its answer is looked up, so one for an unknown path is listed
    // too. Tests clear the list before they count.
    QList<QByteArray> Requests;

private:
    QTcpServer FServer;
    QHash<QTcpSocket *, QByteArray> FBuffers;
};

const QByteArray FeedBody = "<rss version=\"2.0\"><channel><title>Remote</title><item><title>One"
                            "</title></item></channel></rss>";

class Downloads : public TTempFolderTest {
protected:
    void SetUp() override {
        HTTP.Replies["/ok"] = Reply(200, "OK", "hello");
        HTTP.Replies["/feed"] = Reply(200, "OK", FeedBody);
        // E9 is é in ISO-8859-1 and is not valid UTF-8 on its own, so "Café" comes out right only
        // if the charset in the header is used.
        HTTP.Replies["/latin1"] =
            Reply(200, "OK", "Caf\xE9", "Content-Type: text/plain; charset=ISO-8859-1\r\n");
        HTTP.Replies["/empty"] = Reply(200, "OK", "");
        HTTP.Replies["/missing"] = Reply(404, "Not Found", "nope");
        HTTP.Replies["/moved"] = Reply(302, "Found", "", "Location: /ok\r\n");
        // Written by hand because Reply would give the true length. The head promises 1000 bytes,
        // but 9 follow before the connection closes, which makes a download that breaks off
        // part-way.
        HTTP.Replies["/broken"] =
            "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nonly part";
        // The temporary path is a setting of the shared library object, so the old one is kept for
        // TearDown. Pointing it into the test's own folder lets a test list exactly the files a
        // download left there.
        OldTempPath = ZOLTTempFileLib().DefaultTempPath();
        ZOLTTempFileLib().SetDefaultTempPath(FDir.filePath(QStringLiteral("tmp")));
        QDir().mkpath(FDir.filePath(QStringLiteral("tmp")));
    }
    void TearDown() override {
        ZOLTTempFileLib().SetDefaultTempPath(OldTempPath);
        // The read timeout is static and would outlast the test; FailuresRaise lowers it to 300.
        TZOLTHTTPLibDataModule::SetDefaultReadTimeout(15000);
    }
    // Gives the HTTP status carried by the protocol exception, or 0 when the call raises nothing.
    // Other exceptions pass through and fail the test.
    int ProtocolCode(const std::function<void()> &Call) {
        try {
            Call();
        } catch (const EZOLTHTTPProtocolException &E) {
            return E.ErrorCode();
        }
        return 0;
    }

    TFakeHTTPServer HTTP;
    QString OldTempPath;
};

TEST_F(Downloads, StatusCodes) {
    // /moved has to report 302 itself and not the 200 of the /ok it points to.
    for (const auto &[Path, Code] : {std::pair{"/ok", 200}, {"/moved", 302}, {"/missing", 404}})
        EXPECT_EQ(ZOLTHTTPLib::GetResponseCode(HTTP.Url(QLatin1String(Path))), Code) << Path;
    EXPECT_TRUE(HTTP.Requests.last().startsWith("HEAD /missing HTTP/1.1"));

    HTTP.Requests.clear();
    EXPECT_EQ(ProtocolCode([&] { ZOLTHTTPLib::Get(HTTP.Url(QStringLiteral("/missing")), {}, {}); }),
              404);
    EXPECT_EQ(ProtocolCode([&] { ZOLTHTTPLib::Get(HTTP.Url(QStringLiteral("/moved")), {}, {}); }),
              302);
    // Two requests are the one for /missing and the one for /moved; following the redirect would
    // add a third, for /ok.
    EXPECT_EQ(HTTP.Requests.size(), 2) << "the redirect is not followed";
}

TEST_F(Downloads, IntoStreamFileAndText) {
    TMemoryStream Stream;
    // The stream starts with two bytes and its position behind them. The download must be written
    // from there on, giving "XYhello", and the stream is then rewound to 0 for the reader.
    Stream.WriteBytes("XY");
    ZOLTHTTPLib::Get(HTTP.Url(QStringLiteral("/ok")), &Stream, QString(), QString());
    EXPECT_EQ(Stream.Bytes(), "XYhello");
    EXPECT_EQ(Stream.Position(), 0);
    const QByteArray Head = HTTP.Requests.last();
    EXPECT_TRUE(Head.contains("Accept: text/html, */*\r\n"));
    EXPECT_FALSE(Head.contains("Authorization"));

    EXPECT_EQ(ZOLTHTTPLib::Get(HTTP.Url(QStringLiteral("/latin1")), {}, {}), u"Café");
    // Get also has a form that takes a file name in this place; the cast selects the one for
    // streams.
    EXPECT_EQ(RaisedMessage<EAssertionFailed>([&] {
                  ZOLTHTTPLib::Get(HTTP.Url(QStringLiteral("/ok")), static_cast<TStream *>(nullptr),
                                   {}, {});
              }),
              "Stream cannot be nil");

    // A download that fails part-way leaves the file as it was; a good one replaces it.
    const QString Target = Write(QStringLiteral("target.txt"), "old");
    // The rest of the message is left out of the comparison; "The request for" is exactly 15
    // characters.
    EXPECT_EQ(RaisedMessage<EZOLTHTTPError>([&] {
                  ZOLTHTTPLib::Get(HTTP.Url(QStringLiteral("/broken")), Target, {}, {});
              }).left(15),
              "The request for");
    EXPECT_EQ(ReadAll(Target), "old");
    ZOLTHTTPLib::Get(HTTP.Url(QStringLiteral("/ok")), Target, {}, {});
    EXPECT_EQ(ReadAll(Target), "hello");
}

TEST_F(Downloads, FailuresRaise) {
    // A 200 reply with an empty body counts as a failure, so a caller never gets an empty text as
    // if it were the document.
    EXPECT_EQ(
        RaisedMessage<EZOLTHTTPError>(
            [&] { ZOLTHTTPLib::Get(HTTP.Url(QStringLiteral("/empty")), {}, {}); }),
        QStringLiteral("Nothing was downloaded from %1").arg(HTTP.Url(QStringLiteral("/empty"))));

    // /silent has no entry in Replies, so the server accepts the request and stays quiet. The
    // short timeout lets the test end soon.
    TZOLTHTTPLibDataModule::SetDefaultReadTimeout(300);
    EXPECT_TRUE(RaisedMessage<EZOLTHTTPError>([&] {
                    ZOLTHTTPLib::Get(HTTP.Url(QStringLiteral("/silent")), {}, {});
                }).endsWith(QStringLiteral("the server did not answer in time")));

    // A password never goes out over plain HTTP: nothing is sent at all.
    HTTP.Requests.clear();
    EXPECT_TRUE(RaisedMessage<EZOLTHTTPError>([&] {
                    ZOLTHTTPLib::Get(HTTP.Url(QStringLiteral("/ok")), QStringLiteral("user"),
                                     QStringLiteral("secret"));
                }).startsWith(QStringLiteral("User name and password are sent over TLS only")));
    EXPECT_TRUE(HTTP.Requests.isEmpty());
    // Only http and https are accepted; the scheme is refused before anything is opened.
    EXPECT_TRUE(RaisedMessage<EZOLTHTTPError>([] {
                    ZOLTHTTPLib::GetResponseCode(QStringLiteral("file:///etc/passwd"));
                }).endsWith(QStringLiteral("is not an http or https URL")));
}

TEST_F(Downloads, FeedFromAURL) {
    const ZOLTRSSChannelInfo Info = ZOLTRSSLib::ProcessRSSURL(HTTP.Url(QStringLiteral("/feed")));
    EXPECT_EQ(Info.Title, u"Remote");
    ASSERT_EQ(Info.Items.size(), 1);
    EXPECT_EQ(Info.Items[0].Title, u"One");
    EXPECT_EQ(
        ProtocolCode([&] { ZOLTRSSLib::ProcessRSSURL(HTTP.Url(QStringLiteral("/missing"))); }),
        404);
    // Checked after one download that worked and one that failed with 404, so both ways out have
    // to clean up.
    EXPECT_TRUE(QDir(FDir.filePath(QStringLiteral("tmp")))
                    .entryList(QDir::Files | QDir::NoDotAndDotDot)
                    .isEmpty())
        << "no temporary file is left behind";
}

// -- scanning

struct TTiffInfo {
    // All fields start at zero, which no good scan has. A file that cannot be opened or decoded
    // therefore fails the size checks of the caller without an error path of its own.
    uint32_t Width = 0, Height = 0;
    uint16_t Bits = 0, Samples = 0, Photometric = 0, Compression = 0;
    float XRes = 0, YRes = 0;
    int Pages = 0;
};

// Reads the tags of the first page, decodes its strips and then counts the pages. The order
// matters, because counting moves libtiff on to later directories and the tags and strips would
// then belong to another page.
TTiffInfo ReadTiff(const QString &Path) {
    TTiffInfo Info;
    TIFF *Tif = TIFFOpen(Path.toLocal8Bit().constData(), "r");
    if (!Tif)
        return Info;
    TIFFGetField(Tif, TIFFTAG_IMAGEWIDTH, &Info.Width);
    TIFFGetField(Tif, TIFFTAG_IMAGELENGTH, &Info.Height);
    // These two tags may be missing from a valid TIFF, in which case the standard's default of 1
    // applies. The Defaulted call fills that in, where TIFFGetField would leave the zero.
    TIFFGetFieldDefaulted(Tif, TIFFTAG_BITSPERSAMPLE, &Info.Bits);
    TIFFGetFieldDefaulted(Tif, TIFFTAG_SAMPLESPERPIXEL, &Info.Samples);
    TIFFGetField(Tif, TIFFTAG_PHOTOMETRIC, &Info.Photometric);
    TIFFGetField(Tif, TIFFTAG_COMPRESSION, &Info.Compression);
    TIFFGetField(Tif, TIFFTAG_XRESOLUTION, &Info.XRes);
    TIFFGetField(Tif, TIFFTAG_YRESOLUTION, &Info.YRes);
    // Every strip must decode, or the file is no good to the document viewer.
    QByteArray Strip(TIFFStripSize(Tif), '\0');
    // The size -1 asks for the whole strip, and the buffer has room for a full one. A strip that
    // fails sets Width to 0, so the caller's check for about 200 pixels fails.
    for (tstrip_t S = 0; S < TIFFNumberOfStrips(Tif); ++S)
        if (TIFFReadEncodedStrip(Tif, S, Strip.data(), tsize_t(-1)) < 0)
            Info.Width = 0;
    // Opening the file has already loaded the first directory, so it is counted before the move to
    // the next; a single-page file gives 1.
    do
        ++Info.Pages;
    while (TIFFReadDirectory(Tif));
    TIFFClose(Tif);
    return Info;
}

class Scanning : public TTempFolderTest {
protected:
    void SetUp() override {
        // SANE loads the sources named in dll.conf from the folder in SANE_CONFIG_DIR. Both must
        // be in place before the first call that looks for scanners, or the machine's own
        // configuration would be used.
        Write(QStringLiteral("dll.conf"), "test\n");
        qputenv("SANE_CONFIG_DIR", FDir.path().toLocal8Bit());
        TZOLTScannerSetting *Card = Settings.AddNew();
        Card->ScanSettingID = QStringLiteral("CARD");
        Card->ScanSettingName = QStringLiteral("ID card");
        Card->ScanType = TZOLTScanType::stIDCard;
        Card->DataSource = QStringLiteral("test:0");
        Card->DPI = 100;
        // Left and top only move the scanned area. The size in pixels comes from width and height
        // times the DPI.
        Card->ScanLeft = 0.5;
        Card->ScanTop = 0.25;
        Card->ScanWidth = 2;
        Card->ScanHeight = 1;
        Card->ScanColorRes = TZOLTScanColorResolution::scrColor24Bit;
    }
    // The variable belongs to the whole process, and the folder it names is the test's own, so it
    // must not stay set.
    void TearDown() override { qunsetenv("SANE_CONFIG_DIR"); }

    QString SaveScan(TMemoryStream &Stream) {
        return Write(QStringLiteral("scan.tif"), Stream.Bytes());
    }

    // Declared before Manager, which keeps a pointer to it, so it is built first and destroyed
    // last. A test can change a setting in the list and the next Scan by ID works with the change.
    TZOLTScannerSettingListMemory Settings;
    TZOLTScanManager Manager{&Settings};
};

TEST_F(Scanning, ListsTheSources) {
    TStringList Sources;
    // An entry that is already in the list shows that filling replaces the contents and does not
    // add to them.
    Sources.Add(QStringLiteral("stale"));
    Manager.FillDataSourceList(Sources);
    ASSERT_GE(Sources.Count(), 1);
    EXPECT_EQ(Sources[0], u"test:0");
    EXPECT_FALSE(Sources.IndexOf(QStringLiteral("stale")) >= 0);
}

TEST_F(Scanning, TiffHasTheChosenResolutionAndColourMode) {
    // CCITT fax compression works on one-bit images only, so the other two modes use LZW.
    // MINISWHITE means that 0 stands for white, MINISBLACK that 0 stands for black.
    struct TCase {
        TZOLTScanColorResolution Mode;
        uint16_t Bits, Samples, Photometric, Compression;
    } Cases[] = {
        {TZOLTScanColorResolution::scrBlackAndWhite, 1, 1, PHOTOMETRIC_MINISWHITE,
         COMPRESSION_CCITTFAX4},
        {TZOLTScanColorResolution::scrGray8Bit, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW},
        {TZOLTScanColorResolution::scrColor24Bit, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_LZW},
    };
    for (const TCase &Case : Cases) {
        TMemoryStream Stream;
        // The setting itself asks for 24-bit colour, so the first two cases also show that the
        // mode passed here takes precedence.
        Manager.Scan(QStringLiteral("CARD"), &Stream, TZOLTScanFormat::sfTIF, Case.Mode);
        EXPECT_EQ(Stream.Position(), 0);
        const TTiffInfo Info = ReadTiff(SaveScan(Stream));
        // 2 by 1 inches at 100 DPI; the test source puts the area on whole millimetres.
        EXPECT_NEAR(Info.Width, 200, 4) << int(Case.Mode);
        // One millimetre is 100 / 25.4, or about 3.9 pixels, so a tolerance of 4 allows for an
        // edge moved by up to a millimetre. An inch cut to 25 mm gives about 98 pixels.
        EXPECT_NEAR(Info.Height, 100, 4) << int(Case.Mode);
        EXPECT_EQ(Info.Bits, Case.Bits) << int(Case.Mode);
        EXPECT_EQ(Info.Samples, Case.Samples) << int(Case.Mode);
        EXPECT_EQ(Info.Photometric, Case.Photometric) << int(Case.Mode);
        EXPECT_EQ(Info.Compression, Case.Compression) << int(Case.Mode);
        EXPECT_FLOAT_EQ(Info.XRes, 100);
        EXPECT_FLOAT_EQ(Info.YRes, 100);
        EXPECT_EQ(Info.Pages, 1);
    }
}

TEST_F(Scanning, JpegAndBitmapOfTheFirstPage) {
    TZOLTScannerSetting Setting;
    // Works on a copy, so the DPI of the listed setting stays at 100. This form of Scan takes the
    // setting itself and needs no lookup by ID.
    Setting.Assign(*Settings.Items(0));
    Setting.DPI = 50;
    TMemoryStream Jpeg;
    Manager.Scan(Setting, &Jpeg, TZOLTScanFormat::sfJPG);
    const QImage FromJpeg = QImage::fromData(Jpeg.Bytes(), "JPEG");
    // 2 inches at 50 DPI make 100 pixels across, and the 1 inch of height makes the 50 checked for
    // the bitmap.
    EXPECT_NEAR(FromJpeg.width(), 100, 1);

    TMemoryStream Bitmap;
    Manager.Scan(Setting, &Bitmap, TZOLTScanFormat::sfBitmap,
                 TZOLTScanColorResolution::scrBlackAndWhite);
    EXPECT_TRUE(Bitmap.Bytes().startsWith("BM"));
    const QImage FromBmp = QImage::fromData(Bitmap.Bytes(), "BMP");
    EXPECT_NEAR(FromBmp.height(), 50, 1);
    EXPECT_EQ(FromBmp.depth(), 1);
}

TEST_F(Scanning, FailuresLeaveTheStreamUntouched) {
    TMemoryStream Stream;
    // The four bytes leave the position at 4. Both must be unchanged after the three failures
    // below, so a scan may write to the caller's stream only once it has succeeded.
    Stream.WriteBytes("kept");
    EXPECT_EQ(RaisedMessage(
                  [&] { Manager.Scan(QStringLiteral("NONE"), &Stream, TZOLTScanFormat::sfTIF); }),
              "Could not find scanner setting for ID: NONE");

    Settings.Items(0)->DataSource = QStringLiteral("nosuch:0");
    EXPECT_TRUE(RaisedMessage<EZOLTScanError>([&] {
                    Manager.Scan(QStringLiteral("CARD"), &Stream, TZOLTScanFormat::sfTIF);
                }).startsWith(QStringLiteral("The scanner source \"nosuch:0\" is not available")));

    // With dll.conf empty and no source named in the setting, there is neither a chosen scanner
    // nor one to fall back on. The expected message depends on the configuration being read again
    // after the earlier scan.
    Write(QStringLiteral("dll.conf"), "");
    Settings.Items(0)->DataSource.clear();
    EXPECT_EQ(RaisedMessage<EZOLTScanError>(
                  [&] { Manager.Scan(QStringLiteral("CARD"), &Stream, TZOLTScanFormat::sfTIF); }),
              "No scanner source is available");
    EXPECT_EQ(Stream.Bytes(), "kept");
    EXPECT_EQ(Stream.Position(), 4);
}

// -- the server's feeds and release notes

class FeedServices : public ::testing::Test {
protected:
    // Server comes before Admin because the session logs in to it and must be closed first.
    // GoogleTest builds a new fixture for each test, so both are created anew.
    LocalServerFixture Server;
    LocalServerLogin::TSession Admin{Server};
};

TEST_F(FeedServices, ReadMarksArePerUser) {
    ASSERT_TRUE(Admin.LoggedIn);
    const auto Feeds = CoZOLTFeedSvc::Create(Admin.Message, Admin.Channel);
    const auto Headers = Feeds->GetFeedHeadersByUser();
    ASSERT_EQ(Headers->Count(), 3);
    EXPECT_EQ(Headers->GetItems(0)->FeedName(), u"Holiday office hours") << "the latest first";
    // The ID is taken from the header list, as a client would do it, and serves all the calls
    // below.
    const QString ID = Headers->GetItems(0)->FeedID();
    EXPECT_FALSE(Headers->GetItems(0)->BeenRead());

    const auto Feed = Feeds->GetFeed(ID);
    EXPECT_TRUE(Feed->FeedData()->Bytes().startsWith("{\\rtf1"));
    EXPECT_EQ(Feed->FeedFormat(), u"RTF");

    // Marking twice is allowed and counts once: the single MarkUnread further down is enough to
    // undo it.
    Feeds->MarkRead(ID);
    Feeds->MarkRead(ID);
    EXPECT_TRUE(Feeds->GetFeedHeadersByUser()->GetItems(0)->BeenRead());

    // The core name serves the same feeds; the front desk's marks are its own.
    LocalServerLogin::TSession FrontDesk(
        Server, QStringLiteral("frontdesk"),
        LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(FrontDesk.LoggedIn);
    // The two users use different service names here, so the feed must be found unread for the
    // front desk although the administrator has read it under the other name.
    const auto Theirs = CoFeedSvc::Create(FrontDesk.Message, FrontDesk.Channel);
    EXPECT_FALSE(Theirs->GetFeedHeadersByUser()->GetItems(0)->BeenRead());

    Feeds->MarkUnread(ID);
    EXPECT_FALSE(Feeds->GetFeedHeadersByUser()->GetItems(0)->BeenRead());
    // An unknown ID raises for marking as well as for reading; it is not quietly ignored.
    EXPECT_EQ(RaisedMessage<EROException>([&] { Feeds->MarkRead(QStringLiteral("{nope}")); }),
              "There is no feed {nope}");
    EXPECT_EQ(RaisedMessage<EROException>([&] { Feeds->GetFeed(QStringLiteral("{nope}")); }),
              "There is no feed {nope}");
}

TEST_F(FeedServices, ACheckForNewPublishesTheNextPendingFeedToTheCallerAndNotifiesIt) {
    LocalServerLogin::TSession FrontDesk(
        Server, QStringLiteral("frontdesk"),
        LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(FrontDesk.LoggedIn);
    const auto Theirs = CoFeedSvc::Create(FrontDesk.Message, FrontDesk.Channel);
    const auto Notices = CoNotificationsSvc::Create(FrontDesk.Message, FrontDesk.Channel);
    const auto Mine = CoZOLTFeedSvc::Create(Admin.Message, Admin.Channel);
    const QString PlugInID(TZOLTFeedsNotificationsConsts::PlugInID);

    QStringList Published;
    // Each check publishes one feed on top of the 3 that everyone sees, so the rounds give 4, 5
    // and 6 headers and 1, 2 and 3 notifications. The newest is at index 0 in both lists.
    for (int Round = 0; Round < 3; ++Round) {
        Theirs->ForceSyncNow();
        const auto Headers = Theirs->GetFeedHeadersByUser();
        ASSERT_EQ(Headers->Count(), 4 + Round);
        const TZOLTFeedHeader *Newest = Headers->GetItems(0);
        EXPECT_FALSE(Newest->BeenRead());
        Published << Newest->FeedName();
        const auto List = Notices->GetNotificationList();
        ASSERT_EQ(List->Count(), Round + 1);
        const TZOLTNotification *Notice = List->GetItems(0);
        EXPECT_EQ(Notice->PlugInID(), PlugInID);
        EXPECT_EQ(Notice->NotificationMessage(), QStringLiteral("New feed: ") + Newest->FeedName());
        // The notification carries its data as a string. Decoding it must give the ID of the
        // newest header, which is what lets a client go from the notice to the feed.
        TZOLTFeedsNotificationsData Payload;
        Payload.SetAsString(Notice->Data());
        EXPECT_EQ(Payload.FeedID(), Newest->FeedID());
        EXPECT_TRUE(Theirs->GetFeed(Newest->FeedID())->FeedData()->Bytes().startsWith("{\\rtf1"));

        // Another user's feed is not the administrator's to see, read or mark.
        EXPECT_EQ(Mine->GetFeedHeadersByUser()->Count(), 3);
        // The message is the same as for an ID that does not exist, so the answer does not tell
        // the administrator that another user has such a feed.
        EXPECT_EQ(RaisedMessage<EROException>([&] { Mine->GetFeed(Newest->FeedID()); }),
                  QStringLiteral("There is no feed ") + Newest->FeedID());
        EXPECT_EQ(RaisedMessage<EROException>([&] { Mine->MarkRead(Newest->FeedID()); }),
                  QStringLiteral("There is no feed ") + Newest->FeedID());
    }
    EXPECT_EQ(Published, (QStringList{"Scheduled maintenance this weekend",
                                      "New payer rules for electronic claims in the coming quarter",
                                      "Tips: keyboard shortcuts"}));

    // The source is used up for the front desk: nothing more, no notification.
    Theirs->ForceSyncNow();
    // Still 6 headers and 3 notifications, the same as after the last round.
    EXPECT_EQ(Theirs->GetFeedHeadersByUser()->Count(), 6);
    EXPECT_EQ(Notices->GetNotificationList()->Count(), 3);
    // The administrator's own round starts at the first.
    Mine->ForceSyncNow();
    // Which feeds are still pending is kept per user: the front desk has used up all three, yet
    // the administrator gets the first one.
    EXPECT_EQ(Mine->GetFeedHeadersByUser()->GetItems(0)->FeedName(),
              u"Scheduled maintenance this weekend");
}

// The server's order is kept, so the lists expected below check the order of the items as well as
// the selection.
QList<qint32> IDs(const TZOLTROWhatsNewItems &Items) {
    QList<qint32> Result;
    for (int I = 0; I < Items.Count(); ++I)
        Result << Items.GetItems(I)->UniqueID();
    return Result;
}

TEST_F(FeedServices, WhatsNewSelections) {
    const auto Svc = CoWhatsNewSvc::Create(Admin.Message, Admin.Channel);
    // Both dates zero: every change of the listed modules.
    EXPECT_EQ(IDs(*Svc->GetItemsByDate(TDateTime(), TDateTime(), QStringLiteral("KVSched"))),
              (QList<qint32>{1, 2, 4, 11}));
    // The dates drop items 1 and 11 from the KVSched list above. Item 3 was not in that list and
    // comes in with KVBilling.
    EXPECT_EQ(IDs(*Svc->GetItemsByDate(EncodeDate(2026, 1, 12), EncodeDate(2026, 6, 15),
                                       QStringLiteral("KVSched,KVBilling"))),
              (QList<qint32>{2, 3, 4}));
    // An empty module list sets no limit on the modules, so the versions alone decide.
    EXPECT_EQ(IDs(*Svc->GetItemsByVersion(QStringLiteral("5.0.1.0"), QStringLiteral("5.0.3.0"),
                                          QString())),
              (QList<qint32>{2, 3, 4}));
    // Items 1 and 4 come back even for a module name that matches nothing else, so naming modules
    // does not filter them out. They are in the KVSched list above too.
    EXPECT_EQ(IDs(*Svc->GetAllItems(QStringLiteral("KVNothing"))), (QList<qint32>{1, 4}));
    const auto All = Svc->GetAllItems(QString());
    // An ASSERT, because the checks below read the item at index 4.
    ASSERT_EQ(All->Count(), 12);
    EXPECT_EQ(All->GetItems(4)->ChangeType(), TZOLTROWhatsNewChangeType::ctFix);
    EXPECT_EQ(All->GetItems(4)->Priority(), TZOLTROWhatsNewPriority::prCritical);
    EXPECT_TRUE(Svc->ReportItems(QStringLiteral("5.0.4.0"), QString(), QString())
                    .startsWith(QStringLiteral("5.0.4.0\t")));
    EXPECT_TRUE(RaisedMessage<EROException>([&] {
                    // The versions accepted above have four parts; one with two is refused with an
                    // error and not filled up with zeros.
                    Svc->GetItemsByVersion(QStringLiteral("5.0"), QString(), QString());
                }).contains(QStringLiteral("is not a version")));

    const auto Framework = CoZOLTWhatsNewSvc::Create(Admin.Message, Admin.Channel);
    // The second service name has to offer the same 12 items.
    EXPECT_EQ(Framework->GetAllItems(QString())->Count(), 12);
}

} // namespace
