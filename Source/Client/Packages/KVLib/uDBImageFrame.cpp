/*
 * Shows the picture held in a dataset's blob field, scaled into a frame of fixed size. Update
 * reads the field afresh and treats a missing source, a closed dataset, an unknown or null field
 * and undecodable bytes alike, as no image.
 */
#include "uDBImageFrame.h"

#include "DB/DB.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfraDBImage, TFrame)

TfraDBImage::TfraDBImage(TComponent *AOwner)
    : TFrame(AOwner) {
    imgMain = new QLabel(this);
    imgMain->setObjectName(QStringLiteral("imgMain"));
    imgMain->setAlignment(Qt::AlignCenter);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(imgMain);
}

TfraDBImage::~TfraDBImage() = default;

void TfraDBImage::Setup(TDBImageKind Kind, double WidthInches, double HeightInches,
                        std::function<QString()> PrintTitle) {
    FKind = Kind;
    FPrintTitle = std::move(PrintTitle);
    // At 96 dpi, 2.125 by 3.375 inches become 204 by 324 pixels. The size is set before Update,
    // which scales the picture to it.
    setFixedSize(int(WidthInches * logicalDpiX()), int(HeightInches * logicalDpiY()));
    Update();
}

void TfraDBImage::Update() {
    QImage Image;
    TDataSet *Data = FDataSource ? FDataSource->DataSet() : nullptr;
    TField *Field = Data && Data->Active() ? Data->FindField(FDataField) : nullptr;
    if (Field && !Field->IsNull())
        Image.loadFromData(Field->AsBytes());
    FHasImage = !Image.isNull();
    if (FHasImage) {
        imgMain->setPixmap(QPixmap::fromImage(
            Image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    } else {
        imgMain->setPixmap(QPixmap());
        imgMain->setText(QCoreApplication::translate("uDBImageFrame", "No image"));
    }
}
