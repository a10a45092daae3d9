#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"

#include "UI/Controls.h"
#include "UI/Graphics.h"

#include <QString>
#include <QToolButton>

class QLabel;
class TDAMemDataTable;
class TField;

// A button that shows a colour and drops down the standard colours (and, when asked, the
// system colours) with a "custom colour" entry for any other. Choosing one fires OnChange.
class KVLIB_EXPORT TZOLTColorPickerButton : public QToolButton, public TControl {
    KV_CLASS(TZOLTColorPickerButton, TControl)

public:
    explicit TZOLTColorPickerButton(TComponent *AOwner = nullptr);
    ~TZOLTColorPickerButton() override;

    TColor SelectionColor() const { return FSelectionColor; }
    // Fires OnChange when the colour changes.
    void SetSelectionColor(TColor Value);
    const QString &CustomText() const { return FCustomText; }
    void SetCustomText(const QString &Value);
    int PopupSpacing() const { return FPopupSpacing; }
    void SetPopupSpacing(int Value);
    bool ShowSystemColors() const { return FShowSystemColors; }
    void SetShowSystemColors(bool Value);

protected:
    // The custom colour dialog; false when the user cancels.
    virtual bool ChooseCustomColor(TColor &Color);

private:
    void BuildPopup();
    void ShowColor();

    TColor FSelectionColor = clBlack;
    QString FCustomText;
    int FPopupSpacing = 2;
    bool FShowSystemColors = true;
};

// A text colour and a background colour with a sample in both, optionally bound to two integer
// fields of a record.
class KVLIB_EXPORT TfraColorPicker : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TfraColorPicker, TZOLTFrame)

public:
    explicit TfraColorPicker(TComponent *AOwner = nullptr);
    ~TfraColorPicker() override;

    TColor TextColor() const;
    void SetTextColor(TColor Value);
    TColor BackgroundColor() const;
    void SetBackgroundColor(TColor Value);

    // Shows the fields' colours without writing them; from then on a colour the user picks
    // goes into its field (the record put into edit first). Either field may be nil.
    void MakeDataBound(TField *TextField, TField *BackgroundField);
    TField *TextField() const { return FTextField; }
    TField *BackgroundField() const { return FBackgroundField; }

    QLabel *lblTextColor;
    QLabel *lblBackgroundColor;
    QLabel *lblSample;
    TZOLTColorPickerButton *clrText;
    TZOLTColorPickerButton *clrBackground;
    QLabel *txtSample;

    // The sample follows the button; with a Sender the bound field gets the colour.
    void clrTextChange(TObject *Sender);
    void clrBackgroundChange(TObject *Sender);

private:
    void HookButtons();
    void WriteField(TField *Field, TColor Color);
    void PaintSample();

    TField *FTextField = nullptr;
    TField *FBackgroundField = nullptr;
};

// The colour frame of a Data Abstract record: the table and its two colour fields.
class KVLIB_EXPORT TfraColorPickerDA : public TfraColorPicker {
    Q_OBJECT
    KV_CLASS(TfraColorPickerDA, TfraColorPicker)

public:
    explicit TfraColorPickerDA(TComponent *AOwner = nullptr);
    ~TfraColorPickerDA() override;

    // Either field may be nil; binding changes nothing in the record.
    void MakeDataBound(TDAMemDataTable *Dataset, TField *TextField, TField *BackgroundField);
    TColor GetTextColor() const { return TextColor(); }
    TColor GetBackgroundColor() const { return BackgroundColor(); }

    TDAMemDataTable *Dataset() const { return FDataset; }

private:
    TDAMemDataTable *FDataset = nullptr;
};
