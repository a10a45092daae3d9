/*
 * Lets users search the image templates and shows the highlighted one's picture under the grid.
 * Opening, scrolling or closing the search dataset starts a short timer, and when it runs out
 * ShowPreview reads OBJMANID from the current row and asks ImageTemplatePicture for the image. The
 * registration routines put this manager and its editor into the shared lists under one ID, which
 * has to be the same when they are taken out.
 */
#include "uImageTemplateManager.h"
#include "uImageTemplateEditor.h"
#include "uImageTemplateSvcClient.h"

#include "uPlugInIntfCharts.h"

#include "uVaccineRecordKinds.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTEditorBase.h"
#include "uZOLTGlobals.h"
#include "uZOLTImageFrame.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmImageTemplateManager, TfrmKelvaNameStatusManager)

namespace {
QString ItmText(const char *Source) {
    return QCoreApplication::translate("uImageTemplateManager", Source);
}
// In milliseconds. With scrolls at 0, 50 and 100 the picture is read once, at about 300.
constexpr int PreviewDelay = 200;
} // namespace

TfrmImageTemplateManager::TfrmImageTemplateManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, ImageTemplateRecordKind())
    , FPreview([this] { ShowPreview(); }) {
    SetHelpContext(1416);
    rowName->SetCaption(ItmText("Template Name"));
    grdSearch->ColumnByFieldName(QStringLiteral("IMAGETEMPLATENAME"))
        ->SetSortOrder(TDBGridSortOrder::gsoAscending);
    // The pane starts as a child of the form and moves below the grid only if the grid's parent
    // has a layout to take it.
    auto *Pane = new QWidget(this);
    Pane->setObjectName(QStringLiteral("pnlPreview"));
    auto *Layout = new QVBoxLayout(Pane);
    Layout->setContentsMargins(4, 4, 4, 4);
    lblPreview = new QLabel(ItmText("Preview of Selected Image Template"), Pane);
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    Layout->addWidget(lblPreview);
    imgPreview = new TZOLTImageView(Pane);
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    imgPreview->setMinimumHeight(160);
    // The stretch of 1 gives spare height to the picture, while the label keeps its own.
    Layout->addWidget(imgPreview, 1);
    if (QWidget *GridParent = grdSearch->parentWidget(); GridParent && GridParent->layout())
        GridParent->layout()->addWidget(Pane);
    // Wraps a dataset handler instead of replacing it. Before is captured by value, so the handler
    // that was there still runs first after the wrapper has taken its place in the event.
    const auto Restart = [this](TDataSetNotifyEvent Before) {
        return [this, Before](TDataSet *Data) {
            if (Before)
                Before(Data);
            FPreview.Start(PreviewDelay);
        };
    };
    // These are hooked up after imgPreview exists, because ShowPreview uses it without a check.
    // AfterClose is included so that a closed search also clears the old picture.
    dtSearch->AfterOpen = Restart(dtSearch->AfterOpen);
    dtSearch->AfterScroll = Restart(dtSearch->AfterScroll);
    dtSearch->AfterClose = Restart(dtSearch->AfterClose);
    // Without globals FObjMan stays empty, and previews are blank until SetObjMan supplies one.
    if (ZOLTGlobals())
        ZOLTGlobals()->NeedLegacyObjManIntf(FObjMan);
    // Room for the list and a picture below it.
    resize(760, 620);
}

TfrmImageTemplateManager::~TfrmImageTemplateManager() = default;

// A null argument is ignored, so the object manager already held stays in use.
void TfrmImageTemplateManager::SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan) {
    if (ObjMan)
        FObjMan = ObjMan;
}

void TfrmImageTemplateManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                          TDAWhereBuilder &WhereBuilder) {
    // With ShowAll no condition is added here, so the name and status rows do not narrow the
    // search.
    if (!ShowAll) {
        // The 50 matches the size of IMAGETEMPLATENAME in ImageTemplateRecordKind; the two should
        // change together.
        ExpList.AddStringExp(WhereBuilder, QStringLiteral("IMAGETEMPLATENAME"), 50, rowName->Text(),
                             true, true);
        ExpList.AddToList(VaccineWindows::ActiveStatusExp(WhereBuilder, QString(),
                                                          QStringLiteral("IMAGETEMPLATEINACTIVE"),
                                                          ActiveStatusIndex(rowActiveStatus)));
    }
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmImageTemplateManager::ShowPreview() {
    // The order of the tests matters: the field is read only from an open dataset with a row.
    // Otherwise the ID is empty, which ImageTemplatePicture answers with a null image, and that
    // replaces the previous picture.
    const QString ObjManID = dtSearch->Active() && !dtSearch->IsEmpty()
                                 ? dtSearch->FieldByName(QStringLiteral("OBJMANID"))->AsString()
                                 : QString();
    imgPreview->SetImage(ImageTemplatePicture(FObjMan.get(), ObjManID));
}

namespace {
// Same text as DataID in ImageTemplateRecordKind.
const QString ImageTemplatesID = QStringLiteral("ImageTemplates");
} // namespace

void ImageTemplateRegistrations::Register() {
    ZOLTEditors()->Add(ImageTemplatesID, EditorClassOf<TfrmImageTemplateEditor>());
    ZOLTManagers()->Add(ImageTemplatesID, SearchExClassOf<TfrmImageTemplateManager>());
    AddChartsManagerItem(ZOLTPlugInItemTypes::MainNavigator, "21A4FA8A409248E989B8F90451D1FB0D",
                         ZOLTPlugInGroups::LibrariesClinical, ItmText("Image Templates"),
                         "ImageTemplates", "", SearchExClassOf<TfrmImageTemplateManager>(), true);
}

// Takes the entries out in the reverse order of Register, with the same ID and classes.
void ImageTemplateRegistrations::Unregister() {
    ZOLTManagers()->Remove(ImageTemplatesID, SearchExClassOf<TfrmImageTemplateManager>());
    ZOLTEditors()->Remove(ImageTemplatesID, EditorClassOf<TfrmImageTemplateEditor>());
}
