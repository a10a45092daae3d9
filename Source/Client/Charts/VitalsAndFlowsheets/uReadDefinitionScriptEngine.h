#pragma once

#include "uZOLTScriptEngine.h"

#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "RTL/Variants.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TVitalItemList;

// What a formula may know of the patient.
struct TReadDefinitionScriptEnginePatientInfo {
    // "M", "F" or empty when not known.
    QString Sex;
    // Whole years.
    int Age = 0;
    // Carried for the callers; the engine does not read it.
    TDateTime BirthDate;
};

// Statements one formula run may take: a formula that loops for ever fails instead of freezing
// the vitals editor.
inline constexpr qint64 ReadDefinitionScriptStepLimit = 1000000;

// How ShowMessage of a formula reaches the user; a plain message box unless replaced.
std::function<void(const QString &)> &ReadDefinitionScriptShowMessage();

// The formula engine of automatically calculated readings. A formula is a script that assigns
// ResultValue (double for a numeric reading, string for a text one; a reading of any other
// type cannot be calculated) and may call ShowMessage. Other readings and the patient facts
// enter as tokens: {READDEFINITIONID}, {AGE} and {SEX} in the stored form.
//
// Each token is a typed variable of the program, bound to its value when the formula runs:
// a numeric reading a double, a text reading and the sex a string, the age an integer. A token
// written inside a quoted string stands for its value as text there. So the program text never
// holds a value: it is compiled once and what a reading holds can never become code. A
// formula whose input is missing (no such reading in the group, an empty or unreadable value,
// a date reading, the sex not known) gives an empty result without being run.
//
// Numeric inputs are rounded to seven significant digits and then to four decimals before the
// formula sees them, and written with "." where they stand as text.
class TdatReadDefinitionScriptEngine : public TdatZOLTScriptEngine {
    KV_CLASS(TdatReadDefinitionScriptEngine, TdatZOLTScriptEngine)

public:
    explicit TdatReadDefinitionScriptEngine(TComponent *AOwner = nullptr);
    ~TdatReadDefinitionScriptEngine() override;

    // Keeps the three texts and compiles the formula (tokens of readings taken as numbers);
    // true when it compiles. Otherwise ErrorMsgs holds, for each message, a line feed, a
    // carriage return and the message.
    bool SetAutoCalcScript(const QString &Script, const QString &ScriptType,
                           const QString &DataType, QString &ErrorMsgs);
    // The data type of the reading being calculated (the type of ResultValue).
    void SetDataType(const QString &DataType);
    const QString &Script() const { return FScript; }
    const QString &ScriptType() const { return FScriptType; }
    const QString &DataType() const { return FDataType; }

    // The formula evaluated against the readings and the patient: a double for a numeric
    // reading, a string for a text one; empty when an input is missing or the formula does
    // not compile or fails while it runs.
    Variant AutoCalc(const TVitalItemList &Items,
                     const TReadDefinitionScriptEnginePatientInfo &PatientInfo);

    // The tokens of a formula as the user writes them ("{Weight}") typed by data type code,
    // for compiling a formula in that form; names compare without regard to case. A token
    // not listed is taken as a number.
    void SetTokenDataTypes(const QHash<QString, QString> &DataTypes);
    // Compiles Script with its tokens typed by SetTokenDataTypes (without running it); one
    // line per compiler message into Msgs, positions in the text as written.
    bool CompileFormula(const QString &Script, TStrings *Msgs);

    // How many times a formula was compiled (once per text and token types).
    int Compiles() const { return FCompiles; }

    // The distinct token names of a text, in the order they first occur, as written (names
    // compared without regard to case).
    static QStringList TokenNames(const QString &Text);

protected:
    void PSScriptCompile(Script::TScriptComponent &Script) override;
    void PSScriptCompImport(Script::TScriptHost &Compiler) override;
    void PSScriptExecImport(Script::TScriptExec &Exec,
                            Script::TScriptClassImporter &ClassImporter) override;

private:
    enum class TTokenKind { tkNumber, tkText, tkInteger };
    struct TToken {
        QString Name;
        TTokenKind Kind = TTokenKind::tkNumber;
    };

    // Compiles FScript (or Text) with the tokens as variables of their kinds, unless the last
    // compile was of the same text, kinds and data type; the messages into Msgs when given.
    bool Prepare(const QString &Text, const std::vector<TToken> &Tokens, TStrings *Msgs);

    QString FScript;
    QString FScriptType;
    QString FDataType;
    double FResDbl = 0;
    QString FResStr;

    QHash<QString, QString> FTokenDataTypes;
    // The compiled program's tokens and their values while it runs: each token has a typed
    // variable and one with its text (for a token inside a quoted string).
    std::vector<TToken> FTokens;
    std::vector<double> FNumbers;
    std::vector<qint64> FIntegers;
    std::vector<QString> FTexts;
    std::vector<QString> FTokenTexts;
    // What the last compile was of, and whether it compiled.
    QString FCompiledKey;
    bool FCompiled = false;
    QString FCompiledDataType;
    int FCompiles = 0;
};

// One reading of the set being edited.
class TVitalItem {
public:
    TVitalItem();
    virtual ~TVitalItem();
    TVitalItem(const TVitalItem &) = delete;
    TVitalItem &operator=(const TVitalItem &) = delete;

    // Stores the value; the vitals editor's row item also shows it.
    virtual void SetReadValue(const Variant &Value);
    // Empty, a double for a numeric reading whose text reads as a number, else a string.
    const Variant &ReadValue() const { return FReadValue; }

    // True makes the item's own engine, false frees it.
    bool AutoCalc() const { return FAutoCalcEng != nullptr; }
    void SetAutoCalc(bool Value);
    TdatReadDefinitionScriptEngine *AutoCalcEng() const { return FAutoCalcEng.get(); }
    // The formula in its stored form. With an engine, AutoCalcReq gets its token names and
    // the engine the formula (AutoCalcScriptType and DataType set first).
    const QString &AutoCalcScript() const { return FAutoCalcScript; }
    void SetAutoCalcScript(const QString &Value);
    // The formula's token names, one "NAME=" line each.
    TStringList &AutoCalcReq() { return FAutoCalcReq; }

    // Key of the stored value; empty until stored.
    QString ReadValueID;
    QString ReadDefinitionID;
    QString ReadName;
    int OrderID = 0;
    // "N", "T" or "D".
    QString DataType;
    // The pick list, one value per line.
    TStringList ItemListValues;
    QString AutoCalcScriptType;
    QString UnitID;
    // Done in the recalculation pass under way.
    bool Calculated = false;

private:
    Variant FReadValue;
    QString FAutoCalcScript;
    TStringList FAutoCalcReq;
    std::unique_ptr<TdatReadDefinitionScriptEngine> FAutoCalcEng;
};

class TVitalItemListEnumerator;

// The readings of a set, in order; the list owns them.
class TVitalItemList {
public:
    TVitalItemList();
    ~TVitalItemList();
    TVitalItemList(const TVitalItemList &) = delete;
    TVitalItemList &operator=(const TVitalItemList &) = delete;

    // Each answers the item's index.
    int Add(std::unique_ptr<TVitalItem> Item);
    void Insert(int Index, std::unique_ptr<TVitalItem> Item);
    // Out of the list, not freed: the caller has it; null when not listed.
    std::unique_ptr<TVitalItem> Extract(TVitalItem *Item);
    // Out of the list and freed; its former index, -1 when not listed.
    int Remove(TVitalItem *Item);
    void Clear();
    int IndexOf(const TVitalItem *Item) const;
    int Count() const { return int(FItems.size()); }
    TVitalItem *Items(int Index) const { return FItems.at(size_t(Index)).get(); }
    // Null for an empty list.
    TVitalItem *First() const;
    TVitalItem *Last() const;
    TVitalItemListEnumerator GetEnumerator() const;

    // The first item whose field equals the text exactly (letter case counts); null when none.
    TVitalItem *FindByReadDefinitionID(const QString &ReadDefinitionID) const;
    TVitalItem *FindByReadValueID(const QString &ReadValueID) const;
    // Calculated cleared on every item: the start of a recalculation pass.
    void ResetCalculated();

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<std::unique_ptr<TVitalItem>> FItems;
};

// Starts before the first item; MoveNext steps forward and answers whether there is one.
class TVitalItemListEnumerator {
public:
    explicit TVitalItemListEnumerator(const TVitalItemList &List)
        : FList(List) {}
    bool MoveNext() { return ++FIndex < FList.Count(); }
    TVitalItem *Current() const { return FList.Items(FIndex); }

private:
    const TVitalItemList &FList;
    int FIndex = -1;
};
