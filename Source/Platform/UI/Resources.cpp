/*
 * Finds entries in Qt's resource tree under ":/module/TYPE/name" and reads them as bytes or as an
 * image. Callers pass a module as a number, which ResourceModule gives out per name and
 * FindResource turns back into the folder name through one mutex-guarded list. Both loaders look
 * the path up through FindResource and leave their output argument untouched when they return
 * false.
 */
#include "UI/Resources.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QStringList>

namespace {

struct TModules {
    QMutex Lock;
    // A handle is the index here plus one, so entries may only be appended: removing or reordering
    // them would redirect handles already given out.
    QStringList Names;
};

TModules &Modules() {
    static TModules modules;
    return modules;
}

} // namespace

// Names match without regard to case and the first spelling stays: "App" and then "APP" both give
// 1, and paths use "App".
std::uint32_t ResourceModule(const QString &moduleName) {
    TModules &m = Modules();
    QMutexLocker lock(&m.Lock);
    for (int i = 0; i < m.Names.size(); ++i)
        if (m.Names.at(i).compare(moduleName, Qt::CaseInsensitive) == 0)
            return std::uint32_t(i + 1);
    // A copy of its own: a module's name is often a literal in the module, gone once it unloads.
    m.Names.append(QString(moduleName.constData(), moduleName.size()));
    return std::uint32_t(m.Names.size());
}

// Empty for 0 and for numbers not given out yet.
QString ResourceModuleName(std::uint32_t handle) {
    TModules &m = Modules();
    QMutexLocker lock(&m.Lock);
    if (handle == 0 || handle > std::uint32_t(m.Names.size()))
        return QString();
    return m.Names.at(int(handle - 1));
}

QString FindResource(std::uint32_t module, const QString &name, const QString &type) {
    const QString moduleName = ResourceModuleName(module);
    if (moduleName.isEmpty() || name.isEmpty() || type.isEmpty())
        return QString();
    const QString folder = QStringLiteral(":/%1/%2").arg(moduleName, type.toUpper());
    const QString exact = folder + QLatin1Char('/') + name;
    if (QFile::exists(exact))
        return exact;
    // Resource paths are case-sensitive, so a name in another case is found only by listing the
    // folder.
    const QStringList entries = QDir(folder).entryList(QDir::Files);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + entry;
    return QString();
}

bool LoadResourceData(std::uint32_t module, const QString &name, const QString &type,
                      QByteArray &data) {
    const QString path = FindResource(module, name, type);
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An empty resource still counts as loaded.
    data = file.readAll();
    return true;
}

bool LoadResourceImage(std::uint32_t module, const QString &name, const QString &type,
                       QImage &image) {
    const QString path = FindResource(module, name, type);
    if (path.isEmpty())
        return false;
    const QString t = type.toUpper();
    // For other types no format is named and the content decides.
    QImageReader reader(path, t == QLatin1String("JPEG")  ? QByteArray("jpeg")
                              : t == QLatin1String("PNG") ? QByteArray("png")
                                                          : QByteArray());
    // A JPEG resource must be a JPEG, not whatever the bytes happen to be.
    reader.setDecideFormatFromContent(t != QLatin1String("JPEG") && t != QLatin1String("PNG"));
    QImage decoded = reader.read();
    if (decoded.isNull())
        return false;
    image = std::move(decoded);
    return true;
}
