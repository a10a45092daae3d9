/*
 * Registers the properties of an author and of an exchanged document by name, and reads and writes
 * a whole document in binary form. Of the document's properties only InformationSource has a
 * setter; the lists, the patient and the author are registered with a getter alone. FromStream and
 * WriteToStream are the two directions of the same path.
 */
#include "uHealthInfoExchangePersistentObjects.h"

#include "RTL/Streams.h"

namespace uHealthInfoExchangePersistentObjects {

KV_BEGIN_CLASS(TAuthor, TZOLTPersistent)
    .Property("LastName", &TAuthor::LastName, &TAuthor::SetLastName)
    .Property("MiddleName", &TAuthor::MiddleName, &TAuthor::SetMiddleName)
    .Property("FirstName", &TAuthor::FirstName, &TAuthor::SetFirstName)
    .Property("Suffix", &TAuthor::Suffix, &TAuthor::SetSuffix);
KV_END_CLASS

KV_BEGIN_CLASS(THealthInfoExchange, TZOLTPersistent)
    .Property("Patient", &THealthInfoExchange::Patient)
    .Property("AllergyList", &THealthInfoExchange::AllergyList)
    .Property("DiagnosticTestResultList", &THealthInfoExchange::DiagnosticTestResultList)
    .Property("MedicationList", &THealthInfoExchange::MedicationList)
    .Property("ProblemList", &THealthInfoExchange::ProblemList)
    .Property("Author", &THealthInfoExchange::Author)
    .Property("InformationSource", &THealthInfoExchange::InformationSource,
              &THealthInfoExchange::SetInformationSource);
KV_END_CLASS

std::unique_ptr<THealthInfoExchange> THealthInfoExchange::FromStream(TStream &Stream) {
    auto Result = std::make_unique<THealthInfoExchange>();
    TZOLTPersistentReaderBinary Reader;
    // Fills the object created above; if reading throws, the unique_ptr frees the partly filled
    // document.
    Reader.ReadObjectFromStream(Stream, Result.get());
    return Result;
}

void THealthInfoExchange::WriteToStream(TStream &Stream) {
    TZOLTPersistentWriterBinary Writer;
    Writer.WriteObjectToStream(this, Stream, true);
}

} // namespace uHealthInfoExchangePersistentObjects
