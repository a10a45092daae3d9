/*
 * Exports mail merge templates to one XML file in two stages. ExportMailMergeTemplates reads each
 * template's row and user variables from the database and its document from the object manager,
 * and collects them as items. GenerateMailMergeTemplateXML then writes the whole list. The
 * document's data travels between the stages in a temporary file belonging to the item, so the
 * items must stay alive until the writing is done. Document data, side XML and choice values go
 * out as Base64 in CDATA sections.
 */
#include "uMailMergeData.h"

#include "uImportExportConsts.h"
#include "uMailMergeDataIncludeShared.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTEditor.h"
#include "uZOLTFastXMLWriter.h"
#include "uZOLTGlobals.h"

#include "DB/DB.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TdatMailMergeData, TComponent)

namespace {

QString MMDataText(const char *Source) {
    return QCoreApplication::translate("uMailMergeData", Source);
}

// Base64 in lines of 76 characters, as MIME has it; texts are UTF-8 first.
QString MMDataBase64(const QByteArray &Bytes) {
    // 57 bytes encode to exactly 76 characters and give one line; 58 bytes encode to 80 and give a
    // line of 76 and one of 4. Empty input gives an empty string.
    const QByteArray Encoded = Bytes.toBase64();
    QString Lines;
    for (qsizetype At = 0; At < Encoded.size(); At += 76) {
        // The break goes before each line but the first, so the result never ends in one.
        if (At > 0)
            Lines += QStringLiteral("\r\n");
        Lines += QString::fromLatin1(Encoded.mid(At, 76));
    }
    return Lines;
}

// The side XML's own line breaks are kept, so its text reads back as stored.
void MMDataSetLines(TStringList &Lines, const QString &Text) {
    // One CRLF anywhere selects CRLF, and so does a text without any break. "a\nb\n" selects LF
    // and, below, a trailing break.
    Lines.SetLineBreak(Text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n")
                       : Text.contains(QLatin1Char('\n'))    ? QStringLiteral("\n")
                                                             : QStringLiteral("\r\n"));
    Lines.SetTrailingLineBreak(Text.endsWith(QLatin1Char('\n')) ||
                               Text.endsWith(QLatin1Char('\r')));
    Lines.SetText(Text);
}

} // namespace

TdatMailMergeData::TdatMailMergeData(TComponent *AOwner)
    : TComponent(AOwner) {}

TdatMailMergeData::~TdatMailMergeData() = default;

int TdatMailMergeData::ExportMailMergeTemplates(const QString &ExportFileName,
                                                const TStrings &TemplateIDs) {
    TInterfacePtr<IZOLTObjMan> ObjMan;
    if (ZOLTGlobals())
        ZOLTGlobals()->NeedLegacyObjManIntf(ObjMan);
    // Missing globals and a missing interface both end here, before a query runs or the export
    // file is touched.
    if (!ObjMan)
        throw Exception(MMDataText("The object manager is not available."));
    TMailMergeTemplateItemList Items;
    TZOLTAbstractQuery Template;
    Template.SQL()->SetText(
        QStringLiteral("SELECT MailMergeID, MailMergeName, MailMergeType, ObjManID FROM MAILMERG\n"
                       "WHERE MailMergeID = :MailMergeID"));
    TZOLTAbstractQuery Variables;
    // There is no ORDER BY, so the rows come as the database returns them; OrderID goes into the
    // file with each variable to carry the order.
    Variables.SQL()->SetText(
        QStringLiteral("SELECT UserVariableID, MailMergeID, UserVariableName, UserVariableType, "
                       "UserVariableDefault, OrderID, USERVARIABLECHOICES FROM MAILMUSR\n"
                       "WHERE MailMergeID = :MailMergeID"));
    for (int I = 0; I < TemplateIDs.Count(); ++I) {
        const QString ID = TemplateIDs.Strings(I);
        // Both queries are reused for all IDs with only the parameter changing. This Close also
        // ends the query of a pass that left through the continue below.
        Template.Close();
        Template.ParamByName(QStringLiteral("MailMergeID"))->SetAsString(ID);
        Template.Open();
        if (Template.Eof())
            continue;
        // The item belongs to this pointer until it joins the list, so an exception on the way
        // destroys it and its temporary file. An ID given twice is read twice and gets two items.
        auto Item = std::make_unique<TMailMergeTemplateItem>();
        Item->Name = Template.FieldByName(QStringLiteral("MailMergeName"))->AsString();
        Item->MMType = Template.FieldByName(QStringLiteral("MailMergeType"))->AsInteger();
        // Taken before the query closes, because the object manager is asked only after the
        // variables are read.
        const QString ObjManID = Template.FieldByName(QStringLiteral("ObjManID"))->AsString();
        Template.Close();

        Variables.Close();
        Variables.ParamByName(QStringLiteral("MailMergeID"))->SetAsString(ID);
        Variables.Open();
        for (; !Variables.Eof(); Variables.Next()) {
            auto *Field = new TMailMergeUserDefField;
            Item->UserDefFields->Add(Field);
            Field->Name = Variables.FieldByName(QStringLiteral("UserVariableName"))->AsString();
            Field->FieldType =
                Variables.FieldByName(QStringLiteral("UserVariableType"))->AsString();
            Field->DefaultValue =
                Variables.FieldByName(QStringLiteral("UserVariableDefault"))->AsString();
            Field->UserVariableID =
                Variables.FieldByName(QStringLiteral("UserVariableID"))->AsString();
            Field->OrderID = Variables.FieldByName(QStringLiteral("OrderID"))->AsInteger();
            Field->ChoiceValues =
                Variables.FieldByName(QStringLiteral("USERVARIABLECHOICES"))->AsString();
        }
        Variables.Close();

        TMemoryStream Data;
        TMemoryStream XML;
        int ObjType = 0;
        int ObjComp = 0;
        // Fills both streams and the two numbers: Data is the document itself, XML its side text.
        ObjMan->GetObject(ObjManID, &Data, &XML, ObjType, ObjComp);
        Item->ObjType = ObjType;
        Item->ObjComp = ObjComp;
        // Parked on disk under the name the item made for itself, so the list doesn't hold every
        // document in memory.
        Data.SaveToFile(Item->ObjDataFileName);
        MMDataSetLines(*Item->XML, QString::fromUtf8(XML.Bytes()));
        Items.Add(Item.release());
    }
    // Runs even when no ID was found, which gives a file with a count of 0. Three IDs of which one
    // has no row give two templates and a result of 2.
    GenerateMailMergeTemplateXML(ExportFileName, Items);
    return Items.Count();
}

void TdatMailMergeData::GenerateMailMergeTemplateXML(const QString &ExportFileName,
                                                     const TMailMergeTemplateItemList &Items) {
    const TZOLTImportExportXMLConsts &X = ZOLTImportExportXMLConsts();
    const TImportExportMailMergeConsts &M = ImportExportMainConsts().MailMerge;
    const QString Root = ImportExportXMLConsts().Root;
    // One new ID for the whole export, written in the manifest and again in the import data, so
    // that the two entries match.
    const QString ExportID = ZOLTEditorNewStringID();
    const QString Description = MMDataText("Kelvaro Mail Merge Templates");

    TZOLTFastXMLWriterFile W(true, ExportFileName);
    W.Write(X.XMLDeclaration + QStringLiteral("\r\n"));
    W.WriteTagOpen(Root);
    W.WriteFullElement(X.Version_, X.Version);
    W.WriteFullElement(X.Description, Description, true);
    W.WriteTagOpen(X.Manifest);
    W.WriteTagOpen(X.Items);
    // The manifest has a single item however many templates follow; they all sit inside the one
    // data element below.
    W.WriteTagOpen(X.Item);
    W.WriteFullElement(X.ID, ExportID, true);
    W.WriteFullElement(X.TypeID, M.TypeID, true);
    W.WriteFullElement(X.Description, Description, true);
    W.WriteTagClose(X.Item);
    W.WriteTagClose(X.Items);
    W.WriteTagClose(X.Manifest);

    W.WriteTagOpen(X.ImportData);
    W.WriteTagOpen(X.Items);
    W.WriteTagOpen(X.Item);
    W.WriteFullElement(X.ID, ExportID, true);
    W.WriteFullElement(X.TypeID, M.TypeID, true);
    W.WriteTagOpen(X.Data);
    W.WriteFullElement(X.Version_, M.Version);
    W.WriteTagOpen(M.MailMergeTemplates);
    W.WriteFullElement(M.Count, Items.Count());
    for (const TMailMergeTemplateItem *Item : Items) {
        W.WriteTagOpen(M.MailMergeTemplate);
        W.WriteFullElement(M.Name, Item->Name, true);
        W.WriteFullElement(M.MMType, Item->MMType);
        // The text is turned back into UTF-8 before encoding. Values already wrapped as CDATA are
        // passed with false, plain texts with true.
        W.WriteFullElement(M.XMLData, W.CreateCDATA(MMDataBase64(Item->XML->Text().toUtf8())),
                           false);
        W.WriteFullElement(M.ObjType, Item->ObjType);
        W.WriteFullElement(M.ObjComp, Item->ObjComp);
        TMemoryStream Data;
        // Reads back what the export stored for this item. The stream lives for one pass, so one
        // document at a time is loaded.
        Data.LoadFromFile(Item->ObjDataFileName);
        W.WriteFullElement(M.ObjData, W.CreateCDATA(MMDataBase64(Data.Bytes())), false);
        W.WriteTagOpen(M.UserDefFields);
        W.WriteFullElement(M.Count, Item->UserDefFields->Count());
        for (const TMailMergeUserDefField *Field : *Item->UserDefFields) {
            W.WriteTagOpen(M.UserDefField);
            W.WriteFullElement(M.Name, Field->Name, true);
            W.WriteFullElement(M.FieldType, Field->FieldType, true);
            W.WriteFullElement(M.DefaultValue, Field->DefaultValue, true);
            W.WriteFullElement(M.UserVariableID, Field->UserVariableID, true);
            W.WriteFullElement(M.OrderID, Field->OrderID);
            // Encoded like the documents, so line breaks and markup characters in the choices
            // can't disturb the XML: "Yes" becomes "WWVz".
            W.WriteFullElement(M.ChoiceValues,
                               W.CreateCDATA(MMDataBase64(Field->ChoiceValues.toUtf8())), false);
            W.WriteTagClose(M.UserDefField);
        }
        W.WriteTagClose(M.UserDefFields);
        W.WriteTagClose(M.MailMergeTemplate);
    }
    W.WriteTagClose(M.MailMergeTemplates);
    W.WriteTagClose(X.Data);
    W.WriteTagClose(X.Item);
    W.WriteTagClose(X.Items);
    W.WriteTagClose(X.ImportData);
    W.WriteTagClose(Root);
    // Comes after the root's closing tag so that it covers the complete document.
    W.Flush();
}
