/*
 * Hands out the names and version numbers of import/export files as three constant structs. Each
 * struct is a static local of its function, so it is built on the first call and the same object
 * is returned from then on. That also lets start-up code in another unit call these functions
 * without depending on the order in which units are initialised.
 */
#include "uImportExportConsts.h"

const TZOLTImportExportXMLConsts &ZOLTImportExportXMLConsts() {
    // Values go to members by position: the 1 lands in Version and the string after it in
    // Version_. Nearly all members are strings, so swapping two of them still compiles.
    static const TZOLTImportExportXMLConsts Consts{QStringLiteral("<?xml version=\"1.0\"?>"),
                                                   1,
                                                   QStringLiteral("Version"),
                                                   QStringLiteral("Description"),
                                                   QStringLiteral("Manifest"),
                                                   QStringLiteral("Items"),
                                                   QStringLiteral("Item"),
                                                   QStringLiteral("ID"),
                                                   QStringLiteral("TypeID"),
                                                   QStringLiteral("ImportData"),
                                                   QStringLiteral("Data")};
    return Consts;
}

const TImportExportXMLConsts &ImportExportXMLConsts() {
    static const TImportExportXMLConsts Consts{QStringLiteral("KelvaroImport")};
    return Consts;
}

const TImportExportMainConsts &ImportExportMainConsts() {
    static const TImportExportMainConsts Consts{
        {QStringLiteral("E7420B0D6DCF473FA75C1A4E8E34CE16"), 1,
         QStringLiteral("MailMergeTemplates"), QStringLiteral("Count"),
         QStringLiteral("MailMergeTemplate"), QStringLiteral("Name"), QStringLiteral("MMType"),
         QStringLiteral("XMLData"), QStringLiteral("ObjType"), QStringLiteral("ObjComp"),
         QStringLiteral("ObjData"), QStringLiteral("UserDefFields"), QStringLiteral("UserDefField"),
         QStringLiteral("FieldType"), QStringLiteral("DefaultValue"),
         QStringLiteral("UserVariableID"), QStringLiteral("OrderID"),
         QStringLiteral("ChoiceValues")}};
    return Consts;
}
