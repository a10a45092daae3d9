/*
 * Guards the settings file and edits its XML. An operation takes the lock, has a damaged file
 * moved aside, loads the document, finds or clears its list element, appends child elements and
 * saves the whole file. The functions do not take the lock themselves, so the caller must hold it
 * from before the load until after the save; otherwise another process could save in between and
 * lose its change. The QDom elements handed out share the document's nodes, so filling one changes
 * the document that is saved later.
 */
#include "uClientSvcSettingsFile.h"

#include "uClientConsts.h"

#include "RTL/SysUtils.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString SRootName = QLatin1String(ClientConsts.RootSettingsNodeName);

QString SystemError(int Code) {
    return QString::fromLocal8Bit(std::strerror(Code));
}

// Well-formed XML with another root also fails, and so does a file of zero bytes, so both are
// moved aside as damaged.
bool IsSettingsDocument(const QByteArray &Bytes) {
    QDomDocument doc;
    return doc.setContent(Bytes) && doc.documentElement().tagName() == SRootName;
}

// Characters outside XML 1.0's set: C0 controls but tab and line breaks, U+FFFE, U+FFFF and
// surrogates without their partner. QDom would write them and leave a file that no longer
// parses.
void CheckXmlText(const QString &Name, const QString &Text) {
    const qsizetype size = Text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = Text.at(i).unicode();
        bool bad = false;
        if (c < 0x20)
            bad = c != 0x09 && c != 0x0A && c != 0x0D;
        else if (c == 0xFFFE || c == 0xFFFF || QChar::isLowSurrogate(c))
            bad = true;
        else if (QChar::isHighSurrogate(c)) {
            // A proper pair is stepped over as one character: for U+1F600 the units are D83D and
            // DE00, and without the extra step DE00 would be refused next as a lone low surrogate.
            bad = i + 1 >= size || !Text.at(i + 1).isLowSurrogate();
            ++i;
        }
        if (bad)
            throw Exception(
                QStringLiteral("The value of %1 holds a character that XML cannot carry")
                    .arg(Name));
    }
}

} // namespace

QString ClientSvcSettingsFileName() {
    return ClientSettingsFolder() + QLatin1String(ClientConsts.SettingsFile);
}

QString ClientSvcLockFileName() {
    return ClientSettingsFolder() + QStringLiteral("SETTINGS.XML.lock");
}

QString ClientSvcKeyFileName() {
    return ClientSettingsFolder() + QStringLiteral("SETTINGS.KEY");
}

// Waits without a time limit until the lock is free. flock belongs to the opened file, not to the
// process, so two of these objects in one process exclude each other too, and a thread that makes
// a second one while its first lives waits for ever.
TClientSvcSettingsLock::TClientSvcSettingsLock() {
    const QString name = ClientSvcLockFileName();
    // O_CLOEXEC keeps the handle out of started programs; an inherited copy would hold the lock
    // after this object has closed its own.
    FHandle = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (FHandle < 0) {
        const int error = errno;
        throw EOSError(QStringLiteral("Cannot open the settings lock file \"%1\". %2")
                           .arg(name, SystemError(error)),
                       error);
    }
    int result = 0;
    // A signal can interrupt the wait without anything being wrong, so EINTR tries again.
    do
        result = ::flock(FHandle, LOCK_EX);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        // The destructor does not run when a constructor throws, so the handle is closed here. The
        // error code is saved first because close may change errno.
        const int error = errno;
        ::close(FHandle);
        FHandle = -1;
        throw EOSError(QStringLiteral("Cannot lock the settings lock file \"%1\". %2")
                           .arg(name, SystemError(error)),
                       error);
    }
}

TClientSvcSettingsLock::~TClientSvcSettingsLock() {
    if (FHandle >= 0)
        ::close(FHandle); // drops the lock
}

QString ClientSvcKeepDamagedSettingsAside() {
    const QString name = ClientSvcSettingsFileName();
    QFile file(name);
    if (!file.exists())
        return QString();
    // A file that cannot be opened says nothing about its content, so it raises and stays in place
    // instead of counting as damaged.
    if (!file.open(QIODevice::ReadOnly))
        throw EOSError(QStringLiteral("Cannot read the settings file \"%1\". %2")
                           .arg(name, file.errorString()),
                       EACCES);
    const QByteArray bytes = file.readAll();
    file.close();
    if (IsSettingsDocument(bytes))
        return QString();

    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = name + QStringLiteral(".damaged-") + stamp;
    // rename would silently replace an existing file, so a free name is sought: a second damaged
    // file within the same second gets "-2" at the end, a third "-3".
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = name + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (::rename(QFile::encodeName(name).constData(), QFile::encodeName(aside).constData()) != 0) {
        const int error = errno;
        throw EOSError(QStringLiteral("Cannot move the damaged settings file \"%1\" aside. %2")
                           .arg(name, SystemError(error)),
                       error);
    }
    return aside;
}

void ClientSvcLoadSettings(const QString &FileName, QDomDocument &Doc) {
    // Cleared first, so a missing file gives an empty document even when the caller passes one
    // that was used before.
    Doc = QDomDocument();
    QFile file(FileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    QString message;
    int line = 0;
    int column = 0;
    if (!Doc.setContent(file.readAll(), &message, &line, &column))
        throw Exception(QStringLiteral("The settings file \"%1\" is not valid XML: %2 (line %3, "
                                       "column %4)")
                            .arg(FileName, message)
                            .arg(line)
                            .arg(column));
}

void ClientSvcSaveSettings(const QString &FileName, const QDomDocument &Doc, bool Indented) {
    // QSaveFile writes a temporary file, syncs it and renames it over the old one, keeping the
    // old file's mode.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
    // An indent of -1 writes no extra whitespace at all, while 2 puts child elements on lines of
    // their own.
    const QByteArray bytes = Doc.toByteArray(Indented ? 2 : -1);
    // Until commit succeeds the old file is untouched; on a short write the exception drops the
    // temporary file.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw EWriteError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, file.errorString()));
}

QDomElement ClientSvcClearedListElement(QDomDocument &Doc, const QString &RootName,
                                        const QString &ListName) {
    if (!Doc.hasChildNodes()) {
        Doc.appendChild(Doc.createProcessingInstruction(QStringLiteral("xml"),
                                                        QStringLiteral("version=\"1.0\"")));
        Doc.appendChild(Doc.createElement(RootName));
    }
    QDomElement root = Doc.documentElement();
    // A document can have child nodes and still no root, for instance just a declaration or a
    // comment.
    if (root.isNull())
        root = Doc.appendChild(Doc.createElement(RootName)).toElement();
    if (root.tagName() != RootName)
        throw Exception(QStringLiteral("The settings document's root element is \"%1\", not "
                                       "\"%2\"")
                            .arg(root.tagName(), RootName));
    QDomElement list = root.firstChildElement(ListName);
    if (list.isNull())
        return root.appendChild(Doc.createElement(ListName)).toElement();
    // Only the child nodes go; attributes of the list element and its place among the other lists
    // stay.
    while (list.hasChildNodes())
        list.removeChild(list.firstChild());
    return list;
}

QDomElement ClientSvcFindListElement(const QDomDocument &Doc, const QString &RootName,
                                     const QString &ListName) {
    const QDomElement root = Doc.documentElement();
    // A foreign root counts as "no list" here, whereas ClientSvcClearedListElement raises for it,
    // since writing there would mix two kinds of document.
    if (root.isNull() || root.tagName() != RootName)
        return QDomElement();
    return root.firstChildElement(ListName);
}

QDomElement ClientSvcAppendText(QDomDocument &Doc, QDomElement &Parent, const QString &Name,
                                const QString &Text) {
    // Checked before any node is made, so a refused text leaves the document unchanged.
    CheckXmlText(Name, Text);
    QDomElement element = Doc.createElement(Name);
    element.appendChild(Doc.createTextNode(Text));
    Parent.appendChild(element);
    return element;
}

QString ClientSvcChildText(const QDomElement &Parent, QLatin1StringView Name) {
    // text() joins all text and CDATA sections below the element, so a value that
    // ClientSvcAppendCDATA had to split comes back whole.
    return Parent.firstChildElement(QString(Name)).text();
}

QString ClientSvcBooleanText(bool Value) {
    return Value ? QStringLiteral("True") : QStringLiteral("False");
}

// Value is set only when the answer is true, so a caller can put a default in it first. " TRUE "
// and "-1" give true, "0" gives false, and "yes" is refused.
bool ClientSvcParseBoolean(const QString &Text, bool &Value) {
    const QString text = Text.trimmed();
    for (const bool candidate : {true, false})
        if (text.compare(ClientSvcBooleanText(candidate), Qt::CaseInsensitive) == 0) {
            Value = candidate;
            return true;
        }
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (ok)
        Value = number != 0;
    return ok;
}

void ClientSvcCheckRootName(const QString &RootName) {
    if (RootName.isEmpty())
        throw Exception(QStringLiteral("No RootNode specified!"));
}

QDomElement ClientSvcAppendCDATA(QDomDocument &Doc, QDomElement &Parent, const QString &Name,
                                 const QString &Text) {
    CheckXmlText(Name, Text);
    static const QString end = QStringLiteral("]]>");
    QDomElement element = Doc.createElement(Name);
    qsizetype start = 0;
    // Each cut falls between "]]" and ">", so no section contains the end mark. For "a]]>b" the
    // mark is found at 1: the first section takes 3 characters, "a]]", start becomes 3, and the
    // last section holds ">b".
    for (qsizetype found = Text.indexOf(end); found >= 0; found = Text.indexOf(end, start)) {
        element.appendChild(Doc.createCDATASection(Text.mid(start, found + 2 - start)));
        start = found + 2;
    }
    element.appendChild(Doc.createCDATASection(Text.mid(start)));
    Parent.appendChild(element);
    return element;
}
