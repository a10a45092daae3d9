// The program's crash reports: the five header fields with their placeholder, the "active
// control" section, the screening of time-outs and invalid entries, and a report file only its
// user can read.

#include "uMainCrashReport.h"

#include "RO/Exceptions.h"
#include "RTL/MaskUtils.h"
#include "RTL/SysUtils.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Stops at the first line without a colon, so a blank line ends the header. The keys are trimmed
// because the report pads them up to the colon.
QStringList HeaderKeys(const QString &Report) {
    QStringList Keys;
    for (const QString &Line : Report.split(QStringLiteral("\r\n"))) {
        const int Colon = Line.indexOf(u':');
        if (Colon < 0)
            break;
        Keys << Line.left(Colon).trimmed();
    }
    return Keys;
}

// As the diagnostics window reads a header line: everything after the colon and one blank.
QString HeaderValue(const QString &Report, const QString &Key) {
    // The blank or colon after the key keeps "date" from matching "date/time". The first matching
    // line wins, and a key that is not there gives an empty text.
    for (const QString &Line : Report.split(QStringLiteral("\r\n")))
        if (Line.startsWith(Key + u' ') || Line.startsWith(Key + u':'))
            return Line.mid(Line.indexOf(u':') + 2);
    return QString();
}

} // namespace

TEST(MainCrashReport, BeforeTheGlobalsExistEveryProgramFieldHoldsThePlaceholderInOrder) {
    const QString Report = TMainCrashReport::ReportText(Exception(QStringLiteral("Boom")));
    // Comparing the first ten keys lets further header lines follow without breaking the test,
    // while the order of these ten stays fixed.
    EXPECT_EQ(HeaderKeys(Report).mid(0, 10),
              (QStringList{"customer id", "Kelvaro user id", "Kelvaro username", "database name",
                           "location name", "date/time", "version", "exception class",
                           "exception number", "exception message"}));
    for (const char *Key :
         {"customer id", "Kelvaro user id", "Kelvaro username", "database name", "location name"})
        EXPECT_EQ(HeaderValue(Report, QLatin1String(Key)),
                  QStringLiteral("<AppGlobals not defined or value is blank>"))
            << Key;
    EXPECT_EQ(HeaderValue(Report, QStringLiteral("exception message")), QStringLiteral("Boom"));
    // The parser takes the date from fixed places: yyyy-mm-dd, hh:nn:ss.
    const QString When = HeaderValue(Report, QStringLiteral("date/time"));
    // Places count from 0: in "2015-03-04, 13:45:22" the first dash is at 4, and the comma with
    // its blank at 10 and 11.
    EXPECT_EQ(When.mid(4, 1), QStringLiteral("-"));
    EXPECT_EQ(When.mid(10, 2), QStringLiteral(", "));
    // The line breaks on both sides make sure the caption has a line to itself.
    EXPECT_TRUE(Report.contains(QStringLiteral("\r\nactive control:\r\n")));
}

TEST(MainCrashReport, TheActiveControlSectionWalksFromTheFocusedControlToTheTop) {
    QWidget Window;
    Window.setObjectName(QStringLiteral("frmTest"));
    auto *Edit = new QLineEdit(&Window);
    Edit->setObjectName(QStringLiteral("edtName"));
    // The parent chain is followed from the edit to the window, which has no parent and ends the
    // walk. The brackets hold the component state, empty for both.
    EXPECT_EQ(MainCrashReportActiveControl(Edit),
              QStringLiteral("QLineEdit \t\"edtName\" \t[]\r\nQWidget \t\"frmTest\" \t[]\r\n"));
    EXPECT_EQ(MainCrashReportActiveControl(nullptr), QString());
}

// A name's place in the full list is its bit number. So 1 | 8 sets bits 0 and 3 for Loading and
// Destroying, 64 | 1024 sets bits 6 and 10, and 2047 sets all eleven.
TEST(MainCrashReport, ComponentStatesAreNamedInBitOrder) {
    const struct {
        int Bits;
        const char *Text;
    } Cases[] = {{0, "[]"},
                 {1, "[Loading]"},
                 {1 | 8, "[Loading, Destroying]"},
                 {64 | 1024, "[Updating, DesignInstance]"},
                 {2047, "[Loading, Reading, Writing, Destroying, Designing, Ancestor, Updating, "
                        "Fixups, FreeNotification, Inline, DesignInstance]"}};
    for (const auto &C : Cases)
        EXPECT_EQ(MainCrashReportComponentState(C.Bits), QLatin1String(C.Text)) << C.Bits;
}

TEST(MainCrashReport, ScreenedErrorsMakeNoReportAndOthersAreWrittenForTheUserAlone) {
    QTemporaryDir Dir;
    // Nothing here creates this folder, so the reporter has to make it before it can write.
    const QString Folder = Dir.filePath(QStringLiteral("Kelvaro 7"));
    TMainCrashReport::SetOutputFolder(Folder);
    QStringList Screened;
    // True means the error is dealt with and no report is written. The lambda holds a reference to
    // Screened, so it must be taken out before this test ends.
    TMainCrashReport::SetScreening([&](const Exception &E) {
        const bool Handled =
            dynamic_cast<const EROTimeout *>(&E) || dynamic_cast<const EDBEditError *>(&E);
        if (Handled)
            Screened << E.ClassName();
        return Handled;
    });
    EXPECT_TRUE(TMainCrashReport::HandleException(EROTimeout(QStringLiteral("late"))));
    EXPECT_TRUE(TMainCrashReport::HandleException(EDBEditError(QStringLiteral("bad"))));
    EXPECT_FALSE(QFile::exists(TMainCrashReport::ReportFileName()));

    EXPECT_FALSE(TMainCrashReport::HandleException(Exception(QStringLiteral("First"))));
    EXPECT_FALSE(TMainCrashReport::HandleException(EConvertError(QStringLiteral("Second"))));
    // Both settings are static and outlive the test, so they are reset before an ASSERT below can
    // leave it early.
    TMainCrashReport::SetScreening({});
    TMainCrashReport::SetOutputFolder(QString());
    EXPECT_EQ(Screened, (QStringList{"EROTimeout", "EDBEditError"}));

    QFile File(Dir.filePath(QStringLiteral("Kelvaro 7/bugreport.txt")));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QString Text = QString::fromLatin1(File.readAll());
    // Two headers show that the second report was added after the first and did not replace it.
    EXPECT_EQ(Text.count(QStringLiteral("customer id")), 2);
    EXPECT_TRUE(Text.contains(QStringLiteral("exception class         : EConvertError")));
    struct stat FileStat {
    }, FolderStat{};
    ASSERT_EQ(::stat(QFile::encodeName(File.fileName()).constData(), &FileStat), 0);
    ASSERT_EQ(::stat(QFile::encodeName(Folder).constData(), &FolderStat), 0);
    // The mask drops the file type that st_mode also carries. The folder needs the execute bit as
    // well, since its owner could not enter it without.
    EXPECT_EQ(FileStat.st_mode & 0777, 0600u);
    EXPECT_EQ(FolderStat.st_mode & 0777, 0700u);
}
