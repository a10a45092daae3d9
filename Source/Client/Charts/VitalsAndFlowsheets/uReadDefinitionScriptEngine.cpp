/*
 * Runs the script formulas of calculated readings and keeps the list of readings they draw on.
 * Rewrite turns the {name} tokens of a formula into program variables numbered by their place in
 * TokenNames, Prepare compiles the result, and AutoCalc copies the reading values into the member
 * arrays those variables are bound to, executes the program and reads FResDbl or FResStr. The
 * order matters: kinds first, then Prepare, then values, because a new compile resizes and clears
 * the arrays. The compile and execute hooks both work from FTokens and FCompiledDataType, so they
 * describe the same program.
 */
#include "uReadDefinitionScriptEngine.h"

#include "uReadDefinitionIncludeShared.h"

#include "uZOLTMessageBox.h"

#include "qnTokenReplace.h"

#include "Script/ScriptComponent.h"
#include "Script/ScriptRuntime.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

KV_DEFINE_CLASS(TdatReadDefinitionScriptEngine, TdatZOLTScriptEngine)

namespace {

using uReadDefinitionIncludeShared::ReadDefConsts;

const QString ResultValueName = QStringLiteral("ResultValue");
const QString MessageLineBreak = QStringLiteral("\n\r");

// The program's names of a token: its typed variable and its text.
QString VariableName(int Index) {
    // Index is the token's place in the list from TokenNames, so place 0 is _Token1. Rewrite, both
    // script hooks and the message clean-up build the name here and must agree on it.
    return QStringLiteral("_Token%1").arg(Index + 1);
}
QString TextVariableName(int Index) {
    return VariableName(Index) + QStringLiteral("Text");
}

// Each token as written is found from a "{" to the next "}"; the search goes on after it.
template <class TVisit> void ForEachToken(const QString &Text, TVisit Visit) {
    // A "{" inside a token belongs to its name: "{a{b}" gives "a{b". A last "{" without a "}" ends
    // the search and is not visited. Rewrite pairs braces by the same rule, which is how it finds
    // the names collected here.
    for (qsizetype Start = Text.indexOf(u'{'); Start >= 0;) {
        const qsizetype End = Text.indexOf(u'}', Start + 1);
        if (End < 0)
            return;
        Visit(Text.mid(Start + 1, End - Start - 1));
        Start = Text.indexOf(u'{', End + 1);
    }
}

// The formula with every token replaced by its variable, and for each character of the result
// (and one past its end) the index in the formula it stands for. A quoted string holding
// tokens becomes a parenthesised concatenation of its pieces and the tokens' text variables.
// Comments are copied; a token in one is replaced as anywhere else.
struct TRewritten {
    QString Text;
    QList<qsizetype> Origins;
};

// One pass over the formula, with a branch each for code, the two comment forms and quoted
// strings. For "{A} * 2" the result is "_Token1 * 2" with Origins of seven 0s, then 3, 4, 5, 6,
// and 7 for the place past the end.
TRewritten Rewrite(const QString &Written, const QHash<QString, int> &IndexByName) {
    TRewritten R;
    const qsizetype Size = Written.size();
    // Gives each character of Part the same origin, so that Text and Origins stay equally long
    // until the closing entry is added.
    const auto Emit = [&R](const QString &Part, qsizetype Origin) {
        R.Text += Part;
        for (qsizetype I = 0; I < Part.size(); ++I)
            R.Origins.append(Origin);
    };
    const auto Copy = [&](qsizetype &At) {
        Emit(Written.mid(At, 1), At);
        ++At;
    };
    // The end of the token starting at At, or -1 when no token starts there.
    const auto TokenEnd = [&Written](qsizetype At) {
        return Written[At] == u'{' ? Written.indexOf(u'}', At + 1) : qsizetype(-1);
    };
    const auto TokenIndex = [&](qsizetype At, qsizetype End) {
        // Upper case matches the keys Prepare put into the hash, so {Weight} and {WEIGHT} share
        // one variable.
        return IndexByName.value(Written.mid(At + 1, End - At - 1).toUpper(), -1);
    };
    // A token outside a string: its variable.
    const auto Token = [&](qsizetype &At) {
        const qsizetype End = TokenEnd(At);
        if (End < 0)
            return false;
        const int Index = TokenIndex(At, End);
        Emit(Index < 0 ? QString() : VariableName(Index), At);
        At = End + 1;
        return true;
    };
    qsizetype At = 0;
    while (At < Size) {
        const QChar C = Written[At];
        if (C == u'{') {
            if (!Token(At)) {
                // With no "}" left in the text the rest is copied unchanged. It all takes the
                // origin of the brace, so a compiler message about it points there.
                Emit(Written.mid(At), At);
                At = Size;
            }
        } else if (C == u'/' && At + 1 < Size && Written[At + 1] == u'/') {
            // Comments have their own branches so that an apostrophe in one, as in "don't", does
            // not open a string. The line break is left for the outer loop to copy, which keeps
            // the line count of the program.
            while (At < Size && Written[At] != u'\n' && Written[At] != u'\r')
                if (Written[At] != u'{' || !Token(At))
                    Copy(At);
        } else if (C == u'(' && At + 1 < Size && Written[At + 1] == u'*') {
            const qsizetype Close = Written.indexOf(QStringLiteral("*)"), At + 2);
            // An unclosed comment runs to the end of the formula. A closed one includes its two
            // closing characters.
            const qsizetype Stop = Close < 0 ? Size : Close + 2;
            while (At < Stop)
                if (Written[At] != u'{' || !Token(At))
                    Copy(At);
        } else if (C == u'\'') {
            // A string constant: quoted pieces and #-characters side by side.
            const qsizetype GroupOut = R.Text.size();
            // Where the group starts in the output and in the formula, kept because only its end
            // shows whether a parenthesis has to go in front.
            const qsizetype GroupIn = At;
            bool HasToken = false;
            for (;;) {
                if (At < Size && Written[At] == u'\'') {
                    Copy(At);
                    while (At < Size) {
                        if (Written[At] == u'{') {
                            // Looked for before the quote is tested, so a quote between the braces
                            // is part of the token's name and does not end the string.
                            const qsizetype End = TokenEnd(At);
                            if (End >= 0) {
                                const int Index = TokenIndex(At, End);
                                // Closes the quoted piece, adds the text variable and opens the
                                // next piece. All of it maps back to the token's "{".
                                if (Index >= 0)
                                    Emit(QStringLiteral("' + ") + TextVariableName(Index) +
                                             QStringLiteral(" + '"),
                                         At);
                                HasToken = true;
                                At = End + 1;
                                continue;
                            }
                        }
                        if (Written[At] == u'\'') {
                            // Two quotes in a row are one quote character within the string. The
                            // first is copied here and the second by the copy below, so 'it''s'
                            // stays a single piece.
                            const bool Doubled = At + 1 < Size && Written[At + 1] == u'\'';
                            Copy(At);
                            if (!Doubled)
                                break;
                        }
                        Copy(At);
                    }
                } else if (At + 1 < Size && Written[At] == u'#' &&
                           (Written[At + 1].isDigit() || Written[At + 1] == u'$')) {
                    Copy(At);
                    while (At < Size && (Written[At].isLetterOrNumber() || Written[At] == u'$'))
                        Copy(At);
                } else {
                    break;
                }
            }
            // The parentheses keep the concatenation one operand whatever stands around it: 'W={A}
            // kg' becomes ('W=' + _Token1Text + ' kg'). The insertion goes into Text and Origins
            // alike, or every later position would be off by one. A string without tokens is left
            // as written.
            if (HasToken) {
                R.Text.insert(GroupOut, u'(');
                R.Origins.insert(GroupOut, GroupIn);
                Emit(QStringLiteral(")"), At);
            }
        } else {
            Copy(At);
        }
    }
    R.Origins.append(Size);
    return R;
}

// A numeric input as the formula sees it: seven significant digits, then four decimals.
double FormulaNumber(double Value) {
    // The first rounding decides for large values and the second for small ones: 12345.6789
    // becomes 12345.68, and 0.00004 becomes 0.
    return QString::number(QString::number(Value, 'g', 7).toDouble(), 'f', 4).toDouble();
}

bool NumberOf(const Variant &Value, double &Number) {
    if (VarIsNumeric(Value)) {
        Number = Value.AsDouble();
        // Infinity and NaN count as unreadable, here and for text below, so AutoCalc gives an
        // empty result for them.
        return std::isfinite(Number);
    }
    if (!VarIsStr(Value))
        return false;
    const QString Text = Value.AsString().trimmed();
    bool IsNumber = false;
    // The form with "." is tried first, so "72.5" reads the same under every user locale. The
    // user's own number format is only the second try.
    Number = QLocale::c().toDouble(Text, &IsNumber);
    if (!IsNumber)
        Number = QLocale().toDouble(Text, &IsNumber);
    return IsNumber && std::isfinite(Number);
}

bool IsBlank(const Variant &Value) {
    return VarIsClear(Value) || (VarIsStr(Value) && Value.AsString().isEmpty());
}

} // namespace

std::function<void(const QString &)> &ReadDefinitionScriptShowMessage() {
    // One function object for the whole program: assigning through the returned reference changes
    // the display for all engines.
    static std::function<void(const QString &)> Show = [](const QString &Msg) {
        KelMsgBox(QCoreApplication::applicationName(), QStringLiteral("Information"), Msg,
                  QString(), QString(), TZOLTMessageBoxKind::fkInformation,
                  TZOLTMessageBoxButtons::fbOk, 0, 0, false);
    };
    return Show;
}

// -- the engine

TdatReadDefinitionScriptEngine::TdatReadDefinitionScriptEngine(TComponent *AOwner)
    : TdatZOLTScriptEngine(AOwner) {
    FStepLimit = ReadDefinitionScriptStepLimit;
}

TdatReadDefinitionScriptEngine::~TdatReadDefinitionScriptEngine() = default;

QStringList TdatReadDefinitionScriptEngine::TokenNames(const QString &Text) {
    QStringList Names;
    ForEachToken(Text, [&Names](const QString &Name) {
        // The first spelling is kept. The order matters as much as the names, since a token's
        // place becomes the number of its variable.
        if (!Names.contains(Name, Qt::CaseInsensitive))
            Names << Name;
    });
    return Names;
}

bool TdatReadDefinitionScriptEngine::SetAutoCalcScript(const QString &Script,
                                                       const QString &ScriptType,
                                                       const QString &DataType,
                                                       QString &ErrorMsgs) {
    // The data type has to be stored before the compile, which takes the type of ResultValue from
    // it.
    FScript = Script;
    FScriptType = ScriptType;
    FDataType = DataType;
    ErrorMsgs.clear();
    TStringList Msgs;
    // The user's token types are set aside for this compile and put back after it, so here only
    // the sex and the age differ from a number. Passing Msgs also makes Prepare compile afresh.
    const QHash<QString, QString> Typed = std::exchange(FTokenDataTypes, {});
    const bool Result = CompileFormula(Script, &Msgs);
    FTokenDataTypes = Typed;
    if (!Result)
        for (const QString &Msg : Msgs)
            ErrorMsgs += MessageLineBreak + Msg;
    return Result;
}

void TdatReadDefinitionScriptEngine::SetDataType(const QString &DataType) {
    // Nothing is compiled here. The type is part of the key in Prepare, so the next AutoCalc
    // compiles again if it changed.
    FDataType = DataType;
}

void TdatReadDefinitionScriptEngine::SetTokenDataTypes(const QHash<QString, QString> &DataTypes) {
    FTokenDataTypes.clear();
    for (auto It = DataTypes.begin(); It != DataTypes.end(); ++It)
        FTokenDataTypes.insert(It.key().toUpper(), It.value());
}

bool TdatReadDefinitionScriptEngine::CompileFormula(const QString &Script, TStrings *Msgs) {
    const TReadDefConsts &Consts = *ReadDefConsts();
    const TReadDefAutoCalcDefinitionIDs &Standard = Consts.AutoCalc.StandardDefIDs;
    std::vector<TToken> Tokens;
    for (const QString &Name : TokenNames(Script)) {
        TToken Token{Name, TTokenKind::tkNumber};
        const auto Typed = FTokenDataTypes.constFind(Name.toUpper());
        // A listed type goes before the built-in sex and age types, and a listed type other than
        // text leaves the token a number.
        if (Typed != FTokenDataTypes.constEnd()) {
            if (*Typed == Consts.DataTypes.Text->ID)
                Token.Kind = TTokenKind::tkText;
        } else if (Name.compare(Standard.Sex->ID, Qt::CaseInsensitive) == 0) {
            Token.Kind = TTokenKind::tkText;
        } else if (Name.compare(Standard.Age->ID, Qt::CaseInsensitive) == 0) {
            Token.Kind = TTokenKind::tkInteger;
        }
        Tokens.push_back(Token);
    }
    return Prepare(Script, Tokens, Msgs);
}

// The key joins data type, formula text and token kinds; the names need no place in it because the
// text fixes them. A reading that turns from number to text changes its kind and so forces a new
// compile.
bool TdatReadDefinitionScriptEngine::Prepare(const QString &Text, const std::vector<TToken> &Tokens,
                                             TStrings *Msgs) {
    QString Key = FDataType + u'\x1f' + Text;
    for (const TToken &Token : Tokens)
        Key += u'\x1f' + QString::number(int(Token.Kind));
    // A failed compile is remembered as well, so a formula that does not compile is not tried
    // again on each recalculation. A caller that wants messages gets a real compile, as they are
    // not kept.
    if (!Msgs && Key == FCompiledKey)
        return FCompiled;
    // Sized before the compile: the run binds the variables to these places.
    FTokens = Tokens;
    FNumbers.assign(Tokens.size(), 0);
    FIntegers.assign(Tokens.size(), 0);
    FTexts.assign(Tokens.size(), QString());
    FTokenTexts.assign(Tokens.size(), QString());
    // FDataType may be set again while this program is still in use. The copy keeps both hooks on
    // the type the program was compiled for.
    FCompiledDataType = FDataType;
    QHash<QString, int> IndexByName;
    for (int I = 0; I < int(Tokens.size()); ++I)
        IndexByName.insert(Tokens[size_t(I)].Name.toUpper(), I);
    const TRewritten Program = Rewrite(Text, IndexByName);
    TZOLTCompilerMessageList Messages;
    const bool Result = CompileScript(Program.Text, &Messages, nullptr, Msgs != nullptr);
    ++FCompiles;
    FCompiledKey = Key;
    FCompiled = Result;
    if (Msgs)
        for (int I = 0; I < Messages.Count(); ++I) {
            TZOLTCompilerMessage Message = *Messages.Items(I);
            // Origins describes this program's text only, so a message that names a module, or has
            // no line, keeps its position.
            if (Message.ModuleName.isEmpty() && Message.Line > 0)
                ZOLTScriptMapPosition(Text, Program.Text, Program.Origins, Message.Line,
                                      Message.Column);
            // The program's names of the tokens read as the tokens the author wrote; the
            // longer names first, so that _Token1 leaves _Token12 alone.
            for (int T = int(Tokens.size()) - 1; T >= 0; --T) {
                const QString Token = u'{' + Tokens[size_t(T)].Name + u'}';
                // The text name is replaced before the variable name it begins with. The other way
                // round, _Token1Text would end up as "{Weight}Text".
                Message.CompilerMessage.replace(TextVariableName(T), Token, Qt::CaseInsensitive);
                Message.CompilerMessage.replace(VariableName(T), Token, Qt::CaseInsensitive);
            }
            Msgs->Add(Message.AsString());
        }
    return Result;
}

// Works out kind and value of each token from the readings first, then compiles if needed, fills
// the bound arrays and runs. The kinds come from the items themselves, so the program can differ
// from the one SetAutoCalcScript compiled, where readings are taken as numbers.
Variant TdatReadDefinitionScriptEngine::AutoCalc(
    const TVitalItemList &Items, const TReadDefinitionScriptEnginePatientInfo &PatientInfo) {
    const TReadDefConsts &Consts = *ReadDefConsts();
    const QString &Numeric = Consts.DataTypes.Numeric->ID;
    const QString &Text = Consts.DataTypes.Text->ID;
    // Only these two types have a ResultValue to read back.
    if (FDataType != Numeric && FDataType != Text)
        return Variant();
    const TReadDefAutoCalcDefinitionIDs &Standard = Consts.AutoCalc.StandardDefIDs;
    std::vector<TToken> Tokens;
    // Each token's value: the number, the integer or the text, and its text.
    struct TValue {
        double Number = 0;
        qint64 Integer = 0;
        QString Text;
    };
    std::vector<TValue> Values;
    for (const QString &Name : TokenNames(FScript)) {
        TToken Token{Name, TTokenKind::tkNumber};
        TValue Value;
        if (Name.compare(Standard.Sex->ID, Qt::CaseInsensitive) == 0) {
            if (PatientInfo.Sex.isEmpty())
                return Variant();
            Token.Kind = TTokenKind::tkText;
            Value.Text = PatientInfo.Sex;
        } else if (Name.compare(Standard.Age->ID, Qt::CaseInsensitive) == 0) {
            Token.Kind = TTokenKind::tkInteger;
            // The age is taken as it stands, 0 included; of the patient facts only an empty sex
            // stops the calculation.
            Value.Integer = PatientInfo.Age;
            Value.Text = QString::number(PatientInfo.Age);
        } else {
            // This lookup counts letter case and uses the name as the formula first writes it. The
            // items are those of the list passed in, and the first match is taken.
            const TVitalItem *Item = Items.FindByReadDefinitionID(Name);
            if (!Item || IsBlank(Item->ReadValue()))
                return Variant();
            if (Item->DataType == Numeric) {
                double Number = 0;
                if (!NumberOf(Item->ReadValue(), Number))
                    return Variant();
                Value.Number = FormulaNumber(Number);
                // Made from the rounded number, so that text and number agree. Within a quoted
                // string 98.6 reads as "98.6000".
                Value.Text = QString::number(Value.Number, 'f', 4);
            } else if (Item->DataType == Text) {
                Token.Kind = TTokenKind::tkText;
                Value.Text = VarToStr(Item->ReadValue());
            } else {
                return Variant();
            }
        }
        Tokens.push_back(Token);
        Values.push_back(Value);
    }
    // Has to come before the values are stored, as a new compile clears the arrays. When the
    // program is reused the arrays still have the right size, because the key holds one kind per
    // token.
    if (!Prepare(FScript, Tokens, nullptr))
        return Variant();
    for (size_t I = 0; I < Values.size(); ++I) {
        // Values are assigned into existing elements, so the addresses the variables are bound to
        // stay the same. All four arrays are written for each token; the kind decides which typed
        // one the program reads.
        FNumbers[I] = Values[I].Number;
        FIntegers[I] = Values[I].Integer;
        FTexts[I] = Values[I].Text;
        FTokenTexts[I] = Values[I].Text;
    }
    // Clears the result of the run before. A numeric formula that never assigns ResultValue
    // therefore gives 0, and a text formula gives an empty result.
    FResDbl = 0;
    FResStr.clear();
    if (!ExecuteScript(false))
        return Variant();
    if (FDataType == Numeric)
        return std::isfinite(FResDbl) ? Variant(FResDbl) : Variant();
    return FResStr.isEmpty() ? Variant() : Variant(FResStr);
}

void TdatReadDefinitionScriptEngine::PSScriptCompImport(Script::TScriptHost &Compiler) {
    TdatZOLTScriptEngine::PSScriptCompImport(Compiler);
    // Declares the procedure for the compiler. PSScriptExecImport binds the code under the same
    // name, so the two have to change together.
    Compiler.AddFunction(QStringLiteral("procedure ShowMessage(const Msg: string);"));
}

void TdatReadDefinitionScriptEngine::PSScriptCompile(Script::TScriptComponent &Script) {
    TdatZOLTScriptEngine::PSScriptCompile(Script);
    Script::TScriptHost &Host = *Script.Compiler();
    const TReadDefDataTypes &Types = ReadDefConsts()->DataTypes;
    // A reading of any other type has no ResultValue: it cannot be calculated.
    if (FCompiledDataType == Types.Numeric->ID)
        Host.AddPointerVariable(ResultValueName, QStringLiteral("Double"));
    else if (FCompiledDataType == Types.Text->ID)
        Host.AddPointerVariable(ResultValueName, QStringLiteral("string"));
    // Declares two variables per token, one typed and one with its text. Names and types must
    // match the bindings in PSScriptExecImport.
    for (int I = 0; I < int(FTokens.size()); ++I) {
        const TTokenKind Kind = FTokens[size_t(I)].Kind;
        Host.AddPointerVariable(VariableName(I),
                                Kind == TTokenKind::tkNumber ? QStringLiteral("Double")
                                : Kind == TTokenKind::tkText ? QStringLiteral("string")
                                                             : QStringLiteral("Integer"));
        Host.AddPointerVariable(TextVariableName(I), QStringLiteral("string"));
    }
}

void TdatReadDefinitionScriptEngine::PSScriptExecImport(
    Script::TScriptExec &Exec, Script::TScriptClassImporter &ClassImporter) {
    TdatZOLTScriptEngine::PSScriptExecImport(Exec, ClassImporter);
    Exec.BindFunction(QStringLiteral("ShowMessage"), [](Script::TScriptCall &Call) {
        // Looked up at each call, so a replacement made after the compile takes effect. If the
        // function is empty the message is dropped and the formula goes on.
        if (const auto &Show = ReadDefinitionScriptShowMessage())
            Show(Call.Str(0));
    });
    const TReadDefDataTypes &Types = ReadDefConsts()->DataTypes;
    if (FCompiledDataType == Types.Numeric->ID)
        Exec.BindPointer(ResultValueName, &FResDbl);
    else if (FCompiledDataType == Types.Text->ID)
        Exec.BindPointer(ResultValueName, &FResStr);
    // The program gets addresses within the member arrays, not values, which is why AutoCalc can
    // run it again with new readings. They hold until Prepare assigns the arrays anew.
    for (int I = 0; I < int(FTokens.size()); ++I) {
        const size_t At = size_t(I);
        switch (FTokens[At].Kind) {
        case TTokenKind::tkNumber:
            Exec.BindPointer(VariableName(I), &FNumbers[At]);
            break;
        case TTokenKind::tkText:
            Exec.BindPointer(VariableName(I), &FTexts[At]);
            break;
        case TTokenKind::tkInteger:
            Exec.BindPointer(VariableName(I), &FIntegers[At]);
            break;
        }
        Exec.BindPointer(TextVariableName(I), &FTokenTexts[At]);
    }
}

// -- reading items

TVitalItem::TVitalItem() = default;

TVitalItem::~TVitalItem() = default;

void TVitalItem::SetReadValue(const Variant &Value) {
    FReadValue = Value;
}

void TVitalItem::SetAutoCalc(bool Value) {
    // Setting the same value again keeps the engine and the program it has compiled.
    if (Value == AutoCalc())
        return;
    if (Value)
        FAutoCalcEng = std::make_unique<TdatReadDefinitionScriptEngine>();
    else
        FAutoCalcEng.reset();
}

void TVitalItem::SetAutoCalcScript(const QString &Value) {
    FAutoCalcScript = Value;
    // Without an engine only the text is kept, and AutoCalcReq stays as it was.
    if (!FAutoCalcEng)
        return;
    FAutoCalcReq.Clear();
    TqnTokenReplace Tokens;
    Tokens.SetTokenStart(QStringLiteral("{"));
    Tokens.SetTokenEnd(QStringLiteral("}"));
    Tokens.ExtractTokens(Value, &FAutoCalcReq);
    // The compiler messages are not passed on. A formula that does not compile shows later as an
    // empty result of AutoCalc.
    QString Messages;
    FAutoCalcEng->SetAutoCalcScript(Value, AutoCalcScriptType, DataType, Messages);
}

// -- the list

TVitalItemList::TVitalItemList() = default;

TVitalItemList::~TVitalItemList() = default;

int TVitalItemList::Add(std::unique_ptr<TVitalItem> Item) {
    FItems.push_back(std::move(Item));
    return Count() - 1;
}

void TVitalItemList::Insert(int Index, std::unique_ptr<TVitalItem> Item) {
    // An index out of range is moved to the nearest end: in a list of 3, -1 inserts at the front
    // and 10 appends.
    FItems.insert(FItems.begin() + std::clamp(Index, 0, Count()), std::move(Item));
}

std::unique_ptr<TVitalItem> TVitalItemList::Extract(TVitalItem *Item) {
    const int Index = IndexOf(Item);
    if (Index < 0)
        return nullptr;
    // Ownership moves out before the slot is erased, so the erase removes an empty pointer and the
    // item lives on with the caller.
    std::unique_ptr<TVitalItem> Result = std::move(FItems[size_t(Index)]);
    FItems.erase(FItems.begin() + Index);
    return Result;
}

int TVitalItemList::Remove(TVitalItem *Item) {
    const int Index = IndexOf(Item);
    if (Index >= 0)
        FItems.erase(FItems.begin() + Index);
    return Index;
}

void TVitalItemList::Clear() {
    FItems.clear();
}

int TVitalItemList::IndexOf(const TVitalItem *Item) const {
    for (int I = 0; I < Count(); ++I)
        if (FItems[size_t(I)].get() == Item)
            return I;
    return -1;
}

TVitalItem *TVitalItemList::First() const {
    return FItems.empty() ? nullptr : FItems.front().get();
}

TVitalItem *TVitalItemList::Last() const {
    return FItems.empty() ? nullptr : FItems.back().get();
}

TVitalItemListEnumerator TVitalItemList::GetEnumerator() const {
    // The enumerator keeps a reference to this list, so the list must outlive it.
    return TVitalItemListEnumerator(*this);
}

TVitalItem *TVitalItemList::FindByReadDefinitionID(const QString &ReadDefinitionID) const {
    for (const auto &Item : FItems)
        if (Item->ReadDefinitionID == ReadDefinitionID)
            return Item.get();
    return nullptr;
}

TVitalItem *TVitalItemList::FindByReadValueID(const QString &ReadValueID) const {
    for (const auto &Item : FItems)
        if (Item->ReadValueID == ReadValueID)
            return Item.get();
    return nullptr;
}

void TVitalItemList::ResetCalculated() {
    for (const auto &Item : FItems)
        Item->Calculated = false;
}
