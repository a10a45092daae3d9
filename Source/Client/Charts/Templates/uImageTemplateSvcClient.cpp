/*
 * Describes image templates to the generic record kind editor and manager, and reads their
 * pictures from the object manager. ImageTemplateRecordKind names the service, table, key and
 * fields once for both forms. The OBJMANID field it lists is what callers pass to
 * ImageTemplatePicture to get the image itself.
 */
#include "uImageTemplateSvcClient.h"

#include "uObjectManagerInclude.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"

#include "KVSvrCharts_Intf.h"

#include "RTL/Streams.h"

#include <QCoreApplication>
#include <QImage>

KV_DEFINE_CLASS(TImageTemplateSvcClient, TZOLTROSvcClientDataModule)

TImageTemplateSvcClient::TImageTemplateSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("ImageTemplateSvc"))
    , ImageTemplateSvc(TZOLTROSvcClientDataModule::Svc<IImageTemplateSvc>()) {}

// Lets go of the service interface before the base class, which supplied it, is torn down.
TImageTemplateSvcClient::~TImageTemplateSvcClient() {
    ImageTemplateSvc.reset();
}

const TKelvaRecordKind &ImageTemplateRecordKind() {
    // Built on the first call and shared from then on. The captions are translated at that moment,
    // so a translator has to be installed before the first call for them to appear in its
    // language.
    static const TKelvaRecordKind Kind = [] {
        const auto Tr = [](const char *Source) {
            return QCoreApplication::translate("uImageTemplateSvcClient", Source);
        };
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("ImageTemplates");
        K.DisplayName = Tr("Image Templates");
        K.ServiceName = QStringLiteral("ImageTemplateSvc");
        K.KeyField = QStringLiteral("IMAGETEMPLATEID");
        K.EditorCaption = Tr("Image Template Editor");
        K.EditorTable = QStringLiteral("ImageTemplateEditor");
        K.DatabaseTable = QStringLiteral("CHIMAGETEMPLATE");
        K.EditorFields = {{QStringLiteral("IMAGETEMPLATEID"), F::ftString, 32, {}},
                          {QStringLiteral("IMAGETEMPLATENAME"), F::ftString, 50, {}},
                          {QStringLiteral("IMAGETEMPLATEINACTIVE"), F::ftString, 1, {}},
                          {QStringLiteral("OBJMANID"), F::ftString, 32, {}}};
        K.ManagerCaption = Tr("Image Template Manager");
        K.ManagerTable = QStringLiteral("ImageTemplateManager");
        // OBJMANID has no caption but must stay in this list, since the manager's preview reads it
        // from the search row.
        K.ManagerFields = {
            {QStringLiteral("IMAGETEMPLATEID"), F::ftString, 32, {}},
            {QStringLiteral("IMAGETEMPLATENAME"), F::ftString, 50, Tr("Image Template Name")},
            {QStringLiteral("IMAGETEMPLATEINACTIVE"), F::ftString, 1, Tr("Inactive"), false, true},
            {QStringLiteral("OBJMANID"), F::ftString, 32, {}}};
        K.ActiveField = QStringLiteral("IMAGETEMPLATEINACTIVE");
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

QImage ImageTemplatePicture(IZOLTObjMan *ObjMan, const QString &ObjManID) {
    // An ID of blanks only counts as no ID, so the object manager is not asked for it.
    if (!ObjMan || ObjManID.trimmed().isEmpty())
        return QImage();
    TMemoryStream Stream;
    int DataType = 0;
    int Compression = 0;
    try {
        // Two outcomes mean "no picture": a false result, and the exception for an unknown ID.
        // Other exceptions go on to the caller, so a failed read is not mistaken for an empty
        // template.
        if (!ObjMan->GetObject(ObjManID, &Stream, nullptr, DataType, Compression))
            return QImage();
    } catch (const Exception &E) {
        // A template whose picture was never stored shows none.
        if (!IsUnknownObjManID(E))
            throw;
        return QImage();
    }
    // Bytes that Qt cannot decode as an image also give a null image.
    return QImage::fromData(Stream.Bytes());
}
