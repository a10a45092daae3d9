/*
 * Keeps the plug-ins registered by ID and lets a server list check a client list against itself.
 * AddToList writes the same ID into two name=value lists, one holding the module path and one the
 * friendly name, and the lookups read whichever they need. Compare walks the client's list, tests
 * each ID in its own list and builds a message from the file names of those it lacks.
 */
#include "uZOLTPlugInCheckList.h"

#include "Log/CodeSite.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString sZOLTPlugInMissingOnServer() {
    return QCoreApplication::translate(
        "uZOLTPlugInCheckList", "This client has one or more plug-ins loading that requires an "
                                "equivalent plug-in that is missing on the server.");
}

// The name part of a module path; a client may send either kind of separator.
QString FileNamePart(const QString &Path) {
    // The later of the two separators wins. In C:\Plugins\a.dll the slash gives -1 and the
    // backslash 10, so the name starts at 11. With neither present both give -1 and the whole text
    // is returned.
    const qsizetype At =
        std::max(Path.lastIndexOf(QLatin1Char('/')), Path.lastIndexOf(QLatin1Char('\\')));
    return Path.mid(At + 1);
}

} // namespace

TZOLTPlugInCheckList::TZOLTPlugInCheckList() = default;
TZOLTPlugInCheckList::~TZOLTPlugInCheckList() = default;

void TZOLTPlugInCheckList::AddToList(const QString &ID, const QString &ModuleName,
                                     const QString &ModuleFriendlyName) {
    CodeSite().Send(QStringLiteral("Registered plug-in to check"),
                    QStringLiteral("ID: ") + ID + QStringLiteral(" - Name: ") + ModuleName);
    List.SetValues(ID, ModuleName);
    FriendlyNames.SetValues(ID, ModuleFriendlyName.isEmpty() ? ModuleName : ModuleFriendlyName);
}

// The two lists are searched separately because an ID's position in one is not assumed to match
// the other. An unknown ID changes nothing.
void TZOLTPlugInCheckList::Remove(const QString &ID) {
    const int I = List.IndexOfName(ID);
    if (I >= 0)
        List.Delete(I);
    const int F = FriendlyNames.IndexOfName(ID);
    if (F >= 0)
        FriendlyNames.Delete(F);
}

QString TZOLTPlugInCheckList::IDs(int Idx) const {
    return List.Names(Idx);
}

QString TZOLTPlugInCheckList::ModuleNames(int Idx) const {
    return List.ValueFromIndex(Idx);
}

QString TZOLTPlugInCheckList::ModuleFriendlyNames(int Idx) const {
    // Idx counts in List only, so it is turned into an ID first and the friendly name is looked up
    // by that.
    return FriendlyNames.Values(IDs(Idx));
}

QString TZOLTPlugInCheckList::GetModuleName(const QString &ID) const {
    return List.Values(ID);
}

QString TZOLTPlugInCheckList::GetModuleFriendlyName(const QString &ID) const {
    return FriendlyNames.Values(ID);
}

bool TZOLTPlugInCheckList::IsInList(const QString &ID) const {
    return List.IndexOfName(ID) >= 0;
}

TZOLTClientPlugInCheckList::TZOLTClientPlugInCheckList() = default;
TZOLTClientPlugInCheckList::~TZOLTClientPlugInCheckList() = default;

TZOLTServerPlugInCheckList::TZOLTServerPlugInCheckList() = default;
TZOLTServerPlugInCheckList::~TZOLTServerPlugInCheckList() = default;

bool TZOLTServerPlugInCheckList::Compare(const TZOLTPlugInCheckList &Client,
                                         QString &FailedMessage) const {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("Compare"));
    FailedMessage.clear();
    bool Result = true;
    for (int I = 0; I < Client.Count(); ++I) {
        const QString ID = Client.IDs(I);
        if (IsInList(ID))
            continue;
        // An empty message marks the first missing plug-in, which brings the heading; later ones
        // add only a line break. If the client has A, B and C and the server only B, the message
        // is the heading, A's file, a line break and C's file. An empty client list passes with an
        // empty message.
        if (FailedMessage.isEmpty())
            FailedMessage = sZOLTPlugInMissingOnServer() +
                            QStringLiteral("\r\n\r\nClient plug-ins missing server plugins:\r\n");
        else
            FailedMessage += QStringLiteral("\r\n");
        FailedMessage += FileNamePart(Client.ModuleNames(I));
        Result = false;
    }
    CodeSite().Send(QStringLiteral("Result"), Result);
    CodeSite().Send(QStringLiteral("FailedMessage"), FailedMessage);
    return Result;
}
