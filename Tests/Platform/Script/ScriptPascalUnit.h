#pragma once

#include "ScriptTestCases.h"

#include <QString>
#include <QStringList>

#include <vector>

// The test declarations as a Pascal unit, and a script as a program using it, so that fpc
// judges the same text the script compiler does (line numbers kept).
namespace ScriptTest {

QString PascalHostUnit(const std::vector<TDecl> &decls);
QString PascalProgram(const QString &script);

// Runs fpc on the script in folder (the host unit compiled there first); the first error's
// line, or 0 when fpc accepts it.
struct TFpcResult {
    bool Accepted = false;
    int Line = 0;
    QString Output;
};
bool CompileHostUnitWithFpc(const QString &fpc, const QString &folder, QString *output);
// The same for other declarations.
bool CompileHostUnitWithFpc(const QString &fpc, const QString &folder,
                            const std::vector<TDecl> &decls, QString *output);
TFpcResult CompileWithFpc(const QString &fpc, const QString &folder, const QString &name,
                          const QString &script);
// The same for many scripts, a few compilers running at once; results in order.
std::vector<TFpcResult> CompileManyWithFpc(const QString &fpc, const QString &folder,
                                           const QString &prefix, const QStringList &scripts);

} // namespace ScriptTest
