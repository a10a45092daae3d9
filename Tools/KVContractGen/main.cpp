#include "KVIdl.h"
#include "KVIdlGenerator.h"
#include "KVSchema.h"
#include "KVX12Segments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

// KVContractGen <Library>.kvidl --header <Library>_Intf.h --source <Library>_Intf.cpp
//               [--depfile <file>]
// A <Schema>.kvschema file in place of the .kvidl makes a strongly typed schema unit; a
// <Unit>.kvx12 file the X12 segment library.
// Errors go to stderr as "file:line: error: ..." and the exit code is 1; no output is written
// then, so the build stops at the definition rather than at half a unit.

namespace {

void Usage() {
    std::fputs("usage: KVContractGen <Library>.kvidl --header <file.h> --source <file.cpp> "
               "[--depfile <file.d>]\n",
               stderr);
}

// A file that already holds the text is left alone, so that a change of the generator that
// changes no unit rebuilds nothing that includes one.
bool WriteFile(const QString &fileName, const QByteArray &data) {
    QFile existing(fileName);
    if (existing.open(QIODevice::ReadOnly) && existing.size() == data.size() &&
        existing.readAll() == data)
        return true;
    existing.close();
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        std::fprintf(stderr, "KVContractGen: cannot write %s: %s\n", qPrintable(fileName),
                     qPrintable(f.errorString()));
        return false;
    }
    return true;
}

// Make's escaping of a path in a depfile.
QString DepPath(const QString &path) {
    QString p = QFileInfo(path).absoluteFilePath();
    p.replace(QLatin1String(" "), QLatin1String("\\ "));
    p.replace(QLatin1String("#"), QLatin1String("\\#"));
    p.replace(QLatin1String("$"), QLatin1String("$$"));
    return p;
}

} // namespace

int main(int argc, char **argv) {
    QString input, header, source, depfile;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        auto value = [&](QString &target) {
            if (i + 1 >= argc)
                return false;
            target = QString::fromLocal8Bit(argv[++i]);
            return true;
        };
        bool ok = true;
        if (arg == QLatin1String("--header"))
            ok = value(header);
        else if (arg == QLatin1String("--source"))
            ok = value(source);
        else if (arg == QLatin1String("--depfile"))
            ok = value(depfile);
        else if (!arg.startsWith(QLatin1Char('-')) && input.isEmpty())
            input = arg;
        else
            ok = false;
        if (!ok) {
            Usage();
            return 2;
        }
    }
    if (input.isEmpty() || header.isEmpty() || source.isEmpty()) {
        Usage();
        return 2;
    }

    try {
        if (KVX12Segments::IsSegmentFile(input)) {
            const KVIdl::GeneratedUnit unit = KVX12Segments::Generate(
                KVX12Segments::ParseFile(input), QFileInfo(header).fileName());
            if (!WriteFile(header, unit.Header.toUtf8()) ||
                !WriteFile(source, unit.Source.toUtf8()))
                return 1;
            if (!depfile.isEmpty() &&
                !WriteFile(
                    depfile,
                    QStringLiteral("%1: %2\n").arg(DepPath(header), DepPath(input)).toUtf8()))
                return 1;
            return 0;
        }
        if (KVSchema::IsSchemaFile(input)) {
            const auto schema = KVSchema::ParseFile(input);
            const KVIdl::GeneratedUnit unit =
                KVSchema::Generate(*schema, QFileInfo(header).fileName());
            if (!WriteFile(header, unit.Header.toUtf8()) ||
                !WriteFile(source, unit.Source.toUtf8()))
                return 1;
            if (!depfile.isEmpty() &&
                !WriteFile(depfile, QStringLiteral("%1: %2\n")
                                        .arg(DepPath(header), DepPath(schema->FileName))
                                        .toUtf8()))
                return 1;
            return 0;
        }
        const auto contract = KVIdl::ParseFile(input);
        const KVIdl::GeneratedUnit unit = KVIdl::Generate(*contract, QFileInfo(header).fileName());
        if (!WriteFile(header, unit.Header.toUtf8()) || !WriteFile(source, unit.Source.toUtf8()))
            return 1;
        if (!depfile.isEmpty()) {
            QStringList deps;
            for (const QString &d : KVIdl::DefinitionFiles(*contract))
                deps.append(DepPath(d));
            const QString text =
                QStringLiteral("%1: %2\n").arg(DepPath(header), deps.join(QLatin1Char(' ')));
            if (!WriteFile(depfile, text.toUtf8()))
                return 1;
        }
    } catch (const KVIdl::Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
