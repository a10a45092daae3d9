#pragma once

#include "ScriptTestCases.h"

#include <QString>
#include <QStringList>

#include <vector>

// The test declarations as a Pascal unit, and a script as a program using it, so that fpc
// judges the same text the script compiler does (line numbers kept).
namespace ScriptTest {

// Runnable: every routine has a body (the zero value; LOG writes "LOG:" and its line to standard
// output) and the registered variables are made at start-up.
QString PascalHostUnit(const std::vector<TDecl> &decls, bool runnable = false);
QString PascalProgram(const QString &script);

// Runs fpc on the script in folder (the host unit compiled there first); the first error's
// line, or 0 when fpc accepts it.
struct TFpcResult {
    bool Accepted = false;
    int Line = 0;
    QString Output;
};
bool CompileHostUnitWithFpc(const QString &fpc, const QString &folder, QString *output,
                            bool runnable = false);
// The same for other declarations.
bool CompileHostUnitWithFpc(const QString &fpc, const QString &folder,
                            const std::vector<TDecl> &decls, QString *output,
                            bool runnable = false);
TFpcResult CompileWithFpc(const QString &fpc, const QString &folder, const QString &name,
                          const QString &script);
// The same for many scripts, a few compilers running at once; results in order.
std::vector<TFpcResult> CompileManyWithFpc(const QString &fpc, const QString &folder,
                                           const QString &prefix, const QStringList &scripts,
                                           bool link = false);

// Runs the programs fpc built from the scripts (a few at a time; results in order): whether each
// ran to its end, and the lines it wrote through LOG.
struct TFpcRun {
    bool Built = false;
    bool Ok = false;
    QStringList Lines;
    QString Output;
};
std::vector<TFpcRun> RunManyWithFpc(const QString &fpc, const QString &folder,
                                    const QString &prefix, const QStringList &scripts);

} // namespace ScriptTest
