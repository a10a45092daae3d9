#include "uZOLTModuleListXML.h"

#include "uClientSvcSettingsFile.h"

#include "RTL/SysUtils.h"

#include <QDomDocument>

namespace {
const QString SModuleEntry = QStringLiteral("Module");
}

TZOLTModuleListXML::TZOLTModuleListXML(const QString &AFileName, const QString &AModuleNodeName,
                                       const QString &ARootSettingsNodeName)
    : FFileName(AFileName)
    , FModuleNodeName(AModuleNodeName)
    , FRootSettingsNodeName(ARootSettingsNodeName) {}

TZOLTModuleListXML::~TZOLTModuleListXML() = default;

void TZOLTModuleListXML::CheckNames() const {
    if (FRootSettingsNodeName.isEmpty())
        throw EAssertionFailed(QStringLiteral("No root settings node name specified!"));
    if (FModuleNodeName.isEmpty())
        throw EAssertionFailed(QStringLiteral("No module node name specified!"));
}

void TZOLTModuleListXML::ReadModuleList() {
    CheckNames();
    Clear();
    QDomDocument doc;
    ClientSvcLoadSettings(FFileName, doc);
    const QDomElement list = ClientSvcFindListElement(doc, FRootSettingsNodeName, FModuleNodeName);
    for (QDomElement e = list.firstChildElement(SModuleEntry); !e.isNull();
         e = e.nextSiblingElement(SModuleEntry))
        Add(e.text());
}

void TZOLTModuleListXML::WriteModuleList() {
    CheckNames();
    QDomDocument doc;
    ClientSvcLoadSettings(FFileName, doc);
    QDomElement list = ClientSvcClearedListElement(doc, FRootSettingsNodeName, FModuleNodeName);
    for (int i = 0; i < Count(); ++i)
        ClientSvcAppendCDATA(doc, list, SModuleEntry, Strings(i));
    ClientSvcSaveSettings(FFileName, doc, true);
}
