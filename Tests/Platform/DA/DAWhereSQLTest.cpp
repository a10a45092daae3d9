/*
 * Checks how where clauses become SQL text plus a list of bound values. A builder makes expression
 * nodes, CompileWhereSQL turns the tree or its XML form into SQL against a declared table, and
 * names not declared there are refused. The first tests compare SQL, values and error messages
 * exactly, the next ones cover the XML form and node ownership, and the last run the result on a
 * SQLite file. There a statement trace shows that differing values leave the SQL text unchanged.
 */
#include "DA/DAWhereSQL.h"
#include "RTL/DateTime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <sqlite3.h>

#include <functional>

using namespace testing;

namespace {

TDAWhereTable CustomersTable() {
    TDAWhereTable t;
    t.Name = QStringLiteral("Customers");
    // A field may be qualified by the table name or by this alias; both lead to the same column.
    t.Aliases = {QStringLiteral("T")};
    // The third part is the SQL to write for the field. Left empty, the quoted field name is used,
    // so CITY becomes "CITY", while ZIPCODE is written as c.ZIP and needs a query that names its
    // table c.
    t.Fields = {{QStringLiteral("ID"), TDADataType::datAutoInc, {}},
                {QStringLiteral("CITY"), TDADataType::datString, {}},
                {QStringLiteral("STATE"), TDADataType::datString, {}},
                {QStringLiteral("ZIPCODE"), TDADataType::datString, QStringLiteral("c.ZIP")},
                {QStringLiteral("BIRTH"), TDADataType::datDateTime, {}},
                {QStringLiteral("BALANCE"), TDADataType::datCurrency, {}},
                {QStringLiteral("ACTIVE"), TDADataType::datBoolean, {}}};
    return t;
}

using TMake = std::function<TDAWhereExpression *(TDAWhereBuilder &)>;

// The nodes passed in must come from the same builder b, or the call throws.
TDAWhereExpression *Eq(TDAWhereBuilder &b, TDAWhereExpression *l, TDAWhereExpression *r) {
    return b.NewBinaryExpression(l, r, TDABinaryOperator::dboEqual);
}

struct TCompileCase {
    const char *Name;
    // A function rather than a finished tree, because nodes belong to a builder and each case gets
    // a new one.
    TMake Make;
    QString SQL;
    QVariantList Params;
};

TEST(DAWhereSQL, CompilesTreesIntoBoundSQL) {
    const TDAWhereTable table = CustomersTable();
    const TDateTime jan31 = EncodeDate(2024, 1, 31);
    const TCompileCase cases[] = {
        {"empty", [](TDAWhereBuilder &) { return nullptr; }, QString(), {}},
        {"field equals text",
         [](TDAWhereBuilder &b) {
             // Lower-case city finds the declared CITY, and the SQL carries the declared spelling.
             return Eq(b, b.NewField({}, QStringLiteral("city")),
                       b.NewConstant(QStringLiteral("Boston")));
         },
         QStringLiteral(R"(("CITY" = ?))"),
         {QStringLiteral("Boston")}},
        // The zip-code manager's criteria: upper-cased equal, contains, equal, concatenated.
        {"macros and nested and",
         [](TDAWhereBuilder &b) {
             // The field inside a macro goes through the same lookup as a plain field, so ZIPCODE
             // comes out as c.ZIP.
             auto zip = Eq(b, b.NewMacro(QStringLiteral("UpperCase(ZIPCODE)")),
                           b.NewConstant(QStringLiteral("021")));
             // The wildcards travel inside the bound value. Every LIKE is written with an ESCAPE
             // clause, so a backslash in the value can make a percent sign literal.
             auto city = b.NewBinaryExpression(b.NewMacro(QStringLiteral("UpperCase(T.CITY)")),
                                               b.NewConstant(QStringLiteral("%AB%")),
                                               TDABinaryOperator::dboLike);
             // Macro names ignore case, blanks around the argument are dropped, and the full table
             // name works like the alias.
             auto state = Eq(b, b.NewMacro(QStringLiteral("uppercase( Customers.STATE )")),
                             b.NewConstant(QStringLiteral("MA")));
             return b.NewBinaryExpression(
                 b.NewBinaryExpression(zip, city, TDABinaryOperator::dboAnd), state,
                 TDABinaryOperator::dboAnd);
         },
         QStringLiteral(R"((((UPPER(c.ZIP) = ?) AND (UPPER("CITY") LIKE ? ESCAPE '\')) AND )"
                        R"((UPPER("STATE") = ?)))"),
         {QStringLiteral("021"), QStringLiteral("%AB%"), QStringLiteral("MA")}},
        {"nested macro",
         [](TDAWhereBuilder &b) {
             // Length yields a number, so the text "3" is bound as the integer 3. Bound as text,
             // SQLite would compare a number with a text and the result would not depend on the
             // length.
             return b.NewBinaryExpression(b.NewMacro(QStringLiteral("Length(Trim(CITY))")),
                                          b.NewConstant(QStringLiteral("3")),
                                          TDABinaryOperator::dboGreater);
         },
         QStringLiteral(R"((LENGTH(TRIM("CITY")) > ?))"),
         {qint64(3)}},
        {"equal null is the null test",
         [](TDAWhereBuilder &b) {
             // In SQL a comparison with NULL is never true, so the test for null is written out as
             // IS NOT NULL and nothing is bound.
             return b.NewBinaryExpression(b.NewField({}, QStringLiteral("STATE")), b.NewNull(),
                                          TDABinaryOperator::dboNotEqual);
         },
         QStringLiteral(R"(("STATE" IS NOT NULL))"),
         {}},
        {"in list with values typed by the field",
         [](TDAWhereBuilder &b) {
             // List items take the type of the field on the left: both the text "1" and the number
             // 7 end up as 64-bit integers.
             return b.NewBinaryExpression(
                 b.NewField(QStringLiteral("T"), QStringLiteral("ID")),
                 b.NewList({b.NewConstant(QStringLiteral("1")), b.NewConstant(7)}),
                 TDABinaryOperator::dboIn);
         },
         QStringLiteral(R"(("ID" IN (?,?)))"),
         {qint64(1), qint64(7)}},
        // The log manager compares dates with the inspector's text: bound as a day number.
        {"date range from text, constant on the left",
         [](TDAWhereBuilder &b) {
             // Slashed dates are read month first. 1/31/2024 becomes day number 45322, the form in
             // which the column stores dates.
             auto from = b.NewBinaryExpression(b.NewField({}, QStringLiteral("BIRTH")),
                                               b.NewConstant(QStringLiteral("1/31/2024")),
                                               TDABinaryOperator::dboGreaterOrEqual);
             // The constant takes its type from the field even when the field is on the right.
             // Noon on February 1 gives 45323.5, and the sides keep their order in the SQL.
             auto to = b.NewBinaryExpression(b.NewConstant(QStringLiteral("2024-02-01 12:00")),
                                             b.NewField({}, QStringLiteral("BIRTH")),
                                             TDABinaryOperator::dboGreater);
             return b.NewBinaryExpression(from, to, TDABinaryOperator::dboAnd);
         },
         QStringLiteral(R"((("BIRTH" >= ?) AND (? > "BIRTH")))"),
         {jan31.Value(), EncodeDateTime(2024, 2, 1, 12, 0, 0, 0).Value()}},
        {"parameter, boolean, currency and not",
         [](TDAWhereBuilder &b) {
             // The parameter is called active while the supplied value is under ACTIVE: names
             // match without regard to case. True is bound as 1.
             auto active = Eq(b, b.NewField({}, QStringLiteral("ACTIVE")),
                              b.NewParameter(QStringLiteral("active"), TDADataType::datBoolean));
             // Currency is bound as the plain number 12.5, not as its raw count of
             // ten-thousandths.
             auto balance =
                 b.NewBinaryExpression(b.NewField({}, QStringLiteral("BALANCE")),
                                       b.NewConstant(Currency::FromString(QStringLiteral("12.5")),
                                                     TDADataType::datCurrency),
                                       TDABinaryOperator::dboLess);
             return b.NewUnaryExpression(
                 b.NewBinaryExpression(active, balance, TDABinaryOperator::dboOr),
                 TDAUnaryOperator::duoNot);
         },
         QStringLiteral(R"((NOT (("ACTIVE" = ?) OR ("BALANCE" < ?))))"),
         {qint64(1), 12.5}},
    };
    const QVariantMap parameters{{QStringLiteral("ACTIVE"), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TDAWhereBuilder builder;
        builder.SetExpression(c.Make(builder));
        // The bound values must come in the order of the question marks, since nothing else ties a
        // value to its place; that is why whole lists are compared.
        const TDAWhereSQL direct = CompileWhereSQL(builder.Expression(), table, parameters);
        EXPECT_EQ(direct.SQL, c.SQL);
        EXPECT_EQ(direct.Params, c.Params);
        // The same through the XML form the client sends.
        const TDAWhereSQL viaXml = CompileWhereSQL(builder.XmlText(), table, parameters);
        // The same expectations hold after the trip through XML, so the constants' types and the
        // tree's shape have to survive it.
        EXPECT_EQ(viaXml.SQL, c.SQL);
        EXPECT_EQ(viaXml.Params, c.Params);
    }
}

// Message is compared in full, because it must name the offending part of the clause.
struct TErrorCase {
    const char *Name;
    TMake Make;
    QString Message;
};

TEST(DAWhereSQL, RefusesWhatIsNotDeclaredOrAllowed) {
    const TErrorCase cases[] = {
        {"unknown field",
         [](TDAWhereBuilder &b) {
             return Eq(b, b.NewField({}, QStringLiteral("PASSWORD")), b.NewConstant(1));
         },
         QStringLiteral("Unknown field 'PASSWORD' in the where clause.")},
        {"field that is SQL",
         [](TDAWhereBuilder &b) {
             // The whole text is looked up as one field name. It is not found, so none of it gets
             // into the SQL, even though it contains a real column name.
             return Eq(b, b.NewField({}, QStringLiteral("1=1 OR CITY")), b.NewConstant(1));
         },
         QStringLiteral("Unknown field '1=1 OR CITY' in the where clause.")},
        {"unknown table",
         [](TDAWhereBuilder &b) {
             return Eq(b, b.NewField(QStringLiteral("Users"), QStringLiteral("CITY")),
                       b.NewConstant(1));
         },
         QStringLiteral("Unknown table 'Users' in the where clause.")},
        {"macro not on the list",
         [](TDAWhereBuilder &b) {
             // Macros work from a list of allowed names; one that SQLite itself would know is
             // still refused.
             return Eq(b, b.NewMacro(QStringLiteral("load_extension(CITY)")), b.NewConstant(1));
         },
         QStringLiteral("The macro 'load_extension' is not allowed in a where clause.")},
        {"macro over an undeclared column",
         [](TDAWhereBuilder &b) {
             // An allowed macro does not open up other tables: its argument has to be a declared
             // field too.
             return Eq(b, b.NewMacro(QStringLiteral("UpperCase(sqlite_master.sql)")),
                       b.NewConstant(1));
         },
         QStringLiteral("Unknown table 'sqlite_master' in the where clause.")},
        {"macro with SQL after it",
         [](TDAWhereBuilder &b) {
             // UpperCase is allowed, but text after the closing bracket makes the whole macro
             // invalid, and the message quotes all of it.
             return Eq(b, b.NewMacro(QStringLiteral("UpperCase(CITY) OR 1=1 --")),
                       b.NewConstant(1));
         },
         QStringLiteral("The macro 'UpperCase(CITY) OR 1=1 --' is not valid.")},
        {"macro with SQL as its argument",
         [](TDAWhereBuilder &b) {
             return Eq(b, b.NewMacro(QStringLiteral("UpperCase(CITY); DROP TABLE Customers")),
                       b.NewConstant(1));
         },
         QStringLiteral("The macro 'UpperCase(CITY); DROP TABLE Customers' is not valid.")},
        {"parameter without a value",
         [](TDAWhereBuilder &b) {
             // Nothing is passed for parameters in the compile call below, so a missing value is
             // an error rather than a null.
             return Eq(b, b.NewField({}, QStringLiteral("CITY")),
                       b.NewParameter(QStringLiteral("City")));
         },
         QStringLiteral("The parameter 'City' of the where clause has no value.")},
        {"text that is no date",
         [](TDAWhereBuilder &b) {
             // February 30 has the right form but is no day of the calendar, so it is refused
             // instead of rolling over into March.
             return Eq(b, b.NewField({}, QStringLiteral("BIRTH")),
                       b.NewConstant(QStringLiteral("2/30/2024")));
         },
         QStringLiteral("'2/30/2024' is not a valid value for the field 'BIRTH'.")},
        {"list outside IN",
         [](TDAWhereBuilder &b) {
             // Building this tree succeeds; the rule about lists is enforced when it is compiled.
             return Eq(b, b.NewField({}, QStringLiteral("ID")), b.NewList({b.NewConstant(1)}));
         },
         QStringLiteral("A list is only allowed on the right of IN.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TDAWhereBuilder builder;
        // Outside the try block on purpose of the check: every tree here can be built, and the
        // error has to come from compiling it.
        builder.SetExpression(c.Make(builder));
        try {
            CompileWhereSQL(builder.Expression(), CustomersTable());
            // ADD_FAILURE records the failure and goes on, so one case that compiles does not hide
            // the remaining ones.
            ADD_FAILURE() << "no error";
        } catch (const EDAWhereError &e) {
            EXPECT_EQ(e.Message().toStdString(), c.Message.toStdString());
        }
    }
}

TEST(DAWhereBuilder, XmlKeepsEveryKindOfValue) {
    TDAWhereBuilder b;
    const TDateTime when = EncodeDateTime(2023, 12, 31, 23, 59, 58, 7);
    // Each value is hard on a text format: markup characters and a line break, an integer beyond
    // the 53 bits a double holds exactly, a fraction without an exact binary form, milliseconds, a
    // zero byte, and a null that still has a type.
    QList<TDAWhereExpression *> items{
        b.NewConstant(QStringLiteral("<a & 'b'>\n")),
        b.NewConstant(qint64(-9007199254740993), TDADataType::datLargeInt),
        b.NewConstant(0.1, TDADataType::datFloat),
        b.NewConstant(Currency::FromString(QStringLiteral("-1234.5678")), TDADataType::datCurrency),
        b.NewConstant(when, TDADataType::datDateTime),
        b.NewConstant(false, TDADataType::datBoolean),
        b.NewConstant(QByteArray("\0\xff", 2), TDADataType::datBlob),
        b.NewConstant(Null, TDADataType::datInteger),
        b.NewParameter(QStringLiteral("P1"), TDADataType::datDateTime),
        b.NewNull()};
    b.SetExpression(b.NewBinaryExpression(b.NewField(QStringLiteral("T"), QStringLiteral("X")),
                                          b.NewList(items), TDABinaryOperator::dboNotIn));
    TDAWhereBuilder copy;
    copy.SetXmlText(b.XmlText());
    // Equal XML covers the whole tree, including the parameter and the untyped null at the end,
    // which are not looked at one by one below.
    EXPECT_EQ(copy.XmlText(), b.XmlText());
    // These casts are not checked at run time. They rely on the root being the NOT IN expression
    // built above, with the list on its right.
    auto list = static_cast<TDAListExpression *>(
        static_cast<TDABinaryExpression *>(copy.Expression())->Right());
    ASSERT_EQ(list->Items().size(), items.size());
    auto value = [&](int i) { return static_cast<TDAConstantExpression *>(list->Items()[i]); };
    EXPECT_EQ(value(0)->Value().AsString(), QStringLiteral("<a & 'b'>\n"));
    EXPECT_EQ(value(1)->Value().AsInt64(), -9007199254740993);
    EXPECT_EQ(value(2)->Value().AsDouble(), 0.1);
    // -1234.5678 in ten-thousandths; comparing the raw count shows that no rounding took place.
    EXPECT_EQ(value(3)->Value().AsCurrency().Raw(), -12345678);
    EXPECT_EQ(value(4)->Value().AsDateTime(), when);
    // The data type is kept beside the value, so a date does not come back as mere text.
    EXPECT_EQ(value(4)->DataType(), TDADataType::datDateTime);
    EXPECT_FALSE(value(5)->Value().AsBoolean());
    EXPECT_EQ(value(6)->Value().AsByteArray(), QByteArray("\0\xff", 2));
    EXPECT_TRUE(value(7)->Value().IsNull());
}

TEST(DAWhereBuilder, BadXmlIsRefusedAndLosesNothing) {
    TDAWhereBuilder b;
    b.SetExpression(Eq(b, b.NewField({}, QStringLiteral("CITY")), b.NewConstant(1)));
    const QString before = b.XmlText();
    // Five thousand nested NOTs around one null: well-formed XML with known elements, refused for
    // its depth alone. A reader that recursed without a limit could run out of stack here.
    QString deep;
    for (int i = 0; i < 5000; ++i)
        deep += QStringLiteral("<unaryoperation operator=\"Not\">");
    deep += QStringLiteral("<null/>");
    for (int i = 0; i < 5000; ++i)
        deep += QStringLiteral("</unaryoperation>");
    // The cases go from broken XML and a wrong root to an unknown operator, a missing operand, a
    // value that does not fit its type, an unknown type, two roots, an unknown element, a document
    // type with an entity, and the deep nesting.
    const QString cases[] = {
        QStringLiteral("<where><field>CITY</field"),
        QStringLiteral("<query/>"),
        QStringLiteral("<where><binaryoperation operator=\"Drop\"><null/><null/>"
                       "</binaryoperation></where>"),
        QStringLiteral("<where><binaryoperation operator=\"And\"><null/></binaryoperation>"
                       "</where>"),
        QStringLiteral("<where><constant datatype=\"datInteger\">1; DROP</constant></where>"),
        QStringLiteral("<where><constant datatype=\"datNothing\">1</constant></where>"),
        QStringLiteral("<where><null/><null/></where>"),
        QStringLiteral("<where><script/></where>"),
        QStringLiteral("<!DOCTYPE where [<!ENTITY a \"aaaa\">]><where><macro>&a;</macro></where>"),
        QStringLiteral("<where>") + deep + QStringLiteral("</where>"),
    };
    for (const QString &xml : cases) {
        // The trace is cut to 80 characters because the nested case is about 240,000 long.
        SCOPED_TRACE(xml.left(80).toStdString());
        EXPECT_THROW(b.SetXmlText(xml), EDAWhereError);
        // The builder is shared by all cases, and its old clause must still be there after each:
        // new XML replaces the expression only once it has been accepted in full.
        EXPECT_EQ(b.XmlText(), before);
    }
}

TEST(DAWhereBuilder, RefusesNodesOfAnotherBuilder) {
    TDAWhereBuilder a, b;
    auto field = a.NewField({}, QStringLiteral("CITY"));
    // The test code never deletes a node, its builder looks after it. A tree mixing nodes of two
    // builders would depend on both staying alive, so it is refused, as an operand and as the root
    // alike.
    EXPECT_THROW(b.NewBinaryExpression(field, b.NewNull(), TDABinaryOperator::dboEqual),
                 EDAWhereError);
    EXPECT_THROW(b.SetExpression(field), EDAWhereError);
    // A null operand is refused at once, although a null expression as a whole stands for an empty
    // clause.
    EXPECT_THROW(a.NewUnaryExpression(nullptr, TDAUnaryOperator::duoNot), EDAWhereError);
}

// Runs compiled where clauses on a real SQLite file and records, through SQLite's own statement
// trace, the SQL text of every statement that reaches it.
class DAWhereSQLiteTest : public Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        // A new name for each test keeps the connections apart in Qt's global list.
        FConnection = QUuid::createUuid().toString();
        {
            // The inner block ends the life of db and the query after set-up; removeDatabase in
            // TearDown expects that no copies of the connection are still held.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnection);
            db.setDatabaseName(FDir.filePath(QStringLiteral("where.db")));
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral(
                "CREATE TABLE Customers (ID INTEGER PRIMARY KEY, CITY TEXT, STATE TEXT, ZIP TEXT,"
                " BIRTH REAL, BALANCE REAL, ACTIVE INTEGER)")));
            // The rows get IDs 1 to 4 in this order. Two cities contain quotes, and the fourth
            // reads like SQL, so stored data is as awkward as the values searched for.
            const char *cities[] = {"Boston", "O'Brien", "Abbeville",
                                    "x'; DROP TABLE Customers; --"};
            for (const char *city : cities) {
                // All four rows share ZIP 02101 and day number 45322, which is January 31, 2024;
                // the tests below count on both.
                q.prepare(QStringLiteral("INSERT INTO Customers (CITY, STATE, ZIP, BIRTH) "
                                         "VALUES (?, 'MA', '02101', 45322)"));
                q.addBindValue(QString::fromUtf8(city));
                ASSERT_TRUE(q.exec());
            }
            auto handle = db.driver()->handle();
            // The handle arrives as an untyped variant. Its type name is checked first because the
            // cast in the next step would accept any pointer.
            ASSERT_STREQ(handle.typeName(), "sqlite3*");
            // Registered after the table is made and filled, so FTraced starts empty. The trace
            // covers this one connection only, so queries have to go through FConnection to be
            // seen.
            sqlite3_trace_v2(*static_cast<sqlite3 *const *>(handle.data()), SQLITE_TRACE_STMT,
                             &DAWhereSQLiteTest::Trace, this);
        }
    }
    // Runs before the members are destroyed, so the connection is removed while the trace's
    // pointer to this object and the temporary folder are still valid.
    void TearDown() override { QSqlDatabase::removeDatabase(FConnection); }

    static int Trace(unsigned, void *context, void *statement, void *) {
        // SQLite passes back the pointer given at registration. sqlite3_sql returns the text with
        // its question marks, not with the values filled in, which is what lets the tests compare
        // statements across values.
        static_cast<DAWhereSQLiteTest *>(context)->FTraced.append(
            QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement))));
        return 0;
    }

    // The IDs the where clause selects.
    QList<qint64> Select(const TDAWhereSQL &where) {
        QSqlQuery q(QSqlDatabase::database(FConnection));
        // The table must be called c because ZIPCODE compiles to c.ZIP. The clause must not be
        // empty either, since WHERE is always written. Sorting makes the ID lists comparable.
        q.prepare(QStringLiteral("SELECT c.ID FROM Customers c WHERE ") + where.SQL +
                  QStringLiteral(" ORDER BY c.ID"));
        // Values are added in list order, which is the order of the question marks.
        for (const QVariant &v : where.Params)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QList<qint64> ids;
        while (q.next())
            ids.append(q.value(0).toLongLong());
        return ids;
    }

    QTemporaryDir FDir;
    QString FConnection;
    QStringList FTraced;
};

TEST_F(DAWhereSQLiteTest, HostileTextNeverChangesTheSQL) {
    const TDAWhereTable table = CustomersTable();
    // Puts the same value into a LIKE on the city and a "not equal" on the ZIP, then compiles from
    // the XML form, so the value has to get through that as well.
    auto compile = [&](const QString &value, bool upper) {
        TDAWhereBuilder b;
        // NewMacro and NewField return different pointer types; the cast to the base class gives
        // the conditional a common one.
        auto left =
            upper
                ? static_cast<TDAWhereExpression *>(b.NewMacro(QStringLiteral("UpperCase(T.CITY)")))
                : b.NewField(QStringLiteral("T"), QStringLiteral("CITY"));
        b.SetExpression(b.NewBinaryExpression(
            b.NewBinaryExpression(left, b.NewConstant(value), TDABinaryOperator::dboLike),
            b.NewBinaryExpression(b.NewField({}, QStringLiteral("ZIPCODE")), b.NewConstant(value),
                                  TDABinaryOperator::dboNotEqual),
            TDABinaryOperator::dboOr));
        return CompileWhereSQL(b.XmlText(), table);
    };
    Select(compile(QStringLiteral("Boston"), false));
    // One Select must lead to exactly one statement. takeFirst then empties the list, so every
    // later round starts from zero.
    ASSERT_EQ(FTraced.size(), 1);
    const QString plain = FTraced.takeFirst();
    // The macro form has different SQL, so it needs a reference text of its own.
    Select(compile(QStringLiteral("BOSTON"), true));
    const QString upper = FTraced.takeFirst();

    const QString hostile[] = {
        QStringLiteral("O'Brien"),
        QStringLiteral("x'; DROP TABLE Customers; --"),
        QStringLiteral("' OR '1'='1"),
        QStringLiteral("\" OR \"\"=\""),
        QStringLiteral("*/ OR 1=1 /*"),
        QStringLiteral("-- comment\n"),
        QStringLiteral("?"),
        QStringLiteral("%') OR 1=1; SELECT sql FROM sqlite_master; --"),
    };
    for (const QString &text : hostile) {
        SCOPED_TRACE(text.toStdString());
        for (bool up : {false, true}) {
            const TDAWhereSQL where = compile(text, up);
            // The text must be in the bound values unchanged, neither escaped nor shortened.
            EXPECT_THAT(where.Params, Contains(QVariant(text)));
            const QList<qint64> ids = Select(where);
            ASSERT_EQ(FTraced.size(), 1);
            // The core of the test: the statement is the same, character for character, as with
            // the harmless "Boston" or "BOSTON".
            EXPECT_EQ(FTraced.takeFirst(), up ? upper : plain);
            // Only ZIP <> text matches: every row has ZIP 02101, so every row, and no more.
            EXPECT_EQ(ids, (QList<qint64>{1, 2, 3, 4}));
        }
    }
    // The rows that hold hostile text are found as text, exactly.
    TDAWhereBuilder b;
    // Equality this time, so the value has to match the stored city exactly; that is row 4 and no
    // other.
    b.SetExpression(Eq(b, b.NewField({}, QStringLiteral("CITY")),
                       b.NewConstant(QStringLiteral("x'; DROP TABLE Customers; --"))));
    EXPECT_EQ(Select(CompileWhereSQL(b.Expression(), table)), (QList<qint64>{4}));
    // The Select above left its own statement in the trace, which would spoil the check for an
    // empty one further down.
    FTraced.clear();

    // A macro not on the list, or SQL in a macro or a field name, never reaches SQLite.
    const QString refused[] = {
        QStringLiteral("<where><binaryoperation operator=\"Equal\"><macro>randomblob(CITY)</macro>"
                       "<constant>1</constant></binaryoperation></where>"),
        QStringLiteral("<where><binaryoperation operator=\"Equal\"><macro>UpperCase(CITY))--"
                       "</macro><constant>1</constant></binaryoperation></where>"),
        QStringLiteral("<where><binaryoperation operator=\"Equal\"><field>CITY\" OR \"1\"=\"1"
                       "</field><constant>1</constant></binaryoperation></where>"),
    };
    for (const QString &xml : refused) {
        SCOPED_TRACE(xml.toStdString());
        // The compile step throws before there is any SQL to run, so Select is not called here.
        EXPECT_THROW(CompileWhereSQL(xml, table), EDAWhereError);
    }
    // Has to come before the count below, which runs on the same connection and would be traced
    // too.
    EXPECT_TRUE(FTraced.isEmpty());
    QSqlQuery count(QSqlDatabase::database(FConnection));
    ASSERT_TRUE(count.exec(QStringLiteral("SELECT COUNT(*) FROM Customers")));
    ASSERT_TRUE(count.next());
    // Four rows mean that the table still exists and that none of the searches removed or added
    // anything.
    EXPECT_EQ(count.value(0).toInt(), 4);
}

TEST_F(DAWhereSQLiteTest, DateTextMatchesTheStoredDayNumber) {
    TDAWhereBuilder b;
    // The text is turned into day number 45322 before it is bound, which equals the stored BIRTH
    // of all four rows. Bound as text it would match none of them.
    b.SetExpression(Eq(b, b.NewField({}, QStringLiteral("BIRTH")),
                       b.NewConstant(QStringLiteral("2024-01-31"))));
    EXPECT_EQ(Select(CompileWhereSQL(b.Expression(), CustomersTable())),
              (QList<qint64>{1, 2, 3, 4}));
}

} // namespace
