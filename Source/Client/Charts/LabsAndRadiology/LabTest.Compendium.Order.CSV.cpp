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
    explicit TCompendiumTestIndex(TDataSet &Tests) {
        for (Tests.First(); !Tests.Eof(); Tests.Next())
            Append(Tests.FieldByName(TestKey)->AsString(),
                   Tests.FieldByName(ResultsIdentifier)->AsString(),
                   Tests.FieldByName(OrderIdentifier)->AsString());
    }

    enum class TDecision { dcAlreadyExisted, dcMatched, dcNone };

    // The deciding test's place for the code (-1 with dcNone).
    TDecision Decide(const QString &Code, int &Place) {
        const int ByOrder = FByOrder.value(Code, INT_MAX);
        int ByResults = INT_MAX;
        auto Waiting = FWaitingByResults.find(Code);
        if (Waiting != FWaitingByResults.end()) {
            // A test leaves the queue once it has an order identifier.
            std::deque<int> &Queue = *Waiting;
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
        return ByOrder < ByResults ? TDecision::dcAlreadyExisted : TDecision::dcMatched;
    }

    // The test at the place took the code as its order identifier.
    void TookOrderCode(int Place, const QString &Code) {
        FBlankOrder[size_t(Place)] = false;
        auto Known = FByOrder.find(Code);
        if (Known == FByOrder.end() || *Known > Place)
            FByOrder.insert(Code, Place);
    }

    void Append(const QString &Key, const QString &Results, const QString &Order) {
        const int Place = int(FKeys.size());
        FKeys.push_back(Key);
        const bool Blank = IsBlank(Order);
        FBlankOrder.push_back(Blank);
        if (!FByOrder.contains(Order))
            FByOrder.insert(Order, Place);
        if (Blank)
            FWaitingByResults[Results].push_back(Place);
    }

    const QString &Key(int Place) const { return FKeys[size_t(Place)]; }

private:
    std::vector<QString> FKeys;
    std::vector<bool> FBlankOrder;
    QHash<QString, int> FByOrder;
    QHash<QString, std::deque<int>> FWaitingByResults;
};

} // namespace

// -- the reader

TLabTestCompendiumOrderCSV::TLabTestCompendiumOrderCSV(ILabTestCompendiumOrderCallback *Callback)
    : FCallback(Callback) {
    if (!FCallback)
        throw Exception(QStringLiteral("TLabTestCompendiumOrderCSV needs a callback"));
}

TLabTestCompendiumOrderCSV::~TLabTestCompendiumOrderCSV() = default;

void TLabTestCompendiumOrderCSV::Fail(const QString &Message) {
    FCallback->LoadError(Message);
    throw ELabTestCompendiumOrderCSVException(Message);
}

void TLabTestCompendiumOrderCSV::DoAfterLoad() {
    FOrderCodeColIdx = -1;
    FOrderNameColIdx = -1;
    FOrderCodeColName.clear();
    FOrderNameColName.clear();
    FLastOrderCode.clear();
    if (RecordCount() == 0)
        Fail(CompendiumText("There are no records"));
    for (int Col = 0; Col < ValueCount(); ++Col) {
        const QString Cell = GetValue(Col);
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
    Next();
}

QString TLabTestCompendiumOrderCSV::OrderCode() const {
    return GetValue(FOrderCodeColIdx);
}

QString TLabTestCompendiumOrderCSV::OrderName() const {
    return GetValue(FOrderNameColIdx);
}

bool TLabTestCompendiumOrderCSV::RecordHasOrderValues() const {
    return FOrderCodeColIdx >= 0 && FOrderNameColIdx >= 0 &&
           ValueCount() > std::max(FOrderCodeColIdx, FOrderNameColIdx);
}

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
    TLabTestCompendiumCounts Counts;
    Tests.DisableControls();
    try {
        TCompendiumTestIndex Index(Tests);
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
                if (!Tests.Locate(TestKey, Variant(Index.Key(Place))))
                    throw Exception(
                        QStringLiteral("The lab's test %1 is gone").arg(Index.Key(Place)));
                Tests.Edit();
                Tests.FieldByName(OrderIdentifier)->SetAsString(Code);
                Tests.Post();
                Index.TookOrderCode(Place, Code);
                ++Counts.Matched;
                Results.AddMatched(Line);
                break;
            case TCompendiumTestIndex::TDecision::dcNone: {
                const QString TestID = Tables.NewID();
                TDataSet &Added = Tables.AddTests;
                Added.Append();
                Added.FieldByName(QStringLiteral("LABTESTID"))->SetAsString(TestID);
                Added.FieldByName(QStringLiteral("LABTESTNAME"))->SetAsString(Name);
                Added.FieldByName(QStringLiteral("LABTESTINACTIVE"))
                    ->SetAsString(QStringLiteral("F"));
                Added.Post();
                const QString Key = Tables.NewID();
                Tests.Append();
                Tests.FieldByName(TestKey)->SetAsString(Key);
                Tests.FieldByName(QStringLiteral("LABID"))->SetAsString(Tables.LabID);
                Tests.FieldByName(QStringLiteral("LABTESTID"))->SetAsString(TestID);
                Tests.FieldByName(ResultsIdentifier)->SetAsString(Code);
                Tests.FieldByName(OrderIdentifier)->SetAsString(Code);
                KelvaAddressBook::SetShownField(Tests, QStringLiteral("LABTESTNAME"),
                                                Variant(Name));
                Tests.Post();
                Index.Append(Key, Code, Code);
                ++Counts.Added;
                Results.AddAdded(Line);
                break;
            }
            }
        }
    } catch (...) {
        Tests.First();
        Tests.EnableControls();
        throw;
    }
    Tests.First();
    Tests.EnableControls();
    return Counts;
}
