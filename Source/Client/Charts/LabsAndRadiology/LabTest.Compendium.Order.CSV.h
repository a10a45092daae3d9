#pragma once

#include "ZOLT.CSV.h"

#include "RTL/Interfaces.h"
#include "RTL/SysUtils.h"

#include <QString>

#include <functional>

class TDataSet;

// A lab's compendium: the tests it accepts as comma-separated text, one record per line after a
// header line. Two columns are needed, found by their captions (spaces around them and letter
// case ignored): the order code ("order code", "order choice id", "ordercode") and the order
// name ("order name", "order code name", "order choice name", "ordername"); others are ignored.
// Without a byte-order mark the file is read as Windows-1252 (the reader's rule).

// Where the reader reports what it found in the header and why a file is not a compendium.
class ILabTestCompendiumOrderCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{A4D3B469-8840-4AF0-87FD-C36CC3A28DFD}")
    virtual void LoadError(const QString &Message) = 0;
    virtual void LoadMessage(const QString &Message) = 0;
};

// A file that cannot be read as a compendium: no lines, no code or no name column.
KV_DECLARE_EXCEPTION(ELabTestCompendiumOrderCSVException, Exception, )

class TLabTestCompendiumOrderCSV : public TZOLTCSVReader {
public:
    // The callback is not owned and must be given.
    explicit TLabTestCompendiumOrderCSV(ILabTestCompendiumOrderCallback *Callback);
    ~TLabTestCompendiumOrderCSV() override;

    // The current record's values in the two columns, untrimmed. A record with fewer values
    // raises the reader's index error; RecordHasOrderValues says first.
    QString OrderCode() const;
    QString OrderName() const;
    bool RecordHasOrderValues() const;
    // A compendium lists a test once per component line: true for the first record of a run of
    // one code (exact comparison), which the reader then remembers as the last code. A record
    // with an empty code never starts one.
    bool StartsNewOrderCode();

    int OrderCodeColumn() const { return FOrderCodeColIdx; }
    int OrderNameColumn() const { return FOrderNameColIdx; }

protected:
    // Finds the columns on line 1 and moves to line 2; raises
    // ELabTestCompendiumOrderCSVException (after telling the callback) when it cannot.
    void DoAfterLoad() override;

private:
    void Fail(const QString &Message);

    ILabTestCompendiumOrderCallback *FCallback;
    int FOrderCodeColIdx = -1;
    int FOrderNameColIdx = -1;
    QString FOrderCodeColName;
    QString FOrderNameColName;
    QString FLastOrderCode;
};

// Where a load into a lab reports each decision, as the load-results window groups them.
class TLabTestCompendiumLoadResults {
public:
    virtual ~TLabTestCompendiumLoadResults();
    // Each line is the order code, " - " and the order name.
    virtual void AddAlreadyExists(const QString &Line) = 0;
    virtual void AddMatched(const QString &Line) = 0;
    virtual void AddAdded(const QString &Line) = 0;
    // A data line that was skipped, with its number.
    virtual void AddSkipped(const QString &Message) = 0;
};

// The tables a load decides over: the lab's tests ("LabTestsByLab": LABTOTESTID, LABID,
// LABTESTID, LABIDENTIFIER, LABORDERIDENTIFIER, LABTESTNAME) and the tests it creates
// ("AddLabTests": LABTESTID, LABTESTNAME, LABTESTINACTIVE), both open.
struct TLabTestCompendiumTables {
    TDataSet &Tests;
    TDataSet &AddTests;
    QString LabID;
    // A new key: 32 hexadecimal digits.
    std::function<QString()> NewID;
};

// What one load did.
struct TLabTestCompendiumCounts {
    int AlreadyExisted = 0;
    int Matched = 0;
    int Added = 0;
    int Skipped = 0;
};

// The loaded reader's data records into the lab, in file order: per run of one order code the
// first test (in table order) whose order identifier is the code decides "Already Existed", or
// the first whose results identifier is the code while its order identifier is blank takes the
// code ("Matched"); with neither a new test of the order name is created and offered under the
// code ("Added"). A record with too few values, or an empty line, is reported and skipped. The
// tests list is held still and left on its first row. Nothing reaches the server.
TLabTestCompendiumCounts LoadLabTestCompendium(TLabTestCompendiumOrderCSV &Reader,
                                               const TLabTestCompendiumTables &Tables,
                                               TLabTestCompendiumLoadResults &Results);
