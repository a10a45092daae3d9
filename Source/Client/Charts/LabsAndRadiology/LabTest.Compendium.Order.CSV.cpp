/*
 * Finds the order code and order name columns of a loaded CSV file, then merges its records into a
 * lab's tests. The reader locates both columns by caption and stops on the first data record; the
 * load goes on from there to the end. For each run of one code, an in-memory index decides whether
 * a test already has the code, takes it, or has to be created. The load changes the tables and
 * then tells the index, so that later records of the same file see earlier decisions.
 */
#include "LabTest.Compendium.Order.CSV.h"

#include "uKelvaAddressBook.h"

#include "DB/DB.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <climits>
#include <deque>
#include <vector>

KV_DEFINE_EXCEPTION(ELabTestCompendiumOrderCSVException)

namespace {

QString CompendiumText(const char *Source) {
    return QCoreApplication::translate("LabTest.Compendium.Order.CSV", Source);
}

// The cell is lowercased and the captions are not, so the captions passed in must be lowercase.
// Inner spaces count: " Order Code " matches "order code", but the same words two spaces apart do
// not.
bool IsCaptionOf(const QString &Cell, std::initializer_list<const char *> Captions) {
    const QString Key = Cell.trimmed().toLower();
    return std::any_of(Captions.begin(), Captions.end(),
                       [&Key](const char *Caption) { return Key == QLatin1String(Caption); });
}

bool IsBlank(const QString &Text) {
    return Text.trimmed().isEmpty();
}

const QString TestKey = QStringLiteral("LABTOTESTID");
const QString ResultsIdentifier = QStringLiteral("LABIDENTIFIER");
const QString OrderIdentifier = QStringLiteral("LABORDERIDENTIFIER");

// The lab's tests as the walk sees them, in table order, and which of them a code decides: the
// first whose order identifier is the code, or the first whose results identifier is the code
// while its order identifier is blank, whichever comes first. Indexed, so that a file of many
// codes is not a walk of every test per code.
class TCompendiumTestIndex {
public:
    // Places count from 0 in the order of this walk, so a smaller place means an earlier row. The
    // field pointers are fetched once and read whichever row the cursor is on. The walk leaves the
    // cursor past the last row.
    explicit TCompendiumTestIndex(TDataSet &Tests) {
        const TField *Results = Tests.FieldByName(ResultsIdentifier);
        const TField *Order = Tests.FieldByName(OrderIdentifier);
        for (Tests.First(); !Tests.Eof(); Tests.Next()) {
            Append(Results->AsString(), Order->AsString());
            FMarks.push_back(Tests.GetBookmark());
        }
    }

    enum class TDecision { dcAlreadyExisted, dcMatched, dcNone };

    // The deciding test's place for the code (-1 with dcNone).
    TDecision Decide(const QString &Code, int &Place) {
        // INT_MAX stands for "no such test". It is larger than a real place, so the minimum below
        // picks whichever test was found.
        const int ByOrder = FByOrder.value(Code, INT_MAX);
        int ByResults = INT_MAX;
        auto Waiting = FWaitingByResults.find(Code);
        if (Waiting != FWaitingByResults.end()) {
            // A test leaves the queue once it has an order identifier.
            std::deque<int> &Queue = *Waiting;
            // Matched tests are dropped from the queue here, not when they are matched. If tests 2
            // and 4 both wait under one code and 2 takes it, the next call drops 2 and finds 4,
            // but 2 now wins by its order identifier, so 4 stays blank.
            while (!Queue.empty() && !FBlankOrder[size_t(Queue.front())])
                Queue.pop_front();
            if (!Queue.empty())
                ByResults = Queue.front();
        }
        if (ByOrder == INT_MAX && ByResults == INT_MAX) {
            Place = -1;
            return TDecision::dcNone;
        }
        Place = std::min(ByOrder, ByResults);
        // With the code as order identifier at place 5 and a blank test waiting for it at place 2,
        // the result is place 2 and dcMatched: the earlier row wins even though the code is
        // already in use further down.
        return ByOrder < ByResults ? TDecision::dcAlreadyExisted : TDecision::dcMatched;
    }

    // The test at the place took the code as its order identifier.
    void TookOrderCode(int Place, const QString &Code) {
        FBlankOrder[size_t(Place)] = false;
        auto Known = FByOrder.find(Code);
        // Keeps the lowest place for the code: if place 5 was known and place 2 has just taken it,
        // 2 replaces 5.
        if (Known == FByOrder.end() || *Known > Place)
            FByOrder.insert(Code, Place);
    }

    // A test after the last; one added by the load has its order identifier.
    void Append(const QString &Results, const QString &Order) {
        // The new place is the current count, so calls must follow the table's row order. The
        // first test with an order identifier keeps the entry; later duplicates don't replace it.
        const int Place = int(FBlankOrder.size());
        const bool Blank = IsBlank(Order);
        FBlankOrder.push_back(Blank);
        if (!FByOrder.contains(Order))
            FByOrder.insert(Order, Place);
        if (Blank)
            FWaitingByResults[Results].push_back(Place);
    }

    // The row of a test that was in the table before the load.
    const TBookmark &Mark(int Place) const { return FMarks[size_t(Place)]; }

private:
    // Filled by the constructor alone, so it covers the rows present at that time, while
    // FBlankOrder also grows with each appended test.
    std::vector<TBookmark> FMarks;
    std::vector<bool> FBlankOrder;
    QHash<QString, int> FByOrder;
    // Places within a queue ascend, because they are pushed in table order; the front is therefore
    // the earliest candidate.
    QHash<QString, std::deque<int>> FWaitingByResults;
};

} // namespace

// -- the reader

TLabTestCompendiumOrderCSV::TLabTestCompendiumOrderCSV(ILabTestCompendiumOrderCallback *Callback)
    : FCallback(Callback) {
    // The callback is used later without a null test, on success as well as on failure, so a
    // missing one is refused here.
    if (!FCallback)
        throw Exception(QStringLiteral("TLabTestCompendiumOrderCSV needs a callback"));
}

TLabTestCompendiumOrderCSV::~TLabTestCompendiumOrderCSV() = default;

// Never returns, so callers need no return after it. The callback hears the message before the
// exception leaves.
void TLabTestCompendiumOrderCSV::Fail(const QString &Message) {
    FCallback->LoadError(Message);
    throw ELabTestCompendiumOrderCSVException(Message);
}

void TLabTestCompendiumOrderCSV::DoAfterLoad() {
    // Everything from an earlier file is cleared, including the last code; otherwise a new file
    // starting with that code would look like the continuation of a run.
    FOrderCodeColIdx = -1;
    FOrderNameColIdx = -1;
    FOrderCodeColName.clear();
    FOrderNameColName.clear();
    FLastOrderCode.clear();
    if (RecordCount() == 0)
        Fail(CompendiumText("There are no records"));
    for (int Col = 0; Col < ValueCount(); ++Col) {
        const QString Cell = GetValue(Col);
        // The first matching column wins; a second one with the same kind of caption is ignored.
        if (FOrderCodeColIdx < 0 &&
            IsCaptionOf(Cell, {"order code", "order choice id", "ordercode"})) {
            FOrderCodeColIdx = Col;
            FOrderCodeColName = Cell;
        } else if (FOrderNameColIdx < 0 && IsCaptionOf(Cell, {"order name", "order code name",
                                                              "order choice name", "ordername"})) {
            FOrderNameColIdx = Col;
            FOrderNameColName = Cell;
        }
    }
    if (FOrderCodeColIdx < 0)
        Fail(CompendiumText("Could not find \"Order Code\" column"));
    if (FOrderNameColIdx < 0)
        Fail(CompendiumText("Could not find \"Order Name\" column"));
    FCallback->LoadMessage(CompendiumText("Order Code Column Header Found: ") + FOrderCodeColName);
    FCallback->LoadMessage(CompendiumText("Order Name Column Header Found: ") + FOrderNameColName);
    // Leaves the header behind, so that the load does not take the captions for a test.
    Next();
}

QString TLabTestCompendiumOrderCSV::OrderCode() const {
    return GetValue(FOrderCodeColIdx);
}

QString TLabTestCompendiumOrderCSV::OrderName() const {
    return GetValue(FOrderNameColIdx);
}

// Columns count from 0, so the larger index must be below the value count: with the code in column
// 0 and the name in column 3, a record needs at least 4 values.
bool TLabTestCompendiumOrderCSV::RecordHasOrderValues() const {
    return FOrderCodeColIdx >= 0 && FOrderNameColIdx >= 0 &&
           ValueCount() > std::max(FOrderCodeColIdx, FOrderNameColIdx);
}

// Changes state, so call it once per record. An empty code leaves the remembered one alone: A,
// empty, A is one run, while A, B, A starts three.
bool TLabTestCompendiumOrderCSV::StartsNewOrderCode() {
    const QString Code = OrderCode();
    if (Code.isEmpty() || Code == FLastOrderCode)
        return false;
    FLastOrderCode = Code;
    return true;
}

// -- the load

TLabTestCompendiumLoadResults::~TLabTestCompendiumLoadResults() = default;

TLabTestCompendiumCounts LoadLabTestCompendium(TLabTestCompendiumOrderCSV &Reader,
                                               const TLabTestCompendiumTables &Tables,
                                               TLabTestCompendiumLoadResults &Results) {
    TDataSet &Tests = Tables.Tests;
    TDataSet &Added = Tables.AddTests;
    TLabTestCompendiumCounts Counts;
    Tests.DisableControls();
    try {
        TCompendiumTestIndex Index(Tests);
        TField *TestOrder = Tests.FieldByName(OrderIdentifier);
        TField *TestResults = Tests.FieldByName(ResultsIdentifier);
        TField *TestLink = Tests.FieldByName(TestKey);
        TField *TestLab = Tests.FieldByName(QStringLiteral("LABID"));
        TField *TestTest = Tests.FieldByName(QStringLiteral("LABTESTID"));
        TField *AddedTest = Added.FieldByName(QStringLiteral("LABTESTID"));
        TField *AddedName = Added.FieldByName(QStringLiteral("LABTESTNAME"));
        TField *AddedInactive = Added.FieldByName(QStringLiteral("LABTESTINACTIVE"));
        // There is no rewind: reading begins at the reader's current record. Lines that repeat a
        // run's code or have an empty code are passed over without being counted or reported.
        for (; !Reader.Eof(); Reader.Next()) {
            if (!Reader.RecordHasOrderValues()) {
                ++Counts.Skipped;
                Results.AddSkipped(
                    Reader.ValueCount() == 0
                        ? CompendiumText("Line %1 is empty; it was skipped.").arg(Reader.RecNo())
                        : CompendiumText("Line %1 has %2 values where the order code and name "
                                         "need %3; it was skipped.")
                              .arg(Reader.RecNo())
                              .arg(Reader.ValueCount())
                              .arg(std::max(Reader.OrderCodeColumn(), Reader.OrderNameColumn()) +
                                   1));
                continue;
            }
            if (!Reader.StartsNewOrderCode())
                continue;
            const QString Code = Reader.OrderCode();
            const QString Name = Reader.OrderName();
            const QString Line = Code + QStringLiteral(" - ") + Name;
            int Place = -1;
            switch (Index.Decide(Code, Place)) {
            case TCompendiumTestIndex::TDecision::dcAlreadyExisted:
                ++Counts.AlreadyExisted;
                Results.AddAlreadyExists(Line);
                break;
            case TCompendiumTestIndex::TDecision::dcMatched:
                // The fields write to the current row, so the cursor must be moved to the decided
                // test before the edit.
                Tests.GotoBookmark(Index.Mark(Place));
                Tests.Edit();
                TestOrder->SetAsString(Code);
                Tests.Post();
                // Keeps the index in step with the posted row; without it a later run of this code
                // could match the same test again.
                Index.TookOrderCode(Place, Code);
                ++Counts.Matched;
                Results.AddMatched(Line);
                break;
            case TCompendiumTestIndex::TDecision::dcNone: {
                // This key joins the two new rows: it is the LABTESTID of both the created test
                // and the lab's row. The lab's row gets a separate key of its own for LABTOTESTID.
                const QString TestID = Tables.NewID();
                Added.Append();
                AddedTest->SetAsString(TestID);
                AddedName->SetAsString(Name);
                AddedInactive->SetAsString(QStringLiteral("F"));
                Added.Post();
                Tests.Append();
                TestLink->SetAsString(Tables.NewID());
                TestLab->SetAsString(Tables.LabID);
                TestTest->SetAsString(TestID);
                TestResults->SetAsString(Code);
                TestOrder->SetAsString(Code);
                KelvaAddressBook::SetShownField(Tests, QStringLiteral("LABTESTNAME"),
                                                Variant(Name));
                Tests.Post();
                // Both identifiers hold the code, so if it turns up again later in the file it
                // counts as already existing and no second test is created.
                Index.Append(Code, Code);
                ++Counts.Added;
                Results.AddAdded(Line);
                break;
            }
            }
        }
    } catch (...) {
        // The controls must be enabled again on failure too, to balance the disabling above. Rows
        // posted before the exception stay in the tables; nothing is rolled back here.
        Tests.First();
        Tests.EnableControls();
        throw;
    }
    Tests.First();
    Tests.EnableControls();
    return Counts;
}
