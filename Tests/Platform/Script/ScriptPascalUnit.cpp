/*
 * Turns the declaration table and the scripts into Pascal sources and drives fpc over them. The
 * table becomes the unit KVHost, either with abstract methods for checking or with simple bodies
 * for running; each script becomes a program that uses it. The unit must be compiled first, in the
 * same folder and for the same purpose as the scripts. Compilers are started in small batches and
 * their output is read back into verdicts, error lines and, for started programs, logged lines.
 */
#include "ScriptPascalUnit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <memory>

namespace ScriptTest {
namespace {

// Table texts may come with or without the closing semicolon; this gives exactly the form needed
// for joining, and leaves an existing semicolon alone.
QString WithSemicolon(QString text) {
    text = text.trimmed();
    if (!text.endsWith(';'))
        text += ';';
    return text;
}

// Checking only stops before the assembler (-s); a program that is to run is linked.
QStringList PascalUnitArguments(bool link = false) {
    // The range checks of -Cr make a bad index fault in the running program; -vew has errors and
    // warnings written out, and FinishFpc reads the errors from that output.
    QStringList args = {QStringLiteral("-Mdelphiunicode"), QStringLiteral("-Cr"),
                        QStringLiteral("-vew")};
    if (!link)
        args << QStringLiteral("-s");
    return args;
}

} // namespace

namespace {

// A routine's heading as an implementation heading: "function Owner.Name...", no overload.
QString BodyHeading(const QString &owner, const QString &text) {
    // Group 1 is the keyword with its blanks, group 2 the name. With the owner TStringList,
    // "function Add(S: string): Integer" becomes "function TStringList.Add(S: string): Integer;".
    static const QRegularExpression name(
        QStringLiteral(R"(^(\s*(?:function|procedure|constructor)\s+)(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    QString heading = WithSemicolon(text);
    // Works because the semicolon was added first: an "overload" at the very end of the text would
    // not match without it.
    heading.replace(QRegularExpression(QStringLiteral(R"(\s*overload;)")), QString());
    if (!owner.isEmpty())
        heading.replace(name, QStringLiteral("\\1") + owner + QStringLiteral(".\\2"));
    return heading;
}

// What a routine of the run unit does: the zero value, LOG writes its line, and the few
// functions the class library has under the same name delegate to it.
QString RunBody(const QString &owner, const QString &text) {
    // Only a function has a Result to fill. FillChar zeroes its bytes, which reads as 0, False,
    // nil or an empty string; a procedure without a special case gets an empty body.
    const bool function = text.trimmed().startsWith(QLatin1String("function"));
    QString body;
    // These bodies use the parameter names of the table (Msg, AText, S and so on), so renaming one
    // there breaks the unit. The unit names in the delegating calls are needed, since a plain
    // LeftStr would call the KVHost routine itself. RunManyWithFpc looks for the LOG: mark.
    if (owner == QLatin1String("TEDIClientScriptPlugInLogExecute"))
        body = QStringLiteral("WriteLn('LOG:' + Msg);");
    else if (text.contains(QLatin1String("function LeftStr")))
        body = QStringLiteral("Result := StrUtils.LeftStr(AText, ACount);");
    else if (text.contains(QLatin1String("function ReplaceStr")))
        body = QStringLiteral("Result := StrUtils.ReplaceStr(AText, AFromText, AToText);");
    else if (text.contains(QLatin1String("function TryStrToFloat")))
        body = QStringLiteral("Result := SysUtils.TryStrToFloat(S, Value);");
    else if (function)
        body = QStringLiteral("FillChar(Result, SizeOf(Result), 0);");
    return BodyHeading(owner, text) + QStringLiteral(" begin ") + body + QStringLiteral(" end;\n");
}

} // namespace

// Goes through the table once and sorts each entry into the text of its section, then joins the
// sections in the order Pascal wants. With runnable set, methods get bodies and the variables get
// objects; without it, methods are abstract.
QString PascalHostUnit(const std::vector<TDecl> &decls, bool runnable) {
    QString forwards, classes, records, consts, vars, routines, bodies, initialization;
    QString current;
    auto closeClass = [&] {
        if (!current.isEmpty())
            classes += QStringLiteral("  end;\n");
        current.clear();
    };
    // members come grouped by class in the table, but classes are opened in their own order
    QMap<QString, QString> members;
    // A QMap is ordered by key, so the table's order of classes is kept apart; a parent has to be
    // written before the classes derived from it.
    QStringList order;
    QMap<QString, QString> parents;
    for (const TDecl &d : decls) {
        // The owner means different things by kind: the parent for a class, the containing class
        // for a method or property, the type for a variable or pointer.
        const QString owner = QString::fromLatin1(d.Owner);
        const QString text = QString::fromLatin1(d.Text);
        switch (d.Kind) {
        case TDeclKind::Class:
            // The forward lines let records, methods and properties name a class whose full
            // declaration comes later.
            forwards += QStringLiteral("  %1 = class;\n").arg(text);
            order << text;
            parents[text] = owner;
            break;
        case TDeclKind::Method:
            // A constructor is never made abstract, so it gets an empty body in both modes.
            if (text.startsWith(QLatin1String("constructor"))) {
                members[owner] += QStringLiteral("    %1\n").arg(WithSemicolon(text));
                bodies += QStringLiteral("constructor %1.Create; begin end;\n").arg(owner);
            } else if (runnable) {
                members[owner] += QStringLiteral("    %1 virtual;\n").arg(WithSemicolon(text));
                bodies += RunBody(owner, text);
            } else {
                members[owner] +=
                    QStringLiteral("    %1 virtual; abstract;\n").arg(WithSemicolon(text));
            }
            break;
        case TDeclKind::Property: {
            // For "property Items[Index: Integer]: string read write" the groups are Items,
            // "Index: Integer", string and " read write". The words read and write only say which
            // accessors exist; the names GetItems and SetItems are made here.
            static const QRegularExpression re(
                QStringLiteral(R"(property (\w+)(?:\[(.*)\])?: (\w+)(.*))"));
            const auto m = re.match(text);
            const QString name = m.captured(1), index = m.captured(2), type = m.captured(3);
            const QString access = m.captured(4);
            QString decl;
            const QString virt =
                runnable ? QStringLiteral("virtual;") : QStringLiteral("virtual; abstract;");
            if (access.contains(QLatin1String("read"))) {
                const QString getter =
                    index.isEmpty() ? QStringLiteral("function Get%1: %2;").arg(name, type)
                                    : QStringLiteral("function Get%1(%2): %3;").arg(name, index, type);
                members[owner] += QStringLiteral("    %1 %2\n").arg(getter, virt);
                if (runnable)
                    bodies += RunBody(owner, getter);
                decl += QStringLiteral(" read Get") + name;
            }
            if (access.contains(QLatin1String("write"))) {
                // Pascal wants the index parameters before the value, so the example gives
                // "procedure SetItems(Index: Integer; Value: string);", and without an index only
                // Value remains.
                const QString setter =
                    QStringLiteral("procedure Set%1(%2Value: %3);")
                        .arg(name, index.isEmpty() ? QString() : index + QStringLiteral("; "),
                             type);
                members[owner] += QStringLiteral("    %1 %2\n").arg(setter, virt);
                if (runnable)
                    bodies += RunBody(owner, setter);
                decl += QStringLiteral(" write Set") + name;
            }
            // Comes after the accessors, because the property refers to them by name and they must
            // already be declared in the class.
            members[owner] +=
                QStringLiteral("    property %1%2: %3%4;\n")
                    .arg(name, index.isEmpty() ? QString() : '[' + index + ']', type, decl);
            break;
        }
        case TDeclKind::Function:
            routines += WithSemicolon(text) + '\n';
            // A plain routine cannot be abstract, so it needs a body even when the unit is only
            // checked.
            bodies += runnable ? RunBody(QString(), text)
                               : WithSemicolon(text) + QStringLiteral(" begin end;\n");
            break;
        case TDeclKind::Constant:
            consts += QStringLiteral("  %1\n").arg(WithSemicolon(text));
            break;
        case TDeclKind::Type:
            records += QStringLiteral("  %1\n").arg(WithSemicolon(text));
            break;
        case TDeclKind::Variable:
            // Creates the object when the unit starts, so that scripts can use it at once. The
            // Pointer kind has no such line and starts as nil, as global variables do. The section
            // is written only for a runnable unit.
            initialization += QStringLiteral("  %1 := %2.Create;\n").arg(text, owner);
            vars += QStringLiteral("  %1: %2;\n").arg(text, owner);
            break;
        case TDeclKind::Pointer:
            vars += QStringLiteral("  %1: %2;\n").arg(text, owner);
            break;
        }
    }
    for (const QString &c : order) {
        // closeClass writes the "end;" only while current is set.
        current = c;
        classes += QStringLiteral("  %1 = class(%2)\n  public\n").arg(c, parents[c]) + members[c];
        closeClass();
    }
    // Forward lines, records and classes share one type section, since a forward class must be
    // completed in the section that announces it. Constants, variables and routines follow once
    // the types are known.
    return QStringLiteral("unit KVHost;\n{$mode delphiunicode}\ninterface\nuses SysUtils, Classes, "
                          "StrUtils;\ntype\n") +
           forwards + records + classes + QStringLiteral("const\n") + consts +
           QStringLiteral("var\n") + vars + routines + QStringLiteral("implementation\n") + bodies +
           (runnable ? QStringLiteral("initialization\n") + initialization : QString()) +
           QStringLiteral("end.\n");
}

// Adds the units without adding a line, so that fpc reports an error on the line it has in the
// script. "program A; begin end." becomes "program A; uses SysUtils, ... KVHost; begin end.".
QString PascalProgram(const QString &script) {
    static const QString units = QStringLiteral("SysUtils, Classes, DateUtils, StrUtils, KVHost");
    static const QRegularExpression uses(QStringLiteral(R"(\buses\s+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString text = script;
    const auto m = uses.match(text);
    // A program may have only one uses clause, so the units go into the script's own one. The
    // match takes in the blanks and line breaks after the word, and the insertion lands just
    // before the first listed unit.
    if (m.hasMatch())
        return text.insert(m.capturedEnd(), units + QStringLiteral(", "));
    const QString clause = QStringLiteral("uses ") + units + QStringLiteral("; ");
    // The clause must follow the program heading. If there is no semicolon, indexOf gives -1 and
    // the clause lands at the very start.
    if (text.startsWith(QLatin1String("program"), Qt::CaseInsensitive))
        return text.insert(text.indexOf(';') + 1, ' ' + clause);
    return clause + text;
}

// Builds the unit from the full table; the other overload takes a table of the caller's choice.
bool CompileHostUnitWithFpc(const QString &fpc, const QString &folder, QString *output,
                            bool runnable) {
    return CompileHostUnitWithFpc(fpc, folder, Declarations(), output, runnable);
}

bool CompileHostUnitWithFpc(const QString &fpc, const QString &folder,
                            const std::vector<TDecl> &decls, QString *output, bool runnable) {
    // fpc expects the file name to match the unit name. If the file cannot be opened, output stays
    // as it was.
    QFile unit(folder + QStringLiteral("/KVHost.pas"));
    if (!unit.open(QIODevice::WriteOnly))
        return false;
    unit.write(PascalHostUnit(decls, runnable).toUtf8());
    // Closing flushes the text to disk before the compiler is started on it.
    unit.close();
    QProcess p;
    // fpc leaves the compiled unit in this folder, where the later script compilations look for
    // it.
    p.setWorkingDirectory(folder);
    p.start(fpc, PascalUnitArguments(runnable) + QStringList{QStringLiteral("KVHost.pas")});
    p.waitForFinished(120000);
    *output = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

namespace {

// Returns while the compiler is still running, so that several can work side by side; a null
// pointer means the source could not be written.
std::unique_ptr<QProcess> StartFpc(const QString &fpc, const QString &folder, const QString &name,
                                   const QString &script, bool link) {
    QFile source(folder + '/' + name + QStringLiteral(".pas"));
    if (!source.open(QIODevice::WriteOnly))
        return nullptr;
    source.write(PascalProgram(script).toUtf8());
    source.close();
    auto p = std::make_unique<QProcess>();
    p->setWorkingDirectory(folder);
    p->start(fpc, PascalUnitArguments(link) + QStringList{name + QStringLiteral(".pas")});
    return p;
}

// Waits for one started compiler and reads its verdict. A null process gives the default result,
// so the caller still has an entry for that script.
TFpcResult FinishFpc(QProcess *p, const QString &name) {
    TFpcResult result;
    if (!p)
        return result;
    p->waitForFinished(120000);
    result.Output = QString::fromUtf8(p->readAllStandardOutput());
    result.Accepted = p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
    // Matches, for the name good3, a line such as "good3.pas(12,5) Error: ..." and yields 12.
    // Warnings and messages about other files are passed over, and only the first error counts.
    // The multiline option lets ^ match at each line of the output.
    const QRegularExpression error(QStringLiteral(R"(^%1\.pas\((\d+),(\d+)\) (Error|Fatal):)")
                                       .arg(QRegularExpression::escape(name)),
                                   QRegularExpression::MultilineOption);
    const auto m = error.match(result.Output);
    if (m.hasMatch())
        result.Line = m.captured(1).toInt();
    return result;
}

} // namespace

TFpcResult CompileWithFpc(const QString &fpc, const QString &folder, const QString &name,
                          const QString &script) {
    auto p = StartFpc(fpc, folder, name, script, false);
    return FinishFpc(p.get(), name);
}

// Results keep the order of the scripts. Six scripts go as 0 to 3 and then 4 and 5; a new batch
// starts only when the whole previous one is done.
std::vector<TFpcResult> CompileManyWithFpc(const QString &fpc, const QString &folder,
                                           const QString &prefix, const QStringList &scripts,
                                           bool link) {
    // a few compilers at a time: each spends most of its time reading the units
    constexpr int running = 4;
    // Sized in advance, so each verdict is written to its script's own index.
    std::vector<TFpcResult> results(size_t(scripts.size()));
    for (int first = 0; first < scripts.size(); first += running) {
        std::vector<std::unique_ptr<QProcess>> batch;
        for (int i = first; i < std::min(first + running, int(scripts.size())); ++i)
            batch.push_back(StartFpc(fpc, folder, prefix + QString::number(i), scripts[i], link));
        // The name is built again from the same prefix and index as at the start; FinishFpc needs
        // it to find the error lines of that file.
        for (size_t j = 0; j < batch.size(); ++j)
            results[size_t(first) + j] =
                FinishFpc(batch[j].get(), prefix + QString::number(first + int(j)));
    }
    return results;
}

} // namespace ScriptTest

namespace ScriptTest {

// Builds all the scripts in batches, then starts the programs one after another.
std::vector<TFpcRun> RunManyWithFpc(const QString &fpc, const QString &folder,
                                    const QString &prefix, const QStringList &scripts) {
    const std::vector<TFpcResult> built = CompileManyWithFpc(fpc, folder, prefix, scripts, true);
    std::vector<TFpcRun> runs(built.size());
    for (size_t i = 0; i < built.size(); ++i) {
        TFpcRun &run = runs[i];
        run.Built = built[i].Accepted;
        run.Output = built[i].Output;
        // A program that was not built keeps the compiler's output for the failure message and has
        // no lines.
        if (!run.Built)
            continue;
        QProcess p;
        p.setWorkingDirectory(folder);
        // fpc names the program after its source, so run0.pas gives run0 in the same folder.
        p.start(folder + '/' + prefix + QString::number(qsizetype(i)), QStringList());
        p.waitForFinished(30000);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // Error output is added only for messages; the logged lines are taken from standard output
        // alone.
        run.Output = out + QString::fromUtf8(p.readAllStandardError());
        // An unhandled exception or a run-time error ends a Pascal program with a nonzero exit
        // code, which counts as a fault here.
        run.Ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        // Keeps only what LOG wrote and cuts its four-character mark: "LOG:abc" gives "abc".
        for (const QString &line : out.split('\n'))
            if (line.startsWith(QLatin1String("LOG:")))
                run.Lines << line.mid(4);
    }
    return runs;
}

} // namespace ScriptTest
