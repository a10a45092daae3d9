// The core library's reports, alerts, images and meaningful use: what the generic contract
// tables do not show.

#include "KVSvrCore_Intf.h"

#include "RO/RO.h"

#include "ContractTestSupport.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

const TContractEnumRows reportsEnumRows{
    {"TSuperbillPreprintedMode", {"spmSinglePatient", "spmByAppointments"}},
    {"TPatientChartNumberIndexSortBy", {"sbPatientName", "sbChartNumber"}},
    {"TPatientsByEmployerSortBy", {"esbPatientID", "esbPatientName"}},
    {"TZipcodeListSortBy", {"zsZipcode", "zsCityState", "zsStateCity"}},
    {"TProcedureListSortBy", {"psProcedureName", "psProcedureCode", "psProcedurePrice"}},
    {"TDiagnosisListOptionsSortBy", {"dlsDiagnosisCode", "dlsDiagnosisName"}},
    {"TExcuseType", {"etWork", "etSchool"}},
    {"TNewPatientFormType", {"npftAdult", "npftPediatric"}},
    {"TSigninSheetHeaderType", {"sshtSingle", "sshtSplit"}},
};

// An empty type that nothing else throws, so the EXPECT_THROW at the end can be met only by the
// throw in FolderModified and not by an error raised inside the message code.
struct THandlerFailed {};

// Records each event as one line of text in order of arrival, so that a test can compare names,
// arguments and sequence in one list comparison.
class TImageRepositoryHandler : public TInterfacedObject, public IImageRepositoryEvt {
    KV_INTERFACES(TInterfacedObject, IImageRepositoryEvt)
public:
    void FolderDeleted(const QString &FolderID) override {
        Calls << QStringLiteral("FolderDeleted ") + FolderID;
    }
    void FolderModified(TImageRepositoryFolder *Folder) override {
        // Keeps text and not the folder pointer, because the decoded folder does not outlive the
        // delivery. The bool goes into arg as a number, so F7, "Wound photos" and true give
        // "FolderModified F7 Wound photos 1".
        Calls << QStringLiteral("FolderModified %1 %2 %3")
                     .arg(Folder->FolderID(), Folder->FolderName())
                     .arg(Folder->Global());
        // The line is recorded before the throw, so Calls shows the event even when the handler
        // then fails.
        if (RaiseOnFolder)
            throw THandlerFailed();
    }
    void ImageDeleted(const QString &ImageID) override {
        Calls << QStringLiteral("ImageDeleted ") + ImageID;
    }
    void ImageModified(const QString &ImageID) override {
        Calls << QStringLiteral("ImageModified ") + ImageID;
    }
    QStringList Calls;
    bool RaiseOnFolder = false;
};

// The collections of the Part's families hang under their family's collection.
static_assert(std::is_base_of_v<TZOLTReportOptionsCollection, TExcuseOptionsCollection>);
static_assert(std::is_base_of_v<TZOLTReportOptionsCollection, TPatientSexGraphOptionsCollection>);
static_assert(
    std::is_base_of_v<TImageRepositoryImageCollection, TImageRepositoryImageFullCollection>);
static_assert(
    std::is_base_of_v<TImageRepositoryImageCollection, TImageRepositoryImageThumbnailCollection>);

} // namespace

TEST(KVSvrCoreReportsAlertsImages, UntouchedOwnedMembersTravelPresentAndEmpty) {
    // A member never set is written as an empty object, never as a missing one.
    const struct {
        // The base pointer lets one loop dump six different classes, and each row owns its object
        // for as long as the array lives.
        std::unique_ptr<TROComplexType> Object;
        QStringList Lines;
    } rows[] = {
        {std::make_unique<TPharmacyListOptions>(), {"PharmacyIDs=[0]"}},
        {std::make_unique<TProcedureListOptions>(),
         {"FeeSchedule=TFeeScheduleReportCriteria", "FeeSchedule.AllFeeSchedules=False",
          "FeeSchedule.FeeScheduleID=0", "FeeSchedule.FeeScheduleName="}},
        {std::make_unique<TExcuseOptions>(), {"Comments="}},
        {std::make_unique<TImageRepositoryImageFull>(), {"Image="}},
        {std::make_unique<TImageRepositoryImageThumbnail>(), {"Thumbnail="}},
        {std::make_unique<TItemDetails>(), {"ItemAttachments=[0]", "ItemUpdates=[0]"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Object->ClassName().toStdString());
        const QStringList dump = DumpContract(*row.Object);
        // The list is searched for whole lines, so "Comments=" matches only an empty value and
        // "Comments=x" would not do. Lines of other members are not looked at.
        for (const QString &line : row.Lines)
            EXPECT_TRUE(dump.contains(line))
                << line.toStdString() << " in " << dump.join(u' ').toStdString();
    }
}

TEST(KVSvrCoreReportsAlertsImages, FullImagesConvertBetweenArrayAndCollectionWithTheirPictures) {
    TImageRepositoryImageFulls images;
    TImageRepositoryImageFull *image = images.Add();
    image->SetImageID(QStringLiteral("IMG1"));
    image->SetFolderID(QStringLiteral("F1"));
    // The length leaves out the literal's terminating zero, giving exactly four bytes. The first
    // one lies outside ASCII, so a picture that passed through a text conversion on its way could
    // show up as changed.
    image->GetImage()->SetBytes(QByteArray("\x89PNG", 4));

    TImageRepositoryImageFullCollection collection;
    collection.LoadFromArray(images);
    ASSERT_EQ(collection.Count(), 1);
    images.Clear(); // the collection holds copies
    EXPECT_EQ(collection[0]->ImageID(), QStringLiteral("IMG1"));
    EXPECT_EQ(collection[0]->Image()->Bytes(), QByteArray("\x89PNG", 4));

    TImageRepositoryImageFulls back;
    // The way back goes into a second, empty array, so its count and contents can come from
    // nowhere but the collection.
    collection.SaveToArray(back);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.GetItems(0)->FolderID(), QStringLiteral("F1"));
    EXPECT_EQ(back.GetItems(0)->Image()->Bytes(), QByteArray("\x89PNG", 4));
}

TEST(KVSvrCoreReportsAlertsImages, ImageRepositoryEventsReachTheSinkUnderTheCoreLibrary) {
    auto *repository = NewInterfaced<TStoringRepository>();
    // Holds a reference for the whole test, while the raw pointer beside it gives access to
    // Events, which the interface type does not offer here.
    const TInterfacePtr<IROEventRepository> repositoryRef(repository);
    const auto writer = MakeEventWriter<IImageRepositoryEvt_Writer>(
        TGUID{"{00D3A03C-CCB0-476A-B549-1D2E19465934}"}, repository);
    // Fatal, because the writer is dereferenced right below.
    ASSERT_TRUE(writer);

    const TGUID sender = TGUID{"{3F1E8B52-7C0D-4A96-B2E4-91D5C6A7F018}"};
    TImageRepositoryFolder folder;
    folder.SetFolderID(QStringLiteral("F7"));
    folder.SetFolderName(QStringLiteral("Wound photos"));
    folder.SetGlobal(true);
    // Every event gets an identifier of its own (F6, F7, IMG3, IMG4), so a swapped method or
    // argument changes the recorded text.
    writer->FolderDeleted(sender, QStringLiteral("F6"));
    writer->FolderModified(sender, &folder);
    writer->ImageDeleted(sender, QStringLiteral("IMG3"));
    writer->ImageModified(sender, QStringLiteral("IMG4"));
    // Fatal as well: the last part of the test takes an event by its index.
    ASSERT_EQ(repository->Events.size(), 4);

    auto *handler = NewInterfaced<TImageRepositoryHandler>();
    // The cast names the event interface as the path to IInterface. The reference keeps the
    // handler alive over both deliveries below.
    const TInterfacePtr<IInterface> handlerRef(static_cast<IImageRepositoryEvt *>(handler));
    EXPECT_EQ(DeliverEvents(*repository, handler),
              QStringList({"KVSvrCore/ImageRepositoryEvt/FolderDeleted",
                           "KVSvrCore/ImageRepositoryEvt/FolderModified",
                           "KVSvrCore/ImageRepositoryEvt/ImageDeleted",
                           "KVSvrCore/ImageRepositoryEvt/ImageModified"}));
    EXPECT_EQ(handler->Calls, QStringList({"FolderDeleted F6", "FolderModified F7 Wound photos 1",
                                           "ImageDeleted IMG3", "ImageModified IMG4"}));

    // A handler that raises gets its exception back; the decoded folder is freed all the same
    // (the asan run reports it otherwise).
    handler->RaiseOnFolder = true;
    TInterfacePtr<IROMessage> message(NewInterfaced<TROBinMessage>());
    // Index 1 is the FolderModified event, the second one written, and the one whose handler
    // method looks at RaiseOnFolder.
    message->ReadFromBytes(repository->Events.at(1));
    EXPECT_THROW(ROInvokeEvent(*message, handler), THandlerFailed);
}
