/*
 * Writes statement sets as one XML document for export. ParseStatementIDs turns a text list into
 * checked numbers; Write opens the document, starts a transaction and has one TSetWriter write the
 * sets in the order given. For each set the writer emits a header and batches, then either
 * employers or patients' statements with address, aging and lines, and last the totals added up
 * along the way. The current set's number sits in FID, which Run binds into the queries, so it has
 * to be set before them. An error part way through abandons the whole export.
 */
#include "StatementDataDump.h"

#include "LocalSql.h"

#include "RO/Exceptions.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QXmlStreamWriter>

namespace {

const QString Namespace = QStringLiteral("urn:kelva:statement-export:1");

// Money columns hold ten-thousandths: written as exact decimal dollars, two places at least.
QString Money(qint64 TenThousandths) {
    const bool Negative = TenThousandths < 0;
    // Adding 1 before the sign change and again after it lets the smallest qint64 through, whose
    // plain negation would overflow.
    const quint64 Abs = Negative ? quint64(-(TenThousandths + 1)) + 1 : quint64(TenThousandths);
    // Padding to four digits keeps the leading zeros of the fraction: 1234500 gives 123.45,
    // 1234567 gives 123.4567, 50 gives 0.0050 and -20000 gives -2.00.
    QString Fraction = QStringLiteral("%1").arg(Abs % 10000, 4, 10, QLatin1Char('0'));
    if (Fraction.endsWith(QLatin1String("00")))
        Fraction.chop(2);
    return (Negative ? QStringLiteral("-") : QString()) + QString::number(Abs / 10000) + u'.' +
           Fraction;
}

// Dates are day numbers from 12/30/1899; empty for none.
QString IsoDate(const QVariant &Day) {
    if (Day.isNull())
        return {};
    // The cast drops the time of day: 45000.75 becomes day 45000, which is 2023-03-15.
    return QDate(1899, 12, 30).addDays(qint64(Day.toDouble())).toString(Qt::ISODate);
}

// Writes sets into a document that the caller has opened and will close. It keeps references to
// the connection and the XML writer, so both must outlive it.
class TSetWriter {
public:
    TSetWriter(const QSqlDatabase &db, QXmlStreamWriter &w)
        : FDb(db)
        , W(w) {}

    void Write(qint32 StatementID) {
        QSqlQuery Info = LocalSqlRun(FDb,
                                     QStringLiteral("SELECT GenerateDate, NumberOfStatements, "
                                                    "NumberOfBatches, StatementTarget FROM "
                                                    "StateInf WHERE StateInformationID = ?"),
                                     {StatementID});
        // Thrown before this set's element is opened. The StateInf row alone decides that a set
        // exists: one without batches or statements still gets its element, with totals of 0.
        if (!Info.next())
            throw EROException(
                QStringLiteral("There is no statement set %1 to export.").arg(StatementID));
        // Both are set anew because the same object goes on to the next set; otherwise the totals
        // of one set would run into the next.
        FID = StatementID;
        FTotals = {};
        // Any value but E, a null included, is written as P and takes the patients' statements.
        const bool Employers = Info.value(3).toString() == QLatin1String("E");
        W.writeStartElement(QStringLiteral("StatementSet"));
        W.writeAttribute(QStringLiteral("StatementID"), QString::number(StatementID));
        Attribute(QStringLiteral("GenerateDate"), IsoDate(Info.value(0)));
        W.writeAttribute(QStringLiteral("Target"),
                         Employers ? QStringLiteral("E") : QStringLiteral("P"));
        W.writeAttribute(QStringLiteral("NumberOfStatements"),
                         QString::number(Info.value(1).toInt()));
        W.writeAttribute(QStringLiteral("NumberOfBatches"), QString::number(Info.value(2).toInt()));
        WriteBatches();
        if (Employers)
            WriteEmployers();
        else
            WriteStatements();
        // The totals come last because they are counted while the elements above are written. They
        // reflect the rows found, whereas NumberOfStatements repeats the figure stored in
        // StateInf, so a reader can compare the two. A patient set has an EmployerBalance of 0.00,
        // and an employer set has 0.00 for the other two balances.
        W.writeStartElement(QStringLiteral("Totals"));
        W.writeAttribute(QStringLiteral("Statements"), QString::number(FTotals.Statements));
        W.writeAttribute(QStringLiteral("Lines"), QString::number(FTotals.Lines));
        W.writeAttribute(QStringLiteral("LineAmount"), Money(FTotals.LineAmount));
        W.writeAttribute(QStringLiteral("PatientBalance"), Money(FTotals.PatientBalance));
        W.writeAttribute(QStringLiteral("InsuranceBalance"), Money(FTotals.InsuranceBalance));
        W.writeAttribute(QStringLiteral("EmployerBalance"), Money(FTotals.EmployerBalance));
        W.writeEndElement();
        W.writeEndElement();
    }

private:
    QSqlQuery Run(const QString &Sql, QVariantList Values = {}) {
        // The set's number goes in front of the caller's values, so an SQL text passed here must
        // have StatementID = ? as its first placeholder.
        Values.prepend(FID);
        return LocalSqlRun(FDb, Sql, Values);
    }
    // An attribute left out when empty: the schema's optional attributes.
    void Attribute(const QString &Name, const QString &Value) {
        if (!Value.isEmpty())
            W.writeAttribute(Name, Value);
    }
    void Attribute(const QString &Name, const QVariant &Value) {
        // A null is dropped here and an empty text by the overload above; a number 0 is neither
        // and is written as "0".
        if (!Value.isNull())
            Attribute(Name, Value.toString());
    }
    void Flag(const QString &Name, const QVariant &Value) {
        // Written in every case: a null or an unknown letter comes out as F, not as a missing
        // attribute.
        W.writeAttribute(Name, Value.toString() == QLatin1String("T") ? QStringLiteral("T")
                                                                      : QStringLiteral("F"));
    }

    void WriteBatches() {
        QSqlQuery Q = Run(QStringLiteral("SELECT StatementBatchID, NumberOfStatements, "
                                         "BatchDescription, Printed, StatementType FROM StateBat "
                                         "WHERE StatementID = ? ORDER BY StatementBatchID"));
        while (Q.next()) {
            W.writeStartElement(QStringLiteral("Batch"));
            W.writeAttribute(QStringLiteral("BatchID"), QString::number(Q.value(0).toInt()));
            W.writeAttribute(QStringLiteral("Statements"), QString::number(Q.value(1).toInt()));
            Attribute(QStringLiteral("Description"), Q.value(2));
            Flag(QStringLiteral("Printed"), Q.value(3));
            Attribute(QStringLiteral("StatementType"), Q.value(4));
            W.writeEndElement();
        }
    }

    void WriteAddressAndAging(const QSqlQuery &Q) {
        W.writeStartElement(QStringLiteral("Address"));
        // The fields are read by name because the patient and employer queries have them at
        // different positions; both SELECT lists must keep these five names and the five aging
        // names below. A null aging amount reads as 0 and is written as 0.00.
        for (const char *Field : {"Street", "Street2", "City", "State", "Zipcode"})
            Attribute(QLatin1String(Field), Q.value(QLatin1String(Field)));
        W.writeEndElement();
        W.writeStartElement(QStringLiteral("Aging"));
        for (const char *Field :
             {"Aging030", "Aging3160", "Aging6190", "Aging91120", "Aging121Plus"})
            W.writeAttribute(QLatin1String(Field),
                             Money(Q.value(QLatin1String(Field)).toLongLong()));
        W.writeEndElement();
    }

    void WriteStatements() {
        QSqlQuery Q = Run(QStringLiteral(
            "SELECT ResponsiblePatientID, StatementCount, StatementBatchID, FirstName, MiddleName, "
            "LastName, PatientBalance, InsuranceBalance, LastPatientPaymentDate, PrintStatement, "
            "ExcludeReason, Street, Street2, City, State, Zipcode, Aging030, Aging3160, Aging6190, "
            "Aging91120, Aging121Plus FROM StatePat WHERE StatementID = ? ORDER BY StatementCount, "
            "ResponsiblePatientID"));
        while (Q.next()) {
            // Statements marked as excluded or not for printing are exported and counted too, with
            // Print and ExcludeReason telling them apart. Balances are added as whole
            // ten-thousandths, so the sums need no rounding.
            ++FTotals.Statements;
            FTotals.PatientBalance += Q.value(6).toLongLong();
            FTotals.InsuranceBalance += Q.value(7).toLongLong();
            W.writeStartElement(QStringLiteral("Statement"));
            W.writeAttribute(QStringLiteral("ResponsiblePatientID"),
                             QString::number(Q.value(0).toInt()));
            Attribute(QStringLiteral("Count"), Q.value(1));
            Attribute(QStringLiteral("BatchID"), Q.value(2));
            Attribute(QStringLiteral("FirstName"), Q.value(3));
            Attribute(QStringLiteral("MiddleName"), Q.value(4));
            Attribute(QStringLiteral("LastName"), Q.value(5));
            W.writeAttribute(QStringLiteral("PatientBalance"), Money(Q.value(6).toLongLong()));
            W.writeAttribute(QStringLiteral("InsuranceBalance"), Money(Q.value(7).toLongLong()));
            Attribute(QStringLiteral("LastPatientPaymentDate"), IsoDate(Q.value(8)));
            Flag(QStringLiteral("Print"), Q.value(9));
            Attribute(QStringLiteral("ExcludeReason"), Q.value(10));
            WriteAddressAndAging(Q);
            WriteLines(QStringLiteral("ResponsiblePatientID"), Q.value(0));
            W.writeEndElement();
        }
    }

    void WriteEmployers() {
        QSqlQuery Q = Run(QStringLiteral(
            "SELECT EmployerID, EmployerName, StatementCount, StatementBatchID, EmployerBalance, "
            "PrintStatement, ExcludeReason, Street, Street2, City, State, Zipcode, Aging030, "
            "Aging3160, Aging6190, Aging91120, Aging121Plus FROM StateEmp WHERE StatementID = ? "
            "ORDER BY StatementCount, EmployerID"));
        while (Q.next()) {
            ++FTotals.Statements;
            FTotals.EmployerBalance += Q.value(4).toLongLong();
            W.writeStartElement(QStringLiteral("Employer"));
            // An employer's ID is handled as text, unlike the integer patient ID, and goes to
            // WriteLines in the same form.
            W.writeAttribute(QStringLiteral("EmployerID"), Q.value(0).toString());
            Attribute(QStringLiteral("Name"), Q.value(1));
            Attribute(QStringLiteral("Count"), Q.value(2));
            Attribute(QStringLiteral("BatchID"), Q.value(3));
            W.writeAttribute(QStringLiteral("EmployerBalance"), Money(Q.value(4).toLongLong()));
            Flag(QStringLiteral("Print"), Q.value(5));
            Attribute(QStringLiteral("ExcludeReason"), Q.value(6));
            WriteAddressAndAging(Q);
            WriteLines(QStringLiteral("ID"), Q.value(0).toString());
            W.writeEndElement();
        }
    }

    // The lines of one statement (by responsible patient) or employer (by ID), in print order.
    void WriteLines(const QString &ByColumn, const QVariant &Key) {
        // A placeholder can stand for a value but not for a column name, so ByColumn is put into
        // the text; both callers pass a fixed name, and Key is bound. TransactionType sorts
        // downwards, so with equal OrderID and date a V line comes before a P line.
        QSqlQuery Q = Run(
            QStringLiteral("SELECT StatementDetailID, OrderID, TransactionDate, TransactionType, "
                           "TransactionID, LinkedTransactionID, PatientID, PatientName, "
                           "DoctorName, TransactionDescription, TransactionAmount, "
                           "TransactionPrivate, SocialSecurity, DetailID FROM StateDet WHERE "
                           "StatementID = ? AND %1 = ? ORDER BY OrderID, TransactionDate, "
                           "TransactionType DESC, StatementDetailID")
                .arg(ByColumn),
            {Key});
        while (Q.next()) {
            ++FTotals.Lines;
            FTotals.LineAmount += Q.value(10).toLongLong();
            W.writeStartElement(QStringLiteral("Line"));
            const QString Type = Q.value(3).toString();
            W.writeAttribute(QStringLiteral("DetailID"), QString::number(Q.value(0).toInt()));
            Attribute(QStringLiteral("OrderID"), Q.value(1));
            Attribute(QStringLiteral("Date"), IsoDate(Q.value(2)));
            Attribute(QStringLiteral("Type"), Type);
            Attribute(QStringLiteral("TransactionID"), Q.value(4));
            Attribute(QStringLiteral("LinkedTransactionID"), Q.value(5));
            Attribute(QStringLiteral("PatientID"), Q.value(6));
            Attribute(QStringLiteral("PatientName"), Q.value(7));
            Attribute(QStringLiteral("Doctor"), Q.value(8));
            Attribute(QStringLiteral("Description"), Q.value(9));
            W.writeAttribute(QStringLiteral("Amount"), Money(Q.value(10).toLongLong()));
            // Tested first because Flag would turn a null into F; this way a line without a value
            // has no Private attribute.
            if (!Q.value(11).isNull())
                Flag(QStringLiteral("Private"), Q.value(11));
            Attribute(QStringLiteral("SocialSecurityLastFour"), Q.value(12));
            // The type chooses the children and the key they are found by: a V line passes its
            // DetailID as the visit's number, a P line its TransactionID. Other types get no
            // children.
            if (Type == QLatin1String("V"))
                WriteVisitDetails(Q.value(13));
            else if (Type == QLatin1String("P"))
                WriteRemarks(Q.value(4));
            W.writeEndElement();
        }
    }

    void WriteVisitDetails(const QVariant &VisitID) {
        // A null VisitID finds nothing, as a comparison with null is not true in SQL, so the line
        // then gets no children. The diagnoses are all written before the first procedure.
        QSqlQuery D = Run(QStringLiteral("SELECT DiagnosisCode, DiagnosisCodeName, OrderID FROM "
                                         "StateDia WHERE StatementID = ? AND VisitID = ? ORDER BY "
                                         "OrderID"),
                          {VisitID});
        while (D.next()) {
            W.writeStartElement(QStringLiteral("Diagnosis"));
            Attribute(QStringLiteral("Code"), D.value(0));
            Attribute(QStringLiteral("Name"), D.value(1));
            W.writeAttribute(QStringLiteral("OrderID"), QString::number(D.value(2).toInt()));
            W.writeEndElement();
        }
        QSqlQuery P = Run(QStringLiteral("SELECT TreatmentID, ProcedureCode, ProcedureCodeName, "
                                         "Diagnosis, Quantity, Price, Total FROM StatePrc WHERE "
                                         "StatementID = ? AND VisitID = ? ORDER BY TreatmentID"),
                          {VisitID});
        while (P.next()) {
            W.writeStartElement(QStringLiteral("Procedure"));
            W.writeAttribute(QStringLiteral("TreatmentID"), QString::number(P.value(0).toInt()));
            Attribute(QStringLiteral("Code"), P.value(1));
            Attribute(QStringLiteral("Name"), P.value(2));
            Attribute(QStringLiteral("Diagnosis"), P.value(3));
            // A missing quantity is left out, while a missing price or total is written as 0.00.
            if (!P.value(4).isNull())
                W.writeAttribute(QStringLiteral("Quantity"),
                                 QString::number(P.value(4).toDouble()));
            W.writeAttribute(QStringLiteral("Price"), Money(P.value(5).toLongLong()));
            W.writeAttribute(QStringLiteral("Total"), Money(P.value(6).toLongLong()));
            W.writeEndElement();
        }
    }

    void WriteRemarks(const QVariant &TransactionID) {
        QSqlQuery R = Run(QStringLiteral("SELECT InsReasonName FROM StateInR WHERE StatementID = "
                                         "? AND TransactionID = ? ORDER BY InsReasonID"),
                          {TransactionID});
        // A reason without a name still gives an empty Remark, so there are as many elements as
        // rows.
        while (R.next())
            W.writeTextElement(QStringLiteral("Remark"), R.value(0).toString());
    }

    const QSqlDatabase &FDb;
    QXmlStreamWriter &W;
    qint32 FID = 0;
    struct {
        int Statements = 0;
        int Lines = 0;
        qint64 LineAmount = 0;
        qint64 PatientBalance = 0;
        qint64 InsuranceBalance = 0;
        qint64 EmployerBalance = 0;
    } FTotals;
};

} // namespace

QList<qint32> StatementDataDump::ParseStatementIDs(const QString &StatementIDs) {
    QList<qint32> Result;
    // A run of commas and white space counts as one separator, and empty parts are skipped: "12,
    // 7,,12" gives 12 and 7. A semicolon does not separate, so "1;2" is one part and is refused.
    static const QRegularExpression Separator(QStringLiteral("[,\\s]+"));
    for (const QString &Part : StatementIDs.split(Separator, Qt::SkipEmptyParts)) {
        bool Ok = false;
        const qint32 ID = Part.toInt(&Ok);
        // toInt fails on text and on a number beyond 32 bits, such as 3000000000; zero and
        // negative numbers parse and are refused by the second test.
        if (!Ok || ID <= 0)
            throw EROException(
                QStringLiteral("\"%1\" is not a statement set number.").arg(Part.left(20)));
        // A repeated number is dropped, so that no set is exported twice; the order of first
        // mention is kept and becomes the order in the document.
        if (!Result.contains(ID))
            Result << ID;
    }
    if (Result.isEmpty())
        throw EROException(QStringLiteral("No statement set was given to export."));
    return Result;
}

QByteArray StatementDataDump::Write(const QSqlDatabase &db, const QList<qint32> &StatementIDs) {
    QByteArray Xml;
    QXmlStreamWriter W(&Xml);
    W.setAutoFormatting(true);
    W.writeStartDocument();
    // Has to come before the root is started: the declaration then lands on the root, which needs
    // no generated prefix, and the elements below inherit the namespace.
    W.writeDefaultNamespace(Namespace);
    W.writeStartElement(Namespace, QStringLiteral("StatementExport"));
    W.writeAttribute(QStringLiteral("Version"), QStringLiteral("1"));
    W.writeAttribute(QStringLiteral("Exported"),
                     QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    {
        // One snapshot of every set: the rows do not change between the tables' reads.
        TLocalTransaction Snapshot(db);
        // The transaction ends with this block and has no Commit, because it covers reads alone.
        TSetWriter Sets(db, W);
        for (const qint32 ID : StatementIDs)
            Sets.Write(ID);
    }
    W.writeEndElement();
    W.writeEndDocument();
    return Xml;
}
