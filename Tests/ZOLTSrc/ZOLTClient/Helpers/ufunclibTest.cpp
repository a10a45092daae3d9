/*
 * Runs the ufunclib helpers against worked cases for dates, text, INI files, file copies, the
 * instance marker and drawing. The larger case tables sit in local structs that a loop walks, with
 * the input streamed into some failure messages. Several output parameters start from values the
 * call must overwrite, so an untouched one shows up. The file tests write their input into a
 * temporary folder, and the text drawing test paints into an image and measures where the dark
 * pixels landed.
 */
#include "ufunclib.h"

#include "ZOLTClientLibsTestUtil.h"

#include "OS/Processes.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"
#include "UI/Controls.h"
#include "UI/Graphics.h"

#include "ExceptionText.h"
#include "TempFolderTest.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace ufunclib;

// The order of the steps shows in the result: 30 January 2023 plus one day is the 31st, and one
// month on is cut to 28 February. Adding the month first would give 28 February plus a day, 1
// March.
TEST(ufunclibDates, ChangeDateAddsDaysThenMonthsThenYears) {
    struct Case {
        TDateTime From;
        int Years, Months, Days;
        TDateTime Expected;
    };
    const TDateTime morning = EncodeTime(9, 30, 0, 0);
    // A day that the target month lacks becomes that month's last day, also when going back. The 5
    // May 2023 case goes to 30 April, then 14 months back to 28 February 2022, then three years
    // back to 2019. The time of day is kept.
    for (const Case &c : {
             Case{EncodeDate(2023, 1, 31), 0, 1, 0, EncodeDate(2023, 2, 28)},
             Case{EncodeDate(2024, 1, 31), 0, 1, 0, EncodeDate(2024, 2, 29)},
             Case{EncodeDate(2024, 2, 29), 1, 0, 0, EncodeDate(2025, 2, 28)},
             Case{EncodeDate(2023, 1, 30), 0, 1, 1, EncodeDate(2023, 2, 28)},
             Case{EncodeDate(2023, 3, 31), 0, -1, 0, EncodeDate(2023, 2, 28)},
             Case{EncodeDate(2023, 12, 15), 0, 1, 20, EncodeDate(2024, 2, 4)},
             Case{EncodeDate(2023, 5, 5), -3, -14, -5, EncodeDate(2019, 2, 28)},
             Case{ComposeDateTime(EncodeDate(2023, 1, 31), morning), 0, 1, 0,
                  ComposeDateTime(EncodeDate(2023, 2, 28), morning)},
         })
        EXPECT_DOUBLE_EQ(ChangeDate(c.From, c.Years, c.Months, c.Days), c.Expected)
            << double(c.From) << " " << c.Years << " " << c.Months << " " << c.Days;
}

TEST(ufunclibDates, ChangeTimeWrapsAtMidnightAndDropsTheDate) {
    struct Case {
        TDateTime From;
        int Hours, Minutes, Seconds;
        TDateTime Expected;
    };
    // Amounts may exceed their unit: 3661 seconds carry into 1:01:01, and 1 hour plus 90 minutes
    // takes 8:00 to 10:30. Going below zero wraps too, so 0:10 less 20 minutes is 23:50. The
    // tolerance is in days, as TDateTime counts them, so 1e-9 is under a tenth of a millisecond.
    for (const Case &c : {
             Case{EncodeTime(23, 30, 0, 0), 0, 45, 0, EncodeTime(0, 15, 0, 0)},
             Case{EncodeTime(10, 0, 0, 0), 0, 0, 3661, EncodeTime(11, 1, 1, 0)},
             Case{EncodeTime(0, 10, 0, 0), 0, -20, 0, EncodeTime(23, 50, 0, 0)},
             Case{ComposeDateTime(EncodeDate(2024, 5, 1), EncodeTime(8, 0, 0, 0)), 1, 90, 0,
                  EncodeTime(10, 30, 0, 0)},
         })
        EXPECT_NEAR(ChangeTime(c.From, c.Hours, c.Minutes, c.Seconds), c.Expected, 1e-9);
}

TEST(ufunclibDates, AmountBetweenTimesTakesTheEarlierFromTheLater) {
    // Starting from 9 proves that zero results are really written, as the hours are in the first
    // call and all three are for equal times.
    std::uint16_t h = 9, m = 9, s = 9;
    AmountBetweenTimes(EncodeTime(10, 15, 40, 0), EncodeTime(9, 50, 50, 0), h, m, s);
    EXPECT_EQ((std::array<int, 3>{h, m, s}), (std::array<int, 3>{0, 24, 50}));
    // The earlier time comes first here and the later one carries a date, yet the answer is still
    // 12:15:40 less 9:50:50, or 2:24:50. Neither the argument order nor the date part may count.
    AmountBetweenTimes(EncodeTime(9, 50, 50, 0),
                       ComposeDateTime(EncodeDate(2020, 1, 1), EncodeTime(12, 15, 40, 0)), h, m, s);
    EXPECT_EQ((std::array<int, 3>{h, m, s}), (std::array<int, 3>{2, 24, 50}));
    AmountBetweenTimes(EncodeTime(7, 0, 0, 0), EncodeTime(7, 0, 0, 0), h, m, s);
    EXPECT_EQ((std::array<int, 3>{h, m, s}), (std::array<int, 3>{0, 0, 0}));
}

TEST(ufunclibDates, CalculateAgeCountsCompletedYears) {
    const TDateTime birth = EncodeDate(2010, 6, 15);
    EXPECT_EQ(CalculateAge(birth, EncodeDate(2020, 6, 14)), 9);
    EXPECT_EQ(CalculateAge(birth, EncodeDate(2020, 6, 15)), 10);
    EXPECT_EQ(CalculateAge(birth, EncodeDate(2021, 1, 1)), 10);
    // A birthday on 29 February is not completed on 28 February of a common year but on 1 March.
    // DateDifference counts differently and calls 29 February to 28 February a full year.
    EXPECT_EQ(CalculateAge(EncodeDate(2012, 2, 29), EncodeDate(2013, 2, 28)), 0);
    EXPECT_EQ(CalculateAge(EncodeDate(2012, 2, 29), EncodeDate(2013, 3, 1)), 1);
    // A zero birth date gives age 0 instead of a count from the start of the TDateTime scale.
    EXPECT_EQ(CalculateAge(TDateTime(0.0), EncodeDate(2020, 1, 1)), 0);
    EXPECT_EQ(CalculateAge(Date() - 1), 0);
}

TEST(ufunclibText, ReadCurrencyReadsSignsParenthesesAndDollars) {
    struct Case {
        const char *Text;
        Currency Expected;
    };
    // The minus may stand before or after the dollar sign, and parentheses negate as well, so
    // "($12.50)" reads as -12.5.
    for (const Case &c :
         {Case{"($12.50)", -Currency::FromString(QStringLiteral("12.5"))},
          Case{"-$3", Currency(-3)}, Case{"$12.50", Currency::FromString(QStringLiteral("12.5"))},
          Case{"-1.25", -Currency::FromString(QStringLiteral("1.25"))}, Case{"7", Currency(7)},
          Case{"$-4", Currency(-4)}})
        EXPECT_EQ(ReadCurrency(QString::fromLatin1(c.Text)), c.Expected) << c.Text;
    // An unclosed parenthesis, a thousands separator and empty text are refused with
    // EConvertError, not read as zero or in part.
    for (const char *bad : {"abc", "(12", "$1,000", ""})
        EXPECT_THROW(ReadCurrency(QString::fromLatin1(bad)), EConvertError) << bad;
}

// Only the first character of the search and replace texts counts: "/x" and "-y" turn each slash
// into a dash but leave the x at the end of "1/2/3x" alone. If either text is empty, the input
// comes back unchanged.
TEST(ufunclibText, SearchReplaceUsesTheFirstCharacters) {
    EXPECT_EQ(
        SearchReplaceInString(QStringLiteral("/x"), QStringLiteral("-y"), QStringLiteral("1/2/3x")),
        QStringLiteral("1-2-3x"));
    EXPECT_EQ(SearchReplaceInString(QString(), QStringLiteral("-"), QStringLiteral("a/b")),
              QStringLiteral("a/b"));
    EXPECT_EQ(SearchReplaceInString(QStringLiteral("/"), QString(), QStringLiteral("a/b")),
              QStringLiteral("a/b"));
    EXPECT_EQ(BoolToStr(true), QStringLiteral("True"));
    EXPECT_EQ(BoolToStr(false), QStringLiteral("False"));
    EXPECT_EQ(GetSystemResources(0), -1);
}

class ufunclibFiles : public TTempFolderTest {};

TEST_F(ufunclibFiles, ReadIniFileFindsSectionsAndKeysWithoutRegardToCase) {
    // The Server key under [Other] comes first in the file, so a lookup that ignored sections
    // would answer "wrong". The blanks around "server = alpha " and the quotes around the port
    // must both be stripped.
    const QString ini = Write(QStringLiteral("kelva.ini"),
                              "; settings\r\n[Other]\r\nServer=wrong\r\n[Connection]\r\n"
                              "  server = alpha \r\nPort=\"8090\"\r\nEmpty=\r\n");
    TMessageBoxAnswerer boxes;
    QString value;
    struct Case {
        const char *Section, *Ident, *Expected;
    };
    // A key that is present but empty yields empty text, while a missing key or section yields the
    // default. The call returns true in all of these cases, so its result does not tell a found
    // value from a default.
    for (const Case &c : {Case{"connection", "SERVER", "alpha"}, Case{"Connection", "Port", "8090"},
                          Case{"Connection", "Empty", ""}, Case{"Connection", "Missing", "dflt"},
                          Case{"Nowhere", "Server", "dflt"}}) {
        EXPECT_TRUE(ReadIniFile(ini, QString::fromLatin1(c.Section), QString::fromLatin1(c.Ident),
                                QStringLiteral("dflt"), value));
        EXPECT_EQ(value, QString::fromLatin1(c.Expected)) << c.Section << "/" << c.Ident;
    }
    EXPECT_TRUE(boxes.Texts.isEmpty());
}

TEST_F(ufunclibFiles, ReadIniFileWarnsOfAMissingFileAndGivesTheDefault) {
    const QString missing = FDir.filePath(QStringLiteral("none.ini"));
    TMessageBoxAnswerer boxes;
    QString value;
    // A missing file still returns true and gives the default; the one message box is the only
    // sign of it.
    EXPECT_TRUE(ReadIniFile(missing, QStringLiteral("A"), QStringLiteral("B"),
                            QStringLiteral("dflt"), value));
    EXPECT_EQ(value, QStringLiteral("dflt"));
    EXPECT_EQ(boxes.Texts, QStringList{QStringLiteral("Could not find file %1!").arg(missing)});
}

// "ABCABCABCABC": three literals, then one reference back to them of nine bytes.
QByteArray Compressed(quint8 declaredLength) {
    QByteArray szdd("SZDD\x88\xF0\x27\x33", 8);
    szdd += 'A';
    szdd += 'x';
    // The length takes four bytes, lowest first, so the three zero bytes that follow complete it.
    szdd += char(declaredLength);
    szdd += QByteArray(3, '\0');
    // The literal is split because a hex escape takes in every hex digit after it, and A, B and C
    // are hex digits: "\x07ABC" would be a single escape. The size of 6 counts the bytes of the
    // joined pieces.
    szdd += QByteArray("\x07"
                       "ABC"
                       "\xF0\xF6",
                       6);
    return szdd;
}

TEST_F(ufunclibFiles, CopyFileExpandsCompressedFilesAndCopiesOthers) {
    const QString dest = FDir.filePath(QStringLiteral("out.txt"));
    CopyFile(Write(QStringLiteral("packed.tx_"), Compressed(12)), dest);
    EXPECT_EQ(ReadAll(dest), QByteArray("ABCABCABCABC"));

    // The explicit size of 14 keeps the bytes after the embedded zero, where a plain C string
    // would end. The copy also has to replace the longer-lived out.txt from the step before.
    const QByteArray plain("plain \x00\x01 bytes", 14);
    CopyFile(Write(QStringLiteral("plain.bin"), plain), dest);
    EXPECT_EQ(ReadAll(dest), plain);
}

TEST_F(ufunclibFiles, AFailedCopyLeavesTheDestinationAsItWas) {
    const QString dest = Write(QStringLiteral("out.txt"), "kept");
    // The data expands to 12 bytes but the header declares 13, so the copy must fail without
    // touching the "kept" text already in the destination.
    EXPECT_EQ(ErrorOf([&] { CopyFile(Write(QStringLiteral("bad.tx_"), Compressed(13)), dest); }),
              QStringLiteral("Exception: Error using LZCopy"));
    QByteArray truncated = Compressed(12);
    // Dropping the last byte cuts the back reference in half, so the input ends in the middle of a
    // token.
    truncated.chop(1);
    EXPECT_EQ(ErrorOf([&] { CopyFile(Write(QStringLiteral("cut.tx_"), truncated), dest); }),
              QStringLiteral("Exception: Error using LZCopy"));
    EXPECT_THROW(CopyFile(FDir.filePath(QStringLiteral("missing")), dest), EInOutError);
    EXPECT_EQ(ReadAll(dest), QByteArray("kept"));
    // Here the source exists and the destination folder does not; this raises the same exception
    // type as a missing source.
    EXPECT_THROW(CopyFile(dest, FDir.filePath(QStringLiteral("no/such/folder/x"))), EInOutError);
}

TEST_F(ufunclibFiles, DeleteAllFilesInDirLeavesTheFolders) {
    const QString dir = FDir.filePath(QStringLiteral("work"));
    QDir().mkpath(dir + QStringLiteral("/sub"));
    Write(QStringLiteral("work/a.txt"), "a");
    Write(QStringLiteral("work/.hidden"), "h");
    Write(QStringLiteral("work/sub/b.txt"), "b");
    EXPECT_TRUE(DeleteAllFilesInDir(dir));
    // QDir::Hidden is needed for the check to notice a surviving .hidden file, which a default
    // listing would leave out.
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("sub")});
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/sub/b.txt")));

    if (::geteuid() == 0)
        return; // the superuser deletes from read-only folders too
    Write(QStringLiteral("work/c.txt"), "c");
    // Deleting a file needs write permission on its folder, so c.txt cannot go and the function
    // must report false. The permission is restored afterwards because the folder could not be
    // emptied without it.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(DeleteAllFilesInDir(dir));
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ufunclibFiles, OnlyTheFirstInstanceTakesTheMarker) {
    SetInstanceMarkerFolder(FDir.path());
    // The second handle starts at 7 to prove that a refused call sets it to 0. Releasing the first
    // handle frees the name for the next taker.
    int first = 0, second = 7;
    EXPECT_FALSE(IsAppAlreadyRunning(QStringLiteral("Kelva"), first));
    EXPECT_GT(first, 0);
    EXPECT_TRUE(IsAppAlreadyRunning(QStringLiteral("Kelva"), second));
    EXPECT_EQ(second, 0);
    ReleaseAppAlreadyRunning(first);
    EXPECT_FALSE(IsAppAlreadyRunning(QStringLiteral("Kelva"), second));
    ReleaseAppAlreadyRunning(second);
    // The marker folder is not an argument of the calls above but a setting that outlasts them, so
    // it is reset before the test ends.
    SetInstanceMarkerFolder(QString());
    EXPECT_THROW(ShowExistingInstance(), ENotSupportedException);
}

// The leftmost and rightmost columns that hold ink.
std::pair<int, int> InkColumns(const QImage &image) {
    // The starting values are crossed on purpose: an image without ink returns left = width and
    // right = -1, which the caller's ASSERT_LT(left, last) catches.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST(ufunclibDrawing, DrawsOneLineRightAlignedOrCentred) {
    const QRect rect(0, 0, 300, 40);
    for (const bool right : {true, false}) {
        QImage image(rect.size(), QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels, so without the white fill stray dark ones could
        // count as ink.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        if (right)
            DrawTextRightJusitified(painter, QStringLiteral("MMMM"), rect);
        else
            DrawTextCenterJustified(painter, QStringLiteral("MMMM"), rect);
        // Painting must be finished before the pixels are read back.
        painter.end();
        const auto [left, last] = InkColumns(image);
        ASSERT_LT(left, last);
        if (right)
            EXPECT_GT(left, 200);
        else
            EXPECT_NEAR((left + last) / 2.0, 150, 6);
    }
}

// A line edit that is also a TControl, as SetControlColor needs. QLineEdit has to stay the first
// base: bases are built in that order, and TControl receives this as its widget.
class TTestEdit : public QLineEdit, public TControl {
public:
    TTestEdit()
        : QLineEdit(nullptr)
        , TControl(nullptr, this) {}
};

TEST(ufunclibDrawing, SetControlColorAnswersTheFormerColours) {
    TTestEdit edit;
    TColor oldColor = 0, oldFont = 0;
    SetControlColor(&edit, clRed, clBlue, oldColor, oldFont);
    // The former colours come back as the symbolic clWindow and clWindowText, so passing them in
    // again restores the control.
    EXPECT_EQ(oldColor, clWindow);
    EXPECT_EQ(oldFont, clWindowText);
    EXPECT_EQ(edit.Color(), clRed);
    EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(Qt::blue));
    SetControlColor(&edit, clWindow, clWindowText, oldColor, oldFont);
    EXPECT_EQ(oldColor, clRed);
    EXPECT_EQ(oldFont, clBlue);
}

TEST(ufunclibDrawing, ShortenPathNameKeepsBothEndsWithinTheWidth) {
    const QFont font;
    const QFontMetrics metrics(font);
    const QString path = QStringLiteral("/home/user/Documents/Kelva/Letters/2024/Patients/"
                                        "Referral letter to the cardiologist.rtf");
    const QString shortened = ShortenPathName(path, 200, font);
    // The result must stay 10 pixels below the given width of 200, measured in the same font.
    EXPECT_LE(metrics.horizontalAdvance(shortened), 190);
    EXPECT_LT(shortened.size(), path.size());
    EXPECT_TRUE(shortened.startsWith(QStringLiteral("/home"))) << shortened.toStdString();
    EXPECT_TRUE(shortened.endsWith(QStringLiteral(".rtf"))) << shortened.toStdString();
    EXPECT_EQ(ShortenPathName(QStringLiteral("/a/b"), 500, font), QStringLiteral("/a/b"));

    int width = 0, height = 0, depth = 0;
    EXPECT_TRUE(GetScreenInformation(width, height, depth));
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    EXPECT_GT(depth, 0);
}

} // namespace

TEST(ufunclibDates, DateDifferenceCountsCalendarYearsMonthsAndDays) {
    struct Case {
        TDateTime From, To;
        int Years, Months, Days, TotalDays;
    };
    // Whole years and months are counted first, then the days left over: 25 December 2019 to 3
    // January 2021 is one year and 9 days, or 366 + 9 = 375 days in total. Reversed dates give a
    // positive difference, month ends are matched as in 31 January to 29 February, and the time of
    // day is ignored.
    for (const Case &c : {
             Case{EncodeDate(2020, 1, 31), EncodeDate(2020, 2, 29), 0, 1, 0, 29},
             Case{EncodeDate(2019, 12, 25), EncodeDate(2021, 1, 3), 1, 0, 9, 375},
             Case{EncodeDate(2021, 3, 15), EncodeDate(2021, 3, 14), 0, 0, 1, 1},
             Case{EncodeDate(2020, 2, 29), EncodeDate(2021, 2, 28), 1, 0, 0, 365},
             Case{EncodeDate(2021, 5, 10) + 0.75, EncodeDate(2021, 5, 10), 0, 0, 0, 0},
         }) {
        int days = -1, months = -1, years = -1;
        // The outputs run days, months, years, the reverse of the order compared below.
        DateDifference(c.From, c.To, days, months, years);
        EXPECT_EQ((std::array<int, 3>{years, months, days}),
                  (std::array<int, 3>{c.Years, c.Months, c.Days}))
            << double(c.From) << " " << double(c.To);
        EXPECT_EQ(DateDifferenceDays(c.From, c.To), c.TotalDays);
    }
}
