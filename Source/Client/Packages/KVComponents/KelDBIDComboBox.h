#pragma once

#include "KVComponentsGlobal.h"

#include "UI/DBCtrls.h"

#include <memory>

class TStringList;

// A combo box of a field whose items are the stored IDs, each shown through its display text:
// ShowItems[i] is drawn for the ID Items[i], in the list and in the closed box.
class KVCOMPONENTS_EXPORT TKelDBIDComboBox : public TDBComboBox {
    Q_OBJECT
    KV_CLASS(TKelDBIDComboBox, TDBComboBox)

public:
    explicit TKelDBIDComboBox(TComponent *owner = nullptr);
    ~TKelDBIDComboBox() override;

    // The IDs are not the user's to read: a style without owner drawing becomes the owner-drawn
    // list, so the closed box shows the caption too.
    void SetStyle(TComboBoxStyle value) override;
    TStrings *ShowItems() const;
    void SetShowItems(const TStrings *value);
    // The text drawn for item `index`: a single blank where ShowItems has none.
    QString ShowText(int index) const;
    void DrawItem(QPainter &canvas, int index, const QRect &rect, TOwnerDrawState state) override;

private:
    std::unique_ptr<TStringList> strShowList;
};

namespace KelDBIDComboBox {
KVCOMPONENTS_EXPORT void Register();
} // namespace KelDBIDComboBox
