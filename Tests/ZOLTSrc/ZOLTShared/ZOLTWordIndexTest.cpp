// The word index on the database layer, over an SQLite file through the server's back end:
// building, searching with the operators, appending saved rows, the properties row, the words
// table's optional columns, damaged location data and CreateZOLTDALTable.

#include "CreateZOLTDALTable.h"
#include "LocalDALBackEnd.h"
#include "rbWordIndex.h"
#include "rbZOLTDAL.h"
#include "uZOLTRubiconAppend.h"
#include "uZOLTRubiconMake.h"
#include "uZOLTRubiconSearch.h"

#include "DB/MemDataSet.h"
#include "QStringPrinting.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using TIDs = std::vector<qint32>;

// The ids double as the expected answers: the query cases, the count of 4 for UNSPECIFIED (rows 5,
// 7, 8 and 10) and the highest location 14 all depend on these texts. Changing or adding a row
// means working those out again.
const std::vector<std::pair<int, const char *>> Descriptions{
    {1, "Type 2 diabetes mellitus without complications"},
    {2, "Type 2 diabetes mellitus with diabetic chronic kidney disease"},
    {3, "Essential (primary) hypertension"},
    {4, "Hypertensive heart disease with heart failure"},
    {5, "Heart failure, unspecified"},
    {6, "Chronic systolic (congestive) heart-failure"},
    {7, "Unspecified asthma, uncomplicated"},
    {8, "Acute sinusitis, unspecified"},
    {9, "Acute pharyngitis"},
    {10, "Pneumonia, unspecified organism"},
    {11, "Heart disease of native coronary artery without angina"},
    {12, "Caf\u00e9 au lait spots"},
    {13, "Smoking cessation counseling, 3 to 10 minutes"},
    {14, "Heart valve replaced during surgery two years before the graft failure"},
};

// How the words table is laid out: the optional columns.
struct TLayout {
    const char *Name;
    // Counted in characters of encoded text, not in bytes of location data: 8 characters carry 6
    // bytes.
    int CharFieldSize;
    int LikeFieldSize;
    int ReverseFieldSize;
    bool Segmented;
};

// A plain class rather than a gtest fixture: a test creates it as a local, so it can add rows
// before Make and the parameterized suite can use it too. Declare any QSqlQuery after it, so that
// the query is gone before the connection is removed.
class WordIndexFixture {
public:
    WordIndexFixture()
        : FName(QUuid::createUuid().toString()) {
        // Qt keeps connections in a registry by name, and adding a name again replaces the earlier
        // connection. The fresh UUID keeps fixtures apart.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
        db.setDatabaseName(FDir.path() + QStringLiteral("/words.db"));
        // EXPECT and not ASSERT, because gtest's ASSERT macros return from the function and do not
        // compile in a constructor. After a failure the remaining statements still run.
        EXPECT_TRUE(db.open());
        // A test's file needs no durability, and each statement commits on its own.
        Exec(QStringLiteral("PRAGMA synchronous=OFF"));
        Exec(QStringLiteral("CREATE TABLE Codes (CodeID INTEGER PRIMARY KEY, CodeName TEXT)"));
        for (const auto &[id, text] : Descriptions)
            AddRow(id, QString::fromUtf8(text));
        // Make, Search and Append are not handed this connection; they reach the file through the
        // back end installed here, so it has to be in place before any of them runs.
        InstallLocalDALBackEnd(db);
    }
    // The order matters: the back end goes first, then the connection is closed, then its name is
    // removed. Qt warns when a connection is removed while still in use, so no QSqlDatabase is
    // kept in a local here. The temporary folder is deleted after this body, when the file is
    // already closed.
    ~WordIndexFixture() {
        RemoveLocalDALBackEnd();
        QSqlDatabase::database(FName).close();
        QSqlDatabase::removeDatabase(FName);
    }

    // Values are bound by position, one for each question mark. A failure is recorded with the SQL
    // text and the test goes on, so a caller that reads a row still has to check next().
    QSqlQuery Exec(const QString &sql, const QVariantList &values = {}) {
        QSqlQuery q(QSqlDatabase::database(FName));
        EXPECT_TRUE(q.prepare(sql)) << sql.toStdString();
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << sql.toStdString() << q.lastError().text().toStdString();
        return q;
    }
    void AddRow(int id, const QString &text) {
        Exec(QStringLiteral("INSERT INTO Codes (CodeID, CodeName) VALUES (?, ?)"), {id, text});
    }
    int Count(const QString &sql, const QVariantList &values = {}) {
        QSqlQuery q = Exec(sql, values);
        // -1 is no possible row count, so a query without a row cannot pass for a count of zero.
        return q.next() ? q.value(0).toInt() : -1;
    }

    // Builds the index over the rows present now; rows added later need Append. The layout is kept
    // so that later searches and appends treat the words table as it was built.
    void Make(const TLayout &layout = {"plain", 0, 0, 0, false}, int window = 500) {
        // Has to come before Apply, which reads the layout from this field and not from the
        // argument.
        FLayout = layout;
        TdatZOLTRubiconMake make(nullptr, -1);
        make.SetTables(QStringLiteral("CodeSrch"), QStringLiteral("Codes"),
                       QStringLiteral("CodeID"), {QStringLiteral("CodeName")});
        Apply(*make.rbwMakeWords);
        make.rbtMakeText->SetWindow(window);
        make.Execute();
    }
    void Apply(TrbCustomWordsLink &words) const {
        words.SetCharFieldSize(FLayout.CharFieldSize);
        words.SetLikeFieldSize(FLayout.LikeFieldSize);
        words.SetReverseFieldSize(FLayout.ReverseFieldSize);
        words.SetSegmented(FLayout.Segmented);
    }
    // Uses a new search object for each query, so no state held in one reaches the next, and a
    // test may change the tables through Exec in between.
    TIDs Search(const QString &text) {
        TdatZOLTRubiconSearch search(nullptr, -1);
        search.SetTables(QStringLiteral("CodeSrch"), QStringLiteral("Codes"),
                         QStringLiteral("CodeID"), {QStringLiteral("CodeName")});
        Apply(*search.rbwWords);
        return search.Search(text);
    }
    // The step receives an object whose tables and layout are already set and only has to call
    // BatchAdd or BatchDelete. The object lives just for this call, so the step must not keep the
    // reference.
    void Append(const std::function<void(TdatZOLTRubiconAppend &)> &step) {
        TdatZOLTRubiconAppend append(nullptr, 0);
        append.SetTables(QStringLiteral("CodeSrch"), QStringLiteral("Codes"),
                         QStringLiteral("CodeID"), {QStringLiteral("CodeName")});
        Apply(*append.rbwMakeWords);
        step(append);
    }

private:
    // Deletes the folder and the database file in it when the fixture is destroyed.
    QTemporaryDir FDir;
    QString FName;
    TLayout FLayout{"plain", 0, 0, 0, false};
};

// The kit's error number of what a call raised; 0 for none.
int ErrorOf(const std::function<void()> &call) {
    // Only ErbError is turned into a number. Another exception type passes through and gtest
    // reports it as a failure of the test.
    try {
        call();
    } catch (const ErbError &e) {
        return e.HelpContext();
    }
    return 0;
}

struct TQueryCase {
    const char *Query;
    // Compared as a vector, so order and repeats count: ids are listed ascending, each once.
    TIDs Expected;
};

// Words side by side mean "and", while "near" also looks at distance. In row 14 nine words stand
// between "Heart" and "failure", so "heart near failure" leaves it out, yet "heart-failure", split
// into two words, finds it. "heart not failure" takes rows 4, 5, 6, 11 and 14, drops those with
// "failure" and leaves 11.
const std::vector<TQueryCase> QueryCases{
    {"diabetes", {1, 2}},
    {"DIABETES Mellitus", {1, 2}},
    {"diabetes kidney", {2}},
    {"diabetes and kidney", {2}},
    {"asthma or pneumonia", {7, 10}},
    {"(asthma or pneumonia) and unspecified", {7, 10}},
    {"chronic and (kidney or systolic)", {2, 6}},
    {"heart not failure", {11}},
    {"not unspecified", {1, 2, 3, 4, 6, 9, 11, 12, 13, 14}},
    {"heart near failure", {4, 5, 6}},
    {"diab*", {1, 2}},
    {"like diab", {1, 2}},
    {"?sthma", {7}},
    {"*itis", {8, 9}},
    {"hyper*ion", {3}},
    // Below the minimum length: left out, alone or beside other words.
    {"of", {}},
    {"ab", {}},
    {"heart of", {4, 5, 6, 11, 14}},
    {"cessation 10", {13}},
    // Delimiters split words as the index did.
    {"hypertension.", {3}},
    {"(primary)", {3}},
    {"primary/essential", {3}},
    {"\"kidney\"", {2}},
    {"heart-failure", {4, 5, 6, 14}},
    {"chronic;kidney", {2}},
    // A word with a letter outside A to Z was never indexed.
    {"caf\u00e9", {}},
    {"lait", {12}},
    {"nothing", {}},
};

class WordIndexSearch : public ::testing::TestWithParam<TLayout> {};

TEST_P(WordIndexSearch, QueriesFindTheRowsOfTheirWords) {
    WordIndexFixture index;
    index.Make(GetParam());
    // The layout changes only how the data is stored, so one table of answers serves all layouts.
    // EXPECT lets the remaining queries run after a mismatch.
    for (const TQueryCase &c : QueryCases)
        EXPECT_EQ(index.Search(QString::fromUtf8(c.Query)), c.Expected) << c.Query;
}

// The last argument names each instance after its layout. gtest requires these names to be unique
// and made of letters and digits, which also binds TLayout::Name.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WordIndexSearch,
    ::testing::Values(TLayout{"plain", 0, 0, 0, false},
                      // Part of the data in rbChar, the rest in rbBlob; all of it in rbChar.
                      TLayout{"char16", 16, 0, 0, false}, TLayout{"char1000", 1000, 0, 0, false},
                      TLayout{"likeReverseSegment", 0, 20, 30, true}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(WordIndex, ExpressionsItCannotReadRaiseAndChangeNothing) {
    WordIndexFixture index;
    index.Make();
    const int words = index.Count(QStringLiteral("SELECT COUNT(*) FROM CodeSrch"));
    for (const char *bad :
         {"heart and", "and heart", "(heart", "heart)", "like", "heart near", "not", "heart or"})
        EXPECT_EQ(ErrorOf([&] { index.Search(QString::fromUtf8(bad)); }), rbeBadExpression) << bad;
    EXPECT_EQ(index.Count(QStringLiteral("SELECT COUNT(*) FROM CodeSrch")), words);
    // An empty query is no error: it finds nothing, unlike an operator without its operand.
    EXPECT_EQ(index.Search(QStringLiteral("")), TIDs{});
}

TEST(WordIndex, TheMakeWritesOneRowPerWordAndThePropertiesRow) {
    WordIndexFixture index;
    index.Make();
    QSqlQuery q = index.Exec(QStringLiteral("SELECT rbCount, rbSize, length(rbBlob) FROM CodeSrch "
                                            "WHERE rbWord = 'UNSPECIFIED'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 4);
    // Four locations, each a byte: the data's size without its count header.
    EXPECT_EQ(q.value(1).toInt(), 4);
    // The plain layout has no character part, so the blob holds all of the data and its length
    // equals rbSize.
    EXPECT_EQ(q.value(2).toInt(), 4);
    // Short words, numbers below three characters and refused words have no row.
    EXPECT_EQ(index.Count(QStringLiteral("SELECT COUNT(*) FROM CodeSrch WHERE rbWord IN "
                                         "('OF', 'AU', '10', 'TO', 'CAFÉ', 'Caf')")),
              0);

    // The properties are stored in the words table itself, under a reserved word, with the
    // settings in the blob and a location size of 0.
    q = index.Exec(QStringLiteral("SELECT rbCount, rbSize, rbBlob FROM CodeSrch WHERE rbWord = ?"),
                   {rbPropertiesWord()});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toInt(), 0);
    const TrbIndexProperties p = TrbIndexProperties::Load(q.value(2).toByteArray());
    EXPECT_EQ(p.MinWordLength, 3);
    EXPECT_EQ(p.WordDelimiters, rbDefaultWordDelimiters());
    // The comparison above uses the same function the index takes its default from; the fixed
    // count also catches a change to that default.
    EXPECT_EQ(p.WordDelimiters.size(), 36);
    EXPECT_EQ(p.Lowest, 1);
    EXPECT_EQ(p.Highest, 14);
    // One less than the table's rows, because the properties row is not a word.
    EXPECT_EQ(p.Words, index.Count(QStringLiteral("SELECT COUNT(*) FROM CodeSrch")) - 1);

    // Without it the index cannot be searched (or appended to).
    index.Exec(QStringLiteral("DELETE FROM CodeSrch WHERE rbWord = ?"), {rbPropertiesWord()});
    EXPECT_EQ(ErrorOf([&] { index.Search(QStringLiteral("heart")); }), rbeNoProperties);
    // Row 1 exists, so the error comes from the absent properties and not from an absent row.
    EXPECT_EQ(ErrorOf([&] { index.Append([](auto &a) { a.BatchAdd(1); }); }), rbeNoProperties);
}

TEST(WordIndex, AppendIndexesASavedRowAndDeleteTakesItsOldWordsOut) {
    WordIndexFixture index;
    index.Make();
    index.AddRow(20, QStringLiteral("Acute bronchitis due to respiratory syncytial virus"));
    // Saving a row does not index it; its words are found only after the append.
    EXPECT_EQ(index.Search(QStringLiteral("bronchitis")), TIDs{});
    index.Append([](auto &a) { a.BatchAdd(20); });
    EXPECT_EQ(index.Search(QStringLiteral("bronchitis")), TIDs{20});
    EXPECT_EQ(index.Search(QStringLiteral("acute")), (TIDs{8, 9, 20}));
    // Adding twice keeps one location.
    index.Append([](auto &a) { a.BatchAdd(20); });
    EXPECT_EQ(index.Search(QStringLiteral("acute")), (TIDs{8, 9, 20}));

    // An edit: the old words go before the row changes, the new ones come after.
    index.Append([](auto &a) { a.BatchDelete(20); });
    index.Exec(
        QStringLiteral("UPDATE Codes SET CodeName = 'Chronic bronchitis' WHERE CodeID = 20"));
    index.Append([](auto &a) { a.BatchAdd(20); });
    EXPECT_EQ(index.Search(QStringLiteral("acute")), (TIDs{8, 9}));
    EXPECT_EQ(index.Search(QStringLiteral("chronic bronchitis")), TIDs{20});
    // Only row 20 held this word, so deleting its last location has to remove the word's row, not
    // leave it with a count of zero.
    EXPECT_EQ(index.Count(QStringLiteral("SELECT COUNT(*) FROM CodeSrch WHERE rbWord = "
                                         "'SYNCYTIAL'")),
              0);

    QSqlQuery q = index.Exec(QStringLiteral("SELECT rbBlob FROM CodeSrch WHERE rbWord = ?"),
                             {rbPropertiesWord()});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(TrbIndexProperties::Load(q.value(0).toByteArray()).Highest, 20);
    // A row that is not there changes nothing.
    index.Append([](auto &a) { a.BatchAdd(99); });
    EXPECT_EQ(index.Search(QStringLiteral("chronic")), (TIDs{2, 6, 20}));
}

TEST(WordIndex, TheTextIsReadAcrossGapsWiderThanAWindow) {
    WordIndexFixture index;
    // With a window of 50, the 2485 unused ids between 14 and 2500 span dozens of empty windows. A
    // reader that took the first empty one for the end would miss both rows.
    index.AddRow(2500, QStringLiteral("Distant heart murmur"));
    index.AddRow(9000, QStringLiteral("Farthest heart block"));
    index.Make({"plain", 0, 0, 0, false}, 50);
    EXPECT_EQ(index.Search(QStringLiteral("heart")), (TIDs{4, 5, 6, 11, 14, 2500, 9000}));

    // A lowest location past every row: nothing to start from, and the index stays.
    TdatZOLTRubiconMake make(nullptr, 10000);
    make.SetTables(QStringLiteral("CodeSrch"), QStringLiteral("Codes"), QStringLiteral("CodeID"),
                   {QStringLiteral("CodeName")});
    EXPECT_EQ(ErrorOf([&] { make.Execute(); }), rbeNoNearLocation);
    // The failed make used the same words table, so finding row 2500 shows that the earlier index
    // was not dropped first.
    EXPECT_EQ(index.Search(QStringLiteral("murmur")), TIDs{2500});
}

TEST(WordIndex, LocationDataRoundTripsAndDamagedDataRaises) {
    // 127, 128 and 16384 lie at the points where a number stored seven bits to a byte grows
    // longer; the others cover the ends of the 32-bit range. The lowest value is written as a
    // subtraction because 2147483648 does not fit an int.
    for (const TIDs &ids : {TIDs{}, TIDs{0}, TIDs{-5, 0, 1, 127, 128, 16384, 2147483647},
                            TIDs{-2147483647 - 1, 2147483647}})
        EXPECT_EQ(TrbLocationData::Decode(TrbLocationData::Encode(ids)), ids);

    // The explicit lengths are needed because the data contains zero bytes, at which QByteArray
    // would otherwise stop. The first four bytes are the count, lowest byte first: 05 00 00 00
    // announces five locations, but one byte follows. A set high bit, as in 80, promises another
    // byte.
    const std::vector<QByteArray> damaged{
        QByteArray("\x01\x00", 2),                             // shorter than its header
        QByteArray("\x05\x00\x00\x00\x02", 5),                 // more locations than bytes
        QByteArray("\x01\x00\x00\x00\x80", 5),                 // a number cut off
        QByteArray("\x02\x00\x00\x00\x02\x00", 6),             // not ascending
        QByteArray("\x01\x00\x00\x00\xff\xff\xff\xff\x7f", 9), // wider than 32 bits
    };
    for (const QByteArray &data : damaged)
        EXPECT_EQ(ErrorOf([&] { TrbLocationData::Decode(data); }), rbeBadLocationData)
            << data.toHex().toStdString();

    // Stored data that disagrees with its size, or is cut short, raises as well.
    WordIndexFixture index;
    index.Make();
    index.Exec(QStringLiteral("UPDATE CodeSrch SET rbSize = 99 WHERE rbWord = 'HEART'"));
    EXPECT_EQ(ErrorOf([&] { index.Search(QStringLiteral("heart")); }), rbeBadLocationData);
    // Here the size agrees with the single byte stored, but that byte is a number without its end.
    index.Exec(QStringLiteral("UPDATE CodeSrch SET rbSize = 1, rbBlob = x'80' WHERE rbWord = "
                              "'ACUTE'"));
    EXPECT_EQ(ErrorOf([&] { index.Search(QStringLiteral("acute")); }), rbeBadLocationData);
}

TEST(WordIndex, TheCharacterPartTakesWholeGroupsUpToTheFieldSize) {
    const QByteArray data = TrbLocationData::Encode({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const QByteArray body = TrbLocationData::Body(data);
    const QString encoded = TrbCustomWordsZOLTDALLink::UUEncode(body);
    // Every 3 bytes become 4 characters, and a partial group is filled up: 10 bytes make 4 groups,
    // so 16 characters. Decoding therefore needs the byte count to drop the filling.
    EXPECT_EQ(encoded.size(), 16);
    EXPECT_EQ(TrbCustomWordsZOLTDALLink::UUDecode(encoded, int(body.size())), body);
    // These are the 64 characters just above the space, one for each six-bit value, so the text
    // never holds a space that a character column might trim.
    for (const QChar c : encoded)
        EXPECT_TRUE(c.unicode() > 0x20 && c.unicode() <= 0x60);
    // Four characters are the right length for 3 bytes; it is the lower-case letters, above 0x60,
    // that are refused.
    EXPECT_EQ(ErrorOf([] { TrbCustomWordsZOLTDALLink::UUDecode(QStringLiteral("abcd"), 3); }),
              rbeBadLocationData);

    WordIndexFixture index;
    index.Make({"char8", 8, 0, 0, false});
    // "UNSPECIFIED" has 4 bytes: 8 characters hold 6, so all of it is in rbChar.
    QSqlQuery q = index.Exec(QStringLiteral("SELECT length(rbChar), length(rbBlob) FROM CodeSrch "
                                            "WHERE rbWord = 'UNSPECIFIED'"));
    ASSERT_TRUE(q.next());
    // Four bytes fill two groups of three, which gives 8 characters, exactly the field size.
    EXPECT_EQ(q.value(0).toInt(), 8);
    EXPECT_EQ(q.value(1).toInt(), 0);
}

TEST(CreateZOLTDALTable, FieldTypesBecomeColumnTypes) {
    TMemDataSet fields;
    fields.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftAutoInc);
    fields.FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 40);
    fields.FieldDefs().Add(QStringLiteral("Small"), TFieldType::ftSmallint);
    fields.FieldDefs().Add(QStringLiteral("Count"), TFieldType::ftWord);
    fields.FieldDefs().Add(QStringLiteral("Number"), TFieldType::ftInteger);
    fields.FieldDefs().Add(QStringLiteral("Flag"), TFieldType::ftBoolean);
    fields.FieldDefs().Add(QStringLiteral("Rate"), TFieldType::ftFloat);
    fields.FieldDefs().Add(QStringLiteral("Fee"), TFieldType::ftCurrency);
    fields.FieldDefs().Add(QStringLiteral("Born"), TFieldType::ftDate);
    fields.FieldDefs().Add(QStringLiteral("Seen"), TFieldType::ftDateTime);
    fields.FieldDefs().Add(QStringLiteral("Data"), TFieldType::ftBlob);
    fields.FieldDefs().Add(QStringLiteral("Note"), TFieldType::ftMemo);
    // The key is passed as "id" while the field is "ID"; the statement keeps each spelling as
    // given.
    EXPECT_EQ(CreateZOLTDALTableSQL(fields, QStringLiteral("Things"), QStringLiteral("id")),
              QStringLiteral("CREATE TABLE Things (\nID INTEGER NOT NULL,\nName VARCHAR(40),\n"
                             "Small WORD,\nCount WORD,\nNumber INTEGER,\nFlag VARCHAR(1),\n"
                             "Rate DOUBLE,\nFee DOUBLE,\nBorn DATE,\nSeen DATETIME,\nData BLOB,\n"
                             "Note BLOB,\nPRIMARY KEY (id))"));

    TMemDataSet two;
    two.FieldDefs().Add(QStringLiteral("A"), TFieldType::ftInteger);
    two.FieldDefs().Add(QStringLiteral("B"), TFieldType::ftString, 5);
    EXPECT_EQ(CreateZOLTDALTableSQL(two, QStringLiteral("T"), QString()),
              QStringLiteral("CREATE TABLE T (\nA INTEGER,\nB VARCHAR(5))"));

    // Run on a database: the table is made afresh; an unsupported type drops nothing.
    WordIndexFixture db;
    // The old table has a single column, so the 12 counted below prove that it was replaced and
    // not kept.
    db.Exec(QStringLiteral("CREATE TABLE Things (Old INTEGER)"));
    CreateZOLTDALTable(fields, QStringLiteral("Things"), QStringLiteral("ID"), nullptr);
    EXPECT_EQ(db.Count(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('Things')")), 12);
    fields.FieldDefs().Add(QStringLiteral("Picture"), TFieldType::ftGraphic);
    EXPECT_EQ(ErrorOf([&] {
                  CreateZOLTDALTable(fields, QStringLiteral("Things"), QStringLiteral("ID"),
                                     nullptr);
              }),
              rbeUnsupportedFieldType);
    EXPECT_EQ(db.Count(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('Things')")), 12);
}

} // namespace
