// Money and date arithmetic in the client's own SQL, through its database layer against a
// running KVLocalServer, read back as exact Currency and TDateTime.

#include "LocalServerSuite.h"

#include "uLegacyData.h"
#include "uZOLTServiceList.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"

#include "ClientQueries.h"
#include "ExceptionText.h"
#include "QStringPrinting.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <ctime>

[[maybe_unused]] static void PrintTo(const Currency &c, std::ostream *os) {
    *os << c.ToString().toStdString();
}

namespace {

Currency M(const char *text) {
    return Currency::FromString(QString::fromLatin1(text));
}

using TParams = std::initializer_list<std::pair<QString, Variant>>;

// The server starts with the suite, after the zone is set: it reads the zone once.
class TTranslationBase : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        qputenv("TZ", "UTC");
        tzset();
    }

protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

class SqlTranslationEndToEnd : public TLocalServerSuite<TTranslationBase> {
protected:
    static void SetUpTestSuite() {
        TTranslationBase::SetUpTestSuite();
        TLocalServerSuite::SetUpTestSuite();
    }

    void SetUp() override {
        TLocalServerSuite::SetUp();
        ZOLTServiceList()->SetCurrent(Admin->Message, Admin->Channel);
        Rows();
    }
    void TearDown() override {
        LegacyDataSvcClient().Rollback();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }

    // Visit 9001: three procedures (one still to come), visit 9002: one.
    static void Rows() {
        ExecClientSQL("DELETE FROM Treatmnt WHERE VisitID IN (9001, 9002)");
        ExecClientSQL("DELETE FROM SubTPaid WHERE SubTransactionID > 9000");
        ExecClientSQL("DELETE FROM Trans WHERE TransactionID = 9001");
        ExecClientSQL("INSERT OR IGNORE INTO Patients (PatientID, LastName) VALUES (9001, 'Ng')");
        const QString insert = QStringLiteral(
            "INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, Quantity, Price) VALUES "
            "(:ID, :Visit, :Day, :Quantity, :Price)");
        const struct {
            int ID, Visit;
            TDateTime Day;
            double Quantity;
            Currency Price;
        } rows[] = {{1, 9001, EncodeDate(2023, 1, 10), 3, M("12.50")},
                    {2, 9001, EncodeDate(2023, 1, 3), 2, M("100.01")},
                    {3, 9001, Date() + 10, 1, M("0.04")},
                    {4, 9002, EncodeDate(2023, 1, 5), 1, M("20")}};
        for (const auto &r : rows)
            ExecClientSQL(insert, {{"ID", r.ID},
                                   {"Visit", r.Visit},
                                   {"Day", Variant(r.Day)},
                                   {"Quantity", r.Quantity},
                                   {"Price", Variant(r.Price)}});
    }

    // The first field of each row as the client reads it: an amount as "$12.5" (a Currency
    // field), a date as "2023-01-10" (a date-time field), else the text.
    static QStringList Column(const QString &sql, TParams params = {}) {
        TZOLTAbstractQuery query;
        query.SQL()->SetText(sql);
        for (const auto &[name, value] : params)
            query.ParamByName(name)->SetValue(value);
        query.Open();
        QStringList values;
        for (; !query.Eof(); query.Next()) {
            const TField *field = query.Fields()[0];
            values << (field->IsNull() ? QStringLiteral("NULL")
                       : field->DataType() == TFieldType::ftCurrency
                           ? QLatin1Char('$') + field->AsCurrency().ToString()
                       : field->DataType() == TFieldType::ftDateTime
                           ? DateTimeToQDateTime(field->AsDateTime()).toString(Qt::ISODate)
                           : field->AsString());
        }
        return values;
    }
    static Currency Price(int treatment) {
        TZOLTAbstractQuery query;
        query.SQL()->SetText(
            QStringLiteral("SELECT Price FROM Treatmnt WHERE TreatmentID = %1").arg(treatment));
        query.Open();
        return query.Fields()[0]->AsCurrency();
    }
};

TEST_F(SqlTranslationEndToEnd, FactorsAreNeverScaledAndLiteralsTakeTheKindTheyMeet) {
    struct TCase {
        const char *SQL;
        std::vector<std::pair<QString, Variant>> Params;
        Currency Expected;
    };
    const TCase cases[] = {
        {"UPDATE Treatmnt SET Price = 2 * Price WHERE TreatmentID = 1", {}, M("25")},
        {"UPDATE Treatmnt SET Price = Quantity * 2.5 WHERE TreatmentID = 1", {}, M("7.5")},
        {"UPDATE Treatmnt SET Price = :Qty * :Price WHERE TreatmentID = 1",
         {{"Qty", 2}, {"Price", Variant(M("12.50"))}},
         M("25")},
        {"UPDATE Treatmnt SET Price = :Price * :Qty WHERE TreatmentID = 1",
         {{"Qty", 2}, {"Price", Variant(M("12.50"))}},
         M("25")},
        {"UPDATE Treatmnt SET Price = Price / 3 WHERE TreatmentID = 1", {}, M("4.1667")},
        {"UPDATE Treatmnt SET Price = -Price / 3 WHERE TreatmentID = 1", {}, M("-4.1667")},
        {"UPDATE Treatmnt SET Price = Price + 1 - :Less WHERE TreatmentID = 1",
         {{"Less", Variant(M("0.25"))}},
         M("13.25")},
    };
    for (const TCase &c : cases) {
        Rows();
        TZOLTAbstractQuery statement;
        statement.SQL()->SetText(QString::fromLatin1(c.SQL));
        for (const auto &[name, value] : c.Params)
            statement.ParamByName(name)->SetValue(value);
        statement.ExecSQL();
        EXPECT_EQ(Price(1), c.Expected) << c.SQL;
    }
    Rows();
    EXPECT_EQ(Column("SELECT COALESCE(NDCUnitPrice, 10) FROM Treatmnt WHERE TreatmentID = 1"),
              QStringList{"$10"});
    EXPECT_EQ(Column("SELECT CASE WHEN Quantity > 2 THEN 5 ELSE Price END FROM Treatmnt WHERE "
                     "VisitID = 9001 ORDER BY TreatmentID"),
              (QStringList{"$5", "$100.01", "$0.04"}));
    // Nested, with a decimal and a whole literal beside amounts.
    EXPECT_EQ(Column("SELECT CASE WHEN Quantity > 2 THEN CASE WHEN Price > 10 THEN 1.5 ELSE "
                     "Price END ELSE 0 END AS P FROM Treatmnt WHERE VisitID = 9001 ORDER BY 1"),
              (QStringList{"$0", "$0", "$1.5"}));
    // AVG of amounts rounds like a division: 112.55 / 3.
    EXPECT_EQ(Column("SELECT AVG(Price) FROM Treatmnt WHERE VisitID = 9001"),
              QStringList{"$37.5167"});
    EXPECT_EQ(Column("SELECT VisitID FROM Treatmnt WHERE VisitID IN (9001, 9002) GROUP BY "
                     "VisitID HAVING SUM(Price) > 100"),
              QStringList{"9001"});
}

TEST_F(SqlTranslationEndToEnd, DatesCompareAsDatesAndTheirDifferencesAreDays) {
    EXPECT_EQ(Column("SELECT TreatmentID FROM Treatmnt WHERE VisitID = 9001 AND StartDate <= "
                     "CURRENT_DATE ORDER BY 1"),
              (QStringList{"1", "2"}));
    EXPECT_EQ(Column("SELECT TreatmentID FROM Treatmnt WHERE VisitID = 9001 AND StartDate > "
                     "'TODAY'"),
              QStringList{"3"});
    EXPECT_EQ(Column("SELECT StartDate - '01/01/2023' FROM Treatmnt WHERE TreatmentID IN (1, 2) "
                     "AND StartDate - '01/01/2023' > 5"),
              QStringList{"9"});
    EXPECT_EQ(Column("SELECT TreatmentID FROM Treatmnt WHERE VisitID = 9001 AND StartDate "
                     "BETWEEN '01/02/2023' AND '01/09/2023'"),
              QStringList{"2"});
    EXPECT_EQ(Column("SELECT TreatmentID FROM Treatmnt WHERE StartDate IN ('01/10/2023', :Day) "
                     "AND VisitID = 9001 ORDER BY 1",
                     {{"Day", Variant(EncodeDate(2023, 1, 3))}}),
              (QStringList{"1", "2"}));
    // A parameter beside a date is days when the difference meets a date.
    EXPECT_EQ(Column("SELECT StartDate - :Days FROM Treatmnt WHERE TreatmentID = 1 AND "
                     "StartDate - :Days < '01/08/2023'",
                     {{"Days", 3}}),
              QStringList{"2023-01-07T00:00:00"});
}

TEST_F(SqlTranslationEndToEnd, SubqueriesAndInsertSelectCarryTheKinds) {
    ExecClientSQL("INSERT INTO Trans (TransactionID, TransactionType, PatientID, DetailID) "
                  "VALUES (9001, 'V', 9001, 9001)");
    ExecClientSQL("UPDATE Trans SET TransactionAmount = (SELECT SUM(Price * Quantity) FROM "
                  "Treatmnt WHERE VisitID = Trans.DetailID), TransactionDate = (SELECT "
                  "MAX(StartDate) FROM Treatmnt WHERE VisitID = Trans.DetailID AND StartDate < "
                  "CURRENT_DATE) WHERE TransactionID = 9001");
    EXPECT_EQ(Column("SELECT TransactionAmount FROM Trans WHERE TransactionID = 9001"),
              QStringList{"$237.56"});
    EXPECT_EQ(Column("SELECT TransactionDate FROM Trans WHERE TransactionID = 9001"),
              QStringList{"2023-01-10T00:00:00"});

    ExecClientSQL("INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, "
                  "EmployerOwes, AgingDate) SELECT TreatmentID + 9000, Price / 3, 0.5, Quantity, "
                  "StartDate + 30 FROM Treatmnt WHERE VisitID = 9001 AND TreatmentID < 3");
    const QString owed = QStringLiteral("SELECT %1 FROM SubTPaid WHERE SubTransactionID > 9000 "
                                        "ORDER BY SubTransactionID");
    EXPECT_EQ(Column(owed.arg("PatientOwes")), (QStringList{"$4.1667", "$33.3367"}));
    EXPECT_EQ(Column(owed.arg("InsuranceOwes + EmployerOwes")), (QStringList{"$3.5", "$2.5"}));
    EXPECT_EQ(Column(owed.arg("AgingDate")),
              (QStringList{"2023-02-09T00:00:00", "2023-02-02T00:00:00"}));
}

TEST_F(SqlTranslationEndToEnd, ARefusedStatementFailsAtTheClientAndChangesNothing) {
    const QString refused = QStringLiteral(
        "EROException: Cannot translate the SET clause near \"Price * Price\": an amount * an "
        "amount");
    TZOLTAbstractQuery first;
    first.SQL()->SetText(QStringLiteral("UPDATE Treatmnt SET Price = 1 WHERE TreatmentID = 1"));
    TZOLTAbstractQuery second;
    second.SQL()->SetText(
        QStringLiteral("UPDATE Treatmnt SET Price = Price * Price WHERE TreatmentID = 2"));
    DefaultTrans()->StartTransaction();
    first.ExecSQL();
    second.ExecSQL();
    EXPECT_EQ(MessageOf([] { DefaultTrans()->Commit(); }), refused);
    EXPECT_FALSE(DefaultTrans()->InTransaction());
    EXPECT_EQ(MessageOf([&] { second.ExecSQL(); }), refused);
    EXPECT_EQ(Price(1), M("12.50"));
    EXPECT_EQ(Price(2), M("100.01"));
    EXPECT_EQ(MessageOf([] {
                  Column("SELECT TreatmentID FROM Treatmnt WHERE StartDate = '02/30/2023'");
              }),
              "EROException: '02/30/2023' is not a valid date");
}

} // namespace
