/*
 * Declares a panel that lists the steps of a job, with the set type that says how the current step
 * is marked. The getters return stored fields, while the setters also rebuild the labels, so
 * setting several values costs one rebuild each. Labels and box rectangle are results of the last
 * rebuild and cannot be set from outside.
 */
#pragma once

#include "KVComponentsGlobal.h"

#include "UI/Controls.h"

#include "RTL/Strings.h"

#include <QFrame>
#include <QImage>

#include <memory>

class QLabel;

// The order matters twice: it gives each style its bit in TSelectedStyles and its name in
// SelectedStyleInfo.
enum class TSelectedStyle { ssChangeColor, ssMakeBold, ssDrawBox, ssShowGlyph };
// Bit n for ordinal n.
using TSelectedStyles = unsigned;
// ssDrawBox has ordinal 2 and gives 4; ssChangeColor and ssMakeBold joined with | give 3.
constexpr TSelectedStyles SelectedStyle(TSelectedStyle s) {
    return 1u << unsigned(s);
}

KVCOMPONENTS_EXPORT const TEnumInfo &SelectedStyleInfo();

// The steps of a job, one label a step, the current one highlighted. Steps count from 1;
// SelectedItem 0 selects none.
class KVCOMPONENTS_EXPORT TKelLabelList : public QFrame, public TControl {
    Q_OBJECT
    KV_CLASS(TKelLabelList, TControl)

public:
    explicit TKelLabelList(TComponent *owner = nullptr);
    ~TKelLabelList() override;

    // Refers to the panel's own list, so it must not be kept longer than the panel.
    const TStrings &Items() const { return *FItems; }
    void SetItems(const TStrings &value);
    int SelectedItem() const { return FSelectedItem; }
    void SetSelectedItem(int value);
    TSelectedStyles SelectedStyles() const { return FSelectedStyles; }
    void SetSelectedStyles(TSelectedStyles value);
    TColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(TColor value);
    TColor SelectedTextColor() const { return FSelectedTextColor; }
    void SetSelectedTextColor(TColor value);
    TColor SelectedBoxColor() const { return FSelectedBoxColor; }
    void SetSelectedBoxColor(TColor value);
    const QImage &SelectedItemGlyph() const { return FSelectedItemGlyph; }
    void SetSelectedItemGlyph(const QImage &value);
    Qt::Alignment ItemAlignment() const { return FItemAlignment; }
    void SetItemAlignment(Qt::Alignment value);
    int ItemSpacing() const { return FItemSpacing; }
    void SetItemSpacing(int value);
    int ItemBorderWidth() const { return FItemBorderWidth; }
    void SetItemBorderWidth(int value);
    bool AutoSizeHeight() const { return FAutoSizeHeight; }
    void SetAutoSizeHeight(bool value);
    bool AutoSizeWidth() const { return FAutoSizeWidth; }
    void SetAutoSizeWidth(bool value);

    // The step labels, first step first.
    QList<QLabel *> Labels() const { return FLabelList; }
    // Whether the box around the selected step shows, and where.
    bool BoxVisible() const;
    QRect BoxRect() const { return FBoxRect; }

    // Room for every step, the selected one as it shows when selected, within the borders.
    QSize sizeHint() const override;
    // Equal to the hint, so that a layout does not squeeze steps out of sight.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Rebuild();

    // Plain pointers: the labels are Qt children of the panel and are replaced at each rebuild.
    QList<QLabel *> FLabelList;
    std::unique_ptr<TStringList> FItems;
    QImage FSelectedItemGlyph;
    TSelectedStyles FSelectedStyles = 0;
    TColor FSelectedColor = clHighlight;
    TColor FSelectedTextColor = clHighlightText;
    // Never above the number of items; SetItems and SetSelectedItem both see to that.
    int FSelectedItem = 0;
    TColor FSelectedBoxColor = clHighlight;
    Qt::Alignment FItemAlignment = Qt::AlignLeft;
    // Distance from one label's top to the next one's, not the gap between them. The constructor
    // replaces the 0 with a value taken from the font.
    int FItemSpacing = 0;
    bool FAutoSizeHeight = false;
    bool FAutoSizeWidth = false;
    // Margin in pixels around the column of labels.
    int FItemBorderWidth = 10;
    QLabel *FGlyphLabel = nullptr;
    // In panel coordinates; null when no step has a box.
    QRect FBoxRect;
    // True while Rebuild runs, so the resize it causes does not start another.
    bool FRebuilding = false;
};

namespace KelLabelList {
KVCOMPONENTS_EXPORT void Register();
} // namespace KelLabelList
