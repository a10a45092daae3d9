#pragma once

// The sqlite3 program run on a file for the benchmarks that set a query of the program beside
// the client's code: its printed lines, "=" between the columns.

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

// Empty when the program is not installed.
inline QString Sqlite3Program() {
    return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
}

// The program; empty with the benchmark skipped where it is not installed.
inline QString Sqlite3ProgramOrSkip(benchmark::State &State) {
    const QString Program = Sqlite3Program();
    if (Program.isEmpty())
        State.SkipWithError("the sqlite3 program is not installed (scripts/setup installs it)");
    return Program;
}

// The lines Sql prints on File (read only) into Lines; the program's error text when it fails.
inline QString RunSqlite3(const QString &Program, const QString &File, const QString &Sql,
                          QStringList &Lines) {
    Lines.clear();
    QProcess Cli;
    Cli.start(Program, {QStringLiteral("-readonly"), QStringLiteral("-batch"),
                        QStringLiteral("-separator"), QStringLiteral("="), File, Sql});
    if (!Cli.waitForFinished(120000) || Cli.exitCode() != 0)
        return QString::fromLocal8Bit(Cli.readAllStandardError());
    for (const QByteArray &Line : Cli.readAllStandardOutput().split('\n'))
        if (!Line.trimmed().isEmpty())
            Lines << QString::fromLatin1(Line.trimmed());
    return QString();
}
