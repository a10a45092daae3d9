#pragma once

#include "uTemplateInclude.h"

#include "RTL/Components.h"

#include <QDomDocument>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TMemoryStream;
class TZOLTAbstractQuery;

// The one import file a TdatTemplateData has registered.
struct TImportFile {
    QString FileName;
    // With the dot: ".ktm" or ".ktmz".
    QString FileExt;
    QDomDocument XML;
    QString VersionID;
    // 32 hexadecimal digits, by which a window refers to the file.
    QString ImportID;
};

// The template tables' lookups and the template-broker exchange file (".ktm").
//
// Each lookup closes its query, sets its one parameter and opens it again, also for the key of
// the call before; it answers true and stands on the first row found, else closes the query and
// answers false. A failing query raises and stays closed. The caller reads the named query's
// fields until its next lookup of the same kind.
//
// The file: XML 1.0 without an encoding in its declaration (so UTF-8), indented, root
// "KelvaroTemplates" with its VersionID, then one TemplateBroker per broker with its items and
// their pick lists; the three texts of an item are CDATA. Reading refuses what is not
// well-formed, a document type declaration (so any entity declaration) and compressed bytes, with
// the parser's line and column, and the file is then not registered.
class TdatTemplateData : public TComponent {
    KV_CLASS(TdatTemplateData, TComponent)

public:
    explicit TdatTemplateData(TComponent *AOwner = nullptr);
    // Unregisters the import file, if any.
    ~TdatTemplateData() override;

    // All columns of ChTmpBrk.
    bool LookupTemplateBroker(const QString &TemplateBrokerID);
    // The template's brokers (all but SYSTEMTEMPLATE) with the link's ORDERID, in that order.
    bool LookupTemplateBrokersByTemplate(const QString &TemplateID);
    // The active brokers of the class (all but SYSTEMTEMPLATE) by name; the caller walks them.
    bool LookupTemplateBrokerByClass(const QString &TemplateBrokerClass);
    // The item's columns but CRITERIASEX and ImplementedEMItem.
    bool LookupTemplateItem(const QString &TemplateItemID);
    // The section's stored values in OrderID order; the caller walks them.
    bool LookupTemplateValuesByBridge(const QString &BridgeID);

    TZOLTAbstractQuery *qryTemplateBroker = nullptr;
    TZOLTAbstractQuery *qryTemplateBrokersByTemplate = nullptr;
    TZOLTAbstractQuery *qryTemplateBrokerByClass = nullptr;
    TZOLTAbstractQuery *qryTemplateItem = nullptr;
    TZOLTAbstractQuery *qryTemplateValuesByBridge = nullptr;

    // -- export

    // The listed brokers (each once, in list order) as a formatted document that replaces the
    // stream's content, positioned at its start. Raises "TdatTemplateData::ExportTemplates:
    // DataStream not defined!" without a stream, and for a broker that is not stored.
    void ExportTemplateBrokers(const QStringList &TemplateBrokerIDList, TMemoryStream *DataStream);
    // Appends one broker, initialising an empty document first; a broker already in the
    // document is not written again.
    void WriteTemplateBrokerToXML(const QString &TemplateBrokerID, QDomDocument &Doc);
    // The document as the file's bytes: the declaration names the version only, two blanks of
    // indent a level, a CDATA text holding "]]>" is split over two sections.
    static QByteArray TemplateBrokerXMLBytes(const QDomDocument &Doc);

    // -- import

    // Frees the file registered before, then reads S (the file's bytes) under the file name:
    // the extension must be ".ktm" or ".ktmz" exactly. The new import ID; any failure leaves no
    // file registered and raises.
    QString RegisterImportTemplateBrokerFile(TMemoryStream &S, const QString &FileName);
    // Frees the registered file when RegFileID is its import ID (or it has none): true; false
    // while another file is registered; true when none is.
    bool UnregisterImportTemplateBrokerFile(const QString &RegFileID);
    // The brokers of the registered file when RegFileID names it and it is of version 1; else
    // the list is left empty.
    void RetrieveImportTemplateBrokerList(const QString &RegFileID,
                                          std::vector<TTemplateBrokerItem> *TemplateBrokerList);
    // Each listed broker of the registered file, in list order, each in a transaction of its
    // own; Results (when given) gets one entry per broker, after its commit. A broker that the
    // columns could not hold whole is a failure and nothing of it is written; any other error
    // rolls its broker back and ends the import, the brokers before it staying imported.
    void ImportTemplateBrokers(const QStringList *TemplateBrokerIDList,
                               TTemplateImportExistsAction existsOperation,
                               std::vector<TImportResult> *Results);
    // Writes the document's first broker of that ID (a copy: with new IDs, its items keeping
    // their tree); the name it was stored under, empty when the document has no such broker.
    // Outside a transaction its rows are written at once and message 88 is sent; inside one the
    // caller announces them after its commit.
    QString WriteTemplateBrokerToDB(const QString &BrokerID, const QDomDocument &xmlObj,
                                    bool creatingCopy);
    // Deletes the broker's pick-list values, its row and its items; its code links and the
    // templates that list it stay.
    void RemoveTemplateBrokerFromDB(const QString &BrokerID);

    const TImportFile *ImportFile() const { return FImportFile.get(); }

private:
    std::unique_ptr<TImportFile> FImportFile;
};
