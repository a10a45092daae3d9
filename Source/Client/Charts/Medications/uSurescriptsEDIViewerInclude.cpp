/*
 * Lets the EDI viewer recognise and title four kinds of Surescripts data. Each wrapper gives the
 * base its file class, raw view mode and title, and answers IsDataThisClaimFile for a set of
 * lines. The three flat-file wrappers leave that test to their file class, while the XML one has
 * none and searches the text itself. The registrar at the end lists a factory for each wrapper
 * when the module is loaded.
 */
#include "uSurescriptsEDIViewerInclude.h"

#include "Surescripts.Pharmacy.FileFormat.h"
#include "uSurescriptsFormularyFileFormat.h"
#include "uSurescriptsPrescriberFileFormat.h"

#include "EDI/uZOLTFlatFileLines.h"

namespace {

// The flat-file formats ask their file class.
bool SurescriptsFileTakes(TZOLTFlatFileClass FileClass, TStrings &Lines) {
    // The test is a virtual member of the file, so an instance is made just to ask it; nothing is
    // parsed here.
    return FileClass->Create()->IsDataThisFormat(Lines);
}

} // namespace

TSurescriptsPharmacyFileFormatEDIViewerFormat::TSurescriptsPharmacyFileFormatEDIViewerFormat()
    : TZOLTEDIViewerFormatWrapper(ZOLTFlatFileClass<TSurescriptsPharmacyFlatFile>(),
                                  TZOLTEDIViewerRawViewerFormat::rvfPlainText,
                                  QStringLiteral("Surescripts Pharmacy Flat File")) {}

bool TSurescriptsPharmacyFileFormatEDIViewerFormat::IsDataThisClaimFile(TStrings &Lines) const {
    return SurescriptsFileTakes(FlatFileClass(), Lines);
}

TSurescriptsFormularyFileFormatEDIViewerFormat::TSurescriptsFormularyFileFormatEDIViewerFormat()
    : TZOLTEDIViewerFormatWrapper(ZOLTFlatFileClass<TSurescriptsFormularyFile>(),
                                  TZOLTEDIViewerRawViewerFormat::rvfPlainText,
                                  QStringLiteral("Surescripts Formulary File")) {}

bool TSurescriptsFormularyFileFormatEDIViewerFormat::IsDataThisClaimFile(TStrings &Lines) const {
    return SurescriptsFileTakes(FlatFileClass(), Lines);
}

TSurescriptsPrescriberFlatFileFormatEDIViewerFormat::
    TSurescriptsPrescriberFlatFileFormatEDIViewerFormat()
    : TZOLTEDIViewerFormatWrapper(ZOLTFlatFileClass<TSurescriptsPrescriberFlatFile>(),
                                  TZOLTEDIViewerRawViewerFormat::rvfPlainText,
                                  QStringLiteral("Surescripts Prescriber Flat File")) {}

bool TSurescriptsPrescriberFlatFileFormatEDIViewerFormat::IsDataThisClaimFile(
    TStrings &Lines) const {
    return SurescriptsFileTakes(FlatFileClass(), Lines);
}

// There is no flat-file class behind this format, hence the null: code that uses FlatFileClass()
// has to expect it.
TSurescriptsXMLEDIViewerFormat::TSurescriptsXMLEDIViewerFormat()
    : TZOLTEDIViewerFormatWrapper(nullptr, TZOLTEDIViewerRawViewerFormat::rvfXML,
                                  QStringLiteral("Surescripts XML Message")) {}

bool TSurescriptsXMLEDIViewerFormat::IsDataThisClaimFile(TStrings &Lines) const {
    // Plain substring tests over the whole text; the markers are ASCII, so the bytes serve.
    const QByteArray Text = TZOLTFlatFileLines::BytesOf(Lines);
    // Both halves must hold: an XML marker and one of the namespaces. A "<Message " without an XML
    // declaration passes if it names the SCRIPT namespace; XML that names neither namespace fails.
    // The blank after Message keeps longer tag names such as "<MessageHeader" from counting.
    return (Text.contains("<?xml") || Text.contains("<Message ")) &&
           (Text.contains(MessagingNamespace) || Text.contains(ScriptNamespace));
}

namespace {
const TZOLTEDIViewerFormatRegistrar SurescriptsFormatsRegistrar(
    TZOLTEDIViewerFormatRegistrar::ModuleOrder,
    {[] { return std::make_unique<TSurescriptsPharmacyFileFormatEDIViewerFormat>(); },
     [] { return std::make_unique<TSurescriptsFormularyFileFormatEDIViewerFormat>(); },
     [] { return std::make_unique<TSurescriptsPrescriberFlatFileFormatEDIViewerFormat>(); },
     [] { return std::make_unique<TSurescriptsXMLEDIViewerFormat>(); }});
} // namespace
