#include "uClaimsScriptEngine.h"

#include "RTL/Strings.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TdatClaimsScriptEngine, TdatZOLTScriptEngine)

namespace {

QString CseTr(const char *Source) {
    return QCoreApplication::translate("uClaimsScriptEngine", Source);
}

int TokenIndex(const TStrings &Values, const QString &Name) {
    for (int i = 0; i < Values.Count(); ++i)
        if (Values.Names(i).compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Outside a literal a value becomes code: only a number or a name may stand there, never what
// ends a statement, a string, a comment or a line.
bool UnsafeOutsideLiteral(const QString &Value) {
    if (Value.isEmpty())
        return true;
    for (const QChar C : Value)
        if (!C.isLetterOrNumber() && C != QLatin1Char('_') && C != QLatin1Char('.') &&
            C != QLatin1Char('-') && C != QLatin1Char('+'))
            return true;
    return false;
}

// A compiler message never carries a token's value, even one quoted from a literal.
QString WithoutValues(QString Text, const TStrings *Values) {
    for (int i = 0; Values && i < Values->Count(); ++i) {
        const QString Value = Values->ValueFromIndex(i);
        if (Value.size() >= 2)
            Text.replace(Value, QLatin1Char('{') + Values->Names(i) + QLatin1Char('}'));
    }
    return Text;
}

} // namespace

bool TClaimsScriptTokens::Prepare(const QString &Script, const TStrings &Values, QString &Prepared,
                                  TStringList &Outside, QString &Problem, int &Line, int &Column) {
    Prepared.clear();
    Outside.Clear();
    Problem.clear();
    bool InLiteral = false;
    bool InLineComment = false;
    int CurrentLine = 1;
    qsizetype LineStart = 0;
    for (qsizetype i = 0; i < Script.size(); ++i) {
        const QChar C = Script[i];
        if (C == QLatin1Char('\n')) {
            InLineComment = false;
            ++CurrentLine;
            LineStart = i + 1;
        }
        if (InLineComment) {
            Prepared += C;
            continue;
        }
        if (C == QLatin1Char('\'')) {
            InLiteral = !InLiteral;
        } else if (!InLiteral && C == QLatin1Char('/') && i + 1 < Script.size() &&
                   Script[i + 1] == QLatin1Char('/')) {
            InLineComment = true;
        } else if (C == QLatin1Char('{')) {
            const qsizetype Close = Script.indexOf(QLatin1Char('}'), i + 1);
            const int Index = Close > i ? TokenIndex(Values, Script.mid(i + 1, Close - i - 1)) : -1;
            if (Index >= 0) {
                const QString Name = Values.Names(Index);
                const QString Value = Values.ValueFromIndex(Index);
                if (InLiteral) {
                    Prepared += QString(Value).replace(QLatin1Char('\''), QStringLiteral("''"));
                } else {
                    if (UnsafeOutsideLiteral(Value)) {
                        Problem = CseTr("The value of the token {%1} can only be used inside a "
                                        "string: outside one it may hold only letters, digits "
                                        "and . _ + -")
                                      .arg(Name);
                        Line = CurrentLine;
                        Column = int(i - LineStart) + 1;
                        return false;
                    }
                    if (TokenIndex(Outside, Name) < 0)
                        Outside.Add(Name + QLatin1Char('=') + Value);
                    Prepared += Script.mid(i, Close - i + 1);
                }
                i = Close;
                continue;
            }
        }
        Prepared += C;
    }
    return true;
}

TdatClaimsScriptEngine::TdatClaimsScriptEngine(TComponent *AOwner)
    : TdatZOLTScriptEngine(AOwner) {}

TdatClaimsScriptEngine::~TdatClaimsScriptEngine() = default;

bool TdatClaimsScriptEngine::CompileScript(const QString &Script, TZOLTCompilerMessageList *Msgs,
                                           const TStrings *TokenValues, bool CompileOnly) {
    if (!TokenValues || TokenValues->Count() == 0)
        return TdatZOLTScriptEngine::CompileScript(Script, Msgs, TokenValues, CompileOnly);
    QString Prepared, Problem;
    TStringList Outside;
    int Line = 0, Column = 0;
    if (!TClaimsScriptTokens::Prepare(Script, *TokenValues, Prepared, Outside, Problem, Line,
                                      Column)) {
        if (Msgs) {
            auto Message = std::make_unique<TZOLTCompilerMessage>();
            Message->Line = Line;
            Message->Column = Column;
            Message->ErrorType = QStringLiteral("Error");
            Message->CompilerMessage = Problem;
            Msgs->Add(std::move(Message));
        }
        return false;
    }
    TZOLTCompilerMessageList Own;
    const bool Result = TdatZOLTScriptEngine::CompileScript(Prepared, &Own, &Outside, CompileOnly);
    for (int i = 0; Msgs && i < Own.Count(); ++i) {
        auto Message = std::make_unique<TZOLTCompilerMessage>(*Own.Items(i));
        Message->CompilerMessage = WithoutValues(Message->CompilerMessage, TokenValues);
        Msgs->Add(std::move(Message));
    }
    return Result;
}

bool TdatClaimsScriptEngine::CompileScript(const QString &Script, TStrings *Msgs,
                                           const TStrings *TokenValues, bool CompileOnly) {
    TZOLTCompilerMessageList Own;
    const bool Result = CompileScript(Script, &Own, TokenValues, CompileOnly);
    for (int i = 0; Msgs && i < Own.Count(); ++i)
        Msgs->Add(Own.Items(i)->AsString());
    return Result;
}
