/*
 * Draws a small colour swatch for each entry of the appointment type picker. DoBeforeProcessResult
 * empties the shared image list, then each OnCustomData call parses one entry's text, paints one
 * picture and records its index for the combo box. CustomDataValue reads the chosen entry's text
 * separately, without touching the swatches.
 */
#include "uAppointmentTypeSelectDataFrame.h"

#include "uZOLTDBLookupComboBox.h"

#include "RTL/Strings.h"
#include "UI/Graphics.h"
#include "UI/ImgList.h"

#include <QPainter>

KV_DEFINE_CLASS(TAppointmentTypeSelectDataFrame, TZOLTSelectDataImageEditFrame)

namespace {

constexpr int SwatchSize = 16;

// A colour of the custom data; white when missing or not a number.
TColor ColorOf(const TStringList &Data, const char *Key) {
    bool Ok = false;
    // toInt reads base 10, so "255" gives 255 while "0xFF" or a blank fails and ends as white.
    const int Value = Data.Values(QLatin1String(Key)).trimmed().toInt(&Ok);
    return Ok ? TColor(Value) : clWhite;
}

} // namespace

TAppointmentTypeSelectDataFrame::TAppointmentTypeSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataImageEditFrame(AOwner)
    , FBMP(SwatchSize, SwatchSize, QImage::Format_ARGB32)
    , FCustomDataHelper(std::make_unique<TStringList>()) {
    iltAppointmentTypes = new TImageList(this);
    iltAppointmentTypes->SetName(QStringLiteral("iltAppointmentTypes"));
    // The list and FBMP share SwatchSize, so a change of size has to reach both.
    iltAppointmentTypes->SetSize(SwatchSize, SwatchSize);
    cbxData->Images = iltAppointmentTypes;
}

// Defined here because the header only forward-declares TStringList, and unique_ptr needs the full
// type to delete it.
TAppointmentTypeSelectDataFrame::~TAppointmentTypeSelectDataFrame() = default;

QString TAppointmentTypeSelectDataFrame::DataID() const {
    return QStringLiteral("Appointment Types");
}

void TAppointmentTypeSelectDataFrame::DoBeforeProcessResult() {
    iltAppointmentTypes->Clear();
}

void TAppointmentTypeSelectDataFrame::OnCustomData(const QString &CustomData) {
    FCustomDataHelper->SetText(CustomData);
    // Transparent all over, rather than painted in a key colour that is masked out.
    FBMP.fill(Qt::transparent);
    if (!CustomData.isEmpty()) {
        // The block ends the painter before the image is handed to the list.
        QPainter Canvas(&FBMP);
        const QRect Square(2, 2, 12, 12);
        Canvas.fillRect(Square,
                        ColorToQColor(ColorOf(*FCustomDataHelper,
                                              TApptTypeSelectDataCustomDataIDs::BackgroundColor)));
        Canvas.setPen(QPen(
            ColorToQColor(ColorOf(*FCustomDataHelper, TApptTypeSelectDataCustomDataIDs::TextColor)),
            1));
        // A one-pixel pen draws one pixel beyond the rectangle's width and height, so 11 by 11
        // outlines exactly the filled pixels 2 to 13.
        Canvas.drawRect(Square.adjusted(0, 0, -1, -1));
    }
    cbxData->ImageIndexes.append(iltAppointmentTypes->Add(FBMP));
}

QString TAppointmentTypeSelectDataFrame::CustomDataValue(const char *Key) const {
    TStringList Data;
    Data.SetText(CustomData());
    return Data.Values(QLatin1String(Key));
}
