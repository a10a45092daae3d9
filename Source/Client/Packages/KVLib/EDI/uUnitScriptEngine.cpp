/*
 * Compiles unit scripts and runs them to turn a value into text, text into a value, or a value
 * into another unit. An engine publishes some of its members as script variables: a call sets the
 * inputs, runs the script and reads the outputs back. The caches keep compiled engines by unit and
 * script text, so a repeated call skips the compile. TUnitCacheListener passes change messages
 * about units to its cache, which drops the engines concerned, but not while a script of that
 * cache is running.
 */
#include "uUnitScriptEngine.h"

#include "uUnitConsts.h"
#include "uUnitData.h"
#include "uZOLTEventDirector.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTMessageInclude.h"

#include "Script/ScriptComponent.h"
#include "Script/ScriptRuntime.h"

#include "RTL/Strings.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <algorithm>

namespace {
Q_LOGGING_CATEGORY(lcUnits, "kelva.units")
} // namespace

KV_DEFINE_CLASS(TdatUnitScriptEngine, TdatZOLTScriptEngine)
KV_DEFINE_CLASS(TdatUnitFormatScriptEngine, TdatUnitScriptEngine)
KV_DEFINE_CLASS(TdatUnitParseScriptEngine, TdatUnitScriptEngine)
KV_DEFINE_CLASS(TdatUnitConversionScriptEngine, TdatUnitScriptEngine)

std::function<void(const QString &)> &UnitScriptShowMessage() {
    // Callers get a reference to this one function, so assigning to it replaces how a script's
    // message is shown. With an empty function ShowMessage does nothing, as the binding tests it
    // first.
    static std::function<void(const QString &)> Show = [](const QString &Msg) {
        KelMsgBox(QCoreApplication::applicationName(), QStringLiteral("Information"), Msg,
                  QString(), QString(), TZOLTMessageBoxKind::fkInformation,
                  TZOLTMessageBoxButtons::fbOk, 0, 0, false);
    };
    return Show;
}

// -- the function table

int FindSubStringPos(const QString &SomeStr, const QStringList &StrArray, int &FoundStrLen,
                     int &FoundStrIdx) {
    // The order of the array decides, not the place in the text. In "5 ft 3 in" with the array
    // "in", "ft" the result is 8, with length 2 and index 0, although "ft" stands earlier.
    // Positions count from 1 and 0 means not found; the index counts from 0 and keeps the caller's
    // value when nothing is found. Case must match.
    FoundStrLen = 0;
    for (int I = 0; I < StrArray.size(); ++I) {
        const QString &Item = StrArray[I];
        // An empty text is found at the start of every string, so it would end the search with a
        // match of length 0.
        if (Item.isEmpty())
            continue;
        const qsizetype At = SomeStr.indexOf(Item);
        if (At >= 0) {
            FoundStrLen = int(Item.size());
            FoundStrIdx = I;
            return int(At) + 1;
        }
    }
    return 0;
}

int ExtractStrings(const QString &Separators, const QString &WhiteSpace, const QString &Content,
                   TStrings *Strings) {
    if (Content.isEmpty())
        return 0;
    // Line breaks count as white space and as separators whatever the caller passes.
    const auto IsWhite = [&](QChar C) { return C == '\r' || C == '\n' || WhiteSpace.contains(C); };
    const auto IsSeparator = [&](QChar C) {
        return C == '\r' || C == '\n' || C == '\'' || C == '"' || Separators.contains(C);
    };
    int Result = 0;
    const qsizetype Size = Content.size();
    qsizetype Tail = 0;
    QChar Quote;
    for (;;) {
        while (Tail < Size && IsWhite(Content[Tail]))
            ++Tail;
        const qsizetype Head = Tail;
        for (;;) {
            // Outside quotes the scan stops at a separator or a quote; inside, only at the same
            // kind of quote that opened it. With the separator "," and a space as white space, a,
            // "b,c" gives two strings: a and "b,c", the second with its quotes. A quote that is
            // never closed runs to the end of the text.
            while (Tail < Size && (Quote.isNull() ? !IsSeparator(Content[Tail]) : Content[Tail] != Quote))
                ++Tail;
            if (Tail < Size && (Content[Tail] == '\'' || Content[Tail] == '"')) {
                if (Quote.isNull())
                    Quote = Content[Tail];
                else if (Quote == Content[Tail])
                    Quote = QChar();
                ++Tail;
            } else {
                break;
            }
        }
        // Separators next to each other leave nothing between them, so a,,b counts two strings and
        // not three.
        if (Tail > Head) {
            // Without a list the pieces are only counted.
            if (Strings)
                Strings->Add(Content.mid(Head, Tail - Head));
            ++Result;
        }
        if (Tail >= Size)
            return Result;
        // Steps over the separator that ended this piece; without it the next round would stop at
        // the same character for ever.
        ++Tail;
    }
}

int BreakAllStrings(const QString &Content, TStrings *Strings) {
    // Printable ASCII other than digits and the point separates, so the numbers remain: "5ft
    // 10.5in" gives "5" and "10.5". A minus sign is lost this way, so "-3" gives "3". Characters
    // beyond ASCII do not separate and stay attached to the number. The set is built once, on the
    // first call.
    static const QString Separators = [] {
        QString S;
        for (char16_t C = 32; C < 127; ++C)
            if (!(C >= '0' && C <= '9') && C != '.')
                S += QChar(C);
        return S;
    }();
    return ExtractStrings(Separators, QString(), Content, Strings);
}

namespace {

QString CharsOf(const Script::TScriptCall &Call, int Index) {
    // The script passes a set of characters as an array of one-character strings; joined, it can
    // be searched with contains.
    return Call.Strings(Index).join(QString());
}

// The functions unit scripts may call beyond the language's own, declared and bound for one
// engine.
class TUnitScriptFunctionsWrapper : public TZOLTScriptEnginePlugInWrapper {
public:
    TUnitScriptFunctionsWrapper(TdatUnitScriptEngine &Engine, bool ParseFunctions)
        : FEngine(Engine)
        , FParseFunctions(ParseFunctions) {}

    // The names the engine declares here must be those it binds in ExecuteImport, for that is how
    // the compiled script finds its variables.
    void Compile(Script::TScriptComponent &Script) override { FEngine.DeclareVariables(Script); }

    void CompileImport(Script::TScriptHost &Compiler) override {
        Compiler.AddFunction(QStringLiteral(
            "function FindSubStringPos(const SomeStr: string; const StrArray: array of string; "
            "var FoundStrLen, FoundStrIdx: integer): integer;"));
        Compiler.AddFunction(QStringLiteral(
            "function ExtractStrings(Separators, WhiteSpace: array of char; Content: string; "
            "Strings: TStringList): integer;"));
        Compiler.AddFunction(QStringLiteral(
            "function BreakAllStrings(Content: string; Strings: TStringList): integer;"));
        Compiler.AddFunction(QStringLiteral(
            "function StringReplace(const S, OldPattern, NewPattern: string): string;"));
        // The same flag guards the declaration here and the binding below. In engines without it,
        // a script that calls ShowMessage does not compile.
        if (FParseFunctions)
            Compiler.AddFunction(QStringLiteral("procedure ShowMessage(const Msg: string);"));
    }

    void ExecuteImport(Script::TScriptExec &Exec, Script::TScriptClassImporter &) override {
        using Script::TScriptCall;
        Exec.BindFunction(QStringLiteral("FindSubStringPos"), [](TScriptCall &Call) {
            // The locals start with the script's own values, because FindSubStringPos leaves the
            // index alone when nothing is found and the script then gets its value back.
            int Len = int(Call.Var(2).I), Idx = int(Call.Var(3).I);
            Call.ReturnInt(FindSubStringPos(Call.Str(0), Call.Strings(1), Len, Idx));
            Call.Var(2).I = Len;
            Call.Var(3).I = Idx;
        });
        Exec.BindFunction(QStringLiteral("ExtractStrings"), [](TScriptCall &Call) {
            Call.ReturnInt(ExtractStrings(CharsOf(Call, 0), CharsOf(Call, 1), Call.Str(2),
                                          Script::ScriptStringList(Call.Object(3))));
        });
        Exec.BindFunction(QStringLiteral("BreakAllStrings"), [](TScriptCall &Call) {
            Call.ReturnInt(BreakAllStrings(Call.Str(0), Script::ScriptStringList(Call.Object(1))));
        });
        Exec.BindFunction(QStringLiteral("StringReplace"), [](TScriptCall &Call) {
            QString S = Call.Str(0);
            // QString::replace with an empty pattern would insert the new text between the
            // characters, so an empty pattern returns the text unchanged. Otherwise every
            // occurrence is replaced in any case: "kg" also matches "KG".
            if (!Call.Str(1).isEmpty())
                S.replace(Call.Str(1), Call.Str(2), Qt::CaseInsensitive);
            Call.ReturnStr(S);
        });
        if (FParseFunctions)
            Exec.BindFunction(QStringLiteral("ShowMessage"), [](TScriptCall &Call) {
                if (const auto &Show = UnitScriptShowMessage())
                    Show(Call.Str(0));
            });
        FEngine.BindVariables(Exec);
    }

private:
    TdatUnitScriptEngine &FEngine;
    bool FParseFunctions;
};

const QString CRLF = QStringLiteral("\r\n");
const QString LFCR = QStringLiteral("\n\r");

} // namespace

// -- engines

TdatUnitScriptEngine::TdatUnitScriptEngine(bool ParseFunctions, TComponent *AOwner)
    : TdatZOLTScriptEngine(AOwner) {
    // classes and streams, but no file streams and no LoadFromFile or SaveToFile: a unit script
    // comes from the server and runs on every workstation
    PSScript()->SetUnits(Script::suClasses | Script::suStreams);
    FStepLimit = UnitScriptStepLimit;
    // The wrapper only stores the reference now. It calls the engine's virtual DeclareVariables
    // and BindVariables later, when a script is compiled or run and the derived engine is
    // complete.
    FWrappers.Add(std::make_unique<TUnitScriptFunctionsWrapper>(*this, ParseFunctions));
}

TdatUnitScriptEngine::~TdatUnitScriptEngine() = default;

TZOLTScriptEnginePlugInWrapperList *TdatUnitScriptEngine::NeedPlugInWrapperList() {
    return &FWrappers;
}

bool TdatUnitScriptEngine::SetScriptText(const QString &Script, QString &ErrorMsgs,
                                         const QString &Separator) {
    ErrorMsgs.clear();
    TStringList Msgs;
    // The typed null pointer selects the overload of CompileScript that is wanted.
    const bool Result = CompileScript(Script, &Msgs, static_cast<const TStrings *>(nullptr), false);
    // The separator goes before each message, so a non-empty result begins with one. After a
    // successful compile ErrorMsgs stays empty.
    if (!Result)
        for (int I = 0; I < Msgs.Count(); ++I)
            ErrorMsgs += Separator + Msgs.Strings(I);
    return Result;
}

TdatUnitFormatScriptEngine::TdatUnitFormatScriptEngine(TComponent *AOwner)
    : TdatUnitScriptEngine(false, AOwner) {}

void TdatUnitFormatScriptEngine::DeclareVariables(Script::TScriptComponent &Script) {
    Script.Compiler()->AddPointerVariable(QStringLiteral("UnitValue"), QStringLiteral("Double"));
    Script.Compiler()->AddPointerVariable(QStringLiteral("FormatText"), QStringLiteral("string"));
}

void TdatUnitFormatScriptEngine::BindVariables(Script::TScriptExec &Exec) {
    // The script reads and writes these members directly. They must therefore hold the inputs
    // before a run, and the next run overwrites the outputs.
    Exec.BindPointer(QStringLiteral("UnitValue"), &FUnitValue);
    Exec.BindPointer(QStringLiteral("FormatText"), &FFormatText);
}

bool TdatUnitFormatScriptEngine::SetFormatScript(const QString &Script, QString &ErrorMsgs) {
    return SetScriptText(Script, ErrorMsgs, CRLF);
}

bool TdatUnitFormatScriptEngine::Format(double UnitValue, QString &FormatText) {
    FUnitValue = UnitValue;
    FFormatText.clear(); // nothing of the last run shows through
    if (!ExecuteScript(false))
        return false;
    // The caller's text is touched only after a run that succeeded.
    FormatText = FFormatText;
    return true;
}

TdatUnitParseScriptEngine::TdatUnitParseScriptEngine(TComponent *AOwner)
    : TdatUnitScriptEngine(true, AOwner) {}

void TdatUnitParseScriptEngine::DeclareVariables(Script::TScriptComponent &Script) {
    Script.Compiler()->AddPointerVariable(QStringLiteral("TextInput"), QStringLiteral("string"));
    Script.Compiler()->AddPointerVariable(QStringLiteral("UnitValue"), QStringLiteral("Double"));
    Script.Compiler()->AddPointerVariable(QStringLiteral("ValidValue"), QStringLiteral("Double"));
}

void TdatUnitParseScriptEngine::BindVariables(Script::TScriptExec &Exec) {
    Exec.BindPointer(QStringLiteral("TextInput"), &FTextInput);
    Exec.BindPointer(QStringLiteral("UnitValue"), &FUnitValue);
    Exec.BindPointer(QStringLiteral("ValidValue"), &FValidValue);
}

bool TdatUnitParseScriptEngine::SetParseScript(const QString &Script, QString &ErrorMsgs) {
    return SetScriptText(Script, ErrorMsgs, LFCR);
}

bool TdatUnitParseScriptEngine::Parse(const QString &UnitID, const QString &TextInput,
                                      double &UnitValue) {
    FTextInput = TextInput;
    // a script that never sets ValidValue must not report the last run's value
    FUnitValue = 0;
    FValidValue = 0;
    if (!ExecuteScript(true)) {
        qCDebug(lcUnits) << "Execute Failed" << UnitID;
        return false;
    }
    // The script reports success by setting ValidValue to something other than zero. A text it
    // does not accept gives false like a failed run, but without the log line, and UnitValue keeps
    // the caller's value.
    if (FValidValue == 0)
        return false;
    UnitValue = FUnitValue;
    return true;
}

TdatUnitConversionScriptEngine::TdatUnitConversionScriptEngine(TComponent *AOwner)
    : TdatUnitScriptEngine(false, AOwner) {}

void TdatUnitConversionScriptEngine::DeclareVariables(Script::TScriptComponent &Script) {
    Script.Compiler()->AddPointerVariable(QStringLiteral("X"), QStringLiteral("Double"));
    Script.Compiler()->AddPointerVariable(QStringLiteral("Y"), QStringLiteral("Double"));
}

void TdatUnitConversionScriptEngine::BindVariables(Script::TScriptExec &Exec) {
    Exec.BindPointer(QStringLiteral("X"), &FX);
    Exec.BindPointer(QStringLiteral("Y"), &FY);
}

bool TdatUnitConversionScriptEngine::SetConvFormula(const QString &ConvFormula,
                                                    const QString &ConvFormulaType,
                                                    QString &ErrorMsgs) {
    // A simple formula becomes the right side of an assignment: X * 2.54 is compiled as begin, Y
    // := X * 2.54; and end. on three lines, so an X of 2 gives 5.08. A type other than "S", a
    // blank one included, means the formula is already a whole script.
    const QString Script =
        ConvFormulaType == QLatin1String(UnitConsts::ConversionScriptType::Simple)
            ? QStringLiteral("begin") + CRLF + QStringLiteral("Y := ") + ConvFormula +
                  QStringLiteral(";") + CRLF + QStringLiteral("end.")
            : ConvFormula;
    return SetScriptText(Script, ErrorMsgs, LFCR);
}

bool TdatUnitConversionScriptEngine::Convert(double X, double &Output) {
    FX = X;
    // A whole script may end without assigning Y; the result is then 0 and not that of the
    // previous run.
    FY = 0;
    if (!ExecuteScript(false))
        return false;
    Output = FY;
    return true;
}

// -- caches

class TUnitCacheListener : public TComponent, public IZOLTMessageReceiver {
    KV_INTERFACES(TComponent, IZOLTMessageReceiver)

public:
    explicit TUnitCacheListener(TUnitCache &Cache)
        : FCache(Cache) {
        TZOLTGlobals *Globals = ZOLTGlobals();
        // Without globals or a receiver list the cache still works, but no message tells it of
        // changes.
        if (Globals && Globals->MessageReceiverList) {
            FBus = Globals->MessageReceiverList.get();
            FBus->Add(TInterfacePtr<IZOLTMessageReceiver>(this));
        }
        if ((FDirector = ZOLTEventDirector()))
            FDirector->AddDataTypeID(QLatin1String(UnitConsts::DataID));
    }
    ~TUnitCacheListener() override {
        if (FBus)
            FBus->Remove(TInterfacePtr<IZOLTMessageReceiver>(this));
        // The director is compared with the current one, so that the ID is not removed through a
        // pointer to one that has been replaced.
        if (FDirector && FDirector == ZOLTEventDirector())
            FDirector->RemoveDataTypeID(QLatin1String(UnitConsts::DataID));
    }
    void HandMessageEx(TObject *, TZOLTMessage *Msg) override {
        if (!Msg || !Msg->IsType(QLatin1String(UnitConsts::DataID)))
            return;
        const auto *Changed = dynamic_cast<const TZOLTMessageStringID *>(Msg);
        // A message without a string ID does not say which unit changed. The empty ID then matches
        // every item, and the whole cache is dropped.
        FCache.DropUnit(Changed ? Changed->ID : QString());
    }

private:
    TUnitCache &FCache;
    TZOLTMessageReceiverList *FBus = nullptr;
    TZOLTEventDirector *FDirector = nullptr;
};

namespace {

// A change names one unit, or a conversion by its pair of units.
bool Touches(const QString &ChangedID, const QString &UnitID) {
    // Looking for the unit within the changed ID covers an ID made of two units. It can also match
    // too much, as "KG" is found in "KGM"; that costs one more compile and no wrong result.
    return ChangedID.isEmpty() ||
           (!UnitID.isEmpty() && ChangedID.contains(UnitID, Qt::CaseInsensitive));
}

template <class T> void EraseIf(std::vector<std::unique_ptr<T>> &Items, const auto &Doomed) {
    Items.erase(std::remove_if(Items.begin(), Items.end(),
                               [&](const std::unique_ptr<T> &Item) { return Doomed(*Item); }),
                Items.end());
}

} // namespace

TUnitCache::TUnitCache()
    : FListener(std::make_unique<TUnitCacheListener>(*this)) {}

TUnitCache::~TUnitCache() = default;

void TUnitCache::DropUnit(const QString &UnitID) {
    // A running script can show a message box, and a change message may arrive meanwhile. Dropping
    // the item at once would destroy the engine whose script is still running, so the ID waits
    // until Running is done.
    if (FRunning > 0) {
        FPendingDrops << UnitID;
        return;
    }
    DoDropUnit(UnitID);
}

bool TUnitCache::Running(const std::function<bool()> &Run) {
    // This is a count and not a flag, because a run can start while another is still going on.
    ++FRunning;
    bool Result = false;
    try {
        Result = Run();
    } catch (...) {
        // The count must go down after an exception too, or later drops would be put off for ever.
        --FRunning;
        throw;
    }
    // Only the end of the outermost run applies the waiting drops, as until then an outer engine
    // is still in use.
    if (--FRunning == 0)
        while (!FPendingDrops.isEmpty())
            DoDropUnit(FPendingDrops.takeFirst());
    return Result;
}

TUnitFormatCache::TUnitFormatCache() = default;
TUnitFormatCache::~TUnitFormatCache() = default;

void TUnitFormatCache::DoDropUnit(const QString &UnitID) {
    // AddFormat fills UnitIDFrom only. The blank UnitIDTo matches nothing but a drop of the whole
    // cache.
    EraseIf(FItems, [&](const TUnitFormatCacheItem &I) {
        return Touches(UnitID, I.UnitIDFrom) || Touches(UnitID, I.UnitIDTo);
    });
}

TUnitFormatCacheItem *TUnitFormatCache::AddFormat(const QString &UnitID, const QString &Script) {
    auto Item = std::make_unique<TUnitFormatCacheItem>();
    Item->UnitIDFrom = UnitID;
    Item->Script = Script;
    Item->Formatter = std::make_unique<TdatUnitFormatScriptEngine>();
    QString Errors;
    Item->Formatter->SetFormatScript(Script, Errors); // a failure shows when it runs
    ++FCompiles;
    // the unit's item for another script text gives way
    EraseIf(FItems, [&](const TUnitFormatCacheItem &I) { return I.UnitIDFrom == UnitID; });
    // The vector holds pointers, so its growth does not move the items, and the pointer returned
    // stays good until the item is erased.
    FItems.push_back(std::move(Item));
    return FItems.back().get();
}

bool TUnitFormatCache::Format(const QString &UnitID, double UnitValue, QString &FormatText,
                              const QString &Script) {
    TUnitFormatCacheItem *Item = nullptr;
    // The script text is part of the match, so an edited script never runs with the engine
    // compiled for the old text.
    for (const auto &I : FItems)
        if (I->UnitIDFrom == UnitID && I->Script == Script) {
            Item = I.get();
            break;
        }
    if (!Item)
        Item = AddFormat(UnitID, Script);
    return Running([&] { return Item->Formatter->Format(UnitValue, FormatText); });
}

TUnitParseCache::TUnitParseCache() = default;
TUnitParseCache::~TUnitParseCache() = default;

void TUnitParseCache::DoDropUnit(const QString &UnitID) {
    EraseIf(FItems, [&](const TUnitParseCacheItem &I) { return Touches(UnitID, I.UnitID); });
}

bool TUnitParseCache::Parse(const QString &UnitID, const QString &TextInput, double &UnitValue,
                            const QString &Script) {
    TUnitParseCacheItem *Item = nullptr;
    for (const auto &I : FItems)
        if (I->UnitID == UnitID && I->Script == Script) {
            Item = I.get();
            break;
        }
    if (!Item) {
        auto New = std::make_unique<TUnitParseCacheItem>();
        New->UnitID = UnitID;
        New->Script = Script;
        New->Parser = std::make_unique<TdatUnitParseScriptEngine>();
        QString Text = Script;
        // An empty Script asks for the one stored with the unit. The item keeps the empty text as
        // its key, so later calls of this kind find it without a query; a change message drops it,
        // and the next call reads the stored script again.
        if (Text.isEmpty()) {
            TdatUnitData Data;
            Data.LookupUnitParseScript(UnitID, Text);
        }
        QString Errors;
        New->Parser->SetParseScript(Text, Errors); // a failure shows when it runs
        ++FCompiles;
        EraseIf(FItems, [&](const TUnitParseCacheItem &I) { return I.UnitID == UnitID; });
        FItems.push_back(std::move(New));
        Item = FItems.back().get();
    }
    return Running([&] { return Item->Parser->Parse(UnitID, TextInput, UnitValue); });
}

TUnitConversionCache::TUnitConversionCache() = default;
TUnitConversionCache::~TUnitConversionCache() = default;

void TUnitConversionCache::DoDropUnit(const QString &UnitID) {
    EraseIf(FItems, [&](const TUnitConversionCacheItem &I) {
        return Touches(UnitID, I.UnitIDFrom) || Touches(UnitID, I.UnitIDTo);
    });
}

bool TUnitConversionCache::Convert(const QString &ConvFormula, const QString &ConvFormulaType,
                                   const QString &UnitIDFrom, double ValueFrom,
                                   const QString &UnitIDTo, double &ValueTo) {
    // A unit converts to itself unchanged, and the formula is not even compiled, so an invalid one
    // goes unnoticed here.
    if (UnitIDFrom == UnitIDTo) {
        ValueTo = ValueFrom;
        return true;
    }
    // The type belongs to the key, because the same text compiles differently as an expression and
    // as a whole script. A simple formula gives for example "S:X * 2.54".
    const QString Key = ConvFormulaType + QLatin1Char(':') + ConvFormula;
    TUnitConversionCacheItem *Item = nullptr;
    for (const auto &I : FItems)
        if (I->UnitIDFrom == UnitIDFrom && I->UnitIDTo == UnitIDTo && I->Script == Key) {
            Item = I.get();
            break;
        }
    if (!Item) {
        auto New = std::make_unique<TUnitConversionCacheItem>();
        New->UnitIDFrom = UnitIDFrom;
        New->UnitIDTo = UnitIDTo;
        New->Script = Key;
        New->Converter = std::make_unique<TdatUnitConversionScriptEngine>();
        QString Errors;
        ++FCompiles;
        // Unlike the format and parse caches, this one reports a compile error at once. The
        // exception comes before anything is stored, so the pair's former item stays, and the next
        // call with the faulty formula compiles and throws again.
        if (!New->Converter->SetConvFormula(ConvFormula, ConvFormulaType, Errors))
            throw Exception(QStringLiteral("Could not compile conversion formula: ") + Errors);
        // One item is kept for a pair of units in this direction; the way back has an item of its
        // own.
        EraseIf(FItems, [&](const TUnitConversionCacheItem &I) {
            return I.UnitIDFrom == UnitIDFrom && I.UnitIDTo == UnitIDTo;
        });
        FItems.push_back(std::move(New));
        Item = FItems.back().get();
    }
    // ValueTo is written only when the script has run to its end; on false it keeps the caller's
    // value.
    return Running([&] { return Item->Converter->Convert(ValueFrom, ValueTo); });
}
