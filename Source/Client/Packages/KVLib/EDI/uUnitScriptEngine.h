#pragma once

#include "KVLibGlobal.h"

#include "uZOLTScriptEngine.h"
#include "uZOLTScriptEnginePlugInInclude.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TUnitCacheListener;

// Statements a unit script may take in one run: one that loops for ever fails instead of
// freezing the window.
inline constexpr qint64 UnitScriptStepLimit = 1000000;

// How ShowMessage of a parse script reaches the user; the message box unless replaced.
KVLIB_EXPORT std::function<void(const QString &)> &UnitScriptShowMessage();

// The unit engines' shared part: the class library without file access, the function table,
// the step limit, and variables reset before every run.
class KVLIB_EXPORT TdatUnitScriptEngine : public TdatZOLTScriptEngine {
    KV_CLASS(TdatUnitScriptEngine, TdatZOLTScriptEngine)

public:
    ~TdatUnitScriptEngine() override;

    // Declares the engine's variables while compiling and binds them for the run.
    virtual void DeclareVariables(Script::TScriptComponent &Script) = 0;
    virtual void BindVariables(Script::TScriptExec &Exec) = 0;

protected:
    TdatUnitScriptEngine(bool ParseFunctions, TComponent *AOwner);
    TZOLTScriptEnginePlugInWrapperList *NeedPlugInWrapperList() override;
    // Compiles; on failure ErrorMsgs holds Separator and the text of each message in order.
    bool SetScriptText(const QString &Script, QString &ErrorMsgs, const QString &Separator);

private:
    TZOLTScriptEnginePlugInWrapperList FWrappers;
};

class KVLIB_EXPORT TdatUnitFormatScriptEngine : public TdatUnitScriptEngine {
    KV_CLASS(TdatUnitFormatScriptEngine, TdatUnitScriptEngine)

public:
    explicit TdatUnitFormatScriptEngine(TComponent *AOwner = nullptr);
    bool SetFormatScript(const QString &Script, QString &ErrorMsgs);
    bool Format(double UnitValue, QString &FormatText);

    void DeclareVariables(Script::TScriptComponent &Script) override;
    void BindVariables(Script::TScriptExec &Exec) override;

private:
    double FUnitValue = 0;
    QString FFormatText;
};

class KVLIB_EXPORT TdatUnitParseScriptEngine : public TdatUnitScriptEngine {
    KV_CLASS(TdatUnitParseScriptEngine, TdatUnitScriptEngine)

public:
    explicit TdatUnitParseScriptEngine(TComponent *AOwner = nullptr);
    bool SetParseScript(const QString &Script, QString &ErrorMsgs);
    // True when the script set ValidValue to something other than 0.
    bool Parse(const QString &UnitID, const QString &TextInput, double &UnitValue);

    void DeclareVariables(Script::TScriptComponent &Script) override;
    void BindVariables(Script::TScriptExec &Exec) override;

private:
    QString FTextInput;
    double FUnitValue = 0;
    double FValidValue = 0;
};

class KVLIB_EXPORT TdatUnitConversionScriptEngine : public TdatUnitScriptEngine {
    KV_CLASS(TdatUnitConversionScriptEngine, TdatUnitScriptEngine)

public:
    explicit TdatUnitConversionScriptEngine(TComponent *AOwner = nullptr);
    // A Simple formula ("S") is the expression of Y in X; any other type is a whole script.
    bool SetConvFormula(const QString &ConvFormula, const QString &ConvFormulaType,
                        QString &ErrorMsgs);
    bool Convert(double X, double &Output);

    void DeclareVariables(Script::TScriptComponent &Script) override;
    void BindVariables(Script::TScriptExec &Exec) override;

private:
    double FX = 0;
    double FY = 0;
};

// -- caches: one compiled engine per unit (or pair), keyed by the unit and the script text,
// and dropped when the server reports a change of that unit

class KVLIB_EXPORT TUnitFormatCacheItem {
public:
    QString UnitIDFrom;
    QString UnitIDTo;
    QString Script;
    std::unique_ptr<TdatUnitFormatScriptEngine> Formatter;
};

class KVLIB_EXPORT TUnitParseCacheItem {
public:
    QString UnitID;
    QString Script; // as the caller gave it: empty for the stored script
    std::unique_ptr<TdatUnitParseScriptEngine> Parser;
};

class KVLIB_EXPORT TUnitConversionCacheItem {
public:
    QString UnitIDFrom;
    QString UnitIDTo;
    QString Script; // type and formula
    std::unique_ptr<TdatUnitConversionScriptEngine> Converter;
};

// A cache listens for "Units of Measure" changes while it lives and drops the changed unit's
// items; a drop waits while one of its engines runs (a parse script's message box pumps
// events).
class KVLIB_EXPORT TUnitCache {
public:
    TUnitCache(const TUnitCache &) = delete;
    TUnitCache &operator=(const TUnitCache &) = delete;
    virtual ~TUnitCache();
    // How many engines were made (each compiled once).
    int Compiles() const { return FCompiles; }
    // Drops the items of a unit; every item for an empty ID.
    void DropUnit(const QString &UnitID);

protected:
    TUnitCache();
    virtual void DoDropUnit(const QString &UnitID) = 0;
    bool Running(const std::function<bool()> &Run);
    int FCompiles = 0;

private:
    std::unique_ptr<TUnitCacheListener> FListener;
    int FRunning = 0;
    QStringList FPendingDrops;
};

class KVLIB_EXPORT TUnitFormatCache : public TUnitCache {
public:
    TUnitFormatCache();
    ~TUnitFormatCache() override;
    bool Format(const QString &UnitID, double UnitValue, QString &FormatText,
                const QString &Script);
    TUnitFormatCacheItem *AddFormat(const QString &UnitID, const QString &Script);
    int Count() const { return int(FItems.size()); }
    TUnitFormatCacheItem *Items(int Index) const { return FItems[size_t(Index)].get(); }

protected:
    void DoDropUnit(const QString &UnitID) override;

private:
    std::vector<std::unique_ptr<TUnitFormatCacheItem>> FItems;
};

class KVLIB_EXPORT TUnitParseCache : public TUnitCache {
public:
    TUnitParseCache();
    ~TUnitParseCache() override;
    // An empty Script reads the unit's stored parse script.
    bool Parse(const QString &UnitID, const QString &TextInput, double &UnitValue,
               const QString &Script);
    int Count() const { return int(FItems.size()); }
    TUnitParseCacheItem *Items(int Index) const { return FItems[size_t(Index)].get(); }

protected:
    void DoDropUnit(const QString &UnitID) override;

private:
    std::vector<std::unique_ptr<TUnitParseCacheItem>> FItems;
};

class KVLIB_EXPORT TUnitConversionCache : public TUnitCache {
public:
    TUnitConversionCache();
    ~TUnitConversionCache() override;
    // The same unit gives the value back without a script; a formula that does not compile
    // raises "Could not compile conversion formula: " and the messages.
    bool Convert(const QString &ConvFormula, const QString &ConvFormulaType,
                 const QString &UnitIDFrom, double ValueFrom, const QString &UnitIDTo,
                 double &ValueTo);
    int Count() const { return int(FItems.size()); }
    TUnitConversionCacheItem *Items(int Index) const { return FItems[size_t(Index)].get(); }

protected:
    void DoDropUnit(const QString &UnitID) override;

private:
    std::vector<std::unique_ptr<TUnitConversionCacheItem>> FItems;
};

// -- the functions unit scripts may call beyond the language's own

// The 1-based position of the first element of StrArray that occurs in SomeStr; FoundStrLen
// and FoundStrIdx its length and index. 0 (FoundStrLen 0, FoundStrIdx unchanged) when none
// does; empty elements never match.
KVLIB_EXPORT int FindSubStringPos(const QString &SomeStr, const QStringList &StrArray,
                                  int &FoundStrLen, int &FoundStrIdx);
// The parts of Content between separators (and line breaks), quotes grouping, leading white space
// skipped, empty parts left out; how many parts there are.
KVLIB_EXPORT int ExtractStrings(const QString &Separators, const QString &WhiteSpace,
                                const QString &Content, TStrings *Strings);
// The numbers written in Content.
KVLIB_EXPORT int BreakAllStrings(const QString &Content, TStrings *Strings);
