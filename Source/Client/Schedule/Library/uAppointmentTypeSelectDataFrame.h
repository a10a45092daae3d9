#pragma once

#include "uZOLTSelectDataImageEditFrame.h"

#include <QImage>

#include <memory>

class TImageList;
class TStringList;

// The keys of an appointment type's custom data in the "Appointment Types" select list, each
// value a decimal integer.
struct TApptTypeSelectDataCustomDataIDs {
    static constexpr char TextColor[] = "TXTC";
    static constexpr char BackgroundColor[] = "BCKC";
    // Minutes.
    static constexpr char DefaultDuration[] = "DEFD";
};

// The appointment-type picker of data-bound windows (integer keys): each entry shows a 16 by 16
// swatch of the type's colours, its background filling the square inside a one-pixel border and
// outlined in its text colour. An entry without custom data (the all or none entry, say) gets a
// transparent swatch, so the n-th entry keeps the n-th picture; a colour that is not a number is
// white.
class TAppointmentTypeSelectDataFrame : public TZOLTSelectDataImageEditFrame {
    Q_OBJECT
    KV_CLASS(TAppointmentTypeSelectDataFrame, TZOLTSelectDataImageEditFrame)

public:
    explicit TAppointmentTypeSelectDataFrame(TComponent *AOwner);
    ~TAppointmentTypeSelectDataFrame() override;

    QString DataID() const override;
    bool IsInteger() const override { return true; }
    // The entry's swatch, appended to the pictures.
    void OnCustomData(const QString &CustomData) override;
    // The pictures emptied before the entries come again.
    void DoBeforeProcessResult() override;

    // The value of a key of the chosen entry's custom data; empty when none is chosen, listed or
    // given.
    QString CustomDataValue(const char *Key) const;

    // What feeds the swatches of the image edit.
    TImageList *iltAppointmentTypes = nullptr;

private:
    QImage FBMP;
    std::unique_ptr<TStringList> FCustomDataHelper;
};
