// The typed translation of the client's SQL: what it makes of money and date expressions,
// what it refuses, an exact Currency evaluation of random expressions beside SQLite's, and
// every SQL text of the sources.

#include "LocalDatabase.h"
#include "ExceptionText.h"
#include "SqlDialect.h"
#include "SqlExecutor.h"

#include "DA/DADataStreamer.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "QStringPrinting.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <variant>

namespace {

// The server's schema and a table of charges beside it.
class SqlTranslation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FFolder.isValid());
        FFile = FFolder.filePath(QStringLiteral("test.sqlite"));
        FDatabase.Open(FFile);
        QSqlQuery create(FDatabase.Database());
        ASSERT_TRUE(create.exec(
            "CREATE TABLE Charges (ChargeID INTEGER PRIMARY KEY, PatientID INTEGER, ServiceDate "
            "DATE, PostedAt DATETIME, Amount MONEY, Paid MONEY, Qty INTEGER, Rate REAL, Note "
            "TEXT)"))
            << create.lastError().text().toStdString();
        FExecutor = std::make_unique<TSqlExecutor>(FFile);
    }

    TLegacyStatement Translated(const QString &sql) {
        const std::vector<TLegacyStatement> statements = PrepareLegacySql(sql, FExecutor->Schema());
        EXPECT_EQ(statements.size(), 1u) << sql.toStdString();
        return statements.empty() ? TLegacyStatement() : statements.front();
    }

    QTemporaryDir FFolder;
    QString FFile;
    TLocalDatabase FDatabase;
    std::unique_ptr<TSqlExecutor> FExecutor;
};

} // namespace

TEST_F(SqlTranslation, AmountsAndDatesAreRewrittenWhereTheyMeetTheirStorage) {
    const QList<QPair<QString, QString>> cases{
        // Only the amount is in ten-thousandths: a factor stays as it is.
        {"UPDATE Charges SET Amount = 2 * Amount",
         "UPDATE Charges SET Amount = kv_mul_money(2, Amount)"},
        {"UPDATE Charges SET Amount = Qty * 2.5",
         "UPDATE Charges SET Amount = kv_money(Qty * 2.5)"},
        {"UPDATE Charges SET Amount = :Qty * :Price",
         "UPDATE Charges SET Amount = kv_money(:Qty * :Price)"},
        {"UPDATE Charges SET Amount = Amount / 3, Paid = Paid * :Rate",
         "UPDATE Charges SET Amount = kv_money_div(Amount, 3), Paid = kv_money_mul(Paid, :Rate)"},
        {"SELECT Amount + 1, Amount - Paid + Qty AS Owed FROM Charges",
         "SELECT Amount + 10000 AS \"Amount + 1\", Amount - Paid + kv_money(Qty) AS Owed FROM "
         "Charges"},
        // Literals take the kind of what they meet.
        {"SELECT COALESCE(Amount, 10) FROM Charges",
         "SELECT COALESCE(Amount, 100000) AS \"COALESCE(Amount, 10)\" FROM Charges"},
        {"SELECT CASE WHEN Qty > 1 THEN 5 WHEN Qty = 0 THEN CASE WHEN Rate > 0.5 THEN -0.25 "
         "ELSE Paid END ELSE Amount END P FROM Charges",
         "SELECT CASE WHEN Qty > 1 THEN 50000 WHEN Qty = 0 THEN CASE WHEN Rate > 0.5 THEN -2500 "
         "ELSE Paid END ELSE Amount END P FROM Charges"},
        {"SELECT PatientID FROM Charges GROUP BY PatientID HAVING SUM(Amount) > 100",
         "SELECT PatientID FROM Charges GROUP BY PatientID HAVING SUM(Amount) > 1000000"},
        {"SELECT Amount FROM Charges WHERE Amount BETWEEN '1.5' AND 2 OR Paid IN (1, -1)",
         "SELECT Amount FROM Charges WHERE Amount BETWEEN 15000 AND 20000 OR Paid IN (10000, "
         "-10000)"},
        {"SELECT Amount FROM Charges UNION ALL SELECT 1.5 FROM Charges",
         "SELECT Amount FROM Charges UNION ALL SELECT 15000 FROM Charges"},
        {"SELECT AVG(Amount) AS Mean, ROUND(Paid, 2) AS Cents FROM Charges",
         "SELECT kv_money_avg(Amount) AS Mean, kv_money_round(Paid, 2) AS Cents FROM Charges"},
        {"SELECT 'Paid ' || Paid AS T, CAST(Amount AS INTEGER) AS I FROM Charges",
         "SELECT 'Paid ' || kv_money_text(Paid) AS T, CAST(kv_money_number(Amount) AS INTEGER) AS "
         "I FROM Charges"},
        {"UPDATE Charges SET Amount = (SELECT SUM(c.Paid) * 2 FROM Charges c WHERE c.PatientID "
         "= Charges.PatientID) WHERE Amount <> 0",
         "UPDATE Charges SET Amount = (SELECT kv_money_mul(SUM(c.Paid), 2) AS \"SUM(c.Paid) * "
         "2\" FROM Charges c WHERE c.PatientID = Charges.PatientID) WHERE Amount <> 0"},
        {"INSERT INTO Charges (Amount, ServiceDate, Note) SELECT Qty, PostedAt + 1, Amount FROM "
         "Charges",
         "INSERT INTO Charges (Amount, ServiceDate, Note) SELECT kv_money(Qty), PostedAt + 1, "
         "kv_money_text(Amount) FROM Charges"},
        {"SELECT x.Total / 2 FROM (SELECT SUM(Amount) AS Total FROM Charges) x",
         "SELECT kv_money_div(x.Total, 2) AS \"x.Total / 2\" FROM (SELECT SUM(Amount) AS Total "
         "FROM Charges) x"},
        // Dates: day numbers, today, days between.
        {"SELECT * FROM Charges WHERE ServiceDate <= CURRENT_DATE AND PostedAt < "
         "CURRENT_TIMESTAMP AND ServiceDate <> 'today'",
         "SELECT * FROM Charges WHERE ServiceDate <= kv_today() AND PostedAt < kv_now() AND "
         "ServiceDate <> kv_today()"},
        {"SELECT ServiceDate - '01/01/2023' AS Days FROM Charges WHERE ServiceDate - "
         "'01/01/2023' > 5",
         "SELECT CAST(ServiceDate - 44927 AS INTEGER) AS Days FROM Charges WHERE "
         "CAST(ServiceDate - 44927 AS INTEGER) > 5"},
        {"SELECT * FROM Charges WHERE ServiceDate IN ('01/01/2023', :Day) AND ServiceDate "
         "BETWEEN :From AND :To + 1 AND PostedAt - ServiceDate < 0.5",
         "SELECT * FROM Charges WHERE ServiceDate IN (44927, :Day) AND ServiceDate BETWEEN :From "
         "AND :To + 1 AND PostedAt - ServiceDate < 0.5"},
        {"SELECT CAST(Note AS DATE) AS D, CAST('12.50' AS MONEY) AS M FROM Charges",
         "SELECT CAST(CAST(kv_date(Note) AS DATE) AS INTEGER) AS D, CAST(125000 AS MONEY) AS M "
         "FROM Charges"},
        // What no amount or date meets stays as it was, comments and quoted texts included.
        {"SELECT Note || ' 12/25/2020' /* Amount * Amount */ FROM Charges WHERE Qty * 2 > 1.5",
         "SELECT Note || ' 12/25/2020' /* Amount * Amount */ FROM Charges WHERE Qty * 2 > 1.5"},
        {"PRAGMA table_info(Charges)", "PRAGMA table_info(Charges)"},
        {"SELECT * FROM Charges WINDOW w AS (PARTITION BY PatientID)",
         "SELECT * FROM Charges WINDOW w AS (PARTITION BY PatientID)"},
    };
    for (const auto &[sql, expected] : cases)
        EXPECT_EQ(Translated(sql).SQL, expected) << sql.toStdString();
}

TEST_F(SqlTranslation, ParametersAndResultColumnsReportTheirKinds) {
    const TLegacyStatement select = Translated(
        "SELECT SUM(Amount) * :Factor, ServiceDate - :Back AS Earlier, MAX(PostedAt) AS Last, "
        "Paid - Amount AS Owed, Qty FROM Charges WHERE Paid > :Min AND ServiceDate - :Since > "
        "3 AND PostedAt - :Back > '01/01/2023' GROUP BY Qty");
    using K = TLocalColumnKind;
    EXPECT_EQ(select.ParameterKinds, (QHash<QString, K>{{"MIN", K::Money}, {"SINCE", K::Date}}));
    EXPECT_EQ(select.ResultKinds, (QHash<QString, K>{{"SUM(AMOUNT) * :FACTOR", K::Money},
                                                     {"EARLIER", K::Date},
                                                     {"LAST", K::Date},
                                                     {"OWED", K::Money}}));
    const TLegacyStatement insert =
        Translated("INSERT INTO Charges VALUES (1, 2, :Day, :At, :Amount, :Paid * 2, :Qty, 0.5, "
                   ":Note)");
    EXPECT_EQ(insert.ParameterKinds,
              (QHash<QString, K>{{"DAY", K::Date}, {"AT", K::Date}, {"AMOUNT", K::Money}}));
}

TEST_F(SqlTranslation, WhatItCannotClassifyIsRefusedNamingTheClause) {
    const QList<QPair<QString, QString>> refused{
        {"UPDATE Charges SET Amount = Amount * Paid",
         "the SET clause near \"Amount * Paid\": an amount * an amount"},
        {"SELECT 5 / Amount FROM Charges", "the SELECT clause near \"5 / Amount\": an integer / "
                                           "an amount"},
        {"SELECT * FROM Charges WHERE ServiceDate * 2 > 5",
         "the WHERE clause near \"ServiceDate * 2\": a date * an integer"},
        {"SELECT * FROM Charges WHERE ServiceDate + PostedAt > 5",
         "the WHERE clause near \"ServiceDate + PostedAt\": a date + a date and time"},
        {"SELECT * FROM Charges WHERE Amount = Note",
         "the WHERE clause near \"Amount = Note\": an amount and a text do not match"},
        {"SELECT * FROM Charges c JOIN Charges d ON c.ServiceDate = d.Amount",
         "the ON clause near \"c.ServiceDate = d.Amount\": a date and an amount do not match"},
        {"SELECT * FROM Charges WHERE Amount > 'ten'",
         "the WHERE clause near \"'ten'\": 'ten' is not an amount"},
        {"SELECT * FROM Charges WHERE ServiceDate = 'soon'",
         "the WHERE clause near \"'soon'\": 'soon' is not a date"},
        {"SELECT UPPER(Amount) FROM Charges",
         "the SELECT clause near \"UPPER(Amount)\": the function UPPER of an amount"},
        {"SELECT * FROM Charges WHERE NoSuchFunction(ServiceDate) = 1",
         "the WHERE clause near \"NoSuchFunction(ServiceDate)\": the function NOSUCHFUNCTION of "
         "a date"},
        {"SELECT * FROM Charges WHERE Amount = NoSuchColumn",
         "the WHERE clause near \"Amount = NoSuchColumn\": an amount and a value of unknown kind "
         "do not match"},
        {"SELECT * FROM Charges WHERE ServiceDate - :X > :Y",
         "the WHERE clause near \"ServiceDate - :X\": :X may be a date or a number of days"},
        {"SELECT * FROM Charges WHERE Amount > :P OR Qty = :P",
         "the WHERE clause near \":P\": :P is a plain value here and an amount elsewhere"},
        {"INSERT INTO Charges (Amount) VALUES (:When), ('01/01/2023')",
         "the VALUES clause near \"'01/01/2023'\": '01/01/2023' is not an amount"},
        {"INSERT INTO Charges (ServiceDate) SELECT Note FROM Charges",
         "the SELECT clause near \"Note\": a text cannot go into a date column"},
        {"WITH t AS (SELECT Amount FROM Charges) SELECT * FROM t",
         "the WITH clause near \"WITH t AS (\": the statement is not understood"},
        {"SELECT Amount FROM Charges WINDOW w AS (PARTITION BY PatientID)",
         "the FROM clause near \"WINDOW w AS (\": the statement is not understood"},
    };
    for (const auto &[sql, reason] : refused)
        EXPECT_EQ(MessageOf([&] { PrepareLegacySql(sql, FExecutor->Schema()); }),
                  "EROException: Cannot translate " + reason)
            << sql.toStdString();
    // The date-literal check of before keeps its words.
    EXPECT_EQ(MessageOf([&] {
                  PrepareLegacySql("SELECT * FROM Charges WHERE PostedAt > '13/45/2020'",
                                   FExecutor->Schema());
              }),
              "EROException: '13/45/2020' is not a valid date");
}

TEST_F(SqlTranslation, TheFunctionsRoundAsCurrencyAndRefuseWhatCurrencyRefuses) {
    FExecutor->Execute({TSqlCommand{"INSERT INTO Charges (ChargeID, Amount, Paid, Qty, Note) "
                                    "VALUES (1, -0.0005, 10, 0, '7.25'), (2, 0.0001, 4, 3, 'x')",
                                    {}}});
    const TDAStreamedDataset rows =
        TDAStreamReader(
            FExecutor->Query(TSqlCommand{"SELECT Amount / 10, (SELECT AVG(c.Amount) OVER () FROM "
                                         "Charges c LIMIT 1), Paid / 3, "
                                         "ROUND(Paid / 3, 2), Amount / Paid, CAST(Note AS MONEY) "
                                         "FROM Charges WHERE ChargeID = 1",
                                         {}}))
            .ReadDataset("DATA");
    ASSERT_EQ(rows.Rows.size(), 1u);
    const TDARow &row = rows.Rows[0];
    // Half away from zero: -0.00005 is -0.0001; the mean of -0.0005 and 0.0001 is -0.0002.
    EXPECT_EQ(row[0].AsCurrency(), Currency::FromString("-0.0001"));
    EXPECT_EQ(row[1].AsCurrency(), Currency::FromString("-0.0002"));
    EXPECT_EQ(row[2].AsCurrency(), Currency::FromString("3.3333"));
    EXPECT_EQ(row[3].AsCurrency(), Currency::FromString("3.33"));
    EXPECT_DOUBLE_EQ(row[4].AsDouble(), -0.00005);
    EXPECT_EQ(row[5].AsCurrency(), Currency::FromString("7.25"));
    const QList<QPair<QString, QString>> errors{
        {"SELECT Paid / Qty FROM Charges WHERE ChargeID = 1",
         "EROException: Floating point division by zero"},
        {"SELECT CAST(Note AS MONEY) FROM Charges WHERE ChargeID = 2",
         "EROException: 'x' is not an amount"},
        {"SELECT Paid * 1e15 FROM Charges", "EROException: Currency overflow"},
    };
    for (const auto &[sql, expected] : errors)
        EXPECT_EQ(MessageOf([&] {
                      FExecutor->Query(TSqlCommand{sql, {}});
                  }),
                  expected)
            << sql.toStdString();
}

// -- random expressions beside an exact evaluation ----------------------------------------------

namespace {

// Two amounts and an integer per row, as the property test's table holds them.
struct TSampleRow {
    Currency A, B;
    qint64 N;
};

// A value of the evaluation: an amount, an integer, a number or NULL.
struct TValue {
    enum class TKind { Null, Money, Integer, Float } Kind = TKind::Null;
    Currency Money;
    qint64 Integer = 0;
    double Float = 0;
};

struct TRefused {};
struct TRuntimeError {};

// A generated expression, with the rules written once more on it: the translation must agree.
struct TNode {
    enum class TType {
        A,
        B,
        N,
        IntLit,
        DecLit,
        Param,
        Add,
        Sub,
        Mul,
        Div,
        Neg,
        Abs,
        Coalesce,
        Case
    };
    TType Type = TType::A;
    qint64 Int = 0;
    QString Text;  // a literal's text, a parameter's name
    Variant Value; // a parameter's value
    std::vector<std::unique_ptr<TNode>> Args;

    // Typing: an amount (Money) or not (Float), and whether the context decides which.
    TValue::TKind Kind = TValue::TKind::Float;
    bool Open = false;
};

using TKindV = TValue::TKind;

class TExpressionGenerator {
public:
    explicit TExpressionGenerator(unsigned seed)
        : FRandom(seed) {}

    std::unique_ptr<TNode> Make(int depth, QList<TSqlCommand::TParameter> &params) {
        auto node = std::make_unique<TNode>();
        const int leafOnly = 6;
        const int choice = Pick(0, depth <= 0 ? leafOnly - 1 : 13);
        using T = TNode::TType;
        static const T types[] = {T::A,     T::B,   T::N,        T::IntLit, T::DecLit,
                                  T::Param, T::Add, T::Sub,      T::Mul,    T::Div,
                                  T::Neg,   T::Abs, T::Coalesce, T::Case};
        node->Type = types[choice];
        switch (node->Type) {
        case T::IntLit:
            node->Int = Pick(0, 5) == 0 ? 0 : Pick(1, 20);
            node->Text = QString::number(node->Int);
            break;
        case T::DecLit:
            node->Text = QStringLiteral("%1.%2")
                             .arg(Pick(0, 30))
                             .arg(Pick(1, 9999), 4, 10, QLatin1Char('0'));
            break;
        case T::Param: {
            node->Text = QStringLiteral(":P%1").arg(params.size());
            const int kind = Pick(0, 2);
            node->Value = kind == 0   ? Variant(qint64(Pick(-5, 15)))
                          : kind == 1 ? Variant(double(Pick(-400, 4000)) / 8)
                                      : Variant(Currency::FromRaw(Pick(-200000, 2000000)));
            params.append({node->Text.mid(1), node->Value});
            break;
        }
        case T::Neg:
        case T::Abs:
            node->Args.push_back(Make(depth - 1, params));
            break;
        case T::Add:
        case T::Sub:
        case T::Mul:
        case T::Div:
        case T::Coalesce:
        case T::Case:
            node->Args.push_back(Make(depth - 1, params));
            node->Args.push_back(Make(depth - 1, params));
            node->Int = Pick(-3, 8); // CASE WHEN N > Int
            break;
        default:
            break;
        }
        return node;
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(FRandom); }

private:
    std::mt19937 FRandom;
};

QString SqlOf(const TNode &n) {
    using T = TNode::TType;
    auto arg = [&](int i) { return SqlOf(*n.Args[size_t(i)]); };
    switch (n.Type) {
    case T::A:
        return QStringLiteral("A");
    case T::B:
        return QStringLiteral("B");
    case T::N:
        return QStringLiteral("N");
    case T::IntLit:
    case T::DecLit:
    case T::Param:
        return n.Text;
    case T::Add:
        return QStringLiteral("(%1 + %2)").arg(arg(0), arg(1));
    case T::Sub:
        return QStringLiteral("(%1 - %2)").arg(arg(0), arg(1));
    case T::Mul:
        return QStringLiteral("(%1 * %2)").arg(arg(0), arg(1));
    case T::Div:
        return QStringLiteral("(%1 / %2)").arg(arg(0), arg(1));
    case T::Neg:
        return QStringLiteral("-(%1)").arg(arg(0));
    case T::Abs:
        return QStringLiteral("ABS(%1)").arg(arg(0));
    case T::Coalesce:
        return QStringLiteral("COALESCE(%1, %2)").arg(arg(0), arg(1));
    case T::Case:
        return QStringLiteral("CASE WHEN N > %1 THEN %2 ELSE %3 END")
            .arg(n.Int)
            .arg(arg(0), arg(1));
    }
    return QString();
}

// Whether each node is an amount and whether its context decides its kind, bottom up;
// TRefused where the translation must refuse.
void Type(TNode &n) {
    using T = TNode::TType;
    for (auto &a : n.Args)
        Type(*a);
    const TNode *l = n.Args.empty() ? nullptr : n.Args[0].get();
    const TNode *r = n.Args.size() > 1 ? n.Args[1].get() : nullptr;
    auto money = [](const TNode *a) { return !a->Open && a->Kind == TKindV::Money; };
    n.Kind = TKindV::Float;
    switch (n.Type) {
    case T::A:
    case T::B:
        n.Kind = TKindV::Money;
        break;
    case T::N:
        break;
    case T::IntLit:
    case T::DecLit:
    case T::Param:
        n.Open = true;
        break;
    case T::Neg:
    case T::Abs:
        n.Kind = l->Kind;
        n.Open = l->Open;
        break;
    case T::Add:
    case T::Sub:
    case T::Coalesce:
    case T::Case:
        // Values that meet: an amount among them makes all of them amounts.
        n.Open = l->Open && r->Open;
        if (money(l) || money(r))
            n.Kind = TKindV::Money;
        break;
    case T::Mul:
        if (money(l) && money(r))
            throw TRefused();
        if (money(l) || money(r))
            n.Kind = TKindV::Money;
        break;
    case T::Div:
        if (money(r) && !money(l))
            throw TRefused();
        if (money(l) && !money(r))
            n.Kind = TKindV::Money;
        break;
    }
}

Currency AsMoney(const TValue &v) {
    switch (v.Kind) {
    case TKindV::Money:
        return v.Money;
    case TKindV::Integer:
        return Currency::FromInt64(v.Integer);
    default:
        return Currency::FromDouble(v.Float);
    }
}

double AsDouble(const TValue &v) {
    return v.Kind == TKindV::Integer ? double(v.Integer) : v.Float;
}

TValue Money(Currency c) {
    TValue v;
    v.Kind = TKindV::Money;
    v.Money = c;
    return v;
}

TValue Number(double d) {
    TValue v;
    v.Kind = TKindV::Float;
    v.Float = d;
    return v;
}

TValue Integer(qint64 i) {
    TValue v;
    v.Kind = TKindV::Integer;
    v.Integer = i;
    return v;
}

// The value of a typed node on a row; `money` when an amount was pushed into an open node.
TValue Evaluate(const TNode &n, const TSampleRow &row, bool money) {
    using T = TNode::TType;
    const TNode *l = n.Args.empty() ? nullptr : n.Args[0].get();
    const TNode *r = n.Args.size() > 1 ? n.Args[1].get() : nullptr;
    // An open operand of a node of amounts is an amount; a closed number becomes one.
    auto moneyOperand = [&](const TNode *a) {
        const TValue v = Evaluate(*a, row, true);
        return v.Kind == TKindV::Null ? v : Money(AsMoney(v));
    };
    auto plain = [&](const TNode *a) { return Evaluate(*a, row, false); };
    const bool asMoney = n.Kind == TKindV::Money || (n.Open && money);
    switch (n.Type) {
    case T::A:
        return Money(row.A);
    case T::B:
        return Money(row.B);
    case T::N:
        return Integer(row.N);
    case T::IntLit:
        return money ? Money(Currency::FromInt64(n.Int)) : Integer(n.Int);
    case T::DecLit:
        return money ? Money(Currency::FromString(n.Text)) : Number(n.Text.toDouble());
    case T::Param:
        if (money)
            return Money(VarType(n.Value) == varCurrency ? n.Value.AsCurrency()
                         : VarType(n.Value) == varDouble ? Currency::FromDouble(n.Value.AsDouble())
                                                         : Currency::FromInt64(n.Value.AsInt64()));
        return VarType(n.Value) == varInt64 ? Integer(n.Value.AsInt64())
                                            : Number(n.Value.AsDouble());
    case T::Neg:
    case T::Abs: {
        TValue v = Evaluate(*l, row, money);
        const bool negate = n.Type == T::Neg || (v.Kind == TKindV::Money     ? v.Money < 0
                                                 : v.Kind == TKindV::Integer ? v.Integer < 0
                                                                             : v.Float < 0);
        if (negate) {
            v.Money = -v.Money;
            v.Integer = -v.Integer;
            v.Float = -v.Float;
        }
        return v;
    }
    case T::Add:
    case T::Sub: {
        if (asMoney) {
            const TValue a = moneyOperand(l), b = moneyOperand(r);
            if (a.Kind == TKindV::Null || b.Kind == TKindV::Null)
                return TValue();
            return Money(n.Type == T::Add ? a.Money + b.Money : a.Money - b.Money);
        }
        const TValue a = plain(l), b = plain(r);
        if (a.Kind == TKindV::Null || b.Kind == TKindV::Null)
            return TValue();
        if (a.Kind == TKindV::Integer && b.Kind == TKindV::Integer)
            return Integer(n.Type == T::Add ? a.Integer + b.Integer : a.Integer - b.Integer);
        return Number(n.Type == T::Add ? AsDouble(a) + AsDouble(b) : AsDouble(a) - AsDouble(b));
    }
    case T::Mul:
    case T::Div: {
        const TValue a = plain(l), b = plain(r);
        if (a.Kind == TKindV::Null || b.Kind == TKindV::Null)
            return TValue();
        if (n.Type == T::Div && a.Kind == TKindV::Money && b.Kind == TKindV::Money) {
            if (b.Money.Raw() == 0)
                throw TRuntimeError();
            return Number(double(a.Money.Raw()) / double(b.Money.Raw()));
        }
        if (a.Kind == TKindV::Money || b.Kind == TKindV::Money) {
            const Currency m = a.Kind == TKindV::Money ? a.Money : b.Money;
            const Currency f = AsMoney(a.Kind == TKindV::Money ? b : a);
            if (n.Type == T::Div && f.Raw() == 0)
                throw TRuntimeError();
            return Money(n.Type == T::Mul ? m * f : m / f);
        }
        if (a.Kind == TKindV::Integer && b.Kind == TKindV::Integer) {
            if (n.Type == T::Mul)
                return Integer(a.Integer * b.Integer);
            return b.Integer == 0 ? TValue() : Integer(a.Integer / b.Integer);
        }
        if (n.Type == T::Div && AsDouble(b) == 0)
            return TValue();
        return Number(n.Type == T::Mul ? AsDouble(a) * AsDouble(b) : AsDouble(a) / AsDouble(b));
    }
    case T::Coalesce:
    case T::Case: {
        const TNode *chosen = l;
        if (n.Type == T::Case)
            chosen = row.N > n.Int ? l : r;
        auto branch = [&](const TNode *b) {
            if (!asMoney)
                return plain(b);
            return moneyOperand(b);
        };
        TValue v = branch(chosen);
        if (n.Type == T::Coalesce && v.Kind == TKindV::Null)
            v = branch(r);
        return v;
    }
    }
    return TValue();
}

} // namespace

TEST_F(SqlTranslation, RandomExpressionsAgreeWithAnExactEvaluationOrAreRefused) {
    const std::vector<TSampleRow> rows{
        {Currency::FromString("12.3456"), Currency::FromString("-0.5"), 3},
        {Currency::FromString("0.0001"), Currency::FromString("100"), -2},
        {Currency::FromString("-7.125"), Currency::FromString("0.3333"), 7},
        {Currency::FromString("999.99"), Currency::FromString("0.05"), 1}};
    {
        QSqlQuery q(FDatabase.Database());
        ASSERT_TRUE(q.exec("CREATE TABLE Sample (ID INTEGER PRIMARY KEY, A MONEY, B MONEY, N "
                           "INTEGER)"));
        for (size_t i = 0; i < rows.size(); ++i)
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Sample VALUES (%1, %2, %3, %4)")
                                   .arg(i)
                                   .arg(rows[i].A.Raw())
                                   .arg(rows[i].B.Raw())
                                   .arg(rows[i].N)));
    }
    FExecutor = std::make_unique<TSqlExecutor>(FFile);
    TExpressionGenerator generator(20240611);
    int refused = 0, failed = 0, compared = 0;
    for (int round = 0; round < 600; ++round) {
        QList<TSqlCommand::TParameter> params;
        const std::unique_ptr<TNode> expression = generator.Make(generator.Pick(1, 4), params);
        const QString sql =
            QStringLiteral("SELECT %1 AS R FROM Sample ORDER BY ID").arg(SqlOf(*expression));
        SCOPED_TRACE(sql.toStdString());
        bool mustRefuse = false;
        try {
            Type(*expression);
        } catch (const TRefused &) {
            mustRefuse = true;
        }
        if (mustRefuse) {
            EXPECT_TRUE(MessageOf([&] {
                            PrepareLegacySql(sql, FExecutor->Schema());
                        }).startsWith("EROException: Cannot translate"));
            ++refused;
            continue;
        }
        std::vector<TValue> expected;
        bool mustFail = false;
        try {
            for (const TSampleRow &row : rows)
                expected.push_back(Evaluate(*expression, row, false));
        } catch (const TRuntimeError &) {
            mustFail = true;
        }
        std::optional<TDAStreamedDataset> result;
        const QString error = MessageOf([&] {
            result = TDAStreamReader(FExecutor->Query({sql, params})).ReadDataset("DATA");
        });
        if (mustFail) {
            EXPECT_EQ(error, "EROException: Floating point division by zero");
            ++failed;
            continue;
        }
        ASSERT_TRUE(result) << error.toStdString();
        ASSERT_EQ(result->Rows.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const Variant &got = result->Rows[i][0];
            const TValue &want = expected[i];
            if (want.Kind == TKindV::Null) {
                EXPECT_TRUE(VarIsNull(got)) << "row " << i;
            } else if (want.Kind == TKindV::Money) {
                EXPECT_EQ(result->Fields[0].DataType, TDADataType::datCurrency);
                EXPECT_EQ(got.AsCurrency().ToString(), want.Money.ToString()) << "row " << i;
            } else {
                EXPECT_NE(result->Fields[0].DataType, TDADataType::datCurrency);
                EXPECT_EQ(Currency::FromDouble(got.AsDouble()).ToString(),
                          Currency::FromDouble(AsDouble(want)).ToString())
                    << "row " << i;
            }
        }
        ++compared;
    }
    // The sample reaches all three outcomes.
    EXPECT_GT(refused, 0);
    EXPECT_GT(failed, 0);
    EXPECT_GT(compared, 0);
}

// -- every SQL text of the sources ----------------------------------------------------------------

namespace {

// A C++ source as the tokens the texts are found among: string literals (decoded), character
// literals, names and single punctuation.
struct TCppToken {
    enum class TType { String, Char, Name, Punct } Type;
    QString Text;
    int Line;
};

std::vector<TCppToken> CppTokens(const QString &s) {
    std::vector<TCppToken> tokens;
    int line = 1;
    const int n = int(s.size());
    auto decode = [](const QString &body) {
        QString out;
        for (int i = 0; i < body.size(); ++i) {
            if (body[i] != QLatin1Char('\\') || i + 1 >= body.size()) {
                out += body[i];
                continue;
            }
            const QChar c = body[++i];
            out += c == QLatin1Char('n') ? QChar('\n') : c == QLatin1Char('t') ? QChar('\t') : c;
        }
        return out;
    };
    for (int i = 0; i < n;) {
        const QChar c = s[i];
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (s.mid(i, 2) == QLatin1String("//") || c == QLatin1Char('#')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
        } else if (s.mid(i, 2) == QLatin1String("/*")) {
            const int end = s.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            line += int(s.mid(i, stop - i).count(QLatin1Char('\n')));
            i = stop;
        } else if (c == QLatin1Char('R') && s.mid(i, 2) == QLatin1String("R\"")) {
            const int open = s.indexOf(QLatin1Char('('), i);
            const QString close = QLatin1Char(')') + s.mid(i + 2, open - i - 2) + QLatin1Char('"');
            const int end = s.indexOf(close, open);
            tokens.push_back({TCppToken::TType::String, s.mid(open + 1, end - open - 1), line});
            line += int(tokens.back().Text.count(QLatin1Char('\n')));
            i = end + int(close.size());
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            int j = i + 1;
            while (j < n && s[j] != c)
                j += s[j] == QLatin1Char('\\') ? 2 : 1;
            tokens.push_back(
                {c == QLatin1Char('"') ? TCppToken::TType::String : TCppToken::TType::Char,
                 decode(s.mid(i + 1, j - i - 1)), line});
            i = j + 1;
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
                ++j;
            // u"..." and u8"..." are literals of their own.
            if (j < n && s[j] == QLatin1Char('"') &&
                (s.mid(i, j - i) == QLatin1String("u") || s.mid(i, j - i) == QLatin1String("u8")))
                i = j;
            else {
                tokens.push_back({TCppToken::TType::Name, s.mid(i, j - i), line});
                i = j;
            }
        } else {
            tokens.push_back({TCppToken::TType::Punct, QString(c), line});
            ++i;
        }
    }
    return tokens;
}

struct TFoundSql {
    QString Text;
    int Line;
};

// The SQL texts of one source: string literals (with those beside them, the texts added to
// them and the other lines of a braced list or of consecutive Add calls) that start with
// SELECT, INSERT, UPDATE or DELETE. What the code puts in (%1, a value added with +) stands as
// an unknown name.
std::vector<TFoundSql> SqlTextsOf(const QString &source) {
    std::vector<TCppToken> t = CppTokens(source);
    // QStringLiteral("x"), QLatin1String("x"), QLatin1Char('x'): the literal alone; literals
    // side by side: one.
    static const QStringList wrappers{"QStringLiteral", "QLatin1String", "QLatin1StringView",
                                      "QString",        "QLatin1Char",   "QChar"};
    std::vector<TCppToken> u;
    for (size_t i = 0; i < t.size(); ++i) {
        const bool literal =
            t[i].Type == TCppToken::TType::String || t[i].Type == TCppToken::TType::Char;
        if (t[i].Type == TCppToken::TType::Name && wrappers.contains(t[i].Text) &&
            i + 3 < t.size() && t[i + 1].Text == "(" && t[i + 2].Type != TCppToken::TType::Name &&
            t[i + 2].Type != TCppToken::TType::Punct) {
            size_t j = i + 2;
            QString text;
            while (j < t.size() &&
                   (t[j].Type == TCppToken::TType::String || t[j].Type == TCppToken::TType::Char))
                text += t[j++].Text;
            if (j < t.size() && t[j].Text == ")") {
                u.push_back({TCppToken::TType::String, text, t[i].Line});
                i = j;
                continue;
            }
        }
        if (literal && !u.empty() && u.back().Type == TCppToken::TType::String &&
            (t[i - 1].Type == TCppToken::TType::String ||
             t[i - 1].Type == TCppToken::TType::Char)) {
            u.back().Text += t[i].Text;
            continue;
        }
        u.push_back(t[i]);
        if (literal)
            u.back().Type = TCppToken::TType::String;
    }
    static const QRegularExpression statement(
        QStringLiteral("^\\s*(SELECT|INSERT|UPDATE|DELETE)\\b"));
    std::vector<TFoundSql> found;
    std::vector<bool> used(u.size(), false);
    // A literal and what is added to it with +, up to where the expression ends.
    auto chain = [&](size_t &i) {
        QString text = u[i].Text;
        used[i] = true;
        ++i;
        while (i < u.size() && u[i].Text == "+" && u[i].Type == TCppToken::TType::Punct) {
            ++i;
            if (i < u.size() && u[i].Type == TCppToken::TType::String) {
                text += u[i].Text;
                used[i++] = true;
                continue;
            }
            int depth = 0;
            while (i < u.size()) {
                const QString &p = u[i].Text;
                if (u[i].Type == TCppToken::TType::Punct) {
                    if (p == "(" || p == "[" || p == "{")
                        ++depth;
                    else if (p == ")" || p == "]" || p == "}") {
                        if (depth-- == 0)
                            break;
                    } else if (depth == 0 && (p == "+" || p == "," || p == ";"))
                        break;
                }
                ++i;
            }
            text += QStringLiteral(" kvValue ");
        }
        return text;
    };
    for (size_t i = 0; i < u.size(); ++i) {
        if (used[i] || u[i].Type != TCppToken::TType::String ||
            !statement.match(u[i].Text).hasMatch())
            continue;
        const int line = u[i].Line;
        QString text;
        if (i > 0 && u[i - 1].Text == "{") {
            // The lines of a braced list.
            size_t j = i;
            while (j < u.size() && u[j].Type == TCppToken::TType::String) {
                text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + chain(j);
                if (j < u.size() && u[j].Text == ",")
                    ++j;
            }
        } else if (i > 1 && u[i - 1].Text == "(" && u[i - 2].Text == "Add") {
            // Lines.Add("SELECT ..."); Lines.Add("WHERE ...");
            size_t from = i - 2;
            while (from > 0 && u[from - 1].Text != ";" && u[from - 1].Text != "{" &&
                   u[from - 1].Text != "}")
                --from;
            const size_t receiver = i - 2 - from;
            size_t j = i;
            text = chain(j);
            while (j + 1 < u.size() && u[j].Text == ")" && u[j + 1].Text == ";") {
                const size_t next = j + 2;
                bool same = next + receiver + 2 < u.size();
                for (size_t k = 0; same && k < receiver; ++k)
                    same = u[next + k].Text == u[from + k].Text;
                if (!same || u[next + receiver].Text != "Add" ||
                    u[next + receiver + 1].Text != "(" ||
                    u[next + receiver + 2].Type != TCppToken::TType::String)
                    break;
                j = next + receiver + 2;
                text += QStringLiteral("\n") + chain(j);
            }
        } else {
            size_t j = i;
            text = chain(j);
        }
        static const QRegularExpression placeholder(QStringLiteral("%(\\d)"));
        found.push_back({QString(text).replace(placeholder, QStringLiteral("kvArg\\1")), line});
    }
    return found;
}

} // namespace

TEST_F(SqlTranslation, EverySqlTextOfTheSourcesTranslates) {
    // The extraction itself: lists, added values and consecutive lines.
    const auto sample = SqlTextsOf(R"(
        Q(QStringLiteral("SELECT A FROM T WHERE B = ") + QString::number(Id) + QLatin1Char(')'));
        MakeQuery({"SELECT", "Sum(X) AS Y", "FROM T"});
        Lines.Add(QStringLiteral("SELECT * FROM T")); Lines.Add("WHERE C = %1");
        Caption("Select all"); Key("UPDATE");)");
    ASSERT_EQ(sample.size(), 4u);
    EXPECT_EQ(sample[0].Text, "SELECT A FROM T WHERE B =  kvValue )");
    EXPECT_EQ(sample[1].Text, "SELECT\nSum(X) AS Y\nFROM T");
    EXPECT_EQ(sample[2].Text, "SELECT * FROM T\nWHERE C = kvArg1");
    EXPECT_EQ(sample[3].Text, "UPDATE");

    int texts = 0;
    QDirIterator files(QStringLiteral(KV_SOURCE_DIR), {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        for (const TFoundSql &sql : SqlTextsOf(QString::fromUtf8(file.readAll()))) {
            ++texts;
            EXPECT_EQ(MessageOf([&] { PrepareLegacySql(sql.Text, FExecutor->Schema()); }),
                      "no exception")
                << file.fileName().toStdString() << ":" << sql.Line << ": "
                << sql.Text.toStdString();
        }
    }
    EXPECT_GT(texts, 0);
}
