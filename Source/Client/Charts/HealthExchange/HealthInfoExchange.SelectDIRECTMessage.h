#pragma once

#include "uZOLTChoice.h"

#include <cstdint>
#include <functional>
#include <optional>

class TDIRECTMessageList;
class TdxTreeList;

// The DIRECT messages received, one row each ("ID", "From", "Subject", "Received"); OK takes
// the focused one.
class TfrmHealthInfoExchangeSelectDIRECTMessage : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmHealthInfoExchangeSelectDIRECTMessage, TfrmZOLTChoice)

public:
    explicit TfrmHealthInfoExchangeSelectDIRECTMessage(TComponent *AOwner);
    ~TfrmHealthInfoExchangeSelectDIRECTMessage() override;

    void Fill(const TDIRECTMessageList *Messages);
    // The focused row's message; 0 without one.
    std::int32_t SelectedMessageID() const;

    // Modal over the parent: the chosen message, none when cancelled or nothing was chosen.
    static std::optional<std::int32_t> Choose(QWidget *Parent, const TDIRECTMessageList *Messages);
    // Replaces the modal run (tests): answers as a person at the window would.
    static void SetChooser(
        std::function<std::optional<std::int32_t>(TfrmHealthInfoExchangeSelectDIRECTMessage &)>
            Chooser);

    TdxTreeList *tlsMessages = nullptr;
};
