#include "KelDBIDComboBox.h"

#include "RTL/Strings.h"

#include <QPainter>

namespace {
const TClassRegistrar KelDBIDComboBoxClasses({&TKelDBIDComboBox::StaticClassInfo()});
} // namespace

KV_BEGIN_CLASS(TKelDBIDComboBox, TDBComboBox)
    .Property("ShowItems", &TKelDBIDComboBox::ShowItems, &TKelDBIDComboBox::SetShowItems);
KV_END_CLASS

TKelDBIDComboBox::TKelDBIDComboBox(TComponent *owner)
    : TDBComboBox(owner)
    , strShowList(std::make_unique<TStringList>()) {
    SetStyle(TComboBoxStyle::csOwnerDrawFixed);
}

TKelDBIDComboBox::~TKelDBIDComboBox() = default;

void TKelDBIDComboBox::SetStyle(TComboBoxStyle value) {
    const bool ownerDrawn =
        value == TComboBoxStyle::csOwnerDrawFixed || value == TComboBoxStyle::csOwnerDrawVariable;
    TDBComboBox::SetStyle(ownerDrawn ? value : TComboBoxStyle::csOwnerDrawFixed);
}

TStrings *TKelDBIDComboBox::ShowItems() const {
    return strShowList.get();
}

void TKelDBIDComboBox::SetShowItems(const TStrings *value) {
    if (value)
        strShowList->Assign(*value);
    else
        strShowList->Clear();
    update();
}

QString TKelDBIDComboBox::ShowText(int index) const {
    const QString text =
        index >= 0 && index < strShowList->Count() ? strShowList->Strings(index) : QString();
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

void TKelDBIDComboBox::DrawItem(QPainter &canvas, int index, const QRect &rect,
                                TOwnerDrawState state) {
    TDBComboBox::DrawItem(canvas, index, rect, state);
    canvas.fillRect(rect, canvas.brush());
    canvas.save();
    canvas.setClipRect(rect, Qt::IntersectClip);
    canvas.drawText(rect.left() + 2, rect.top() + 1 + canvas.fontMetrics().ascent(),
                    ShowText(index));
    canvas.restore();
}

void KelDBIDComboBox::Register() {
    RegisterComponents(QStringLiteral("Quorlan"), {&TKelDBIDComboBox::StaticClassInfo()});
}
