// The reports' statement builder: conditions in order after WHERE and AND, every value a bound
// parameter, whatever it holds.
#include "uReportSql.h"

#include "RTL/DateTime.h"

#include <gtest/gtest.h>

TEST(ReportSql, ConditionsFollowTheHeadInOrderAndValuesStayParameters) {
    TReportSql Sql(QStringLiteral("SELECT * FROM Trans"));
    // Where takes its condition as finished text and uses up no parameter, so numbering starts
    // with the doctor: RptP1 is 7, RptP2 the name, RptP3 and RptP4 the two ends of WhereDays,
    // RptP5 the whole list of WhereIn. The name would end the string and the statement if it were
    // pasted into the SQL.
    Sql.Where(QStringLiteral("Trans.PostStatus = 'P'"))
        .WhereKey(QStringLiteral("Trans.DoctorID"), 7)
        .WhereText(QStringLiteral("Trans.UserName"),
                   QStringLiteral("O'Brien'); DROP TABLE Trans;--"))
        .WhereDays(QStringLiteral("Trans.TransactionDate"), EncodeDate(2024, 3, 1) + 0.75,
                   EncodeDate(2024, 3, 31))
        .WhereIn(
            QStringLiteral("Trans.TransactionType"),
            {QStringLiteral("V"), QStringLiteral("P"), QStringLiteral("A"), QStringLiteral("W")});
    Sql.SetTail(QStringLiteral("ORDER BY Trans.TransactionID"));
    EXPECT_EQ(Sql.Text(), QStringLiteral("SELECT * FROM Trans\n"
                                         "WHERE Trans.PostStatus = 'P'\n"
                                         "AND Trans.DoctorID = :RptP1\n"
                                         "AND Trans.UserName = :RptP2\n"
                                         "AND (Trans.TransactionDate >= :RptP3 AND "
                                         "Trans.TransactionDate < :RptP4)\n"
                                         "AND Trans.TransactionType IN (SELECT value FROM "
                                         "json_each(:RptP5))\n"
                                         "ORDER BY Trans.TransactionID"));
    EXPECT_EQ(Sql.Value(QStringLiteral("RptP1")).toInt(), 7);
    EXPECT_EQ(Sql.Value(QStringLiteral("RptP2")).toString(),
              QStringLiteral("O'Brien'); DROP TABLE Trans;--"));
    // Whole days: from the first day's midnight to the midnight after the last.
    EXPECT_EQ(Sql.Value(QStringLiteral("RptP3")).toDouble(), double(EncodeDate(2024, 3, 1)));
    // The 0.75 on the first day, six in the evening, is dropped to midnight, while 31 March
    // becomes an exclusive 1 April, so entries from late on the last day still match.
    EXPECT_EQ(Sql.Value(QStringLiteral("RptP4")).toDouble(), double(EncodeDate(2024, 4, 1)));
    // The four values travel as one JSON array, in the order given, which json_each unpacks into
    // rows.
    EXPECT_EQ(Sql.Value(QStringLiteral("RptP5")).toString(),
              QStringLiteral("[\"V\",\"P\",\"A\",\"W\"]"));
    // The conditions used five parameters; an unknown name yields an invalid value, not an error.
    EXPECT_FALSE(Sql.Value(QStringLiteral("RptP6")).isValid());
}

TEST(ReportSql, AStatementWithoutConditionsIsItsHeadAndTail) {
    TReportSql Sql(QStringLiteral("SELECT 1"));
    Sql.SetTail(QStringLiteral("ORDER BY 1"));
    // With no condition added there is no WHERE, and a single line break joins head and tail.
    EXPECT_EQ(Sql.Text(), QStringLiteral("SELECT 1\nORDER BY 1"));
}
