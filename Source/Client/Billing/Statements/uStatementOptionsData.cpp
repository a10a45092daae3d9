/*
 * Builds one statement set, for patients or for employers, in working tables whose rows carry the
 * set's number, FStatementID. A Prepare call keeps a pointer to the caller's parameters and hands
 * its generator to Run, which executes it under the status dialog and removes the set again when
 * the run fails or is cancelled. The generator selects the accounts, gathers their charges and
 * linked transactions, and then writes detail lines, procedures and batches. Each stage applies
 * its rows before the next one queries them, so the stages can't be reordered. Caches of doctor
 * names, descriptions and payments are shared between the stages of a run.
 */
#include "uStatementOptionsData.h"

#include "uAccountingAging.h"
#include "uAccountingConsts.h"

#include "KVSvrBilling_Intf.h"
#include "uLegacyData.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTSharedResourceStrings.h"

#include "KelStatus.h"

#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>

#include <set>

KV_DEFINE_CLASS(TdatStatementOptionsData, TComponent)

namespace {

// The context string is part of the lookup key, so a text translated under another context is not
// found. Qt then returns the English source text unchanged.
QString StatementDataText(const char *Text) {
    return QCoreApplication::translate("uStatementOptionsData", Text);
}

// Used by BuildBatches when the caller asks for fewer than 1 statement per batch.
constexpr int DefaultNumberPerBatch = 150;

// The statement service on the session's channel, for the removal of a failed run's set.
class TStatementSvcClient : public TZOLTROSvcClientDataModule {
public:
    TInterfacePtr<IStatementSvc> StatementSvc() const { return Svc<IStatementSvc>(); }
};

using TValues = std::vector<std::pair<QString, Variant>>;

// A query with its parameters bound, opened.
std::unique_ptr<TZOLTAbstractQuery> OpenQuery(const QString &Sql, const TValues &Params = {}) {
    // The caller owns the returned query and reads it forward until Eof. It runs against what is
    // stored now, so rows still waiting in a TStatementTableBuffer are not seen until that
    // buffer's Apply.
    auto Query = std::make_unique<TZOLTAbstractQuery>();
    Query->SQL()->SetText(Sql);
    // Names are given without the colon of the SQL marker. One entry serves a marker that occurs
    // more than once, as :StatementID does in the payments query of BuildStatementDetails.
    for (const auto &[Name, Value] : Params)
        Query->ParamByName(Name)->SetValue(Value);
    Query->Open();
    return Query;
}

void ExecQuery(const QString &Sql, const TValues &Params) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(Sql);
    for (const auto &[Name, Value] : Params)
        Query.ParamByName(Name)->SetValue(Value);
    Query.ExecSQL();
}

// The statements of one call sent in one batch: all stored, or none.
void InOneApply(const std::function<void()> &Statements) {
    // The queries run by Statements are not handed this client. They belong to the transaction
    // because it is opened on the shared LegacyDataSvcClient before they run and committed after
    // the last of them.
    TLegacyDataSvcClient &Client = LegacyDataSvcClient();
    Client.StartTransaction();
    try {
        Statements();
        Client.Commit();
    } catch (...) {
        // The exception may come from Commit itself, so the transaction is rolled back only if it
        // is still open.
        if (Client.InTransaction())
            Client.Rollback();
        // Rethrowing with a bare throw keeps the exception's type, which Run needs to tell a
        // silent EAbort from an error that has a message.
        throw;
    }
}

// Width counts UTF-16 units. Shorter text comes back whole and longer text loses its end without
// notice, so the widths at the calls decide how much of a name or address reaches a working table.
QString Cut(const QString &Text, int Width) {
    return Text.left(Width);
}

// "Last, First Middle", empty parts left out with their separators.
QString LastNameFirst(const QString &First, const QString &Middle, const QString &Last) {
    // The outer trim removes the blank left over when the first or middle name is missing. "Ann",
    // "", "Lee" gives "Lee, Ann"; without a last name the result is "Ann", and without given names
    // it is "Lee".
    QString Given = (First.trimmed() + u' ' + Middle.trimmed()).trimmed();
    if (Last.trimmed().isEmpty())
        return Given;
    return Given.isEmpty() ? Last.trimmed() : Last.trimmed() + QStringLiteral(", ") + Given;
}

// "Prefix First Middle Last, Suffix".
QString PrettyName(const QString &Prefix, const QString &First, const QString &Middle,
                   const QString &Last, const QString &Suffix) {
    // Blank parts are dropped before joining, so no double spaces appear: "Dr.", "Ann", "", "Lee",
    // "MD" becomes "Dr. Ann Lee, MD".
    QStringList Parts;
    for (const QString &Part : {Prefix, First, Middle, Last})
        if (!Part.trimmed().isEmpty())
            Parts << Part.trimmed();
    QString Name = Parts.join(u' ');
    if (!Suffix.trimmed().isEmpty())
        Name += QStringLiteral(", ") + Suffix.trimmed();
    return Name;
}

} // namespace

// The rows of one working table waiting for their apply.
class TStatementTableBuffer {
public:
    TStatementTableBuffer(QString Table, QStringList Columns)
        : FTable(std::move(Table))
        , FColumns(std::move(Columns)) {}

    // The values must come in the order and number of the buffer's Columns, because Apply pairs
    // them by index. Nothing is sent to the server here.
    void Add(std::vector<Variant> Row) { FRows.push_back(std::move(Row)); }
    int Count() const { return int(FRows.size()); }

    // One apply: the rows in one batch, then the buffer is empty.
    void Apply() {
        // An empty buffer returns before any transaction is opened, so callers can apply without
        // checking whether their query found rows.
        if (FRows.empty())
            return;
        // Each column name doubles as its parameter name. Columns A and B give "INSERT INTO T (A,
        // B) VALUES (:A, :B)".
        QStringList Params;
        for (const QString &Column : FColumns)
            Params << u':' + Column;
        const QString Sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(FTable, FColumns.join(QStringLiteral(", ")),
                                     Params.join(QStringLiteral(", ")));
        // A very large table goes in parts, each one call within the server's message limit; a
        // failed run removes its whole set anyway.
        for (std::size_t First = 0; First < FRows.size(); First += RowsPerCall)
            InOneApply([&] {
                // The last part is shorter: 12000 rows go as 0 to 4999, 5000 to 9999 and 10000 to
                // 11999. Each part is a transaction of its own, so a failure in the third leaves
                // the first two stored until Run removes the set.
                const std::size_t Last = std::min(FRows.size(), First + RowsPerCall);
                for (std::size_t R = First; R < Last; ++R) {
                    TZOLTAbstractQuery Query;
                    Query.SQL()->SetText(Sql);
                    for (int i = 0; i < FColumns.size(); ++i)
                        Query.ParamByName(FColumns[i])->SetValue(FRows[R][std::size_t(i)]);
                    Query.ExecSQL();
                }
            });
        // Clearing lets the same buffer be filled again. GeneratePatientStatements relies on this
        // when it applies StatePa1 for the selected patients and later for their family members;
        // rows left here would be inserted twice.
        FRows.clear();
    }

private:
    static constexpr std::size_t RowsPerCall = 5000;
    QString FTable;
    QStringList FColumns;
    std::vector<std::vector<Variant>> FRows;
};

namespace {

// Shared by StateTr1 and StateTr2. The order must stay the same as in TTransRow::Values, since the
// buffer matches values to columns by position; a column added here needs its value added there at
// the same place.
const QStringList TransColumns = {QStringLiteral("StatementID"),
                                  QStringLiteral("TransactionID"),
                                  QStringLiteral("ResponsiblePatientID"),
                                  QStringLiteral("PatientID"),
                                  QStringLiteral("LinkedTransactionID"),
                                  QStringLiteral("OrderID"),
                                  QStringLiteral("TransactionDate"),
                                  QStringLiteral("TransactionType"),
                                  QStringLiteral("DoctorID"),
                                  QStringLiteral("DoctorName"),
                                  QStringLiteral("DetailID"),
                                  QStringLiteral("PatientName"),
                                  QStringLiteral("TransactionAmount"),
                                  QStringLiteral("ID"),
                                  QStringLiteral("SocialSecurity")};

// One working transaction row, as StateTr1, StateTr2 and the first columns of StateDet hold it.
struct TTransRow {
    int TransactionID = 0;
    int ResponsiblePatientID = 0;
    int PatientID = 0;
    // In StateTr2 this is set to the line's own TransactionID. In the StateTr1 rows of
    // GatherLinkedTransactions it is the number of the charge the line belongs to, so a charge and
    // its linked lines share one value in StateDet.
    int LinkedTransactionID = 0;
    // Sort position within the set. Charges count up from 1, a linked transaction takes the number
    // of its charge, and an unapplied payment has -1 so that it sorts ahead of the charges.
    int OrderID = 0;
    TDateTime TransactionDate;
    QString TransactionType;
    int DoctorID = 0;
    QString DoctorName;
    // A key whose table depends on TransactionType: a visit for V, a payment for P, an adjustment
    // for A, a miscellaneous charge for B and a write-off for W. It has no meaning without the
    // type.
    int DetailID = 0;
    QString PatientName;
    Currency TransactionAmount;
    // Holds the EmployerID on the lines of an employer set and stays empty on those of a patient
    // set.
    QString ID;
    QString SocialSecurity;

    std::vector<Variant> Values(int StatementID) const {
        return {StatementID, TransactionID,   ResponsiblePatientID, PatientID, LinkedTransactionID,
                OrderID,     TransactionDate, TransactionType,      DoctorID,  DoctorName,
                DetailID,    PatientName,     TransactionAmount,    ID,        SocialSecurity};
    }
};

// Reads what the transaction queries have in common. The names, OrderID, ID and SocialSecurity are
// left at their defaults, since their source differs from query to query; each caller fills in
// those it needs.
TTransRow ReadTransRow(TZOLTAbstractQuery &Q) {
    TTransRow R;
    R.TransactionID = Q.FieldByName(QStringLiteral("TransactionID"))->AsInteger();
    R.TransactionDate = Q.FieldByName(QStringLiteral("TransactionDate"))->AsDateTime();
    R.TransactionType = Q.FieldByName(QStringLiteral("TransactionType"))->AsString();
    R.TransactionAmount = Q.FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency();
    R.LinkedTransactionID = Q.FieldByName(QStringLiteral("LinkedTransactionID"))->AsInteger();
    R.DetailID = Q.FieldByName(QStringLiteral("DetailID"))->AsInteger();
    // FindField is used from here on because not every query selects these columns, and
    // FieldByName would raise an error for an absent one. GatherLinkedTransactions selects no
    // DoctorID, and the employer query no ResponsiblePatientID; the member then stays 0.
    if (TField *F = Q.FindField(QStringLiteral("DoctorID")))
        R.DoctorID = F->AsInteger();
    if (TField *F = Q.FindField(QStringLiteral("PatientID")))
        R.PatientID = F->AsInteger();
    if (TField *F = Q.FindField(QStringLiteral("ResponsiblePatientID")))
        R.ResponsiblePatientID = F->AsInteger();
    return R;
}

} // namespace

TdatStatementOptionsData::TdatStatementOptionsData(TComponent *AOwner)
    : TComponent(AOwner) {
    SetName(QStringLiteral("datStatementOptionsData"));
    // Created with this component as owner, which frees it, so the destructor has nothing to do
    // for it.
    stsStatement = new TKelStatus(this);
    stsStatement->SetName(QStringLiteral("stsStatement"));
    stsStatement->SetFormCaption(StatementDataText("Generating Statement Information"));
    stsStatement->SetStatusMessage(StatementDataText("Please wait..."));
    stsStatement->SetGaugeVisible(true);
    stsStatement->SetAbortButton(true);
    stsStatement->SetConfirmAbort(true);
    stsStatement->SetWaitWhenFinished(false);
    stsStatement->SetDialogBorderStyle(TDialogBorder::dbDialog);
    TStringList Stages;
    for (const char *Stage :
         {"Selecting patients that match criteria...", "Gathering charges...",
          "Retrieving associated transactions...", "Grouping and sorting transactions...",
          "Retrieving procedure, diagnosis, and other data...", "Calculating aging..."})
        Stages.Add(StatementDataText(Stage));
    stsStatement->SetStages(Stages);
}

TdatStatementOptionsData::~TdatStatementOptionsData() = default;

// The callback is optional. The names passed in are fixed texts that are not translated, unlike
// those shown in the dialog, so a listener can compare them in any language.
void TdatStatementOptionsData::Step(const QString &Name) {
    if (OnStep)
        OnStep(Name);
}

// Moves the dialog on and starts its gauge again at 0. With an empty Status the message of the
// stage before stays on show.
void TdatStatementOptionsData::NextStage(const QString &Status) {
    stsStatement->SetCurrentStage(++FStage);
    stsStatement->SetProgress(0);
    if (!Status.isEmpty())
        stsStatement->SetStatusMessage(Status);
}

bool TdatStatementOptionsData::Yield(int Position, int Count, int From, int To) {
    // Refreshing on each row would slow the loops, so it happens at every 50th position and at the
    // last. For Count 120 those are positions 0, 50, 100 and 119. A Count of 0 changes nothing,
    // which also avoids the division by zero below.
    if (Count > 0 && (Position % 50 == 0 || Position + 1 == Count)) {
        // Maps the position into the share of the gauge this loop was given. With From 50, To 100,
        // Count 120 and Position 50 it is 50 + 51 * 50 / 120 = 71. The 64-bit product keeps large
        // row counts from overflowing.
        stsStatement->SetProgress(From + int(std::int64_t(Position + 1) * (To - From) / Count));
        // Without this the dialog would neither repaint nor receive the click on its abort button
        // while a loop runs.
        QCoreApplication::processEvents();
    }
    // True tells the caller to leave its loop. Rows read up to then may still be applied; the
    // later stages test Canceled themselves, and Run deletes the set in the end.
    return stsStatement->Canceled;
}

QString TdatStatementOptionsData::DoctorName(int DoctorID) {
    // One doctor usually appears on many lines, so each is queried once per run. Run empties the
    // cache, so a name changed between two runs is read anew.
    auto Found = FDoctorNames.find(DoctorID);
    if (Found != FDoctorNames.end())
        return Found->second;
    QString Name;
    auto Q = OpenQuery(
        QStringLiteral("SELECT NAMEPREFIX, FirstName, MiddleName, LastName, NAMESUFFIX FROM "
                       "Doctors "
                       "WHERE DoctorID = :DoctorID"),
        {{QStringLiteral("DoctorID"), DoctorID}});
    if (!Q->Eof())
        Name = PrettyName(Q->FieldByName(QStringLiteral("NAMEPREFIX"))->AsString(),
                          Q->FieldByName(QStringLiteral("FirstName"))->AsString(),
                          Q->FieldByName(QStringLiteral("MiddleName"))->AsString(),
                          Q->FieldByName(QStringLiteral("LastName"))->AsString(),
                          Q->FieldByName(QStringLiteral("NAMESUFFIX"))->AsString());
    // The name is kept even when no doctor was found, so an unknown number is not queried again
    // for each line.
    FDoctorNames.emplace(DoctorID, Name);
    return Name;
}

int TdatStatementOptionsData::Run(const std::function<void()> &Generator) {
    // Everything a former run left behind is reset before the generator starts. The value -1 means
    // that no number has been drawn yet, and the clean-up below depends on it.
    FStatementID = -1;
    FStage = 0;
    FNothingMatched = false;
    FDoctorNames.clear();
    FDetails.clear();
    // Yield and the stages test this flag, so a cancel left over from the run before would make
    // them skip their work.
    stsStatement->Canceled = false;
    QString Error;
    bool Failed = false;
    // The dialog calls this handler once Execute has started it. Exceptions are caught inside and
    // kept in Failed and Error, so that the clean-up and the message come after the dialog has
    // finished.
    stsStatement->OnStartProcessing = [&] {
        try {
            Generator();
        } catch (const EAbort &) {
            // EAbort marks the run as failed but leaves Error empty, so no second message follows
            // one the generator has already shown.
            Failed = true;
        } catch (const Exception &E) {
            Failed = true;
            Error = E.Message();
        } catch (const std::exception &E) {
            Failed = true;
            Error = QString::fromUtf8(E.what());
        }
        // Ends the dialog after an error in the generator. When the user has cancelled, that has
        // already been requested.
        if (Failed && !stsStatement->Canceled)
            stsStatement->Abort();
    };
    // The result of Execute alone does not decide: a run counts as finished only if it was not
    // cancelled and, as tested below, the generator did not fail.
    const bool Finished = stsStatement->Execute() && !stsStatement->Canceled;
    const int Number = FStatementID;
    // The user has already been told that no patient matched, and no working row was written, so
    // there is nothing to delete or report.
    if (FNothingMatched)
        return -1;
    if (Finished && !Failed)
        return Number;
    // A failed or cancelled run leaves nothing of its set behind.
    if (Number > 0) {
        // Several parts of the set may already be committed, as each Apply has its own
        // transactions, so undoing the run takes a deletion by set number. It is skipped when the
        // run ended before a number was drawn.
        try {
            const TStatementSvcClient Client;
            Client.StatementSvc()->DeleteStatementData(Number);
        } catch (const Exception &E) {
            // The error that stopped the run is the one worth showing. A failing deletion is
            // reported only when there is no earlier message, for instance after a cancel.
            if (Error.isEmpty())
                Error = E.Message();
        }
    }
    // A cancelled run that was removed without trouble ends silently; the caller sees just the -1.
    if (!Error.isEmpty())
        AppMsgBox(sZOLTError(), sZOLTError(), Error, QString(), QString(),
                  TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 0, 0, false, nullptr);
    return -1;
}

int TdatStatementOptionsData::PreparePatientStatements(TStatementSelectParamsPatient &Params) {
    // The generator reaches the parameters through this member, which is valid only during the
    // call. TClear sets it back to null on every way out, exceptions included. Params is not const
    // because BuildBatches may replace its NumberPerBatch.
    FPatientParams = &Params;
    struct TClear {
        TStatementSelectParamsPatient *&P;
        ~TClear() { P = nullptr; }
    } Clear{FPatientParams};
    return Run([this] { GeneratePatientStatements(); });
}

int TdatStatementOptionsData::PrepareEmployerStatements(TStatementSelectParamsEmployer &Params) {
    // Same arrangement as for patients: the pointer lives as long as the call, and a corrected
    // NumberPerBatch is written back to the caller's object.
    FEmployerParams = &Params;
    struct TClear {
        TStatementSelectParamsEmployer *&P;
        ~TClear() { P = nullptr; }
    } Clear{FEmployerParams};
    return Run([this] { GenerateEmployerStatements(); });
}

void TdatStatementOptionsData::GeneratePatientStatements() {
    TStatementSelectParamsPatient &P = *FPatientParams;
    const bool Family = P.StatementPrintType == TStatementPrintType::sptFamily;
    // Each case below filters on this letter. Balance is joined by patient alone, so without the
    // filter a patient with balance rows of both kinds would be selected twice.
    const QString BalanceLetter = Family ? QStringLiteral("F") : QStringLiteral("P");
    // Drawn before anything is written, because every working row needs it. The StateInf row with
    // this number is inserted at the very end, and only for a group run.
    FStatementID = ZOLTGlobals()->NextAutonumberID(QStringLiteral("StateInformationID"),
                                                   QStringLiteral("StateInf"));
    const Variant Number(FStatementID);
    stsStatement->SetCurrentStage(FStage = 1);
    stsStatement->SetProgress(0);
    Step(QStringLiteral("Selecting patients"));

    // The inner join leaves out patients without a balance row. The address is joined with LEFT
    // JOIN so that patients lacking one are still selected; FoundAddressID is then null, and they
    // are marked as not to be printed further down.
    QStringList Sql{QStringLiteral(
        "SELECT Patients.PatientID, Patients.ResponsiblePatientID, Patients.LastName, "
        "Patients.FirstName, Patients.MiddleName, Patients.MailingAddressID, "
        "Patients.AutomaticallyBillPatient, Balance.Balance, Balance.BalanceIns, "
        "Balance.EmployerBalance, Balance.LASTPATIENTPAYMENTDATE, PatAddr.PatientAddressID AS "
        "FoundAddressID, PatAddr.Street, PatAddr.Street2, PatAddr.City, PatAddr.State, "
        "PatAddr.Zipcode FROM Patients "
        "INNER JOIN Balance ON Patients.PatientID = Balance.PatientID "
        "LEFT JOIN PatAddr ON PatAddr.PatientAddressID = Patients.MailingAddressID")};
    TValues Values{{QStringLiteral("BalanceType"), BalanceLetter}};
    switch (P.StatementType) {
    case TStatementType::stGroup: {
        // For family statements only patients with ResponsiblePatientID 0 are selected, one for
        // each family. The other members are added to StatePa1 later. Individual statements take
        // every patient with a matching balance.
        Sql << (Family ? QStringLiteral("WHERE Patients.ResponsiblePatientID = 0 AND "
                                        "Balance.BalanceType = :BalanceType")
                       : QStringLiteral("WHERE Balance.BalanceType = :BalanceType"));
        // The text "-1" stands for any patient class and adds no condition.
        if (P.PatientClassID != u"-1") {
            Sql << QStringLiteral("AND Patients.PatientClassID = :PatientClassID");
            Values.push_back({QStringLiteral("PatientClassID"), P.PatientClassID.toInt()});
        }
        // A negative number means any doctor. Zero is used as a filter like other numbers.
        if (P.DoctorID >= 0) {
            Sql << QStringLiteral("AND Patients.DoctorID = :DoctorID");
            Values.push_back({QStringLiteral("DoctorID"), P.DoctorID});
        }
        // The employer's share is taken off in both forms because it is billed on employer
        // statements. The text ends in a blank and lacks its comparison, which the criteria below
        // append, twice in the case of bcBoth.
        const QString Term =
            P.BalanceType == TBalanceType::btWithIns
                ? QStringLiteral("AND Balance.BalanceIns - Balance.EmployerBalance ")
                : QStringLiteral("AND Balance.Balance - Balance.EmployerBalance ");
        switch (P.BalanceCriteria) {
        case TBalanceCriteria::bcAll:
            // The comparison is strict, so a balance of exactly 0.01 is not selected, nor are zero
            // balances and credits.
            Sql << Term + QStringLiteral("> :AllBalance");
            Values.push_back(
                {QStringLiteral("AllBalance"), Currency::FromString(QStringLiteral("0.01"))});
            break;
        case TBalanceCriteria::bcMin:
            Sql << Term + QStringLiteral("> :MinBalance");
            Values.push_back({QStringLiteral("MinBalance"), P.MinBalance});
            break;
        case TBalanceCriteria::bcMax:
            Sql << Term + QStringLiteral("< :MaxBalance");
            Values.push_back({QStringLiteral("MaxBalance"), P.MaxBalance});
            break;
        case TBalanceCriteria::bcBoth:
            // Both limits are exclusive. With a minimum of 10 and a maximum of 50, balances of
            // exactly 10.00 and 50.00 are left out.
            Sql << Term + QStringLiteral("> :MinBalance") << Term + QStringLiteral("< :MaxBalance");
            Values.push_back({QStringLiteral("MinBalance"), P.MinBalance});
            Values.push_back({QStringLiteral("MaxBalance"), P.MaxBalance});
            break;
        }
        // The start letter '!' switches the whole name range off; EndLetter is then not looked at.
        if (P.StartLetter != u'!') {
            Sql << QStringLiteral("AND Patients.LastName >= :StartLetter");
            Values.push_back({QStringLiteral("StartLetter"), QString(P.StartLetter)});
            // The upper limit is the letter after EndLetter, compared with "less than", so that
            // all names beginning with EndLetter are kept. A to C becomes LastName >= 'A' and <
            // 'D', which includes "Cole"; <= 'C' would drop it. For Z no upper limit is needed.
            if (P.EndLetter != u'Z') {
                Sql << QStringLiteral("AND Patients.LastName < :AfterEndLetter");
                Values.push_back(
                    {QStringLiteral("AfterEndLetter"), QString(QChar(P.EndLetter.unicode() + 1))});
            }
        }
        break;
    }
    case TStatementType::stSingle:
        // The chosen patients are read from TmpSrch, so their rows must be stored there under this
        // TempSearchID before the run starts.
        Sql << QStringLiteral("WHERE Patients.PatientID IN (SELECT TempSearchDataID FROM TmpSrch "
                              "WHERE TempSearchID = :TempSearchID)")
            << QStringLiteral("AND (Balance.BalanceType = :BalanceType)");
        Values.push_back({QStringLiteral("TempSearchID"), P.TempSearchID});
        break;
    case TStatementType::stReceipt:
        Sql << QStringLiteral("WHERE Patients.PatientID = :ReceiptPatientID")
            << QStringLiteral("AND Balance.BalanceType = :BalanceType");
        // For a receipt TempSearchID holds the patient's number itself, not the key of a stored
        // search.
        Values.push_back({QStringLiteral("ReceiptPatientID"), P.TempSearchID.toInt()});
        break;
    }
    // This order is kept for the rest of the run: it sets StatementCount, and with it which
    // statements share a batch and the names in the batch's description.
    Sql << QStringLiteral("ORDER BY Patients.LastName, Patients.FirstName, Patients.MiddleName");

    struct TSelected {
        int PatientID;
        QString First, Middle, Last;
        // The mailing address, when the patient's is found.
        bool HasAddress;
        QString Street, Street2, City, State, Zip;
        bool AutoBill;
        Currency Balance, BalanceIns, EmployerBalance;
        TDateTime LastPayment;
        bool HasLastPayment;
    };
    std::vector<TSelected> Selected;
    {
        // The rows are copied into memory and the query is released at the end of the block,
        // before the working tables are written.
        auto Q = OpenQuery(Sql.join(u'\n'), Values);
        for (; !Q->Eof(); Q->Next()) {
            TField *Last = Q->FieldByName(QStringLiteral("LASTPATIENTPAYMENTDATE"));
            // The values are matched to the members of TSelected by position, so both lists must
            // change together. Only an "F" turns automatic billing off; an empty value counts as
            // on.
            Selected.push_back(
                {Q->FieldByName(QStringLiteral("PatientID"))->AsInteger(),
                 Q->FieldByName(QStringLiteral("FirstName"))->AsString(),
                 Q->FieldByName(QStringLiteral("MiddleName"))->AsString(),
                 Q->FieldByName(QStringLiteral("LastName"))->AsString(),
                 !Q->FieldByName(QStringLiteral("FoundAddressID"))->IsNull(),
                 Cut(Q->FieldByName(QStringLiteral("Street"))->AsString(), 40),
                 Cut(Q->FieldByName(QStringLiteral("Street2"))->AsString(), 25),
                 Cut(Q->FieldByName(QStringLiteral("City"))->AsString(), 25),
                 Cut(Q->FieldByName(QStringLiteral("State"))->AsString(), 2),
                 Cut(Q->FieldByName(QStringLiteral("Zipcode"))->AsString(), 9),
                 Q->FieldByName(QStringLiteral("AutomaticallyBillPatient"))->AsString() != u"F",
                 Q->FieldByName(QStringLiteral("Balance"))->AsCurrency(),
                 Q->FieldByName(QStringLiteral("BalanceIns"))->AsCurrency(),
                 Q->FieldByName(QStringLiteral("EmployerBalance"))->AsCurrency(),
                 Last->IsNull() ? TDateTime() : Last->AsDateTime(), !Last->IsNull()});
        }
    }
    if (Selected.empty()) {
        // Lets Run tell this ending from a failure, so that it neither deletes nor reports
        // anything.
        FNothingMatched = true;
        AppMsgBox(sZOLTProblem(), sZOLTProblem(),
                  StatementDataText("There are no patients that match the current statement "
                                    "criteria."),
                  QString(), QString(), TZOLTMessageBoxKind::fkWarning,
                  TZOLTMessageBoxButtons::fbOk, 0, 0, false, nullptr);
        FStatementID = -1;
        // Leaves the generator at once, past all later stages. Run treats EAbort as a failure
        // without a message, which fits since the user has just seen one.
        throw EAbort(QString());
    }

    NextStage(StatementDataText("Retrieving families that match criteria..."));
    Step(QStringLiteral("Statements"));
    // One row per statement, with its address, balances and print flag.
    TStatementTableBuffer StatePat(
        QStringLiteral("StatePat"),
        {QStringLiteral("StatementID"), QStringLiteral("ResponsiblePatientID"),
         QStringLiteral("StatementCount"), QStringLiteral("Street"), QStringLiteral("Street2"),
         QStringLiteral("City"), QStringLiteral("State"), QStringLiteral("Zipcode"),
         QStringLiteral("PatientBalance"), QStringLiteral("InsuranceBalance"),
         QStringLiteral("FirstName"), QStringLiteral("MiddleName"), QStringLiteral("LastName"),
         QStringLiteral("PrintStatement"), QStringLiteral("ExcludeReason"),
         QStringLiteral("LastPatientPaymentDate")});
    // StatePa1 lists the patients whose transactions are gathered, each with the responsible
    // patient whose statement they go on. One statement can therefore have several rows here.
    const QStringList Pa1Columns{
        QStringLiteral("StatementID"), QStringLiteral("ResponsiblePatientID"),
        QStringLiteral("PatientID"),   QStringLiteral("FirstName"),
        QStringLiteral("MiddleName"),  QStringLiteral("LastName")};
    TStatementTableBuffer StatePa1(QStringLiteral("StatePa1"), Pa1Columns);
    for (int i = 0; i < int(Selected.size()); ++i) {
        if (Yield(i, int(Selected.size()), 0, 50))
            break;
        const TSelected &S = Selected[std::size_t(i)];
        // A patient who can't be billed still gets a row, with PrintStatement "F" and a reason.
        // The address is checked last, so when both reasons apply the missing address is the one
        // stored.
        QString Print = QStringLiteral("T"), Reason;
        if (!S.AutoBill) {
            Print = QStringLiteral("F");
            Reason = StatementDataText("Not set to bill automatically");
        }
        if (!S.HasAddress) {
            Print = QStringLiteral("F");
            Reason = StatementDataText("Has no mailing address");
        }
        // BalanceIns is the balance without the insurance's part, so the difference from Balance
        // is what the insurance owes. With Balance 100, BalanceIns 30 and EmployerBalance 10,
        // PatientBalance is 20 and InsuranceBalance is 70. The number i + 1 becomes
        // StatementCount, counted from 1 in name order.
        StatePat.Add({Number, S.PatientID, i + 1, S.Street, S.Street2, S.City, S.State, S.Zip,
                      S.BalanceIns - S.EmployerBalance, S.Balance - S.BalanceIns, Cut(S.First, 30),
                      Cut(S.Middle, 30), Cut(S.Last, 30), Print, Reason,
                      S.HasLastPayment ? Variant(S.LastPayment) : Variant(Null)});
        // The selected patient is entered as his own responsible patient. On family statements his
        // record in Patients has 0 there in a group run, so the family query below would not bring
        // him in.
        StatePa1.Add({Number, S.PatientID, S.PatientID, Cut(S.First, 30), Cut(S.Middle, 30),
                      Cut(S.Last, 30)});
    }
    // Must be stored before the next query, which joins StatePat on the server to find the family
    // members.
    StatePat.Apply();
    StatePa1.Apply();

    if (Family && !stsStatement->Canceled) {
        stsStatement->SetStatusMessage(
            StatementDataText("Retrieving family members of selected families..."));
        // Finds the patients whose ResponsiblePatientID is one of the statements just stored. They
        // are added whatever their own balance is, since the selection criteria were applied to
        // the responsible patient only.
        auto Q = OpenQuery(
            QStringLiteral("SELECT Patients.PatientID, Patients.ResponsiblePatientID, "
                           "Patients.LastName, Patients.FirstName, Patients.MiddleName, "
                           "Patients.AutomaticallyBillPatient FROM StatePat INNER JOIN Patients ON "
                           "StatePat.ResponsiblePatientID = Patients.ResponsiblePatientID WHERE "
                           "StatePat.StatementID = :StatementID"),
            {{QStringLiteral("StatementID"), Number}});
        const int Count = Q->RecordCount();
        for (int i = 0; !Q->Eof(); Q->Next(), ++i) {
            if (Yield(i, Count, 50, 100))
                break;
            StatePa1.Add({Number,
                          Q->FieldByName(QStringLiteral("ResponsiblePatientID"))->AsInteger(),
                          Q->FieldByName(QStringLiteral("PatientID"))->AsInteger(),
                          Cut(Q->FieldByName(QStringLiteral("FirstName"))->AsString(), 30),
                          Cut(Q->FieldByName(QStringLiteral("MiddleName"))->AsString(), 30),
                          Cut(Q->FieldByName(QStringLiteral("LastName"))->AsString(), 30)});
        }
        StatePa1.Apply();
    }

    const bool Receipt = P.StatementType == TStatementType::stReceipt;
    // Shared by the receipt and period queries. PostStatus is fixed to "P" in them, so
    // transactions with another status stay off the statement.
    const TValues DateParams{{QStringLiteral("StatementID"), Number},
                             {QStringLiteral("StartDate"), P.StartDate},
                             {QStringLiteral("PostStatus"), QStringLiteral("P")}};
    // Usable only for queries that select StatePa1.*, because the patient's name is taken from
    // there.
    const auto ReadPa1Trans = [&](TZOLTAbstractQuery &Q) {
        TTransRow R = ReadTransRow(Q);
        R.PatientName = Cut(LastNameFirst(Q.FieldByName(QStringLiteral("FirstName"))->AsString(),
                                          Q.FieldByName(QStringLiteral("MiddleName"))->AsString(),
                                          Q.FieldByName(QStringLiteral("LastName"))->AsString()),
                            50);
        R.DoctorName = Cut(DoctorName(R.DoctorID), 50);
        return R;
    };
    // Step 6: the candidate charges (for a receipt, the payments of its day).
    if (!Receipt)
        NextStage(StatementDataText("Retrieving all visits before start date..."));
    Step(QStringLiteral("Charges"));
    // StateTr1 is a scratch table used twice: here for the candidate charges, and after being
    // cleared for the transactions linked to the final charges. StateTr2 collects the charges and
    // unapplied payments that the statement will show.
    TStatementTableBuffer StateTr1(QStringLiteral("StateTr1"), TransColumns);
    TStatementTableBuffer StateTr2(QStringLiteral("StateTr2"), TransColumns);
    if (!stsStatement->Canceled) {
        // A receipt starts from the payments made on StartDate, which lead to the charges they
        // paid. A normal statement starts from all visits and miscellaneous charges before
        // StartDate, since an old charge belongs on it as long as something is owed.
        auto Q = Receipt
                     ? OpenQuery(QStringLiteral(
                                     "SELECT StatePa1.*, Trans.TransactionID, "
                                     "Trans.TransactionDate, Trans.TransactionAmount, "
                                     "Trans.DoctorID, Trans.LinkedTransactionID, Trans.DetailID, "
                                     "Trans.TransactionType FROM StatePa1 INNER JOIN Trans ON "
                                     "Trans.PatientID = StatePa1.PatientID WHERE "
                                     "Trans.TransactionType = 'P' AND Trans.TransactionDate = "
                                     ":StartDate AND Trans.PostStatus = :PostStatus AND "
                                     "StatePa1.StatementID = :StatementID ORDER BY "
                                     "Trans.TransactionDate"),
                                 DateParams)
                     : OpenQuery(QStringLiteral(
                                     "SELECT StatePa1.*, Trans.TransactionID, "
                                     "Trans.TransactionDate, Trans.TransactionAmount, "
                                     "Trans.DoctorID, Trans.LinkedTransactionID, Trans.DetailID, "
                                     "Trans.TransactionType FROM StatePa1 INNER JOIN Trans ON "
                                     "Trans.PatientID = StatePa1.PatientID WHERE "
                                     "(Trans.TransactionType = 'V' OR Trans.TransactionType = "
                                     "'B') AND Trans.TransactionDate < :StartDate AND "
                                     "Trans.PostStatus = :PostStatus AND StatePa1.StatementID = "
                                     ":StatementID ORDER BY Trans.TransactionDate"),
                                 DateParams);
        const int Count = Q->RecordCount();
        for (int i = 0; !Q->Eof(); Q->Next(), ++i) {
            if (Yield(i, Count, 0, 33))
                break;
            // For a receipt the payment keeps its link, because the next step joins on it to find
            // the charge paid. A charge is linked to itself instead.
            TTransRow R = ReadPa1Trans(*Q);
            if (!Receipt)
                R.LinkedTransactionID = R.TransactionID;
            StateTr1.Add(R.Values(FStatementID));
        }
        StateTr1.Apply();
    }

    // Step 7: what of them is still owed (a receipt: the charges its payments paid).
    stsStatement->SetStatusMessage(StatementDataText("Removing paid visits..."));
    // Runs on through the next two steps, so the older charges found first get lower numbers than
    // those of the period and are listed before them.
    int OrderID = 0;
    if (!stsStatement->Canceled) {
        // For a receipt, GROUP BY keeps a charge settled by two payments of the day from appearing
        // twice, and charges dated that same day are left to the next step. Otherwise TranPaid
        // decides: the patient or insurance must still owe something and the employer nothing.
        auto Q = Receipt
                     ? OpenQuery(QStringLiteral(
                                     "SELECT StateTr1.PatientID, StateTr1.ResponsiblePatientID, "
                                     "StateTr1.PatientName, Trans.TransactionID, Trans.DoctorID, "
                                     "Trans.TransactionType, Trans.TransactionDate, "
                                     "Trans.LinkedTransactionID, Trans.TransactionAmount, "
                                     "Trans.DetailID FROM StateTr1 INNER JOIN Trans ON "
                                     "Trans.TransactionID = StateTr1.LinkedTransactionID WHERE "
                                     "Trans.TransactionDate <> :StartDate AND Trans.PostStatus = "
                                     ":PostStatus AND StateTr1.StatementID = :StatementID GROUP BY "
                                     "StateTr1.PatientID, StateTr1.ResponsiblePatientID, "
                                     "StateTr1.PatientName, Trans.TransactionID, Trans.DoctorID, "
                                     "Trans.TransactionType, Trans.TransactionDate, "
                                     "Trans.LinkedTransactionID, Trans.TransactionAmount, "
                                     "Trans.DetailID ORDER BY Trans.TransactionDate"),
                                 DateParams)
                     : OpenQuery(QStringLiteral(
                                     "SELECT StateTr1.*, TranPaid.InsuranceOwes, "
                                     "TranPaid.PatientOwes, TranPaid.EmployerOwes FROM TranPaid "
                                     "INNER JOIN StateTr1 ON StateTr1.TransactionID = "
                                     "TranPaid.TransactionID WHERE (TranPaid.InsuranceOwes <> 0.0 "
                                     "OR TranPaid.PatientOwes <> 0.0) AND (TranPaid.EmployerOwes = "
                                     "0) AND StateTr1.StatementID = :StatementID ORDER BY "
                                     "StateTr1.TransactionDate, StateTr1.TransactionID"),
                                 {{QStringLiteral("StatementID"), Number}});
        const int Count = Q->RecordCount();
        for (int i = 0; !Q->Eof(); Q->Next(), ++i) {
            if (Yield(i, Count, 33, 66))
                break;
            TTransRow R = ReadTransRow(*Q);
            R.PatientName = Q->FieldByName(QStringLiteral("PatientName"))->AsString();
            R.DoctorName = Cut(DoctorName(R.DoctorID), 50);
            R.LinkedTransactionID = R.TransactionID;
            R.OrderID = ++OrderID;
            StateTr2.Add(R.Values(FStatementID));
        }
        StateTr2.Apply();
    }
    const auto ClearTr1 = [&] {
        ExecQuery(QStringLiteral("DELETE FROM StateTr1 WHERE StatementID = :StatementID"),
                  {{QStringLiteral("StatementID"), Number}});
    };
    // The candidates have served their purpose. Left in place, they would be taken for linked
    // transactions when BuildStatementDetails reads StateTr1.
    ClearTr1();

    // Step 8: unapplied payments of any date and the charges of the period (of the day).
    stsStatement->SetStatusMessage(
        StatementDataText("Retrieving all visits within statement date..."));
    if (!stsStatement->Canceled) {
        // The EndDate value is added only for the period query, since the receipt's SQL has no
        // such marker and looks at StartDate alone.
        TValues Params = DateParams;
        if (!Receipt)
            Params.push_back({QStringLiteral("EndDate"), P.EndDate});
        // Unapplied payments of any date, and the charges of the period (a receipt: its day).
        auto Q = Receipt
                     ? OpenQuery(QStringLiteral(
                                     "SELECT StatePa1.*, Trans.TransactionID, "
                                     "Trans.TransactionType, Trans.TransactionDate, "
                                     "Trans.TransactionAmount, Trans.DoctorID, "
                                     "Trans.LinkedTransactionID, Trans.DetailID, "
                                     "Visits.VisitRespType FROM StatePa1 INNER JOIN Trans ON "
                                     "Trans.PatientID = StatePa1.PatientID LEFT JOIN Visits ON "
                                     "Trans.TransactionType = 'V' AND Visits.VisitID = "
                                     "Trans.DetailID WHERE (((Trans.TransactionType = 'P' AND "
                                     "Trans.LinkedTransactionID = 0) OR (Trans.TransactionType = "
                                     "'V' OR Trans.TransactionType = 'B')) AND "
                                     "Trans.TransactionDate = :StartDate) AND Trans.PostStatus = "
                                     ":PostStatus AND StatePa1.StatementID = :StatementID ORDER BY "
                                     "Trans.TransactionDate, Trans.TransactionID"),
                                 Params)
                     : OpenQuery(QStringLiteral(
                                     "SELECT StatePa1.*, Trans.TransactionID, "
                                     "Trans.TransactionType, Trans.TransactionDate, "
                                     "Trans.TransactionAmount, Trans.DoctorID, "
                                     "Trans.LinkedTransactionID, Trans.DetailID, "
                                     "Visits.VisitRespType FROM StatePa1 INNER JOIN Trans ON "
                                     "Trans.PatientID = StatePa1.PatientID LEFT JOIN Visits ON "
                                     "Trans.TransactionType = 'V' AND Visits.VisitID = "
                                     "Trans.DetailID WHERE ((Trans.TransactionType = 'P' AND "
                                     "Trans.LinkedTransactionID = 0) OR ((Trans.TransactionType = "
                                     "'V' OR Trans.TransactionType = 'B') AND "
                                     "Trans.TransactionDate >= :StartDate AND "
                                     "Trans.TransactionDate <= :EndDate)) AND Trans.PostStatus = "
                                     ":PostStatus AND StatePa1.StatementID = :StatementID ORDER BY "
                                     "Trans.TransactionDate, Trans.TransactionID"),
                                 Params);
        const int Count = Q->RecordCount();
        for (int i = 0; !Q->Eof(); Q->Next(), ++i) {
            if (Yield(i, Count, 66, 100))
                break;
            // Counted before the skip below, so gaps can arise. After 4, the rows visit, employer
            // visit, payment, visit get 5, nothing, -1 and 8. Only the order of the numbers
            // matters.
            ++OrderID;
            // VisitRespType comes from a LEFT JOIN limited to visits and is null for payments and
            // miscellaneous charges, so the test that follows looks at the type first.
            TTransRow R = ReadPa1Trans(*Q);
            // A visit billed to an employer is on the employer's statement, not the patient's.
            if (R.TransactionType == u"V" &&
                Q->FieldByName(QStringLiteral("VisitRespType"))->AsString() != u"I")
                continue;
            R.LinkedTransactionID = R.TransactionID;
            R.OrderID = R.TransactionType == u"P" ? -1 : OrderID;
            StateTr2.Add(R.Values(FStatementID));
        }
        StateTr2.Apply();
    }
    ClearTr1();

    NextStage();
    Step(QStringLiteral("Linked transactions"));
    // Needs StateTr2 complete and StateTr1 empty, which the steps above have ensured.
    GatherLinkedTransactions();
    NextStage(StatementDataText("Please wait..."));
    Step(QStringLiteral("Details"));
    // Merges both transaction tables into StateDet, the table that the diagnoses, procedures and
    // remarks are looked up from. It therefore has to come before them.
    BuildStatementDetails(Receipt);
    NextStage(StatementDataText("Please wait..."));
    Step(QStringLiteral("Procedures"));
    BuildStatementDiagnoses();
    BuildStatementProcedures();
    BuildPaymentRemarks();
    NextStage();
    Step(QStringLiteral("Aging"));
    CalculateAging(Family);
    Step(QStringLiteral("Batches"));
    // Must follow the filling of StatePat, whose rows it counts and updates. It may also change
    // NumberPerBatch in the caller's parameters.
    const int Batches = BuildBatches(P.NumberPerBatch, false);
    // Only a group run is entered in StateInf. Statements for chosen patients and receipts have
    // their rows in the working tables without such an entry, and a cancelled run is not entered
    // either.
    if (P.StatementType == TStatementType::stGroup && !stsStatement->Canceled)
        InsertStatementInformation(int(Selected.size()), Batches, TStatementTarget::Patient);
}

void TdatStatementOptionsData::GatherLinkedTransactions() {
    if (stsStatement->Canceled)
        return;
    // Takes every transaction linked to a charge of the set, whatever its date or post status,
    // except those of type E. Without these lines the amounts of the charges would stand without
    // the payments and adjustments made against them.
    auto Q = OpenQuery(
        QStringLiteral("SELECT StateTr2.ID, StateTr2.ResponsiblePatientID, StateTr2.PatientID, "
                       "StateTr2.PatientName, StateTr2.DoctorName, StateTr2.OrderID, "
                       "StateTr2.SocialSecurity, Trans.TransactionID, Trans.TransactionDate, "
                       "Trans.LinkedTransactionID, Trans.TransactionType, "
                       "Trans.TransactionAmount, Trans.DetailID FROM StateTr2 INNER JOIN Trans ON "
                       "Trans.LinkedTransactionID = StateTr2.TransactionID WHERE "
                       "StateTr2.StatementID = :StatementID AND Trans.TransactionType <> 'E' "
                       "ORDER BY Trans.TransactionDate, Trans.TransactionID"),
        {{QStringLiteral("StatementID"), FStatementID}});
    TStatementTableBuffer StateTr1(QStringLiteral("StateTr1"), TransColumns);
    const int Count = Q->RecordCount();
    for (int i = 0; !Q->Eof(); Q->Next(), ++i) {
        if (Yield(i, Count, 0, 100))
            break;
        TTransRow R = ReadTransRow(*Q);
        R.ID = Q->FieldByName(QStringLiteral("ID"))->AsString();
        R.PatientName = Q->FieldByName(QStringLiteral("PatientName"))->AsString();
        R.DoctorName = Q->FieldByName(QStringLiteral("DoctorName"))->AsString();
        // With the OrderID of its charge, a linked line can later be sorted next to it. The names,
        // ID and SocialSecurity are likewise copied from the charge instead of being looked up
        // again.
        R.OrderID = Q->FieldByName(QStringLiteral("OrderID"))->AsInteger();
        R.SocialSecurity = Q->FieldByName(QStringLiteral("SocialSecurity"))->AsString();
        StateTr1.Add(R.Values(FStatementID));
    }
    StateTr1.Apply();
}

QString TdatStatementOptionsData::BuildTransactionDescription(const QString &Type, int DetailID,
                                                              const QString &ADoctorName) {
    // Starts with the name of the type and appends what identifies the entry. Only payments depend
    // on earlier work: their data comes from FPayments, which BuildStatementDetails fills
    // beforehand.
    QString Text = GetTransactionTypeName(Type);
    if (Text.isEmpty())
        Text = StatementDataText("Unknown");
    // Results are cached by type and number together, as the tables number their entries
    // separately: adjustment 5 and write-off 5 are different things. The SQL must return the text
    // as its first column; a missing entry is cached as empty text.
    const auto Detail = [this, DetailID](const QString &Key, const QString &Sql) {
        auto Found = FDetails.find({Key, DetailID});
        if (Found != FDetails.end())
            return Found->second;
        QString Value;
        auto Q = OpenQuery(Sql, {{QStringLiteral("DetailID"), DetailID}});
        if (!Q->Eof())
            Value = Q->Fields()[0]->AsString();
        FDetails.emplace(std::make_pair(Key, DetailID), Value);
        return Value;
    };
    // Empty text adds nothing, so no description ends in a dangling dash.
    const auto Dash = [&Text](const QString &Value) {
        if (!Value.isEmpty())
            Text += QStringLiteral(" - ") + Value;
    };
    if (Type == u"A")
        Dash(Detail(Type, QStringLiteral("SELECT AdjustmentDescription FROM Adjstmnt WHERE "
                                         "AdjustmentID = :DetailID")));
    else if (Type == u"B")
        Dash(Detail(Type, QStringLiteral("SELECT MiscChargeDescription FROM MiscChrg WHERE "
                                         "MiscChargeID = :DetailID")));
    else if (Type == u"W")
        Dash(Detail(Type, QStringLiteral("SELECT WriteOffDescription FROM WriteOff WHERE "
                                         "WriteOffID = :DetailID")));
    else if (Type == u"V")
        Text += QStringLiteral(" with ") + ADoctorName;
    else if (Type == u"P") {
        auto Found = FPayments.find(DetailID);
        if (Found != FPayments.end()) {
            const TPaymentDetail &Pay = Found->second;
            Text += QStringLiteral(" - ") + GetPaymentTypeName(Pay.Type);
            if (Pay.Type == u"H" && !Pay.Number.isEmpty())
                Text += QStringLiteral(" #") + Pay.Number;
            if (Pay.Type == u"I" && !Pay.PayerName.isEmpty())
                Text += QStringLiteral(": ") + Pay.PayerName;
        }
    }
    // The limit applies to the finished text, so a long description or payer name loses its end
    // while the type's name at the front remains.
    return Cut(Text, 100);
}

void TdatStatementOptionsData::BuildStatementDetails(bool Receipt) {
    const Variant Number(FStatementID);
    // The payments of the set's lines at once, with the insurance company or group that paid.
    FPayments.clear();
    {
        // One query for both tables replaces a lookup per line, and UNION removes duplicate
        // numbers. The payer's name depends on PaidBy: C takes the insurance company and G the
        // group. Both joins use the same PaidByID, so the CASE is needed to pick the right one.
        auto Q = OpenQuery(
            QStringLiteral("SELECT Payments.PaymentID, Payments.PaymentType, "
                           "Payments.PaymentNumber, CASE WHEN Payments.PaidBy = 'C' THEN "
                           "InsComp.INSURANCENAME WHEN Payments.PaidBy = 'G' THEN "
                           "InsGroup.INSURANCEGROUPNAME ELSE '' END AS PayerName FROM Payments "
                           "LEFT JOIN InsComp ON InsComp.INSURANCEID = Payments.PaidByID LEFT JOIN "
                           "InsGroup ON InsGroup.INSURANCEGROUPID = Payments.PaidByID WHERE "
                           "Payments.PaymentID IN (SELECT DetailID FROM StateTr2 WHERE "
                           "StatementID = :StatementID AND TransactionType = 'P' UNION SELECT "
                           "DetailID FROM StateTr1 WHERE StatementID = :StatementID AND "
                           "TransactionType = 'P')"),
            {{QStringLiteral("StatementID"), Number}});
        for (; !Q->Eof(); Q->Next())
            FPayments[Q->Fields()[0]->AsInteger()] = {
                Q->FieldByName(QStringLiteral("PaymentType"))->AsString(),
                Q->FieldByName(QStringLiteral("PaymentNumber"))->AsString(),
                Q->FieldByName(QStringLiteral("PayerName"))->AsString()};
    }
    TStatementTableBuffer StateDet(
        QStringLiteral("StateDet"),
        {QStringLiteral("StatementID"), QStringLiteral("StatementDetailID"),
         QStringLiteral("OrderID"), QStringLiteral("ResponsiblePatientID"),
         QStringLiteral("PatientID"), QStringLiteral("TransactionID"),
         QStringLiteral("TransactionDate"), QStringLiteral("TransactionType"),
         QStringLiteral("TransactionDescription"), QStringLiteral("TransactionAmount"),
         QStringLiteral("LinkedTransactionID"), QStringLiteral("PatientName"),
         QStringLiteral("DoctorID"), QStringLiteral("DoctorName"), QStringLiteral("DetailID"),
         QStringLiteral("TransactionPrivate"), QStringLiteral("SocialSecurity"),
         QStringLiteral("ID")});
    // Counts through both tables without restarting, so StatementDetailID is unique within the
    // set. With 3 rows in StateTr2, the first row of StateTr1 gets 4.
    int DetailID = 0;
    Currency Sum;
    int LastResponsible = 0;
    // Charges and unapplied payments come first, then the linked transactions. The shared OrderID
    // is what ties a linked line to its charge afterwards, not its place in StateDet.
    for (const char *Table : {"StateTr2", "StateTr1"}) {
        if (stsStatement->Canceled)
            break;
        const bool FromTr1 = QLatin1String(Table) == QLatin1String("StateTr1");
        auto Q = OpenQuery(QStringLiteral("SELECT * FROM %1 WHERE StatementID = :StatementID ORDER "
                                          "BY OrderID, TransactionDate, TransactionID")
                               .arg(QLatin1String(Table)),
                           {{QStringLiteral("StatementID"), Number}});
        const int Count = Q->RecordCount();
        for (int i = 0; !Q->Eof(); Q->Next(), ++i) {
            if (Yield(i, Count, FromTr1 ? 50 : 0, FromTr1 ? 100 : 50))
                break;
            TTransRow R = ReadTransRow(*Q);
            R.OrderID = Q->FieldByName(QStringLiteral("OrderID"))->AsInteger();
            R.PatientName = Q->FieldByName(QStringLiteral("PatientName"))->AsString();
            R.DoctorName = Q->FieldByName(QStringLiteral("DoctorName"))->AsString();
            R.ID = Q->FieldByName(QStringLiteral("ID"))->AsString();
            R.SocialSecurity = Q->FieldByName(QStringLiteral("SocialSecurity"))->AsString();
            // Adds up every line that is written; the receipt's balance line below is derived from
            // it.
            Sum += R.TransactionAmount;
            if (FromTr1)
                LastResponsible = R.ResponsiblePatientID;
            // The values follow the column list of StateDet above by position. TransactionPrivate
            // is "F" for linked lines and null for the others until the update below marks the
            // private visits.
            StateDet.Add({Number, ++DetailID, R.OrderID, R.ResponsiblePatientID, R.PatientID,
                          R.TransactionID, R.TransactionDate, R.TransactionType,
                          BuildTransactionDescription(R.TransactionType, R.DetailID, R.DoctorName),
                          R.TransactionAmount, R.LinkedTransactionID, R.PatientName, R.DoctorID,
                          R.DoctorName, R.DetailID,
                          FromTr1 ? Variant(QStringLiteral("F")) : Variant(Null), R.SocialSecurity,
                          R.ID});
        }
    }
    if (Receipt)
        StateDet.Add({Number, ++DetailID, -2, LastResponsible, LastResponsible, 0, Date(),
                      QStringLiteral("P"), StatementDataText("Previous Account Balance"),
                      Currency() - Sum, 0, QString(), 0, QString(), 0, QStringLiteral("F"),
                      QString(), QString()});
    // Has to precede the update, which works on the stored rows.
    StateDet.Apply();
    // Marks visits only. The type test matters because DetailID may hold the same number for a
    // payment or an adjustment.
    ExecQuery(QStringLiteral("UPDATE StateDet SET TransactionPrivate = 'T' WHERE StatementID = "
                             ":StatementID AND TransactionType = 'V' AND DetailID IN (SELECT "
                             "VisitID FROM Visits WHERE VisitPrivate = 'T')"),
              {{QStringLiteral("StatementID"), Number}});
}

void TdatStatementOptionsData::BuildStatementDiagnoses() {
    TStatementTableBuffer StateDia(QStringLiteral("StateDia"),
                                   {QStringLiteral("StatementID"), QStringLiteral("VisitID"),
                                    QStringLiteral("OrderID"), QStringLiteral("DiagnosisCode"),
                                    QStringLiteral("DiagnosisCodeName")});
    std::set<std::pair<int, int>> Seen;
    // A visit keeps its diagnoses in twelve numbered columns. Each pass turns one column into rows
    // of its own, with the column's number as OrderID, so the visit's order of diagnoses is kept.
    for (int Slot = 1; Slot <= 12; ++Slot) {
        // The single arg(Slot) replaces both %1 markers, so the join and the test always use the
        // same column. Slots that hold 0 or null give no row.
        auto Q = OpenQuery(
            QStringLiteral("SELECT Visits.VisitID, DiagCode.DiagnosisCode, "
                           "DiagCode.DiagnosisCodeName FROM Visits INNER JOIN StateDet ON "
                           "Visits.VisitID = StateDet.DetailID INNER JOIN DiagCode ON "
                           "DiagCode.DiagnosisCodeID = Visits.DiagnosisCodeID%1 WHERE "
                           "StateDet.TransactionType = 'V' AND StateDet.StatementID = "
                           ":StatementID AND Visits.DiagnosisCodeID%1 > 0")
                .arg(Slot),
            {{QStringLiteral("StatementID"), FStatementID}});
        for (; !Q->Eof(); Q->Next()) {
            const int VisitID = Q->FieldByName(QStringLiteral("VisitID"))->AsInteger();
            // A visit listed on two lines of the set has its diagnoses once.
            if (!Seen.insert({VisitID, Slot}).second)
                continue;
            StateDia.Add(
                {FStatementID, VisitID, Slot,
                 Cut(Q->FieldByName(QStringLiteral("DiagnosisCode"))->AsString(), 15),
                 Cut(Q->FieldByName(QStringLiteral("DiagnosisCodeName"))->AsString(), 100)});
        }
    }
    StateDia.Apply();
}

void TdatStatementOptionsData::BuildStatementProcedures() {
    QString Flags;
    // Builds ", Treatmnt.Diagnosis1" to ", Treatmnt.Diagnosis12"; the leading comma continues the
    // column list of the query below.
    for (int i = 1; i <= 12; ++i)
        Flags += QStringLiteral(", Treatmnt.Diagnosis%1").arg(i);
    // DISTINCT keeps a treatment from being listed twice when its visit is on more than one line
    // of StateDet.
    auto Q = OpenQuery(
        QStringLiteral("SELECT DISTINCT Treatmnt.TreatmentID, Treatmnt.VisitID, Treatmnt.Quantity, "
                       "Treatmnt.Price, ProcCode.ProcedureCode, ProcCode.ProcedureCodeName") +
            Flags +
            QStringLiteral(" FROM Treatmnt INNER JOIN StateDet ON Treatmnt.VisitID = "
                           "StateDet.DetailID INNER JOIN ProcCode ON ProcCode.ProcedureCodeID = "
                           "Treatmnt.ProcedureCodeID WHERE StateDet.TransactionType = 'V' AND "
                           "StateDet.StatementID = :StatementID ORDER BY Treatmnt.VisitID, "
                           "Treatmnt.TreatmentID"),
        {{QStringLiteral("StatementID"), FStatementID}});
    TStatementTableBuffer StatePrc(QStringLiteral("StatePrc"),
                                   {QStringLiteral("StatementID"), QStringLiteral("VisitID"),
                                    QStringLiteral("TreatmentID"), QStringLiteral("Diagnosis"),
                                    QStringLiteral("Quantity"), QStringLiteral("Price"),
                                    QStringLiteral("Total"), QStringLiteral("ProcedureCode"),
                                    QStringLiteral("ProcedureCodeName")});
    for (; !Q->Eof(); Q->Next()) {
        QStringList Letters;
        for (int i = 1; i <= 12; ++i) {
            // Every set column becomes the letter of its slot, matching the OrderID of the visit's
            // diagnoses in StateDia: slots 1 and 3 give "A C". The column's width of 8 has room
            // for four letters with their blanks.
            TField *F = Q->FieldByName(QStringLiteral("Diagnosis%1").arg(i));
            if (!F->IsNull() && F->AsInteger() != 0)
                Letters << QString(QChar(u'A' + i - 1));
        }
        const double Quantity = Q->FieldByName(QStringLiteral("Quantity"))->AsFloat();
        const Currency Price = Q->FieldByName(QStringLiteral("Price"))->AsCurrency();
        // The total is worked out here and stored beside its factors: quantity 3 at a price of
        // 12.50 gives 37.50.
        StatePrc.Add({FStatementID, Q->FieldByName(QStringLiteral("VisitID"))->AsInteger(),
                      Q->FieldByName(QStringLiteral("TreatmentID"))->AsInteger(),
                      Cut(Letters.join(u' ').trimmed(), 8), Quantity, Price,
                      Price * Currency::FromDouble(Quantity),
                      Cut(Q->FieldByName(QStringLiteral("ProcedureCode"))->AsString(), 10),
                      Cut(Q->FieldByName(QStringLiteral("ProcedureCodeName"))->AsString(), 50)});
    }
    StatePrc.Apply();
}

void TdatStatementOptionsData::BuildPaymentRemarks() {
    // Takes only reasons marked to be shown on reports. The grouping gives each reason once per
    // payment, even if several SubTrans rows of the payment carry it or the payment is on more
    // than one line.
    auto Q = OpenQuery(
        QStringLiteral("SELECT SubTrans.TransactionID, SubTrans.InsReasonID, "
                       "IReasons.INSREASONNAME FROM SubTrans INNER JOIN StateDet ON "
                       "StateDet.TransactionID = SubTrans.TransactionID INNER JOIN IReasons ON "
                       "IReasons.INSREASONID = SubTrans.InsReasonID WHERE StateDet.TransactionType "
                       "= 'P' AND StateDet.StatementID = :StatementID AND IReasons.SHOWONREPORTS = "
                       "'T' GROUP BY SubTrans.TransactionID, SubTrans.InsReasonID, "
                       "IReasons.INSREASONNAME"),
        {{QStringLiteral("StatementID"), FStatementID}});
    TStatementTableBuffer StateInR(QStringLiteral("StateInR"),
                                   {QStringLiteral("StatementID"), QStringLiteral("TransactionID"),
                                    QStringLiteral("InsReasonName"),
                                    QStringLiteral("InsReasonID")});
    for (; !Q->Eof(); Q->Next())
        StateInR.Add({FStatementID, Q->FieldByName(QStringLiteral("TransactionID"))->AsInteger(),
                      Cut(Q->FieldByName(QStringLiteral("INSREASONNAME"))->AsString(), 50),
                      Q->FieldByName(QStringLiteral("InsReasonID"))->AsInteger()});
    StateInR.Apply();
}

// Computes the ages of the open amounts for each statement and stores them in the StatePat rows,
// which must already exist. WholeFamily is true for family statements, so their figures cover all
// members.
void TdatStatementOptionsData::CalculateAging(bool WholeFamily) {
    std::vector<int> Responsible;
    {
        auto Q = OpenQuery(QStringLiteral("SELECT ResponsiblePatientID FROM StatePat WHERE "
                                          "StatementID = :StatementID ORDER BY StatementCount"),
                           {{QStringLiteral("StatementID"), FStatementID}});
        for (; !Q->Eof(); Q->Next())
            Responsible.push_back(Q->Fields()[0]->AsInteger());
    }
    TAging Aging;
    std::vector<std::pair<int, TAging::TBuckets>> Rows;
    for (int i = 0; i < int(Responsible.size()); ++i) {
        Yield(i, int(Responsible.size()), 0, 100);
        Aging.GetAging(Responsible[std::size_t(i)], 0, WholeFamily);
        // The buckets are copied at once, since the next GetAging works on the same object.
        Rows.push_back({Responsible[std::size_t(i)], Aging.Family()});
    }
    // All updates go together after the calculation, in one transaction. The buckets run from the
    // newest to the oldest, so B[1] goes to Aging3160. The set number in the condition protects
    // the same patient's rows in other sets.
    InOneApply([&] {
        for (const auto &[PatientID, B] : Rows)
            ExecQuery(QStringLiteral("UPDATE StatePat SET Aging030 = :A0, Aging3160 = :A1, "
                                     "Aging6190 = :A2, Aging91120 = :A3, Aging121Plus = :A4 WHERE "
                                     "ResponsiblePatientID = :ResponsiblePatientID AND StatementID "
                                     "= :StatementID"),
                      {{QStringLiteral("A0"), B[0]},
                       {QStringLiteral("A1"), B[1]},
                       {QStringLiteral("A2"), B[2]},
                       {QStringLiteral("A3"), B[3]},
                       {QStringLiteral("A4"), B[4]},
                       {QStringLiteral("ResponsiblePatientID"), PatientID},
                       {QStringLiteral("StatementID"), FStatementID}});
    });
}

int TdatStatementOptionsData::BuildBatches(int &NumberPerBatch, bool Employers) {
    // Comes first because the size is used as a divisor below. The corrected value goes back
    // through the reference into the caller's parameters.
    if (NumberPerBatch < 1)
        NumberPerBatch = DefaultNumberPerBatch;
    struct TEntry {
        QString Key;
        QString Name;
    };
    std::vector<TEntry> Entries;
    {
        // Read in StatementCount order, so a batch is a run of neighbouring names. Patients marked
        // as not to be printed are included and counted as well.
        auto Q = OpenQuery(
            Employers ? QStringLiteral("SELECT EmployerID, EmployerName FROM StateEmp WHERE "
                                       "StatementID = :StatementID ORDER BY StatementCount")
                      : QStringLiteral("SELECT ResponsiblePatientID, FirstName, MiddleName, "
                                       "LastName FROM StatePat WHERE StatementID = :StatementID "
                                       "ORDER BY StatementCount"),
            {{QStringLiteral("StatementID"), FStatementID}});
        for (; !Q->Eof(); Q->Next())
            Entries.push_back(
                Employers ? TEntry{Q->Fields()[0]->AsString(), Q->Fields()[1]->AsString()}
                          : TEntry{Q->Fields()[0]->AsString(),
                                   LastNameFirst(
                                       Q->FieldByName(QStringLiteral("FirstName"))->AsString(),
                                       Q->FieldByName(QStringLiteral("MiddleName"))->AsString(),
                                       Q->FieldByName(QStringLiteral("LastName"))->AsString())});
    }
    TStatementTableBuffer StateBat(QStringLiteral("StateBat"),
                                   {QStringLiteral("StatementID"),
                                    QStringLiteral("StatementBatchID"),
                                    QStringLiteral("NumberOfStatements"),
                                    QStringLiteral("BatchDescription"), QStringLiteral("Printed")});
    const int Count = int(Entries.size());
    // Rounds up: 310 statements at 150 per batch give (310 + 149) / 150 = 3 batches. An empty set
    // still gets one batch, with 0 statements and the description " - ".
    const int Batches = Count == 0 ? 1 : (Count + NumberPerBatch - 1) / NumberPerBatch;
    for (int Batch = 1; Batch <= Batches; ++Batch) {
        // First and Last are indexes from 0, both included. For batch 3 of 310 statements they are
        // 300 and 309, which makes 10 statements described as "first name - last name".
        const int First = (Batch - 1) * NumberPerBatch;
        const int Last = std::min(Count, First + NumberPerBatch) - 1;
        const QString Description = Count == 0
                                        ? QStringLiteral(" - ")
                                        : Entries[std::size_t(First)].Name + QStringLiteral(" - ") +
                                              Entries[std::size_t(Last)].Name;
        StateBat.Add(
            {FStatementID, Batch, Last - First + 1, Cut(Description, 200), QStringLiteral("F")});
    }
    // The batch number is worked out from the index as i / NumberPerBatch + 1: with 150, index 149
    // is in batch 1 and index 150 in batch 2. This has to agree with the ranges written to
    // StateBat above.
    InOneApply([&] {
        for (int i = 0; i < Count; ++i)
            ExecQuery(
                Employers ? QStringLiteral("UPDATE StateEmp SET StatementBatchID = "
                                           ":StatementBatchID WHERE EmployerID = :Key AND "
                                           "StatementID = :StatementID")
                          : QStringLiteral("UPDATE StatePat SET StatementBatchID = "
                                           ":StatementBatchID WHERE ResponsiblePatientID = "
                                           ":Key AND StatementID = :StatementID"),
                {{QStringLiteral("StatementBatchID"), i / NumberPerBatch + 1},
                 {QStringLiteral("Key"), Employers ? Variant(Entries[std::size_t(i)].Key)
                                                   : Variant(Entries[std::size_t(i)].Key.toInt())},
                 {QStringLiteral("StatementID"), FStatementID}});
    });
    StateBat.Apply();
    return Batches;
}

void TdatStatementOptionsData::InsertStatementInformation(int Statements, int Batches,
                                                          TStatementTarget Target) {
    // The row's key is the number that the working tables carry as StatementID, which joins the
    // set to its rows. The generators call this last, so a set is entered only once its contents
    // are complete.
    ExecQuery(QStringLiteral("INSERT INTO StateInf (StateInformationID, GenerateDate, "
                             "NumberOfStatements, NumberOfBatches, StatementTarget) VALUES "
                             "(:StateInformationID, :GenerateDate, :NumberOfStatements, "
                             ":NumberOfBatches, :StatementTarget)"),
              {{QStringLiteral("StateInformationID"), FStatementID},
               {QStringLiteral("GenerateDate"), Now()},
               {QStringLiteral("NumberOfStatements"), Statements},
               {QStringLiteral("NumberOfBatches"), Batches},
               {QStringLiteral("StatementTarget"), StatementConsts().Code(Target)}});
}

void TdatStatementOptionsData::GenerateEmployerStatements() {
    TStatementSelectParamsEmployer &P = *FEmployerParams;
    // No row has been written when the filter is checked below, but the number is already taken.
    FStatementID = ZOLTGlobals()->NextAutonumberID(QStringLiteral("StateInformationID"),
                                                   QStringLiteral("StateInf"));
    stsStatement->SetCurrentStage(FStage = 1);
    Step(QStringLiteral("Selecting employers"));
    const bool All = P.TransFilter == TStatementTransFilter::stfAll;
    // Only two filters are known. Another value ends the run here, before the query, and Run shows
    // the text.
    if (!All && P.TransFilter != TStatementTransFilter::stfOnlyOpen)
        throw Exception(StatementDataText("Unknown options!"));
    // A visit goes to the employer the patient had on the visit's date, not to the present one.
    // The first and last day of the employment count, and a null EndDate means it has not ended.
    // Overlapping employments return the visit more than once.
    QStringList Sql{QStringLiteral(
        "SELECT Employers.EmployerID, Employers.EmployerName, Employers.Street, "
        "Employers.Street2, Employers.City, Employers.State, Employers.Zipcode, "
        "Trans.TransactionID, Trans.TransactionDate, Trans.TransactionType, Trans.DoctorID, "
        "Trans.PatientID, Trans.TransactionAmount, Trans.DetailID, Trans.LinkedTransactionID, "
        "TranPaid.EmployerOwes, Patients.FirstName, Patients.MiddleName, Patients.LastName, "
        "Patients.SocialSecurity, Doctors.FirstName AS DoctorFirstName, Doctors.MiddleName AS "
        "DoctorMiddleName, Doctors.LastName AS DoctorLastName, Doctors.NAMESUFFIX AS DoctorSuffix, "
        "Doctors.NAMEPREFIX AS DoctorPrefix, "
        "PatAddr.Street AS PatientStreet, PatAddr.Street2 AS PatientStreet2, PatAddr.City AS "
        "PatientCity, PatAddr.State AS PatientState, PatAddr.Zipcode AS PatientZipcode FROM Trans "
        "INNER JOIN TranPaid ON TranPaid.TransactionID = Trans.TransactionID "
        "INNER JOIN Patients ON Patients.PatientID = Trans.PatientID "
        "INNER JOIN PatEmpHi ON PatEmpHi.PatientID = Trans.PatientID AND PatEmpHi.StartDate <= "
        "Trans.TransactionDate AND (PatEmpHi.EndDate >= Trans.TransactionDate OR "
        "PatEmpHi.EndDate IS NULL) "
        "INNER JOIN Employers ON Employers.EmployerID = PatEmpHi.EmployerID "
        "LEFT JOIN Doctors ON Doctors.DoctorID = Trans.DoctorID")};
    TValues Values{{QStringLiteral("TransactionType"), QStringLiteral("V")},
                   {QStringLiteral("PostStatus"), QStringLiteral("P")}};
    if (All) {
        // This filter lists the visits of the period that were billed to the employer, whether
        // paid or not. PatAddr is joined with INNER JOIN here, so visits of patients without a
        // mailing address are not included.
        Sql << QStringLiteral("INNER JOIN Visits ON Visits.VisitID = Trans.DetailID")
            << QStringLiteral("INNER JOIN PatAddr ON PatAddr.PatientAddressID = "
                              "Patients.MailingAddressID")
            << QStringLiteral("WHERE Trans.TransactionType = :TransactionType AND "
                              "Trans.PostStatus = :PostStatus AND Visits.VisitRespType = "
                              ":VisitRespType AND Trans.TransactionDate >= :StartDate AND "
                              "Trans.TransactionDate <= :EndDate");
        Values.push_back({QStringLiteral("VisitRespType"), QStringLiteral("E")});
        Values.push_back({QStringLiteral("StartDate"), P.StartDate});
        Values.push_back({QStringLiteral("EndDate"), P.EndDate});
    } else {
        // Open visits are taken from any date, and StartDate and EndDate play no part. The
        // employer must owe more than 0.01.
        Sql << QStringLiteral("LEFT JOIN PatAddr ON PatAddr.PatientAddressID = "
                              "Patients.MailingAddressID")
            << QStringLiteral("WHERE Trans.TransactionType = :TransactionType AND "
                              "Trans.PostStatus = :PostStatus AND TranPaid.EmployerOwes > :Open");
        Values.push_back({QStringLiteral("Open"), Currency::FromString(QStringLiteral("0.01"))});
    }
    // An empty EmployerID selects all employers.
    if (!P.EmployerID.isEmpty()) {
        Sql << QStringLiteral("AND Employers.EmployerID = :EmployerID");
        Values.push_back({QStringLiteral("EmployerID"), P.EmployerID.toInt()});
    }
    // The employer's name comes first, as it decides the numbering of the statements and thus the
    // batches. Within an employer the lines run by date.
    Sql << QStringLiteral("ORDER BY Employers.EmployerName, Trans.TransactionDate, "
                          "Trans.TransactionID");

    TStatementTableBuffer StateEmp(
        QStringLiteral("StateEmp"),
        {QStringLiteral("StatementID"), QStringLiteral("StatementCount"), QStringLiteral("Street"),
         QStringLiteral("Street2"), QStringLiteral("City"), QStringLiteral("State"),
         QStringLiteral("Zipcode"), QStringLiteral("EmployerBalance"),
         QStringLiteral("EmployerName"), QStringLiteral("PrintStatement"),
         QStringLiteral("EmployerID")});
    TStatementTableBuffer StatePat(
        QStringLiteral("StatePat"),
        {QStringLiteral("StatementID"), QStringLiteral("ResponsiblePatientID"),
         QStringLiteral("StatementCount"), QStringLiteral("Street"), QStringLiteral("Street2"),
         QStringLiteral("City"), QStringLiteral("State"), QStringLiteral("Zipcode")});
    TStatementTableBuffer StateTr2(QStringLiteral("StateTr2"), TransColumns);
    // The row is held back here because the employer's balance is known only after the last visit
    // has been read.
    struct TEmployer {
        std::vector<Variant> Row;
        Currency Balance;
    };
    std::vector<TEmployer> Employers;
    // Refers to employers by index rather than by pointer, because the vector may move its
    // elements as it grows.
    std::map<QString, std::size_t> EmployerIndex;
    std::set<int> Patients, Transactions;
    int Line = 0;
    {
        auto Q = OpenQuery(Sql.join(u'\n'), Values);
        const int Count = Q->RecordCount();
        for (int i = 0; !Q->Eof(); Q->Next(), ++i) {
            if (Yield(i, Count, 0, 100))
                break;
            const int TransactionID = Q->FieldByName(QStringLiteral("TransactionID"))->AsInteger();
            // A visit met under two employers is billed once: to the first it is listed under.
            if (!Transactions.insert(TransactionID).second)
                continue;
            const QString EmployerID = Q->FieldByName(QStringLiteral("EmployerID"))->AsString();
            const Currency Owes = Q->FieldByName(QStringLiteral("EmployerOwes"))->AsCurrency();
            auto Found = EmployerIndex.find(EmployerID);
            if (Found == EmployerIndex.end()) {
                // Takes the size before the new element is added, which is the index it will get.
                // The first employer has index 0 and StatementCount 1.
                Found = EmployerIndex.emplace(EmployerID, Employers.size()).first;
                Employers.push_back(
                    {{FStatementID, int(Employers.size()) + 1,
                      Cut(Q->FieldByName(QStringLiteral("Street"))->AsString(), 40),
                      Cut(Q->FieldByName(QStringLiteral("Street2"))->AsString(), 25),
                      Cut(Q->FieldByName(QStringLiteral("City"))->AsString(), 25),
                      Cut(Q->FieldByName(QStringLiteral("State"))->AsString(), 2),
                      Cut(Q->FieldByName(QStringLiteral("Zipcode"))->AsString(), 9), Currency(),
                      Cut(Q->FieldByName(QStringLiteral("EmployerName"))->AsString(), 50),
                      QStringLiteral("T"), EmployerID},
                     Currency()});
            }
            // Adds what the employer still owes, not the amount of the visit. With the filter for
            // all visits, a paid visit is listed without raising the balance.
            Employers[Found->second].Balance += Owes;
            const int PatientID = Q->FieldByName(QStringLiteral("PatientID"))->AsInteger();
            // A patient is stored once per set, even with visits under several employers. The
            // column ResponsiblePatientID holds the patient's own number here, as employer
            // statements have no families.
            if (Patients.insert(PatientID).second)
                StatePat.Add(
                    {FStatementID, PatientID, int(Patients.size()),
                     Cut(Q->FieldByName(QStringLiteral("PatientStreet"))->AsString(), 40),
                     Cut(Q->FieldByName(QStringLiteral("PatientStreet2"))->AsString(), 25),
                     Cut(Q->FieldByName(QStringLiteral("PatientCity"))->AsString(), 25),
                     Cut(Q->FieldByName(QStringLiteral("PatientState"))->AsString(), 2),
                     Cut(Q->FieldByName(QStringLiteral("PatientZipcode"))->AsString(), 9)});
            TTransRow R = ReadTransRow(*Q);
            // Ties the line to its employer's statement. GatherLinkedTransactions copies the ID to
            // the payments and adjustments of the visit, so they end up with the same employer.
            R.ID = EmployerID;
            R.PatientName =
                Cut(LastNameFirst(Q->FieldByName(QStringLiteral("FirstName"))->AsString(),
                                  Q->FieldByName(QStringLiteral("MiddleName"))->AsString(),
                                  Q->FieldByName(QStringLiteral("LastName"))->AsString()),
                    50);
            R.SocialSecurity = StatementSocialSecurity(
                Q->FieldByName(QStringLiteral("SocialSecurity"))->AsString());
            R.LinkedTransactionID = R.TransactionID;
            // Counts the lines through all employers, so the numbers are unique in the set and
            // keep the order of the query.
            R.OrderID = ++Line;
            R.DoctorName =
                Cut(PrettyName(Q->FieldByName(QStringLiteral("DoctorPrefix"))->AsString(),
                               Q->FieldByName(QStringLiteral("DoctorFirstName"))->AsString(),
                               Q->FieldByName(QStringLiteral("DoctorMiddleName"))->AsString(),
                               Q->FieldByName(QStringLiteral("DoctorLastName"))->AsString(),
                               Q->FieldByName(QStringLiteral("DoctorSuffix"))->AsString()),
                    50);
            StateTr2.Add(R.Values(FStatementID));
        }
    }
    for (TEmployer &E : Employers) {
        // Index 7 is EmployerBalance in the column list of StateEmp, filled with zero until now.
        // Moving the columns means changing this index too.
        E.Row[7] = E.Balance;
        StateEmp.Add(E.Row);
    }
    StateEmp.Apply();
    // Stored before GatherLinkedTransactions, which joins this table on the server.
    StateTr2.Apply();
    StatePat.Apply();
    NextStage();
    Step(QStringLiteral("Linked transactions"));
    GatherLinkedTransactions();
    NextStage();
    Step(QStringLiteral("Details"));
    // With false no previous balance line is added; that line belongs to receipts only.
    BuildStatementDetails(false);
    NextStage();
    Step(QStringLiteral("Procedures"));
    // Reads the visits from StateDet. Employer sets get neither diagnoses, payment remarks nor
    // aging, so this is the last content written before the batches.
    BuildStatementProcedures();
    Step(QStringLiteral("Batches"));
    // Works on StateEmp instead of StatePat, so a batch counts employers and its description names
    // them.
    const int Batches = BuildBatches(P.NumberPerBatch, true);
    if (!stsStatement->Canceled)
        InsertStatementInformation(int(Employers.size()), Batches, TStatementTarget::Employer);
}
